      * A LINE LIMIT given by a data item is checked at INITIATE: below
      * the widest line (19) it is raised to it, the report prints, and
      * TERMINATE reports run-time error 7.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. RTLIMIT.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "report.out"
               ORGANIZATION IS LINE SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN
           REPORT IS NARROW.
       WORKING-STORAGE SECTION.
       01  W-LIMIT      PIC 999 VALUE 10.
       REPORT SECTION.
       RD  NARROW
           LINE LIMIT W-LIMIT.
       01  D-LINE TYPE DETAIL LINE PLUS 1.
           02  COLUMN 1  PIC X(4) VALUE "ITEM".
           02  COLUMN 12 PIC X(8) VALUE "WIDEWORD".
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE NARROW.
           GENERATE D-LINE.
           TERMINATE NARROW.
           CLOSE PRN.
           STOP RUN.
