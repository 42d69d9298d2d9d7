      * SUM UPON a DETAIL of another report: the counter is its own
      * report's, and so is the size error its addition keeps (error 11
      * at TERMINATE RA, before RA ENDED). A DETAIL named twice in
      * one UPON list adds its operand once each time it is generated.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. UPONLIST.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "report.out"
               ORGANIZATION IS LINE SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN
           REPORTS ARE RA RB.
       WORKING-STORAGE SECTION.
       01  W-AMT   PIC 99.
       01  W-K     PIC X.
       REPORT SECTION.
       RD  RA CONTROLS ARE FINAL W-K.
       01  DA TYPE DETAIL LINE PLUS 1.
           02  COLUMN 1 PIC X(2) VALUE "DA".
           02  COLUMN 4 PIC 99 SOURCE W-AMT.
       01  DM TYPE DETAIL LINE PLUS 1.
           02  COLUMN 1 PIC X(2) VALUE "DM".
       01  TYPE CONTROL FOOTING W-K LINE PLUS 1.
           02  COLUMN 1 PIC X(3) VALUE "TOT".
           02  COLUMN 5 PIC 9 SUM W-AMT UPON DB IN RB.
           02  COLUMN 7 PIC 999 SUM W-AMT UPON DA DA DA.
           02  COLUMN 11 PIC 999 SUM W-AMT UPON DA DM DA.
       01  TYPE CONTROL FOOTING FINAL LINE PLUS 1.
           02  COLUMN 1 PIC X(3) VALUE "ALL".
           02  COLUMN 7 PIC 999 SUM W-AMT UPON DA.
       RD  RB CONTROL IS FINAL.
       01  DB TYPE DETAIL LINE PLUS 1.
           02  COLUMN 1 PIC X(2) VALUE "DB".
           02  COLUMN 4 PIC 99 SOURCE W-AMT.
       01  TYPE CONTROL FOOTING FINAL LINE PLUS 1.
           02  COLUMN 1 PIC X(2) VALUE "BT".
           02  COLUMN 5 PIC 999 SUM W-AMT.
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE RA RB.
           PERFORM VARYING W-AMT FROM 2 BY 2 UNTIL W-AMT > 8
               IF W-AMT < 5 MOVE "X" TO W-K ELSE MOVE "Y" TO W-K
               END-IF
               GENERATE DA
               IF W-AMT > 2 GENERATE DB END-IF
           END-PERFORM.
           MOVE 1 TO W-AMT.
           GENERATE DM.
           TERMINATE RA.
           DISPLAY "RA ENDED" UPON SYSERR.
           TERMINATE RB.
           CLOSE PRN.
           STOP RUN.
