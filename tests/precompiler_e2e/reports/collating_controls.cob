      * A control under a program collating sequence whose alphabet
      * gives two characters one place (A ALSO B): the control breaks
      * follow the control's bytes, so A to B is a break.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. COLLCTL.
       ENVIRONMENT DIVISION.
       CONFIGURATION SECTION.
       OBJECT-COMPUTER. LINUX
           PROGRAM COLLATING SEQUENCE IS AL.
       SPECIAL-NAMES.
           ALPHABET AL IS "A" ALSO "B", "C".
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "report.out"
               ORGANIZATION IS LINE SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN
           REPORT IS BY-KEY.
       WORKING-STORAGE SECTION.
       01  W-KEYS             PIC X(3) VALUE "ABC".
       01  W-I                PIC 9.
       01  W-KEY              PIC X.
       01  W-AMT              PIC 9.
       REPORT SECTION.
       RD  BY-KEY
           CONTROLS ARE FINAL W-KEY
           PAGE LIMIT 20
           HEADING 1
           FIRST DETAIL 1.
       01  D-LINE TYPE DETAIL LINE PLUS 1.
           02  COLUMN 1  PIC X SOURCE W-KEY.
           02  COLUMN 3  PIC 9 SOURCE W-AMT.
       01  TYPE CONTROL FOOTING W-KEY LINE PLUS 1.
           02  COLUMN 1  PIC X SOURCE W-KEY.
           02  COLUMN 3  PIC X(3) VALUE "END".
       01  TYPE CONTROL FOOTING FINAL LINE PLUS 1.
           02  COLUMN 1  PIC X(3) VALUE "ALL".
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE BY-KEY.
           PERFORM VARYING W-I FROM 1 BY 1 UNTIL W-I > 3
               MOVE W-KEYS (W-I:1) TO W-KEY
               MOVE W-I TO W-AMT
               GENERATE D-LINE
           END-PERFORM.
           TERMINATE BY-KEY.
           CLOSE PRN.
           STOP RUN.
