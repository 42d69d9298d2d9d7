      * Totals under PRESENT WHEN and ABSENT WHEN in the footings of
      * every control level and FINAL: a total not printed at its
      * footing is carried into the next group of its level; a FINAL
      * total whose condition does not hold at TERMINATE is not
      * printed, and that is no run-time error.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. PRESUMS.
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
       01  W-ROWS           PIC X(30) VALUE
           "AX1YYAX2YYAY3NYAZ4YYBX5YNBX6YN".
       01  FILLER REDEFINES W-ROWS.
           02  W-ROW OCCURS 6.
               03  W-A      PIC X.
               03  W-B      PIC X.
               03  W-N      PIC 9.
               03  W-P      PIC X.
               03  W-Q      PIC X.
       01  W-I              PIC 9.
       01  W-R              PIC X VALUE "N".
       REPORT SECTION.
       RD  TOTALS
           CONTROLS ARE FINAL W-A (W-I) W-B (W-I).
       01  D-ROW TYPE DETAIL LINE PLUS 1.
           02  COLUMN 1  PIC X SOURCE W-A (W-I).
           02  COLUMN 3  PIC X SOURCE W-B (W-I).
           02  COLUMN 5  PIC 9 SOURCE W-N (W-I).
       01  TYPE CONTROL FOOTING W-B (W-I) LINE PLUS 1.
           02  COLUMN 1  PIC X(5) VALUE "B-TOT".
           02  COLUMN 8  PIC Z9 SUM W-N (W-I)
                   PRESENT WHEN W-P (W-I) = "Y".
       01  TYPE CONTROL FOOTING W-A (W-I) LINE PLUS 1.
           02  COLUMN 1  PIC X(5) VALUE "A-TOT".
           02  COLUMN 8  PIC Z9 SUM W-N (W-I)
                   ABSENT WHEN W-Q (W-I) = "N".
       01  TYPE CONTROL FOOTING FINAL LINE PLUS 1.
           02  COLUMN 1  PIC X(5) VALUE "F-TOT".
           02  COLUMN 8  PIC ZZ9 SUM W-N (W-I)
                   PRESENT WHEN W-R = "Y".
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE TOTALS.
           PERFORM VARYING W-I FROM 1 BY 1 UNTIL W-I > 6
               GENERATE D-ROW
           END-PERFORM.
           MOVE 6 TO W-I.
           MOVE "Y" TO W-P (6) W-Q (6).
           TERMINATE TOTALS.
           CLOSE PRN.
           STOP RUN.
