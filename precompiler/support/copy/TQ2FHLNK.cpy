      * The items a report printer reads its line from: the line image
      * or common line record handed over, and the report's CODE value.
       01  TQ2-FH-ITEM                PIC X(65535).
       01  TQ2-FH-CODE-VALUE          PIC X(9999).
       COPY TQ2UCLD.
