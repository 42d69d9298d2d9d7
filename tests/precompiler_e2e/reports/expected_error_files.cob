      * Files named after the expected-error entries of an OPEN and a
      * CLOSE belong to the statement: the ordinary file is opened and
      * closed with the report file (its line read back and displayed).
       IDENTIFICATION DIVISION.
       PROGRAM-ID. EXPFILES.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "report.out"
               MODE IS PRNT.
           SELECT PLAIN ASSIGN TO "plain.out"
               ORGANIZATION IS LINE SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN
           REPORT IS R.
       FD  PLAIN.
       01  PLAIN-REC    PIC X(10).
       WORKING-STORAGE SECTION.
       REPORT SECTION.
       RD  R.
       01  D TYPE DETAIL LINE PLUS 1.
           02  COLUMN 1  PIC X(4) VALUE "ITEM".
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN ERROR 0 PLAIN.
           INITIATE R.
           GENERATE D.
           TERMINATE R.
           MOVE "PLAIN LINE" TO PLAIN-REC.
           WRITE PLAIN-REC.
           CLOSE PRN ERROR 0 PLAIN.
           OPEN INPUT PLAIN.
           READ PLAIN.
           DISPLAY PLAIN-REC.
           CLOSE PLAIN.
           STOP RUN.
