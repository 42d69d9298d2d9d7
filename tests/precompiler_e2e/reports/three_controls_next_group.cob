      * One footing for C-B and C-C with NEXT GROUP: each run for a
      * control skips it when the break is of a higher control.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. CFTHREE.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "report.out"
               ORGANIZATION IS LINE SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN
           REPORT IS RPT.
       WORKING-STORAGE SECTION.
       01  W-DATA.
           02  FILLER PIC X(9) VALUE "A1B1C1003".
           02  FILLER PIC X(9) VALUE "A1B1C2005".
           02  FILLER PIC X(9) VALUE "A1B2C2007".
           02  FILLER PIC X(9) VALUE "A2B2C2009".
       01  W-ROWS REDEFINES W-DATA.
           02  W-ROW OCCURS 4 PIC X(9).
       01  W-ROW-NOW.
           02  C-A      PIC XX.
           02  C-B      PIC XX.
           02  C-C      PIC XX.
           02  R-V      PIC 999.
       01  K            PIC 9.
       REPORT SECTION.
       RD  RPT
           CONTROLS ARE C-A C-B C-C
           PAGE LIMIT 30 HEADING 1 FIRST DETAIL 2.
       01  D TYPE DETAIL LINE PLUS 1.
           02  COLUMN 1  PIC XX SOURCE C-A.
           02  COLUMN 4  PIC XX SOURCE C-B.
           02  COLUMN 7  PIC XX SOURCE C-C.
           02  COLUMN 10 PIC ZZ9 SOURCE R-V.
       01  TYPE CF C-B C-C LINE PLUS 1 NEXT GROUP PLUS 1.
           02  COLUMN 1  PIC X(5) VALUE "TOTAL".
           02  COLUMN 10 PIC ZZ9 SOURCE SUM OF R-V.
       01  TYPE CF C-A LINE PLUS 1.
           02  COLUMN 1  PIC X(7) VALUE "A-TOTAL".
           02  COLUMN 10 PIC ZZ9 SUM R-V.
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE RPT.
           PERFORM VARYING K FROM 1 BY 1 UNTIL K > 4
               MOVE W-ROW(K) TO W-ROW-NOW
               GENERATE D
           END-PERFORM.
           TERMINATE RPT.
           CLOSE PRN.
           STOP RUN.
