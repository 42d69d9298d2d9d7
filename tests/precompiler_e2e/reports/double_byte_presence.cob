      * Double-byte fields under PRESENT WHEN, ABSENT WHEN and OCCURS:
      * the shift bytes print only with their field, each occurrence
      * between its own, and the fields after them keep their columns;
      * a conditional field first on its line, a repeated one on a line
      * whose places are all known before the run.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. DBCSP.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "report.out"
               ORGANIZATION IS LINE SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN
           REPORT IS NAMES.
       WORKING-STORAGE SECTION.
       01  W-I                PIC 9.
       01  W-NAME             PIC X(6).
       01  W-CITIES.
           02  W-CITY         PIC X(4) OCCURS 3.
       REPORT SECTION.
       RD  NAMES.
       01  D-LINE TYPE DETAIL LINE PLUS 1.
           02  COLUMN 1  PIC 9 SOURCE W-I.
           02  COLUMN 3  PIC G(3) SOURCE W-NAME
                   PRESENT WHEN W-I = 2.
           02  COLUMN 7  PIC N(2) VALUE N"xy"
                   ABSENT WHEN W-I = 2.
           02  COLUMN 10 PIC N(2) SOURCE W-CITY (W-K)
                   OCCURS 3 STEP 3 VARYING W-K FROM 1 BY 1.
           02  COLUMN 20 PIC X(3) VALUE "END".
       01  F-LINE TYPE DETAIL LINE PLUS 1.
           02  COLUMN 1  PIC G(3) SOURCE W-NAME
                   PRESENT WHEN W-I = 1.
           02  COLUMN 9  PIC X(3) VALUE "END".
       01  O-LINE TYPE DETAIL LINE PLUS 1.
           02  COLUMN 2  PIC G(2) SOURCE W-CITY (W-J)
                   OCCURS 3 STEP 6 VARYING W-J FROM 1 BY 1.
           02  COLUMN 20 PIC X(3) VALUE "END".
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE NAMES.
           MOVE "ppqqrrsstt99" TO W-CITIES
           MOVE "aabbcc" TO W-NAME
           PERFORM VARYING W-I FROM 1 BY 1 UNTIL W-I > 2
               GENERATE D-LINE
               GENERATE F-LINE
           END-PERFORM.
           GENERATE O-LINE.
           TERMINATE NAMES.
           CLOSE PRN.
           STOP RUN.
