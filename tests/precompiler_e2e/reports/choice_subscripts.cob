      * WHEN choices of repeated entries under ALLOW AUTOMATIC VARYING:
      * each alternative's operand is subscripted for the repetitions, so
      * every occurrence and every place prints its own element, whichever
      * alternative holds.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. CHOICESUB.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "report.out"
               ORGANIZATION IS LINE SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN
           REPORT IS R1.
       WORKING-STORAGE SECTION.
       01  W-TAB    PIC X(12) VALUE "112233445566".
       01  FILLER REDEFINES W-TAB.
           02  T    PIC 99 OCCURS 6.
       01  W-T2     PIC X(8) VALUE "12345678".
       01  FILLER REDEFINES W-T2.
           02  W-ROW OCCURS 2.
               03  T2   PIC 9 OCCURS 4.
       01  W-F      PIC 9.
       REPORT SECTION.
       RD  R1 ALLOW AUTOMATIC VARYING.
       01  DL TYPE DETAIL.
           02  LINE PLUS 1.
               03  COLUMN 1 PIC 99
                   SOURCE T(1) WHEN W-F = 1 T(4) WHEN OTHER
                   OCCURS 3 STEP 3.
               03  COLUMN 11 14 17 PIC 99
                   SOURCE T(4) WHEN W-F = 1 T(1) WHEN OTHER.
           02  LINE PLUS 1 OCCURS 2.
               03  COLUMN 1 PIC 9
                   SOURCE T2(1, 1) WHEN W-F = 1 T2(1, 3) WHEN OTHER
                   OCCURS 2 STEP 2.
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE R1.
           MOVE 1 TO W-F.
           GENERATE DL.
           MOVE 2 TO W-F.
           GENERATE DL.
           TERMINATE R1.
           CLOSE PRN.
           STOP RUN.
