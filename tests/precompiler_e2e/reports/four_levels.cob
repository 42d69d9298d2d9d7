      * Four control levels below FINAL, each footing with the control
      * value and four sums, over short pages: the majors change every
      * 16, 8, 4 and 2 details, so breaks of one to four levels at once
      * fall both inside a page and where a page is full.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. FOURLVL.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "report.out"
               ORGANIZATION IS LINE SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN
           REPORT IS LEVELS.
       WORKING-STORAGE SECTION.
       01  I     PIC 9(4) COMP-5.
       01  C1    PIC 9(4).
       01  C2    PIC 9(4).
       01  C3    PIC 9(4).
       01  C4    PIC 9(4).
       01  W-A   PIC 9.
       01  W-B   PIC 99.
       01  W-C   PIC 999.
       01  W-D   PIC 9(4).
       REPORT SECTION.
       RD  LEVELS
           CONTROLS ARE FINAL C1 C2 C3 C4
           PAGE LIMIT 24
           HEADING 1
           FIRST DETAIL 3
           LAST DETAIL 18
           FOOTING 22.
       01  TYPE PAGE HEADING LINE 1.
           02  COLUMN 1  PIC X(6) VALUE "LEVELS".
           02  COLUMN 10 PIC ZZ9 SOURCE PAGE-COUNTER.
       01  D-LINE TYPE DETAIL LINE PLUS 1.
           02  COLUMN 1  PIC 9(4) SOURCE I.
           02  COLUMN 10 PIC 9 SOURCE W-A.
           02  COLUMN 15 PIC Z9 SOURCE W-B.
           02  COLUMN 20 PIC ZZ9 SOURCE W-C.
           02  COLUMN 25 PIC ZZZ9 SOURCE W-D.
       01  TYPE CONTROL FOOTING C1 LINE PLUS 1.
           02  COLUMN 1  PIC X(3) VALUE "C1=".
           02  COLUMN 4  PIC Z9 SOURCE C1.
           02  COLUMN 9  PIC ZZ9 SUM W-A.
           02  COLUMN 14 PIC ZZ9 SUM W-B.
           02  COLUMN 19 PIC ZZZ9 SUM W-C.
           02  COLUMN 24 PIC ZZZZ9 SUM W-D.
       01  TYPE CONTROL FOOTING C2 LINE PLUS 1.
           02  COLUMN 2  PIC X(3) VALUE "C2=".
           02  COLUMN 5  PIC Z9 SOURCE C2.
           02  COLUMN 9  PIC ZZ9 SUM W-A.
           02  COLUMN 14 PIC ZZ9 SUM W-B.
           02  COLUMN 19 PIC ZZZ9 SUM W-C.
           02  COLUMN 24 PIC ZZZZ9 SUM W-D.
       01  TYPE CONTROL FOOTING C3 LINE PLUS 1.
           02  COLUMN 3  PIC X(3) VALUE "C3=".
           02  COLUMN 6  PIC Z9 SOURCE C3.
           02  COLUMN 9  PIC ZZ9 SUM W-A.
           02  COLUMN 14 PIC ZZ9 SUM W-B.
           02  COLUMN 19 PIC ZZZ9 SUM W-C.
           02  COLUMN 24 PIC ZZZZ9 SUM W-D.
       01  TYPE CONTROL FOOTING C4 LINE PLUS 1.
           02  COLUMN 4  PIC X(3) VALUE "C4=".
           02  COLUMN 7  PIC Z9 SOURCE C4.
           02  COLUMN 9  PIC ZZ9 SUM W-A.
           02  COLUMN 14 PIC ZZ9 SUM W-B.
           02  COLUMN 19 PIC ZZZ9 SUM W-C.
           02  COLUMN 24 PIC ZZZZ9 SUM W-D.
       01  TYPE CONTROL FOOTING FINAL LINE PLUS 2.
           02  COLUMN 1  PIC X(5) VALUE "TOTAL".
           02  COLUMN 9  PIC ZZ9 SUM W-A.
           02  COLUMN 14 PIC ZZ9 SUM W-B.
           02  COLUMN 19 PIC ZZZ9 SUM W-C.
           02  COLUMN 24 PIC ZZZZ9 SUM W-D.
       01  TYPE PAGE FOOTING LINE 24.
           02  COLUMN 1  PIC X(4) VALUE "PAGE".
           02  COLUMN 6  PIC ZZ9 SOURCE PAGE-COUNTER.
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE LEVELS.
           PERFORM VARYING I FROM 1 BY 1 UNTIL I > 20
               DIVIDE I BY 16 GIVING C1
               DIVIDE I BY 8 GIVING C2
               DIVIDE I BY 4 GIVING C3
               DIVIDE I BY 2 GIVING C4
               MOVE I TO W-A W-B W-C W-D
               GENERATE D-LINE
           END-PERFORM.
           TERMINATE LEVELS.
           CLOSE PRN.
           STOP RUN.
