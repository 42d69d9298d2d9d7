      * Three programs in one source: FIRSTP and SECONDP each print a
      * report of their own on the same file, MIDDLEP between them has
      * none. Each program's report statements name its own report.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. FIRSTP.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "report.out"
               ORGANIZATION IS LINE SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN
           REPORT IS FIRST-LIST.
       WORKING-STORAGE SECTION.
       01  W-I          PIC 99 VALUE 0.
       REPORT SECTION.
       RD  FIRST-LIST
           PAGE LIMIT 5 LINES
           HEADING 1
           FIRST DETAIL 2.
       01  TYPE PAGE HEADING LINE 1.
           02  COLUMN 1  PIC X(10) VALUE "FIRST LIST".
       01  FIRST-D TYPE DETAIL LINE PLUS 1.
           02  COLUMN 3  PIC 99 SOURCE W-I.
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE FIRST-LIST.
           PERFORM VARYING W-I FROM 1 BY 1 UNTIL W-I > 3
               GENERATE FIRST-D
           END-PERFORM.
           TERMINATE FIRST-LIST.
           CLOSE PRN.
           CALL "MIDDLEP".
           CALL "SECONDP".
           STOP RUN.
       END PROGRAM FIRSTP.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. MIDDLEP.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       01  W-COUNT      PIC 9 VALUE 0.
       PROCEDURE DIVISION.
           ADD 1 TO W-COUNT.
           GOBACK.
       END PROGRAM MIDDLEP.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. SECONDP.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN2 ASSIGN TO "report.out"
               ORGANIZATION IS LINE SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN2
           REPORT IS SECOND-LIST.
       WORKING-STORAGE SECTION.
       01  W-J          PIC 99 VALUE 0.
       REPORT SECTION.
       RD  SECOND-LIST
           PAGE LIMIT 5 LINES
           HEADING 1
           FIRST DETAIL 2.
       01  TYPE PAGE HEADING LINE 1.
           02  COLUMN 1  PIC X(11) VALUE "SECOND LIST".
       01  SECOND-D TYPE DETAIL LINE PLUS 1.
           02  COLUMN 5  PIC 99 SOURCE W-J.
           02  COLUMN 9  PIC 9 SOURCE LINE-COUNTER.
       PROCEDURE DIVISION.
           OPEN EXTEND PRN2.
           INITIATE SECOND-LIST.
           PERFORM VARYING W-J FROM 10 BY 10 UNTIL W-J > 50
               GENERATE SECOND-D
           END-PERFORM.
           TERMINATE SECOND-LIST.
           CLOSE PRN2.
           GOBACK.
       END PROGRAM SECONDP.
