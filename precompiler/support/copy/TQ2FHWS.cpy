      * Work items of the report printers (the file handler and the
      * waiting-line print): the line's place and the page state in
      * hand, the item's text, the output file, and a buffer that holds
      * a form feed, the most blank lines, a CODE value and a line.
      * TQ2-FH-STYLED "Y": the file's styles are resolved as its lines
      * are written (a DEFERRED printer file). TQ2-FH-PAGED "N": the
      * report has no PAGE LIMIT, so its lines begin no page.
      * TQ2-FH-LINE-ENDED "Y": the last byte written to the file is the
      * new line that ends a line, which a record of codes may join.
       01  TQ2-FH-PRINT-WORK.
           05  TQ2-FH-KIND            PIC X.
           05  TQ2-FH-STYLED          PIC X VALUE "N".
           05  TQ2-FH-PAGED           PIC X VALUE "Y".
           05  TQ2-FH-ROOM            BINARY-LONG.
           05  TQ2-FH-ONLY-POSITION   PIC X.
           05  TQ2-FH-CODE-RECORD     PIC X.
           05  TQ2-FH-LINE-ENDED      PIC X VALUE "N".
           05  TQ2-FH-FLAG-BITS       BINARY-LONG.
           05  TQ2-FH-LCT             BINARY-LONG.
           05  TQ2-FH-PSN             BINARY-LONG.
           05  TQ2-FH-LSZ             BINARY-LONG.
           05  TQ2-FH-PAGE-LINE       BINARY-LONG.
           05  TQ2-FH-WRITTEN         BINARY-DOUBLE.
           05  TQ2-FH-STATUS          PIC XX.
           05  TQ2-FH-STATUS-NUMBER   PIC 99.
           05  TQ2-FH-ITEM-SIZE       BINARY-LONG.
           05  TQ2-FH-TEXT-AT         BINARY-LONG.
           05  TQ2-FH-TEXT-LENGTH     BINARY-LONG.
           05  TQ2-FH-CODE-LENGTH     BINARY-LONG.
           05  TQ2-FH-KEPT-CODE-LENGTH BINARY-LONG.
           05  TQ2-FH-BLANKS          BINARY-LONG.
           05  TQ2-FH-USED            BINARY-LONG.
       01  TQ2-FH-FILE.
           05  TQ2-FH-NAME            PIC X(1024).
           05  TQ2-FH-ACCESS          PIC X COMP-X.
           05  TQ2-FH-DENY            PIC X COMP-X VALUE 0.
           05  TQ2-FH-DEVICE          PIC X COMP-X VALUE 0.
           05  TQ2-FH-HANDLE          PIC X(4).
           05  TQ2-FH-OFFSET          PIC X(8) COMP-X.
           05  TQ2-FH-COUNT           PIC X(4) COMP-X.
           05  TQ2-FH-FLAGS           PIC X COMP-X VALUE 0.
           05  TQ2-FH-DETAILS.
               10  TQ2-FH-FILE-SIZE   PIC X(8) COMP-X.
               10  FILLER             PIC X(8).
      * A name holding a quote, which the CBL_ file routines drop, is
      * opened by the system's open: the name ended by a NUL byte, the
      * descriptor (the handle the CBL_ routines use) and the flags.
           05  TQ2-FH-QUOTES          BINARY-LONG.
           05  TQ2-FH-PATH            PIC X(1025).
           05  TQ2-FH-FD              BINARY-LONG.
           05  TQ2-FH-FD-BYTES REDEFINES TQ2-FH-FD PIC X(4).
           05  TQ2-FH-OPEN-FLAGS      BINARY-LONG.
           05  TQ2-FH-END             BINARY-LONG.
           05  TQ2-FH-NO-OFFSET       BINARY-DOUBLE VALUE 0.
       01  TQ2-FH-BUFFER              PIC X(85536).
