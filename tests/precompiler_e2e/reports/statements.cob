      * Report statements among ordinary ones: one OPEN for an ordinary
      * file and the report file, two reports on that file with their
      * LINE-COUNTER read through IN, GENERATE of a report name (summary
      * reporting: footings only, sums still taken), and DECLARATIVES
      * holding a USE BEFORE REPORTING section that suppresses a footing
      * on a condition (its sum still rolls into the final footing)
      * beside a USE AFTER ERROR section on the ordinary file, which
      * stays a declarative and runs on a WRITE after CLOSE.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. STMTS.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT LOG-FILE ASSIGN TO "log.out"
               ORGANIZATION IS LINE SEQUENTIAL
               FILE STATUS IS W-LOG-STATUS.
           SELECT PRN ASSIGN TO "report.out"
               ORGANIZATION IS LINE SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD  LOG-FILE.
       01  LOG-REC      PIC X(20).
       FD  PRN
           REPORTS ARE LISTING SUMMARY.
       WORKING-STORAGE SECTION.
       01  W-LOG-STATUS PIC XX.
       01  W-DATA.
           02  FILLER PIC X(7) VALUE "NORTH10".
           02  FILLER PIC X(7) VALUE "NORTH20".
           02  FILLER PIC X(7) VALUE "EAST 05".
           02  FILLER PIC X(7) VALUE "WEST 07".
           02  FILLER PIC X(7) VALUE "WEST 08".
       01  W-TABLE REDEFINES W-DATA.
           02  W-ROW OCCURS 5.
               03  W-ROW-REGION PIC X(5).
               03  W-ROW-AMOUNT PIC 99.
       01  W-I          PIC 9.
       01  W-REGION     PIC X(5).
       01  W-AMOUNT     PIC 99.
       01  W-LINE       PIC 99.
       01  W-USES       PIC 9 VALUE 0.
       REPORT SECTION.
       RD  LISTING
           PAGE LIMIT 10
           HEADING 1
           FIRST DETAIL 2.
       01  TYPE PAGE HEADING LINE 1.
           02  COLUMN 1  PIC X(7) VALUE "LISTING".
       01  L-LINE TYPE DETAIL LINE PLUS 1.
           02  COLUMN 1  PIC X(5) SOURCE W-REGION.
           02  COLUMN 8  PIC Z9 SOURCE W-AMOUNT.
       RD  SUMMARY
           CONTROLS ARE FINAL W-REGION
           PAGE LIMIT 10
           HEADING 1
           FIRST DETAIL 3.
       01  TYPE PAGE HEADING LINE 1.
           02  COLUMN 1  PIC X(7) VALUE "SUMMARY".
       01  S-LINE TYPE DETAIL LINE PLUS 1.
           02  COLUMN 1  PIC X(5) SOURCE W-REGION.
           02  COLUMN 8  PIC Z9 SOURCE W-AMOUNT.
       01  S-FOOT TYPE CONTROL FOOTING W-REGION LINE PLUS 1.
           02  COLUMN 1  PIC X(5) SOURCE W-REGION.
           02  S-SUM COLUMN 8  PIC ZZ9 SUM W-AMOUNT.
       01  TYPE CONTROL FOOTING FINAL LINE PLUS 1.
           02  COLUMN 1  PIC X(5) VALUE "ALL".
           02  COLUMN 8  PIC ZZ9 SUM S-SUM.
       PROCEDURE DIVISION.
       DECLARATIVES.
       LOG-ERRORS SECTION.
           USE AFTER STANDARD ERROR PROCEDURE ON LOG-FILE.
       LOG-ERROR.
           DISPLAY "LOG-FILE STATUS " W-LOG-STATUS.
       BEFORE-FOOT SECTION.
           USE BEFORE REPORTING S-FOOT.
       CHECK-FOOT.
           ADD 1 TO W-USES.
           IF W-REGION = "EAST"
               SUPPRESS PRINTING
           END-IF.
       END DECLARATIVES.
       MAIN-LINE SECTION.
       BEGIN.
           OPEN OUTPUT LOG-FILE PRN.
           INITIATE LISTING.
           PERFORM VARYING W-I FROM 1 BY 1 UNTIL W-I > 5
               MOVE W-ROW-REGION (W-I) TO W-REGION
               MOVE W-ROW-AMOUNT (W-I) TO W-AMOUNT
               GENERATE L-LINE
           END-PERFORM.
           MOVE LINE-COUNTER IN LISTING TO W-LINE.
           DISPLAY "LISTING LINE " W-LINE.
           TERMINATE LISTING.
           INITIATE SUMMARY.
           PERFORM VARYING W-I FROM 1 BY 1 UNTIL W-I > 5
               MOVE W-ROW-REGION (W-I) TO W-REGION
               MOVE W-ROW-AMOUNT (W-I) TO W-AMOUNT
               GENERATE SUMMARY
           END-PERFORM.
           MOVE LINE-COUNTER IN SUMMARY TO W-LINE.
           DISPLAY "SUMMARY LINE " W-LINE.
           TERMINATE SUMMARY.
           DISPLAY "FOOTINGS " W-USES.
           MOVE "DONE" TO LOG-REC.
           WRITE LOG-REC.
           CLOSE LOG-FILE.
           WRITE LOG-REC.
           CLOSE PRN.
           STOP RUN.
