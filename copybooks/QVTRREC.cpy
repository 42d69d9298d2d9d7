      * QVTRREC: the trace control record (60 bytes), the item of QX_DB
      * and item 1 of every traced entry. Set QV-TR-PROGRAM (and the
      * stamp, version and code), then CALL "QX_DB" once before the
      * record goes to a traced entry: QX_DB fills the slot, the level
      * and the compile date and time. The traced entries only read
      * the record; one never given to QX_DB keeps level "0" and blank
      * dates, and its caller's lines are not traced.
       01 QV-TRACE-RECORD.
          05 QV-TR-FIRST-CALL   PIC X VALUE "Y".
          05 QV-TR-SLOT         PIC S9(4) COMP-5 VALUE 0.
          05 QV-TR-PROGRAM      PIC X(8) VALUE SPACES.
          05 FILLER             PIC X VALUE "(".
          05 QV-TR-STAMP        PIC X(20) VALUE SPACES.
          05 FILLER             PIC X VALUE ")".
          05 QV-TR-LEVEL        PIC X VALUE "0".
          05 QV-TR-VERSION      PIC X(4) VALUE SPACES.
          05 QV-TR-CODE         PIC X(3) VALUE SPACES.
          05 FILLER             PIC X VALUE SPACE.
          05 QV-TR-DATE         PIC X(12) VALUE SPACES.
          05 FILLER             PIC X VALUE SPACE.
          05 QV-TR-TIME         PIC X(5) VALUE SPACES.
