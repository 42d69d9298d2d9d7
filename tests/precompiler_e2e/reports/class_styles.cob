      * A style of a class (ALT-FONT, ended by NORMAL's code) on a group
      * item around a field of a style of its own, and on a whole DETAIL
      * group: each item's end codes follow it, the inner one's first.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. CSTYLES.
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
       RD  STYLED PAGE LIMIT 10.
       01  TYPE PAGE HEADING LINE 1.
           02  COLUMN 1  PIC X(5) VALUE "TITLE".
       01  D-ITEM TYPE DETAIL LINE PLUS 1.
           02  STYLE ALT-FONT.
             03  COLUMN 1  PIC X(4) VALUE "ITEM".
             03  COLUMN 6  PIC 9 SOURCE W-I STYLE BOLD.
           02  COLUMN 9  PIC X VALUE "*".
       01  D-WHOLE TYPE DETAIL LINE PLUS 1 STYLE ALT-FONT.
           02  COLUMN 1  PIC X(5) VALUE "WHOLE".
           02  COLUMN 7  PIC 9 SOURCE W-I.
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE STYLED.
           PERFORM VARYING W-I FROM 1 BY 1 UNTIL W-I > 2
               GENERATE D-ITEM
               GENERATE D-WHOLE
           END-PERFORM.
           TERMINATE STYLED.
           CLOSE PRN.
           STOP RUN.
