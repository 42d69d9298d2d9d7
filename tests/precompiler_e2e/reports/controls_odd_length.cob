      * Reports after a report whose control values take an odd number
      * of bytes: a WRAP line and a group repeated side by side, each in
      * a report of its own on the same file, print as they would alone.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. ODDCTL.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "report.out"
               ORGANIZATION IS LINE SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN REPORTS ARE R1 R2 R3 R4.
       WORKING-STORAGE SECTION.
       01  W-C          PIC X VALUE "A".
       01  W-K          PIC XXX VALUE "KEY".
       01  W-I          PIC 9.
       01  W-TX         PIC X(30) VALUE "ALPHA BRAVO CHARLIE DELTA".
       REPORT SECTION.
       RD  R1 CONTROL IS W-C PAGE LIMIT 10 HEADING 1 FIRST DETAIL 2.
       01  D1 TYPE DETAIL LINE PLUS 1.
           02  COLUMN 1 PIC X(4) VALUE "ONE-".
           02  COLUMN 5 PIC X SOURCE W-C.
       01  TYPE CONTROL FOOTING W-C LINE PLUS 1.
           02  COLUMN 1 PIC X(4) VALUE "END-".
           02  COLUMN 5 PIC X SOURCE W-C.
       RD  R2 PAGE LIMIT 20 HEADING 1 FIRST DETAIL 2 LAST DETAIL 18.
       01  D2 TYPE DETAIL WRAP AFTER COLUMN 14 TO 3.
           02  LINE PLUS 2.
               03  COLUMN 1 PIC X(30) SOURCE W-TX.
       RD  R3 CONTROL IS W-K PAGE LIMIT 10 HEADING 1 FIRST DETAIL 2.
       01  TYPE CONTROL HEADING W-K LINE PLUS 1.
           02  COLUMN 1 PIC XXX SOURCE W-K.
       01  D3 TYPE DETAIL LINE PLUS 1.
           02  COLUMN 1 PIC X(5) VALUE "THREE".
       RD  R4 PAGE LIMIT 10 HEADING 1 FIRST DETAIL 2.
       01  D4 TYPE DETAIL LINE PLUS 1
               REPEATED 3 TIMES EVERY 6 COLUMNS.
           02  COLUMN 1 PIC X(3) SOURCE W-K.
           02  COLUMN 4 PIC 9 SOURCE W-I.
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE R1.
           GENERATE D1.
           TERMINATE R1.
           INITIATE R2.
           GENERATE D2.
           GENERATE D2.
           TERMINATE R2.
           INITIATE R3.
           GENERATE D3.
           TERMINATE R3.
           INITIATE R4.
           PERFORM VARYING W-I FROM 1 BY 1 UNTIL W-I > 4
               GENERATE D4
           END-PERFORM.
           TERMINATE R4.
           CLOSE PRN.
           STOP RUN.
