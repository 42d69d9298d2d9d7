      * A control named with a qualifier (another item has its name), a
      * SOURCE that is an arithmetic expression, and a DETAIL group at an
      * absolute LINE: on the current page while it lies below the last
      * line printed, else on the next page.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. QUALCTL.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "report.out"
               ORGANIZATION IS LINE SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN
           REPORT IS PR.
       WORKING-STORAGE SECTION.
       01  W-I          PIC 9.
       01  W-REC.
           02  W-KEY    PIC X(2).
           02  W-AMT    PIC S99.
       01  W-OTHER.
           02  W-KEY    PIC X(2).
       REPORT SECTION.
       RD  PR
           CONTROL IS W-KEY OF W-REC
           PAGE LIMIT 8
           HEADING 1
           FIRST DETAIL 2.
       01  D-A TYPE DETAIL LINE PLUS 1.
           02  COLUMN 1 PIC XX SOURCE W-KEY IN W-REC.
           02  COLUMN 4 PIC -Z9 SOURCE W-AMT.
           02  COLUMN 9 PIC -ZZ9 SOURCE W-AMT * 3 + 1.
       01  D-B TYPE DETAIL LINE 6.
           02  COLUMN 1 PIC X(5) VALUE "AT 6".
       01  TYPE CONTROL FOOTING W-KEY OF W-REC LINE PLUS 1.
           02  COLUMN 1 PIC XX SOURCE W-KEY OF W-REC.
           02  COLUMN 4 PIC -Z9 SUM W-AMT.
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE PR.
           MOVE "K1" TO W-KEY OF W-REC.
           MOVE 5 TO W-AMT.
           GENERATE D-A.
           MOVE -7 TO W-AMT.
           GENERATE D-A.
           GENERATE D-B.
           MOVE "K2" TO W-KEY OF W-REC.
           MOVE 3 TO W-AMT.
           GENERATE D-A.
           GENERATE D-B.
           TERMINATE PR.
           CLOSE PRN.
           STOP RUN.
