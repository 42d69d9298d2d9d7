      * Fields of variable length (PIC <...): only the characters the
      * value fills are printed, and a relative field follows the last
      * one at its distance.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. VARFIELD.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "report.out"
               ORGANIZATION IS LINE SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN
           REPORT IS VARS.
       WORKING-STORAGE SECTION.
       01  W-NAME       PIC X(11).
       01  W-N          PIC 9(5).
       REPORT SECTION.
       RD  VARS
           PAGE LIMIT 20 LINES
           HEADING 1
           FIRST DETAIL 3.
       01  TYPE PAGE HEADING LINE 1.
           02  COLUMN 1  PIC X(5) VALUE "NAMES".
       01  D-NAME TYPE DETAIL LINE PLUS 1.
           02  COLUMN 1  PIC <X(11) SOURCE W-NAME.
           02  COLUMN PLUS 2  PIC X(4) VALUE "HAS".
           02  COLUMN PLUS 1  PIC <Z(4)9 SOURCE W-N.
           02  COLUMN PLUS 1  PIC X(6) VALUE "POINTS".
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE VARS.
           MOVE "ANNA" TO W-NAME
           MOVE 7 TO W-N
           GENERATE D-NAME.
           MOVE "BARTHOLOMEW" TO W-NAME
           MOVE 12345 TO W-N
           GENERATE D-NAME.
           TERMINATE VARS.
           CLOSE PRN.
           STOP RUN.
