      * QVMAILRQ: the mail request record (21,254 bytes), item 2 of
      * QVWAPI function 1009. The port holds decimal digits.
       01 QV-MAIL-REQUEST.
          05 QV-MAIL-SENDER-NAME     PIC X(50)  VALUE SPACES.
          05 QV-MAIL-SENDER-ADDRESS  PIC X(250) VALUE SPACES.
          05 QV-MAIL-SERVER          PIC X(250) VALUE SPACES.
          05 QV-MAIL-PORT            PIC X(4)   VALUE SPACES.
          05 QV-MAIL-RECIPIENT-NAME  PIC X(250) VALUE SPACES.
          05 QV-MAIL-RECIPIENT       PIC X(250) VALUE SPACES.
          05 QV-MAIL-SUBJECT         PIC X(200) VALUE SPACES.
          05 QV-MAIL-BODY            PIC X(20000) VALUE SPACES.
