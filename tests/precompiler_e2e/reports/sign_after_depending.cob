       IDENTIFICATION DIVISION.
       PROGRAM-ID. SIGNDEP.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "report.out"
               ORGANIZATION IS LINE SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN REPORT IS R1.
       WORKING-STORAGE SECTION.
       01  W-N          PIC 9.
       01  W-I          PIC 99.
       01  W-S          PIC S99.
       REPORT SECTION.
       RD  R1.
       01  D1 TYPE DETAIL.
           02  LINE PLUS 1.
               03  COLUMN 1 PIC X VALUE "A".
               03  COLUMN 3 PIC X VALUE "*"
                   OCCURS 4 DEPENDING ON W-N STEP 3.
               03  COLUMN 17 PIC S999 SOURCE W-S
                   SIGN LEADING "(" TRAILING ")".
               03  COLUMN 24 PIC 99 SOURCE W-I.
           02  LINE PLUS 1.
               03  COLUMN 1 PIC X VALUE "B".
               03  COLUMN 3 PIC X VALUE "-"
                   OCCURS 4 DEPENDING ON W-N STEP 2.
               03  COLUMN 13 PIC S99 SOURCE W-S
                   SIGN LEADING "(" TRAILING ")".
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE R1.
           MOVE 2 TO W-N. MOVE 7 TO W-I. MOVE 5 TO W-S. GENERATE D1.
           MOVE 4 TO W-N. MOVE 8 TO W-I. MOVE -6 TO W-S. GENERATE D1.
           TERMINATE R1.
           CLOSE PRN.
           STOP RUN.
