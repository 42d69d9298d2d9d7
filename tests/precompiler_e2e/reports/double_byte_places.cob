      * A double-byte field at the places of a COLUMN list, with and
      * without PRESENT WHEN, beside the same field repeated with STEP:
      * each place between shift bytes of its own, at its column.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. DBPLACES.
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
       01  W-I PIC 9 VALUE 0.
       01  W-CITIES.
           02  W-CITY         PIC X(4) OCCURS 3.
       REPORT SECTION.
       RD  R.
       01  D1 TYPE DETAIL LINE PLUS 1.
           02  COLUMN 1 PIC 9 SOURCE W-I.
           02  COLUMN 3 8 PIC N(2) SOURCE W-CITY (1) W-CITY (2).
           02  COLUMN 13 PIC X VALUE "|".
       01  D2 TYPE DETAIL LINE PLUS 1.
           02  COLUMN 1 PIC 9 SOURCE W-I.
           02  COLUMN 3 8 PIC N(2) SOURCE W-CITY (1) W-CITY (2)
               PRESENT WHEN W-I = 2.
           02  COLUMN 13 PIC X VALUE "|".
       01  D3 TYPE DETAIL LINE PLUS 1.
           02  COLUMN 1 PIC 9 SOURCE W-I.
           02  COLUMN 3 PIC N(2) SOURCE W-CITY (R-J) OCCURS 2 STEP 5
               VARYING R-J PRESENT WHEN W-I = 2.
           02  COLUMN 13 PIC X VALUE "|".
       PROCEDURE DIVISION.
           MOVE "ppqqrrsstt99" TO W-CITIES
           OPEN OUTPUT PRN.
           INITIATE R.
           PERFORM VARYING W-I FROM 1 BY 1 UNTIL W-I > 2
               GENERATE D1 GENERATE D2 GENERATE D3
           END-PERFORM.
           TERMINATE R.
           CLOSE PRN.
           STOP RUN.
