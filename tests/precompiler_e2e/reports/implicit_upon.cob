      * Sums without UPON in a report with two DETAIL groups: each
      * operand is summed when the DETAIL group that prints it is
      * generated (implicit UPON), an operand printed by a SOURCE list
      * one per occurrence too.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. IMPUPON.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "report.out"
               ORGANIZATION IS LINE SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN
           REPORT IS TWO.
       WORKING-STORAGE SECTION.
       01  W-VALUES      PIC 9(3) VALUE 123.
       01  FILLER REDEFINES W-VALUES.
           02  A PIC 9. 02  B PIC 9. 02  C PIC 9.
       01  W-X PIC 9 VALUE 5.
       REPORT SECTION.
       RD  TWO
           CONTROL IS FINAL.
       01  ONE-LINE TYPE DETAIL.
           02  LINE PLUS 1 OCCURS 3.
               03  COLUMN 1 PIC 9 SOURCE A B C.
       01  TWO-LINE TYPE DETAIL LINE PLUS 1.
           02  COLUMN 1 PIC 9 SOURCE W-X.
       01  TYPE CONTROL FOOTING FINAL LINE PLUS 1.
           02  COLUMN 1 PIC 99 SUM B.
           02  COLUMN 5 PIC 99 SUM W-X.
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN. INITIATE TWO.
           GENERATE ONE-LINE GENERATE TWO-LINE GENERATE TWO-LINE.
           TERMINATE TWO. CLOSE PRN.
           STOP RUN.
