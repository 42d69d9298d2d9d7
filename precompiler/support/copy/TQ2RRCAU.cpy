      * The report control area of a report without a file handler
      * (generated as %RRCA in its unit form), up to the error number.
      * Items at level 05 with the generated clauses; :T: is the name
      * prefix of one view.
           05  :T:-LCT            PIC S9(9) COMP-5 SYNC.
           05  :T:-PCT            PIC S9(9) COMP-5 SYNC.
           05  :T:-LSZ            PIC S9(9) COMP-5 SYNC.
           05  :T:-IND            PIC S9(9) COMP-5 SYNC.
           05  :T:-UNT            PIC S9(9) COMP-5 SYNC.
           05  :T:-PSN            PIC S9(9) COMP-5 SYNC.
           05  :T:-ERR            PIC S9(4) COMP-5 SYNC.
           05  :T:-WIDEST         PIC S9(4) COMP-5 SYNC.
