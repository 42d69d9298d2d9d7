      * Subscripts of SOURCE, SUM and PRESENT WHEN operands: a relative
      * subscript in a table of two dimensions, a reference modifier
      * after a subscript, in entries repeated with VARYING counters and
      * with OCCURS alone; under ALLOW AUTOMATIC VARYING (the case
      * subscript_forms_automatic) the subscripts of the entries without
      * a counter step with the occurrences.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. SUBFORMS.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "report.out"
               ORGANIZATION IS LINE SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN
           REPORT IS SUBS.
       WORKING-STORAGE SECTION.
       01  W-TAB            PIC X(12) VALUE "ABCDEFGHIJKL".
       01  W-TR REDEFINES W-TAB.
           02  W-S          PIC X(4) OCCURS 3.
       01  W-VT             PIC 9(12) VALUE 112233445566.
       01  W-VR REDEFINES W-VT.
           02  W-R          OCCURS 3.
               03  W-V      PIC 99 OCCURS 2.
       01  W-J              PIC 9 VALUE 1.
       REPORT SECTION.
       RD  SUBS CONTROL FINAL.
       01  D-VARY TYPE DETAIL.
           02  LINE PLUS 1 OCCURS 2 VARYING R-L.
               03  COLUMN 1 PIC 99 OCCURS 2 STEP 3 VARYING R-C
                   SOURCE W-V (R-L + 1, R-C).
               03  COLUMN 8 PIC XX SOURCE W-S (R-L) (2:2).
               03  COLUMN 11 PIC XX OCCURS 2 STEP 3 VARYING R-C
                   SOURCE W-S (R-L + 1) (R-C:2).
       01  D-OCCURS TYPE DETAIL.
           02  LINE PLUS 1 OCCURS 2.
               03  COLUMN 1 PIC 99 OCCURS 2 STEP 3
                   SOURCE W-V (1, 1).
               03  COLUMN 8 PIC XX SOURCE W-S (W-J) (2:2).
               03  COLUMN 11 PIC XX SOURCE W-S (W-J + 1) (2:2).
       01  TYPE CONTROL FOOTING FINAL LINE PLUS 1.
           02  COLUMN 1 PIC 999 SUM W-V (W-J + 1, 2) UPON D-OCCURS.
           02  COLUMN 5 PIC 999 SUM W-V (W-J, 2) W-V (W-J + 1, 1)
               UPON D-OCCURS.
           02  COLUMN 10 PIC XX SOURCE W-S (W-J) (2:2)
               PRESENT WHEN W-V (W-J + 1, 2) = 44
                   AND W-S (W-J) (2:2) = "BC".
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE SUBS.
           GENERATE D-VARY.
           GENERATE D-OCCURS.
           TERMINATE SUBS.
           CLOSE PRN.
           STOP RUN.
