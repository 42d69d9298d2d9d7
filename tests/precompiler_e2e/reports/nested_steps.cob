      * Repeated fields inside a group item repeated with STEP on a
      * line: every occurrence of the group STEP columns after the one
      * before it, the fields inside it at their own STEP (or one after
      * another without STEP), whether the group's STEP leaves room
      * after its span or equals it, with a field after the inner table,
      * and two repeated group items one inside the other.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. NESTSTEP.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "report.out"
               ORGANIZATION IS LINE SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN
           REPORT IS STEPS.
       WORKING-STORAGE SECTION.
       01  W-TABLE      VALUE "010203".
           02  W-X      PIC 99 OCCURS 3.
       REPORT SECTION.
       RD  STEPS
           LINE LIMIT 80.
       01  D-LINE TYPE DETAIL.
           02  LINE PLUS 1.
               03  COLUMN 1 PIC X(5) VALUE "WIDE".
               03  OCCURS 3 STEP 8 VARYING R-H.
                   04  COLUMN 16 PIC 9(2) SOURCE W-X (R-H).
                   04  COLUMN 19 PIC X VALUE "b" OCCURS 2 STEP 3.
           02  LINE PLUS 1.
               03  COLUMN 1 PIC X(5) VALUE "EXACT".
               03  OCCURS 3 STEP 7 VARYING R-H.
                   04  COLUMN 16 PIC 9(2) SOURCE W-X (R-H).
                   04  COLUMN 19 PIC X VALUE "b" OCCURS 2 STEP 3.
           02  LINE PLUS 1.
               03  COLUMN 1 PIC X(5) VALUE "PLUS".
               03  OCCURS 3 STEP 7 VARYING R-H.
                   04  COLUMN 16 PIC 9(2) SOURCE W-X (R-H).
                   04  COLUMN PLUS 2 PIC X VALUE "c" OCCURS 2.
           02  LINE PLUS 1.
               03  COLUMN 1 PIC X(5) VALUE "AFTER".
               03  OCCURS 3 STEP 9 VARYING R-H.
                   04  COLUMN 16 PIC 9(2) SOURCE W-X (R-H).
                   04  COLUMN 19 PIC X VALUE "b" OCCURS 2 STEP 3.
                   04  COLUMN 23 PIC X VALUE "e".
           02  LINE PLUS 1.
               03  COLUMN 1 PIC X(5) VALUE "TWO".
               03  OCCURS 2 STEP 20 VARYING R-H.
                   04  COLUMN 16 PIC 9(2) SOURCE W-X (R-H).
                   04  OCCURS 2 STEP 8.
                       05  COLUMN 19 PIC X VALUE "m".
                       05  COLUMN 21 PIC X VALUE "b" OCCURS 2 STEP 3.
           02  LINE PLUS 1.
               03  COLUMN 1 PIC X(5) VALUE "TWO=".
               03  OCCURS 2 STEP 15 VARYING R-H.
                   04  COLUMN 16 PIC 9(2) SOURCE W-X (R-H).
                   04  OCCURS 2 STEP 6.
                       05  COLUMN 19 PIC X VALUE "m".
                       05  COLUMN 21 PIC X VALUE "b" OCCURS 2 STEP 3.
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE STEPS.
           GENERATE D-LINE.
           TERMINATE STEPS.
           CLOSE PRN.
           STOP RUN.
