      * SPECIAL-NAMES with another currency sign and the decimal comma:
      * the report's edited fields use both.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. CURRENCY.
       ENVIRONMENT DIVISION.
       CONFIGURATION SECTION.
       SPECIAL-NAMES.
           CURRENCY SIGN IS "#"
           DECIMAL-POINT IS COMMA.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "report.out"
               ORGANIZATION IS LINE SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN
           REPORT IS PRICES.
       WORKING-STORAGE SECTION.
       01  W-PRICE      PIC 9(4)V99.
       REPORT SECTION.
       RD  PRICES
           CONTROL IS FINAL.
       01  P-LINE TYPE DETAIL LINE PLUS 1.
           02  COLUMN 1  PIC ##.##9,99 SOURCE W-PRICE.
       01  TYPE CONTROL FOOTING FINAL LINE PLUS 1.
           02  COLUMN 1  PIC ##.##9,99 SUM W-PRICE.
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE PRICES.
           MOVE 1234,5 TO W-PRICE.
           GENERATE P-LINE.
           MOVE 0,75 TO W-PRICE.
           GENERATE P-LINE.
           TERMINATE PRICES.
           CLOSE PRN.
           STOP RUN.
