      * Totals under PRESENT WHEN (written after the SUM operand) whose
      * condition never holds: the control footing's total is never
      * printed, and TERMINATE reports run-time error 15; the final
      * footing's, whose condition decides alone, is no error.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. PENDING.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "report.out"
               ORGANIZATION IS LINE SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN
           REPORT IS TOTALS.
       WORKING-STORAGE SECTION.
       01  W-I          PIC 99.
       01  W-SHOW       PIC X VALUE "N".
       01  W-G          PIC X VALUE "A".
       REPORT SECTION.
       RD  TOTALS
           CONTROLS ARE FINAL W-G.
       01  D-LINE TYPE DETAIL LINE PLUS 1.
           02  COLUMN 1  PIC Z9 SOURCE W-I.
       01  TYPE CONTROL FOOTING W-G LINE PLUS 1.
           02  COLUMN 1  PIC X(5) VALUE "GROUP".
           02  COLUMN 10 PIC ZZ9 SUM W-I
               PRESENT WHEN W-SHOW = "Y".
       01  TYPE CONTROL FOOTING FINAL LINE PLUS 1.
           02  COLUMN 1  PIC X(5) VALUE "TOTAL".
           02  COLUMN 10 PIC ZZ9 SUM W-I
               PRESENT WHEN W-SHOW = "Y".
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE TOTALS.
           PERFORM VARYING W-I FROM 1 BY 1 UNTIL W-I > 3
               GENERATE D-LINE
           END-PERFORM.
           TERMINATE TOTALS.
           CLOSE PRN.
           STOP RUN.
