      * STYLE on whole DETAIL groups of a DEFERRED printer file: on an
      * 01 that carries the LINE and on an 01 above its LINE. The codes
      * are records of their own (written AFTER 0): each stays on the
      * line of its group, and the seven details fill two pages.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. DEFGRP.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "report.out"
               TYPE IS LASER DEFERRED.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN
           REPORT IS STYLED.
       WORKING-STORAGE SECTION.
       01  W-I          PIC 9 VALUE 0.
       REPORT SECTION.
       RD  STYLED
           PAGE LIMIT 8 HEADING 1 FIRST DETAIL 2 LAST DETAIL 6.
       01  S-LINE TYPE DETAIL LINE PLUS 1 STYLE BOLD.
           02  COLUMN 1  PIC X(4) VALUE "ITEM".
           02  COLUMN 6  PIC 9 SOURCE W-I.
       01  U-LINE TYPE DETAIL STYLE UNDERLINE.
           02  LINE PLUS 1.
             03  COLUMN 1  PIC X(4) VALUE "NEXT".
             03  COLUMN 6  PIC 9 SOURCE W-I.
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE STYLED.
           PERFORM VARYING W-I FROM 1 BY 1 UNTIL W-I > 7
               IF W-I = 3 OR W-I = 6
                   GENERATE U-LINE
               ELSE
                   GENERATE S-LINE
               END-IF
           END-PERFORM.
           TERMINATE STYLED.
           CLOSE PRN.
           STOP RUN.
