      * A repeated GROUP INDICATE field (a condition on each occurrence)
      * before an absolute column, the line ending one column short of
      * LINE LIMIT: the indicated field cannot reach past the absolute
      * one, so the line fits.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. GIABS.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "report.out"
               ORGANIZATION IS LINE SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN
           REPORT IS R.
       WORKING-STORAGE SECTION.
       01  W-F PIC 9 VALUE 0.
       01  W-B PIC 9 VALUE 2.
       REPORT SECTION.
       RD  R LINE LIMIT 33 PAGE LIMIT 20.
       01  D1 TYPE DETAIL LINE PLUS 1.
           02  COLUMN 3 PIC 9 SOURCE W-F OCCURS 3 STEP 3
               GROUP INDICATE.
           02  COLUMN 26 PIC X(4) VALUE "MRHS".
           02  COLUMN PLUS 1 PIC Z(2)9 SOURCE W-B.
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE R.
           GENERATE D1.
           MOVE 1 TO W-F.
           GENERATE D1.
           TERMINATE R.
           CLOSE PRN.
           STOP RUN.
