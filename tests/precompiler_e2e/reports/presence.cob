      * PRESENT WHEN and ABSENT WHEN on fields with clauses after the
      * condition: a field prints only when its condition allows it.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. PRESENCE.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "report.out"
               ORGANIZATION IS LINE SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN
           REPORT IS MARKS.
       WORKING-STORAGE SECTION.
       01  WS-KEY       PIC X(4).
       REPORT SECTION.
       RD  MARKS
           PAGE LIMIT 20.
       01  K-LINE TYPE DETAIL LINE PLUS 1.
           02  COLUMN 1 PIC X(4) SOURCE WS-KEY.
           02  ABSENT WHEN WS-KEY = SPACE
               COLUMN 10 PIC X(4) SOURCE WS-KEY.
           02  PRESENT WHEN WS-KEY = "AB"
               COLUMN 20 PIC X(3) VALUE "YES".
           02  COLUMN 30 PIC X(4) SOURCE WS-KEY
               PRESENT WHEN WS-KEY NOT = SPACE.
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE MARKS.
           MOVE "AB" TO WS-KEY.
           GENERATE K-LINE.
           MOVE SPACE TO WS-KEY.
           GENERATE K-LINE.
           MOVE "CD" TO WS-KEY.
           GENERATE K-LINE.
           TERMINATE MARKS.
           CLOSE PRN.
           STOP RUN.
