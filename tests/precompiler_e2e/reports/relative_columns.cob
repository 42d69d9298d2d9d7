      * Relative columns after a PRESENT WHEN field: the fields after it
      * follow what was printed, the conditional field or the one before
      * it (COLUMN PLUS 1 after ITEM is the next column).
       IDENTIFICATION DIVISION.
       PROGRAM-ID. RELCOLS.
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
       01  W-I          PIC 9 VALUE 0.
       REPORT SECTION.
       RD  PLACES
           LINE LIMIT 40.
       01  P-LINE TYPE DETAIL LINE PLUS 1.
           02  COLUMN 1  PIC X(4) VALUE "ITEM".
           02  COLUMN 6  PIC X(6) VALUE "SHORT"
                   PRESENT WHEN W-I = 2.
           02  COLUMN PLUS 1 PIC X(6) VALUE "MIDDLE".
           02  COLUMN PLUS 2 PIC X(8) VALUE "LASTWORD".
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE PLACES.
           PERFORM VARYING W-I FROM 1 BY 1 UNTIL W-I > 3
               GENERATE P-LINE
           END-PERFORM.
           TERMINATE PLACES.
           CLOSE PRN.
           STOP RUN.
