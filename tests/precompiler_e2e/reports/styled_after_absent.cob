      * A styled field after repeated fields that are absent on some
      * lines (GROUP INDICATE, PRESENT WHEN): it stays at its column,
      * whole, on every line.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. STYABS.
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
       01  W-TABLE      PIC X(4) VALUE "1234".
       01  W-TABLE-R REDEFINES W-TABLE.
           02  W-T      PIC 99 OCCURS 2.
       01  W-C          PIC X VALUE "C".
       01  W-K          PIC 9 VALUE 1.
       REPORT SECTION.
       RD  RPT PAGE LIMIT 20 HEADING 1 FIRST DETAIL 2 LAST DETAIL 18.
       01  D TYPE DETAIL.
           02  LINE PLUS 1.
               03  COLUMN 3 PIC 99 SOURCE W-T(R-V) OCCURS 2 STEP 2
                   VARYING R-V GROUP INDICATE.
               03  COLUMN 9 PIC X VALUE "Z".
               03  COLUMN 12 PIC X SOURCE W-C STYLE UNDER.
       01  P TYPE DETAIL.
           02  LINE PLUS 1.
               03  COLUMN 1 PIC X VALUE "P".
               03  COLUMN 3 PIC XX VALUE "AB" OCCURS 2 STEP 3
                   PRESENT WHEN W-K = 1.
               03  COLUMN 10 PIC X SOURCE W-C STYLE UNDER.
               03  COLUMN 13 PIC X VALUE "E".
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE RPT.
           GENERATE D.
           GENERATE D.
           GENERATE P.
           MOVE 2 TO W-K.
           MOVE "D" TO W-C.
           GENERATE P.
           GENERATE D.
           TERMINATE RPT.
           CLOSE PRN.
           STOP RUN.
