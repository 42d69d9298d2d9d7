      * The control block of a report file written through a file
      * handler (generated under the file's name): the line data offset
      * and record size, the file action (1 OUTPUT, 2 EXTEND, 5 INPUT or
      * I-O, 9 close; "0" when none is pending), the device word, the
      * file status, the report copies, the first-page switch, 24 bytes
      * the handler keeps its state in (LOW-VALUES as generated: the
      * file is not open; the line-ended mark "Y" when the last byte
      * the handler wrote ends a line), then the assigned name: its
      * length and address, or a DD-style name. Items at level 05 with
      * the generated clauses; :T: is the name prefix of one view.
           05  :T:-OFFSET         PIC S9(4) COMP-5 SYNC.
           05  :T:-RECORD-SIZE    PIC S9(4) COMP-5 SYNC.
           05  :T:-FAI            PIC X.
           05  FILLER             PIC X.
           05  FILLER             PIC S9(4) COMP-5 SYNC.
           05  :T:-DEVICE         PIC X(4).
           05  :T:-FST            PIC XX.
           05  :T:-STATUS-KEPT    PIC X.
           05  :T:-PRINTER-STATE  PIC X.
           05  :T:-COPIES         PIC S9(4) COMP-5 SYNC.
           05  :T:-OPTION         PIC X.
           05  :T:-DEFERRED       PIC X.
           05  :T:-NAME4          PIC X(4).
           05  FILLER             PIC X(6).
           05  :T:-SPF            PIC X.
           05  FILLER             PIC X.
           05  :T:-HANDLER-STATE.
               10  :T:-HANDLE     PIC X(4).
               10  :T:-WRITTEN    PIC 9(18) COMP-5.
               10  :T:-PAGE-LINE  PIC 9(9) COMP-5.
               10  :T:-OPEN       PIC X.
               10  :T:-LINE-ENDED PIC X.
               10  FILLER         PIC X(6).
           05  :T:-NAME-PART.
               10  :T:-FNL        PIC S9(4) COMP-5 SYNC.
               10  FILLER         PIC S9(4) COMP-5 SYNC.
               10  :T:-FNA        USAGE POINTER.
           05  :T:-DDNAME REDEFINES :T:-NAME-PART PIC X(8).
