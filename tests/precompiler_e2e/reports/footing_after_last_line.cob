      * A PAGE FOOTING on the page's last line and a relative REPORT
      * FOOTING: the report footing would follow the page footing past
      * the page's end, so it takes a page of its own.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. RFLAST.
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
       01  W-I          PIC 99 VALUE 0.
       REPORT SECTION.
       RD  BOOK
           CONTROL IS FINAL
           PAGE LIMIT 6 LINES
           HEADING 1
           FIRST DETAIL 2
           FOOTING 5.
       01  TYPE PAGE HEADING LINE 1.
           02  COLUMN 1  PIC X(4) VALUE "PAGE".
           02  COLUMN 6  PIC 9 SOURCE PAGE-COUNTER.
       01  D-ITEM TYPE DETAIL LINE PLUS 1.
           02  COLUMN 3  PIC 99 SOURCE W-I.
       01  TYPE CONTROL FOOTING FINAL LINE PLUS 1.
           02  COLUMN 1  PIC X(5) VALUE "TOTAL".
           02  COLUMN 7  PIC ZZ9 SUM W-I.
       01  TYPE PAGE FOOTING LINE 6.
           02  COLUMN 1  PIC X(4) VALUE "FOOT".
           02  COLUMN 6  PIC 9 SOURCE PAGE-COUNTER.
       01  TYPE REPORT FOOTING LINE PLUS 1.
           02  COLUMN 1  PIC X(3) VALUE "END".
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE BOOK.
           PERFORM VARYING W-I FROM 1 BY 1 UNTIL W-I > 3
               GENERATE D-ITEM
           END-PERFORM.
           TERMINATE BOOK.
           CLOSE PRN.
           STOP RUN.
