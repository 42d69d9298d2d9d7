      * A LINE clause whose numbers repeat (PLUS 1 PLUS 1 PLUS 2): the
      * equal numbers share their positioning, each printing still
      * takes its own line.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. EQLINES.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "report.out"
               ORGANIZATION IS LINE SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN
           REPORT IS SHARED.
       WORKING-STORAGE SECTION.
       01  W-NAME       PIC X(4).
       REPORT SECTION.
       RD  SHARED
           PAGE LIMIT 12
           HEADING 1
           FIRST DETAIL 2.
       01  TRIPLE TYPE DETAIL.
           02  LINES ARE PLUS 1 PLUS 1 PLUS 2.
               03  COLUMN 1  PIC X(4) SOURCE W-NAME.
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE SHARED.
           MOVE "AAAA" TO W-NAME.
           GENERATE TRIPLE.
           MOVE "BBBB" TO W-NAME.
           GENERATE TRIPLE.
           TERMINATE SHARED.
           CLOSE PRN.
           STOP RUN.
