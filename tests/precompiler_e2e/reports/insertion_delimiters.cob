      * Insertion characters of pictures (I and a quoted literal) that
      * are the generated program's literal delimiter: the quotation
      * mark by default, the apostrophe under APOST (the case
      * insertion_delimiters_apost), and the other mark beside them.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. INSDEL.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "report.out"
               ORGANIZATION IS LINE SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN
           REPORT IS R1.
       WORKING-STORAGE SECTION.
       01  W-K          PIC 9(4) VALUE 1234.
       REPORT SECTION.
       RD  R1.
       01  D-INS TYPE DETAIL LINE PLUS 1.
           02  COLUMN 1  PIC 99I'99 SOURCE W-K.
           02  COLUMN 8  PIC 99I"99 SOURCE W-K.
           02  COLUMN 15 PIC 99"'"99 SOURCE W-K.
           02  COLUMN 22 PIC 99'"'99 SOURCE W-K.
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE R1.
           GENERATE D-INS.
           TERMINATE R1.
           CLOSE PRN.
           STOP RUN.
