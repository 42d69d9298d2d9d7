      * Debugging lines ("D" in column 7) in a program without WITH
      * DEBUGGING MODE are comments, as cobc takes them: one inside the
      * RD, one inside a group and one holding a GENERATE change nothing.
      * With the mode (variant debug_lines_mode) they are source lines:
      * LAST DETAIL 4, a field more and the second DETAIL printed.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. DEBUGLN.
       ENVIRONMENT DIVISION.
       CONFIGURATION SECTION.
       SOURCE-COMPUTER. LINUX.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "report.out"
               ORGANIZATION IS LINE SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN
           REPORT IS DEBUGS.
       WORKING-STORAGE SECTION.
       01  W-I          PIC 9 VALUE 0.
       REPORT SECTION.
       RD  DEBUGS
           PAGE LIMIT 8
           HEADING 1
      D    LAST DETAIL 4
           FIRST DETAIL 2.
       01  TYPE PAGE HEADING LINE 1.
           02  COLUMN 1  PIC X(4) VALUE "HEAD".
       01  D1 TYPE DETAIL LINE PLUS 1.
           02  COLUMN 1  PIC 9 SOURCE W-I.
      D    02  COLUMN 3  PIC X(5) VALUE "DEBUG".
       01  D2 TYPE DETAIL LINE PLUS 1.
           02  COLUMN 1  PIC X(2) VALUE "D2".
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE DEBUGS.
           PERFORM VARYING W-I FROM 1 BY 1 UNTIL W-I > 3
               GENERATE D1
      D        GENERATE D2
           END-PERFORM.
           TERMINATE DEBUGS.
           CLOSE PRN.
           STOP RUN.
