      * Fields edited at run time (two sign characters) after styled
      * fields: each prints at its column, the codes before it taking
      * bytes of the record but no columns, and the fields after it
      * keep their columns too. D-TWO: the edited field is the first
      * the column counter places, after a styled field at a fixed place.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. STYEDIT.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "report.out"
               ORGANIZATION IS LINE SEQUENTIAL
               TYPE IS LASER.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN
           REPORT IS STYLED.
       WORKING-STORAGE SECTION.
       01  W-P          PIC S99 VALUE 0.
       REPORT SECTION.
       RD  STYLED.
       01  D-LINE TYPE DETAIL LINE PLUS 1.
           02  COLUMN 1  PIC XX VALUE "AB" STYLE BOLD.
           02  COLUMN 4  PIC S999 SOURCE W-P
                   SIGN LEADING "(" TRAILING ")".
           02  COLUMN 10 PIC X(3) VALUE "CDE".
           02  COLUMN 14 PIC X VALUE "F" STYLE SMALL.
           02  COLUMN 16 PIC S99 SOURCE W-P
                   SIGN LEADING "+" TRAILING "-".
           02  COLUMN 21 PIC X VALUE "|".
       01  D-TWO TYPE DETAIL LINE PLUS 1.
           02  COLUMN 3  PIC 99 SOURCE W-P STYLE BOLD.
           02  COLUMN 6  PIC S99 SOURCE W-P
                   SIGN LEADING "+" TRAILING "-".
           02  COLUMN 11 PIC X VALUE "|".
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE STYLED.
           MOVE 7 TO W-P.
           GENERATE D-LINE.
           GENERATE D-TWO.
           MOVE -35 TO W-P.
           GENERATE D-LINE.
           GENERATE D-TWO.
           TERMINATE STYLED.
           CLOSE PRN.
           STOP RUN.
