      * One data item totalled at two control levels, by a group footing
      * whose printing varies: the final totals add every DETAIL, whether
      * the group footing printed (a USE BEFORE REPORTING suppresses the
      * footing of group B) or kept its total (its second counter is too
      * small for group A's), and a named final total that each DETAIL
      * prints runs on with every DETAIL.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. ROLLED.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "report.out"
               ORGANIZATION IS LINE SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN
           REPORT IS ROLL.
       WORKING-STORAGE SECTION.
       01  W-I          PIC 9.
       01  W-J          PIC 9.
       01  W-G          PIC X.
       01  W-N          PIC 9.
       01  W-DATA       PIC X(8) VALUE "A5A6B1B2".
       01  W-TABLE REDEFINES W-DATA.
           02  W-ROW    OCCURS 4.
               03  W-RG PIC X.
               03  W-RI PIC 9.
       REPORT SECTION.
       RD  ROLL
           CONTROLS ARE FINAL W-G.
       01  D-LINE TYPE DETAIL LINE PLUS 1.
           02  COLUMN 1  PIC X SOURCE W-G.
           02  COLUMN 3  PIC 9 SOURCE W-I.
           02  COLUMN 18 PIC ZZ9 SOURCE RUN-T.
       01  G-FOOT TYPE CONTROL FOOTING W-G LINE PLUS 1.
           02  COLUMN 1  PIC X(5) VALUE "GROUP".
           02  COLUMN 10 PIC ZZ9 SUM W-I.
           02  COLUMN 14 PIC 9 SUM W-J.
       01  TYPE CONTROL FOOTING FINAL LINE PLUS 1.
           02  COLUMN 1  PIC X(5) VALUE "TOTAL".
           02  COLUMN 10 PIC ZZ9 SUM W-I.
           02  COLUMN 14 PIC ZZ9 SUM W-J.
           02  RUN-T COLUMN 18 PIC ZZ9 SUM W-I.
       PROCEDURE DIVISION.
       DECLARATIVES.
       BEFORE-FOOT SECTION.
           USE BEFORE REPORTING G-FOOT.
       CHECK-FOOT.
           IF W-G = "B"
               SUPPRESS PRINTING
           END-IF.
       END DECLARATIVES.
       MAIN-LINE SECTION.
       BEGIN.
           OPEN OUTPUT PRN.
           INITIATE ROLL.
           PERFORM VARYING W-N FROM 1 BY 1 UNTIL W-N > 4
               MOVE W-RG (W-N) TO W-G
               MOVE W-RI (W-N) TO W-I W-J
               GENERATE D-LINE
           END-PERFORM.
           TERMINATE ROLL.
           CLOSE PRN.
           STOP RUN.
