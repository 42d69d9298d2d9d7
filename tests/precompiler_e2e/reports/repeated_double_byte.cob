      * Repeated double-byte and styled fields at fixed places, then a
      * field under PRESENT WHEN: the fields after it follow the last
      * column printed, whatever bytes the shift characters, the second
      * bytes and the codes took before.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. DBCSREP.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "report.out"
               ORGANIZATION IS LINE SEQUENTIAL
               TYPE IS LASER.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN REPORT IS RPT.
       WORKING-STORAGE SECTION.
       01  W-CITY       PIC X(2) VALUE "pq".
       01  W-F          PIC 9 VALUE 1.
       REPORT SECTION.
       RD  RPT.
       01  D TYPE DETAIL.
           02  LINE PLUS 1.
               03  COLUMN 1 PIC X(2) VALUE "AB".
               03  COLUMN PLUS 1 PIC N SOURCE W-CITY OCCURS 3 STEP 3.
               03  COLUMN PLUS 1 PIC X(2) VALUE "st"
                   PRESENT WHEN W-F = 1.
               03  COLUMN PLUS 1 PIC X(3) VALUE "END".
           02  LINE PLUS 1.
               03  COLUMN 1 PIC X(2) VALUE "CD".
               03  COLUMN PLUS 1 PIC N(2) SOURCE W-CITY OCCURS 2.
               03  COLUMN PLUS 1 PIC X(2) VALUE "st"
                   PRESENT WHEN W-F = 1.
               03  COLUMN PLUS 1 PIC X(3) VALUE "END".
           02  LINE PLUS 1.
               03  COLUMN 1 PIC X(2) VALUE "EF".
               03  COLUMN PLUS 1 PIC X VALUE "R" STYLE UNDERLINE
                   OCCURS 2.
               03  COLUMN PLUS 1 PIC X(2) VALUE "st"
                   PRESENT WHEN W-F = 1.
               03  COLUMN PLUS 1 PIC X(3) VALUE "END".
           02  LINE PLUS 1.
               03  COLUMN 1 PIC X(2) VALUE "GH".
               03  COLUMN 6 PIC N(2) SOURCE W-CITY.
               03  COLUMN 9 PIC N SOURCE W-CITY STYLE BOLD.
               03  COLUMN PLUS 1 PIC X(2) VALUE "st"
                   PRESENT WHEN W-F = 1.
               03  COLUMN PLUS 1 PIC X(3) VALUE "END".
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE RPT.
           GENERATE D.
           MOVE 0 TO W-F.
           GENERATE D.
           TERMINATE RPT.
           CLOSE PRN.
           STOP RUN.
