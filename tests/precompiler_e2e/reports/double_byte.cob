      * Double-byte fields between their shift bytes: each character
      * takes one print column and two bytes, the shift bytes take a
      * byte and no column; a G and an N picture on one line, and a
      * national literal (its bytes between the shift bytes).
       IDENTIFICATION DIVISION.
       PROGRAM-ID. DBCS.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "report.out"
               ORGANIZATION IS LINE SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN
           REPORT IS NAMES.
       WORKING-STORAGE SECTION.
       01  W-NAME             PIC X(6).
       01  W-CITY             PIC X(4).
       01  W-CODE             PIC X(3).
       REPORT SECTION.
       RD  NAMES
           PAGE LIMIT 20
           HEADING 1
           FIRST DETAIL 2.
       01  TYPE PAGE HEADING LINE 1.
           02  COLUMN 1  PIC X(4) VALUE "CODE".
           02  COLUMN 5  PIC X(4) VALUE "NAME".
           02  COLUMN 14 PIC X(4) VALUE "CITY".
       01  D-LINE TYPE DETAIL LINE PLUS 1.
           02  COLUMN 1  PIC X(3) SOURCE W-CODE.
           02  COLUMN 5  PIC G(3) SOURCE W-NAME.
           02  COLUMN 14 PIC N(2) SOURCE W-CITY.
           02  COLUMN 20 PIC X(3) VALUE "END".
           02  COLUMN 24 PIC N(2) VALUE N"xy".
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE NAMES.
           MOVE "ABC" TO W-CODE MOVE "aabbcc" TO W-NAME
           MOVE "ppqq" TO W-CITY
           GENERATE D-LINE.
           MOVE "XYZ" TO W-CODE MOVE "112233" TO W-NAME
           MOVE "7788" TO W-CITY
           GENERATE D-LINE.
           TERMINATE NAMES.
           CLOSE PRN.
           STOP RUN.
