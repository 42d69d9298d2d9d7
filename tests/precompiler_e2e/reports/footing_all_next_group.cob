      * CF ALL with NEXT GROUP under two controls: the footing of C-B
      * skips its NEXT GROUP at a break of C-A (and at TERMINATE), the
      * footing of C-A keeps it.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. CFALLNG.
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
           02  FILLER PIC X(7) VALUE "A1B1003".
           02  FILLER PIC X(7) VALUE "A1B2005".
           02  FILLER PIC X(7) VALUE "A2B2007".
       01  W-ROWS REDEFINES W-DATA.
           02  W-ROW OCCURS 3.
               03  CA     PIC XX.
               03  CB     PIC XX.
               03  V      PIC 999.
       01  W-ROW-NOW.
           02  C-A      PIC XX.
           02  C-B      PIC XX.
           02  R-V      PIC 999.
       01  K            PIC 9.
       REPORT SECTION.
       RD  RPT
           CONTROLS ARE C-A C-B
           PAGE LIMIT 30 HEADING 1 FIRST DETAIL 2.
       01  D TYPE DETAIL LINE PLUS 1.
           02  COLUMN 1  PIC XX SOURCE C-A.
           02  COLUMN 4  PIC XX SOURCE C-B.
           02  COLUMN 7  PIC ZZ9 SOURCE R-V.
       01  TYPE CF ALL LINE PLUS 1 NEXT GROUP PLUS 1.
           02  COLUMN 1  PIC X(5) VALUE "TOTAL".
           02  COLUMN 10 PIC ZZ9 SOURCE SUM OF R-V.
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE RPT.
           PERFORM VARYING K FROM 1 BY 1 UNTIL K > 3
               MOVE W-ROW(K) TO W-ROW-NOW
               GENERATE D
           END-PERFORM.
           TERMINATE RPT.
           CLOSE PRN.
           STOP RUN.
