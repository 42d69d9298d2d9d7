      * A file with a page buffer: lines laid over the page image at
      * LINE-COUNTER and COLUMN-OFFSET. SET LINE UP and SET COLUMN put
      * a second column of lines beside the first, a line's blanks
      * leave what is below them, SET LINE TO and SET LINE DOWN move
      * on; each page is printed when the next one starts, the last at
      * TERMINATE, both with their footing.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. PAGEBUF.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "report.out"
               WITH PAGE BUFFER.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN
           REPORT IS SIDE.
       WORKING-STORAGE SECTION.
       01  W-I          PIC 99 VALUE 0.
       REPORT SECTION.
       RD  SIDE
           PAGE LIMIT 10 LINES
           HEADING 1
           FIRST DETAIL 3
           LAST DETAIL 7
           FOOTING 8.
       01  TYPE PAGE HEADING.
           02  LINE 1.
               03  COLUMN 1  PIC X(4) VALUE "LIST".
               03  COLUMN 9  PIC X(4) VALUE "PAGE".
               03  COLUMN 14 PIC Z9 SOURCE PAGE-COUNTER.
       01  LEFT-LINE TYPE DETAIL LINE PLUS 1.
           02  COLUMN 1  PIC X(4) VALUE "LEFT".
           02  COLUMN 6  PIC Z9 SOURCE W-I.
       01  RIGHT-LINE TYPE DETAIL LINE PLUS 1.
           02  COLUMN 1  PIC X(5) VALUE "RIGHT".
           02  COLUMN 7  PIC Z9 SOURCE W-I.
       01  NOTE-LINE TYPE DETAIL LINE PLUS 1.
           02  COLUMN 32 PIC X(4) VALUE "NOTE".
       01  TYPE PAGE FOOTING LINE 9.
           02  COLUMN 1  PIC X(9) VALUE "-- END --".
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE SIDE.
           PERFORM VARYING W-I FROM 1 BY 1 UNTIL W-I > 3
               GENERATE LEFT-LINE
           END-PERFORM.
           SET LINE UP BY 3.
           SET COLUMN TO 20.
           PERFORM VARYING W-I FROM 1 BY 1 UNTIL W-I > 3
               GENERATE RIGHT-LINE
           END-PERFORM.
           SET COLUMN LEFT BY 20.
           SET LINE UP BY 1.
           GENERATE NOTE-LINE.
           SET LINE TO 7.
           MOVE 4 TO W-I.
           GENERATE LEFT-LINE.
           MOVE 5 TO W-I.
           GENERATE LEFT-LINE.
           SET LINE DOWN BY 2.
           MOVE 6 TO W-I.
           GENERATE LEFT-LINE.
           TERMINATE SIDE.
           CLOSE PRN.
           STOP RUN.
