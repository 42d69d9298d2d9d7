      * A LINE repeated DEPENDING ON from 0 as the first line of a
      * detail: at 0 on a fresh page the line after it is the first line
      * printed and stands at FIRST DETAIL; further down the page it
      * follows the line before it.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. DEPFIRST.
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
       01  W-N          PIC S9 VALUE 0.
       01  W-V          PIC 999 OCCURS 3.
       REPORT SECTION.
       RD  RPT PAGE LIMIT 12 HEADING 1 FIRST DETAIL 3.
       01  TYPE PAGE HEADING LINE 1.
           02  COLUMN 1 PIC X(4) VALUE "HEAD".
       01  D-DEP TYPE DETAIL.
           02  LINE PLUS 1 OCCURS 0 TO 3 DEPENDING ON W-N STEP 2
               VARYING R.
               03  COLUMN 1 PIC 999 SOURCE W-V (R).
           02  LINE PLUS 1.
               03  COLUMN 1 PIC X(3) VALUE "END".
               03  COLUMN 5 PIC 99 SOURCE LINE-COUNTER.
       PROCEDURE DIVISION.
           MOVE 11 TO W-V (1). MOVE 22 TO W-V (2). MOVE 33 TO W-V (3).
           OPEN OUTPUT PRN.
           INITIATE RPT.
           MOVE 0 TO W-N. GENERATE D-DEP.
           MOVE 1 TO W-N. GENERATE D-DEP.
           MOVE 0 TO W-N. GENERATE D-DEP.
           TERMINATE RPT.
           CLOSE PRN.
           STOP RUN.
