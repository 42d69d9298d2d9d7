      * TYPE CF ALL under CONTROLS ARE FINAL R-CA R-CB: one footing for
      * R-CB, R-CA and FINAL, each with its own totals.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. FOOTALL.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "report.out"
               ORGANIZATION IS LINE SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN
           REPORT IS TOTALS.
       WORKING-STORAGE SECTION.
       01  W-DATA.
           02  FILLER PIC X(7) VALUE "A1B1003".
           02  FILLER PIC X(7) VALUE "A1B2005".
           02  FILLER PIC X(7) VALUE "A2B2007".
       01  W-ROWS REDEFINES W-DATA.
           02  W-ROW OCCURS 3.
               03  CA     PIC XX.
               03  CB     PIC XX.
               03  V      PIC 999.
       01  W-ROW-NOW.
           02  R-CA     PIC XX.
           02  R-CB     PIC XX.
           02  R-V      PIC 999.
       01  K            PIC 9.
       REPORT SECTION.
       RD  TOTALS
           CONTROLS ARE FINAL R-CA R-CB
           PAGE LIMIT 30
           HEADING 1
           FIRST DETAIL 2.
       01  D-LINE TYPE DETAIL LINE PLUS 1.
           02  COLUMN 1  PIC XX SOURCE R-CA.
           02  COLUMN 4  PIC XX SOURCE R-CB.
           02  D-V COLUMN 7  PIC ZZ9 SOURCE R-V.
       01  TYPE CF ALL LINE PLUS 1.
           02  COLUMN 1  PIC X(5) VALUE "TOTAL".
           02  COLUMN 10 PIC ZZ9 SOURCE SUM OF R-V.
           02  COLUMN 15 PIC ZZ9 SOURCE COUNT OF D-V.
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE TOTALS.
           PERFORM VARYING K FROM 1 BY 1 UNTIL K > 3
               MOVE W-ROW(K) TO W-ROW-NOW
               GENERATE D-LINE
           END-PERFORM.
           TERMINATE TOTALS.
           CLOSE PRN.
           STOP RUN.
