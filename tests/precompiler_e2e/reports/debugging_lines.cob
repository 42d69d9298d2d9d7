      * Debugging lines (D in column 7) without WITH DEBUGGING MODE are
      * comment lines: in the REPORT SECTION, between a literal and its
      * continuation and among the statements, they change nothing.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. DLINES.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "report.out"
               ORGANIZATION IS LINE SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN REPORT IS RPT.
       WORKING-STORAGE SECTION.
       01  W-N          PIC 9 VALUE 1.
      D01  W-DEBUG      PIC X VALUE "D".
       REPORT SECTION.
       RD  RPT.
      D    THIS IS NO CLAUSE.
       01  D TYPE DETAIL LINE PLUS 1.
           02  COLUMN 1 PIC X(40) VALUE "REPORT-
      D    DISPLAY "NOT SHOWN".
      -    "ITEM".
      D    02  COLUMN 50 PIC X VALUE "X".
           02  COLUMN 45 PIC 9 SOURCE W-N.
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE RPT.
      D    DISPLAY W-DEBUG.
           GENERATE D.
           TERMINATE RPT.
           CLOSE PRN.
           STOP RUN.
