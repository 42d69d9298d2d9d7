      * Every kind of group on pages of 12 lines: a REPORT HEADING of
      * two lines on the first page above the PAGE HEADING, details
      * between FIRST DETAIL 5 and LAST DETAIL 9, a CONTROL FOOTING
      * FINAL, a PAGE FOOTING on line 11 and the REPORT FOOTING after
      * the last one.
      * NEXT GROUP PLUS 1 leaves a line after a part's title, NEXT GROUP
      * NEXT PAGE puts the next part on a page of its own.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. HEADFOOT.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "report.out"
               ORGANIZATION IS LINE SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN
           REPORT IS BOOK.
       WORKING-STORAGE SECTION.
       01  W-TITLE      PIC X(6).
       01  W-NAME       PIC X(6).
       01  W-QTY        PIC 99.
       REPORT SECTION.
       RD  BOOK
           CONTROL IS FINAL
           PAGE LIMIT 12 LINES
           HEADING 1
           FIRST DETAIL 5
           LAST DETAIL 9
           FOOTING 10.
       01  TYPE REPORT HEADING.
           02  LINE 1.
               03  COLUMN 1  PIC X(11) VALUE "BOOK REPORT".
           02  LINE 2.
               03  COLUMN 1  PIC X(11) VALUE ALL "=".
       01  TYPE PAGE HEADING LINE 3.
           02  COLUMN 1  PIC X(4) VALUE "PAGE".
           02  COLUMN 6  PIC Z9 SOURCE PAGE-COUNTER.
       01  D-TITLE TYPE DETAIL LINE PLUS 1 NEXT GROUP PLUS 1.
           02  COLUMN 1  PIC X(6) SOURCE W-TITLE.
       01  D-ITEM TYPE DETAIL LINE PLUS 1.
           02  COLUMN 3  PIC X(6) SOURCE W-NAME.
           02  COLUMN 11 PIC Z9 SOURCE W-QTY.
       01  D-END TYPE DETAIL LINE PLUS 1 NEXT GROUP NEXT PAGE.
           02  COLUMN 1  PIC X(11) VALUE "END OF PART".
       01  TYPE CONTROL FOOTING FINAL LINE PLUS 1.
           02  COLUMN 1  PIC X(5) VALUE "TOTAL".
           02  COLUMN 10 PIC ZZ9 SUM W-QTY UPON D-ITEM.
       01  TYPE PAGE FOOTING LINE 11.
           02  COLUMN 1  PIC X(4) VALUE "FOOT".
           02  COLUMN 6  PIC Z9 SOURCE PAGE-COUNTER.
       01  TYPE REPORT FOOTING LINE PLUS 1.
           02  COLUMN 1  PIC X(13) VALUE "END OF REPORT".
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE BOOK.
           MOVE "PART 1" TO W-TITLE.
           GENERATE D-TITLE.
           MOVE "APPLE" TO W-NAME.
           MOVE 3 TO W-QTY.
           GENERATE D-ITEM.
           MOVE "PEAR" TO W-NAME.
           MOVE 5 TO W-QTY.
           GENERATE D-ITEM.
           GENERATE D-END.
           MOVE "PART 2" TO W-TITLE.
           GENERATE D-TITLE.
           MOVE "PLUM" TO W-NAME.
           MOVE 7 TO W-QTY.
           GENERATE D-ITEM.
           MOVE "FIG" TO W-NAME.
           MOVE 11 TO W-QTY.
           GENERATE D-ITEM.
           MOVE "LIME" TO W-NAME.
           MOVE 13 TO W-QTY.
           GENERATE D-ITEM.
           MOVE "KIWI" TO W-NAME.
           MOVE 17 TO W-QTY.
           GENERATE D-ITEM.
           TERMINATE BOOK.
           CLOSE PRN.
           STOP RUN.
