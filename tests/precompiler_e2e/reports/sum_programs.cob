      * Two programs with sums in one source: each has CONTROL FOOTINGs
      * with SUM and a CONTROL FOOTING FINAL, the first on a COMP-3
      * control, the second on a COMP-5 and a display control; the
      * generated names and labels of the two stay apart. A footing
      * shows the value its control had before the break.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. HOURS.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "report.out"
               ORGANIZATION IS LINE SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN
           REPORT IS HOURS-R.
       WORKING-STORAGE SECTION.
       01  W-DATA.
           02  FILLER PIC X(6) VALUE "+01008".
           02  FILLER PIC X(6) VALUE "+01007".
           02  FILLER PIC X(6) VALUE "-00503".
           02  FILLER PIC X(6) VALUE "+01209".
       01  W-TABLE REDEFINES W-DATA.
           02  W-ROW OCCURS 4.
               03  W-ROW-DEPT  PIC S999 SIGN LEADING SEPARATE.
               03  W-ROW-HOURS PIC 99.
       01  W-I          PIC 9.
       01  W-DEPT       PIC S999 COMP-3.
       01  W-HOURS      PIC 99.
       REPORT SECTION.
       RD  HOURS-R
           CONTROLS ARE FINAL W-DEPT
           PAGE LIMIT 20
           HEADING 1
           FIRST DETAIL 3.
       01  TYPE PAGE HEADING LINE 1.
           02  COLUMN 1  PIC X(5) VALUE "HOURS".
       01  H-LINE TYPE DETAIL LINE PLUS 1.
           02  COLUMN 1  PIC -ZZ9 SOURCE W-DEPT.
           02  COLUMN 7  PIC Z9 SOURCE W-HOURS.
       01  TYPE CONTROL FOOTING W-DEPT LINE PLUS 1.
           02  COLUMN 1  PIC -ZZ9 SOURCE W-DEPT.
           02  COLUMN 6  PIC ZZ9 SUM W-HOURS.
       01  TYPE CONTROL FOOTING FINAL LINE PLUS 2.
           02  COLUMN 1  PIC X(3) VALUE "ALL".
           02  COLUMN 6  PIC ZZ9 SUM W-HOURS.
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE HOURS-R.
           PERFORM VARYING W-I FROM 1 BY 1 UNTIL W-I > 4
               MOVE W-ROW-DEPT (W-I) TO W-DEPT
               MOVE W-ROW-HOURS (W-I) TO W-HOURS
               GENERATE H-LINE
           END-PERFORM.
           TERMINATE HOURS-R.
           CLOSE PRN.
           CALL "AMOUNTS".
           STOP RUN.
       END PROGRAM HOURS.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. AMOUNTS.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN2 ASSIGN TO "report.out"
               ORGANIZATION IS LINE SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN2
           REPORT IS AMOUNTS-R.
       WORKING-STORAGE SECTION.
       01  W-DATA.
           02  FILLER PIC X(8) VALUE "20240110".
           02  FILLER PIC X(8) VALUE "20240120".
           02  FILLER PIC X(8) VALUE "20240205".
           02  FILLER PIC X(8) VALUE "20250101".
       01  W-TABLE REDEFINES W-DATA.
           02  W-ROW OCCURS 4.
               03  W-ROW-YEAR   PIC 9(4).
               03  W-ROW-MONTH  PIC 99.
               03  W-ROW-AMOUNT PIC 99.
       01  W-I          PIC 9.
       01  W-YEAR       PIC 9(4) COMP-5.
       01  W-MONTH      PIC 99.
       01  W-AMOUNT     PIC 99.
       REPORT SECTION.
       RD  AMOUNTS-R
           CONTROLS ARE FINAL W-YEAR W-MONTH
           PAGE LIMIT 20
           HEADING 1
           FIRST DETAIL 3.
       01  TYPE PAGE HEADING LINE 1.
           02  COLUMN 1  PIC X(7) VALUE "AMOUNTS".
       01  A-LINE TYPE DETAIL LINE PLUS 1.
           02  COLUMN 1  PIC 9(4) SOURCE W-YEAR.
           02  COLUMN 6  PIC 99 SOURCE W-MONTH.
           02  COLUMN 10 PIC Z9 SOURCE W-AMOUNT.
       01  TYPE CONTROL FOOTING W-MONTH LINE PLUS 1.
           02  COLUMN 6  PIC 99 SOURCE W-MONTH.
           02  COLUMN 9  PIC ZZ9 SUM W-AMOUNT.
       01  TYPE CONTROL FOOTING W-YEAR LINE PLUS 1.
           02  COLUMN 1  PIC 9(4) SOURCE W-YEAR.
           02  COLUMN 9  PIC ZZ9 SUM W-AMOUNT.
       01  TYPE CONTROL FOOTING FINAL LINE PLUS 1.
           02  COLUMN 1  PIC X(3) VALUE "ALL".
           02  COLUMN 9  PIC ZZ9 SUM W-AMOUNT.
       PROCEDURE DIVISION.
           OPEN EXTEND PRN2.
           INITIATE AMOUNTS-R.
           PERFORM VARYING W-I FROM 1 BY 1 UNTIL W-I > 4
               MOVE W-ROW-YEAR (W-I) TO W-YEAR
               MOVE W-ROW-MONTH (W-I) TO W-MONTH
               MOVE W-ROW-AMOUNT (W-I) TO W-AMOUNT
               GENERATE A-LINE
           END-PERFORM.
           TERMINATE AMOUNTS-R.
           CLOSE PRN2.
           GOBACK.
       END PROGRAM AMOUNTS.
