      * Fields repeated with STEP inside group entries repeated with STEP
      * across a line, where one occurrence of the group is narrower than
      * the STEP times OCCURS of the field inside it (each field is placed
      * at its own column): subscripts by VARYING counters, a program item
      * and literals, VALUE fields, a field present on one GENERATE only,
      * fields after the group, the inner field summed in a footing; and a
      * group whose STEP holds its field's occurrences on a line placed at
      * run time (a repeated GROUP INDICATE field before it).
       IDENTIFICATION DIVISION.
       PROGRAM-ID. ACRINNER.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "report.out"
               ORGANIZATION IS LINE SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN REPORT IS RPT.
       WORKING-STORAGE SECTION.
       01  W-TABLE      PIC X(9) VALUE "123456789".
       01  W-TABLE-R REDEFINES W-TABLE.
           02  W-T2-ROW OCCURS 3.
               03  W-T2 PIC 9 OCCURS 3.
       01  W-K          PIC 9 VALUE 1.
       01  W-I          PIC 9 VALUE 2.
       REPORT SECTION.
       RD  RPT PAGE LIMIT 20 HEADING 1 FIRST DETAIL 2 LAST DETAIL 18
           FOOTING 19.
       01  D TYPE DETAIL.
           02  LINE PLUS 1.
               03  COLUMN 1 PIC X(2) VALUE "AB".
               03  OCCURS 3 STEP 5 VARYING R-H.
                   04  D-V COLUMN PLUS 1 PIC 9 OCCURS 3 STEP 2
                       SOURCE W-T2(R-H, R-V) VARYING R-V.
           02  LINE PLUS 1.
               03  COLUMN 1 PIC X(5) VALUE "ROW 2".
               03  OCCURS 3 STEP 5.
                   04  COLUMN 6 PIC 9 OCCURS 3 STEP 2
                       SOURCE W-T2(W-I, R-W) VARYING R-W.
           02  LINE PLUS 1.
               03  COLUMN 1 PIC X(2) VALUE "CD".
               03  OCCURS 2 STEP 8.
                   04  COLUMN PLUS 1 PIC X VALUE "<".
                   04  COLUMN PLUS 1 PIC 9 SOURCE W-T2(3, 1)
                       OCCURS 3 STEP 3.
               03  COLUMN PLUS 1 PIC X(3) VALUE "END".
           02  LINE PLUS 1.
               03  COLUMN 1 PIC X(2) VALUE "EF".
               03  OCCURS 2 STEP 5 VARYING R-H.
                   04  COLUMN PLUS 1 PIC 9 OCCURS 3 STEP 2
                       SOURCE W-T2(R-H, R-V) VARYING R-V
                       PRESENT WHEN W-K = 1.
               03  COLUMN 14 PIC X(2) VALUE "GH".
           02  LINE PLUS 1.
               03  COLUMN 1 PIC X(2) VALUE "IJ".
               03  OCCURS 3 STEP 5.
                   04  COLUMN PLUS 1 PIC X VALUE "*" OCCURS 3 STEP 2.
           02  LINE PLUS 1.
               03  COLUMN 1 PIC 9 SOURCE W-T2(1, R-W) OCCURS 2 STEP 2
                   VARYING R-W GROUP INDICATE.
               03  OCCURS 3 STEP 4 VARYING R-H.
                   04  COLUMN 7 PIC 9 OCCURS 2 STEP 1
                       SOURCE W-T2(R-H, R-V) VARYING R-V.
       01  TYPE CONTROL FOOTING FINAL.
           02  LINE PLUS 1.
               03  COLUMN 1 PIC X(5) VALUE "TOTAL".
               03  COLUMN 7 PIC 999 SUM D-V.
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE RPT.
           GENERATE D.
           MOVE 2 TO W-K.
           MOVE "111222333" TO W-TABLE.
           GENERATE D.
           TERMINATE RPT.
           CLOSE PRN.
           DISPLAY "W-K " W-K " W-I " W-I.
           STOP RUN.
