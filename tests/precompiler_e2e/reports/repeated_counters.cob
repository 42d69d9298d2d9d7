      * Totals of repeated entries: a DETAIL field repeated by OCCURS
      * VARYING totalled occurrence by occurrence, W-T(R-X) VARYING R-X
      * UPON the other DETAIL, both rolled place by place into the final
      * footing, and a footing line OCCURS VARYING R-L totalling W-T(R-L).
       IDENTIFICATION DIVISION.
       PROGRAM-ID. REPCNT.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "report.out"
               ORGANIZATION IS LINE SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN REPORT IS RPT1.
       WORKING-STORAGE SECTION.
       01  W-STATE.
           02  W-C1 PIC X VALUE "A".
           02  W-A PIC 999 VALUE 0.
           02  W-B PIC 999 VALUE 0.
           02  W-F PIC 9 VALUE 0.
           02  W-TABLE PIC X(8) VALUE "10203040".
           02  W-TABLE-R REDEFINES W-TABLE.
               03  W-T PIC 99 OCCURS 4.
       REPORT SECTION.
       RD  RPT1 CONTROLS ARE FINAL W-C1.
       01  R1-D1 TYPE DETAIL.
           02  LINE PLUS 1.
               03  R1-DT COLUMN 20 PIC 99 OCCURS 4 STEP 3
                   SOURCE W-T(R-V) VARYING R-V.
       01  R1-D2 TYPE DETAIL.
           02  LINE PLUS 1.
               03  COLUMN 1 PIC 999 SOURCE W-A.
       01  TYPE CONTROL FOOTING W-C1.
           02  LINE PLUS 1.
               03  COLUMN 1 PIC X VALUE "C".
               03  R1-S1 COLUMN 20 PIC ZZZ9 SUM R1-DT OCCURS 4 STEP 5.
               03  R1-S2 COLUMN 50 PIC ZZZ9 SUM W-T(R-X) UPON R1-D2
                   OCCURS 2 STEP 5 VARYING R-X.
       01  TYPE CONTROL FOOTING FINAL.
           02  LINE PLUS 1.
               03  COLUMN 1 PIC X VALUE "F".
               03  COLUMN 20 PIC ZZZ9 SUM R1-S1 OCCURS 4 STEP 5.
               03  COLUMN 50 PIC ZZZ9 SUM R1-S2 OCCURS 2 STEP 5.
           02  LINE PLUS 1 OCCURS 2 VARYING R-L.
               03  COLUMN 70 PIC ZZZ9 SUM W-T(R-L) UPON R1-D1.
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE RPT1.
           GENERATE R1-D1.
           GENERATE R1-D2.
           MOVE "B" TO W-C1
           GENERATE R1-D1.
           GENERATE R1-D2.
           GENERATE R1-D2.
           TERMINATE RPT1.
           CLOSE PRN.
           STOP RUN.
