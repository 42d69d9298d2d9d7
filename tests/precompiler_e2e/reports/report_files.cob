      * A report file beside an ordinary file: the report file's FD keeps
      * its BLOCK clause and loses its REPORT clause, its SELECT keeps
      * ACCESS MODE and FILE STATUS and loses FIRST PAGE NO ADVANCING,
      * which the report obeys: no form feed before the first page.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. RFILES.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT LOG-FILE ASSIGN TO "log.out"
               ORGANIZATION IS LINE SEQUENTIAL
               FILE STATUS IS W-LOG-STATUS.
           SELECT PRN ASSIGN TO "report.out"
               ORGANIZATION IS LINE SEQUENTIAL
               ACCESS MODE IS SEQUENTIAL
               FIRST PAGE NO ADVANCING
               FILE STATUS IS W-PRN-STATUS.
       DATA DIVISION.
       FILE SECTION.
       FD  LOG-FILE.
       01  LOG-REC       PIC X(20).
       FD  PRN
           REPORT IS LIST-A
           BLOCK CONTAINS 0 RECORDS.
       WORKING-STORAGE SECTION.
       01  W-LOG-STATUS  PIC XX.
       01  W-PRN-STATUS  PIC XX.
       01  W-N           PIC 9 VALUE 0.
       REPORT SECTION.
       RD  LIST-A
           PAGE LIMIT 4
           HEADING 1
           FIRST DETAIL 2.
       01  TYPE PAGE HEADING LINE 1.
           02  COLUMN 1  PIC X(6) VALUE "LIST A".
       01  A-LINE TYPE DETAIL LINE PLUS 1.
           02  COLUMN 3  PIC 9 SOURCE W-N.
       PROCEDURE DIVISION.
           OPEN OUTPUT LOG-FILE PRN.
           INITIATE LIST-A.
           PERFORM VARYING W-N FROM 1 BY 1 UNTIL W-N > 5
               GENERATE A-LINE
           END-PERFORM.
           TERMINATE LIST-A.
           MOVE W-PRN-STATUS TO LOG-REC.
           WRITE LOG-REC.
           CLOSE LOG-FILE PRN.
           STOP RUN.
