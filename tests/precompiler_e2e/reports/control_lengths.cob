      * Control breaks copied by the control move routine (the form the
      * target compiler RL takes): a department name longer than the
      * default control length whose rows differ only past its 80th
      * character, and a packed control of another size under it.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. LENGTHS.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "report.out"
               ORGANIZATION IS LINE SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN
           REPORT IS BY-DEPT.
       WORKING-STORAGE SECTION.
       01  W-DATA.
           02  FILLER PIC X(6) VALUE "A11010".
           02  FILLER PIC X(6) VALUE "A11020".
           02  FILLER PIC X(6) VALUE "A12005".
           02  FILLER PIC X(6) VALUE "B12007".
           02  FILLER PIC X(6) VALUE "B12001".
           02  FILLER PIC X(6) VALUE "B13030".
       01  W-TABLE REDEFINES W-DATA.
           02  W-ROW OCCURS 6.
               03  W-TAIL     PIC X.
               03  W-CODE     PIC 99.
               03  W-AMT      PIC 999.
       01  W-I                PIC 99 VALUE 0.
       01  W-DEPT.
           02  W-HEAD         PIC X(90) VALUE "DEPARTMENT".
           02  W-DEPT-TAIL    PIC X(10).
       01  W-CODE-P           PIC S9(3) COMP-3.
       01  W-AMOUNT           PIC 9(3).
       REPORT SECTION.
       RD  BY-DEPT
           CONTROLS ARE FINAL W-DEPT W-CODE-P
           PAGE LIMIT 40
           HEADING 1
           FIRST DETAIL 1.
       01  D-LINE TYPE DETAIL LINE PLUS 1.
           02  COLUMN 1  PIC X SOURCE W-DEPT-TAIL.
           02  COLUMN 3  PIC 99 SOURCE W-CODE-P.
           02  COLUMN 7  PIC ZZ9 SOURCE W-AMOUNT.
       01  TYPE CONTROL FOOTING W-CODE-P LINE PLUS 1.
           02  COLUMN 3  PIC 99 SOURCE W-CODE-P.
           02  COLUMN 6  PIC ZZZ9 SUM W-AMOUNT.
       01  TYPE CONTROL FOOTING W-DEPT LINE PLUS 1.
           02  COLUMN 1  PIC X SOURCE W-DEPT-TAIL.
           02  COLUMN 6  PIC ZZZ9 SUM W-AMOUNT.
       01  TYPE CONTROL FOOTING FINAL LINE PLUS 2.
           02  COLUMN 1  PIC X(3) VALUE "ALL".
           02  COLUMN 6  PIC ZZZ9 SUM W-AMOUNT.
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE BY-DEPT.
           PERFORM VARYING W-I FROM 1 BY 1 UNTIL W-I > 6
               MOVE W-TAIL (W-I) TO W-DEPT-TAIL
               MOVE W-CODE (W-I) TO W-CODE-P
               MOVE W-AMT (W-I) TO W-AMOUNT
               GENERATE D-LINE
           END-PERFORM.
           TERMINATE BY-DEPT.
           CLOSE PRN.
           STOP RUN.
