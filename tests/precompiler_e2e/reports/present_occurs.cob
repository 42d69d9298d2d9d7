      * One DETAIL group of four lines: a field and a whole line printed
      * only for rush orders (PRESENT WHEN; an absent line takes no
      * space), and the three quantities of an order side by side
      * through OCCURS 3 STEP 4 with a VARYING counter as their
      * subscript (the report writer declares the counter itself); the
      * final footing sums each quantity column the same way.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. PRESOCC.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "report.out"
               ORGANIZATION IS LINE SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN
           REPORT IS ORDERS.
       WORKING-STORAGE SECTION.
       01  W-DATA.
           02  FILLER PIC X(12) VALUE "ACME Y010203".
           02  FILLER PIC X(12) VALUE "BOLT N102030".
           02  FILLER PIC X(12) VALUE "CRANEY050007".
       01  W-TABLE REDEFINES W-DATA.
           02  W-ROW OCCURS 3 PIC X(12).
       01  W-ORDER.
           02  W-CUST       PIC X(5).
           02  W-RUSH       PIC X.
           02  W-QTY        PIC 99 OCCURS 3.
       01  W-I          PIC 9.
       REPORT SECTION.
       RD  ORDERS
           CONTROL IS FINAL
           PAGE LIMIT 30.
       01  D-ORDER TYPE DETAIL.
           02  LINE PLUS 1.
               03  COLUMN 1  PIC X(5) SOURCE W-CUST.
               03  COLUMN 8  PIC X(4) VALUE "RUSH"
                   PRESENT WHEN W-RUSH = "Y".
           02  LINE PLUS 1.
               03  COLUMN 3  PIC Z9 SOURCE W-QTY (W-K)
                   OCCURS 3 STEP 4 VARYING W-K FROM 1 BY 1.
           02  LINE PLUS 1 PRESENT WHEN W-RUSH = "Y".
               03  COLUMN 3  PIC X(10) VALUE "SHIP TODAY".
           02  LINE PLUS 1.
               03  COLUMN 1  PIC X(5) VALUE ALL "-".
       01  TYPE CONTROL FOOTING FINAL.
           02  LINE PLUS 1.
               03  COLUMN 3  PIC Z9 SUM W-QTY (W-K)
                   OCCURS 3 STEP 4 VARYING W-K FROM 1 BY 1.
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE ORDERS.
           PERFORM VARYING W-I FROM 1 BY 1 UNTIL W-I > 3
               MOVE W-ROW (W-I) TO W-ORDER
               GENERATE D-ORDER
           END-PERFORM.
           TERMINATE ORDERS.
           CLOSE PRN.
           STOP RUN.
