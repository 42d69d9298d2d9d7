      * A REPEATED group whose second line is present for one
      * repetition only: the set's first repetition fits on the page,
      * the taller second one does not. The whole set goes on to the
      * next page, below the control heading repeated there; on a
      * report without OR PAGE (kVariants) below FIRST DETAIL.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. REPTALL.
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
       01  R-ENTRY TYPE DETAIL
               REPEATED 2 TIMES WIDTH 10.
           02  LINE PLUS 1.
             03  COLUMN 1  PIC 99 SOURCE W-I.
           02  LINE PLUS 1 PRESENT WHEN W-I = 6.
             03  COLUMN 1  PIC X VALUE "-".
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE SIDE.
           PERFORM VARYING W-I FROM 1 BY 1 UNTIL W-I > 10
               GENERATE R-ENTRY
           END-PERFORM.
           TERMINATE SIDE.
           CLOSE PRN.
           STOP RUN.
