      * A DETAIL group REPEATED 2 TIMES under a control heading
      * repeated on each page: the repetition that starts a set on a
      * new page prints there, below the heading, with the rest of its
      * set.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. REPORPG.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "report.out"
               ORGANIZATION IS LINE SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN
           REPORT IS SIDE.
       WORKING-STORAGE SECTION.
       01  W-I          PIC 99 VALUE 0.
       01  W-GRP        PIC X VALUE "A".
       REPORT SECTION.
       RD  SIDE CONTROLS ARE W-GRP
           PAGE LIMIT 6 LINES
           FIRST DETAIL 2 LAST DETAIL 5.
       01  TYPE CH W-GRP OR PAGE LINE PLUS 1.
           02  COLUMN 1  PIC X(2) VALUE "CH".
       01  R-ENTRY TYPE DETAIL LINE PLUS 1
               REPEATED 2 TIMES WIDTH 10.
           02  COLUMN 1  PIC 99 SOURCE W-I.
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE SIDE.
           PERFORM VARYING W-I FROM 1 BY 1 UNTIL W-I > 10
               GENERATE R-ENTRY
           END-PERFORM.
           TERMINATE SIDE.
           CLOSE PRN.
           STOP RUN.
