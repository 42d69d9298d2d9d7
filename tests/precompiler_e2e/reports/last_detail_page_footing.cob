      * A LAST DETAIL data item with an absolute FOOTING: the relative
      * PAGE FOOTING starts after FOOTING 10 (compatibility: line 12),
      * not after LAST DETAIL plus FOOTING lines.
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
                      PAGE LIMIT 20
           HEADING 1
           FIRST DETAIL 2
           LAST DETAIL W-LD
           FOOTING 10.
       01  TYPE PAGE HEADING LINE 1.
           02  COLUMN 1  PIC X(4) VALUE "HEAD".
       01  D-LINE TYPE DETAIL LINE PLUS 1.
           02  COLUMN 1  PIC 99 SOURCE W-N.
       01  TYPE PAGE FOOTING.
           02  LINE PLUS 1.
             03  COLUMN 1  PIC X(4) VALUE "FOOT".
             03  COLUMN 6  PIC Z9 SOURCE PAGE-COUNTER.
           02  LINE PLUS 1.
             03  COLUMN 1  PIC X(3) VALUE "TWO".
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE RPT.
           PERFORM 9 TIMES
               ADD 1 TO W-N
               GENERATE D-LINE
           END-PERFORM
           TERMINATE RPT.
           CLOSE PRN.
           STOP RUN.
