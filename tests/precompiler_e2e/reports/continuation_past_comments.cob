      * A literal continued past a comment line, a blank line, a page
      * eject line and a debugging line (no WITH DEBUGGING MODE): those
      * lines are passed over, the literal is whole.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. CONTCMT.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "report.out"
               ORGANIZATION IS LINE SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN REPORT IS RPT.
       WORKING-STORAGE SECTION.
       01  V PIC X(80) VALUE "FIRST-
      * a comment between a literal and its continuation
      -    "SECOND".
       01  W PIC X(80) VALUE "BLANK-

      -    "LINE".
       01  X PIC X(80) VALUE "PAGE-
      /
      -    "EJECT".
       01  Y PIC X(80) VALUE "DEBUG-
      D    DISPLAY "NOT SHOWN".
      -    "LINE".
       REPORT SECTION.
       RD  RPT.
       01  D TYPE DETAIL.
           02  LINE PLUS 1 COLUMN 1 PIC X(70) SOURCE V.
           02  LINE PLUS 1 COLUMN 1 PIC X(70) SOURCE W.
           02  LINE PLUS 1 COLUMN 1 PIC X(70) SOURCE X.
           02  LINE PLUS 1 COLUMN 1 PIC X(70) SOURCE Y.
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE RPT.
           GENERATE D.
           TERMINATE RPT.
           CLOSE PRN.
           STOP RUN.
