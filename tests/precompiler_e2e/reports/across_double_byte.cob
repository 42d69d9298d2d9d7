      * Double-byte and styled fields repeated with STEP inside group
      * items repeated across a line: each occurrence between shift
      * characters (or codes) of its own, at the columns of both STEPs;
      * groups without STEP, narrower than their fields' occurrences, with
      * DEPENDING and PRESENT WHEN, and the same for plain fields.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. ACRDBCS.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "report.out"
               ORGANIZATION IS LINE SEQUENTIAL
               TYPE IS LASER.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN REPORT IS RPT.
       WORKING-STORAGE SECTION.
       01  W-CITY       PIC X(2) VALUE "pq".
       01  W-F          PIC 9 VALUE 1.
       01  W-N          PIC 9 VALUE 2.
       REPORT SECTION.
       RD  RPT PAGE LIMIT 30 HEADING 1 FIRST DETAIL 2.
       01  D TYPE DETAIL.
           02  LINE PLUS 1.
               03  COLUMN 1 PIC X(2) VALUE "AB".
               03  OCCURS 2 STEP 10.
                   04  COLUMN PLUS 1 PIC N(2) SOURCE W-CITY
                       OCCURS 3 STEP 3.
               03  COLUMN PLUS 1 PIC X(3) VALUE "END".
           02  LINE PLUS 1.
               03  COLUMN 1 PIC X(2) VALUE "CD".
               03  OCCURS 2 STEP 9.
                   04  COLUMN PLUS 1 PIC N SOURCE W-CITY
                       OCCURS 3 STEP 3.
               03  COLUMN PLUS 1 PIC X(3) VALUE "END".
           02  LINE PLUS 1.
               03  COLUMN 1 PIC X(2) VALUE "EF".
               03  OCCURS 2.
                   04  COLUMN PLUS 1 PIC N(2) SOURCE W-CITY
                       OCCURS 3 STEP 3.
               03  COLUMN PLUS 1 PIC X(3) VALUE "END".
           02  LINE PLUS 1.
               03  COLUMN 1 PIC X(2) VALUE "GH".
               03  OCCURS 2 STEP 8.
                   04  COLUMN PLUS 1 PIC N(2) SOURCE W-CITY
                       OCCURS 3 STEP 3.
               03  COLUMN PLUS 1 PIC X(3) VALUE "END".
           02  LINE PLUS 1.
               03  COLUMN 1 PIC X(2) VALUE "IJ".
               03  OCCURS 2 STEP 10.
                   04  COLUMN PLUS 1 PIC N(2) SOURCE W-CITY
                       OCCURS 1 TO 3 DEPENDING W-N STEP 3.
               03  COLUMN PLUS 1 PIC X(3) VALUE "END".
           02  LINE PLUS 1.
               03  COLUMN 1 PIC X(2) VALUE "KL".
               03  OCCURS 2 STEP 10.
                   04  COLUMN PLUS 1 PIC N(2) SOURCE W-CITY
                       OCCURS 3 STEP 3 PRESENT WHEN W-F = 1.
               03  COLUMN PLUS 1 PIC X(3) VALUE "END".
           02  LINE PLUS 1.
               03  COLUMN 1 PIC X(2) VALUE "MN".
               03  OCCURS 2 STEP 10.
                   04  COLUMN PLUS 1 PIC N SOURCE W-CITY
                       OCCURS 3 STEP 3 STYLE BOLD.
               03  OCCURS 2.
                   04  COLUMN PLUS 1 PIC X(2) VALUE "st"
                       OCCURS 2 STEP 3 STYLE UNDERLINE.
               03  COLUMN PLUS 1 PIC X(3) VALUE "END".
           02  LINE PLUS 1.
               03  COLUMN 1 PIC X(2) VALUE "OP".
               03  OCCURS 2.
                   04  COLUMN PLUS 1 PIC X(2) VALUE "xy"
                       OCCURS 3 STEP 3.
               03  OCCURS 2 STEP 10.
                   04  OCCURS 1.
                       05  COLUMN PLUS 1 PIC X VALUE "z"
                           OCCURS 3 STEP 3.
               03  COLUMN PLUS 1 PIC X(3) VALUE "END".
           02  LINE PLUS 1.
               03  COLUMN 1 PIC X(2) VALUE "QR".
               03  OCCURS 2 STEP 10.
                   04  COLUMN PLUS 1 PIC X(2) SOURCE W-CITY
                       OCCURS 1 TO 3 DEPENDING W-N STEP 3.
               03  COLUMN PLUS 1 PIC X(3) VALUE "END".
           02  LINE PLUS 1 OCCURS 2.
               03  COLUMN 1 PIC X(2) VALUE "ST".
               03  OCCURS 2 STEP 6.
                   04  COLUMN PLUS 1 PIC N SOURCE W-CITY
                       OCCURS 2 STEP 3.
               03  COLUMN PLUS 1 PIC X(3) VALUE "END".
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE RPT.
           GENERATE D.
           MOVE 0 TO W-F.
           MOVE 3 TO W-N.
           GENERATE D.
           TERMINATE RPT.
           CLOSE PRN.
           DISPLAY "W-F " W-F " W-N " W-N.
           STOP RUN.
