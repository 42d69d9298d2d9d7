      * Eleven group items nested in a line, each PRESENT WHEN: the
      * field prints only when every condition holds; ten over a field
      * repeated with STEP (D2): every occurrence prints when all hold.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. NESTPRES.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "report.out"
               ORGANIZATION IS LINE SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN
           REPORT IS RPT.
       WORKING-STORAGE SECTION.
       01  W-K          PIC 99 VALUE 7.
       REPORT SECTION.
       RD  RPT.
       01  D TYPE DETAIL.
           02  LINE PLUS 1.
           03  PRESENT WHEN W-K > 0.
           04  PRESENT WHEN W-K > 1.
           05  PRESENT WHEN W-K > 2.
           06  PRESENT WHEN W-K > 3.
           07  PRESENT WHEN W-K > 4.
           08  PRESENT WHEN W-K > 5.
           09  PRESENT WHEN W-K > 6.
           10  PRESENT WHEN W-K > 7.
           11  PRESENT WHEN W-K > 8.
           12  PRESENT WHEN W-K > 9.
           13  PRESENT WHEN W-K > 10.
           14  COLUMN 1 PIC 99 SOURCE W-K.
       01  D2 TYPE DETAIL.
           02  LINE PLUS 1.
           03  PRESENT WHEN W-K > 0.
           04  PRESENT WHEN W-K > 1.
           05  PRESENT WHEN W-K > 2.
           06  PRESENT WHEN W-K > 3.
           07  PRESENT WHEN W-K > 4.
           08  PRESENT WHEN W-K > 5.
           09  PRESENT WHEN W-K > 6.
           10  PRESENT WHEN W-K > 7.
           11  PRESENT WHEN W-K > 8.
           12  PRESENT WHEN W-K > 9.
           13  COLUMN 1 PIC 99 SOURCE W-K OCCURS 3 STEP 3.
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE RPT.
           PERFORM VARYING W-K FROM 10 BY 1 UNTIL W-K > 12
               GENERATE D
               GENERATE D2
           END-PERFORM.
           MOVE 5 TO W-K.
           GENERATE D.
           GENERATE D2.
           TERMINATE RPT.
           CLOSE PRN.
           STOP RUN.
