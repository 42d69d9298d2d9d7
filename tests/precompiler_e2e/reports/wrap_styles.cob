      * Styled fields on WRAP lines (codes from the printer file of the
      * report file's TYPE): the codes take bytes, not columns. A styled
      * field before the wrap column keeps its codes and the text after
      * it wraps at the columns written; a styled field that passes the
      * wrap column goes to the next line with its codes; a styled text
      * that is cut ends its style on each line and begins it again on
      * the next. Repeated styled fields (STEP, DEPENDING) wrap
      * occurrence by occurrence.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. WRAPSTY.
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
       01  W-N          PIC 9 VALUE 3.
       01  W-TEXT       PIC X(30) VALUE
           "THE QUICK BROWN FOX JUMPS OVER".
       01  W-CODES      VALUE "AAABBBCCC".
           02  W-CODE   PIC X(3) OCCURS 3.
       REPORT SECTION.
       RD  STYLED.
       01  S-BEFORE TYPE DETAIL LINE PLUS 1 WRAP AFTER COLUMN 20 TO 3.
           02  COLUMN 1  PIC X(4) VALUE "NOTE" STYLE BOLD.
           02  COLUMN PLUS 2  PIC X(30) SOURCE W-TEXT.
       01  S-SELF TYPE DETAIL LINE PLUS 1 WRAP AFTER COLUMN 12 TO 3.
           02  COLUMN 1  PIC X(3) VALUE "TX:".
           02  COLUMN PLUS 1  PIC X(30) SOURCE W-TEXT STYLE UNDERLINE.
           02  COLUMN PLUS 1  PIC X VALUE "#".
       01  S-MOVE TYPE DETAIL LINE PLUS 1 WRAP AFTER COLUMN 12 TO 2.
           02  COLUMN 1  PIC X(8) VALUE "ABCDEFGH".
           02  COLUMN PLUS 3  PIC X(6) VALUE "STYLED" STYLE BOLD.
           02  COLUMN PLUS 1  PIC X VALUE ".".
       01  S-DEP TYPE DETAIL LINE PLUS 1 WRAP AFTER COLUMN 8 TO 2.
           02  COLUMN 1  PIC X VALUE "[".
           02  COLUMN PLUS 1  PIC X(3) SOURCE W-CODE (W-J)
                   OCCURS 1 TO 3 DEPENDING ON W-N VARYING W-J
                   STYLE BOLD.
           02  COLUMN PLUS 1  PIC X VALUE "]".
       01  S-STEP TYPE DETAIL LINE PLUS 1 WRAP AFTER COLUMN 9 TO 1.
           02  COLUMN 1  PIC X VALUE "(".
           02  COLUMN 3  PIC X(3) SOURCE W-CODE (W-K)
                   OCCURS 3 STEP 4 VARYING W-K STYLE UNDERLINE.
           02  COLUMN PLUS 1  PIC X VALUE ")".
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE STYLED.
           GENERATE S-BEFORE.
           GENERATE S-SELF.
           GENERATE S-MOVE.
           GENERATE S-DEP.
           MOVE 2 TO W-N
           GENERATE S-DEP.
           GENERATE S-STEP.
           TERMINATE STYLED.
           CLOSE PRN.
           STOP RUN.
