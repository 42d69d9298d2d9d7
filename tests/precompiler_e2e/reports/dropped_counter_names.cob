      * Named SUM counters whose places total operands of their own (an
      * OCCURS with STEP, a COLUMN list): each name is dropped (204), and
      * every SUM, SOURCE and condition that names one is refused at its
      * own line, rolled forward, qualified or cross-footed alike.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. DROPNAME.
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
       01  K-X     PIC 99.
       01  K-Y     PIC 9.
       01  K-C     PIC 9.
       REPORT SECTION.
       RD  R1 CONTROLS ARE FINAL K-C.
       01  DL TYPE DETAIL LINE PLUS 1.
           02  COLUMN 1 PIC 99 SOURCE K-X.
       01  TYPE CONTROL FOOTING K-C LINE PLUS 1.
           02  TE COLUMN 4 PIC ZZZZ9 SUM K-X K-Y OCCURS 2 STEP 6.
           02  COLUMN 20 PIC ZZZZ9 SOURCE TE.
           02  COLUMN 30 PIC X VALUE "*" PRESENT WHEN TE > 0.
       01  TYPE CONTROL FOOTING FINAL LINE PLUS 1.
           02  COLUMN 4 PIC ZZZZ9 SUM TE OCCURS 2 STEP 6.
           02  COLUMN 20 PIC ZZZZ9 SUM TE IN R1.
           02  TC COLUMN 40 50 PIC ZZZZ9 SUM K-X K-Y.
           02  COLUMN 60 PIC ZZZZ9 SUM TC.
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE R1.
           MOVE 5 TO K-X MOVE 1 TO K-Y MOVE 1 TO K-C.
           GENERATE DL.
           TERMINATE R1.
           CLOSE PRN.
           STOP RUN.
