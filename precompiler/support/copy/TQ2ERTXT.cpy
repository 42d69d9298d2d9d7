      * The meanings of the report run-time error numbers 1 to 15, as
      * the error report and the file handlers tell them.
       01  TQ2-ER-TEXTS.
           05  FILLER PIC X(64) VALUE
               "a field's column was already passed on the line".
           05  FILLER PIC X(64) VALUE
               "a line is wider than the report's line limit".
           05  FILLER PIC X(64) VALUE
               "the LAST DETAIL line is outside its range".
           05  FILLER PIC X(64) VALUE
               "(no meaning is given to this number)".
           05  FILLER PIC X(64) VALUE
               "the line was already passed on the page".
           05  FILLER PIC X(64) VALUE
               "the line counter went past the group's last line".
           05  FILLER PIC X(64) VALUE
               "the run-time line limit is below the widest line".
           05  FILLER PIC X(64) VALUE
               "REPORT-NUMBER is out of range; copy 1 is used".
           05  FILLER PIC X(64) VALUE
               "(no meaning is given to this number)".
           05  FILLER PIC X(64) VALUE
               "size error in a computed value".
           05  FILLER PIC X(64) VALUE
               "a size error was kept".
           05  FILLER PIC X(64) VALUE
               "INITIATE of a report already initiated was ignored".
           05  FILLER PIC X(64) VALUE
               "GENERATE or TERMINATE ignored: report not initiated".
           05  FILLER PIC X(64) VALUE
               "a DETAIL group was generated before INITIATE".
           05  FILLER PIC X(64) VALUE
               "TERMINATE while sums are still pending".
       01  FILLER REDEFINES TQ2-ER-TEXTS.
           05  TQ2-ER-TEXT        PIC X(64) OCCURS 15.
