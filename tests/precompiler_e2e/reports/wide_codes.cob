      * Styles of the report file, of the report and of a group around
      * its line whose codes are wider than every line of the report:
      * each code goes to the file whole, the file's at OPEN and CLOSE,
      * the report's at INITIATE and TERMINATE, the group's around its
      * line.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. WIDECODE.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "report.out"
               ORGANIZATION IS LINE SEQUENTIAL
               TYPE IS LASER.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN
           STYLE LANDSCAPE
           REPORT IS NARROW.
       WORKING-STORAGE SECTION.
       01  W-I          PIC 9 VALUE 0.
       REPORT SECTION.
       RD  NARROW
           STYLE PCLFONT.
       01  S-LINE TYPE DETAIL LINE PLUS 1.
           02  COLUMN 1  PIC X(2) VALUE "IT".
           02  COLUMN 4  PIC 9 SOURCE W-I.
       01  S-BOX TYPE DETAIL STYLE STROKE.
           02  LINE PLUS 1.
               03  COLUMN 1  PIC X(2) VALUE "BX".
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE NARROW.
           PERFORM VARYING W-I FROM 1 BY 1 UNTIL W-I > 2
               GENERATE S-LINE
           END-PERFORM.
           GENERATE S-BOX.
           TERMINATE NARROW.
           CLOSE PRN.
           STOP RUN.
