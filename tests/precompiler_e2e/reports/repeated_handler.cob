      * The report of repeated_lines on a file written through the
      * print handler (MODE IS PRNT): the merged lines go to the
      * handler, each on its own line.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. REPHNDL.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "report.out"
               MODE IS PRNT.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN
           REPORT IS SIDE.
       WORKING-STORAGE SECTION.
       01  W-I          PIC 99 VALUE 0.
       REPORT SECTION.
       RD  SIDE
           PAGE LIMIT 20 LINES
           HEADING 1
           FIRST DETAIL 3.
       01  TYPE PAGE HEADING LINE 1.
           02  COLUMN 1  PIC X(5) VALUE "NAMES".
       01  R-ENTRY TYPE DETAIL LINE PLUS 1
               REPEATED 3 TIMES EVERY 10 COLUMNS.
           02  COLUMN 1  PIC X(2) VALUE "A:".
           02  COLUMN 4  PIC 99 SOURCE W-I.
       01  R-TWO TYPE DETAIL
               REPEATED 2 TIMES EVERY 12 COLUMNS.
           02  LINE PLUS 1.
             03  COLUMN 1  PIC X(2) VALUE "B:".
             03  COLUMN 4  PIC 99 SOURCE W-I.
           02  LINE PLUS 1.
             03  COLUMN 1  PIC X(2) VALUE "C:".
             03  COLUMN 4  PIC 99 SOURCE W-I.
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE SIDE.
           PERFORM VARYING W-I FROM 1 BY 1 UNTIL W-I > 4
               GENERATE R-ENTRY
           END-PERFORM.
           PERFORM VARYING W-I FROM 1 BY 1 UNTIL W-I > 3
               GENERATE R-TWO
           END-PERFORM.
           TERMINATE SIDE.
           CLOSE PRN.
           STOP RUN.
