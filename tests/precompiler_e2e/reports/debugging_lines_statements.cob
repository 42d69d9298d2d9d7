       IDENTIFICATION DIVISION.
       PROGRAM-ID. DEBUGLNS.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "report.out"
               ORGANIZATION IS LINE SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN REPORT IS R1.
       WORKING-STORAGE SECTION.
       01  W-I          PIC 99 VALUE 0.
       01  W-U          PIC 99 VALUE 0.
       REPORT SECTION.
       RD  R1.
       01  D1 TYPE DETAIL LINE PLUS 1.
           02
      D    DISPLAY "X".
               COLUMN 1 PIC 99 SOURCE W-I.
      D    02  COLUMN 5 PIC X(5) VALUE "DEBUG".
           02  COLUMN 5 PIC 99 SOURCE W-U.
       PROCEDURE DIVISION.
      D    DISPLAY "NOT SHOWN".
       DECLARATIVES.
       U-D1 SECTION.
           USE BEFORE REPORTING D1.
       U-D1-1.
           ADD 10 TO W-U.
       END DECLARATIVES.
       MAIN SECTION.
       M-1.
           OPEN OUTPUT PRN.
           INITIATE R1.
           PERFORM 3 TIMES
               ADD 1 TO W-I
      D        DISPLAY "NOT SHOWN EITHER"
               GENERATE D1
           END-PERFORM.
           TERMINATE R1.
           CLOSE PRN.
           STOP RUN.
       END PROGRAM DEBUGLNS.
      D    DISPLAY "AFTER THE PROGRAM".
