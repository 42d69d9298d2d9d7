      * PRESENT WHEN on a styled entry printed at the places of a
      * COLUMN list: every place printed or none, each between its own
      * codes; a SUM list over a repeated styled line.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. STYPRES.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "report.out"
               ORGANIZATION IS LINE SEQUENTIAL
               TYPE IS LASER.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN
           REPORT IS R.
       WORKING-STORAGE SECTION.
       01  W-I PIC 9 VALUE 0.
       01  W-K PIC X VALUE "A".
       01  W-A PIC 9 VALUE 1.
       01  W-B PIC 9 VALUE 2.
       01  W-C PIC 9 VALUE 3.
       REPORT SECTION.
       RD  R CONTROLS ARE FINAL W-K.
       01  D1 TYPE DETAIL LINE PLUS 1.
           02  COLUMN 1 3 PIC X SOURCE W-K PRESENT WHEN W-I NOT = 2
               STYLE BOLD.
           02  COLUMN 6 PIC 9 SOURCE W-I.
       01  TYPE CF FINAL.
           02  LINE PLUS 1 OCCURS 3 STYLE UNDER.
             03  COLUMN 2 PIC Z9 SUM W-A W-B W-C.
           02  LINE PLUS 1.
             03  COLUMN 2 PIC Z9 SUM W-A W-B W-C STYLE WIDE.
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE R.
           PERFORM VARYING W-I FROM 1 BY 1 UNTIL W-I > 3
               IF W-I = 3 MOVE "B" TO W-K END-IF
               GENERATE D1
           END-PERFORM.
           TERMINATE R.
           CLOSE PRN.
           STOP RUN.
