      * A contained program's own report prints the LINE-COUNTER and
      * PAGE-COUNTER of the GLOBAL report of the program that contains
      * it, named with IN or OF, as its statements may.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. OUTER.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "outer.out"
               ORGANIZATION IS LINE SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN IS GLOBAL
           REPORT IS SHARED-LIST.
       WORKING-STORAGE SECTION.
       01  W-N          PIC 99 VALUE 0 GLOBAL.
       REPORT SECTION.
       RD  SHARED-LIST IS GLOBAL
           PAGE LIMIT 6 LINES
           HEADING 1
           FIRST DETAIL 3.
       01  TYPE PAGE HEADING LINE 1.
           02  COLUMN 1  PIC X(11) VALUE "SHARED LIST".
       01  SHARED-D TYPE DETAIL LINE PLUS 1.
           02  COLUMN 3  PIC Z9 SOURCE W-N.
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE SHARED-LIST.
           CALL "INNER".
           TERMINATE SHARED-LIST.
           CLOSE PRN.
           STOP RUN.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. INNER.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT OWN-FILE ASSIGN TO "report.out"
               ORGANIZATION IS LINE SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD  OWN-FILE
           REPORT IS OWN-LIST.
       REPORT SECTION.
       RD  OWN-LIST.
       01  OWN-D TYPE DETAIL LINE PLUS 1.
           02  COLUMN 1  PIC Z9 SOURCE W-N.
           02  COLUMN 5  PIC Z9 SOURCE LINE-COUNTER OF SHARED-LIST.
           02  COLUMN 9  PIC Z9 SOURCE PAGE-COUNTER IN SHARED-LIST.
           02  COLUMN 13 PIC Z9 SOURCE LINE-COUNTER.
       PROCEDURE DIVISION.
           OPEN OUTPUT OWN-FILE.
           INITIATE OWN-LIST.
           PERFORM 5 TIMES
               ADD 1 TO W-N
               GENERATE SHARED-D
               GENERATE OWN-D
           END-PERFORM.
           TERMINATE OWN-LIST.
           CLOSE OWN-FILE.
           GOBACK.
       END PROGRAM INNER.
       END PROGRAM OUTER.
