      * Sales by region, printed by the report writer: ybrw turns the
      * REPORT SECTION into plain COBOL that cobc compiles. Pages of 16
      * lines of up to 80 columns with a heading and a footing with the
      * page number; the region is shown once per region (GROUP
      * INDICATE); each region ends with its total, the report with the
      * grand total.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. SALES.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "sales.txt"
               ORGANIZATION IS LINE SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN
           REPORT IS SALES-REPORT.
       WORKING-STORAGE SECTION.
       01  W-DATA.
           02  FILLER PIC X(15) VALUE "NORTHANVIL 0100".
           02  FILLER PIC X(15) VALUE "NORTHBOLTS 0250".
           02  FILLER PIC X(15) VALUE "NORTHCHAIN 0300".
           02  FILLER PIC X(15) VALUE "SOUTHANVIL 0075".
           02  FILLER PIC X(15) VALUE "SOUTHBOLTS 0020".
           02  FILLER PIC X(15) VALUE "SOUTHDRILL 0005".
           02  FILLER PIC X(15) VALUE "SOUTHFILES 0001".
           02  FILLER PIC X(15) VALUE "WEST ANVIL 1000".
           02  FILLER PIC X(15) VALUE "WEST CHAIN 0042".
       01  W-TABLE REDEFINES W-DATA.
           02  W-ROW OCCURS 9.
               03  W-REGION PIC X(5).
               03  W-ITEM   PIC X(6).
               03  W-AMOUNT PIC 9(4).
       01  W-I          PIC 99 VALUE 0.
       01  W-SALE.
           02  S-REGION PIC X(5).
           02  S-ITEM   PIC X(6).
           02  S-AMOUNT PIC 9(4).
       REPORT SECTION.
       RD  SALES-REPORT
           CONTROLS ARE FINAL S-REGION
           LINE LIMIT 80
           PAGE LIMIT 16
           HEADING 1
           FIRST DETAIL 4
           LAST DETAIL 12
           FOOTING 14.
       01  TYPE PAGE HEADING.
           02  LINE 1.
               03  COLUMN CENTER 20 PIC X(15) VALUE "SALES BY REGION".
           02  LINE 2.
               03  COLUMN 1  PIC X(6) VALUE "REGION".
               03  COLUMN 8  PIC X(4) VALUE "ITEM".
               03  COLUMN RIGHT 30 PIC X(6) VALUE "AMOUNT".
       01  SALE-LINE TYPE DETAIL LINE PLUS 1.
           02  COLUMN 1  PIC X(5) SOURCE S-REGION GROUP INDICATE.
           02  COLUMN 8  PIC X(6) SOURCE S-ITEM.
           02  COLUMN RIGHT 30 PIC Z,ZZ9 SOURCE S-AMOUNT.
       01  TYPE CONTROL FOOTING S-REGION LINE PLUS 1
           NEXT GROUP PLUS 1.
           02  COLUMN 8  PIC X(5) VALUE "TOTAL".
           02  COLUMN RIGHT 30 PIC ZZ,ZZ9 SUM S-AMOUNT.
       01  TYPE CONTROL FOOTING FINAL LINE PLUS 1.
           02  COLUMN 1  PIC X(11) VALUE "GRAND TOTAL".
           02  COLUMN RIGHT 30 PIC ZZ,ZZ9 SUM S-AMOUNT.
       01  TYPE PAGE FOOTING LINE 16.
           02  COLUMN 1  PIC X(5) VALUE "PAGE".
           02  COLUMN 6  PIC Z9 SOURCE PAGE-COUNTER.
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE SALES-REPORT.
           PERFORM VARYING W-I FROM 1 BY 1 UNTIL W-I > 9
               MOVE W-ROW (W-I) TO W-SALE
               GENERATE SALE-LINE
           END-PERFORM.
           TERMINATE SALES-REPORT.
           CLOSE PRN.
           STOP RUN.
