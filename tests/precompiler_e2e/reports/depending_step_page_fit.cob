      * A LINE repeated DEPENDING ON with STEP: the group fits on the
      * page when its occurrences, STEP lines apart, and the line after
      * them end by the page's last line; else it starts a new page.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. DEPFIT.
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
       01  W-I          PIC 9.
       01  W-COUNTS     PIC X(7) VALUE "1131113".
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
           PERFORM VARYING W-I FROM 1 BY 1 UNTIL W-I > 7
               MOVE W-COUNTS (W-I:1) TO W-N
               GENERATE D-DEP
           END-PERFORM.
           TERMINATE RPT.
           CLOSE PRN.
           STOP RUN.
