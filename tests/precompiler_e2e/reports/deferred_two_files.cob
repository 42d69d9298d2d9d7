      * Two report files with DEFERRED styles, each with a report of its
      * own: the styles of each are resolved as its pages print.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. DEFTWO.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "report.out" TYPE IS LASER DEFERRED.
           SELECT PRN2 ASSIGN TO "second.out" TYPE IS LASER DEFERRED.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN REPORT IS R1.
       FD  PRN2 REPORT IS R2.
       WORKING-STORAGE SECTION.
       01  W-I          PIC 9 VALUE 0.
       REPORT SECTION.
       RD  R1.
       01  D1 TYPE DETAIL LINE PLUS 1.
           02  COLUMN 1 PIC X(3) VALUE "ONE".
           02  COLUMN 5 PIC 9 SOURCE W-I STYLE BOLD.
       RD  R2.
       01  D2 TYPE DETAIL LINE PLUS 1.
           02  COLUMN 1 PIC X(3) VALUE "TWO" STYLE BOLD.
           02  COLUMN 5 PIC 9 SOURCE W-I.
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN PRN2.
           INITIATE R1 R2.
           PERFORM VARYING W-I FROM 1 BY 1 UNTIL W-I > 2
               GENERATE D1
               GENERATE D2
           END-PERFORM.
           TERMINATE R1 R2.
           CLOSE PRN PRN2.
           STOP RUN.
