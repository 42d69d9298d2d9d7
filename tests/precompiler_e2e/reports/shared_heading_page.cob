      * A REPORT HEADING and a relative PAGE HEADING share the first
      * page: the page heading follows the report heading's line, later
      * pages print the page heading alone at its own line.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. SHAREDHP.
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
           PAGE LIMIT 8 LINES
           HEADING 1
           FIRST DETAIL 4.
       01  TYPE REPORT HEADING LINE 1.
           02  COLUMN 1  PIC X(5) VALUE "TITLE".
       01  TYPE PAGE HEADING LINE PLUS 1.
           02  COLUMN 1  PIC X(4) VALUE "PAGE".
           02  COLUMN 6  PIC 9 SOURCE PAGE-COUNTER.
       01  D-ITEM TYPE DETAIL LINE PLUS 1.
           02  COLUMN 3  PIC 99 SOURCE W-I.
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE BOOK.
           PERFORM VARYING W-I FROM 1 BY 1 UNTIL W-I > 8
               GENERATE D-ITEM
           END-PERFORM.
           TERMINATE BOOK.
           CLOSE PRN.
           STOP RUN.
