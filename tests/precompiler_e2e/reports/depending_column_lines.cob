       IDENTIFICATION DIVISION.
       PROGRAM-ID. DEPLINES.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "report.out"
               ORGANIZATION IS LINE SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN REPORT IS R1.
       WORKING-STORAGE SECTION.
       01  W-X          PIC 99.
       01  W-N          PIC 9.
       01  W-P          PIC 9.
       REPORT SECTION.
       RD  R1 PAGE LIMIT 12 LINE LIMIT 40.
       01  D TYPE DETAIL.
           02  LINE PLUS 1.
               03  COLUMN 1 PIC X(3) VALUE "BEG".
               03  COLUMN 5 PIC 99 SOURCE W-X OCCURS 5
                   DEPENDING ON W-N STEP 3.
           02  LINE PLUS 1 COLUMN 1 PIC X(3) VALUE "END".
       01  L TYPE DETAIL.
           02  LINE PLUS 2 COLUMN 1 PIC X(3) VALUE "TOP".
           02  LINE PLUS 1.
               03  COLUMN 1 PIC X(3) VALUE "LST".
               03  COLUMN 5 PIC 99 SOURCE W-X OCCURS 5
                   DEPENDING ON W-N STEP 3.
       01  P TYPE DETAIL.
           02  LINE PLUS 1 PRESENT WHEN W-P = 1.
               03  COLUMN 1 PIC X(3) VALUE "ONE".
               03  COLUMN 5 PIC 99 SOURCE W-X OCCURS 5
                   DEPENDING ON W-N STEP 3.
           02  LINE PLUS 1.
               03  COLUMN 1 PIC X(3) VALUE "TWO".
               03  COLUMN 5 PIC 99 SOURCE W-X OCCURS 5
                   DEPENDING ON W-N STEP 3.
               03  COLUMN 21 PIC X(3) VALUE "YES" PRESENT WHEN W-P = 1.
           02  LINE PLUS 1 COLUMN 1 PIC X(3) VALUE "END".
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE R1.
           MOVE 11 TO W-X. MOVE 2 TO W-N. GENERATE D.
           MOVE 12 TO W-X. MOVE 0 TO W-N. GENERATE D.
           MOVE 13 TO W-X. MOVE 5 TO W-N. GENERATE D.
           MOVE 14 TO W-X. MOVE 3 TO W-N. GENERATE L.
           MOVE 15 TO W-X. MOVE 0 TO W-N. GENERATE L.
           MOVE 16 TO W-X. MOVE 2 TO W-N. MOVE 1 TO W-P. GENERATE P.
           MOVE 17 TO W-X. MOVE 4 TO W-N. MOVE 0 TO W-P. GENERATE P.
           MOVE 18 TO W-X. MOVE 1 TO W-N. GENERATE D.
           TERMINATE R1.
           CLOSE PRN.
           STOP RUN.
