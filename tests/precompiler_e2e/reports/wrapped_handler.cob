      * The report of wrapped through the print handler (MODE IS PRNT):
      * each part of a wrapped line, and the line after it, on a blank
      * line image.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. WRAPHND.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "report.out"
               MODE IS PRNT.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN
           REPORT IS WRAPS.
       WORKING-STORAGE SECTION.
       01  W-TEXT       PIC X(50).
       REPORT SECTION.
       RD  WRAPS
           PAGE LIMIT 20 LINES
           HEADING 1
           FIRST DETAIL 3.
       01  TYPE PAGE HEADING LINE 1.
           02  COLUMN 1  PIC X(5) VALUE "TEXTS".
       01  D-ABS TYPE DETAIL LINE PLUS 1 WRAP AFTER COLUMN 30 TO 5.
           02  COLUMN 1  PIC X(50) SOURCE W-TEXT.
       01  D-REL TYPE DETAIL LINE PLUS 1 WRAP AFTER COLUMN 30 TO 5.
           02  COLUMN 1  PIC X(4) VALUE "TXT:".
           02  COLUMN PLUS 2  PIC X(50) SOURCE W-TEXT.
       01  D-END TYPE DETAIL LINE PLUS 1.
           02  COLUMN 1  PIC X(3) VALUE "END".
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE WRAPS.
           MOVE "THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG AGAIN"
               TO W-TEXT
           GENERATE D-ABS.
           GENERATE D-REL.
           MOVE "SHORT TEXT" TO W-TEXT
           GENERATE D-ABS.
           GENERATE D-REL.
           GENERATE D-END.
           TERMINATE WRAPS.
           CLOSE PRN.
           STOP RUN.
