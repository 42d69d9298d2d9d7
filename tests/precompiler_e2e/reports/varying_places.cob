      * VARYING counters of entries printed at several places: a
      * COLUMN list and a LINE list step their counters place by place
      * (FROM, BY, two counters); a later entry reads a counter as the
      * places left it.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. VARPLC.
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
       01  W-TAB.
           02  T            PIC 99 OCCURS 9.
       01  W-X              PIC 99.
       REPORT SECTION.
       RD  PLACES
           PAGE LIMIT 30.
       01  D-PLACES TYPE DETAIL.
           02  LINE PLUS 1.
               03  COLUMN 1 4 7 PIC 99 SOURCE T(K) VARYING K.
               03  COLUMN 11 14 17 PIC 99 SOURCE T(M)
                   VARYING M FROM 2 BY 3, N FROM 9 BY -1.
               03  COLUMN 21 24 27 PIC 99 SOURCE T(N).
           02  LINE PLUS 1 PLUS 2 VARYING L FROM 3.
               03  COLUMN 1 PIC 99 SOURCE T(L).
       PROCEDURE DIVISION.
           PERFORM VARYING W-X FROM 1 BY 1 UNTIL W-X > 9
               COMPUTE T(W-X) = W-X * 11
           END-PERFORM
           OPEN OUTPUT PRN.
           INITIATE PLACES.
           GENERATE D-PLACES
           GENERATE D-PLACES
           TERMINATE PLACES.
           CLOSE PRN.
           STOP RUN.
