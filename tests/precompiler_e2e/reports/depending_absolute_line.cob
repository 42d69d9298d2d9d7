      * A LINE at an absolute number repeated DEPENDING ON from 0 with
      * STEP: at 0 nothing prints and the relative line after it follows
      * the line before it; at 1 to 3 it follows the last occurrence.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. DEPABS.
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
       RD  RPT PAGE LIMIT 20 HEADING 1 FIRST DETAIL 2.
       01  D-ABS TYPE DETAIL.
           02  LINE 3.
               03  COLUMN 1 PIC X(4) VALUE "ABS".
           02  LINE 5 OCCURS 0 TO 3 DEPENDING ON W-N STEP 2
               VARYING R.
               03  COLUMN 2 PIC 999 SOURCE W-V (R).
           02  LINE PLUS 1.
               03  COLUMN 1 PIC X(3) VALUE "END".
       PROCEDURE DIVISION.
           MOVE 11 TO W-V (1). MOVE 22 TO W-V (2). MOVE 33 TO W-V (3).
           OPEN OUTPUT PRN.
           INITIATE RPT.
           PERFORM VARYING W-N FROM 0 BY 1 UNTIL W-N > 3
               GENERATE D-ABS
           END-PERFORM.
           TERMINATE RPT.
           CLOSE PRN.
           STOP RUN.
