      * EDI under APOST: the element separator is the apostrophe, the
      * literal delimiter of the generated program itself; a repeated
      * field's occurrences stand between quotation marks.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. EDIAPO.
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
       01  W-K          PIC 9 VALUE 1.
       REPORT SECTION.
       RD  R1
           FORMAT EDI STANDARD X12 DELIMITED BY NEWLINE "'" '"'.
       01  SEG TYPE DETAIL LINE.
           02  COLUMN PIC X(2) VALUE "MC".
           02  COLUMN PIC 9 SOURCE W-K OCCURS 2.
           02  COLUMN PIC X(3) VALUE "END".
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE R1.
           PERFORM VARYING W-K FROM 1 BY 1 UNTIL W-K > 2
               GENERATE SEG
           END-PERFORM.
           TERMINATE R1.
           CLOSE PRN.
           STOP RUN.
