      * A contained program prints the GLOBAL report of the program that
      * contains it: INITIATE, GENERATE and TERMINATE in INNER run the
      * report procedures of OUTER, on pages of 6 lines.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. OUTER.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "report.out"
               ORGANIZATION IS LINE SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN
           REPORT IS SHARED-LIST.
       WORKING-STORAGE SECTION.
       01  W-N          PIC 99 VALUE 0 GLOBAL.
       REPORT SECTION.
       RD  SHARED-LIST IS GLOBAL
           PAGE LIMIT 6 LINES
           HEADING 1
           FIRST DETAIL 3.
       01  TYPE PAGE HEADING.
           02  LINE 1.
               03  COLUMN 1  PIC X(11) VALUE "SHARED LIST".
               03  COLUMN 15 PIC Z9 SOURCE PAGE-COUNTER.
       01  SHARED-D TYPE DETAIL LINE PLUS 1.
           02  COLUMN 3  PIC X(5) VALUE "ENTRY".
           02  COLUMN 9  PIC Z9 SOURCE W-N.
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           CALL "INNER".
           CLOSE PRN.
           STOP RUN.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. INNER.
       PROCEDURE DIVISION.
           INITIATE SHARED-LIST.
           PERFORM 6 TIMES
               ADD 1 TO W-N
               GENERATE SHARED-D
           END-PERFORM.
           TERMINATE SHARED-LIST.
           GOBACK.
       END PROGRAM INNER.
       END PROGRAM OUTER.
