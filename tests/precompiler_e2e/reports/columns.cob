      * COLUMN CENTER and COLUMN RIGHT place a field by its middle or its
      * last position; LINE PLUS 2 leaves a line between the details.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. COLUMNS.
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
       01  W-NAME       PIC X(4).
       REPORT SECTION.
       RD  PLACES
           PAGE LIMIT 20
           HEADING 1
           FIRST DETAIL 3.
       01  TYPE PAGE HEADING LINE 1.
           02  COLUMN CENTER 20 PIC X(6) VALUE "PLACES".
       01  P-LINE TYPE DETAIL LINE PLUS 2.
           02  COLUMN LEFT 1   PIC X(4) SOURCE W-NAME.
           02  COLUMN CENTER 20 PIC X(4) SOURCE W-NAME.
           02  COLUMN RIGHT 40 PIC X(4) SOURCE W-NAME.
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE PLACES.
           MOVE "ABCD" TO W-NAME.
           GENERATE P-LINE.
           MOVE "WXYZ" TO W-NAME.
           GENERATE P-LINE.
           TERMINATE PLACES.
           CLOSE PRN.
           STOP RUN.
