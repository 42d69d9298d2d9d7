      * A program with LOCAL-STORAGE and no WORKING-STORAGE: the
      * generated WORKING-STORAGE, with the report data, goes before
      * the LOCAL-STORAGE, whose item is the report's control.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. LOCALST.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "report.out"
               ORGANIZATION IS LINE SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN REPORT IS R1.
       LOCAL-STORAGE SECTION.
       01  W-K      PIC XXX VALUE "AAA".
       01  W-I      PIC 9.
       REPORT SECTION.
       RD  R1 CONTROL IS W-K PAGE LIMIT 20 HEADING 1 FIRST DETAIL 2.
       01  TYPE CONTROL HEADING W-K LINE PLUS 1.
           02 COLUMN 1 PIC XXX SOURCE W-K.
       01  D1 TYPE DETAIL LINE PLUS 1.
           02 COLUMN 2 PIC 9 SOURCE W-I.
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE R1.
           PERFORM VARYING W-I FROM 1 BY 1 UNTIL W-I > 3
               IF W-I = 3 MOVE "BBB" TO W-K END-IF
               GENERATE D1
           END-PERFORM.
           TERMINATE R1.
           CLOSE PRN.
           STOP RUN.
