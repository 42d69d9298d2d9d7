      * A main program and the program it calls, each with a report
      * that no FD names: both print on the one made-up print file
      * (DD-style name PFILE), the called program's pages after the
      * main program's.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. MADEMAIN.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       01  W-N           PIC 9 VALUE 0.
       REPORT SECTION.
       RD  LIST-A
           PAGE LIMIT 10.
       01  TYPE PAGE HEADING LINE 1.
           02  COLUMN 1  PIC X(6) VALUE "LIST-A".
       01  A-ROW TYPE DETAIL LINE PLUS 1.
           02  COLUMN 3  PIC 9 SOURCE W-N.
       PROCEDURE DIVISION.
           INITIATE LIST-A.
           PERFORM 3 TIMES
               ADD 1 TO W-N
               GENERATE A-ROW
           END-PERFORM.
           TERMINATE LIST-A.
           CALL "MADESUB" USING W-N.
           STOP RUN.
       END PROGRAM MADEMAIN.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. MADESUB.
       DATA DIVISION.
       LINKAGE SECTION.
       01  L-N           PIC 9.
       REPORT SECTION.
       RD  LIST-B
           PAGE LIMIT 10.
       01  TYPE PAGE HEADING LINE 2.
           02  COLUMN 1  PIC X(6) VALUE "LIST-B".
       01  B-ROW TYPE DETAIL LINE PLUS 1.
           02  COLUMN 5  PIC 9 SOURCE L-N.
       PROCEDURE DIVISION USING L-N.
           INITIATE LIST-B.
           PERFORM 2 TIMES
               ADD 1 TO L-N
               GENERATE B-ROW
           END-PERFORM.
           TERMINATE LIST-B.
           GOBACK.
       END PROGRAM MADESUB.
