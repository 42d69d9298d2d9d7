      * A DEFERRED printer file assigned to a data item: the report goes to
      * the file the item names, as it does without DEFERRED.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. DEFITEM.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PRN ASSIGN TO W-NAME
               TYPE IS LASER DEFERRED.
       DATA DIVISION.
       FILE SECTION.
       FD  PRN
           REPORT IS R.
       WORKING-STORAGE SECTION.
       01  W-NAME       PIC X(10) VALUE "report.out".
       REPORT SECTION.
       RD  R.
       01  D TYPE DETAIL LINE PLUS 1.
           02  COLUMN 1  PIC X(4) VALUE "ITEM" STYLE BOLD.
           02  COLUMN 6  PIC X(4) VALUE "DONE".
       PROCEDURE DIVISION.
           OPEN OUTPUT PRN.
           INITIATE R.
           GENERATE D.
           TERMINATE R.
           CLOSE PRN.
           STOP RUN.
