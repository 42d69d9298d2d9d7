      * QVINIREQ: the INI request record (1,313 bytes), item 2 of
      * QVWAPI functions 5, 6 and 7; item 3 is the INI file's name,
      * PIC X(1023).
       01 QV-INI-REQUEST.
          05 QV-INI-SECTION     PIC X(254) VALUE SPACES.
          05 QV-INI-KEY         PIC X(32)  VALUE SPACES.
          05 QV-INI-VALUE       PIC X(1023) VALUE SPACES.
          05 QV-INI-LENGTH      PIC S9(9) COMP-5 VALUE 0.
