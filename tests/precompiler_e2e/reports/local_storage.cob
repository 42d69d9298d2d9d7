      * A called program with a LOCAL-STORAGE SECTION prints a report
      * over two CALLs: the report's state is program data that lasts
      * between the CALLs, so the second CALL goes on with the page.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. LOCMAIN.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       01  W-STEP       PIC 9 VALUE 1.
       PROCEDURE DIVISION.
           CALL "LOCREP" USING W-STEP.
           MOVE 2 TO W-STEP.
           CALL "LOCREP" USING W-STEP.
           STOP RUN.
       END PROGRAM LOCMAIN.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. LOCREP.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "report.out"
               ORGANIZATION IS LINE SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN
           REPORT IS STEPS.
       WORKING-STORAGE SECTION.
       01  W-KEPT       PIC 9 VALUE 0.
       LOCAL-STORAGE SECTION.
       01  L-WORK       PIC 9.
       LINKAGE SECTION.
       01  K-STEP       PIC 9.
       REPORT SECTION.
       RD  STEPS
           CONTROL IS FINAL
           PAGE LIMIT 20.
       01  TYPE PAGE HEADING LINE 1.
           02  COLUMN 1  PIC X(5) VALUE "STEPS".
       01  D-LINE TYPE DETAIL LINE PLUS 1.
           02  COLUMN 1  PIC 9 SOURCE K-STEP.
       01  TYPE CONTROL FOOTING FINAL LINE PLUS 1.
           02  COLUMN 1  PIC X(5) VALUE "TOTAL".
           02  COLUMN 7  PIC 9 SUM K-STEP.
       PROCEDURE DIVISION USING K-STEP.
           MOVE K-STEP TO L-WORK.
           IF L-WORK = 1
               OPEN OUTPUT PRN
               INITIATE STEPS
           END-IF.
           GENERATE D-LINE.
           IF L-WORK = 2
               TERMINATE STEPS
               CLOSE PRN
           END-IF.
           GOBACK.
       END PROGRAM LOCREP.
