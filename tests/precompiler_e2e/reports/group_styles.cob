      * STYLE on a DETAIL group above its LINE, and on a group item
      * inside the line: the group's codes are records of their own,
      * written AFTER 0, so each stays on the line printed last; the
      * page keeps four details below its heading. The same through the
      * print handler (kVariants).
       IDENTIFICATION DIVISION.
       PROGRAM-ID. GRPSTY.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "report.out"
               ORGANIZATION IS LINE SEQUENTIAL
               TYPE IS LASER.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN
           REPORT IS STYLED.
       WORKING-STORAGE SECTION.
       01  W-I          PIC 9 VALUE 0.
       REPORT SECTION.
       RD  STYLED
           PAGE LIMIT 6 HEADING 1 FIRST DETAIL 2 LAST DETAIL 5.
       01  TYPE PAGE HEADING LINE 1.
           02  COLUMN 1  PIC X(5) VALUE "TITLE".
       01  S-LINE TYPE DETAIL STYLE BOLD.
           02  LINE PLUS 1.
             03  COLUMN 1  PIC X(4) VALUE "ITEM".
             03  GROUP-ITEM STYLE UNDERLINE.
               04  COLUMN 6  PIC 9 SOURCE W-I.
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE STYLED.
           PERFORM VARYING W-I FROM 1 BY 1 UNTIL W-I > 6
               GENERATE S-LINE
           END-PERFORM.
           TERMINATE STYLED.
           CLOSE PRN.
           STOP RUN.
