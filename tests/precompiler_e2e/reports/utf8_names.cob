      * Report and group names beyond ASCII: a report named by 17
      * characters that take 32 bytes, and two DETAIL groups of 22
      * characters (41 bytes) that differ only in their last one.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. UTF8NAMES.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "report.out"
               ORGANIZATION IS LINE SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN
           REPORT IS R-ÖÖÖÖÖÖÖÖÖÖÖÖÖÖÖ.
       WORKING-STORAGE SECTION.
       01  W-A     PIC 99.
       REPORT SECTION.
       RD  R-ÖÖÖÖÖÖÖÖÖÖÖÖÖÖÖ
           PAGE LIMIT 12 HEADING 1 FIRST DETAIL 3.
       01  TYPE PAGE HEADING.
           02 LINE 1.
              03 COLUMN 1 PIC X(4) VALUE "PAGE".
              03 COLUMN 6 PIC Z9 SOURCE PAGE-COUNTER
                 IN R-ÖÖÖÖÖÖÖÖÖÖÖÖÖÖÖ.
       01  D-ÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄA TYPE DETAIL.
           02 LINE PLUS 1.
              03 COLUMN 1 PIC Z9 SOURCE W-A.
              03 COLUMN 4 PIC X(3) VALUE "ONE".
       01  D-ÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄB TYPE DETAIL.
           02 LINE PLUS 1.
              03 COLUMN 1 PIC Z9 SOURCE W-A.
              03 COLUMN 4 PIC X(3) VALUE "TWO".
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE R-ÖÖÖÖÖÖÖÖÖÖÖÖÖÖÖ.
           PERFORM VARYING W-A FROM 1 BY 1 UNTIL W-A > 2
               GENERATE D-ÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄA
               GENERATE D-ÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄB
           END-PERFORM.
           TERMINATE R-ÖÖÖÖÖÖÖÖÖÖÖÖÖÖÖ.
           CLOSE PRN.
           STOP RUN.
