      * Codes and shift bytes that one occurrence of a repeated field
      * prints and another leaves out: a STYLE under a condition on the
      * occurrence counter, a styled field and a double-byte field under
      * PRESENT WHEN on it. Each occurrence keeps its STEP, its codes
      * around it only when they print, and the bar its column.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. OCCCODES.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "report.out"
               ORGANIZATION IS LINE SEQUENTIAL
               TYPE IS LASER.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN
           REPORT IS R.
       WORKING-STORAGE SECTION.
       01  W-I PIC 9 VALUE 0.
       01  W-T.
           05 W-E PIC 9 OCCURS 3.
       01  W-CITIES.
           02  W-CITY         PIC X(4) OCCURS 3.
       REPORT SECTION.
       RD  R.
       01  D1 TYPE DETAIL LINE PLUS 1.
           02  COLUMN 1 PIC 9 SOURCE W-I.
           02  COLUMN 3 PIC 9 SOURCE W-E (R-J) OCCURS 3 STEP 2
               VARYING R-J STYLE BOLD WHEN R-J NOT = W-I.
           02  COLUMN 10 PIC X VALUE "|".
       01  D2 TYPE DETAIL LINE PLUS 1.
           02  COLUMN 1 PIC 9 SOURCE W-I.
           02  COLUMN 3 PIC 9 SOURCE W-E (R-K) OCCURS 3 STEP 2
               VARYING R-K PRESENT WHEN R-K NOT = W-I STYLE BOLD.
           02  COLUMN 10 PIC X VALUE "|".
       01  D3 TYPE DETAIL LINE PLUS 1.
           02  COLUMN 1 PIC 9 SOURCE W-I.
           02  COLUMN 3 PIC N(2) SOURCE W-CITY (R-L) OCCURS 3 STEP 3
               VARYING R-L PRESENT WHEN R-L NOT = W-I.
           02  COLUMN 13 PIC X VALUE "|".
       PROCEDURE DIVISION.
           MOVE "123" TO W-T.
           MOVE "ppqqrrsstt99" TO W-CITIES
           OPEN OUTPUT PRN.
           INITIATE R.
           PERFORM VARYING W-I FROM 1 BY 1 UNTIL W-I > 3
               GENERATE D1
               GENERATE D2
               GENERATE D3
           END-PERFORM.
           TERMINATE R.
           CLOSE PRN.
           STOP RUN.
