      * Four reports of one layout whose items, lines, counters and
      * groups have the same names: two on one file, one on another, the
      * first GLOBAL, and one of a contained program that prints the
      * GLOBAL one. Every generated statement names the item of its own
      * report, a SOURCE naming an item or a counter of the report too.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. SHARED.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "report.out"
               ORGANIZATION IS LINE SEQUENTIAL.
           SELECT OTH ASSIGN TO "other.out"
               ORGANIZATION IS LINE SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN
           REPORTS ARE R1 R2.
       FD  OTH
           REPORT IS R3.
       WORKING-STORAGE SECTION.
       01  W-K     PIC X GLOBAL.
       01  W-A     PIC 99 GLOBAL.
       01  W-I     PIC 9.
       01  W-V     PIC X(8) VALUE "A1A2B4B5".
       01  FILLER REDEFINES W-V.
           02  W-E OCCURS 4.
               03  W-EK PIC X.
               03  W-EA PIC 9.
       REPORT SECTION.
       RD  R1 IS GLOBAL
           CONTROLS ARE W-K.
       01  DL TYPE DETAIL.
           02  L1 LINE PLUS 1.
               03  K1 COLUMN 1 PIC X SOURCE W-K GROUP INDICATE.
               03  AMT COLUMN 3 PIC Z9 SOURCE W-A.
               03  BIG PRESENT WHEN W-A > 3.
                   04  COLUMN 6 PIC X VALUE "*".
                   04  BA COLUMN 7 PIC 9 SOURCE W-A.
               03  COLUMN 10 PIC 99 SOURCE AMT.
               03  COLUMN 13 PIC X(2) VALUE "R1".
       01  TYPE CONTROL FOOTING W-K.
           02  FL LINE PLUS 1.
               03  COLUMN 1 PIC X VALUE "=".
               03  TOT COLUMN 3 PIC ZZ9 SUM AMT.
               03  CT COLUMN 7 PIC Z9 SOURCE TOT PRESENT WHEN TOT > 5.
               03  LC COLUMN 10 PIC Z9 SOURCE LINE-COUNTER.
               03  COLUMN 13 PIC X(2) VALUE "R1".
               03  SC COLUMN 16 PIC Z9 SUM W-A PRESENT WHEN TOT > 0.
       RD  R2
           CONTROLS ARE W-K.
       01  DL TYPE DETAIL.
           02  L1 LINE PLUS 1.
               03  K1 COLUMN 1 PIC X SOURCE W-K GROUP INDICATE.
               03  AMT COLUMN 3 PIC Z9 SOURCE W-A.
               03  BIG PRESENT WHEN W-A > 3.
                   04  COLUMN 6 PIC X VALUE "*".
                   04  BA COLUMN 7 PIC 9 SOURCE W-A.
               03  COLUMN 10 PIC 99 SOURCE AMT.
               03  COLUMN 13 PIC X(2) VALUE "R2".
       01  TYPE CONTROL FOOTING W-K.
           02  FL LINE PLUS 1.
               03  COLUMN 1 PIC X VALUE "=".
               03  TOT COLUMN 3 PIC ZZ9 SUM AMT.
               03  CT COLUMN 7 PIC Z9 SOURCE TOT PRESENT WHEN TOT > 5.
               03  LC COLUMN 10 PIC Z9 SOURCE LINE-COUNTER.
               03  COLUMN 13 PIC X(2) VALUE "R2".
               03  SC COLUMN 16 PIC Z9 SUM W-A PRESENT WHEN TOT > 0.
       RD  R3
           CONTROLS ARE W-K.
       01  DL TYPE DETAIL.
           02  L1 LINE PLUS 1.
               03  K1 COLUMN 1 PIC X SOURCE W-K GROUP INDICATE.
               03  AMT COLUMN 3 PIC Z9 SOURCE W-A.
               03  BIG PRESENT WHEN W-A > 3.
                   04  COLUMN 6 PIC X VALUE "*".
                   04  BA COLUMN 7 PIC 9 SOURCE W-A.
               03  COLUMN 10 PIC 99 SOURCE AMT.
               03  COLUMN 13 PIC X(2) VALUE "R3".
       01  TYPE CONTROL FOOTING W-K.
           02  FL LINE PLUS 1.
               03  COLUMN 1 PIC X VALUE "=".
               03  TOT COLUMN 3 PIC ZZ9 SUM AMT.
               03  CT COLUMN 7 PIC Z9 SOURCE TOT PRESENT WHEN TOT > 5.
               03  LC COLUMN 10 PIC Z9 SOURCE LINE-COUNTER.
               03  COLUMN 13 PIC X(2) VALUE "R3".
               03  SC COLUMN 16 PIC Z9 SUM W-A PRESENT WHEN TOT > 0.
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN OTH.
           INITIATE R1 R2 R3.
           PERFORM VARYING W-I FROM 1 BY 1 UNTIL W-I > 4
               MOVE W-EK (W-I) TO W-K
               MOVE W-EA (W-I) TO W-A
               GENERATE DL IN R1
               GENERATE DL IN R2
               GENERATE DL IN R3
           END-PERFORM.
           TERMINATE R2 R3.
           CALL "INNER".
           TERMINATE R1.
           CLOSE PRN OTH.
           STOP RUN.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. INNER.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT INF ASSIGN TO "inner.out"
               ORGANIZATION IS LINE SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD  INF
           REPORT IS R4.
       WORKING-STORAGE SECTION.
       REPORT SECTION.
       RD  R4
           CONTROLS ARE W-K.
       01  DI TYPE DETAIL.
           02  L1 LINE PLUS 1.
               03  K1 COLUMN 1 PIC X SOURCE W-K GROUP INDICATE.
               03  AMT COLUMN 3 PIC Z9 SOURCE W-A.
               03  BIG PRESENT WHEN W-A > 3.
                   04  COLUMN 6 PIC X VALUE "*".
                   04  BA COLUMN 7 PIC 9 SOURCE W-A.
               03  COLUMN 10 PIC 99 SOURCE AMT.
               03  COLUMN 13 PIC X(2) VALUE "R4".
       01  TYPE CONTROL FOOTING W-K.
           02  FL LINE PLUS 1.
               03  COLUMN 1 PIC X VALUE "=".
               03  TOT COLUMN 3 PIC ZZ9 SUM AMT.
               03  CT COLUMN 7 PIC Z9 SOURCE TOT PRESENT WHEN TOT > 5.
               03  LC COLUMN 10 PIC Z9 SOURCE LINE-COUNTER.
               03  COLUMN 13 PIC X(2) VALUE "R4".
               03  SC COLUMN 16 PIC Z9 SUM W-A PRESENT WHEN TOT > 0.
       PROCEDURE DIVISION.
           OPEN OUTPUT INF.
           INITIATE R4.
           MOVE "B" TO W-K.
           MOVE 7 TO W-A.
           GENERATE DI.
           GENERATE DL.
           MOVE "C" TO W-K.
           MOVE 1 TO W-A.
           GENERATE DI.
           GENERATE DL.
           TERMINATE R4.
           CLOSE INF.
           GOBACK.
       END PROGRAM INNER.
       END PROGRAM SHARED.
