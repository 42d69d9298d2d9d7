      * A control whose length changes during the run: a group with
      * OCCURS DEPENDING under a one-byte major control. A new length
      * is a new value: its count grows with the first bytes unchanged
      * (row 3), shrinks (row 4), changes at the row where the major
      * control breaks too (row 5) and grows past every length before
      * (row 6). The footings print the values of the last break in the
      * control's length of the moment; the program's items are kept.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. CTLSIZES.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "report.out"
               ORGANIZATION IS LINE SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN
           REPORT IS R1.
       WORKING-STORAGE SECTION.
       01  W-M      PIC X VALUE "A".
       01  W-CNT    PIC 9 VALUE 2.
       01  W-ODO.
           02 W-E   PIC X OCCURS 1 TO 4 DEPENDING ON W-CNT.
       01  W-I      PIC 9.
       REPORT SECTION.
       RD  R1 CONTROLS ARE W-M W-ODO
           PAGE LIMIT 60 HEADING 1 FIRST DETAIL 1.
       01  TYPE CONTROL HEADING W-M LINE PLUS 1.
           02 COLUMN 1 PIC X(3) VALUE "CHM".
           02 COLUMN 5 PIC X SOURCE W-M.
       01  TYPE CONTROL HEADING W-ODO LINE PLUS 1.
           02 COLUMN 1 PIC X(3) VALUE "CHO".
           02 COLUMN 5 PIC X(4) SOURCE W-ODO.
           02 COLUMN 10 PIC 9 SOURCE W-CNT.
       01  D1 TYPE DETAIL LINE PLUS 1.
           02 COLUMN 1 PIC 9 SOURCE W-I.
           02 COLUMN 3 PIC X(4) SOURCE W-ODO.
       01  TYPE CONTROL FOOTING W-ODO LINE PLUS 1.
           02 COLUMN 1 PIC X(3) VALUE "CFO".
           02 COLUMN 5 PIC X(4) SOURCE W-ODO.
           02 COLUMN 10 PIC 9 SOURCE W-CNT.
       01  TYPE CONTROL FOOTING W-M LINE PLUS 1.
           02 COLUMN 1 PIC X(3) VALUE "CFM".
           02 COLUMN 5 PIC X SOURCE W-M.
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           MOVE "AB" TO W-ODO.
           INITIATE R1.
           PERFORM VARYING W-I FROM 1 BY 1 UNTIL W-I > 7
               EVALUATE W-I
                 WHEN 3 MOVE 3 TO W-CNT MOVE "ABC" TO W-ODO
                 WHEN 4 MOVE 1 TO W-CNT MOVE "A" TO W-ODO
                 WHEN 5 MOVE "B" TO W-M
                        MOVE 2 TO W-CNT MOVE "XY" TO W-ODO
                 WHEN 6 MOVE 4 TO W-CNT MOVE "XYZW" TO W-ODO
               END-EVALUATE
               GENERATE D1
               IF (W-M NOT = "A" AND "B") OR W-I > 7
                   DISPLAY "CHANGED " W-M " " W-I
               END-IF
           END-PERFORM.
           TERMINATE R1.
           IF W-CNT NOT = 4 OR W-ODO NOT = "XYZW" OR W-M NOT = "B"
               DISPLAY "CHANGED " W-CNT " " W-ODO " " W-M
           END-IF.
           CLOSE PRN.
           STOP RUN.
