      * Subscripts of entries printed at several places (COLUMN lists).
      * Under ALLOW AUTOMATIC VARYING the places are the entry's
      * innermost repetition: a literal subscript (1 or another) steps
      * from place to place, a data-name subscript steps from its value
      * and is given back, a VARYING counter steps as it says; an
      * enclosing repetition takes the subscripts before them, and a
      * list of operands covers the places, its elements stepping with
      * the repetitions around it. Without ALLOW AUTOMATIC VARYING a
      * subscript is used as written at every place and occurrence.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. PLCSUBS.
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
       01  W-T2.
           02  W-ROW        OCCURS 5.
               03  T2       PIC 99 OCCURS 5.
       01  I                PIC 9 VALUE 2.
       01  W-X              PIC 99.
       01  W-Y              PIC 99.
       REPORT SECTION.
       RD  AUTO
           ALLOW AUTOMATIC VARYING
           PAGE LIMIT 30.
       01  D-AUTO TYPE DETAIL.
           02  LINE PLUS 1.
               03  COLUMN 1 4 7 PIC 99 SOURCE T(1).
               03  COLUMN 11 14 17 PIC 99 SOURCE T(3).
               03  COLUMN 21 24 27 PIC 99 SOURCE T(I).
               03  COLUMN 31 34 37 PIC 99 SOURCE T(K) VARYING K FROM 4.
           02  LINE PLUS 1 OCCURS 2.
               03  COLUMN 1 4 7 PIC 99 SOURCE T2(1, 1).
               03  COLUMN 11 14 17 PIC 99 SOURCE T2(I, 2).
               03  COLUMN 21 24 PIC 99 SOURCE T2(1, 3).
               03  COLUMN 31 34 PIC 99 SOURCE T(1) T(5).
           02  LINE PLUS 1 OCCURS 1 TO 3 DEPENDING ON I.
               03  COLUMN 1 4 PIC 99 SOURCE T2(3, I).
           02  LINE PLUS 1.
               03  OCCURS 2 STEP 10.
                   04  COLUMN 1 4 PIC 99 SOURCE T2(1, 1).
       RD  PLAIN
           PAGE LIMIT 30.
       01  D-PLAIN TYPE DETAIL.
           02  LINE PLUS 1.
               03  COLUMN 1 4 7 PIC 99 SOURCE T(1).
               03  COLUMN 11 14 17 PIC 99 SOURCE T(I).
               03  COLUMN 21 PIC 99 SOURCE T(1) OCCURS 3 STEP 3.
               03  COLUMN 31 34 37 PIC 99 SOURCE T(K) VARYING K FROM 4.
           02  LINE PLUS 1 OCCURS 2.
               03  COLUMN 1 4 PIC 99 SOURCE T2(I, 1).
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
           INITIATE AUTO PLAIN.
           DISPLAY "INITIATE I=" I
           GENERATE D-AUTO
           DISPLAY "GENERATE I=" I
           GENERATE D-PLAIN
           DISPLAY "GENERATE I=" I
           MOVE 1 TO I
           GENERATE D-AUTO
           DISPLAY "GENERATE I=" I
           TERMINATE AUTO PLAIN.
           DISPLAY "TERMINATE I=" I
           CLOSE PRN.
           STOP RUN.
