      * Relative columns after repeated fields placed at run time: each
      * occurrence starts at its STEP (without STEP, where the one
      * before ends), an absent occurrence leaves its columns blank, and
      * what follows starts after the last occurrence printed (after
      * what came before when none is). Named group items holding only
      * repeated fields.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. RELOCC.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "report.out"
               ORGANIZATION IS LINE SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN
           REPORT IS PLACES.
       WORKING-STORAGE SECTION.
       01  W-K          PIC 9 VALUE 3.
       01  W-N          PIC 9 VALUE 3.
       01  W-C          PIC X(4) VALUE "ABCD".
       REPORT SECTION.
       RD  PLACES
           PAGE LIMIT 40.
       01  D-PRESENT TYPE DETAIL.
           02  LINE PLUS 1.
               03  COLUMN 1  PIC XX VALUE "AB".
               03  COLUMN PLUS 1 PIC XXX VALUE "XYZ" OCCURS 3 STEP 4
                   VARYING W-J PRESENT WHEN W-J NOT = W-K.
               03  COLUMN PLUS 2 PIC XXX VALUE "END".
           02  LINE PLUS 1.
               03  COLUMN 1  PIC XX VALUE "CD".
               03  COLUMN PLUS 1 PIC XXX VALUE "UVW" OCCURS 1 TO 3
                   DEPENDING ON W-N STEP 4
                   VARYING W-M PRESENT WHEN W-M NOT = W-K.
               03  COLUMN PLUS 2 PIC XXX VALUE "END".
           02  LINE PLUS 1.
               03  COLUMN 1  PIC XX VALUE "EF".
               03  COLUMN PLUS 1 PIC XXX VALUE "RST" OCCURS 3
                   VARYING W-L PRESENT WHEN W-L NOT = W-K.
               03  COLUMN PLUS 2 PIC XXX VALUE "END".
           02  LINE PLUS 1.
               03  COLUMN 1  PIC XX VALUE "GH".
               03  COLUMN PLUS 1 PIC X VALUE "Q" PRESENT WHEN W-K = 1.
               03  COLUMN PLUS 1 PIC XXX VALUE "XYZ" OCCURS 3 STEP 4.
               03  COLUMN PLUS 2 PIC XXX VALUE "END".
           02  LINE PLUS 1.
               03  COLUMN 1  PIC XX VALUE "IJ".
               03  OCCURS 2 STEP 8 VARYING W-P.
                   04  COLUMN PLUS 1 PIC X VALUE "<".
                   04  COLUMN PLUS 1 PIC X VALUE "M"
                       PRESENT WHEN W-P = W-K.
                   04  COLUMN PLUS 1 PIC X VALUE ">".
               03  COLUMN PLUS 2 PIC XXX VALUE "END".
       01  D-NAMED TYPE DETAIL.
           02  LINE PLUS 1.
               03  COLUMN 1  PIC XX VALUE "<<".
               03  G3.
                   04  COLUMN PLUS 1 PIC X(4) SOURCE W-C OCCURS 3.
               03  COLUMN PLUS 1 PIC XX VALUE ">>".
           02  LINE PLUS 1.
               03  COLUMN 1  PIC XX VALUE "<<".
               03  G4.
                   04  COLUMN PLUS 1 PIC X(4) SOURCE W-C
                       OCCURS 3 STEP 5.
               03  COLUMN PLUS 1 PIC XX VALUE ">>".
           02  LINE PLUS 1.
               03  COLUMN 1  PIC XX VALUE "<<".
               03  G5.
                   04  OCCURS 2.
                       05  COLUMN PLUS 1 PIC XX SOURCE W-C.
                       05  COLUMN PLUS 1 PIC X VALUE "R".
               03  COLUMN PLUS 1 PIC XX VALUE ">>".
           02  G6 LINE PLUS 1.
               03  G7.
                   04  COLUMN 3  PIC XX SOURCE W-C OCCURS 2 STEP 3.
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE PLACES.
           GENERATE D-PRESENT
           MOVE 1 TO W-K
           GENERATE D-PRESENT
           MOVE 2 TO W-K
           MOVE 2 TO W-N
           GENERATE D-PRESENT
           GENERATE D-NAMED
           TERMINATE PLACES.
           CLOSE PRN.
           STOP RUN.
