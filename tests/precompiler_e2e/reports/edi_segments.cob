      * EDI messages: every field followed by the element separator but
      * the last of its segment; the occurrences of a repeated field (of
      * a repeated group item's fields) joined by the component separator
      * and followed by the element separator; a conditional field absent
      * with its separator; an OCCURS DEPENDING that prints only the
      * occurrences it counts; a repeated segment, each ending with its
      * last field.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. EDISEGS.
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
       01  W-T          VALUE "AABBCC".
           02  W-E      PIC XX OCCURS 3.
       REPORT SECTION.
       RD  R1
           FORMAT EDI STANDARD X12 DELIMITED BY NEWLINE "*" ":".
       01  SEG-A TYPE DETAIL LINE.
           02  COLUMN PIC X(3) VALUE "SEG".
           02  COLUMN PIC X(2) VALUE "EL" OCCURS 3.
           02  COLUMN PIC X(3) VALUE "END".
       01  SEG-B TYPE DETAIL LINE.
           02  COLUMN PIC X(3) VALUE "DEP".
           02  COLUMN PIC X(2) VALUE "CO" PRESENT WHEN W-K = 1.
           02  COLUMN PIC X(2) SOURCE W-E (W-I)
               OCCURS 1 TO 3 DEPENDING ON W-N VARYING W-I.
       01  SEG-C TYPE DETAIL LINE.
           02  COLUMN PIC X(3) VALUE "GRP".
           02  OCCURS 2.
               03  COLUMN PIC X VALUE "A".
               03  COLUMN PIC X VALUE "B".
           02  COLUMN PIC X(2) VALUE "RC" OCCURS 2
               PRESENT WHEN W-K = 1.
           02  COLUMN PIC X(3) VALUE "END".
       01  SEG-D TYPE DETAIL.
           02  LINE OCCURS 2.
               03  COLUMN PIC X(3) VALUE "LIN".
               03  COLUMN PIC X(2) VALUE "EL" OCCURS 2.
               03  COLUMN PIC X(2) VALUE "ND".
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE R1.
           PERFORM 2 TIMES
               GENERATE SEG-A
               GENERATE SEG-B
               GENERATE SEG-C
               GENERATE SEG-D
               MOVE 3 TO W-N
               MOVE 2 TO W-K
           END-PERFORM.
           TERMINATE R1.
           CLOSE PRN.
           STOP RUN.
