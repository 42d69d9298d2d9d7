      * VARYING counters of entries printed once per occurrence of an
      * OCCURS with STEP: over a SOURCE list (one operand per place,
      * the counter stepped place by place) at an absolute and at a
      * relative column, over a single operand, and over a COLUMN list
      * with a SOURCE list; the program does not declare the counters.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. VARSRC.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "report.out"
               ORGANIZATION IS LINE SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN
           REPORT IS VARS.
       WORKING-STORAGE SECTION.
       01  W-TAB.
           02  W-T          PIC 99 OCCURS 6.
       01  W-X              PIC 9.
       REPORT SECTION.
       RD  VARS.
       01  D-VARS TYPE DETAIL.
           02  LINE PLUS 1.
               03  COLUMN 8 PIC 99 OCCURS 2 STEP 4 VARYING R-J
                   SOURCE W-T (R-J) W-T (R-J + 2).
               03  COLUMN 20 PIC 99 OCCURS 3 STEP 3
                   VARYING R-K FROM 2 SOURCE W-T (R-K).
               03  COLUMN 30 34 PIC 99 VARYING R-M FROM 6 BY -1
                   SOURCE W-T (R-M) W-T (R-M - 1).
           02  LINE PLUS 1.
               03  COLUMN 3 PIC 99 SOURCE W-T (1).
               03  COLUMN PLUS 2 PIC 99 OCCURS 2 STEP 4
                   VARYING R-P FROM 3 SOURCE W-T (R-P) W-T (R-P - 2).
       PROCEDURE DIVISION.
           PERFORM VARYING W-X FROM 1 BY 1 UNTIL W-X > 6
               COMPUTE W-T (W-X) = W-X * 11
           END-PERFORM
           OPEN OUTPUT PRN.
           INITIATE VARS.
           GENERATE D-VARS.
           TERMINATE VARS.
           CLOSE PRN.
           STOP RUN.
