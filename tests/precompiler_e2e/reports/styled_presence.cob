      * Styled fields under PRESENT WHEN, ABSENT WHEN and OCCURS: the
      * codes print only with their field, each occurrence between its
      * own, and the fields after them keep their columns.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. STYLEP.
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
       01  S-LINE TYPE DETAIL LINE PLUS 1.
           02  COLUMN 1  PIC X(4) VALUE "ITEM".
           02  COLUMN 6  PIC 9 SOURCE W-I
                   PRESENT WHEN W-I = 2 STYLE UNDERLINE.
           02  COLUMN 8  PIC X(3) VALUE "ODD"
                   ABSENT WHEN W-I = 2 STYLE BOLD.
           02  COLUMN 12 PIC X(3) VALUE "END".
           02  COLUMN 16 PIC X VALUE "R" STYLE UNDERLINE
                   OCCURS 2 STEP 2.
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE STYLED.
           PERFORM VARYING W-I FROM 1 BY 1 UNTIL W-I > 3
               GENERATE S-LINE
           END-PERFORM.
           TERMINATE STYLED.
           CLOSE PRN.
           STOP RUN.
