      * Totals at their counters' last digits: pictures of 18 digits and
      * edited pictures of more, 0 to 18 decimals, operands with more
      * decimals than the picture (kept, or ROUNDED away), counters in
      * native words, binary and packed decimal. Each total is the exact
      * sum of its three details; the two totals past their pictures keep
      * what they held before and TERMINATE reports run-time error 11.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. DECSUMS.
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
       01  W-X          PIC S9(16)V99.
       01  W-Y          PIC S9(16)V99.
       01  W-D          PIC SV9(18).
       01  W-R          PIC S9V99.
       01  W-N          PIC S9(17).
       01  W-B          PIC S9(18).
       REPORT SECTION.
       RD  TOTALS
           CONTROL IS FINAL.
       01  D-LINE TYPE DETAIL.
       01  TYPE CONTROL FOOTING FINAL.
           02  LINE PLUS 1 COLUMN 1 PIC -(17)9.99 SUM W-X.
           02  LINE PLUS 1 COLUMN 1 PIC -(17)9.99 SUM W-Y.
           02  LINE PLUS 1 COLUMN 1 PIC -9.9(18) SUM W-D.
           02  LINE PLUS 1 COLUMN 1 PIC -9.9 SUM W-R.
           02  LINE PLUS 1 COLUMN 1 PIC -9.9 SUM W-R ROUNDED.
           02  LINE PLUS 1 COLUMN 1 PIC -(17)9 SUM W-N.
           02  LINE PLUS 1 COLUMN 1 PIC -(18)9 SUM W-B.
           02  LINE PLUS 1 COLUMN 1 PIC -(17)9.99 SUM W-Y W-Y.
           02  LINE PLUS 1 COLUMN 1 PIC -(16)9.99 SUM W-Y W-Y.
           02  LINE PLUS 1 COLUMN 1 PIC -(17)9.99 SUM W-B.
           02  LINE PLUS 1 COLUMN 1 PIC -(9)9.9(18) SUM W-D W-X.
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE TOTALS.
           MOVE 0.01 TO W-X.
           MOVE 4999999999999999.99 TO W-Y.
           MOVE 0.000000000000000001 TO W-D.
           MOVE 0.06 TO W-R.
           MOVE 49999999999999999 TO W-N.
           MOVE 499999999999999999 TO W-B.
           GENERATE D-LINE.
           MOVE 0.000000000000000002 TO W-D.
           MOVE 50000000000000000 TO W-N.
           MOVE 500000000000000000 TO W-B.
           GENERATE D-LINE.
           MOVE 0.05 TO W-X.
           MOVE -9999999999999999.99 TO W-Y.
           MOVE 0.999999999999999996 TO W-D.
           MOVE 0 TO W-R W-N W-B.
           GENERATE D-LINE.
           TERMINATE TOTALS.
           CLOSE PRN.
           STOP RUN.
