      * VALUE fields inside group items repeated across the line, after
      * a SOURCE field of the occurrence and alone: every occurrence
      * prints them, on every GENERATE.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. GRPVAL.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "report.out"
               ORGANIZATION IS LINE SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN REPORT IS RPT.
       WORKING-STORAGE SECTION.
       01  W-TABLE      PIC X(6) VALUE "123456".
       01  W-TABLE-R REDEFINES W-TABLE.
           02  W-T      PIC 99 OCCURS 3.
       REPORT SECTION.
       RD  RPT PAGE LIMIT 20 HEADING 1 FIRST DETAIL 2 LAST DETAIL 18.
       01  D TYPE DETAIL.
           02  LINE PLUS 1.
               03  COLUMN 1 PIC X(2) VALUE "AB".
               03  OCCURS 3 STEP 4 VARYING R-H.
                   04  COLUMN 4 PIC 99 SOURCE W-T(R-H).
                   04  COLUMN PLUS 1 PIC X VALUE "X".
           02  LINE PLUS 1.
               03  OCCURS 3 STEP 5.
                   04  COLUMN 2 PIC X(2) VALUE "<>".
                   04  COLUMN 5 PIC X VALUE "=".
               03  COLUMN 18 PIC X(3) VALUE "END".
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE RPT.
           GENERATE D.
           MOVE "789012" TO W-TABLE.
           GENERATE D.
           TERMINATE RPT.
           CLOSE PRN.
           STOP RUN.
