      * Multiple choices (one of several values, chosen by WHEN) on
      * styled and double-byte fields: with every alternative under a
      * condition the field is absent when none holds, its codes and
      * shift bytes too; with WHEN OTHER one alternative always prints.
      * The codes and shift bytes stand next to the chosen value, and
      * the fields after them keep their columns.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. MCHOICE.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "report.out"
               ORGANIZATION IS LINE SEQUENTIAL
               TYPE IS LASER.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN
           REPORT IS CHOICES.
       WORKING-STORAGE SECTION.
       01  W-I          PIC 9 VALUE 0.
       01  W-NAME       PIC X(4) VALUE "aabb".
       01  W-CITY       PIC X(4) VALUE "ccdd".
       REPORT SECTION.
       RD  CHOICES.
       01  S-LINE TYPE DETAIL LINE PLUS 1.
           02  COLUMN 1  PIC 9 SOURCE W-I.
           02  COLUMN 3  PIC X(3) STYLE BOLD
                   VALUE "ONE" WHEN W-I = 1
                         "TWO" WHEN W-I = 2.
           02  COLUMN 8  PIC X(3) VALUE "END".
           02  COLUMN 12 PIC X(4) STYLE UNDERLINE
                   VALUE "LOW" WHEN W-I < 2
                         "HIGH" WHEN OTHER.
           02  COLUMN 18 PIC X VALUE "|".
       01  D-LINE TYPE DETAIL LINE PLUS 1.
           02  COLUMN 1  PIC 9 SOURCE W-I.
           02  COLUMN 3  PIC G(2)
                   SOURCE W-NAME WHEN W-I = 1
                          W-CITY WHEN W-I = 3.
           02  COLUMN 9  PIC X(3) VALUE "END".
           02  COLUMN 13 PIC N(2)
                   VALUE N"xy" WHEN W-I = 2
                         N"zw" WHEN OTHER.
           02  COLUMN 18 PIC X VALUE "|".
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE CHOICES.
           PERFORM VARYING W-I FROM 1 BY 1 UNTIL W-I > 3
               GENERATE S-LINE
               GENERATE D-LINE
           END-PERFORM.
           TERMINATE CHOICES.
           CLOSE PRN.
           STOP RUN.
