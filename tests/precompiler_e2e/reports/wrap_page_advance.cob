      * WRAP groups that do not fit: each goes to the next page at its
      * first detail line, and the ones after it follow it.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. WRAPPAGE.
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
       01  W-TX         PIC X(20) VALUE "ONE TWO THREE FOUR".
       REPORT SECTION.
       RD  RPT CONTROLS ARE FINAL W-C
           PAGE LIMIT 30 HEADING 1 FIRST DETAIL 3 LAST DETAIL 25
           FOOTING 26.
       01  TYPE PAGE HEADING.
           02  LINE 1.
               03  COLUMN 1 PIC X(4) VALUE "HEAD".
       01  D TYPE DETAIL WRAP AFTER COLUMN 12 TO 3.
           02  LINE PLUS 1.
               03  COLUMN 1 PIC X(20) SOURCE W-TX.
       01  TYPE CONTROL FOOTING W-C.
           02  LINE PLUS 1.
               03  COLUMN 1 PIC X(4) VALUE "END-".
               03  COLUMN 5 PIC X SOURCE W-C.
       01  TYPE CONTROL FOOTING FINAL.
           02  LINE PLUS 1.
               03  COLUMN 1 PIC X(5) VALUE "FINAL".
       01  TYPE PAGE FOOTING.
           02  LINE 27.
               03  COLUMN 1 PIC X(4) VALUE "FOOT".
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE RPT.
           MOVE "A" TO W-C. GENERATE D.
           MOVE "B" TO W-C. GENERATE D.
           PERFORM 12 TIMES GENERATE D END-PERFORM.
           TERMINATE RPT.
           CLOSE PRN.
           STOP RUN.
