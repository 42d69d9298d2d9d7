      * Repeated segments of an EDI report: a DETAIL group whose lines
      * are repeated by a group entry's OCCURS, and a LINE with OCCURS.
      * Each occurrence is a segment of its own: its fields are joined
      * by the element separator and none follows its last field.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. EDIREPS.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "report.out"
               MODE IS TEDI.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN
           REPORT IS SEGMENTS.
       WORKING-STORAGE SECTION.
       01  W-TABLE      PIC X(3) VALUE "123".
       01  W-TABLE-R REDEFINES W-TABLE.
           02  W-T      PIC 9 OCCURS 3.
       REPORT SECTION.
       RD  SEGMENTS
           FORMAT EDI STANDARD X12 DELIMITED BY NEWLINE "*" ":".
       01  GROUPED TYPE DETAIL.
           02  OCCURS 3 VARYING R-G.
               03  LINE.
                   04  COLUMN PIC X(2) VALUE "GR".
                   04  COLUMN PIC 9 SOURCE W-T(R-G).
       01  LINED TYPE DETAIL.
           02  LINE OCCURS 2 VARYING R-L.
               03  COLUMN PIC X(2) VALUE "LN".
               03  COLUMN PIC X(2) VALUE "AB".
               03  COLUMN PIC 9 SOURCE W-T(R-L).
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE SEGMENTS.
           GENERATE GROUPED.
           GENERATE LINED.
           TERMINATE SEGMENTS.
           CLOSE PRN.
           STOP RUN.
