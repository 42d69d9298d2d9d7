      * A program without WORKING-STORAGE whose control stands in the
      * FILE SECTION and is longer than the default control length:
      * its rows differ only past the 80th character.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. FSCTL.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "report.out"
               ORGANIZATION IS LINE SEQUENTIAL.
           SELECT SCRATCH ASSIGN TO "scratch.dat".
       DATA DIVISION.
       FILE SECTION.
       FD  PRN
           REPORT IS BY-DEPT.
       FD  SCRATCH.
       01  S-REC.
           02  S-DEPT.
               03  S-HEAD     PIC X(85).
               03  S-TAIL     PIC X(5).
           02  S-AMT          PIC 9.
       REPORT SECTION.
       RD  BY-DEPT
           CONTROLS ARE FINAL S-DEPT
           PAGE LIMIT 20
           HEADING 1
           FIRST DETAIL 1.
       01  D-LINE TYPE DETAIL LINE PLUS 1.
           02  COLUMN 1  PIC X(5) SOURCE S-TAIL.
           02  COLUMN 8  PIC 9 SOURCE S-AMT.
       01  TYPE CONTROL FOOTING S-DEPT LINE PLUS 1.
           02  COLUMN 1  PIC X(5) SOURCE S-TAIL.
           02  COLUMN 7  PIC Z9 SUM S-AMT.
       01  TYPE CONTROL FOOTING FINAL LINE PLUS 1.
           02  COLUMN 1  PIC X(3) VALUE "ALL".
           02  COLUMN 7  PIC Z9 SUM S-AMT.
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE BY-DEPT.
           MOVE "DEPARTMENT" TO S-HEAD.
           MOVE "AAAAA" TO S-TAIL.
           MOVE 1 TO S-AMT.
           GENERATE D-LINE.
           MOVE 2 TO S-AMT.
           GENERATE D-LINE.
           MOVE "BBBBB" TO S-TAIL.
           MOVE 3 TO S-AMT.
           GENERATE D-LINE.
           TERMINATE BY-DEPT.
           CLOSE PRN.
           STOP RUN.
