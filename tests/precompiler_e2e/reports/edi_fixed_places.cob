      * EDI segments that open with a repeated or conditional field
      * followed by fields of a fixed size: each field after the
      * repetition follows the one before it with one separator, the
      * last occurrence's separator being left out (a repetition with
      * VARYING, with DEPENDING, under PRESENT WHEN; a conditional field;
      * conditional fields one after another, after a fixed one).
       IDENTIFICATION DIVISION.
       PROGRAM-ID. EDIFIXED.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "report.out"
               MODE IS PRNT.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN
           REPORT IS R1.
       WORKING-STORAGE SECTION.
       01  W-N          PIC 9 VALUE 2.
       01  W-K          PIC 9 VALUE 1.
       01  W-T          VALUE "112233".
           02  W-E      PIC 99 OCCURS 3.
       REPORT SECTION.
       RD  R1
           FORMAT EDI STANDARD X12 DELIMITED BY NEWLINE "*" ":".
       01  SEG-A TYPE DETAIL LINE.
           02  COLUMN PIC 99 SOURCE W-E(R-V) OCCURS 2 VARYING R-V.
           02  COLUMN PIC 99 SOURCE W-E(3).
           02  COLUMN PIC X(2) VALUE "UV".
           02  COLUMN PIC 9 SOURCE W-K.
       01  SEG-B TYPE DETAIL LINE.
           02  COLUMN PIC 99 SOURCE W-E(R-I)
               OCCURS 1 TO 3 DEPENDING ON W-N VARYING R-I.
           02  COLUMN PIC 99 SOURCE W-E(3).
           02  COLUMN PIC 9 SOURCE W-N.
       01  SEG-C TYPE DETAIL LINE.
           02  COLUMN PIC 99 SOURCE W-E(1) OCCURS 2
               PRESENT WHEN W-K = 1.
           02  COLUMN PIC 99 SOURCE W-E(3).
           02  COLUMN PIC 9 SOURCE W-K.
       01  SEG-D TYPE DETAIL LINE.
           02  COLUMN PIC 99 SOURCE W-E(1) PRESENT WHEN W-K = 1.
           02  COLUMN PIC 99 SOURCE W-E(2).
           02  COLUMN PIC 9 SOURCE W-K.
       01  SEG-E TYPE DETAIL LINE.
           02  COLUMN PIC 99 SOURCE W-E(3).
           02  COLUMN PIC 99 SOURCE W-E(1) PRESENT WHEN W-K = 1.
           02  COLUMN PIC 9 SOURCE W-N PRESENT WHEN W-K = 1.
           02  COLUMN PIC 9 SOURCE W-K PRESENT WHEN W-K = 2.
           02  COLUMN PIC 99 SOURCE W-E(2).
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE R1.
           PERFORM 2 TIMES
               GENERATE SEG-A
               GENERATE SEG-B
               GENERATE SEG-C
               GENERATE SEG-D
               GENERATE SEG-E
               MOVE 3 TO W-N
               MOVE 2 TO W-K
           END-PERFORM.
           TERMINATE R1.
           CLOSE PRN.
           STOP RUN.
