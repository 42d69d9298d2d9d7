      * Totals of operands with a decimal their pictures lack that
      * outgrow the pictures upwards and downwards on the third detail
      * (400.7 three times in a PIC 9(3) total and -400.7 in a PIC -9(3)
      * one): each counter keeps the decimal and what it held before,
      * 801.4 and -801.4 (printed 801 and -801), and TERMINATE reports
      * run-time error 11.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. SIZEBND.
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
       01  W-P          PIC 9(3)V9 VALUE 400.7.
       01  W-M          PIC S9(3)V9 VALUE -400.7.
       REPORT SECTION.
       RD  TOTALS
           CONTROL IS FINAL.
       01  D-LINE TYPE DETAIL LINE PLUS 1.
           02  COLUMN 1  PIC 999.9 SOURCE W-P.
           02  COLUMN 10 PIC -999.9 SOURCE W-M.
       01  TYPE CONTROL FOOTING FINAL LINE PLUS 1.
           02  COLUMN 1  PIC X(5) VALUE "TOTAL".
           02  COLUMN 10 PIC 9(3) SUM W-P.
           02  COLUMN 15 PIC -9(3) SUM W-M.
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE TOTALS.
           GENERATE D-LINE.
           GENERATE D-LINE.
           GENERATE D-LINE.
           TERMINATE TOTALS.
           CLOSE PRN.
           STOP RUN.
