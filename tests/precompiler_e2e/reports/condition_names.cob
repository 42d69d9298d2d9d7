      * Level-88 condition-names as whole conditions: alone, qualified,
      * under NOT and in parentheses, beside a relation, in PRESENT WHEN,
      * ABSENT WHEN and a value chosen by WHEN. C-NEW names two
      * conditions; its qualifier tells them apart.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. CONDNAME.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "report.out"
               ORGANIZATION IS LINE SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN
           REPORT IS ROWS.
       WORKING-STORAGE SECTION.
       01  W-ROW.
           05  W-CODE       PIC X.
               88  C-NEW    VALUE "N".
               88  C-OLD    VALUE "O".
           05  W-QTY        PIC 99.
       01  W-OTHER.
           05  W-CODE       PIC X.
               88  C-NEW    VALUE "Y".
       REPORT SECTION.
       RD  ROWS
           PAGE LIMIT 20.
       01  R-LINE TYPE DETAIL LINE PLUS 1.
           02  COLUMN 1 PIC X SOURCE W-CODE OF W-ROW.
           02  PRESENT WHEN C-NEW OF W-ROW
               COLUMN 3 PIC X(3) VALUE "NEW".
           02  COLUMN 7 PIC X(3) VALUE "OLD"
               PRESENT WHEN C-OLD.
           02  ABSENT WHEN C-NEW IN W-OTHER OR W-QTY > 5
               COLUMN 11 PIC 99 SOURCE W-QTY.
           02  COLUMN 14 PIC X(4)
               VALUE "NONE" WHEN NOT (C-NEW OF W-ROW OR C-OLD)
                     "SOME" WHEN OTHER.
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE ROWS.
           MOVE "N" TO W-CODE OF W-ROW.
           MOVE 3 TO W-QTY.
           MOVE "X" TO W-CODE OF W-OTHER.
           GENERATE R-LINE.
           MOVE "O" TO W-CODE OF W-ROW.
           MOVE 7 TO W-QTY.
           GENERATE R-LINE.
           MOVE "X" TO W-CODE OF W-ROW.
           MOVE 1 TO W-QTY.
           MOVE "Y" TO W-CODE OF W-OTHER.
           GENERATE R-LINE.
           TERMINATE ROWS.
           CLOSE PRN.
           STOP RUN.
