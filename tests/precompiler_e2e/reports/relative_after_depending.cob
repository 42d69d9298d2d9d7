       IDENTIFICATION DIVISION.
       PROGRAM-ID. DEPAFTER.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "report.out"
               ORGANIZATION IS LINE SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN REPORT IS R1.
       WORKING-STORAGE SECTION.
       01  W-K          PIC 9.
       01  W-J          PIC 9.
              REPORT SECTION.
       RD  R1.
       01  D1 TYPE DETAIL.
           02  LINE PLUS 1.
               03  COLUMN 1 PIC X VALUE "A".
               03  COLUMN PLUS 1 PIC X VALUE "*"
                   OCCURS 1 TO 5 DEPENDING ON W-K STEP 2.
               03  COLUMN PLUS 1 PIC X VALUE "|".
           02  LINE PLUS 1.
               03  COLUMN 1 PIC X VALUE "B".
               03  COLUMN PLUS 2 PIC XX VALUE "ab"
                   OCCURS 1 TO 3 DEPENDING ON W-K.
               03  COLUMN PLUS 1 PIC X VALUE "|".
           02  LINE PLUS 1.
               03  COLUMN 1 PIC X VALUE "C".
               03  COLUMN 5 PIC X VALUE "+"
                   OCCURS 1 TO 3 DEPENDING ON W-K STEP 3.
               03  COLUMN PLUS 1 PIC X VALUE "|".
           02  LINE PLUS 1.
               03  COLUMN 1 PIC X VALUE "D".
               03  COLUMN PLUS 1 PIC X VALUE "-"
                   OCCURS 0 TO 3 DEPENDING ON W-J.
               03  COLUMN PLUS 1 PIC X VALUE "|".
           02  LINE PLUS 1.
               03  COLUMN 1 PIC X VALUE "E".
               03  COLUMN 6 PIC XX VALUE "ef"
                   OCCURS 0 TO 3 DEPENDING ON W-J STEP 3.
               03  COLUMN PLUS 1 PIC X VALUE "|".
           02  LINE PLUS 1.
               03  COLUMN 1 PIC X VALUE "F".
               03  COLUMN 3 PIC X VALUE "j"
                   OCCURS 0 TO 3 DEPENDING ON W-J STEP 2.
               03  COLUMN 10 PIC X VALUE "k"
                   OCCURS 0 TO 3 DEPENDING ON W-J STEP 2.
               03  COLUMN PLUS 1 PIC X VALUE "|".
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE R1.
           MOVE 2 TO W-K. MOVE 0 TO W-J. GENERATE D1.
           MOVE 5 TO W-K. MOVE 2 TO W-J. GENERATE D1.
           MOVE 1 TO W-K. MOVE 3 TO W-J. GENERATE D1.
           TERMINATE R1.
           CLOSE PRN.
           STOP RUN.
