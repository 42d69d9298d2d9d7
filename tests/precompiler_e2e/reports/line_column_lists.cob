      * LINE and COLUMN lists on one elementary entry: the field prints at
      * every column of every line, absolute and relative lines alike.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. LCLISTS.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "report.out"
               ORGANIZATION IS LINE SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN
           REPORT IS R.
       WORKING-STORAGE SECTION.
       01  W-I PIC 99 VALUE 0.
       REPORT SECTION.
       RD  R
           PAGE LIMIT 20.
       01  D1 TYPE DETAIL.
           02  LINES 3 5 COLUMNS 1 5 PIC 99 SOURCE W-I.
       01  D2 TYPE DETAIL.
           02  LINES PLUS 1 PLUS 2 COLUMNS 10 14 PIC 99 SOURCE W-I.
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE R.
           PERFORM 2 TIMES
               ADD 1 TO W-I
               GENERATE D1
               ADD 1 TO W-I
               GENERATE D2
           END-PERFORM.
           TERMINATE R.
           CLOSE PRN.
           STOP RUN.
