      * Controls of any kind compared by the program's own copy of the
      * last break's values: a national item, a PIC N item, a group
      * with OCCURS DEPENDING and a group holding a packed and a display
      * part. Each row changes one control (the packed part only in its
      * sign); the footings print the values of the last break.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. CTLKINDS.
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
       01  W-NAT    PIC N(2) USAGE NATIONAL VALUE N"AB".
       01  W-PN     PIC N(3) VALUE N"XYZ".
       01  W-CNT    PIC 9 VALUE 2.
       01  W-ODO.
           02 W-E   PIC X OCCURS 1 TO 4 DEPENDING ON W-CNT.
       01  W-GRP.
           02 G-P   PIC S9(3) COMP-3 VALUE 12.
           02 G-D   PIC XX VALUE "QQ".
       01  W-I      PIC 9.
       REPORT SECTION.
       RD  R1 CONTROLS ARE W-NAT W-PN W-ODO W-GRP
           PAGE LIMIT 60 HEADING 1 FIRST DETAIL 1.
       01  TYPE CONTROL HEADING W-NAT LINE PLUS 1.
           02 COLUMN 1 PIC X(3) VALUE "CHN".
       01  TYPE CONTROL HEADING W-PN LINE PLUS 1.
           02 COLUMN 1 PIC X(3) VALUE "CHP".
       01  TYPE CONTROL HEADING W-ODO LINE PLUS 1.
           02 COLUMN 1 PIC X(3) VALUE "CHO".
           02 COLUMN 5 PIC X(4) SOURCE W-ODO.
       01  TYPE CONTROL HEADING W-GRP LINE PLUS 1.
           02 COLUMN 1 PIC X(3) VALUE "CHG".
           02 COLUMN 5 PIC -99 SOURCE G-P.
           02 COLUMN 9 PIC XX SOURCE G-D.
       01  D1 TYPE DETAIL LINE PLUS 1.
           02 COLUMN 1 PIC 9 SOURCE W-I.
       01  TYPE CONTROL FOOTING W-GRP LINE PLUS 1.
           02 COLUMN 1 PIC X(3) VALUE "CFG".
           02 COLUMN 5 PIC -99 SOURCE G-P.
       01  TYPE CONTROL FOOTING W-ODO LINE PLUS 1.
           02 COLUMN 1 PIC X(3) VALUE "CFO".
           02 COLUMN 5 PIC X(4) SOURCE W-ODO.
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           MOVE "AB" TO W-ODO.
           INITIATE R1.
           PERFORM VARYING W-I FROM 1 BY 1 UNTIL W-I > 8
               EVALUATE W-I
                 WHEN 3 MOVE -12 TO G-P
                 WHEN 4 MOVE "AC" TO W-ODO
                 WHEN 5 MOVE N"XYW" TO W-PN
                 WHEN 6 MOVE N"CD" TO W-NAT
                 WHEN 7 MOVE "RR" TO G-D
               END-EVALUATE
               GENERATE D1
           END-PERFORM.
           TERMINATE R1.
           CLOSE PRN.
           STOP RUN.
