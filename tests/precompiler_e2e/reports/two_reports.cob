      * Two reports on one file, one after the other: each has its own
      * page heading, page counter and lines.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. TWO.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "report.out"
               ORGANIZATION IS LINE SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN
           REPORTS ARE FIRST-R SECOND-R.
       WORKING-STORAGE SECTION.
       01  W-I          PIC 9 VALUE 0.
       REPORT SECTION.
       RD  FIRST-R
           PAGE LIMIT 5
           HEADING 1
           FIRST DETAIL 2.
       01  TYPE PAGE HEADING LINE 1.
           02  COLUMN 1  PIC X(5) VALUE "FIRST".
           02  COLUMN 8  PIC 9 SOURCE PAGE-COUNTER IN FIRST-R.
       01  F-LINE TYPE DETAIL LINE PLUS 1.
           02  COLUMN 3  PIC 9 SOURCE W-I.
       RD  SECOND-R
           PAGE LIMIT 6
           HEADING 2
           FIRST DETAIL 4.
       01  TYPE PAGE HEADING LINE 2.
           02  COLUMN 1  PIC X(6) VALUE "SECOND".
           02  COLUMN 8  PIC 9 SOURCE PAGE-COUNTER IN SECOND-R.
       01  S-LINE TYPE DETAIL LINE PLUS 1.
           02  COLUMN 5  PIC 9 SOURCE W-I.
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE FIRST-R.
           PERFORM VARYING W-I FROM 1 BY 1 UNTIL W-I > 5
               GENERATE F-LINE
           END-PERFORM.
           TERMINATE FIRST-R.
           INITIATE SECOND-R.
           PERFORM VARYING W-I FROM 1 BY 1 UNTIL W-I > 4
               GENERATE S-LINE
           END-PERFORM.
           TERMINATE SECOND-R.
           CLOSE PRN.
           STOP RUN.
