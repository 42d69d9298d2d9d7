      * A contained program's report prints PAGE-COUNTER IN the GLOBAL
      * report of its container: the page the container's report stands
      * on after each of its lines.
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
           REPORT IS RL.
       WORKING-STORAGE SECTION.
       01  W-N          PIC 99 VALUE 0 GLOBAL.
       REPORT SECTION.
       RD  RL IS GLOBAL
           PAGE LIMIT 4 LINES
           HEADING 1
           FIRST DETAIL 2.
       01  RL-D TYPE DETAIL LINE PLUS 1.
           02  COLUMN 3  PIC Z9 SOURCE W-N.
       PROCEDURE DIVISION.
           CALL "INNER".
           STOP RUN.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. INNER.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN2 ASSIGN TO "report.out"
               ORGANIZATION IS LINE SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN2
           REPORT IS R2.
       REPORT SECTION.
       RD  R2
           PAGE LIMIT 20 LINES.
       01  R2-D TYPE DETAIL LINE PLUS 1.
           02  COLUMN 1  PIC Z9 SOURCE W-N.
           02  COLUMN 5  PIC Z9 SOURCE PAGE-COUNTER IN RL.
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN PRN2.
           INITIATE RL R2.
           PERFORM 7 TIMES
               ADD 1 TO W-N
               GENERATE RL-D
               GENERATE R2-D
           END-PERFORM.
           TERMINATE RL R2.
           CLOSE PRN PRN2.
           GOBACK.
       END PROGRAM INNER.
       END PROGRAM OUTER.
