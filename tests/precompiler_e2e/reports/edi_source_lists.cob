      * EDI segments with a SOURCE list over the occurrences of a
      * repeated field: each occurrence prints its own operand, the
      * occurrences joined by the component separator, beside fields of a
      * fixed size, a conditional field, and a repeated group item that
      * opens its segment.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. EDILISTS.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "report.out"
               MODE IS PRNT.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN
           REPORT IS R1.
       WORKING-STORAGE SECTION.
       01  W-N          PIC 9 VALUE 2.
       01  W-K          PIC 9 VALUE 1.
       01  W-T          VALUE "112233".
           02  W-E      PIC 99 OCCURS 3.
       REPORT SECTION.
       RD  R1
           FORMAT EDI STANDARD X12 DELIMITED BY NEWLINE "*" ":".
       01  SEG-A TYPE DETAIL LINE.
           02  COLUMN PIC 9 SOURCE W-N.
           02  COLUMN PIC 99 SOURCE W-E(3) W-E(2) W-E(1) OCCURS 3.
       01  SEG-B TYPE DETAIL LINE.
           02  COLUMN PIC X(3) VALUE "LST".
           02  COLUMN PIC X(2) VALUE "CO" PRESENT WHEN W-K = 1.
           02  COLUMN PIC 99 SOURCE W-E(2) W-E(3) OCCURS 2.
           02  COLUMN PIC 9 SOURCE W-K.
       01  SEG-C TYPE DETAIL LINE.
           02  OCCURS 2.
               03  COLUMN PIC 9 VALUE 1.
               03  COLUMN PIC 9 SOURCE W-N.
           02  COLUMN PIC 99 SOURCE W-E(3).
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE R1.
           PERFORM 2 TIMES
               GENERATE SEG-A
               GENERATE SEG-B
               GENERATE SEG-C
               MOVE 3 TO W-N
               MOVE 2 TO W-K
           END-PERFORM.
           TERMINATE R1.
           CLOSE PRN.
           STOP RUN.
