      * SUM clauses and SUM terms among the presence alternatives of an
      * entry: each gets its counter, which adds every DETAIL and is set
      * back to zero when the entry is printed, whichever alternative it
      * printed. The entry's own SUM after the alternatives counts too;
      * a repeated entry has a counter per occurrence.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. SUMALT.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "report.out"
               ORGANIZATION IS LINE SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN
           REPORT IS R1.
       WORKING-STORAGE SECTION.
       01  W-K     PIC X.
       01  W-X     PIC 99.
       01  W-Y     PIC 9.
       01  W-I     PIC 9.
       01  W-V     PIC X(24) VALUE "A101A202B307B408C509C604".
       01  FILLER REDEFINES W-V.
           02  W-E OCCURS 6.
               03  W-EK PIC X.
               03  W-EX PIC 99.
               03  W-EY PIC 9.
       REPORT SECTION.
       RD  R1 CONTROLS ARE FINAL W-K.
       01  DL TYPE DETAIL LINE PLUS 1.
           02  COLUMN 1 PIC X SOURCE W-K.
           02  COLUMN 3 PIC 99 SOURCE W-X.
           02  COLUMN 6 PIC 9 SOURCE W-Y.
       01  TYPE CONTROL FOOTING W-K LINE PLUS 1.
           02  COLUMN 1 PIC X SOURCE W-K.
           02  COLUMN 3 PIC ZZ9
               SUM W-X PRESENT WHEN W-K = "B"
               SOURCE W-Y.
           02  COLUMN 7 PIC ZZ9
               SOURCE SUM W-X PRESENT WHEN W-K = "A"
               SOURCE W-Y.
           02  COLUMN 11 PIC ZZ9
               SOURCE W-Y PRESENT WHEN W-K = "C"
               SUM W-Y.
           02  COLUMN 15 PIC ZZ9
               SUM W-X PRESENT WHEN W-K = "A"
               SUM W-Y.
           02  COLUMN 19 PIC ZZ9
               SUM W-Y PRESENT WHEN W-K = "B"
               SOURCE W-Y PRESENT WHEN W-K NOT = "B".
           02  COLUMN 23 PIC ZZ9 OCCURS 2 STEP 4
               SUM W-X PRESENT WHEN W-K = "B"
               SOURCE W-Y.
       01  TYPE CONTROL FOOTING FINAL LINE PLUS 1.
           02  COLUMN 1 PIC X(3) VALUE "ALL".
           02  COLUMN 5 PIC ZZ9 SUM W-X.
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE R1.
           PERFORM VARYING W-I FROM 1 BY 1 UNTIL W-I > 6
               MOVE W-EK (W-I) TO W-K
               MOVE W-EX (W-I) TO W-X
               MOVE W-EY (W-I) TO W-Y
               GENERATE DL
           END-PERFORM.
           TERMINATE R1.
           CLOSE PRN.
           STOP RUN.
