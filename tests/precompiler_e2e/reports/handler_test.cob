      * A report on a file written through the test handler (MODE IS
      * TEST): the handler prints the pages as the print handler does
      * and keeps each call's outcome, which the expected-error entries
      * after the report statements are compared with. GENERATE before
      * INITIATE initiates the report and keeps run-time error 14.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. HNDTEST.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "report.out"
               MODE IS TEST.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN
           REPORT IS CHECKED.
       WORKING-STORAGE SECTION.
       01  W-I          PIC 99 VALUE 0.
       REPORT SECTION.
       RD  CHECKED
           PAGE LIMIT 6 LINES
           HEADING 1
           FIRST DETAIL 3
           LAST DETAIL 6.
       01  TYPE PAGE HEADING.
           02  LINE 1.
               03  COLUMN 1  PIC X(7) VALUE "CHECKED".
               03  COLUMN 10 PIC Z9 SOURCE PAGE-COUNTER.
       01  D-LINE TYPE DETAIL LINE PLUS 1.
           02  COLUMN 3  PIC X(5) VALUE "ITEM".
           02  COLUMN 9  PIC Z9 SOURCE W-I.
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           MOVE 1 TO W-I.
           GENERATE D-LINE ERROR 14.
           PERFORM VARYING W-I FROM 2 BY 1 UNTIL W-I > 5
               GENERATE D-LINE
           END-PERFORM.
           TERMINATE CHECKED ERROR 14.
           CLOSE PRN.
           STOP RUN.
