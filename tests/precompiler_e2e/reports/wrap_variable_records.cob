      * A WRAP line on a report file of variable-length records
      * (RECORDING MODE IS V): each part of the text is printed once,
      * then the line after the group; the last field that passes the
      * WRAP column goes on a part of its own.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. WRAPVREC.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "report.out".
       DATA DIVISION.
       FILE SECTION.
       FD  PRN
           RECORDING MODE IS V
           REPORT IS TEXTS.
       WORKING-STORAGE SECTION.
       01  W-T          PIC X(30) VALUE "ONE TWO THREE FOUR FIVE SIX".
       REPORT SECTION.
       RD  TEXTS.
       01  D-WRAP TYPE DETAIL.
           02  LINE PLUS 1 WRAP AFTER COLUMN 12 TO 3.
               03  COLUMN 1  PIC X(2) VALUE "W:".
               03  COLUMN PLUS 1  PIC X(30) SOURCE W-T.
               03  COLUMN PLUS 1  PIC X VALUE "|".
       01  D-END TYPE DETAIL LINE PLUS 1.
           02  COLUMN 1  PIC X(3) VALUE "END".
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE TEXTS.
           GENERATE D-WRAP.
           GENERATE D-END.
           TERMINATE TEXTS.
           CLOSE PRN.
           STOP RUN.
