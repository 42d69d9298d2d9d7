      * VALUE lists over COLUMN lists without PICTURE: each place is as
      * wide as its own literal, so places closer together than the
      * widest literal print side by side; also over an OCCURS with
      * STEP, and with fields after the places.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. VALPLC.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "report.out"
               ORGANIZATION IS LINE SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN
           REPORT IS PLACES.
       WORKING-STORAGE SECTION.
       01  W-N          PIC 99 VALUE 42.
       REPORT SECTION.
       RD  PLACES.
       01  D-PLACES TYPE DETAIL.
           02  LINE PLUS 1.
               03  COLUMN 3 5 VALUE 'X' 'YYYY'.
           02  LINE PLUS 1.
               03  COLUMN 1 3 9 VALUE "AB" "CCCCC" "D".
               03  COLUMN 12 PIC 99 SOURCE W-N.
           02  LINE PLUS 1.
               03  COLUMN 2 VALUE "E" "FFF" OCCURS 2 STEP 2.
               03  COLUMN PLUS 1 VALUE "G".
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE PLACES.
           GENERATE D-PLACES.
           TERMINATE PLACES.
           CLOSE PRN.
           STOP RUN.
