      * Subtotals over two control levels and FINAL: sums upon one
      * DETAIL group or a list of them (a name qualified by its report
      * among them), cross-footing, sums rolled forward from a
      * lower footing into the higher ones, and a running total that is
      * reset only at the major break (RESET ON). A footing prints the
      * values its controls had before the break, a heading the new
      * ones.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. ROLLSUMS.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "report.out"
               ORGANIZATION IS LINE SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN
           REPORT IS ROLLED.
       WORKING-STORAGE SECTION.
       01  W-DATA.
           02  FILLER PIC X(10) VALUE "A1B1D01001".
           02  FILLER PIC X(10) VALUE "A1B1E00500".
           02  FILLER PIC X(10) VALUE "A1B1D02002".
           02  FILLER PIC X(10) VALUE "A1B2D03003".
           02  FILLER PIC X(10) VALUE "A2B1D04004".
           02  FILLER PIC X(10) VALUE "A2B1E00700".
           02  FILLER PIC X(10) VALUE "A2B3D05005".
       01  W-TABLE REDEFINES W-DATA.
           02  W-ROW OCCURS 7.
               03  W-ROW-A  PIC XX.
               03  W-ROW-B  PIC XX.
               03  W-KIND   PIC X.
               03  W-ROW-X  PIC 999.
               03  W-ROW-Y  PIC 99.
       01  W-I          PIC 99 VALUE 0.
       01  C-A          PIC XX.
       01  C-B          PIC XX.
       01  W-X          PIC 999.
       01  W-Y          PIC 99.
       REPORT SECTION.
       RD  ROLLED
           CONTROLS ARE FINAL C-A C-B
           PAGE LIMIT 30
           HEADING 1
           FIRST DETAIL 3.
       01  TYPE PAGE HEADING LINE 1.
           02  COLUMN 1  PIC X(10) VALUE "SALES SUMS".
       01  TYPE CONTROL HEADING C-A LINE PLUS 1.
           02  COLUMN 1  PIC X(6) VALUE "REGION".
           02  COLUMN 8  PIC XX SOURCE C-A.
       01  TYPE CONTROL HEADING FINAL LINE PLUS 1.
           02  COLUMN 1  PIC X(5) VALUE "START".
       01  D-LINE TYPE DETAIL LINE PLUS 1.
           02  COLUMN 1  PIC XX SOURCE C-A.
           02  COLUMN 4  PIC XX SOURCE C-B.
           02  COLUMN 8  PIC ZZ9 SOURCE W-X.
           02  COLUMN 13 PIC ZZ9 SOURCE W-Y.
       01  D-EXTRA TYPE DETAIL LINE PLUS 1.
           02  COLUMN 1  PIC X(5) VALUE "EXTRA".
           02  COLUMN 8  PIC ZZ9 SOURCE W-X.
       01  TYPE CONTROL FOOTING C-B LINE PLUS 1.
           02  COLUMN 4  PIC XX SOURCE C-B.
           02  T-X COLUMN 8  PIC ZZ9 SUM W-X UPON D-LINE.
           02  T-Y COLUMN 13 PIC ZZ9 SUM W-Y.
           02  T-XY COLUMN 18 PIC ZZZ9 SUM T-X T-Y.
           02  COLUMN 24 PIC ZZZ9 SUM W-X RESET ON C-A.
       01  TYPE CONTROL FOOTING C-A LINE PLUS 1.
           02  COLUMN 1  PIC XX SOURCE C-A.
           02  A-X COLUMN 7  PIC ZZZ9 SUM T-X.
           02  A-Y COLUMN 12 PIC ZZZ9 SUM W-Y.
           02  A-XY COLUMN 18 PIC ZZZ9 SUM T-XY.
       01  TYPE CONTROL FOOTING FINAL LINE PLUS 2.
           02  COLUMN 1  PIC X(5) VALUE "FINAL".
           02  COLUMN 7  PIC ZZZ9 SUM A-X.
           02  COLUMN 12 PIC ZZZ9 SUM A-Y.
           02  COLUMN 18 PIC ZZZ9 SUM A-XY.
           02  COLUMN 24 PIC ZZZ9 SUM W-X UPON D-EXTRA.
           02  COLUMN 29 PIC ZZZ9 SUM W-X
                   UPON D-EXTRA IN ROLLED D-LINE.
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE ROLLED.
           PERFORM VARYING W-I FROM 1 BY 1 UNTIL W-I > 7
               MOVE W-ROW-A (W-I) TO C-A
               MOVE W-ROW-B (W-I) TO C-B
               MOVE W-ROW-X (W-I) TO W-X
               MOVE W-ROW-Y (W-I) TO W-Y
               IF W-KIND (W-I) = "D"
                   GENERATE D-LINE
               ELSE
                   GENERATE D-EXTRA
               END-IF
           END-PERFORM.
           TERMINATE ROLLED.
           CLOSE PRN.
           STOP RUN.
