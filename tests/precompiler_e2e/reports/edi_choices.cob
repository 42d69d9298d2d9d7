      * EDI: a field chosen by WHEN alternatives of which none holds is
      * an empty element and keeps its separator; a PRESENT WHEN field
      * that is absent leaves with its separator.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. EDICHC.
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
           FORMAT EDI STANDARD X12 DELIMITED BY NEWLINE "*" ":".
       01  SEG TYPE DETAIL LINE.
           02  COLUMN PIC X(2) VALUE "MC".
           02  COLUMN PIC X(3) VALUE "ONE" WHEN W-K = 1
                                     "TWO" WHEN W-K = 2.
           02  COLUMN PIC X(2) VALUE "PW" PRESENT WHEN W-K NOT = 2.
           02  COLUMN PIC X(3) VALUE "END".
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE R1.
           PERFORM VARYING W-K FROM 1 BY 1 UNTIL W-K > 3
               GENERATE SEG
           END-PERFORM.
           TERMINATE R1.
           CLOSE PRN.
           STOP RUN.
