      * Styles resolved as the report is printed on a file of TYPE LASER
      * DEFERRED without a page buffer of its own: DEFERRED gives the
      * file the page buffer, so the printer's codes (LASER.RWP) take the
      * escape forms' place as each page goes out, and take no columns.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. DEFPLAIN.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "report.out"
               ORGANIZATION IS LINE SEQUENTIAL
               TYPE IS LASER DEFERRED.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN
           REPORT IS STYLED.
       WORKING-STORAGE SECTION.
       01  W-I          PIC 9 VALUE 0.
       REPORT SECTION.
       RD  STYLED
           PAGE LIMIT 6 LINES.
       01  TYPE PAGE HEADING LINE 1.
           02  COLUMN 1  PIC X(5) VALUE "TITLE" STYLE BOLD.
           02  COLUMN 10 PIC X(4) VALUE "PAGE".
           02  COLUMN 15 PIC 9 SOURCE PAGE-COUNTER.
       01  S-LINE TYPE DETAIL LINE PLUS 1.
           02  COLUMN 1  PIC X(4) VALUE "ITEM".
           02  COLUMN 6  PIC 9 SOURCE W-I STYLE UNDERLINE.
           02  COLUMN 8  PIC X(3) VALUE "ALT" STYLE ALT-FONT.
           02  COLUMN 12 PIC X(3) VALUE "END".
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE STYLED.
           PERFORM VARYING W-I FROM 1 BY 1 UNTIL W-I > 7
               GENERATE S-LINE
           END-PERFORM.
           TERMINATE STYLED.
           CLOSE PRN.
           STOP RUN.
