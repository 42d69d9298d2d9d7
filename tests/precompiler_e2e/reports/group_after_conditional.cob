      * Group items whose first field has a relative column, after a
      * field present on the first GENERATE only: they start where that
      * field ends when it prints and where the field before it ends when
      * it does not. A plain group, a group inside a group, groups
      * repeated with and without STEP; a group whose absolute first
      * field places the fields after it.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. GRPAFTER.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "report.out"
               ORGANIZATION IS LINE SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN REPORT IS RPT.
       WORKING-STORAGE SECTION.
       01  W-TABLE      PIC X(9) VALUE "123456789".
       01  W-TABLE-R REDEFINES W-TABLE.
           02  W-T2-ROW OCCURS 3.
               03  W-T2 PIC 9 OCCURS 3.
       01  W-K          PIC 9 VALUE 1.
       REPORT SECTION.
       RD  RPT PAGE LIMIT 20 HEADING 1 FIRST DETAIL 2 LAST DETAIL 18
           FOOTING 19.
       01  D TYPE DETAIL.
           02  LINE PLUS 1.
               03  COLUMN 1 PIC X VALUE "A".
               03  COLUMN PLUS 1 PIC X VALUE "P" PRESENT WHEN W-K = 1.
               03  G-A.
                   04  COLUMN PLUS 1 PIC 9 SOURCE W-T2(1, 1).
                   04  COLUMN PLUS 1 PIC 9 SOURCE W-T2(1, 2).
               03  COLUMN PLUS 1 PIC X VALUE "Z".
           02  LINE PLUS 1.
               03  COLUMN 1 PIC X VALUE "B".
               03  COLUMN PLUS 1 PIC X VALUE "P" PRESENT WHEN W-K = 1.
               03  G-B.
                   04  G-B2.
                       05  COLUMN PLUS 2 PIC 9 SOURCE W-T2(2, 1).
                   04  COLUMN PLUS 1 PIC 9 SOURCE W-T2(2, 2).
               03  COLUMN PLUS 1 PIC X VALUE "Z".
           02  LINE PLUS 1.
               03  COLUMN 1 PIC X VALUE "C".
               03  COLUMN PLUS 1 PIC X VALUE "P" PRESENT WHEN W-K = 1.
               03  OCCURS 2 STEP 4 VARYING R-H.
                   04  COLUMN PLUS 1 PIC 9 SOURCE W-T2(R-H, 1).
                   04  COLUMN PLUS 1 PIC 9 SOURCE W-T2(R-H, 2).
               03  COLUMN PLUS 1 PIC X VALUE "Z".
           02  LINE PLUS 1.
               03  COLUMN 1 PIC X VALUE "D".
               03  COLUMN PLUS 1 PIC X VALUE "P" PRESENT WHEN W-K = 1.
               03  OCCURS 3 VARYING R-H.
                   04  COLUMN PLUS 1 PIC 9 SOURCE W-T2(R-H, 3).
               03  COLUMN PLUS 1 PIC X VALUE "Z".
           02  LINE PLUS 1.
               03  COLUMN 1 PIC X VALUE "E".
               03  COLUMN PLUS 1 PIC X VALUE "P" PRESENT WHEN W-K = 1.
               03  G-E.
                   04  COLUMN 6 PIC 9 SOURCE W-T2(3, 1).
                   04  COLUMN PLUS 1 PIC 9 SOURCE W-T2(3, 2).
               03  COLUMN PLUS 1 PIC X VALUE "Z".
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE RPT.
           GENERATE D.
           MOVE 2 TO W-K.
           GENERATE D.
           TERMINATE RPT.
           CLOSE PRN.
           STOP RUN.
