      * Repeated fields on WRAP lines: each occurrence that would pass
      * the wrap column goes to the next line (STEP lines down) at the
      * WRAP TO column, whether the field repeats by itself (with and
      * without STEP, absolute or relative, some occurrences absent) or
      * inside a repeated group item; what follows comes after the last
      * occurrence.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. WRAPOCC.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "report.out"
               ORGANIZATION IS LINE SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN
           REPORT IS WRAPS.
       WORKING-STORAGE SECTION.
       01  W-TAB VALUE "AAAABBBBCCCCDDDDEEEE".
           05 W-A       PIC X(4) OCCURS 5.
       01  W-K          PIC 9 VALUE 2.
       REPORT SECTION.
       RD  WRAPS
           PAGE LIMIT 30 LINES
           HEADING 1
           FIRST DETAIL 2.
       01  TYPE PAGE HEADING LINE 1.
           02  COLUMN 1  PIC X(5) VALUE "WRAPS".
       01  D-REL TYPE DETAIL LINE PLUS 1
               WRAP AFTER COLUMN 16 TO 3 STEP 2 LINES.
           02  COLUMN 1  PIC X(2) VALUE "A:".
           02  COLUMN PLUS 1  PIC X(4) SOURCE W-A(R-H)
               OCCURS 5 VARYING R-H.
           02  COLUMN PLUS 1  PIC X VALUE "!".
       01  D-ABS TYPE DETAIL LINE PLUS 1
               WRAP AFTER COLUMN 15 TO 4.
           02  COLUMN 1  PIC X VALUE "<".
           02  COLUMN 3  PIC X(4) SOURCE W-A(R-I)
               OCCURS 5 STEP 5 VARYING R-I.
           02  COLUMN PLUS 1  PIC X VALUE ">".
       01  D-GRP TYPE DETAIL LINE PLUS 1
               WRAP AFTER COLUMN 12 TO 2.
           02  COLUMN 1  PIC X VALUE "[".
           02  OCCURS 4 STEP 4 VARYING R-J.
               03  COLUMN PLUS 1 PIC X VALUE "(".
               03  COLUMN PLUS 1 PIC 9 SOURCE R-J.
               03  COLUMN PLUS 1 PIC X VALUE ")".
           02  COLUMN PLUS 1  PIC X VALUE "]".
       01  D-PRS TYPE DETAIL LINE PLUS 1
               WRAP AFTER COLUMN 12 TO 3.
           02  COLUMN 1  PIC X VALUE "{".
           02  COLUMN PLUS 2  PIC X(4) SOURCE W-A(R-K)
               OCCURS 4 VARYING R-K PRESENT WHEN R-K NOT = W-K.
           02  COLUMN PLUS 1  PIC X VALUE "}".
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE WRAPS.
           GENERATE D-REL.
           GENERATE D-ABS.
           GENERATE D-GRP.
           GENERATE D-PRS.
           TERMINATE WRAPS.
           CLOSE PRN.
           STOP RUN.
