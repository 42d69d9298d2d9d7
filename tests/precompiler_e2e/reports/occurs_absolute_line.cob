      * A LINE at an absolute number repeated with STEP under PRESENT
      * WHEN: each occurrence present prints at the LINE plus STEP lines
      * for every occurrence before it, one left out leaves its line
      * blank, and the line after the group follows the last one printed.
      * None present prints nothing and takes no lines, at the start of a
      * page and further down; with DEPENDING ON at 0, 1 and its maximum.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. OCCABS.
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
       01  W-X          PIC 9 VALUE 0.
       01  W-K          PIC 9 VALUE 0.
       01  W-N          PIC 9 VALUE 0.
       01  W-V          PIC 99 OCCURS 3.
       REPORT SECTION.
       RD  RPT PAGE LIMIT 15 HEADING 1 FIRST DETAIL 3.
       01  TYPE PAGE HEADING LINE 1.
           02  COLUMN 1 PIC X(4) VALUE "HEAD".
       01  D-ABS TYPE DETAIL.
           02  LINE 4 COLUMN 4 PIC 99 SOURCE W-V (R)
               OCCURS 3 STEP 2 VARYING R
               PRESENT WHEN W-X = 1 AND R NOT = W-K.
       01  D-DEP TYPE DETAIL.
           02  LINE 5 COLUMN 4 PIC 99 SOURCE W-V (R)
               OCCURS 0 TO 3 DEPENDING ON W-N STEP 3 VARYING R
               PRESENT WHEN W-X = 1.
       01  D-END TYPE DETAIL.
           02  LINE PLUS 1.
               03  COLUMN 1 PIC X(3) VALUE "END".
               03  COLUMN 5 PIC 99 SOURCE LINE-COUNTER.
       PROCEDURE DIVISION.
           MOVE 11 TO W-V (1). MOVE 22 TO W-V (2). MOVE 33 TO W-V (3).
           OPEN OUTPUT PRN.
           INITIATE RPT.
           GENERATE D-ABS.
           GENERATE D-END.
           MOVE 3 TO W-N.
           GENERATE D-DEP.
           GENERATE D-END.
           TERMINATE RPT.
           MOVE 1 TO W-X.
           INITIATE RPT.
           MOVE 0 TO W-N.
           GENERATE D-DEP.
           GENERATE D-END.
           MOVE 1 TO W-N.
           GENERATE D-DEP.
           GENERATE D-END.
           MOVE 3 TO W-N.
           GENERATE D-DEP.
           GENERATE D-END.
           TERMINATE RPT.
           INITIATE RPT.
           PERFORM VARYING W-K FROM 0 BY 1 UNTIL W-K > 3
               GENERATE D-ABS
               GENERATE D-END
           END-PERFORM.
           TERMINATE RPT.
           CLOSE PRN.
           STOP RUN.
