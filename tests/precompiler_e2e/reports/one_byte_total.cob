      * A total of one digit (a one-byte counter) beside fields placed
      * at run time: a relative column after a repeated field whose
      * count is held in a data item, whose SOURCE steps with VARYING.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. ONEBYTE.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "report.out"
               ORGANIZATION IS LINE SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN
           REPORT IS DEPS.
       WORKING-STORAGE SECTION.
       01  W-N          PIC 9 VALUE 3.
       01  W-TT         PIC X(15) VALUE "ABCDEFGHIJKLMNO".
       01  FILLER REDEFINES W-TT.
           05 W-T       PIC XXX OCCURS 5.
       REPORT SECTION.
       RD  DEPS
           CONTROL IS FINAL
           PAGE LIMIT 30 LINES
           HEADING 1
           FIRST DETAIL 2.
       01  TYPE PAGE HEADING LINE 1.
           02  COLUMN 1  PIC X(4) VALUE "DEPS".
       01  D-DEP TYPE DETAIL LINE PLUS 1.
           02  COLUMN 1  PIC X(2) VALUE "B:".
           02  COLUMN PLUS 1  PIC X(3) SOURCE W-T(R-J)
               OCCURS 1 TO 5 DEPENDING ON W-N STEP 4
               VARYING R-J.
           02  COLUMN PLUS 2  PIC X(3) VALUE "END".
       01  TYPE CONTROL FOOTING FINAL LINE PLUS 1.
           02  COLUMN 1  PIC X(4) VALUE "SUM:".
           02  COLUMN 6  PIC 99 SUM W-N.
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE DEPS.
           GENERATE D-DEP.
           MOVE 1 TO W-N.
           GENERATE D-DEP.
           MOVE 5 TO W-N.
           GENERATE D-DEP.
           TERMINATE DEPS.
           CLOSE PRN.
           STOP RUN.
