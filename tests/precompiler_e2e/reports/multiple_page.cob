      * MULTIPLE PAGE on a DETAIL group: each line is tested for fit on
      * its own (lines held by group items and elementary lines alike),
      * an item with NO MULTIPLE PAGE keeps its two lines on one page, a
      * NO MULTIPLE PAGE on a field of a line has no effect (351), nor in
      * a group kept whole (D2).
       IDENTIFICATION DIVISION.
       PROGRAM-ID. MULTPAGE.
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
       01  W-K          PIC 99.
       REPORT SECTION.
       RD  RPT
           PAGE LIMIT 12 HEADING 1 FIRST DETAIL 3 LAST DETAIL 8
           FOOTING 11.
       01  TYPE PAGE HEADING.
           02  LINE 1.
               03  COLUMN 1 PIC X(4) VALUE "HEAD".
               03  COLUMN 6 PIC Z9 SOURCE PAGE-COUNTER.
       01  D TYPE DETAIL MULTIPLE PAGE.
           02  LINE PLUS 1.
               03  COLUMN 1 PIC X(3) VALUE "ONE".
               03  COLUMN 5 PIC 99 SOURCE W-K.
           02  NO MULTIPLE PAGE.
               03  LINE PLUS 1.
                   04  COLUMN 1 PIC X(3) VALUE "TWO".
               03  LINE PLUS 1 COLUMN 1 PIC X(5) VALUE "THREE".
           02  LINE PLUS 1.
               05  COLUMN 1 PIC X(4) VALUE "FOUR" NO MULTIPLE PAGE.
       01  D2 TYPE DETAIL.
           02  LINE PLUS 1.
               05  COLUMN 1 PIC X(4) VALUE "LAST" NO MULTIPLE PAGE.
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE RPT.
           PERFORM VARYING W-K FROM 1 BY 1 UNTIL W-K > 4
               GENERATE D
           END-PERFORM.
           GENERATE D2.
           TERMINATE RPT.
           CLOSE PRN.
           STOP RUN.
