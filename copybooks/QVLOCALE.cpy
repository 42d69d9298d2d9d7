      * QVLOCALE: the locale block (60 bytes), item 4 of QV_MASK and
      * QV_DEMASK. Signs and the currency end at a X"00" when shorter
      * than 16 characters (a blank is part of the text): set them with
      * STRING ... X"00" DELIMITED BY SIZE, not a padding MOVE. Of the
      * six sign characters the 2nd and 3rd stand for the last digit 0
      * and 9 of a negative value, the 5th and 6th for those of a
      * positive one.
       01 QV-LOCALE-BLOCK.
          05 QV-LB-DATE-SEP     PIC X VALUE "/".
          05 QV-LB-DATE-ORDER   PIC X VALUE "0".
             88 QV-LB-MONTH-DAY-YEAR VALUE "0".
             88 QV-LB-DAY-MONTH-YEAR VALUE "1".
             88 QV-LB-YEAR-MONTH-DAY VALUE "2".
          05 QV-LB-TIME-SEP     PIC X VALUE ":".
          05 QV-LB-TIME-FORMAT  PIC X VALUE "0".
          05 QV-LB-DECIMAL      PIC X VALUE ".".
          05 QV-LB-THOUSANDS    PIC X VALUE ",".
          05 QV-LB-NEGATIVE     PIC X(16)
             VALUE X"2D000000000000000000000000000000".
          05 QV-LB-POSITIVE     PIC X(16) VALUE LOW-VALUES.
          05 QV-LB-CURRENCY     PIC X(16)
             VALUE X"24000000000000000000000000000000".
          05 QV-LB-SIGN-CHARS   PIC X(6) VALUE " py 09".
