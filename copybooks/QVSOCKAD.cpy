      * QVSOCKAD: an IPv4 socket address (16 bytes). The family is a
      * native number (2 for IPv4); port and address are in network
      * order, as QX_HTONS and QX_INET_ADDR give them.
       01 QV-SOCKADDR-IN.
          05 QV-SA-FAMILY          PIC 9(4) COMP-5 VALUE 2.
          05 QV-SA-PORT            PIC X(2) VALUE LOW-VALUES.
          05 QV-SA-ADDRESS         PIC X(4) VALUE LOW-VALUES.
          05 FILLER                PIC X(8) VALUE LOW-VALUES.
