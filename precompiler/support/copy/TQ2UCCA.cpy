      * The column area of the field routines (generated as %UCCA): the
      * counted width of the line, COLUMN-COUNTER (the column a field
      * starts at; after it, the field's last column), the work field
      * length and the length of the item in hand, the fill code, then
      * the edit work field the item was edited into.
       01  TQ2-UCCA.
           03  TQ2-UCCA-FCT       PIC S9(4) COMP-5 SYNC.
           03  TQ2-UCCA-COLUMN    PIC S9(4) COMP-5 SYNC.
           03  TQ2-UCCA-CLN       PIC S9(4) COMP-5 SYNC.
           03  TQ2-UCCA-ILN       PIC S9(4) COMP-5 SYNC.
           03  TQ2-UCCA-FMC       PIC X.
           03  FILLER             PIC XXX.
           03  TQ2-UCCA-WORK      PIC X(32767).
