      * A DETAIL group REPEATED 3 TIMES EVERY 10 COLUMNS: three
      * GENERATEs fill one line side by side; TERMINATE prints the
      * line left waiting.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. REPEATS.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "report.out"
               ORGANIZATION IS LINE SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN
           REPORT IS SIDE.
       WORKING-STORAGE SECTION.
       01  W-NAMES      PIC X(28) VALUE "ANNABERTCARLDORAEMILFINNGRET".
       01  W-NAME-TABLE REDEFINES W-NAMES.
           02  W-NAME-IN PIC X(4) OCCURS 7.
       01  W-I          PIC 99 VALUE 0.
       01  W-NAME       PIC X(4).
       REPORT SECTION.
       RD  SIDE
           PAGE LIMIT 10 LINES
           HEADING 1
           FIRST DETAIL 3.
       01  TYPE PAGE HEADING LINE 1.
           02  COLUMN 1  PIC X(5) VALUE "NAMES".
       01  R-ENTRY TYPE DETAIL LINE PLUS 1
               REPEATED 3 TIMES EVERY 10 COLUMNS.
           02  COLUMN 1  PIC X(4) SOURCE W-NAME.
           02  COLUMN 6  PIC 99 SOURCE W-I.
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE SIDE.
           PERFORM VARYING W-I FROM 1 BY 1 UNTIL W-I > 7
               MOVE W-NAME-IN (W-I) TO W-NAME
               GENERATE R-ENTRY
           END-PERFORM.
           TERMINATE SIDE.
           CLOSE PRN.
           STOP RUN.
