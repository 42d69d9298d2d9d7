      * EDI: a field repeated under PRESENT WHEN: an absent occurrence
      * leaves with its separator, the next follows the last one printed.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. EDIPOCC.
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
       01  W-TAB        VALUE "123".
           02  W-T      PIC 9 OCCURS 3.
       REPORT SECTION.
       RD  R1
           FORMAT EDI STANDARD ISO.
       01  SEG TYPE DETAIL LINE.
           02  COLUMN PIC X(2) VALUE "RP".
           02  COLUMN PIC 9 OCCURS 3 VARYING K SOURCE W-T (K)
                   PRESENT WHEN K NOT = 2.
           02  COLUMN PIC X(3) VALUE "END".
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE R1.
           GENERATE SEG.
           TERMINATE R1.
           CLOSE PRN.
           STOP RUN.
