      * The report control area of a report whose file has a handler
      * (generated as %RRCA in its handler form): counters and limits,
      * then for a file of device kind "0" the handler block, else the
      * error number and the widest line. Items at level 05 with the
      * generated clauses; :T: is the name prefix of one view.
           05  :T:-PCT            PIC S9(9) COMP-5 SYNC.
           05  :T:-LCT            PIC S9(9) COMP-5 SYNC.
           05  :T:-PSN            PIC S9(9) COMP-5 SYNC.
           05  :T:-LSZ            PIC S9(4) COMP-5 SYNC.
           05  :T:-LINE-LIMIT     PIC S9(4) COMP-5 SYNC.
           05  :T:-HANDLER-BLOCK.
               10  :T:-RAI        PIC X.
               10  FILLER         PIC X.
               10  :T:-NAME       PIC X(30).
               10  FILLER         PIC X.
               10  :T:-HDP        PIC X.
               10  :T:-PAGE-LIMIT PIC S9(4) COMP-5 SYNC.
               10  :T:-CODE-LEN   PIC S9(4) COMP-5 SYNC.
               10  :T:-ERR        PIC S9(4) COMP-5 SYNC.
               10  FILLER         PIC S9(4) COMP-5 SYNC.
               10  :T:-RNM        PIC S9(4) COMP-5 SYNC.
               10  :T:-PART       PIC X(32).
               10  :T:-BUFFER-PART REDEFINES :T:-PART.
                   15  :T:-IMAGE-ADDRESS PIC X(8).
                   15  :T:-COLUMN-OFFSET PIC S9(4) COMP-5 SYNC.
                   15  :T:-ABL    PIC S9(4) COMP-5 SYNC.
                   15  :T:-HLD    PIC X.
                   15  FILLER     PIC X(19).
               10  :T:-WIDEST     PIC S9(4) COMP-5 SYNC.
               10  :T:-FCT        PIC S9(4) COMP-5 SYNC.
               10  FILLER         PIC X(4).
           05  :T:-OTHER-DEVICE REDEFINES :T:-HANDLER-BLOCK.
               10  :T:-OTHER-ERR  PIC S9(4) COMP-5 SYNC.
               10  :T:-OTHER-WIDEST PIC S9(4) COMP-5 SYNC.
