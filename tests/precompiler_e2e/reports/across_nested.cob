      * Neighbours of a field repeated with STEP inside a group repeated
      * across a line: a group without STEP, a group inside a group, each
      * repeated with STEP, and a field repeated with DEPENDING, followed
      * by relative columns.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. ACRNEST.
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
       01  W-N          PIC 9 VALUE 2.
       REPORT SECTION.
       RD  RPT PAGE LIMIT 20 HEADING 1 FIRST DETAIL 2 LAST DETAIL 18
           FOOTING 19.
       01  D TYPE DETAIL.
           02  LINE PLUS 1.
               03  COLUMN 1 PIC X(2) VALUE "AB".
               03  OCCURS 3 VARYING R-H.
                   04  COLUMN PLUS 1 PIC 9 OCCURS 3 STEP 2
                       SOURCE W-T2(R-H, R-V) VARYING R-V.
                   04  COLUMN PLUS 1 PIC X VALUE "|".
           02  LINE PLUS 1.
               03  COLUMN 1 PIC X(2) VALUE "CD".
               03  OCCURS 2 STEP 12 VARYING R-H.
                   04  OCCURS 2 STEP 5 VARYING R-V.
                       05  COLUMN PLUS 1 PIC 9 OCCURS 3 STEP 2
                           SOURCE W-T2(R-H, R-V).
           02  LINE PLUS 1.
               03  COLUMN 1 PIC X(2) VALUE "EF".
               03  OCCURS 2 STEP 9 VARYING R-H.
                   04  OCCURS 2 STEP 5 VARYING R-V.
                       05  COLUMN PLUS 1 PIC 9 OCCURS 2 STEP 2
                           SOURCE W-T2(R-H, R-V).
               03  COLUMN PLUS 1 PIC X VALUE "G".
           02  LINE PLUS 1.
               03  COLUMN 1 PIC X(2) VALUE "HI".
               03  OCCURS 3 STEP 5 VARYING R-H.
                   04  COLUMN PLUS 1 PIC 9 OCCURS 1 TO 3 DEPENDING W-N
                       STEP 2 SOURCE W-T2(R-H, R-V) VARYING R-V.
               03  COLUMN PLUS 1 PIC X VALUE "J".
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE RPT.
           GENERATE D.
           MOVE 3 TO W-N.
           GENERATE D.
           MOVE 1 TO W-N.
           GENERATE D.
           TERMINATE RPT.
           CLOSE PRN.
           STOP RUN.
