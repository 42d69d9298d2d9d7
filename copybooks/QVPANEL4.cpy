      * QVPANEL4: the fixed head of Panel-4, the application
      * information (214 bytes). Copy it under an 01 of your own.
          05 QV-P4-MODULE-HANDLE   PIC S9(9) COMP-5.
          05 QV-P4-SINGLE-COPY     PIC X.
          05 QV-P4-REGISTRY-NAME1  PIC X(50).
          05 QV-P4-REGISTRY-NAME2  PIC X(30).
          05 QV-P4-RELEASE         PIC X(2).
          05 QV-P4-BUILD           PIC X(3).
          05 QV-P4-HELP-TYPE       PIC X(3).
          05 QV-P4-HELP-LOCATION   PIC X(121).
