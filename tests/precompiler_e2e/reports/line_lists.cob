      * LINE clauses with several numbers: absolute and relative numbers
      * in one clause on a 02 entry, a list on the 01 entry itself, and a
      * list of relative numbers as a group's first line, which after a
      * page advance starts at FIRST DETAIL, with a COLUMN clause of two
      * numbers; a list on the next page.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. LINELIST.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "report.out"
               ORGANIZATION IS LINE SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN
           REPORT IS LISTS.
       WORKING-STORAGE SECTION.
       01  W-NAME       PIC X(4).
       REPORT SECTION.
       RD  LISTS
           PAGE LIMIT 12
           HEADING 1
           FIRST DETAIL 3.
       01  TYPE PAGE HEADING LINE 1.
           02  COLUMN 1  PIC X(5) VALUE "LISTS".
       01  MIXED TYPE DETAIL.
           02  LINES ARE 5 7 PLUS 2.
               03  COLUMN 1  PIC X(4) SOURCE W-NAME.
       01  WHOLE TYPE DETAIL LINE 3 5 7.
           02  COLUMN 3  PIC X(4) SOURCE W-NAME.
       01  STEPS TYPE DETAIL.
           02  LINES PLUS 1 PLUS 2.
               03  COLUMNS 5 11 PIC X(4) SOURCE W-NAME.
       01  FRESH TYPE DETAIL.
           02  LINES 4 6 ON NEXT PAGE.
               03  COLUMN 1  PIC X(4) SOURCE W-NAME.
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE LISTS.
           MOVE "MIX1" TO W-NAME.
           GENERATE MIXED.
           MOVE "ALL1" TO W-NAME.
           GENERATE WHOLE.
           MOVE "STP1" TO W-NAME.
           GENERATE STEPS.
           MOVE "STP2" TO W-NAME.
           GENERATE STEPS.
           MOVE "STP3" TO W-NAME.
           GENERATE STEPS.
           MOVE "NEW1" TO W-NAME.
           GENERATE FRESH.
           TERMINATE LISTS.
           CLOSE PRN.
           STOP RUN.
