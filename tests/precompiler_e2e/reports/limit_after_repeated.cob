      * A line of LINE LIMIT 20 that ends at column 19: a field repeated
      * with STEP under PRESENT WHEN, then a field at an absolute column
      * after it. What the repeated field may leave out lies before that
      * column and does not widen the line.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. LIMREP.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "report.out"
               ORGANIZATION IS LINE SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN REPORT IS RPT.
       WORKING-STORAGE SECTION.
       01  W-F          PIC 9 VALUE 0.
       01  W-TABLE      PIC X(8) VALUE "22476449".
       01  W-TABLE-R REDEFINES W-TABLE.
           02  W-TV     PIC 99 OCCURS 4.
       REPORT SECTION.
       RD  RPT LINE LIMIT 20.
       01  D TYPE DETAIL.
           02  LINE PLUS 1.
               03  COLUMN 2 PIC X(3) VALUE "ABC".
               03  COLUMN PLUS 3 PIC 99 SOURCE W-TV (R-V)
                   OCCURS 2 STEP 4 VARYING R-V PRESENT WHEN W-F = 0.
               03  COLUMN 15 PIC X VALUE "Q".
               03  COLUMN PLUS 2 PIC X(3) VALUE "XYZ".
           02  LINE PLUS 1.
               03  COLUMN 1 PIC X(2) VALUE "DE".
               03  COLUMN PLUS 2 PIC 99 SOURCE W-TV (R-W)
                   OCCURS 3 STEP 3 VARYING R-W PRESENT WHEN W-F = 0.
               03  COLUMN 16 PIC X(2) VALUE "RS".
               03  COLUMN PLUS 1 PIC X(3) SOURCE W-TABLE.
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE RPT.
           GENERATE D.
           MOVE 1 TO W-F.
           GENERATE D.
           TERMINATE RPT.
           CLOSE PRN.
           STOP RUN.
