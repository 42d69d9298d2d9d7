      * A SUM operand of 20 digits (more than a 64-bit word holds)
      * into a PIC 9(5) total: 18446744073709551617 would wrap to 1 in
      * a native word; the addition is a size error instead, the total
      * keeps what it held (7 + 8 = 15) and TERMINATE reports run-time
      * error 11.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. WIDEOPND.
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
       01  W-N          PIC 9(20) VALUE 7.
       REPORT SECTION.
       RD  TOTALS
           CONTROL IS FINAL.
       01  D-LINE TYPE DETAIL LINE PLUS 1.
           02  D-N COLUMN 1  PIC 9(5) SOURCE W-N.
       01  TYPE CONTROL FOOTING FINAL LINE PLUS 1.
           02  COLUMN 1  PIC X(5) VALUE "TOTAL".
           02  COLUMN 10 PIC ZZZZ9 SUM W-N.
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE TOTALS.
           GENERATE D-LINE.
           MOVE 18446744073709551617 TO W-N.
           GENERATE D-LINE.
           MOVE 8 TO W-N.
           GENERATE D-LINE.
           TERMINATE TOTALS.
           CLOSE PRN.
           STOP RUN.
