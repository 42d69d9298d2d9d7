      * Double-byte fields on WRAP lines: each character takes one print
      * column and two bytes, the shift bytes a byte and no column. A
      * field that passes the wrap column goes to the next line between
      * its own shift bytes, what follows it after it; fields before it
      * keep theirs. Repeated ones (with STEP, with DEPENDING) wrap
      * occurrence by occurrence; one that is cut after a double-byte
      * blank closes its run on the line and opens it again on the next.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. WRAPDBCS.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "report.out"
               ORGANIZATION IS LINE SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN
           REPORT IS NAMES.
       WORKING-STORAGE SECTION.
       01  W-N                PIC 9 VALUE 3.
       01  W-CITIES           VALUE "ppqqrrsstt99".
           02  W-CITY         PIC X(4) OCCURS 3.
       01  W-LONG             PIC X(12) VALUE "aabb  ccddee".
       REPORT SECTION.
       RD  NAMES.
       01  D-REL TYPE DETAIL LINE PLUS 1 WRAP AFTER COLUMN 6 TO 2.
           02  COLUMN 1  PIC X VALUE "<".
           02  COLUMN PLUS 1  PIC G(2) SOURCE W-CITY (1).
           02  COLUMN PLUS 1  PIC G(2) SOURCE W-CITY (2).
           02  COLUMN PLUS 1  PIC G(2) SOURCE W-CITY (3).
           02  COLUMN PLUS 1  PIC X VALUE ">".
       01  D-DEP TYPE DETAIL LINE PLUS 1 WRAP AFTER COLUMN 5 TO 3.
           02  COLUMN 1  PIC X VALUE "<".
           02  COLUMN PLUS 1  PIC G(2) SOURCE W-CITY (W-J)
                   OCCURS 1 TO 3 DEPENDING ON W-N VARYING W-J.
           02  COLUMN PLUS 1  PIC X VALUE ">".
       01  D-STEP TYPE DETAIL LINE PLUS 1 WRAP AFTER COLUMN 7 TO 1.
           02  COLUMN 1  PIC X VALUE "[".
           02  COLUMN PLUS 1  PIC G(2) SOURCE W-CITY (W-K)
                   OCCURS 3 STEP 3 VARYING W-K.
           02  COLUMN PLUS 2  PIC X VALUE "]".
       01  D-SELF TYPE DETAIL LINE PLUS 1 WRAP AFTER COLUMN 6 TO 2.
           02  COLUMN 1  PIC X(3) VALUE "AB:".
           02  COLUMN PLUS 1  PIC G(6) SOURCE W-LONG.
           02  COLUMN PLUS 1  PIC X VALUE "|".
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE NAMES.
           GENERATE D-REL.
           GENERATE D-DEP.
           MOVE 2 TO W-N
           GENERATE D-DEP.
           MOVE 1 TO W-N
           GENERATE D-DEP.
           GENERATE D-STEP.
           GENERATE D-SELF.
           TERMINATE NAMES.
           CLOSE PRN.
           STOP RUN.
