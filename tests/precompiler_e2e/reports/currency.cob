      * SPECIAL-NAMES with another currency sign and the decimal comma:
      * the report's edited fields use both, and numbers written with
      * the decimal comma or a sign are numbers in SOURCE expressions.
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
           02  COLUMN 12 PIC ##.##9,99 SOURCE W-PRICE * 1,5.
           02  COLUMN 23 PIC ##.##9,99 SOURCE W-PRICE * +2.
       01  TYPE CONTROL FOOTING FINAL LINE PLUS 1.
           02  COLUMN 1  PIC ##.##9,99 SUM W-PRICE.
           02  COLUMN 12 PIC ##.##9,99 SOURCE SUM OF W-PRICE * 2,0.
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
