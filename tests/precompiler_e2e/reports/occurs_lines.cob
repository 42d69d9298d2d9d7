      * Lines repeated by OCCURS: a LINE clause with several numbers
      * inside OCCURS 3 VARYING (each occurrence prints its own lines), and
      * a repeated line that is the group's first line: LINE PLUS 1 OCCURS
      * 3 after the heading line, and again at FIRST DETAIL on a new page.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. OCCLINES.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "report.out"
               ORGANIZATION IS LINE SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN
           REPORT IS REPEATS.
       WORKING-STORAGE SECTION.
       01  W-TABLE      PIC X(12) VALUE "AAAABBBBCCCC".
       01  W-NAMES REDEFINES W-TABLE.
           02  W-NAME   PIC X(4) OCCURS 3.
       01  W-ROUND      PIC 9 VALUE 0.
       REPORT SECTION.
       RD  REPEATS
           PAGE LIMIT 12
           HEADING 1
           FIRST DETAIL 3.
       01  TYPE PAGE HEADING.
           02  LINE 2.
               03  COLUMN 1  PIC X(4) VALUE "HEAD".
       01  VARIED TYPE DETAIL.
           02  OCCURS 3 VARYING K.
               03  LINES ARE PLUS 1 PLUS 2.
                   04  COLUMN 1  PIC X(4) SOURCE W-NAME(K).
                   04  COLUMN 6  PIC 9 SOURCE K.
       01  FIRST-REPEATED TYPE DETAIL.
           02  LINE PLUS 1 OCCURS 3.
               03  COLUMN 1  PIC X(4) SOURCE W-NAME(1).
               03  COLUMN 6  PIC 9 SOURCE W-ROUND.
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE REPEATS.
           GENERATE VARIED.
           PERFORM 3 TIMES
               ADD 1 TO W-ROUND
               GENERATE FIRST-REPEATED
           END-PERFORM.
           TERMINATE REPEATS.
           CLOSE PRN.
           STOP RUN.
