      * QVSTRREQ: the string request of QV_GETSTRING (6 bytes):
      * language (0 = the panel's first), string type (1 to 8) and
      * string number (from 1).
       01 QV-STRING-REQUEST.
          05 QV-SR-LANGUAGE     PIC S9(4) COMP-5 VALUE 0.
          05 QV-SR-TYPE         PIC S9(4) COMP-5 VALUE 0.
          05 QV-SR-NUMBER       PIC S9(4) COMP-5 VALUE 0.
