      * Sums at three levels, a rolling sum, running totals (RESET ON),
      * GROUP INDICATE and PRESENT WHEN under a program collating
      * sequence that gives A and B one place: the counters and the
      * indicators start from binary zero, the breaks follow the bytes.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. COLLSUMS.
       ENVIRONMENT DIVISION.
       CONFIGURATION SECTION.
       OBJECT-COMPUTER. LINUX
           PROGRAM COLLATING SEQUENCE IS AL.
       SPECIAL-NAMES.
           ALPHABET AL IS "A" ALSO "B", "C".
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "report.out"
               ORGANIZATION IS LINE SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN
           REPORT IS BY-KEY.
       WORKING-STORAGE SECTION.
       01  W-ROWS             PIC X(21) VALUE "AA1AA2AB3AC4BA5BA6CC7".
       01  W-I                PIC 9.
       01  W-R                PIC X.
       01  W-K                PIC X.
       01  W-AMT              PIC 9.
       REPORT SECTION.
       RD  BY-KEY
           CONTROLS ARE FINAL W-R W-K
           PAGE LIMIT 12
           HEADING 1
           FIRST DETAIL 3
           LAST DETAIL 9
           FOOTING 11.
       01  TYPE PAGE HEADING LINE 1.
           02  COLUMN 1  PIC X(4) VALUE "PAGE".
           02  COLUMN 6  PIC 9 SOURCE PAGE-COUNTER.
       01  D-LINE TYPE DETAIL LINE PLUS 1.
           02  COLUMN 1  PIC X SOURCE W-R GROUP INDICATE.
           02  COLUMN 3  PIC X SOURCE W-K GROUP INDICATE.
           02  COLUMN 5  PIC 9 SOURCE W-AMT.
           02  COLUMN 7  PIC X(3) VALUE "BIG" PRESENT WHEN W-AMT > 4.
       01  TYPE CONTROL FOOTING W-K LINE PLUS 1.
           02  COLUMN 3  PIC X SOURCE W-K.
           02  K-SUM COLUMN 5  PIC Z9 SUM W-AMT.
           02  COLUMN 8  PIC ZZ9 SUM W-AMT RESET ON W-R.
       01  TYPE CONTROL FOOTING W-R LINE PLUS 1.
           02  COLUMN 1  PIC X SOURCE W-R.
           02  R-SUM COLUMN 5  PIC Z9 SUM K-SUM.
           02  COLUMN 8  PIC ZZ9 SUM W-AMT RESET ON FINAL.
       01  TYPE CONTROL FOOTING FINAL LINE PLUS 1.
           02  COLUMN 1  PIC X(3) VALUE "ALL".
           02  COLUMN 5  PIC ZZ9 SUM R-SUM.
           02  COLUMN 9  PIC ZZ9 SUM W-AMT.
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE BY-KEY.
           PERFORM VARYING W-I FROM 1 BY 1 UNTIL W-I > 7
               MOVE W-ROWS (W-I * 3 - 2:1) TO W-R
               MOVE W-ROWS (W-I * 3 - 1:1) TO W-K
               MOVE W-ROWS (W-I * 3:1) TO W-AMT
               GENERATE D-LINE
           END-PERFORM.
           TERMINATE BY-KEY.
           CLOSE PRN.
           STOP RUN.
