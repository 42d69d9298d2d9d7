      * A GLOBAL report file written through the print handler (MODE IS
      * PRNT), opened, printed and closed by a contained program: the
      * container's block for the file hands the handler the file's
      * name.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. GLOBFILE.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "report.out"
               MODE IS PRNT.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN IS GLOBAL
           REPORT IS SHARED-LIST.
       WORKING-STORAGE SECTION.
       01  W-N          PIC 99 VALUE 0 GLOBAL.
       REPORT SECTION.
       RD  SHARED-LIST IS GLOBAL
           PAGE LIMIT 6 LINES
           HEADING 1
           FIRST DETAIL 3.
       01  TYPE PAGE HEADING.
           02  LINE 1.
               03  COLUMN 1  PIC X(11) VALUE "SHARED LIST".
               03  COLUMN 15 PIC Z9 SOURCE PAGE-COUNTER.
       01  SHARED-D TYPE DETAIL LINE PLUS 1.
           02  COLUMN 3  PIC X(5) VALUE "ENTRY".
           02  COLUMN 9  PIC Z9 SOURCE W-N.
       PROCEDURE DIVISION.
           CALL "INNER".
           STOP RUN.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. INNER.
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE SHARED-LIST.
           PERFORM 6 TIMES
               ADD 1 TO W-N
               GENERATE SHARED-D
           END-PERFORM.
           TERMINATE SHARED-LIST.
           CLOSE PRN.
           GOBACK.
       END PROGRAM INNER.
       END PROGRAM GLOBFILE.
