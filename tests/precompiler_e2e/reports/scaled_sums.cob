      * SUM entries whose PICTURE scales with P: the total keeps the
      * scaled digits (9(3)PP totals hundreds, PP99 ten-thousandths), so
      * it is neither cut nor taken for a size error.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. SCALED.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "report.out"
               ORGANIZATION IS LINE SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN
           REPORT IS SCALES.
       WORKING-STORAGE SECTION.
       01  W-I          PIC 9 VALUE 0.
       01  W-H          PIC 9PP VALUE 0.
       01  W-T          PIC VPP9 VALUE 0.
       REPORT SECTION.
       RD  SCALES
           CONTROL IS FINAL
           PAGE LIMIT 20.
       01  D1 TYPE DETAIL LINE PLUS 1.
           02  COLUMN 1  PIC 9 SOURCE W-I.
           02  COLUMN 3  PIC ZZZ9 SOURCE W-H.
           02  COLUMN 8  PIC 9.9999 SOURCE W-T.
       01  TYPE CONTROL FOOTING FINAL LINE PLUS 1.
           02  COLUMN 1  PIC 9(3)PP SUM W-H.
           02  COLUMN 5  PIC ZZZZ9 SUM W-H.
           02  COLUMN 11 PIC PP99 SUM W-T.
           02  COLUMN 14 PIC 9.9999 SUM W-T.
           02  COLUMN 21 PIC VPP99 SUM W-T.
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE SCALES.
           PERFORM VARYING W-I FROM 1 BY 1 UNTIL W-I = 4
               COMPUTE W-H = W-I * 300
               COMPUTE W-T = W-I / 1000
               GENERATE D1
           END-PERFORM.
           TERMINATE SCALES.
           CLOSE PRN.
           STOP RUN.
