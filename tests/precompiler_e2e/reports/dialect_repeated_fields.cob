      * Under the older dialect with its own spacing (TQ2$PR=ICLO) a line
      * is written as it stands; a line whose field repeats with STEP
      * after another field holds its occurrences in a layer over the
      * line, which the line's record must be as wide as.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. DIALREP.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "report.out"
               ORGANIZATION IS LINE SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN
           REPORT IS R1.
       WORKING-STORAGE SECTION.
       01  W-TAB    PIC X(6) VALUE "112233".
       01  FILLER REDEFINES W-TAB.
           02  T    PIC 99 OCCURS 3.
       01  W-I      PIC 9.
       REPORT SECTION.
       RD  R1 PAGE LIMIT 10.
       01  DL TYPE DETAIL.
           02  LINE PLUS 1.
               03  COLUMN 1 PIC X(3) VALUE "ROW".
               03  COLUMN 5 PIC 99 SOURCE T(1) OCCURS 3 STEP 5.
           02  LINE PLUS 1.
               03  COLUMN 1 PIC 9 SOURCE W-I.
               03  COLUMN 3 PIC X(2) VALUE "AT" OCCURS 2 STEP 4.
               03  COLUMN 12 PIC X(3) VALUE "END".
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE R1.
           MOVE 1 TO W-I.
           GENERATE DL.
           MOVE 2 TO W-I.
           GENERATE DL.
           TERMINATE R1.
           CLOSE PRN.
           STOP RUN.
