      * Sums over the places of an OCCURS with STEP: as many SUM
      * operands as occurrences (one each), twice as many (two each),
      * and one operand that itself occurs (each place its own); a
      * value list dealt over the occurrences of a DETAIL field.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. OCCSUMS.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "report.out"
               ORGANIZATION IS LINE SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN
           REPORT IS PLACES.
       WORKING-STORAGE SECTION.
       01  W-VALUES      PIC 9(6) VALUE 123456.
       01  FILLER REDEFINES W-VALUES.
           02  A PIC 9. 02  B PIC 9. 02  C PIC 9.
           02  D PIC 9. 02  E PIC 9. 02  F PIC 9.
       REPORT SECTION.
       RD  PLACES
           CONTROL IS FINAL.
       01  ROW TYPE DETAIL LINE PLUS 1.
           02  COLUMN 1  PIC 9 OCCURS 3 STEP 2 SOURCE D E F.
       01  TYPE CONTROL FOOTING FINAL LINE PLUS 1.
           02  COLUMN 1  PIC 99 SUM A B C OCCURS 3 STEP 3.
           02  COLUMN 12 PIC 99 SUM A B C D E F OCCURS 3 STEP 3.
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE PLACES.
           GENERATE ROW.
           GENERATE ROW.
           TERMINATE PLACES.
           CLOSE PRN.
           STOP RUN.
