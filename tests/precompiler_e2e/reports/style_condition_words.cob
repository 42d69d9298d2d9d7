      * PRESENT, ABSENT and WHEN written after STYLE: the condition is the
      * style's, the field prints either way; PRESENT WHEN before STYLE
      * is the field's own condition.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. STYLEW.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "report.out"
               ORGANIZATION IS LINE SEQUENTIAL
               TYPE IS LASER.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN REPORT IS RPT.
       WORKING-STORAGE SECTION.
       01  W-F          PIC 9 VALUE 1.
       REPORT SECTION.
       RD  RPT.
       01  D TYPE DETAIL LINE PLUS 1.
           02  COLUMN 1 PIC X(2) VALUE "AB".
           02  COLUMN 4 PIC X(2) VALUE "st" STYLE BOLD
                   PRESENT WHEN W-F = 1.
           02  COLUMN 7 PIC X(2) VALUE "ab" STYLE BOLD
                   ABSENT WHEN W-F = 1.
           02  COLUMN 10 PIC X(2) VALUE "cd" STYLE UNDERLINE
                   WHEN W-F = 1.
           02  COLUMN 13 PIC X(2) VALUE "uv"
                   PRESENT WHEN W-F = 1 STYLE BOLD.
           02  COLUMN 16 PIC X(3) VALUE "END".
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE RPT.
           GENERATE D.
           MOVE 0 TO W-F.
           GENERATE D.
           TERMINATE RPT.
           CLOSE PRN.
           STOP RUN.
