      * A GLOBAL report before one that is not, both with GROUP INDICATE
      * fields: each report's page advance prints its own indicated field
      * again, though the GLOBAL report's control area is declared last.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. GLOBIND.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO "report.out"
               ORGANIZATION IS LINE SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN
           REPORTS ARE GA LB.
       WORKING-STORAGE SECTION.
       01  W-I          PIC 9 VALUE 0.
       REPORT SECTION.
       RD  GA IS GLOBAL
           PAGE LIMIT 4
           HEADING 1
           FIRST DETAIL 2.
       01  TYPE PAGE HEADING LINE 1.
           02  COLUMN 1  PIC X(2) VALUE "GA".
       01  A-LINE TYPE DETAIL LINE PLUS 1.
           02  COLUMN 1  PIC X(3) VALUE "AAA" GROUP INDICATE.
           02  COLUMN 5  PIC 9 SOURCE W-I.
       RD  LB
           PAGE LIMIT 4
           HEADING 1
           FIRST DETAIL 2.
       01  TYPE PAGE HEADING LINE 1.
           02  COLUMN 1  PIC X(2) VALUE "LB".
       01  B-LINE TYPE DETAIL LINE PLUS 1.
           02  COLUMN 1  PIC X(3) VALUE "BBB" GROUP INDICATE.
           02  COLUMN 5  PIC 9 SOURCE W-I.
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE GA.
           PERFORM VARYING W-I FROM 1 BY 1 UNTIL W-I > 5
               GENERATE A-LINE
           END-PERFORM.
           TERMINATE GA.
           INITIATE LB.
           PERFORM VARYING W-I FROM 1 BY 1 UNTIL W-I > 5
               GENERATE B-LINE
           END-PERFORM.
           TERMINATE LB.
           CLOSE PRN.
           STOP RUN.
