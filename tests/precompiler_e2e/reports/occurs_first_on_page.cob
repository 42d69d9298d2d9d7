      * A relative LINE repeated with STEP under PRESENT WHEN as the first
      * thing printed on a page (after the page heading, at FIRST DETAIL):
      * the first occurrence printed stands at FIRST DETAIL and the next
      * ones STEP lines below it, also when the first is left out, when
      * the page was begun by an overflow, with DEPENDING ON, and for a
      * repetition nested in a repeated group item.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. OCCFIRST.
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
       01  W-K          PIC 9 VALUE 0.
       01  W-N          PIC 9 VALUE 0.
       01  W-V          PIC 99 OCCURS 3.
       REPORT SECTION.
       RD  RPT PAGE LIMIT 20 HEADING 1 FIRST DETAIL 3.
       01  TYPE PAGE HEADING LINE 1.
           02  COLUMN 1 PIC X(4) VALUE "HEAD".
       01  D-REL TYPE DETAIL.
           02  LINE PLUS 1 COLUMN 4 PIC 99 SOURCE W-V (R)
               OCCURS 3 STEP 2 VARYING R PRESENT WHEN R NOT = W-K.
           02  LINE PLUS 1.
               03  COLUMN 1 PIC X(3) VALUE "END".
               03  COLUMN 5 PIC 99 SOURCE LINE-COUNTER.
       01  D-DEP TYPE DETAIL.
           02  LINE PLUS 2 COLUMN 4 PIC 99 SOURCE W-V (R)
               OCCURS 0 TO 3 DEPENDING ON W-N STEP 3 VARYING R
               PRESENT WHEN W-X = 1.
           02  LINE PLUS 1.
               03  COLUMN 1 PIC X(3) VALUE "DEP".
               03  COLUMN 5 PIC 99 SOURCE LINE-COUNTER.
       01  D-NEST TYPE DETAIL.
           02  OCCURS 2 STEP 5 VARYING G.
               03  LINE PLUS 1 OCCURS 2 STEP 2 VARYING R
                   PRESENT WHEN R NOT = W-K.
                   04  COLUMN 2 PIC 9 SOURCE G.
                   04  COLUMN 4 PIC 9 SOURCE R.
           02  LINE PLUS 1.
               03  COLUMN 1 PIC X(4) VALUE "NEST".
               03  COLUMN 6 PIC 99 SOURCE LINE-COUNTER.
       PROCEDURE DIVISION.
           MOVE 11 TO W-V (1). MOVE 22 TO W-V (2). MOVE 33 TO W-V (3).
           OPEN OUTPUT PRN.
           INITIATE RPT.
           GENERATE D-REL.
           MOVE 1 TO W-K.
           GENERATE D-REL.
           TERMINATE RPT.
           INITIATE RPT.
           GENERATE D-REL.
           MOVE 0 TO W-K.
           GENERATE D-REL.
           GENERATE D-REL.
           GENERATE D-REL.
           TERMINATE RPT.
           INITIATE RPT.
           MOVE 3 TO W-N.
           GENERATE D-DEP.
           MOVE 0 TO W-X.
           GENERATE D-DEP.
           TERMINATE RPT.
           INITIATE RPT.
           MOVE 1 TO W-K.
           GENERATE D-NEST.
           GENERATE D-NEST.
           MOVE 0 TO W-K.
           GENERATE D-NEST.
           TERMINATE RPT.
           CLOSE PRN.
           STOP RUN.
