      * Fields repeated with STEP inside a group item of a LINE: one
      * after another field of the group, each occurrence at its STEP
      * from the field's own column; one with DEPENDING, what follows it
      * on the line placed after the last occurrence printed (after what
      * came before when none was).
       IDENTIFICATION DIVISION.
       PROGRAM-ID. GRPSTEPS.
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
       01  W-TABLE      VALUE "01020304".
           02  W-V      PIC 99 OCCURS 4.
       01  W-N          PIC 9 VALUE 0.
       REPORT SECTION.
       RD  STEPS.
       01  D-LINE TYPE DETAIL.
           02  LINE PLUS 1.
               03  COLUMN 1  PIC X(2) VALUE "F=".
               03  G-FIXED.
                   04  COLUMN PLUS 1  PIC X VALUE ":".
                   04  COLUMN PLUS 1  PIC 99 SOURCE W-V (R-I)
                           OCCURS 3 STEP 4 VARYING R-I.
               03  COLUMN PLUS 1  PIC X VALUE "#".
           02  LINE PLUS 1.
               03  COLUMN 1  PIC X(2) VALUE "N=".
               03  COLUMN 3  PIC 9 SOURCE W-N.
               03  G-DEP.
                   04  COLUMN PLUS 1  PIC 99 SOURCE W-V (R-J)
                           OCCURS 0 TO 4 DEPENDING ON W-N STEP 4
                           VARYING R-J.
               03  COLUMN PLUS 2  PIC X VALUE "#".
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE STEPS.
           PERFORM VARYING W-N FROM 0 BY 2 UNTIL W-N > 4
               GENERATE D-LINE
           END-PERFORM.
           TERMINATE STEPS.
           CLOSE PRN.
           STOP RUN.
