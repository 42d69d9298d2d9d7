      * SUM lists over a LINE list or a repeated line and a COLUMN list:
      * the operands spread over the places and the lines as a SOURCE
      * list does (the first run of operands on the first line, the next
      * on the next), each place of each line totalling its own operand;
      * over two repeated levels, the inner one stepping first.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. SUMLINES.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "report.out"
               ORGANIZATION IS LINE SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN
           REPORT IS R.
       WORKING-STORAGE SECTION.
       01  W-I PIC 99 VALUE 0.
       01  W-A PIC 99 VALUE 0.
       01  W-B PIC 99 VALUE 0.
       01  W-C PIC 99 VALUE 0.
       01  W-D PIC 99 VALUE 0.
       REPORT SECTION.
       RD  R
           CONTROL IS FINAL
           PAGE LIMIT 30.
       01  D TYPE DETAIL LINE PLUS 1.
           02  COLUMN 1 PIC 99 SOURCE W-I.
       01  TYPE CONTROL FOOTING FINAL.
           02  LINE 10 12.
               03  COLUMN 6 13 PIC ZZZ9 SUM W-A W-B W-C W-D UPON D.
           02  LINE PLUS 1 OCCURS 2.
               03  COLUMN 6 13 PIC ZZZ9 SUM W-D W-C W-B W-A.
           02  LINES PLUS 1 PLUS 1 COLUMNS 6 13 PIC ZZZ9
                   SUM W-B W-A W-D W-C.
           02  OCCURS 2.
             03  LINE PLUS 1 OCCURS 2.
               04  COLUMN 6 13 PIC ZZZ9 SUM W-A W-B W-C W-D
                   W-D W-C W-B W-A.
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE R.
           PERFORM 3 TIMES
               ADD 1 TO W-I
               COMPUTE W-A = W-I
               COMPUTE W-B = W-I * 2
               COMPUTE W-C = W-I * 3
               COMPUTE W-D = W-I * 4
               GENERATE D
           END-PERFORM.
           TERMINATE R.
           CLOSE PRN.
           STOP RUN.
