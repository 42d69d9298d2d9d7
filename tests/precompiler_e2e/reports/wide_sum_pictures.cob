      * SUM entries whose PICTURE holds more than 18 digits: the
      * counter keeps all of them (packed decimal past a binary word),
      * and the field prints the total in full width.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. WIDESUMS.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "report.out"
               ORGANIZATION IS LINE SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN
           REPORT IS WIDES.
       WORKING-STORAGE SECTION.
       01  W-I          PIC 9 VALUE 0.
       01  W-B          PIC S9(17) COMP-3 VALUE 0.
       01  W-F          PIC S9(2)V9(4) VALUE 0.
       REPORT SECTION.
       RD  WIDES
           CONTROL IS FINAL
           PAGE LIMIT 20.
       01  D1 TYPE DETAIL LINE PLUS 1.
           02  COLUMN 1  PIC -9(17) SOURCE W-B.
       01  TYPE CONTROL FOOTING FINAL LINE PLUS 1.
           02  COLUMN 1  PIC -9(19) SUM W-B.
           02  COLUMN 22 PIC -9(12).9(8) SUM W-F.
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE WIDES.
           PERFORM VARYING W-I FROM 1 BY 1 UNTIL W-I = 4
               COMPUTE W-B = 99999999999999999 - W-I
               COMPUTE W-F = W-I * 11.1111 - 30
               GENERATE D1
           END-PERFORM.
           TERMINATE WIDES.
           CLOSE PRN.
           STOP RUN.
