      * A LAST DETAIL data item with an absolute FOOTING nearer the page
      * limit than the top of the page: the details run from FIRST
      * DETAIL 3 to the item's line 8, the seventh starts a new page and
      * the control footing follows it there, above FOOTING 10.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. T3.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "report.out"
               ORGANIZATION IS LINE SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN
           REPORT IS RPT.
       WORKING-STORAGE SECTION.
       01  W-K          PIC X VALUE "A".
       01  W-N          PIC 99 VALUE 0.
       01  W-LD         PIC 99 VALUE 8.
       REPORT SECTION.
       RD  RPT
           CONTROLS ARE W-K
           PAGE LIMIT 12
           HEADING 1
           FIRST DETAIL 3
           LAST DETAIL W-LD
           FOOTING 10.
       01  TYPE PAGE HEADING LINE 1.
           02  COLUMN 1  PIC X(4) VALUE "HEAD".
       01  D-LINE TYPE DETAIL LINE PLUS 1.
           02  COLUMN 1  PIC 99 SOURCE W-N.
       01  TYPE CONTROL FOOTING W-K.
           02  LINE PLUS 1.
             03  COLUMN 1  PIC X(3) VALUE "SUM".
             03  COLUMN 5  PIC 999 SUM W-N.
           02  LINE PLUS 1.
             03  COLUMN 1  PIC X(3) VALUE "TWO".
           02  LINE PLUS 1.
             03  COLUMN 1  PIC X(5) VALUE "THREE".
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE RPT.
           PERFORM 7 TIMES
               ADD 1 TO W-N
               GENERATE D-LINE
           END-PERFORM
           TERMINATE RPT.
           CLOSE PRN.
           STOP RUN.
