      * The printer TEST on a file with a page buffer: every style prints
      * its visible test codes in the line, "#" and the part of its name
      * before the "-" to begin, "#" and the part after it to end, as on
      * a file without one.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. TESTBUF.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "report.out"
               WITH PAGE BUFFER
               TYPE IS TEST.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN
           REPORT IS CODED.
       WORKING-STORAGE SECTION.
       01  W-I          PIC 9 VALUE 0.
       REPORT SECTION.
       RD  CODED
           PAGE LIMIT 10 HEADING 1 FIRST DETAIL 2.
       01  S-LINE TYPE DETAIL LINE PLUS 1.
           02  COLUMN 1  PIC X(4) VALUE "ITEM" STYLE BOLD-FACE.
           02  COLUMN 6  PIC 9 SOURCE W-I STYLE WIDE.
           02  COLUMN 8  PIC X(3) VALUE "END".
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE CODED.
           PERFORM VARYING W-I FROM 1 BY 1 UNTIL W-I > 2
               GENERATE S-LINE
           END-PERFORM.
           TERMINATE CODED.
           CLOSE PRN.
           STOP RUN.
