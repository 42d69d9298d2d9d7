      * A main program that prints on the made-up print file before and
      * after the program it calls printed there, and the called program
      * ending the run with STOP RUN the second time: every program
      * writes where the last one stopped, on the page it left.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. BACKMAIN.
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
           CALL "BACKSUB" USING W-N.
           ADD 1 TO W-N.
           GENERATE A-ROW.
           TERMINATE LIST-A.
           INITIATE LIST-A.
           ADD 1 TO W-N.
           GENERATE A-ROW.
           TERMINATE LIST-A.
           CALL "BACKSUB" USING W-N.
           DISPLAY "not reached".
           STOP RUN.
       END PROGRAM BACKMAIN.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. BACKSUB.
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
           IF L-N > 7
               STOP RUN
           END-IF.
           GOBACK.
       END PROGRAM BACKSUB.
