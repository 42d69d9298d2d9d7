      * A REPORT HEADING on a page of its own (NEXT GROUP NEXT PAGE)
      * with the run's date and time, a PAGE HEADING and PAGE FOOTING
      * on every later page, and a CONTROL HEADING that comes again
      * at the top of each page while its control holds (OR PAGE).
       IDENTIFICATION DIVISION.
       PROGRAM-ID. HEADINGS.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "report.out"
               ORGANIZATION IS LINE SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN
           REPORT IS REGIONS.
       WORKING-STORAGE SECTION.
       01  W-DATA.
           02  FILLER PIC X(9) VALUE "NORTH0001".
           02  FILLER PIC X(9) VALUE "NORTH0002".
           02  FILLER PIC X(9) VALUE "NORTH0003".
           02  FILLER PIC X(9) VALUE "NORTH0004".
           02  FILLER PIC X(9) VALUE "SOUTH0005".
           02  FILLER PIC X(9) VALUE "SOUTH0006".
       01  W-TABLE REDEFINES W-DATA.
           02  W-ROW OCCURS 6.
               03  W-REGION PIC X(5).
               03  W-AMOUNT PIC 9(4).
       01  W-I          PIC 99 VALUE 0.
       01  W-CUR-REGION PIC X(5).
       01  W-CUR-AMOUNT PIC 9(4).
       REPORT SECTION.
       RD  REGIONS
           CONTROL IS W-CUR-REGION
           PAGE LIMIT 8 LINES
           HEADING 1
           FIRST DETAIL 3
           LAST DETAIL 6
           FOOTING 7.
       01  TYPE REPORT HEADING NEXT GROUP NEXT PAGE.
           02  LINE 2  COLUMN 1  PIC X(13) VALUE "REGION REPORT".
           02  LINE 3.
               03  COLUMN 1  PIC X(8) SOURCE CURRENT-DATE.
               03  COLUMN 10 PIC X(6) SOURCE TIME-OF-DAY.
       01  TYPE PAGE HEADING LINE 1.
           02  COLUMN 1  PIC X(4) VALUE "PAGE".
           02  COLUMN 6  PIC Z9 SOURCE PAGE-COUNTER.
       01  TYPE CONTROL HEADING W-CUR-REGION OR PAGE LINE PLUS 1.
           02  COLUMN 1  PIC X(6) VALUE "REGION".
           02  COLUMN 8  PIC X(5) SOURCE W-CUR-REGION.
       01  D-LINE TYPE DETAIL LINE PLUS 1.
           02  COLUMN 3  PIC 9(4) SOURCE W-CUR-AMOUNT.
       01  TYPE PAGE FOOTING LINE 8.
           02  COLUMN 1  PIC X(3) VALUE "---".
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE REGIONS.
           PERFORM VARYING W-I FROM 1 BY 1 UNTIL W-I > 6
               MOVE W-REGION (W-I) TO W-CUR-REGION
               MOVE W-AMOUNT (W-I) TO W-CUR-AMOUNT
               GENERATE D-LINE
           END-PERFORM.
           TERMINATE REGIONS.
           CLOSE PRN.
           STOP RUN.
