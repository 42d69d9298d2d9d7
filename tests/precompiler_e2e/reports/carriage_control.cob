      * A report with a CODE on a file without a handler, precompiled
      * with switch I: every line goes out as one record of the code, a
      * carriage-control character ("1" new page, " " next line, "0"
      * two lines down) and the line; an advance of more than two lines
      * begins with blank records ("-" three lines down).
       IDENTIFICATION DIVISION.
       PROGRAM-ID. CARRIAGE.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "report.out"
               ORGANIZATION IS LINE SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN
           REPORT IS CODED.
       WORKING-STORAGE SECTION.
       01  W-I          PIC 99 VALUE 0.
       REPORT SECTION.
       RD  CODED
           CODE "AB"
           PAGE LIMIT 10 LINES
           HEADING 1
           FIRST DETAIL 6
           LAST DETAIL 8.
       01  TYPE PAGE HEADING.
           02  LINE 1.
               03  COLUMN 1  PIC X(5) VALUE "CODED".
               03  COLUMN 8  PIC Z9 SOURCE PAGE-COUNTER.
       01  D-LINE TYPE DETAIL LINE PLUS 1.
           02  COLUMN 3  PIC X(4) VALUE "ITEM".
           02  COLUMN 8  PIC Z9 SOURCE W-I.
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE CODED.
           PERFORM VARYING W-I FROM 1 BY 1 UNTIL W-I > 4
               GENERATE D-LINE
           END-PERFORM.
           TERMINATE CODED.
           CLOSE PRN.
           STOP RUN.
