      * Fields with two sign characters and a STYLE in one entry: the
      * codes go around the field, the sign characters stay its own.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. STYSIGN.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "report.out"
               ORGANIZATION IS LINE SEQUENTIAL
               TYPE IS LASER.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN
           REPORT IS SIGNS.
       WORKING-STORAGE SECTION.
       01  W-S          PIC S99 VALUE 0.
       REPORT SECTION.
       RD  SIGNS.
       01  S-LINE TYPE DETAIL LINE PLUS 1.
           02  COLUMN 1  PIC X(4) VALUE "ITEM".
           02  COLUMN 10 SIGN LEADING "X" TRAILING "Y" STYLE BOLD
                   SOURCE W-S PIC S999.
           02  COLUMN 20 PIC S999 SOURCE W-S STYLE UNDERLINE
                   SIGN LEADING "(" TRAILING ")".
           02  COLUMN 30 PIC X(3) VALUE "END".
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE SIGNS.
           MOVE 12 TO W-S.
           GENERATE S-LINE.
           MOVE -7 TO W-S.
           GENERATE S-LINE.
           MOVE 0 TO W-S.
           GENERATE S-LINE.
           TERMINATE SIGNS.
           CLOSE PRN.
           STOP RUN.
