      * A double-byte field at a fixed place before fields the line
      * places at run time (after a PRESENT WHEN field): its second
      * bytes count among the bytes before them, so they print at their
      * columns, not over it; one of one double-byte character among
      * them.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. DBCSRT.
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
       01  W-I                PIC 9 VALUE 1.
       01  W-NAME             PIC X(6) VALUE "aabbcc".
       REPORT SECTION.
       RD  NAMES.
       01  D-LINE TYPE DETAIL LINE PLUS 1.
           02  COLUMN 1  PIC G(3) SOURCE W-NAME.
           02  COLUMN PLUS 1  PIC X VALUE "P" PRESENT WHEN W-I = 1.
           02  COLUMN PLUS 1  PIC X VALUE ">".
           02  COLUMN PLUS 1  PIC N VALUE N"zz".
           02  COLUMN 9  PIC XX VALUE "OK".
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE NAMES.
           GENERATE D-LINE.
           MOVE 2 TO W-I
           GENERATE D-LINE.
           TERMINATE NAMES.
           CLOSE PRN.
           STOP RUN.
