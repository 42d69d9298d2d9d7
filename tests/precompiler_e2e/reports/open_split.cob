      * One OPEN and one CLOSE naming ordinary files around a report file
      * that the print handler runs: the statements are split so that
      * the handler opens and closes its file between the other two,
      * which are written to after the report.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. OPENMIX.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT LOG-A ASSIGN TO "a.out"
               ORGANIZATION IS LINE SEQUENTIAL.
           SELECT PRN ASSIGN TO "report.out"
               MODE IS PRNT.
           SELECT LOG-B ASSIGN TO "b.out"
               ORGANIZATION IS LINE SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD  LOG-A.
       01  A-REC        PIC X(10).
       FD  PRN
           REPORT IS MIXED.
       FD  LOG-B.
       01  B-REC        PIC X(10).
       WORKING-STORAGE SECTION.
       01  W-I          PIC 9.
       REPORT SECTION.
       RD  MIXED
           PAGE LIMIT 10
           HEADING 1
           FIRST DETAIL 2.
       01  TYPE PAGE HEADING LINE 1.
           02  COLUMN 1  PIC X(5) VALUE "MIXED".
       01  M-LINE TYPE DETAIL LINE PLUS 1.
           02  COLUMN 3  PIC 9 SOURCE W-I.
       PROCEDURE DIVISION.
           OPEN OUTPUT LOG-A PRN LOG-B.
           INITIATE MIXED.
           PERFORM VARYING W-I FROM 1 BY 1 UNTIL W-I > 3
               GENERATE M-LINE
           END-PERFORM.
           TERMINATE MIXED.
           MOVE "A" TO A-REC.
           WRITE A-REC.
           MOVE "B" TO B-REC.
           WRITE B-REC.
           CLOSE LOG-A PRN LOG-B.
           STOP RUN.
