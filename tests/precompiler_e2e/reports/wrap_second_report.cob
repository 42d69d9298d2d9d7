      * Two reports on one file, one after the other, the second with a
      * WRAP DETAIL group. The first report's break test keeps a copy of
      * its one-byte control, so its data ends at an odd byte; the second
      * report's counters must still be found by the wrap and
      * repeated-group routines: each group's parts on lines of their
      * own, one after another on the page in hand. A group whose second
      * part would pass LAST DETAIL goes to the next page whole.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. WRAPTWO.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "report.out"
               ORGANIZATION IS LINE SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN REPORTS ARE R1 R2.
       WORKING-STORAGE SECTION.
       01  W-C          PIC X.
       01  W-N          PIC 9.
       01  W-TX         PIC X(20) VALUE "ONE TWO THREE FOUR".
       REPORT SECTION.
       RD  R1 CONTROLS ARE W-C
           PAGE LIMIT 12 HEADING 1 FIRST DETAIL 2 LAST DETAIL 9
           FOOTING 10.
       01  TYPE PAGE HEADING.
           02  LINE 1.
               03  COLUMN 1 PIC X(5) VALUE "HEAD1".
       01  D1 TYPE DETAIL.
           02  LINE PLUS 1.
               03  COLUMN 1 PIC 9 SOURCE W-N.
               03  COLUMN 3 PIC X(20) SOURCE W-TX.
       01  TYPE CONTROL FOOTING W-C.
           02  LINE PLUS 1.
               03  COLUMN 1 PIC X(5) VALUE "END1-".
               03  COLUMN 6 PIC X SOURCE W-C.
       RD  R2 CONTROLS ARE FINAL W-C
           PAGE LIMIT 12 HEADING 1 FIRST DETAIL 2 LAST DETAIL 9
           FOOTING 10.
       01  TYPE PAGE HEADING.
           02  LINE 1.
               03  COLUMN 1 PIC X(5) VALUE "HEAD2".
       01  D2 TYPE DETAIL WRAP AFTER COLUMN 14 TO 5.
           02  LINE PLUS 1.
               03  COLUMN 1 PIC 9 SOURCE W-N.
               03  COLUMN 3 PIC X(20) SOURCE W-TX.
       01  TYPE CONTROL FOOTING W-C.
           02  LINE PLUS 1.
               03  COLUMN 1 PIC X(5) VALUE "END2-".
               03  COLUMN 6 PIC X SOURCE W-C.
       01  TYPE CONTROL FOOTING FINAL.
           02  LINE PLUS 1.
               03  COLUMN 1 PIC X(5) VALUE "FINAL".
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE R1.
           PERFORM DETAILS-1.
           TERMINATE R1.
           INITIATE R2.
           PERFORM DETAILS-2.
           TERMINATE R2.
           CLOSE PRN.
           STOP RUN.
       DETAILS-1.
           MOVE "A" TO W-C. MOVE 1 TO W-N. GENERATE D1.
           MOVE "B" TO W-C.
           PERFORM VARYING W-N FROM 2 BY 1 UNTIL W-N > 5
               GENERATE D1
           END-PERFORM.
       DETAILS-2.
           MOVE "A" TO W-C. MOVE 1 TO W-N. GENERATE D2.
           MOVE "B" TO W-C.
           PERFORM VARYING W-N FROM 2 BY 1 UNTIL W-N > 5
               GENERATE D2
           END-PERFORM.
