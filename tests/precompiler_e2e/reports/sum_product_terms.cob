      * SUM terms of a SOURCE expression with a product and a quotient:
      * the counter takes the integer digits of the factors added (and
      * one for each decimal digit of a divisor), so the totals keep
      * their high-order digits.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. PRODTERM.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "report.out"
               ORGANIZATION IS LINE SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN
           REPORT IS TERMS.
       WORKING-STORAGE SECTION.
       01  W-I          PIC 9 VALUE 0.
       01  W-Q          PIC 9(8) VALUE 0.
       01  W-P          PIC 9(5)V99 VALUE 0.
       01  W-B          PIC 9(11) VALUE 0.
       01  W-D          PIC V99 VALUE 0.
       REPORT SECTION.
       RD  TERMS
           CONTROL IS FINAL
           PAGE LIMIT 20.
       01  D1 TYPE DETAIL LINE PLUS 1.
           02  COLUMN 1  PIC 9(8) SOURCE W-Q.
           02  COLUMN 11 PIC 9(5).99 SOURCE W-P.
           02  COLUMN 21 PIC 9(11) SOURCE W-B.
           02  COLUMN 33 PIC .99 SOURCE W-D.
       01  TYPE CONTROL FOOTING FINAL LINE PLUS 1.
           02  COLUMN 1  PIC 9(15).99 SOURCE SUM W-Q * W-P.
           02  COLUMN 21 PIC 9(14) SOURCE SUM W-B / W-D.
           02  COLUMN 37 PIC 9(15).99 SOURCE SUM (W-Q + 1) * W-P.
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE TERMS.
           PERFORM VARYING W-I FROM 1 BY 1 UNTIL W-I = 4
               COMPUTE W-Q = 30000000 * W-I - 1
               COMPUTE W-P = 90000.25 + W-I
               COMPUTE W-B = 30000000000 * W-I + W-I
               MOVE .04 TO W-D
               GENERATE D1
           END-PERFORM.
           TERMINATE TERMS.
           CLOSE PRN.
           STOP RUN.
