      * The report of handler_test on a file written through the EDI
      * test handler (MODE IS TEDI): each line a segment of its own,
      * without blank lines or form feeds; the outcomes are kept and
      * compared as on a TEST file.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. HNDTEDI.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "report.out"
               MODE IS TEDI.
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
