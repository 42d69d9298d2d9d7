      * A REPORT HEADING whose NEXT GROUP moves the relative PAGE HEADING
      * down to FIRST DETAIL on the first page: the body starts below the
      * page heading there, and at FIRST DETAIL on the later pages.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. RHNEXT.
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
       01  W-I          PIC 99.
       REPORT SECTION.
       RD  RPT CONTROL FINAL
           PAGE LIMIT 8 HEADING 1 FIRST DETAIL 4 LAST DETAIL 8.
       01  TYPE REPORT HEADING LINE 1 NEXT GROUP 3.
           02  COLUMN 1  PIC X(5) VALUE "TITLE".
       01  TYPE PAGE HEADING LINE PLUS 1.
           02  COLUMN 1  PIC X(4) VALUE "HEAD".
           02  COLUMN 6  PIC 9 SOURCE PAGE-COUNTER.
       01  TYPE CONTROL HEADING FINAL LINE PLUS 1.
           02  COLUMN 1  PIC X(5) VALUE "START".
       01  D-LINE TYPE DETAIL LINE PLUS 1.
           02  COLUMN 3  PIC 99 SOURCE W-I.
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE RPT.
           PERFORM VARYING W-I FROM 1 BY 1 UNTIL W-I > 6
               GENERATE D-LINE
           END-PERFORM.
           TERMINATE RPT.
           CLOSE PRN.
           STOP RUN.
