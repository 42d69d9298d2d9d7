      * A called program whose report prints the table its caller
      * hands over (LINKAGE SECTION, after an empty WORKING-STORAGE
      * SECTION: the report's data still goes there). The caller also
      * GENERATEs a report of its own without INITIATE: the GENERATE
      * initiates it and prints, and TERMINATE reports run-time error 14.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. CALLER.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT LOG-FILE ASSIGN TO "report.out"
               ORGANIZATION IS LINE SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD  LOG-FILE
           REPORT IS EARLY.
       WORKING-STORAGE SECTION.
       01  W-TABLE.
           02  W-AMOUNT PIC 9(3) OCCURS 3.
       01  W-COUNT      PIC 9 VALUE 3.
       01  W-I          PIC 9 VALUE 0.
       REPORT SECTION.
       RD  EARLY.
       01  EARLY-LINE TYPE DETAIL LINE PLUS 1.
           02  COLUMN 1  PIC X(5) VALUE "EARLY".
       PROCEDURE DIVISION.
           MOVE 125 TO W-AMOUNT (1).
           MOVE 250 TO W-AMOUNT (2).
           MOVE 500 TO W-AMOUNT (3).
           CALL "LISTER" USING W-TABLE W-COUNT W-I.
           OPEN EXTEND LOG-FILE.
           GENERATE EARLY-LINE.
           TERMINATE EARLY.
           CLOSE LOG-FILE.
           STOP RUN.
       END PROGRAM CALLER.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. LISTER.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "report.out"
               ORGANIZATION IS LINE SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN
           REPORT IS AMOUNTS.
       WORKING-STORAGE SECTION.
       LINKAGE SECTION.
       01  L-TABLE.
           02  L-AMOUNT PIC 9(3) OCCURS 3.
       01  L-COUNT      PIC 9.
       01  L-I          PIC 9.
       REPORT SECTION.
       RD  AMOUNTS
           CONTROL IS FINAL
           PAGE LIMIT 8 LINES
           HEADING 1
           FIRST DETAIL 3.
       01  TYPE PAGE HEADING LINE 1.
           02  COLUMN 1  PIC X(7) VALUE "AMOUNTS".
       01  A-LINE TYPE DETAIL LINE PLUS 1.
           02  COLUMN 2  PIC 9 SOURCE L-I.
           02  COLUMN 5  PIC ZZ9 SOURCE L-AMOUNT (L-I).
       01  TYPE CONTROL FOOTING FINAL LINE PLUS 2.
           02  COLUMN 1  PIC X(5) VALUE "TOTAL".
           02  COLUMN 7  PIC 9 SOURCE L-COUNT.
       PROCEDURE DIVISION USING L-TABLE L-COUNT L-I.
           OPEN OUTPUT PRN.
           INITIATE AMOUNTS.
           PERFORM VARYING L-I FROM 1 BY 1 UNTIL L-I > L-COUNT
               GENERATE A-LINE
           END-PERFORM.
           TERMINATE AMOUNTS.
           CLOSE PRN.
           GOBACK.
       END PROGRAM LISTER.
