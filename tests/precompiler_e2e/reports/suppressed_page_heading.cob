      * A page heading whose USE procedure suppresses it from page 2 on:
      * the suppressed heading takes no lines, so each later page's body
      * begins at its top (HEADING) and fills the page down to PAGE LIMIT.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. SUPPH.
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
       01  W-N          PIC 99 VALUE 0.
       REPORT SECTION.
       RD  RPT
           PAGE LIMIT 12 HEADING 2.
       01  PHD TYPE PAGE HEADING LINE 2.
           02  COLUMN 1 PIC X(4) VALUE "HEAD".
       01  D TYPE DETAIL LINE PLUS 1.
           02  COLUMN 1 PIC 99 SOURCE LINE-COUNTER.
           02  COLUMN 4 PIC 99 SOURCE W-N.
       PROCEDURE DIVISION.
       DECLARATIVES.
       PH-USE SECTION.
           USE BEFORE REPORTING PHD.
       PH-PARA.
           IF PAGE-COUNTER > 1
               SUPPRESS PRINTING
           END-IF.
       END DECLARATIVES.
       MAIN SECTION.
       M-PARA.
           OPEN OUTPUT PRN.
           INITIATE RPT.
           PERFORM 25 TIMES
               ADD 1 TO W-N
               GENERATE D
           END-PERFORM.
           TERMINATE RPT.
           CLOSE PRN.
           STOP RUN.
