      * Reference modifications in the SOURCE of repeated entries with
      * ALLOW AUTOMATIC VARYING: the subscripts step with the
      * occurrences, the offset and length of the reference
      * modification stay as written (the program's I is given back).
       IDENTIFICATION DIVISION.
       PROGRAM-ID. REFMODS.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "report.out"
               ORGANIZATION IS LINE SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN REPORT IS SUBS.
       WORKING-STORAGE SECTION.
       01  W-X          PIC X(10) VALUE "ABCDEFGHIJ".
       01  W-TT         PIC X(12) VALUE "AAAABBBBCCCC".
       01  W-TR REDEFINES W-TT.
           05 W-T       PIC X(4) OCCURS 3.
       01  I            PIC 9 VALUE 1.
       REPORT SECTION.
       RD  SUBS ALLOW AUTOMATIC VARYING PAGE LIMIT 20.
       01  DL TYPE DETAIL LINE PLUS 1.
           02  COLUMN 1  PIC X SOURCE W-X(R-I:1) OCCURS 5 STEP 2
               VARYING R-I FROM 2 BY 2.
           02  COLUMN 12 PIC XX SOURCE W-T(I)(2:2) OCCURS 3 STEP 3.
           02  COLUMN 22 PIC XX SOURCE W-T(1)(I:2) OCCURS 3 STEP 3.
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE SUBS.
           GENERATE DL.
           TERMINATE SUBS.
           CLOSE PRN.
           DISPLAY "I=" I.
           STOP RUN.
