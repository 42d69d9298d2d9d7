      * Two reports without PAGE on one file, the second also named by a
      * second FD (the file then prints through the print handler): the
      * second report's first line follows the first report's, no page
      * is begun.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. SHAREDNP.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "report.out"
               ORGANIZATION IS LINE SEQUENTIAL.
           SELECT PR2 ASSIGN TO "other.out"
               ORGANIZATION IS LINE SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN
           REPORTS ARE R1 R2.
       FD  PR2
           REPORT IS R2.
       WORKING-STORAGE SECTION.
       01  W-K          PIC 99 VALUE 7.
       REPORT SECTION.
       RD  R1.
       01  D1 TYPE DETAIL LINE PLUS 1.
           02  COLUMN 1 PIC X(3) VALUE "ONE".
       RD  R2.
       01  D2 TYPE DETAIL LINE PLUS 1.
           02  COLUMN 1 PIC X(3) VALUE "TWO".
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE R1 R2.
           GENERATE D1.
           GENERATE D2.
           GENERATE D1.
           TERMINATE R1 R2.
           CLOSE PRN.
           STOP RUN.
