      * A contained program opens its container's GLOBAL report file
      * (through the print handler) beside an ordinary GLOBAL file in one
      * OPEN and one CLOSE: the report prints, the ordinary file is opened,
      * written and closed as the statements say (its line read back and
      * displayed).
       IDENTIFICATION DIVISION.
       PROGRAM-ID. OUTER.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "report.out"
               MODE IS PRNT.
           SELECT PLAIN ASSIGN TO "plain.out"
               ORGANIZATION IS LINE SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN IS GLOBAL
           REPORT IS RL.
       FD  PLAIN IS GLOBAL.
       01  PLAIN-REC    PIC X(10).
       WORKING-STORAGE SECTION.
       01  W-N          PIC 99 VALUE 0 GLOBAL.
       REPORT SECTION.
       RD  RL IS GLOBAL
           PAGE LIMIT 6 LINES
           HEADING 1
           FIRST DETAIL 2.
       01  RL-D TYPE DETAIL LINE PLUS 1.
           02  COLUMN 3  PIC X(5) VALUE "ENTRY".
           02  COLUMN 9  PIC Z9 SOURCE W-N.
       PROCEDURE DIVISION.
           CALL "INNER".
           OPEN INPUT PLAIN.
           READ PLAIN.
           DISPLAY PLAIN-REC.
           CLOSE PLAIN.
           STOP RUN.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. INNER.
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN PLAIN.
           INITIATE RL.
           PERFORM 2 TIMES
               ADD 1 TO W-N
               GENERATE RL-D
           END-PERFORM.
           TERMINATE RL.
           MOVE "PLAIN LINE" TO PLAIN-REC.
           WRITE PLAIN-REC.
           CLOSE PRN PLAIN.
           GOBACK.
       END PROGRAM INNER.
       END PROGRAM OUTER.
