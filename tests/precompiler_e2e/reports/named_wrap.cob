      * A WRAP line whose line and fields have names, on a file of its
      * own and through the print handler: the fields are placed in the
      * line's own record, which wraps and prints whole, and is cleared
      * before the next line.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. NAMEWRAP.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "report.out"
               ORGANIZATION IS LINE SEQUENTIAL.
           SELECT OTH ASSIGN TO "other.out"
               MODE IS PRNT.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN
           REPORT IS R1.
       FD  OTH
           REPORT IS R2.
       WORKING-STORAGE SECTION.
       01  W-K     PIC X.
       01  W-A     PIC 99.
       REPORT SECTION.
       RD  R1
           CONTROLS ARE W-K LINE LIMIT 12
           PAGE LIMIT 12 HEADING 1 FIRST DETAIL 3.
       01  DL TYPE DETAIL.
           02 L1 LINE PLUS 1 WRAP AFTER 8 TO 2.
              03 AM COLUMN 1 PIC Z9 SOURCE W-A.
              03 A2 COLUMN PLUS 2 PIC X(5) VALUE "ABCDE".
              03 A3 COLUMN PLUS 1 PIC X(3) VALUE "XYZ".
       01  TYPE CONTROL FOOTING W-K.
           02 FL LINE PLUS 1.
              03 TO1 COLUMN 3 PIC ZZ9 SUM AM.
       RD  R2
           CONTROLS ARE W-K LINE LIMIT 12
           PAGE LIMIT 12 HEADING 1 FIRST DETAIL 3.
       01  DL TYPE DETAIL.
           02 L1 LINE PLUS 1 WRAP AFTER 8 TO 2.
              03 AM COLUMN 1 PIC Z9 SOURCE W-A.
              03 A2 COLUMN PLUS 2 PIC X(5) VALUE "ABCDE".
              03 A3 COLUMN PLUS 1 PIC X(3) VALUE "XYZ".
       01  TYPE CONTROL FOOTING W-K.
           02 FL LINE PLUS 1.
              03 TO1 COLUMN 3 PIC ZZ9 SUM AM.
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN OTH.
           INITIATE R1 R2.
           PERFORM VARYING W-A FROM 1 BY 1 UNTIL W-A > 3
               IF W-A < 3 MOVE "A" TO W-K ELSE MOVE "B" TO W-K
               END-IF
               GENERATE DL IN R1
               GENERATE DL IN R2
           END-PERFORM.
           TERMINATE R1 R2.
           CLOSE PRN OTH.
           STOP RUN.
