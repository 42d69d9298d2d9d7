      * Groups repeated across a line whose fields are placed at run time
      * (their STEP is narrower than the occurrences of the field inside
      * them), after fields at fixed places that the line's record repeats:
      * an absolute or relative field repeated with STEP, a repeated group,
      * a COLUMN list, a field repeated with GROUP INDICATE; a second such
      * group and fields after them. A field present on the first GENERATE
      * only stands before them, so the line is already placed by its
      * column counter when the repetitions are written.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. ACRFIXED.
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
       01  W-A          PIC 999 VALUE 42.
       REPORT SECTION.
       RD  RPT PAGE LIMIT 30 HEADING 1 FIRST DETAIL 2 LAST DETAIL 28
           FOOTING 29.
       01  D TYPE DETAIL.
           02  LINE PLUS 1.
               03  COLUMN 1 PIC X VALUE "A".
               03  COLUMN PLUS 1 PIC 9 SOURCE W-K PRESENT WHEN W-K = 1
                   SOURCE W-A.
               03  COLUMN 5 PIC ZZ9 SOURCE W-A OCCURS 3 STEP 5.
               03  OCCURS 3 STEP 5 VARYING R-H.
                   04  COLUMN PLUS 2 PIC 9 SOURCE W-T2(R-H, R-V)
                       OCCURS 2 STEP 3 VARYING R-V.
           02  LINE PLUS 1.
               03  COLUMN 1 PIC X VALUE "G".
               03  COLUMN PLUS 1 PIC X VALUE "P" PRESENT WHEN W-K = 1.
               03  COLUMN 3 PIC ZZ9 SOURCE W-A OCCURS 3 STEP 5.
               03  OCCURS 3 STEP 5 VARYING R-H.
                   04  COLUMN PLUS 2 PIC 9 SOURCE W-T2(R-H, R-V)
                       OCCURS 2 STEP 3 VARYING R-V.
           02  LINE PLUS 1.
               03  COLUMN 1 PIC X VALUE "B".
               03  COLUMN PLUS 1 PIC X VALUE "P" PRESENT WHEN W-K = 1.
               03  COLUMN PLUS 2 PIC ZZ9 SOURCE W-A OCCURS 3 STEP 5.
               03  OCCURS 3 STEP 5 VARYING R-H.
                   04  COLUMN PLUS 2 PIC 9 SOURCE W-T2(R-H, R-V)
                       OCCURS 2 STEP 3 VARYING R-V.
           02  LINE PLUS 1.
               03  COLUMN 1 PIC X VALUE "C".
               03  COLUMN PLUS 1 PIC X VALUE "P" PRESENT WHEN W-K = 1.
               03  OCCURS 2 STEP 6.
                   04  COLUMN 3 PIC ZZ9 SOURCE W-A.
                   04  COLUMN PLUS 1 PIC X VALUE "*".
               03  OCCURS 3 STEP 5 VARYING R-H.
                   04  COLUMN PLUS 2 PIC 9 SOURCE W-T2(R-H, R-V)
                       OCCURS 2 STEP 3 VARYING R-V.
           02  LINE PLUS 1.
               03  COLUMN 1 PIC X VALUE "D".
               03  COLUMN PLUS 1 PIC X VALUE "P" PRESENT WHEN W-K = 1.
               03  COLUMN 3 9 15 PIC ZZ9 SOURCE W-A.
               03  OCCURS 3 STEP 5 VARYING R-H.
                   04  COLUMN PLUS 2 PIC 9 SOURCE W-T2(R-H, R-V)
                       OCCURS 2 STEP 3 VARYING R-V.
           02  LINE PLUS 1.
               03  COLUMN 1 PIC X VALUE "E".
               03  COLUMN PLUS 1 PIC X VALUE "P" PRESENT WHEN W-K = 1.
               03  COLUMN 3 PIC ZZ9 SOURCE W-A OCCURS 3 STEP 5.
               03  OCCURS 3 STEP 5 VARYING R-H.
                   04  COLUMN 20 PIC 9 SOURCE W-T2(R-H, R-V)
                       OCCURS 2 STEP 3 VARYING R-V.
           02  LINE PLUS 1.
               03  COLUMN 1 PIC X VALUE "F".
               03  COLUMN PLUS 1 PIC X VALUE "P" PRESENT WHEN W-K = 1.
               03  COLUMN 3 PIC ZZ9 SOURCE W-A OCCURS 2 STEP 5.
               03  OCCURS 3 STEP 5 VARYING R-H.
                   04  COLUMN PLUS 2 PIC 9 SOURCE W-T2(R-H, R-V)
                       OCCURS 2 STEP 3 VARYING R-V.
               03  OCCURS 2 STEP 4 VARYING R-H.
                   04  COLUMN PLUS 1 PIC 9 SOURCE W-T2(R-H, R-V)
                       OCCURS 2 STEP 3 VARYING R-V.
               03  COLUMN PLUS 1 PIC X VALUE "Z".
           02  LINE PLUS 1.
               03  COLUMN 1 PIC 9 SOURCE W-T2(1, R-W) OCCURS 2 STEP 2
                   VARYING R-W GROUP INDICATE.
               03  COLUMN 6 PIC ZZ9 SOURCE W-A OCCURS 2 STEP 5.
               03  OCCURS 3 STEP 5 VARYING R-H.
                   04  COLUMN PLUS 2 PIC 9 SOURCE W-T2(R-H, R-V)
                       OCCURS 2 STEP 3 VARYING R-V.
           02  LINE PLUS 1.
               03  COLUMN 1 PIC X VALUE "K".
               03  COLUMN PLUS 1 PIC X VALUE "P" PRESENT WHEN W-K = 1.
               03  COLUMN 3 PIC ZZ9 SOURCE W-A OCCURS 2 STEP 5.
               03  OCCURS 3 STEP 5 VARYING R-H.
                   04  COLUMN PLUS 2 PIC 9 SOURCE W-T2(R-H, R-V)
                       OCCURS 2 STEP 3 VARYING R-V.
               03  COLUMN 30 PIC X VALUE "Y".
               03  COLUMN PLUS 1 PIC ZZ9 SOURCE W-A OCCURS 2 STEP 4.
               03  COLUMN PLUS 1 PIC X VALUE "Z".
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE RPT.
           GENERATE D.
           MOVE 2 TO W-K.
           MOVE 7 TO W-A.
           GENERATE D.
           TERMINATE RPT.
           CLOSE PRN.
           STOP RUN.
