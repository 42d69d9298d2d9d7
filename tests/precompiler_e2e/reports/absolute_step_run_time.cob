      * A field repeated with STEP from an absolute column after a field
      * under PRESENT WHEN (the line's columns counted at run time): what
      * follows it relatively starts after its last occurrence.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. ABSSTEP.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "report.out"
               ORGANIZATION IS LINE SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN REPORT IS RPT.
       WORKING-STORAGE SECTION.
       01  W-F          PIC 9 VALUE 1.
       01  W-N          PIC 9 VALUE 2.
       REPORT SECTION.
       RD  RPT.
       01  D TYPE DETAIL.
           02  LINE PLUS 1.
               03  COLUMN 1 PIC X(2) VALUE "AB".
               03  COLUMN 4 PIC X VALUE "c" PRESENT WHEN W-F = 1.
               03  COLUMN 7 PIC X(2) VALUE "FY" OCCURS 2 STEP 4.
               03  COLUMN PLUS 2 PIC 9 SOURCE W-N.
               03  OCCURS 2 STEP 8.
                   04  COLUMN PLUS 2 PIC 9 SOURCE W-N
                       OCCURS 3 STEP 3.
               03  COLUMN PLUS 1 PIC X(3) VALUE "END".
           02  LINE PLUS 1.
               03  COLUMN 1 PIC X(2) VALUE "CD".
               03  COLUMN 4 PIC X VALUE "c" PRESENT WHEN W-F = 1.
               03  COLUMN 7 PIC X(2) VALUE "GH"
                   OCCURS 1 TO 3 DEPENDING W-N STEP 3.
               03  COLUMN PLUS 1 PIC X(3) VALUE "END".
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE RPT.
           GENERATE D.
           MOVE 0 TO W-F.
           MOVE 3 TO W-N.
           GENERATE D.
           TERMINATE RPT.
           CLOSE PRN.
           STOP RUN.
