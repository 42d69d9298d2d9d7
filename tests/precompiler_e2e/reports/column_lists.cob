      * Operand lists over the places of a COLUMN clause: one SOURCE per
      * place, a list twice as long under OCCURS 2 (each occurrence its
      * own run), and SUM clauses that total their operands place by place:
      * one operand each, or operands i and i+3 at place i. A field repeated
      * with STEP at the end of the widest line keeps its last step.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. COLLISTS.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "report.out"
               ORGANIZATION IS LINE SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN
           REPORT IS PLACES.
       WORKING-STORAGE SECTION.
       01  W-VALUES.
           02  A PIC 9 VALUE 1.
           02  B PIC 9 VALUE 2.
           02  C PIC 9 VALUE 3.
           02  D PIC 9 VALUE 4.
           02  E PIC 9 VALUE 5.
           02  F PIC 9 VALUE 6.
       REPORT SECTION.
       RD  PLACES
           CONTROL IS FINAL
           PAGE LIMIT 20
           HEADING 1
           FIRST DETAIL 2.
       01  ROWS TYPE DETAIL.
           02  LINE PLUS 1.
               03  COLUMN 1 11 21 PIC 9 SOURCE A B C.
           02  LINE PLUS 1 OCCURS 2.
               03  COLUMN 1 11 21 PIC 9 SOURCE A B C D E F.
           02  LINE PLUS 1.
               03  COLUMN 1 PIC 9 SOURCE A OCCURS 3 STEP 10.
       01  TYPE CONTROL FOOTING FINAL.
           02  LINE PLUS 1.
               03  COLUMN 1 11 21 PIC 99 SUM A B C.
           02  LINE PLUS 1.
               03  COLUMN 1 11 21 PIC 99 SUM A B C D E F.
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE PLACES.
           GENERATE ROWS.
           MOVE 2 TO A.
           GENERATE ROWS.
           TERMINATE PLACES.
           CLOSE PRN.
           STOP RUN.
