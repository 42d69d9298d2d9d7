      * QVWSADAT: the start-up information of QX_WSASTARTUP (400
      * bytes). The texts are NUL-ended.
       01 QV-WSA-DATA.
          05 QV-WSA-VERSION        PIC 9(4) COMP-5.
          05 QV-WSA-HIGH-VERSION   PIC 9(4) COMP-5.
          05 QV-WSA-DESCRIPTION    PIC X(257).
          05 QV-WSA-SYSTEM-STATUS  PIC X(129).
          05 QV-WSA-MAX-SOCKETS    PIC 9(4) COMP-5.
          05 QV-WSA-MAX-UDP-DG     PIC 9(4) COMP-5.
          05 FILLER                PIC X(2).
          05 QV-WSA-VENDOR-INFO    PIC 9(9) COMP-5.
