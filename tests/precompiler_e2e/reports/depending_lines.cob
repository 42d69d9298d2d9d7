      * A DETAIL group whose lines per occurrence stand on the
      * OCCURS entry itself: one line each, 1 TO 5 of them DEPENDING
      * ON the number of parts, after a line PRESENT WHEN there is a
      * note. The group goes on the page only when all its lines, the
      * least occurrence among them, fit above LAST DETAIL 8; a count
      * out of range prints the most.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. DEPLINES.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "report.out"
               ORGANIZATION IS LINE SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN
           REPORT IS FITS.
       WORKING-STORAGE SECTION.
       01  W-DATA.
           02  FILLER PIC X(12) VALUE "ALPHA      2".
           02  FILLER PIC X(12) VALUE "BETA NOTE-B1".
           02  FILLER PIC X(12) VALUE "GAMMA      1".
           02  FILLER PIC X(12) VALUE "DELTANOTE-D3".
           02  FILLER PIC X(12) VALUE "EPSIL      2".
           02  FILLER PIC X(12) VALUE "ZETA       1".
           02  FILLER PIC X(12) VALUE "ETA        0".
           02  FILLER PIC X(12) VALUE "THETA      9".
       01  W-TABLE REDEFINES W-DATA.
           02  W-ROW OCCURS 8.
               03  W-NAME-IN  PIC X(5).
               03  W-NOTE-IN  PIC X(6).
               03  W-N-IN     PIC 9.
       01  W-I          PIC 99 VALUE 0.
       01  W-NAME       PIC X(5).
       01  W-NOTE       PIC X(6).
       01  W-N          PIC 9.
       REPORT SECTION.
       RD  FITS
           PAGE LIMIT 10 LINES
           HEADING 1
           FIRST DETAIL 3
           LAST DETAIL 8.
       01  TYPE PAGE HEADING LINE 1.
           02  COLUMN 1  PIC X(4) VALUE "PAGE".
           02  COLUMN 6  PIC 9 SOURCE PAGE-COUNTER.
       01  D-ENTRY TYPE DETAIL.
           02  LINE PLUS 1.
               03  COLUMN 1  PIC X(5) SOURCE W-NAME.
           02  LINE PLUS 1 PRESENT WHEN W-NOTE NOT = SPACES.
               03  COLUMN 3  PIC X(6) SOURCE W-NOTE.
           02  LINE PLUS 1 OCCURS 1 TO 5 DEPENDING ON W-N.
               03  COLUMN 5  PIC X(4) VALUE "PART".
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE FITS.
           PERFORM VARYING W-I FROM 1 BY 1 UNTIL W-I > 8
               MOVE W-NAME-IN (W-I) TO W-NAME
               MOVE W-NOTE-IN (W-I) TO W-NOTE
               MOVE W-N-IN (W-I) TO W-N
               GENERATE D-ENTRY
           END-PERFORM.
           TERMINATE FITS.
           CLOSE PRN.
           STOP RUN.
