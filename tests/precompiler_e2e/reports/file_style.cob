      * A style of the report file (STYLE in the FD) beside the
      * report's own: the file's begin codes go out at OPEN, its end
      * codes at CLOSE, around the report's.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. FSTYLE.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "report.out"
               ORGANIZATION IS LINE SEQUENTIAL
               TYPE IS LASER.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN
           STYLE BOLD
           REPORT IS STYLED.
       WORKING-STORAGE SECTION.
       01  W-I          PIC 9 VALUE 0.
       REPORT SECTION.
       RD  STYLED
           STYLE UNDERLINE.
       01  TYPE REPORT HEADING LINE PLUS 1.
           02  COLUMN 1  PIC X(5) VALUE "TITLE".
       01  S-LINE TYPE DETAIL LINE PLUS 1.
           02  COLUMN 1  PIC X(4) VALUE "ITEM".
           02  COLUMN 6  PIC 9 SOURCE W-I.
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE STYLED.
           PERFORM VARYING W-I FROM 1 BY 1 UNTIL W-I > 2
               GENERATE S-LINE
           END-PERFORM.
           TERMINATE STYLED.
           CLOSE PRN.
           STOP RUN.
