      * GROUP INDICATE: the region is printed on the first detail of each
      * region and again after a page advance. NEXT GROUP PLUS 1 leaves a
      * blank line after each region's footing.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. INDICATE.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "report.out"
               ORGANIZATION IS LINE SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN
           REPORT IS LISTING.
       WORKING-STORAGE SECTION.
       01  W-DATA.
           02  FILLER PIC X(9) VALUE "NORTH0100".
           02  FILLER PIC X(9) VALUE "NORTH0250".
           02  FILLER PIC X(9) VALUE "NORTH0300".
           02  FILLER PIC X(9) VALUE "SOUTH0075".
           02  FILLER PIC X(9) VALUE "SOUTH0020".
           02  FILLER PIC X(9) VALUE "SOUTH0005".
           02  FILLER PIC X(9) VALUE "SOUTH0001".
           02  FILLER PIC X(9) VALUE "WEST 1000".
       01  W-TABLE REDEFINES W-DATA.
           02  W-ROW OCCURS 8.
               03  W-REGION PIC X(5).
               03  W-AMOUNT PIC 9(4).
       01  W-I          PIC 99 VALUE 0.
       01  W-CUR-REGION PIC X(5).
       01  W-CUR-AMOUNT PIC 9(4).
       REPORT SECTION.
       RD  LISTING
           CONTROL IS W-CUR-REGION
           PAGE LIMIT 12
           HEADING 1
           FIRST DETAIL 3
           LAST DETAIL 10.
       01  TYPE PAGE HEADING LINE 1.
           02  COLUMN 1  PIC X(6) VALUE "REGION".
           02  COLUMN 12 PIC X(6) VALUE "AMOUNT".
       01  S-LINE TYPE DETAIL LINE PLUS 1.
           02  COLUMN 1  PIC X(5) SOURCE W-CUR-REGION GROUP INDICATE.
           02  COLUMN 12 PIC Z,ZZ9 SOURCE W-CUR-AMOUNT.
       01  TYPE CONTROL FOOTING W-CUR-REGION LINE PLUS 1
           NEXT GROUP PLUS 1.
           02  COLUMN 3  PIC X(5) VALUE "TOTAL".
           02  COLUMN 11 PIC ZZ,ZZ9 SUM W-CUR-AMOUNT.
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE LISTING.
           PERFORM VARYING W-I FROM 1 BY 1 UNTIL W-I > 8
               MOVE W-REGION (W-I) TO W-CUR-REGION
               MOVE W-AMOUNT (W-I) TO W-CUR-AMOUNT
               GENERATE S-LINE
           END-PERFORM.
           TERMINATE LISTING.
           CLOSE PRN.
           STOP RUN.
