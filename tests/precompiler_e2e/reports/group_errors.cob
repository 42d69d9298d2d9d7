      * Run-time errors the group procedures set, one report each, told
      * at TERMINATE: a LAST DETAIL data item beyond FOOTING is taken as
      * FOOTING (error 3); optional lines that carry a group past LAST
      * DETAIL (error 6).
       IDENTIFICATION DIVISION.
       PROGRAM-ID. GRPERR.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "report.out"
               ORGANIZATION IS LINE SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN
           REPORTS ARE LAST-ITEM OVER-LIST.
       WORKING-STORAGE SECTION.
       01  W-I          PIC 9 VALUE 0.
       01  W-LD         PIC 99 VALUE 30.
       01  W-F          PIC 9 VALUE 0.
       REPORT SECTION.
       RD  LAST-ITEM
           PAGE LIMIT 8
           HEADING 1
           FIRST DETAIL 2
           LAST DETAIL W-LD
           FOOTING 4.
       01  TYPE PAGE HEADING LINE 1.
           02  COLUMN 1  PIC X(4) VALUE "HEAD".
       01  L-LINE TYPE DETAIL LINE PLUS 1.
           02  COLUMN 3  PIC 9 SOURCE W-I.
       RD  OVER-LIST
           PAGE LIMIT 10
           HEADING 1
           FIRST DETAIL 2
           LAST DETAIL 4.
       01  O-LINE TYPE DETAIL.
           02  LINE PLUS 1.
               03  COLUMN 1  PIC X(4) VALUE "MAIN".
           02  LINE PLUS 1 PRESENT WHEN W-F = 1.
               03  COLUMN 1  PIC X(3) VALUE "OPT".
           02  LINE PLUS 1 PRESENT WHEN W-F = 1.
               03  COLUMN 1  PIC X(3) VALUE "OPT".
           02  LINE PLUS 1 PRESENT WHEN W-F = 1.
               03  COLUMN 1  PIC X(3) VALUE "OPT".
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE LAST-ITEM.
           PERFORM VARYING W-I FROM 1 BY 1 UNTIL W-I > 4
               GENERATE L-LINE
           END-PERFORM.
           TERMINATE LAST-ITEM.
           INITIATE OVER-LIST.
           GENERATE O-LINE.
           MOVE 1 TO W-F.
           GENERATE O-LINE.
           TERMINATE OVER-LIST.
           CLOSE PRN.
           STOP RUN.
