      * The program's own items as subscripts of repeated entries
      * (ALLOW AUTOMATIC VARYING): a data-name subscript steps with
      * the occurrences of its level and is given back after every
      * INITIATE, GENERATE and TERMINATE; literal subscripts become
      * counters of their own. Across the line with STEP, down the page,
      * with DEPENDING, nested, with two subscripts, and in sums.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. REPSUBS.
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
       01  W-TAB.
           02  T            PIC 99 OCCURS 9.
       01  W-T2.
           02  W-ROW        OCCURS 5.
               03  T2       PIC 99 OCCURS 5.
       01  I                PIC 9 VALUE 2.
       01  J                PIC 9 VALUE 1.
       01  K                PIC 9 VALUE 2.
       01  W-N              PIC 9 VALUE 3.
       01  W-X              PIC 99.
       01  W-Y              PIC 99.
       REPORT SECTION.
       RD  SUBS
           ALLOW AUTOMATIC VARYING
           CONTROL IS FINAL
           PAGE LIMIT 40.
       01  D-ACROSS TYPE DETAIL.
           02  LINE PLUS 1.
               03  COLUMN 1  PIC 99 SOURCE T(I) OCCURS 3 STEP 3.
           02  LINE PLUS 1 OCCURS 1 TO 3 DEPENDING ON W-N.
               03  COLUMN 1  PIC 99 SOURCE T(I).
       01  D-NESTED TYPE DETAIL.
           02  LINE PLUS 1 OCCURS 3.
               03  COLUMN 1  PIC 99 SOURCE T2(1, 1)
                   OCCURS 3 STEP 3.
               03  COLUMN 12 PIC 99 SOURCE T2(I, 1)
                   OCCURS 3 STEP 3.
               03  COLUMN 22 PIC 99 SOURCE T2(2, 3)
                   OCCURS 3 STEP 3.
               03  COLUMN 32 PIC 99 SOURCE T2(1, K)
                   OCCURS 3 STEP 3.
               03  COLUMN 42 PIC 99 SOURCE T2(J, K)
                   OCCURS 3 STEP 3.
       01  TYPE CONTROL FOOTING FINAL.
           02  LINE PLUS 1.
               03  COLUMN 1  PIC 999 SUM T(I) UPON D-ACROSS
                   OCCURS 3 STEP 4.
           02  LINE PLUS 1 OCCURS 2.
               03  COLUMN 1  PIC 999 SUM T(J) UPON D-NESTED.
       PROCEDURE DIVISION.
           PERFORM VARYING W-X FROM 1 BY 1 UNTIL W-X > 9
               COMPUTE T(W-X) = W-X * 11
           END-PERFORM
           PERFORM VARYING W-X FROM 1 BY 1 UNTIL W-X > 5
               PERFORM VARYING W-Y FROM 1 BY 1 UNTIL W-Y > 5
                   COMPUTE T2(W-X, W-Y) = W-X * 10 + W-Y
               END-PERFORM
           END-PERFORM
           OPEN OUTPUT PRN.
           INITIATE SUBS.
           DISPLAY "INITIATE I=" I " J=" J
           GENERATE D-ACROSS
           DISPLAY "GENERATE I=" I " J=" J
           MOVE 2 TO W-N
           GENERATE D-ACROSS
           DISPLAY "GENERATE I=" I " J=" J
           MOVE 1 TO I
           MOVE 2 TO J
           GENERATE D-NESTED
           DISPLAY "GENERATE I=" I " J=" J " K=" K
           MOVE 2 TO I
           TERMINATE SUBS.
           DISPLAY "TERMINATE I=" I " J=" J " K=" K
           CLOSE PRN.
           STOP RUN.
