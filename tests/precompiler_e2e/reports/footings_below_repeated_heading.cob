       IDENTIFICATION DIVISION.
       PROGRAM-ID. ORPAGE.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "report.out"
               ORGANIZATION IS LINE SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN REPORT IS RPT.
       WORKING-STORAGE SECTION.
       01  W-A          PIC X.
       01  W-B          PIC X.
       01  W-N          PIC 9.
       REPORT SECTION.
       RD  RPT CONTROLS ARE FINAL W-A W-B
           PAGE LIMIT 6 HEADING 1 FIRST DETAIL 2 LAST DETAIL 5
           FOOTING 5.
       01  TYPE PAGE HEADING.
           02  LINE 1.
               03  COLUMN 1 PIC X(4) VALUE "PAGE".
               03  COLUMN 6 PIC 9 SOURCE PAGE-COUNTER.
       01  TYPE CONTROL HEADING W-B OR PAGE.
           02  LINE PLUS 1.
               03  COLUMN 1 PIC X(3) VALUE "CH-".
               03  COLUMN 4 PIC X SOURCE W-B.
       01  D TYPE DETAIL.
           02  LINE PLUS 1.
               03  COLUMN 1 PIC 9 SOURCE W-N.
       01  TYPE CONTROL FOOTING W-B.
           02  LINE PLUS 1.
               03  COLUMN 1 PIC X(4) VALUE "CFB-".
               03  COLUMN 5 PIC X SOURCE W-B.
       01  TYPE CONTROL FOOTING W-A.
           02  LINE PLUS 1.
               03  COLUMN 1 PIC X(4) VALUE "CFA-".
               03  COLUMN 5 PIC X SOURCE W-A.
       01  TYPE CONTROL FOOTING FINAL.
           02  LINE PLUS 1.
               03  COLUMN 1 PIC X(5) VALUE "FINAL".
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE RPT.
           MOVE "A" TO W-A. MOVE "X" TO W-B. MOVE 1 TO W-N. GENERATE D.
           MOVE "A" TO W-A. MOVE "X" TO W-B. MOVE 2 TO W-N. GENERATE D.
           MOVE "A" TO W-A. MOVE "X" TO W-B. MOVE 3 TO W-N. GENERATE D.
           MOVE "A" TO W-A. MOVE "X" TO W-B. MOVE 4 TO W-N. GENERATE D.
           MOVE "A" TO W-A. MOVE "Y" TO W-B. MOVE 5 TO W-N. GENERATE D.
           MOVE "B" TO W-A. MOVE "Z" TO W-B. MOVE 6 TO W-N. GENERATE D.
           MOVE "B" TO W-A. MOVE "Z" TO W-B. MOVE 7 TO W-N. GENERATE D.
           TERMINATE RPT.
           CLOSE PRN.
           STOP RUN.
