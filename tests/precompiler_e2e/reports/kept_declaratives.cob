      * DECLARATIVES that keep an error procedure between the moved
      * USE BEFORE REPORTING sections: the first of these comes before
      * the error procedure, the last takes the plain section after it
      * along. The error procedure runs at the OPEN of a missing file;
      * the report's procedures count, add up PAGE-COUNTER (also in the
      * plain section) and suppress one DETAIL.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. KEPTDECL.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "report.out"
               ORGANIZATION IS LINE SEQUENTIAL.
           SELECT W-IN ASSIGN TO "no-such-input.dat"
               ORGANIZATION IS LINE SEQUENTIAL
               FILE STATUS IS W-INS.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN REPORT IS RPT.
       FD  W-IN.
       01  W-IN-REC          PIC X(10).
       WORKING-STORAGE SECTION.
       01  W-INS             PIC XX.
       01  W-ERR             PIC 99 VALUE 0.
       01  W-USED            PIC 99 VALUE 0.
       01  W-PAGES           PIC 99 VALUE 0.
       01  W-A               PIC 999 VALUE 0.
       REPORT SECTION.
       RD  RPT CONTROL IS FINAL
           PAGE LIMIT 12 HEADING 1 FIRST DETAIL 3 FOOTING 10.
       01  TYPE PAGE HEADING.
           02  LINE 1.
               03  COLUMN 1 PIC X(4) VALUE "HEAD".
       01  R-D TYPE DETAIL.
           02  LINE PLUS 1.
               03  COLUMN 1 PIC 999 SOURCE W-A.
       01  R-F TYPE CONTROL FOOTING FINAL.
           02  LINE PLUS 2.
               03  COLUMN 1 PIC X(5) VALUE "TOTAL".
               03  COLUMN 8 PIC ZZZ9 SUM W-A.
       PROCEDURE DIVISION.
       DECLARATIVES.
       U-D SECTION.
           USE BEFORE REPORTING R-D.
       U-D-DO.
           ADD 1 TO W-USED.
           ADD PAGE-COUNTER TO W-PAGES.
           IF W-A = 7 SUPPRESS PRINTING.
       E-IN SECTION.
           USE AFTER STANDARD ERROR PROCEDURE ON W-IN.
       E-IN-DO.
           ADD 1 TO W-ERR.
       U-F SECTION.
           USE BEFORE REPORTING R-F.
       U-F-DO.
           PERFORM H-F.
       H-F SECTION.
       H-F-DO.
           ADD 10 TO W-USED.
           ADD PAGE-COUNTER IN RPT TO W-PAGES.
       END DECLARATIVES.
       MAIN SECTION.
       M-START.
           OPEN INPUT W-IN.
           OPEN OUTPUT PRN.
           INITIATE RPT.
           MOVE 5 TO W-A. GENERATE R-D.
           MOVE 7 TO W-A. GENERATE R-D.
           MOVE 9 TO W-A. GENERATE R-D.
           TERMINATE RPT.
           CLOSE PRN.
           DISPLAY "ERR " W-ERR " USED " W-USED " PAGES " W-PAGES.
           STOP RUN.
