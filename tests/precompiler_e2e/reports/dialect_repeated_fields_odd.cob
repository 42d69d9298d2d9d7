      * Under the older dialect with its own spacing (TQ2$PR=ICLO) a line
      * record of odd length followed by the record of a REPEATED group's
      * line: the repeated line's record starts with its two control
      * words, which the repeated-group routine reads there.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. R7.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "report.out"
               ORGANIZATION IS LINE SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN REPORT IS RPT.
       WORKING-STORAGE SECTION.
       01  W-A          PIC 99.
       REPORT SECTION.
       RD  RPT LINE LIMIT 40.
       01  TYPE RH LINE PLUS 1 COLUMN 1 PIC X(3) VALUE "ODD".
       01  DA TYPE DETAIL REPEATED 2 TIMES EVERY 12.
           02  LINE PLUS 1 COLUMN 1 PIC XX VALUE "A=".
           02  LINE PLUS 1 COLUMN 2 PIC 99 SOURCE W-A.
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE RPT.
           PERFORM VARYING W-A FROM 1 BY 1 UNTIL W-A > 3
              GENERATE DA
           END-PERFORM
           TERMINATE RPT.
           CLOSE PRN.
           STOP RUN.
