      * Repeated fields whose COLUMN PLUS follows their STEP, inside group
      * items of a line (one and two levels down): the LINE or COLUMN word
      * after a STEP value begins the next clause when PLUS, "+" or a
      * number follows it, so the entry keeps its relative column and its
      * SOURCE (an expression, a subscripted item) whole.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. STEPREL.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "report.out"
               ORGANIZATION IS LINE SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN
           REPORT IS RPT.
       WORKING-STORAGE SECTION.
       01  W-X          PIC 99 VALUE 41.
       01  W-V          PIC 99 OCCURS 3.
       REPORT SECTION.
       RD  RPT PAGE LIMIT 20.
       01  D-STEPS TYPE DETAIL.
           02  LINE PLUS 1.
               03  COLUMN 1 PIC X VALUE "<".
               03  GA.
                   04  PIC 99 OCCURS 3 STEP 4 COLUMN PLUS 1
                       SOURCE W-X + 1.
               03  COLUMN PLUS 1 PIC X VALUE "#".
           02  LINE PLUS 1.
               03  GB.
                   04  PIC 99 SOURCE W-V (1) OCCURS 3 STEP 4
                       COLUMN + 1.
               03  COLUMN PLUS 1 PIC X VALUE "#".
           02  LINE PLUS 1.
               03  COLUMN 1 PIC X VALUE ">".
               03  GC.
                   04  GD.
                       05  OCCURS 2 STEP 3 COLUMN PLUS 2 PIC 9
                           SOURCE W-X - 40.
                   04  COLUMN PLUS 1 PIC X VALUE "!".
               03  PIC XX SOURCE W-V (3)
                   OCCURS 2 STEP 3 COLUMN 20.
               03  COLUMN PLUS 1 PIC X VALUE "#".
       PROCEDURE DIVISION.
           MOVE 11 TO W-V (1). MOVE 22 TO W-V (2). MOVE 33 TO W-V (3).
           OPEN OUTPUT PRN.
           INITIATE RPT.
           GENERATE D-STEPS.
           TERMINATE RPT.
           CLOSE PRN.
           STOP RUN.
