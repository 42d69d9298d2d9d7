      * A REPORT HEADING at the top of the first page, no PAGE HEADING
      * and no FIRST DETAIL: the first DETAIL line follows the heading
      * (line 2), and a later page starts its lines at line 1. On a
      * file with a page buffer no line is laid over the heading.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. HEADFRST.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "report.out"
               WITH PAGE BUFFER.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN
           REPORT IS LIST.
       WORKING-STORAGE SECTION.
       01  W-I          PIC 99 VALUE 0.
       REPORT SECTION.
       RD  LIST
           PAGE LIMIT 10 LINES.
       01  TYPE REPORT HEADING LINE 1.
           02  COLUMN 1  PIC X(5) VALUE "TITLE".
       01  D-LINE TYPE DETAIL LINE PLUS 1.
           02  COLUMN 1  PIC X(4) VALUE "ITEM".
           02  COLUMN 6  PIC Z9 SOURCE W-I.
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE LIST.
           PERFORM VARYING W-I FROM 1 BY 1 UNTIL W-I > 11
               GENERATE D-LINE
           END-PERFORM.
           TERMINATE LIST.
           CLOSE PRN.
           STOP RUN.
