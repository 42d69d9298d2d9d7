      * QVMASKRC: the field kind (item 2 of QV_MASK and QV_DEMASK) and
      * the mask record (item 5, 1,024 bytes), seen three ways: numeric
      * kinds (X"00" to X"12", the number of decimal places), template
      * kinds ("A", "B", "C", "9" from the left, "S" from the right),
      * date and time kinds ("N", "D", "U"). Option 1 is the high bit
      * of the first option byte. A field without a mask passes 16
      * bytes of X"00"; bytes past a shorter mask record read as X"00".
       01 QV-FIELD-KIND         PIC X.
          88 QV-FK-DATE         VALUE "N" "D".
          88 QV-FK-TIME         VALUE "U".
          88 QV-FK-TEMPLATE     VALUE "A" "B" "C" "9".
          88 QV-FK-TEMPLATE-RIGHT VALUE "S".
       01 QV-MASK-RECORD.
          05 QV-MK-NUMERIC.
             10 QV-MK-OPTIONS   PIC X(2).
             10 QV-MK-DECIMAL   PIC X.
             10 QV-MK-THOUSANDS PIC X.
             10 QV-MK-ZEROS     PIC X.
             10 QV-MK-POSITIVE  PIC X.
             10 QV-MK-NEGATIVE  PIC X.
             10 QV-MK-CURRENCY  PIC X.
             10 QV-MK-POOL      PIC X(255).
             10 FILLER          PIC X(761).
          05 QV-MK-TEMPLATE REDEFINES QV-MK-NUMERIC.
             10 QV-MK-T-OPTIONS PIC X.
             10 QV-MK-PLACEHOLDER PIC X.
             10 QV-MK-PATTERN   PIC X(1022).
          05 QV-MK-DATE-TIME REDEFINES QV-MK-NUMERIC.
             10 QV-MK-D-OPTIONS PIC X.
             10 FILLER          PIC X.
             10 QV-MK-SEPARATOR PIC X.
             10 FILLER          PIC X(1021).
