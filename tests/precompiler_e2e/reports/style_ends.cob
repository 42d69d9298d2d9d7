      * Styles whose begin or end gives no codes (CUT has ENDS only,
      * MARK BEGINS only, NORMAL is the class member in effect) beside
      * styles of the file, the report, groups and fields: each end
      * closes its own begin, so the report ends with the report's end
      * code and the file's after it.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. STYENDS.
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
           02  COLUMN 1  PIC X(5) VALUE "TITLE" STYLE CUT.
       01  S-LINE TYPE DETAIL LINE PLUS 1.
           02  COLUMN 1  PIC X(4) VALUE "ITEM" STYLE MARK.
           02  COLUMN 6  PIC 9 SOURCE W-I STYLE WIDE.
           02  COLUMN 8  PIC X(3) VALUE "ALT" STYLE ALT-FONT.
           02  COLUMN 12 PIC X(3) VALUE "NRM" STYLE NORMAL.
           02  COLUMN 16 PIC X(3) VALUE "CUT" STYLE CUT.
       01  G-LINE TYPE DETAIL STYLE CUT.
           02  LINE PLUS 1 STYLE MARK.
               03  COLUMN 1  PIC X(3) VALUE "GRP".
               03  COLUMN 5  PIC 9 SOURCE W-I STYLE NORMAL.
           02  LINE PLUS 1 STYLE NORMAL.
               03  COLUMN 1  PIC X(3) VALUE "TWO".
       01  TYPE REPORT FOOTING LINE PLUS 1.
           02  COLUMN 1  PIC X(3) VALUE "END".
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE STYLED.
           PERFORM VARYING W-I FROM 1 BY 1 UNTIL W-I > 2
               GENERATE S-LINE
               GENERATE G-LINE
           END-PERFORM.
           TERMINATE STYLED.
           CLOSE PRN.
           STOP RUN.
