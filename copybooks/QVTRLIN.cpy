      * QVTRLIN: a trace line (165 bytes), the item of QX_DB_LOG and
      * item 1 of QX_DB_WMSG. QV-TL-FLAGS holds one display flag per
      * value field: "H" shows that field in hexadecimal in EVENT.LOG.
       01 QV-TRACE-LINE.
          05 QV-TL-CALLING      PIC X(8).
          05 FILLER             PIC X.
          05 QV-TL-CALLED       PIC X(8).
          05 QV-TL-SEPARATOR    PIC X.
          05 QV-TL-TEXT         PIC X(35).
          05 QV-TL-VALUE1       PIC X(20).
          05 QV-TL-VALUE2       PIC X(15).
          05 QV-TL-VALUE3       PIC X(15).
          05 QV-TL-VALUE4       PIC X(15).
          05 QV-TL-VALUE5       PIC X(15).
          05 QV-TL-TAIL         PIC X(26).
          05 FILLER             PIC X.
          05 QV-TL-FLAGS        PIC X(5).
