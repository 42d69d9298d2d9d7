      * The page image of a report file with a page buffer: its rows
      * and their width, whether any row holds a line, then one row
      * after another, each a mark ("Y" a line was put there), its text
      * and the escape forms kept apart from it (TQ2-PB-CODE-ROOM
      * bytes).
      * The largest image a report gets is TQ2-PB-TEXT's size.
       01  TQ2-PB-IMAGE.
           05  TQ2-PB-IMAGE-ROWS      BINARY-LONG.
           05  TQ2-PB-IMAGE-WIDTH     BINARY-LONG.
           05  TQ2-PB-FILLED          PIC X.
           05  TQ2-PB-TEXT            PIC X(1000000).
