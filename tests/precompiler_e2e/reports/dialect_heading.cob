      * Under the older dialect a page heading that starts after nine
      * blank columns prints all its 26 characters: the blanks before
      * it are not taken off the record.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. DIALECT.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "report.out"
               ORGANIZATION IS LINE SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN
           REPORT IS LISTING.
       WORKING-STORAGE SECTION.
       01  W-I          PIC 99.
       REPORT SECTION.
       RD  LISTING
           PAGE LIMIT 20.
       01  TYPE PAGE HEADING LINE 1.
           02  COLUMN 10 PIC X(26) VALUE "ABCDEFGHIJKLMNOPQRSTUVWXYZ".
       01  D-LINE TYPE DETAIL LINE PLUS 1.
           02  COLUMN 1  PIC Z9 SOURCE W-I.
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE LISTING.
           PERFORM VARYING W-I FROM 1 BY 1 UNTIL W-I > 2
               GENERATE D-LINE
           END-PERFORM.
           TERMINATE LISTING.
           CLOSE PRN.
           STOP RUN.
