      * The report of copies on a DUPLICATED file without MODE: the
      * file gets the device DOSP, which prints as PRNT does.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. DUPLICATES.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "report.out"
               DUPLICATED 2 TIMES.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN
           REPORT IS LISTS.
       WORKING-STORAGE SECTION.
       01  W-I          PIC 9 VALUE 0.
       REPORT SECTION.
       RD  LISTS
           PAGE LIMIT 6 LINES
           HEADING 1
           FIRST DETAIL 3.
       01  TYPE PAGE HEADING LINE 1.
           02  COLUMN 1  PIC X(4) VALUE "COPY".
           02  COLUMN 6  PIC 9 SOURCE REPORT-NUMBER.
           02  COLUMN 8  PIC X(4) VALUE "PAGE".
           02  COLUMN 13 PIC 9 SOURCE PAGE-COUNTER.
       01  D-LINE TYPE DETAIL LINE PLUS 1.
           02  COLUMN 3  PIC 9 SOURCE W-I.
           02  COLUMN 5  PIC 9 SOURCE REPORT-NUMBER.
           02  COLUMN 7  PIC 9 SOURCE LINE-COUNTER.
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           MOVE 0 TO REPORT-NUMBER.
           INITIATE LISTS.
           PERFORM VARYING W-I FROM 1 BY 1 UNTIL W-I > 5
               EVALUATE W-I
                   WHEN 2 WHEN 4 MOVE 2 TO REPORT-NUMBER
                   WHEN 5        MOVE 3 TO REPORT-NUMBER
                   WHEN OTHER    MOVE 1 TO REPORT-NUMBER
               END-EVALUATE
               GENERATE D-LINE
           END-PERFORM.
           MOVE 0 TO REPORT-NUMBER.
           TERMINATE LISTS.
           CLOSE PRN.
           STOP RUN.
