      * JUSTIFIED RIGHT on a VALUE field and on a SOURCE field: the
      * value is the item's initial content and stands as written, at
      * the left; the operand is moved and goes to the right.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. JUSTV.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "report.out"
               ORGANIZATION IS LINE SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN
           REPORT IS JR.
       WORKING-STORAGE SECTION.
       01  W-X          PIC X(3) VALUE "ABC".
       REPORT SECTION.
       RD  JR.
       01  J-LINE TYPE DETAIL LINE PLUS 1.
           02  COLUMN 1  PIC X(6) JUSTIFIED RIGHT VALUE "AB".
           02  COLUMN 8  PIC X(6) JUST RIGHT SOURCE W-X.
           02  COLUMN 15 PIC X(5) VALUE "CD" JUSTIFIED.
           02  COLUMN 21 PIC X VALUE "|".
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE JR.
           GENERATE J-LINE.
           MOVE "XY" TO W-X.
           GENERATE J-LINE.
           GENERATE J-LINE.
           TERMINATE JR.
           CLOSE PRN.
           STOP RUN.
