      * Words that SPECIAL-NAMES defines, in the report of the program and
      * of a program it contains: a class name in a class test of PRESENT
      * WHEN (with IS, IS NOT and neither), a switch's status
      * condition-name, a symbolic character as a SOURCE.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. SPNAMES.
       ENVIRONMENT DIVISION.
       CONFIGURATION SECTION.
       SPECIAL-NAMES.
           SWITCH-1 IS SW1 ON STATUS IS SW1-ON OFF SW1-OFF
           CLASS VOWEL IS "A" "E" "I" "O" "U"
           SYMBOLIC CHARACTERS STAR IS 43.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "report.out"
               ORGANIZATION IS LINE SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN
           REPORT IS LETTERS.
       WORKING-STORAGE SECTION.
       01  W-C          PIC X VALUE "E".
       REPORT SECTION.
       RD  LETTERS.
       01  L-LINE TYPE DETAIL LINE PLUS 1.
           02  COLUMN 1  PIC X SOURCE W-C.
           02  COLUMN 3  PIC X(5) VALUE "VOWEL"
                         PRESENT WHEN W-C IS VOWEL.
           02  COLUMN 9  PIC X(5) VALUE "OTHER"
                         PRESENT WHEN W-C IS NOT VOWEL.
           02  COLUMN 15 PIC X SOURCE STAR.
           02  COLUMN 17 PIC X VALUE "S" PRESENT WHEN SW1-OFF.
           02  COLUMN 19 PIC X VALUE "N" PRESENT WHEN SW1-ON.
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE LETTERS.
           GENERATE L-LINE.
           MOVE "X" TO W-C.
           GENERATE L-LINE.
           TERMINATE LETTERS.
           CLOSE PRN.
           CALL "INNER".
           STOP RUN.

       IDENTIFICATION DIVISION.
       PROGRAM-ID. INNER.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "report.out"
               ORGANIZATION IS LINE SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN
           REPORT IS INNER-LETTERS.
       WORKING-STORAGE SECTION.
       01  W-C          PIC X VALUE "O".
       REPORT SECTION.
       RD  INNER-LETTERS.
       01  I-LINE TYPE DETAIL LINE PLUS 1.
           02  COLUMN 1  PIC X SOURCE W-C.
           02  COLUMN 3  PIC X(5) VALUE "VOWEL"
                         PRESENT WHEN W-C VOWEL.
           02  COLUMN 15 PIC X SOURCE STAR.
       PROCEDURE DIVISION.
           OPEN EXTEND PRN.
           INITIATE INNER-LETTERS.
           GENERATE I-LINE.
           MOVE "Z" TO W-C.
           GENERATE I-LINE.
           TERMINATE INNER-LETTERS.
           CLOSE PRN.
           EXIT PROGRAM.
       END PROGRAM INNER.
       END PROGRAM SPNAMES.
