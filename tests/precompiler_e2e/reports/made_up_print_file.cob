      * Two reports that no FD names: both go to the print file made
      * up for them (DD-style name PFILE), one after the other, which
      * the program neither opens nor closes.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. MADEUP.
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
       RD  LIST-B
           PAGE LIMIT 10.
       01  TYPE PAGE HEADING LINE 2.
           02  COLUMN 1  PIC X(6) VALUE "LIST-B".
       01  B-ROW TYPE DETAIL LINE PLUS 1.
           02  COLUMN 5  PIC 9 SOURCE W-N.
       PROCEDURE DIVISION.
           INITIATE LIST-A.
           PERFORM 3 TIMES
               ADD 1 TO W-N
               GENERATE A-ROW
           END-PERFORM.
           TERMINATE LIST-A.
           INITIATE LIST-B.
           PERFORM 2 TIMES
               ADD 1 TO W-N
               GENERATE B-ROW
           END-PERFORM.
           TERMINATE LIST-B.
           STOP RUN.
