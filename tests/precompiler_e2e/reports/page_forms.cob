      * Page regions in their longer forms: PAGE without LIMIT and
      * LINES, its sub-phrases after the CONTROL clause, LAST DE and a
      * FOOTING relative to LAST DETAIL (PLUS 2 from line 7: line 9); a
      * second report on the file whose HEADING lies below its FIRST
      * DETAIL, which moves down to line 3. The source has no
      * CONFIGURATION SECTION and its WORKING-STORAGE SECTION follows
      * the REPORT SECTION.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. PAGEFORM.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "report.out"
               ORGANIZATION IS LINE SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN
           REPORTS ARE REGIONS, RECAP.
       REPORT SECTION.
       RD  REGIONS
           PAGE 10
           CONTROLS ARE FINAL, W-REGION
           HEADING 1
           FIRST DETAIL 3
           LAST DE 7
           FOOTING PLUS 2.
       01  TYPE PAGE HEADING LINE 1.
           02  COLUMN 1  PIC X(7) VALUE "REGIONS".
           02  COLUMN 10 PIC Z9 SOURCE PAGE-COUNTER.
       01  D-LINE TYPE DETAIL LINE PLUS 1.
           02  COLUMN 3  PIC X SOURCE W-REGION.
           02  COLUMN 6  PIC Z9 SOURCE W-AMT.
       01  TYPE CONTROL FOOTING W-REGION LINE PLUS 1.
           02  COLUMN 1  PIC X(3) VALUE "SUM".
           02  COLUMN 6  PIC Z9 SUM W-AMT.
       01  TYPE CONTROL FOOTING FINAL LINE PLUS 1.
           02  COLUMN 1  PIC X(5) VALUE "TOTAL".
           02  COLUMN 6  PIC ZZ9 SUM W-AMT.
       01  TYPE PAGE FOOTING LINE 10.
           02  COLUMN 1  PIC X(3) VALUE "END".
           02  COLUMN 5  PIC Z9 SOURCE PAGE-COUNTER.
       RD  RECAP
           PAGE LIMIT 6 LINES
           HEADING 3
           FIRST DETAIL 2
           LAST DETAIL 5
           FOOTING 6.
       01  R-LINE TYPE DETAIL LINE PLUS 1.
           02  COLUMN 3  PIC Z9 SOURCE W-AMT.
       WORKING-STORAGE SECTION.
       01  W-I          PIC 99.
       01  W-CODES      PIC X(6) VALUE "AAABBC".
       01  FILLER REDEFINES W-CODES.
           02  W-CODE   PIC X OCCURS 6.
       01  W-REGION     PIC X.
       01  W-AMT        PIC 99.
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE REGIONS.
           PERFORM VARYING W-I FROM 1 BY 1 UNTIL W-I > 6
               MOVE W-CODE (W-I) TO W-REGION
               MOVE W-I TO W-AMT
               GENERATE D-LINE
           END-PERFORM.
           TERMINATE REGIONS.
           INITIATE RECAP.
           PERFORM VARYING W-AMT FROM 1 BY 1 UNTIL W-AMT > 4
               GENERATE R-LINE
           END-PERFORM.
           TERMINATE RECAP.
           CLOSE PRN.
           STOP RUN.
