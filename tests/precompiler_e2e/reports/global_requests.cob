      * A GLOBAL report with two DETAIL groups and a control, printed
      * from two contained programs: INITIATE and the first details in
      * one, the control break, a USE GLOBAL procedure that suppresses a
      * detail, summary GENERATE and TERMINATE in the other.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. OUTER.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "report.out"
               ORGANIZATION IS LINE SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN
           REPORT IS GL.
       WORKING-STORAGE SECTION.
       01  W-N          PIC 99 VALUE 0 GLOBAL.
       01  W-K          PIC 9 VALUE 1 GLOBAL.
       REPORT SECTION.
       RD  GL IS GLOBAL
           CONTROLS ARE FINAL W-K
           PAGE LIMIT 8 LINES
           HEADING 1
           FIRST DETAIL 3.
       01  TYPE PAGE HEADING LINE 1.
           02  COLUMN 1  PIC X(4) VALUE "HEAD".
           02  COLUMN 6  PIC 9 SOURCE PAGE-COUNTER.
       01  D-ONE TYPE DETAIL LINE PLUS 1.
           02  COLUMN 3  PIC X(3) VALUE "ONE".
           02  COLUMN 7  PIC Z9 SOURCE W-N.
       01  D-TWO TYPE DETAIL LINE PLUS 1.
           02  COLUMN 3  PIC X(3) VALUE "TWO".
           02  COLUMN 7  PIC Z9 SOURCE W-N.
       01  TYPE CONTROL FOOTING W-K LINE PLUS 1.
           02  COLUMN 1  PIC X(2) VALUE "K=".
           02  COLUMN 3  PIC 9 SOURCE W-K.
           02  COLUMN 7  PIC ZZ9 SUM W-N UPON D-ONE.
       01  TYPE CONTROL FOOTING FINAL LINE PLUS 2.
           02  COLUMN 1  PIC X(5) VALUE "TOTAL".
           02  COLUMN 7  PIC ZZ9 SUM W-N UPON D-ONE.
       PROCEDURE DIVISION.
       DECLARATIVES.
       GL-USE SECTION.
           USE GLOBAL BEFORE REPORTING D-TWO.
       GL-USE-P.
           IF W-N = 4 MOVE 1 TO PRINT-SWITCH.
       END DECLARATIVES.
       MAIN-S SECTION.
           OPEN OUTPUT PRN.
           CALL "INNER".
           CALL "OTHER".
           CLOSE PRN.
           STOP RUN.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. INNER.
       PROCEDURE DIVISION.
           INITIATE GL.
           PERFORM 3 TIMES
               ADD 1 TO W-N
               GENERATE D-ONE
           END-PERFORM.
           MOVE 2 TO W-K.
           GOBACK.
       END PROGRAM INNER.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. OTHER.
       PROCEDURE DIVISION.
           PERFORM 3 TIMES
               ADD 1 TO W-N
               GENERATE D-TWO
           END-PERFORM.
           GENERATE GL.
           TERMINATE GL.
           GOBACK.
       END PROGRAM OTHER.
       END PROGRAM OUTER.
