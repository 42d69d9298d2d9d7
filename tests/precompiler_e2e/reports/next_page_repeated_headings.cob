       IDENTIFICATION DIVISION.
       PROGRAM-ID. NPHEAD.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "report.out"
               ORGANIZATION IS LINE SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN REPORT IS RPT.
       WORKING-STORAGE SECTION.
       01  W-C          PIC X.
       01  W-D          PIC X.
       01  W-A          PIC 99.
       REPORT SECTION.
       RD  RPT CONTROLS ARE W-C W-D
           PAGE LIMIT 20 HEADING 1 FIRST DETAIL 5 LAST DETAIL 16
           FOOTING 17.
       01  TYPE REPORT HEADING.
           02  LINE 1.
               03  COLUMN 1 PIC X(6) VALUE "REPORT".
       01  TYPE PAGE HEADING.
           02  LINE 3.
               03  COLUMN 1 PIC X(4) VALUE "PAGE".
               03  COLUMN 6 PIC 99 SOURCE PAGE-COUNTER.
       01  TYPE CONTROL HEADING W-C OR PAGE.
           02  LINE PLUS 1.
               03  COLUMN 1 PIC X(3) VALUE "CH-".
               03  COLUMN 4 PIC X SOURCE W-C.
       01  D TYPE DETAIL.
           02  LINE NEXT PAGE.
               03  COLUMN 1 PIC 99 SOURCE W-A.
               03  COLUMN 4 PIC 99 SOURCE W-A.
       01  CFC TYPE CONTROL FOOTING W-C.
           02  LINE NEXT PAGE.
               03  COLUMN 1 PIC X(4) VALUE "END-".
               03  COLUMN 5 PIC X SOURCE W-C.
               03  COLUMN 7 PIC 999 SUM W-A.
       01  TYPE PAGE FOOTING.
           02  LINE 18.
               03  COLUMN 1 PIC XX VALUE "PF".
               03  COLUMN 4 PIC 99 SOURCE PAGE-COUNTER.
       01  TYPE REPORT FOOTING.
           02  LINE PLUS 1.
               03  COLUMN 1 PIC XX VALUE "RF".
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE RPT.
           MOVE "A" TO W-C. MOVE "A" TO W-D. MOVE 5 TO W-A. GENERATE D.
           MOVE "A" TO W-C. MOVE "A" TO W-D. MOVE 6 TO W-A. GENERATE D.
           MOVE "B" TO W-C. MOVE "A" TO W-D. MOVE 7 TO W-A. GENERATE D.
           TERMINATE RPT.
           CLOSE PRN.
           STOP RUN.
