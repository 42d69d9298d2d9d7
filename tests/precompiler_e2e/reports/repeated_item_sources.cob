      * A SOURCE and a PRESENT WHEN naming a repeated item of their own
      * line by its name and a subscript, in two reports of one layout:
      * each names the occurrence of its own report's field.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. REPITEMS.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "report.out"
               ORGANIZATION IS LINE SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN
           REPORTS ARE R1 R2.
       WORKING-STORAGE SECTION.
       01  W-TAB VALUE "010203".
           05 W-A       PIC 99 OCCURS 3.
       01  W-B          PIC 99 VALUE 40.
       REPORT SECTION.
       RD  R1 PAGE LIMIT 20 HEADING 1 FIRST DETAIL 2.
       01  TYPE PAGE HEADING LINE 1.
           02  COLUMN 1 PIC X(2) VALUE "R1".
       01  DL TYPE DETAIL LINE PLUS 1.
           02  AMT COLUMN 1 PIC 99 SOURCE W-A(R-I)
               OCCURS 3 STEP 4 VARYING R-I.
           02  COLUMN 14 PIC 999 SOURCE AMT(1) + AMT(2) * 10.
           02  COLUMN 18 PIC X(3) VALUE "BIG" PRESENT WHEN AMT(3) > 5.
       RD  R2 PAGE LIMIT 20 HEADING 1 FIRST DETAIL 2.
       01  TYPE PAGE HEADING LINE 1.
           02  COLUMN 1 PIC X(2) VALUE "R2".
       01  DL TYPE DETAIL LINE PLUS 1.
           02  AMT COLUMN 1 PIC 99 SOURCE W-B OCCURS 3 STEP 3.
           02  COLUMN 14 PIC 999 SOURCE AMT(1) + AMT(2) * 10.
           02  COLUMN 18 PIC X(3) VALUE "BIG" PRESENT WHEN AMT(3) > 5.
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE R1.
           GENERATE DL IN R1.
           MOVE 9 TO W-A(3).
           GENERATE DL IN R1.
           TERMINATE R1.
           INITIATE R2.
           GENERATE DL IN R2.
           TERMINATE R2.
           CLOSE PRN.
           STOP RUN.
