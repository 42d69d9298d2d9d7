      * Totals whose machine word is narrower than a sum that passes
      * their picture: a PIC 99 total of 40, 50, 90 and 70, and a
      * PIC 9(3) total of 900 and 65000 (a five-digit operand). The
      * addition that passes the picture is a size error, never a total
      * wrapped back into the picture's bounds: each counter keeps what
      * it held before (90 and 900), and TERMINATE reports run-time
      * error 11.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. SUMWRAP.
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
       01  W-A          PIC 99.
       01  W-B          PIC 9(5).
       REPORT SECTION.
       RD  TOTALS
           CONTROL IS FINAL.
       01  D-LINE TYPE DETAIL LINE PLUS 1.
           02  COLUMN 1  PIC Z9 SOURCE W-A.
           02  COLUMN 5  PIC Z(4)9 SOURCE W-B.
       01  TYPE CONTROL FOOTING FINAL LINE PLUS 1.
           02  COLUMN 1  PIC 99 SUM W-A.
           02  COLUMN 7  PIC 9(3) SUM W-B.
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE TOTALS.
           MOVE 40 TO W-A MOVE 900 TO W-B
           GENERATE D-LINE
           MOVE 50 TO W-A MOVE 65000 TO W-B
           GENERATE D-LINE
           MOVE 90 TO W-A MOVE 0 TO W-B
           GENERATE D-LINE
           MOVE 70 TO W-A
           GENERATE D-LINE
           TERMINATE TOTALS.
           CLOSE PRN.
           STOP RUN.
