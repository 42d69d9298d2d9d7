      * SOURCE operands that open with a sign or a parenthesis around an
      * item, also with varied subscripts on a repeated line: each is an
      * expression computed into its field.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. SIGNSRC.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "report.out"
               ORGANIZATION IS LINE SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN
           REPORT IS LIST.
       WORKING-STORAGE SECTION.
       01  W-A          PIC 99 VALUE 12.
       01  W-K          PIC 9 VALUE 2.
       01  W-TABLE      PIC X(8) VALUE "11223344".
       01  FILLER REDEFINES W-TABLE.
           02  W-T      PIC 99 OCCURS 4.
       REPORT SECTION.
       RD  LIST
           ALLOW AUTOMATIC VARYING.
       01  D-LINE TYPE DETAIL.
           02  LINE PLUS 1 OCCURS 2.
               03  COLUMN 1  PIC 9 SOURCE (W-K).
               03  COLUMN 3  PIC -99 SOURCE - W-A.
               03  COLUMN 7  PIC 99 SOURCE + W-A.
               03  COLUMN 10 PIC -99 SOURCE -(W-T(W-K)).
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE LIST.
           GENERATE D-LINE.
           TERMINATE LIST.
           CLOSE PRN.
           STOP RUN.
