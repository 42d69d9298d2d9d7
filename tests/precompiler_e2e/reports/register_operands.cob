      * The special registers inside operands: SUM and SOURCE SUM
      * terms over LINE-COUNTER and PAGE-COUNTER of the report itself
      * and over PAGE-COUNTER of another report, added under their
      * generated names at each GENERATE before the DETAIL group
      * advances its line or page; LINE-COUNTER and PAGE-COUNTER in a
      * subscript of a SOURCE or SUM operand and among the arguments
      * of a FUNCTION.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. REGOPS.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "report.out"
               ORGANIZATION IS LINE SEQUENTIAL.
           SELECT PRN2 ASSIGN TO "other.out"
               ORGANIZATION IS LINE SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN
           REPORT IS REGS.
       FD  PRN2
           REPORT IS R-OTHER.
       WORKING-STORAGE SECTION.
       01  W-I          PIC 9 VALUE 0.
       01  W-J          PIC 99 VALUE 0.
       01  W-T.
           02  W-A      PIC 99 OCCURS 9.
       REPORT SECTION.
       RD  REGS
           CONTROL IS FINAL
           PAGE LIMIT 5
           HEADING 1
           FIRST DETAIL 1
           LAST DETAIL 4.
       01  D1 TYPE DETAIL LINE PLUS 1.
           02  COLUMN 1  PIC 9 SOURCE W-I.
           02  COLUMN 3  PIC 9 SOURCE LINE-COUNTER.
           02  COLUMN 5  PIC 99 SOURCE W-A (LINE-COUNTER + 1).
           02  COLUMN 8  PIC 9 SOURCE FUNCTION MAX (LINE-COUNTER, 3).
       01  TYPE CONTROL FOOTING FINAL LINE PLUS 1.
           02  COLUMN 1  PIC 999 SUM LINE-COUNTER.
           02  COLUMN 5  PIC 999 SUM PAGE-COUNTER IN R-OTHER.
           02  COLUMN 9  PIC 999 SOURCE SUM PAGE-COUNTER UPON D1 + 100.
           02  COLUMN 13 PIC 999 SUM W-A (PAGE-COUNTER).
       RD  R-OTHER
           PAGE LIMIT 5.
       01  D2 TYPE DETAIL LINE PLUS 1.
           02  COLUMN 1  PIC 9 SOURCE W-I.
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN PRN2.
           PERFORM VARYING W-J FROM 1 BY 1 UNTIL W-J > 9
               COMPUTE W-A (W-J) = W-J * 11
           END-PERFORM.
           INITIATE REGS R-OTHER.
           MOVE 3 TO PAGE-COUNTER IN R-OTHER.
           PERFORM VARYING W-I FROM 1 BY 1 UNTIL W-I > 5
               GENERATE D1
           END-PERFORM.
           TERMINATE REGS R-OTHER.
           CLOSE PRN PRN2.
           STOP RUN.
