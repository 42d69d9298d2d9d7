      * The report of handler_prnt with a CODE value: the print handler
      * puts it before every line it prints.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. HNDCODE.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "report.out"
               MODE IS PRNT.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN
           REPORT IS SIMPLE.
       WORKING-STORAGE SECTION.
       01  W-I          PIC 99 VALUE 0.
       REPORT SECTION.
       RD  SIMPLE
           CODE "AB"
           PAGE LIMIT 10 LINES
           HEADING 1
           FIRST DETAIL 3
           LAST DETAIL 7
           FOOTING 8.
       01  TYPE PAGE HEADING.
           02  LINE 1.
               03  COLUMN 1  PIC X(12) VALUE "SIMPLE LIST".
               03  COLUMN 20 PIC X(4) VALUE "PAGE".
               03  COLUMN 25 PIC Z9 SOURCE PAGE-COUNTER.
       01  D-LINE TYPE DETAIL LINE PLUS 1.
           02  COLUMN 3  PIC X(5) VALUE "ITEM".
           02  COLUMN 9  PIC Z9 SOURCE W-I.
       01  TYPE PAGE FOOTING LINE 9.
           02  COLUMN 1  PIC X(10) VALUE "-- END --".
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE SIMPLE.
           PERFORM VARYING W-I FROM 1 BY 1 UNTIL W-I > 12
               GENERATE D-LINE
           END-PERFORM.
           TERMINATE SIMPLE.
           CLOSE PRN.
           STOP RUN.
