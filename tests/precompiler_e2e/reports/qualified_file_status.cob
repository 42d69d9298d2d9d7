      * Two files whose FILE STATUS items share a name, each qualified by
      * its own group: the report's status is named as it was written
      * wherever the generated statements test or set it.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. QUALST.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "report.out"
               ORGANIZATION IS LINE SEQUENTIAL
               FILE STATUS IS ST IN STATS-A.
           SELECT OTH ASSIGN TO "other.out"
               ORGANIZATION IS LINE SEQUENTIAL
               FILE STATUS IS ST OF STATS-B.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN
           REPORT IS R1.
       FD  OTH.
       01  OTH-REC  PIC XX.
       WORKING-STORAGE SECTION.
       01  STATS-A.
           02  ST   PIC XX.
       01  STATS-B.
           02  ST   PIC XX.
       01  W-N      PIC 9.
       REPORT SECTION.
       RD  R1 PAGE LIMIT 6 LINES FIRST DETAIL 2.
       01  TYPE PAGE HEADING LINE 1.
           02  COLUMN 1 PIC X(6) VALUE "STATUS".
       01  DL TYPE DETAIL LINE PLUS 1.
           02  COLUMN 1 PIC 9 SOURCE W-N.
           02  COLUMN 3 PIC XX SOURCE ST IN STATS-A.
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN OTH.
           INITIATE R1.
           PERFORM VARYING W-N FROM 1 BY 1 UNTIL W-N > 6
               GENERATE DL
           END-PERFORM.
           TERMINATE R1.
           CLOSE PRN OTH.
           STOP RUN.
