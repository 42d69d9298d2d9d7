      * The SIGN clause in its five kinds on report fields: the sign
      * over the first or the last digit, a separate sign before or
      * after the digits, and two sign characters (the first before a
      * positive or zero value, the second after a negative one), on a
      * plain and on an edited picture and taken from a group item;
      * positive, negative and zero.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. SIGNKND.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "report.out"
               ORGANIZATION IS LINE SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN
           REPORT IS SIGNS.
       WORKING-STORAGE SECTION.
       01  W-P          PIC S999.
       REPORT SECTION.
       RD  SIGNS.
       01  D-LINE TYPE DETAIL LINE PLUS 1.
           02  COLUMN 1  PIC S99 SOURCE W-P SIGN LEADING.
           02  COLUMN 5  PIC S99 SOURCE W-P SIGN IS TRAILING.
           02  COLUMN 9  PIC S99 SOURCE W-P SIGN LEADING SEPARATE.
           02  COLUMN 14 PIC S99 SOURCE W-P
                   SIGN TRAILING SEPARATE CHARACTER.
           02  COLUMN 19 PIC S99 SOURCE W-P
                   SIGN LEADING '+' TRAILING '-'.
           02  COLUMN 25 PIC S999 SOURCE W-P
                   SIGN IS LEADING "(" TRAILING ")".
           02  COLUMN 32 PIC SZZ9 SOURCE W-P
                   SIGN LEADING "<" TRAILING ">".
           02  COLUMN 39 PIC X VALUE "|".
           02  SIGN LEADING "[" TRAILING "]".
               03  COLUMN 41 PIC S99 SOURCE W-P.
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE SIGNS.
           MOVE 7 TO W-P.
           GENERATE D-LINE.
           MOVE -35 TO W-P.
           GENERATE D-LINE.
           MOVE 0 TO W-P.
           GENERATE D-LINE.
           TERMINATE SIGNS.
           CLOSE PRN.
           STOP RUN.
