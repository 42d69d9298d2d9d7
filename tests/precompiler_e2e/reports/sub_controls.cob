      * Controls given by a reference modification and by a subscript:
      * the region is the first letter of W-KEY, the town a table
      * element; each footing sums the amounts of its control.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. SUBCTL.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "report.out"
               ORGANIZATION IS LINE SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN
           REPORT IS KEYS.
       WORKING-STORAGE SECTION.
       01  W-I          PIC 99.
       01  W-KEYS       PIC X(18) VALUE "N01N01N02S03S03S04".
       01  FILLER REDEFINES W-KEYS.
           02  W-ENTRY  PIC X(3) OCCURS 6.
       01  W-KEY        PIC X(3).
       01  W-TABLE.
           02  W-TOWN   PIC X(2) OCCURS 2.
       01  W-AMT        PIC 99.
       REPORT SECTION.
       RD  KEYS
           CONTROLS ARE FINAL, W-KEY (1:1), W-TOWN (2)
           PAGE LIMIT 20 LINES
           HEADING 1
           FIRST DETAIL 1.
       01  D-LINE TYPE DETAIL LINE PLUS 1.
           02  COLUMN 1  PIC X(3) SOURCE W-KEY.
           02  COLUMN 5  PIC Z9 SOURCE W-AMT.
       01  TYPE CONTROL FOOTING W-TOWN (2) LINE PLUS 1.
           02  COLUMN 2  PIC X(4) VALUE "TOWN".
           02  COLUMN 7  PIC Z9 SUM W-AMT.
       01  TYPE CONTROL FOOTING W-KEY (1:1) LINE PLUS 1.
           02  COLUMN 1  PIC X(6) VALUE "REGION".
           02  COLUMN 8  PIC X SOURCE W-KEY (1:1).
           02  COLUMN 10 PIC Z9 SUM W-AMT.
       01  TYPE CONTROL FOOTING FINAL LINE PLUS 1.
           02  COLUMN 1  PIC X(5) VALUE "TOTAL".
           02  COLUMN 10 PIC Z9 SUM W-AMT.
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE KEYS.
           PERFORM VARYING W-I FROM 1 BY 1 UNTIL W-I > 6
               MOVE W-ENTRY (W-I) TO W-KEY
               MOVE W-KEY (2:2) TO W-TOWN (2)
               MOVE W-I TO W-AMT
               GENERATE D-LINE
           END-PERFORM.
           TERMINATE KEYS.
           CLOSE PRN.
           STOP RUN.
