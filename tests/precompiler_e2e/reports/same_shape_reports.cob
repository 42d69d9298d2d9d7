      * Three reports of one shape, two on one file and one on another,
      * used side by side, and a report of another shape beside them:
      * each keeps its own counters, sums and control breaks and prints
      * on its own file.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. SAMESHAPE.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "report.out"
               ORGANIZATION IS LINE SEQUENTIAL.
           SELECT OTH ASSIGN TO "other.out"
               ORGANIZATION IS LINE SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN
           REPORTS ARE R-A R-C R-D.
       FD  OTH
           REPORT IS R-B.
       WORKING-STORAGE SECTION.
       01  W-KEY   PIC X.
       01  W-N     PIC 99.
       01  W-SHOWN PIC 99.
       REPORT SECTION.
       RD  R-A CONTROLS ARE FINAL W-KEY
           PAGE LIMIT 6 HEADING 1 FIRST DETAIL 2.
       01  TYPE PAGE HEADING LINE 1.
           02  COLUMN 1 PIC X(4) VALUE "PAGE".
           02  COLUMN 6 PIC 9 SOURCE PAGE-COUNTER.
       01  D-A TYPE DETAIL LINE PLUS 1.
           02  COLUMN 1 PIC X SOURCE W-KEY.
           02  COLUMN 3 PIC Z9 SOURCE W-N.
       01  TYPE CONTROL FOOTING W-KEY LINE PLUS 1.
           02  COLUMN 3 PIC ZZ9 SUM W-N.
       01  TYPE CONTROL FOOTING FINAL LINE PLUS 1.
           02  COLUMN 1 PIC X(3) VALUE "ALL".
           02  COLUMN 5 PIC ZZ9 SUM W-N.
       RD  R-B CONTROLS ARE FINAL W-KEY
           PAGE LIMIT 6 HEADING 1 FIRST DETAIL 2.
       01  TYPE PAGE HEADING LINE 1.
           02  COLUMN 1 PIC X(4) VALUE "PAGE".
           02  COLUMN 6 PIC 9 SOURCE PAGE-COUNTER.
       01  D-B TYPE DETAIL LINE PLUS 1.
           02  COLUMN 1 PIC X SOURCE W-KEY.
           02  COLUMN 3 PIC Z9 SOURCE W-N.
       01  TYPE CONTROL FOOTING W-KEY LINE PLUS 1.
           02  COLUMN 3 PIC ZZ9 SUM W-N.
       01  TYPE CONTROL FOOTING FINAL LINE PLUS 1.
           02  COLUMN 1 PIC X(3) VALUE "ALL".
           02  COLUMN 5 PIC ZZ9 SUM W-N.
       RD  R-C CONTROLS ARE FINAL W-KEY
           PAGE LIMIT 6 HEADING 1 FIRST DETAIL 2.
       01  TYPE PAGE HEADING LINE 1.
           02  COLUMN 1 PIC X(4) VALUE "PAGE".
           02  COLUMN 6 PIC 9 SOURCE PAGE-COUNTER.
       01  D-C TYPE DETAIL LINE PLUS 1.
           02  COLUMN 1 PIC X SOURCE W-KEY.
           02  COLUMN 3 PIC Z9 SOURCE W-N.
       01  TYPE CONTROL FOOTING W-KEY LINE PLUS 1.
           02  COLUMN 3 PIC ZZ9 SUM W-N.
       01  TYPE CONTROL FOOTING FINAL LINE PLUS 1.
           02  COLUMN 1 PIC X(3) VALUE "ALL".
           02  COLUMN 5 PIC ZZ9 SUM W-N.
       RD  R-D.
       01  D-D TYPE DETAIL LINE PLUS 1.
           02  COLUMN 1 PIC X(4) VALUE "LAST".
           02  COLUMN 6 PIC Z9 SOURCE W-N.
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN OTH.
           INITIATE R-A.
           INITIATE R-B.
           PERFORM VARYING W-N FROM 1 BY 1 UNTIL W-N > 5
               IF W-N < 3 MOVE "X" TO W-KEY ELSE MOVE "Y" TO W-KEY
               END-IF
               GENERATE D-A
               IF W-N > 1 GENERATE D-B END-IF
           END-PERFORM.
           MOVE PAGE-COUNTER IN R-A TO W-SHOWN.
           DISPLAY "R-A PAGE " W-SHOWN.
           MOVE LINE-COUNTER IN R-B TO W-SHOWN.
           DISPLAY "R-B LINE " W-SHOWN.
           TERMINATE R-A.
           TERMINATE R-B.
           INITIATE R-C.
           MOVE 7 TO W-N.
           GENERATE D-C.
           TERMINATE R-C.
           INITIATE R-D.
           GENERATE D-D.
           TERMINATE R-D.
           CLOSE PRN OTH.
           STOP RUN.
