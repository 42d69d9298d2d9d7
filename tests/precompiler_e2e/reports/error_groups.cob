      * ERROR clauses on fields of two DETAIL groups and inside a line that
      * OCCURS: each group has its indicators, one per occurrence; none is
      * set here, so the fields stay out.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. ERRGRPS.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "report.out"
               ORGANIZATION IS LINE SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN
           REPORT IS R.
       WORKING-STORAGE SECTION.
       01  W-A PIC 9 VALUE 1.
       01  W-B PIC 9 VALUE 2.
       REPORT SECTION.
       RD  R
           PAGE LIMIT 20.
       01  D1 TYPE DETAIL LINE PLUS 1.
           02  COLUMN 1 PIC 9 SOURCE W-A.
           02  COLUMN 3 PIC 9 SOURCE W-B ERROR ON INPUT.
       01  D2 TYPE DETAIL LINE PLUS 1.
           02  COLUMN 1 PIC 9 SOURCE W-B.
           02  COLUMN 3 PIC 9 SOURCE W-A ERROR ON INPUT.
       01  D3 TYPE DETAIL.
           02  LINE PLUS 1 OCCURS 2.
               03  COLUMN 1 PIC 9 SOURCE W-A.
               03  COLUMN 3 PIC 9 SOURCE W-B ERROR ON INPUT.
               03  COLUMN 5 PIC 9 VALUE 7.
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE R.
           GENERATE D1.
           GENERATE D2.
           GENERATE D3.
           TERMINATE R.
           CLOSE PRN.
           STOP RUN.
