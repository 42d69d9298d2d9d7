      * A total that outgrows its picture (two items of 600 in a
      * PIC 9(3) total, which its two bytes would hold): the size
      * error is kept, the counter keeps what it held, and TERMINATE
      * reports run-time error 11.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. SIZEERR.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "report.out"
               ORGANIZATION IS LINE SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN
           REPORT IS TOTALS.
       WORKING-STORAGE SECTION.
       01  W-N          PIC 9(5) VALUE 600.
       REPORT SECTION.
       RD  TOTALS
           CONTROL IS FINAL.
       01  D-LINE TYPE DETAIL LINE PLUS 1.
           02  COLUMN 1  PIC 9(5) SOURCE W-N.
       01  TYPE CONTROL FOOTING FINAL LINE PLUS 1.
           02  COLUMN 1  PIC X(5) VALUE "TOTAL".
           02  COLUMN 10 PIC 9(3) SUM W-N.
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE TOTALS.
           GENERATE D-LINE.
           GENERATE D-LINE.
           TERMINATE TOTALS.
           CLOSE PRN.
           STOP RUN.
