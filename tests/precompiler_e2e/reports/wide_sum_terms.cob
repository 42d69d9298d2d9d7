      * SUM terms of a SOURCE expression over data items of more integer
      * digits than a generated counter starts with: the counter takes
      * the operand's integer digits (up to 18), so the total keeps its
      * high-order digits.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. WIDETERM.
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
       01  W-B          PIC S9(15) VALUE 0.
       01  W-C          PIC S9(13)V99 VALUE 0.
       REPORT SECTION.
       RD  TERMS
           CONTROL IS FINAL
           PAGE LIMIT 20.
       01  D1 TYPE DETAIL LINE PLUS 1.
           02  COLUMN 1  PIC -9(15) SOURCE W-B.
       01  TYPE CONTROL FOOTING FINAL LINE PLUS 1.
           02  COLUMN 1  PIC -9(16) SOURCE SUM W-B.
           02  COLUMN 19 PIC -9(16) SOURCE (SUM W-B) + 1.
           02  COLUMN 37 PIC -9(14).99 SOURCE SUM W-C.
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE TERMS.
           PERFORM VARYING W-I FROM 1 BY 1 UNTIL W-I = 4
               COMPUTE W-B = 100000000000000 * W-I + 7
               COMPUTE W-C = 2000000000000.25 * W-I
               GENERATE D1
           END-PERFORM.
           TERMINATE TERMS.
           CLOSE PRN.
           STOP RUN.
