      * A DETAIL group in the style ALT-FONT around an item of the same
      * style: the item's end gives no codes (ALT-FONT stays in force and
      * the rest of the line prints in it), the item's style is noted as
      * already in force, and the group's end gives NORMAL's code.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. NESTSTY.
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
       RD  STYLED.
       01  D-NEST TYPE DETAIL LINE PLUS 1 STYLE ALT-FONT.
           02  COLUMN 1  PIC X(5) VALUE "OUTER".
           02  COLUMN 7  PIC X(5) VALUE "INNER" STYLE ALT-FONT.
           02  COLUMN 13 PIC 9 SOURCE W-I STYLE BOLD.
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE STYLED.
           PERFORM VARYING W-I FROM 1 BY 1 UNTIL W-I > 2
               GENERATE D-NEST
           END-PERFORM.
           TERMINATE STYLED.
           CLOSE PRN.
           STOP RUN.
