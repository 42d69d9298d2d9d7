      * Under the older dialect a report on an ordinary file whose line
      * has an odd length, then a report through the print handler: the
      * handler's line records keep their width and flag words in their
      * first bytes wherever they start, and each line prints as it is.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. ODDH.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "other.out"
               ORGANIZATION IS LINE SEQUENTIAL.
           SELECT OTH ASSIGN TO "report.out"
               MODE IS PRNT.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN
           REPORT IS R1.
       FD  OTH
           REPORT IS R2.
       WORKING-STORAGE SECTION.
       01  W-A     PIC 99.
       REPORT SECTION.
       RD  R1.
       01  D1 TYPE DETAIL LINE PLUS 1.
           02 COLUMN 1 PIC Z9 SOURCE W-A.
           02 COLUMN 5 PIC X(3) VALUE "ODD".
       RD  R2.
       01  D2 TYPE DETAIL LINE PLUS 1.
           02 COLUMN 1 PIC Z9 SOURCE W-A.
           02 COLUMN 4 PIC X(5) VALUE "ABCDE".
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN OTH.
           INITIATE R1 R2.
           PERFORM VARYING W-A FROM 1 BY 1 UNTIL W-A > 2
               GENERATE D1
               GENERATE D2
           END-PERFORM.
           TERMINATE R1 R2.
           CLOSE PRN OTH.
           STOP RUN.
