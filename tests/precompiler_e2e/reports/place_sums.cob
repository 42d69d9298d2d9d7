      * Totals and lists of operands over the places of a COLUMN list on
      * a repeated line: each place of each line has a total of its own
      * operand; under ALLOW AUTOMATIC VARYING the operands' subscripts
      * step with the line, without it they are used as written.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. PLCSUMS.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "report.out"
               ORGANIZATION IS LINE SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN
           REPORTS ARE AUTO PLAIN.
       WORKING-STORAGE SECTION.
       01  W-TAB.
           02  T            PIC 99 OCCURS 9.
       01  I                PIC 9 VALUE 2.
       01  W-X              PIC 99.
       REPORT SECTION.
       RD  AUTO
           ALLOW AUTOMATIC VARYING
           CONTROL IS FINAL
           PAGE LIMIT 30 FOOTING 28.
       01  D-AUTO TYPE DETAIL.
           02  LINE PLUS 1.
               03  COLUMN 1 PIC 9 SOURCE I.
       01  TYPE CONTROL FOOTING FINAL.
           02  LINE PLUS 1 OCCURS 2.
               03  COLUMN 1 6 PIC 9999 SUM T(1) T(3) UPON D-AUTO.
               03  COLUMN 11 16 PIC 9999 SOURCE T(3) T(I).
       RD  PLAIN
           CONTROL IS FINAL
           PAGE LIMIT 30 FOOTING 28.
       01  D-PLAIN TYPE DETAIL.
           02  LINE PLUS 1.
               03  COLUMN 1 PIC 9 SOURCE I.
       01  TYPE CONTROL FOOTING FINAL.
           02  LINE PLUS 1 OCCURS 2.
               03  COLUMN 1 6 PIC 9999 SUM T(1) T(3) UPON D-PLAIN.
               03  COLUMN 11 16 PIC 9999 SOURCE T(3) T(I).
       PROCEDURE DIVISION.
           PERFORM VARYING W-X FROM 1 BY 1 UNTIL W-X > 9
               COMPUTE T(W-X) = W-X * 11
           END-PERFORM
           OPEN OUTPUT PRN.
           INITIATE AUTO PLAIN.
           GENERATE D-AUTO
           GENERATE D-PLAIN
           GENERATE D-AUTO
           GENERATE D-PLAIN
           TERMINATE AUTO PLAIN.
           CLOSE PRN.
           STOP RUN.
