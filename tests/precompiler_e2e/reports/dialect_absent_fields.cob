      * Under the older dialect (TQ2$PR=ICL) fields absent by PRESENT WHEN
      * print nothing: a VALUE field last on its line (the line's image
      * holds it) and a SOURCE field in the same place, and a VALUE field
      * before another; each prints when its condition holds.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. ABSENT.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "report.out"
               ORGANIZATION IS LINE SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN
           REPORT IS R.
       WORKING-STORAGE SECTION.
       01  W-X PIC 9 VALUE 1.
       REPORT SECTION.
       RD  R.
       01  D TYPE DETAIL LINE PLUS 1.
           02  COLUMN 1 PIC 9 SOURCE W-X.
           02  COLUMN 5 PIC XX VALUE "ZZ" PRESENT WHEN W-X = 2.
       01  E TYPE DETAIL LINE PLUS 1.
           02  COLUMN 1 PIC 9 SOURCE W-X.
           02  COLUMN 5 PIC 9 SOURCE W-X PRESENT WHEN W-X = 2.
       01  F TYPE DETAIL LINE PLUS 1.
           02  COLUMN 1 PIC X VALUE "<".
           02  COLUMN 3 PIC XX VALUE "YY" PRESENT WHEN W-X = 2.
           02  COLUMN 6 PIC X VALUE ">".
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE R.
           GENERATE D.
           GENERATE E.
           GENERATE F.
           MOVE 2 TO W-X.
           GENERATE D.
           GENERATE E.
           GENERATE F.
           MOVE 3 TO W-X.
           GENERATE D.
           TERMINATE R.
           CLOSE PRN.
           STOP RUN.
