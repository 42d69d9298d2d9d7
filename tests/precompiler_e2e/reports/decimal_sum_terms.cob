      * SUM terms of a SOURCE expression over data items of more decimal
      * digits than a generated counter starts with: the counter takes the
      * operand's decimals, so the total keeps its low-order digits; beside
      * it a term whose operands are a wide integer item and a decimal one
      * keeps both, its counter past a binary word (3000000000000.37037034,
      * printed with two decimals).
       IDENTIFICATION DIVISION.
       PROGRAM-ID. DECTERM.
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
       01  W-X          PIC S9V9(8) VALUE 0.12345678.
       01  W-Y          PIC S9(3)V9(4) VALUE 1.0001.
       01  W-B          PIC S9(13) VALUE 1000000000000.
       REPORT SECTION.
       RD  TERMS
           CONTROL IS FINAL
           PAGE LIMIT 20.
       01  D1 TYPE DETAIL LINE PLUS 1.
           02  COLUMN 1  PIC 9.9(8) SOURCE W-X.
       01  TYPE CONTROL FOOTING FINAL LINE PLUS 1.
           02  COLUMN 1  PIC 9.9(8) SOURCE SUM W-X.
           02  COLUMN 12 PIC 9(3).9(4) SOURCE SUM W-Y.
           02  COLUMN 21 PIC 9(14).99 SOURCE SUM W-B W-X.
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE TERMS.
           PERFORM VARYING W-I FROM 1 BY 1 UNTIL W-I = 4
               GENERATE D1
           END-PERFORM.
           TERMINATE TERMS.
           CLOSE PRN.
           STOP RUN.
