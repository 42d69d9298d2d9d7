      * A REPORT FOOTING that does not fit below the last page takes a
      * page of its own.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. RFPAGE.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "report.out"
               ORGANIZATION IS LINE SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN REPORT IS LIST.
       WORKING-STORAGE SECTION.
       01  W-N          PIC 9.
       REPORT SECTION.
       RD  LIST PAGE LIMIT 8.
       01  D-LINE TYPE DETAIL LINE PLUS 1.
           02  COLUMN 1 PIC 9 SOURCE W-N.
       01  TYPE REPORT FOOTING LINE PLUS 2.
           02  COLUMN 1 PIC X(3) VALUE "END".
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE LIST.
           MOVE 1 TO W-N.
           GENERATE D-LINE.
           MOVE 2 TO W-N.
           GENERATE D-LINE.
           TERMINATE LIST.
           CLOSE PRN.
           STOP RUN.
