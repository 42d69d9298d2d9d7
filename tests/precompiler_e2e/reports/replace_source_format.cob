      * REPLACE meeting the source format: a replacement that lengthens
      * a line holding a continued literal (a match on that line alone,
      * and one that ends there), a continuation line inside pseudo-text,
      * and "??" inside a literal of pseudo-text. Each means what the
      * source means to the compiler alone.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. REPFMT.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "report.out"
               ORGANIZATION IS LINE SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN REPORT IS RPT.
       WORKING-STORAGE SECTION.
       01  CNT          PIC 9 VALUE 0.
       01  CNTR         PIC 9 VALUE 0.
       01  R            PIC 9 VALUE 0.
       REPORT SECTION.
       RD  RPT.
       01  D TYPE DETAIL LINE PLUS 1.
           02  COLUMN 1 PIC 9 SOURCE CNT.
           02  COLUMN 3 PIC 9 SOURCE CNTR.
           02  COLUMN 5 PIC 9 SOURCE R.
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE RPT.
       REPLACE =="x"== BY =="xyz"==.
           DISPLAY "x" "AB
      -    "CD" "|".
       REPLACE ==SHOW IT== BY ==DISPLAY "long replacement text"==.
           SHOW
           IT "AB
      -    "CD" "|".
       REPLACE ==BUMP== BY ==ADD 1 TO CNT
      -    R==.
           BUMP.
       REPLACE ==ASK== BY ==DISPLAY "Really??"==.
           ASK.
       REPLACE OFF.
           GENERATE D.
           TERMINATE RPT.
           CLOSE PRN.
           STOP RUN.
