      * Entries without LINE after a line held by a group item are taken
      * into that line (70), a VALUE and a SOURCE field; a second LINE 2
      * under a group item with LINE 2 joins its line (72).
       IDENTIFICATION DIVISION.
       PROGRAM-ID. TAKENIN.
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
       RD  RPT
           PAGE LIMIT 20 HEADING 1 FIRST DETAIL 1.
       01  H TYPE DETAIL.
           02  LINE 2.
               03  COLUMN 1 PIC X(3) VALUE "DDD".
           02  LINE 2.
               03  COLUMN 5 PIC X(3) VALUE "EEE".
       01  D TYPE DETAIL.
           02  LINE PLUS 1.
               03  COLUMN 1 PIC X(3) VALUE "AAA".
               03  COLUMN 5 PIC X(3) VALUE "BBB".
           02  COLUMN 10 PIC X(3) VALUE "CCC".
           02  COLUMN 14 PIC 99 SOURCE W-K.
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE RPT.
           GENERATE H.
           GENERATE D.
           GENERATE D.
           TERMINATE RPT.
           CLOSE PRN.
           STOP RUN.
