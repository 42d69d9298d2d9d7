      * Control breaks found by the program's own compare of the
      * controls with its copy of the last break's values: a minor
      * control that changes sign, a major one that changes and comes
      * back to the values of the first DETAIL, and a second INITIATE
      * whose first DETAIL has the values the first run ended with.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. BRKCOPY.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "report.out"
               ORGANIZATION IS LINE SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN
           REPORT IS BY-KEY.
       WORKING-STORAGE SECTION.
       01  W-DATA.
           02  FILLER PIC X(6) VALUE "AAA+51".
           02  FILLER PIC X(6) VALUE "AAA-52".
           02  FILLER PIC X(6) VALUE "BBB-53".
           02  FILLER PIC X(6) VALUE "AAA+54".
           02  FILLER PIC X(6) VALUE "AAA+55".
           02  FILLER PIC X(6) VALUE "AAA+56".
       01  W-TABLE REDEFINES W-DATA.
           02  W-ROW OCCURS 6.
               03  W-K        PIC X(3).
               03  W-S        PIC X.
               03  W-V        PIC 9.
               03  W-A        PIC 9.
       01  W-I                PIC 99 VALUE 0.
       01  W-KEY              PIC X(3).
       01  W-P                PIC S9(3) COMP-3.
       01  W-AMOUNT           PIC 99.
       REPORT SECTION.
       RD  BY-KEY
           CONTROLS ARE FINAL W-KEY W-P
           PAGE LIMIT 40
           HEADING 1
           FIRST DETAIL 1.
       01  D-LINE TYPE DETAIL LINE PLUS 1.
           02  COLUMN 1  PIC X(3) SOURCE W-KEY.
           02  COLUMN 5  PIC -9 SOURCE W-P.
           02  COLUMN 8  PIC Z9 SOURCE W-AMOUNT.
       01  TYPE CONTROL FOOTING W-P LINE PLUS 1.
           02  COLUMN 5  PIC -9 SOURCE W-P.
           02  COLUMN 10 PIC ZZ9 SUM W-AMOUNT.
       01  TYPE CONTROL FOOTING W-KEY LINE PLUS 1.
           02  COLUMN 1  PIC X(3) SOURCE W-KEY.
           02  COLUMN 10 PIC ZZ9 SUM W-AMOUNT.
       01  TYPE CONTROL FOOTING FINAL LINE PLUS 1.
           02  COLUMN 1  PIC X(3) VALUE "ALL".
           02  COLUMN 10 PIC ZZ9 SUM W-AMOUNT.
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE BY-KEY.
           PERFORM VARYING W-I FROM 1 BY 1 UNTIL W-I > 6
               IF W-I = 5
                   TERMINATE BY-KEY
                   INITIATE BY-KEY
               END-IF
               MOVE W-K (W-I) TO W-KEY
               MOVE W-V (W-I) TO W-P
               IF W-S (W-I) = "-"
                   COMPUTE W-P = 0 - W-P
               END-IF
               MOVE W-A (W-I) TO W-AMOUNT
               GENERATE D-LINE
           END-PERFORM.
           TERMINATE BY-KEY.
           CLOSE PRN.
           STOP RUN.
