      * Two lines over the common line buffer on a handler file: the
      * narrower second line prints on a blank image.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. HNDLINES.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "report.out"
               MODE IS PRNT.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN
           REPORT IS R.
       WORKING-STORAGE SECTION.
       01  W-A          PIC X(20) VALUE "AAAAAAAAAAAAAAAAAAAA".
       01  W-B          PIC X(3) VALUE "BBB".
       REPORT SECTION.
       RD  R
           PAGE LIMIT 20 LINES.
       01  D-A TYPE DETAIL LINE PLUS 1.
           02  COLUMN 1  PIC X(20) SOURCE W-A.
       01  D-B TYPE DETAIL LINE PLUS 1.
           02  COLUMN 3  PIC X(3) SOURCE W-B.
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE R.
           GENERATE D-A.
           GENERATE D-B.
           TERMINATE R.
           CLOSE PRN.
           STOP RUN.
