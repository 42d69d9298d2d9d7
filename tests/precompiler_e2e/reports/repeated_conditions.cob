      * Repeated fields beside conditional ones on their line: a
      * field with STEP after a PRESENT WHEN or GROUP INDICATE field
      * keeps its STEP, present or not; a relative column with OCCURS,
      * STEP and PRESENT WHEN; GROUP INDICATE on a COLUMN list of a
      * repeated line (shown once, every place of the list); program
      * subscripts varied with the line's occurrences beside GROUP
      * INDICATE and PRESENT WHEN, and given back afterwards.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. REPCOND.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "report.out"
               ORGANIZATION IS LINE SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN
           REPORT IS CONDS.
       WORKING-STORAGE SECTION.
       01  W-A              PIC 999 VALUE 123.
       01  W-B              PIC 999 VALUE 456.
       01  W-F              PIC 9 VALUE 1.
       01  W-K              PIC 9 VALUE 2.
       01  W-TABLE          PIC X(8) VALUE "11223344".
       01  W-TABLE-R REDEFINES W-TABLE.
           02  W-T          PIC 99 OCCURS 4.
       REPORT SECTION.
       RD  CONDS
           ALLOW AUTOMATIC VARYING
           PAGE LIMIT 40.
       01  D-AFTER-PRESENT TYPE DETAIL LINE PLUS 1.
           02  COLUMN 1  PIC X(3) VALUE "FXL" OCCURS 2 STEP 4
               PRESENT WHEN W-F = 1.
           02  COLUMN 10 PIC X(2) VALUE "BM" OCCURS 3 STEP 3.
       01  D-AFTER-INDICATE TYPE DETAIL LINE PLUS 1.
           02  COLUMN 1  PIC 999 SOURCE W-A GROUP INDICATE.
           02  COLUMN 6  PIC X VALUE "R" OCCURS 3 STEP 2.
           02  COLUMN 12 PIC X VALUE "P" PRESENT WHEN W-F = 1.
           02  COLUMN 14 PIC XX VALUE "QQ" OCCURS 2 STEP 3.
       01  D-RELATIVE TYPE DETAIL LINE PLUS 1.
           02  COLUMN 2  PIC X VALUE "Q".
           02  COLUMN PLUS 2 PIC Z(3)9 SOURCE W-A OCCURS 2 STEP 5
               PRESENT WHEN W-F = 1.
           02  COLUMN PLUS 2 PIC XXX VALUE "END".
       01  D-LIST TYPE DETAIL.
           02  LINE PLUS 1 OCCURS 2.
               03  COLUMN 1 6 PIC ZZ9 SOURCE W-A W-B W-B W-A
                   GROUP INDICATE.
               03  COLUMN 10 PIC 99 SOURCE W-T(W-K).
               03  COLUMN 14 PIC 99 SOURCE W-T(W-K)
                   PRESENT WHEN W-F = 1.
               03  COLUMN 18 PIC 99 SOURCE W-T(W-K) GROUP INDICATE.
       01  D-KEPT TYPE DETAIL LINE PLUS 1.
           02  COLUMN 1  PIC 9 SOURCE W-K.
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE CONDS.
           GENERATE D-AFTER-PRESENT.
           MOVE 2 TO W-F.
           GENERATE D-AFTER-PRESENT.
           GENERATE D-AFTER-INDICATE.
           MOVE 1 TO W-F.
           GENERATE D-AFTER-INDICATE.
           GENERATE D-RELATIVE.
           GENERATE D-LIST.
           MOVE 2 TO W-F.
           GENERATE D-LIST.
           GENERATE D-KEPT.
           TERMINATE CONDS.
           CLOSE PRN.
           STOP RUN.
