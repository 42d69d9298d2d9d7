      * A STYLE with a condition beside later styled fields of the same
      * line: whether its codes print or not, each later field and its
      * codes stand where the field is placed.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. STYCND.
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
       01  W-I          PIC 9 VALUE 0.
       REPORT SECTION.
       RD  RPT.
       01  D1 TYPE DETAIL LINE PLUS 1.
           02  COLUMN 1 PIC X(3) VALUE "AAA" STYLE WIDE WHEN W-I = 2.
           02  COLUMN 5 PIC X(3) VALUE "BBB" STYLE BOLD.
           02  COLUMN 9 PIC X(3) VALUE "CCC" STYLE WIDE.
       01  D2 TYPE DETAIL LINE PLUS 1.
           02  COLUMN 1 PIC X(3) VALUE "AAA" STYLE WIDE WHEN W-I = 2.
           02  COLUMN 5 PIC X(3) VALUE "BBB" STYLE WIDE WHEN W-I = 1.
           02  COLUMN 9 PIC X(3) VALUE "CCC" STYLE BOLD.
       01  D3 TYPE DETAIL LINE PLUS 1.
           02  COLUMN 1 PIC X(3) VALUE "AAA" STYLE WIDE UNLESS W-I = 3.
           02  COLUMN 5 PIC X(3) VALUE "BBB" STYLE BOLD.
       01  D4 TYPE DETAIL LINE PLUS 1.
           02  COLUMN 1 PIC X(3) VALUE "AAA" STYLE WIDE
                   PRESENT WHEN W-I = 2.
           02  COLUMN 5 PIC X(3) VALUE "BBB" STYLE BOLD.
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE RPT.
           PERFORM VARYING W-I FROM 1 BY 1 UNTIL W-I > 3
               GENERATE D1
               GENERATE D2
               GENERATE D3
               GENERATE D4
           END-PERFORM.
           TERMINATE RPT.
           CLOSE PRN.
           STOP RUN.
