      * Occurrences repeated down the page with STEP: a LINE entry with
      * OCCURS and PRESENT WHEN, a group item repeating a line (with and
      * without a condition, a condition on the counter), a line with
      * OCCURS DEPENDING at 0, 1 and its maximum, a group of two lines and
      * a group repeating such a line.
      * Each occurrence prints STEP lines below the one before it; one left
      * out takes no lines; what follows comes after the last one printed.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. OCCDOWN.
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
       01  W-X          PIC 9 VALUE 1.
       01  W-K          PIC 9 VALUE 2.
       01  W-N          PIC S9 VALUE 0.
       01  W-V          PIC 999 OCCURS 3.
       REPORT SECTION.
       RD  RPT PAGE LIMIT 90.
       01  D-ENTRY TYPE DETAIL.
           02  LINE PLUS 1.
               03  COLUMN 1 PIC X(5) VALUE "ENTRY".
           02  LINE PLUS 1 COLUMN 2 PIC 999 SOURCE W-V (R)
               OCCURS 3 STEP 2 VARYING R PRESENT WHEN W-X = 1.
           02  LINE PLUS 1.
               03  COLUMN 1 PIC X(3) VALUE "END".
       01  D-GROUP TYPE DETAIL.
           02  LINE PLUS 1.
               03  COLUMN 1 PIC X(5) VALUE "GROUP".
           02  OCCURS 3 STEP 3 VARYING R.
               03  LINE PLUS 1 PRESENT WHEN R NOT = W-K.
                   04  COLUMN 2 PIC 999 SOURCE W-V (R).
           02  LINE PLUS 1.
               03  COLUMN 1 PIC X(3) VALUE "END".
       01  D-PLAIN TYPE DETAIL.
           02  LINE PLUS 1.
               03  COLUMN 1 PIC X(5) VALUE "PLAIN".
           02  OCCURS 3 STEP 2 VARYING R.
               03  LINE PLUS 1.
                   04  COLUMN 2 PIC 999 SOURCE W-V (R).
           02  LINE PLUS 1.
               03  COLUMN 1 PIC X(3) VALUE "END".
       01  D-DEPENDING TYPE DETAIL.
           02  LINE PLUS 1.
               03  COLUMN 1 PIC X(5) VALUE "DEPEN".
           02  LINE PLUS 1 OCCURS 0 TO 3 DEPENDING ON W-N STEP 2
               VARYING R.
               03  COLUMN 2 PIC 999 SOURCE W-V (R).
           02  LINE PLUS 1.
               03  COLUMN 1 PIC X(3) VALUE "END".
       01  D-PAIRS TYPE DETAIL.
           02  LINE PLUS 1.
               03  COLUMN 1 PIC X(5) VALUE "PAIRS".
           02  OCCURS 0 TO 3 DEPENDING ON W-N STEP 3 VARYING R.
               03  LINE PLUS 1 PRESENT WHEN R NOT = W-K.
                   04  COLUMN 2 PIC 999 SOURCE W-V (R).
               03  LINE PLUS 1.
                   04  COLUMN 2 PIC X VALUE "-".
           02  LINE PLUS 1.
               03  COLUMN 1 PIC X(3) VALUE "END".
       01  D-NESTED TYPE DETAIL.
           02  LINE PLUS 1.
               03  COLUMN 1 PIC X(5) VALUE "NESTS".
           02  OCCURS 2 STEP 4 VARYING G.
               03  LINE PLUS 1 OCCURS 0 TO 3 DEPENDING ON W-N STEP 1
                   VARYING R.
                   04  COLUMN 2 PIC 9 SOURCE G.
                   04  COLUMN 4 PIC 999 SOURCE W-V (R).
           02  LINE PLUS 1.
               03  COLUMN 1 PIC X(3) VALUE "END".
       PROCEDURE DIVISION.
           MOVE 11 TO W-V (1). MOVE 22 TO W-V (2). MOVE 33 TO W-V (3).
           OPEN OUTPUT PRN.
           INITIATE RPT.
           GENERATE D-ENTRY.
           MOVE 0 TO W-X.
           GENERATE D-ENTRY.
           GENERATE D-GROUP.
           MOVE 3 TO W-K.
           GENERATE D-GROUP.
           MOVE 0 TO W-K.
           GENERATE D-GROUP.
           GENERATE D-PLAIN.
           PERFORM VARYING W-N FROM 0 BY 1 UNTIL W-N > 3
               GENERATE D-DEPENDING
           END-PERFORM.
           MOVE 2 TO W-K.
           PERFORM VARYING W-N FROM 0 BY 1 UNTIL W-N > 3
               GENERATE D-PAIRS
           END-PERFORM.
           PERFORM VARYING W-N FROM 0 BY 1 UNTIL W-N > 3
               GENERATE D-NESTED
           END-PERFORM.
           TERMINATE RPT.
           CLOSE PRN.
           STOP RUN.
