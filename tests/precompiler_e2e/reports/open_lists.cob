      * OPEN and CLOSE naming several files in several modes: ordinary
      * files, a report file of its own with a STYLE (codes at OPEN and
      * CLOSE) and one the print handler writes, also styled. Every file
      * is opened in its own mode and closed with its own phrase; the
      * handled file's phrase has nothing to do.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. OPENLIST.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT IN-A ASSIGN TO "a.dat"
               ORGANIZATION IS LINE SEQUENTIAL.
           SELECT PRN ASSIGN TO "report.out"
               ORGANIZATION IS LINE SEQUENTIAL
               TYPE IS LASER.
           SELECT PR2 ASSIGN TO "second.out"
               MODE IS PRNT
               TYPE IS LASER.
           SELECT LOG-L ASSIGN TO "log.dat"
               ORGANIZATION IS LINE SEQUENTIAL.
           SELECT OPTIONAL EXT-C ASSIGN TO "c.dat"
               ORGANIZATION IS LINE SEQUENTIAL.
           SELECT BACK-2 ASSIGN TO "second.out"
               ORGANIZATION IS LINE SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD  IN-A.
       01  A-REC        PIC X(8).
       FD  PRN
           STYLE BOLD
           REPORT IS FIRST-R.
       FD  PR2
           STYLE UNDERLINE
           REPORT IS SECOND-R.
       FD  LOG-L.
       01  L-REC        PIC X(8).
       FD  EXT-C.
       01  C-REC        PIC X(8).
       FD  BACK-2.
       01  B-REC        PIC X(20).
       WORKING-STORAGE SECTION.
       01  W-I          PIC 9 VALUE 0.
       01  W-END        PIC X VALUE "N".
       REPORT SECTION.
       RD  FIRST-R.
       01  D-ONE TYPE DETAIL LINE PLUS 1.
           02  COLUMN 1  PIC X(5) VALUE "FIRST".
           02  COLUMN 7  PIC X(8) SOURCE A-REC.
       RD  SECOND-R.
       01  D-TWO TYPE DETAIL LINE PLUS 1.
           02  COLUMN 1  PIC X(6) VALUE "SECOND".
           02  COLUMN 8  PIC 9 SOURCE W-I.
       PROCEDURE DIVISION.
           OPEN OUTPUT IN-A EXT-C.
           MOVE "IN-1" TO A-REC.
           WRITE A-REC.
           MOVE "C-1" TO C-REC.
           WRITE C-REC.
           CLOSE IN-A EXT-C.
           OPEN INPUT IN-A OUTPUT PRN PR2 LOG-L EXTEND EXT-C.
           READ IN-A.
           INITIATE FIRST-R SECOND-R.
           PERFORM VARYING W-I FROM 1 BY 1 UNTIL W-I > 2
               GENERATE D-ONE
               GENERATE D-TWO
           END-PERFORM.
           TERMINATE FIRST-R SECOND-R.
           MOVE "LOG-1" TO L-REC.
           WRITE L-REC.
           MOVE "C-2" TO C-REC.
           WRITE C-REC.
           CLOSE IN-A LOCK PRN WITH LOCK PR2 WITH NO REWIND
               LOG-L NO REWIND EXT-C.
           OPEN INPUT LOG-L EXT-C BACK-2.
           READ LOG-L.
           DISPLAY L-REC.
           PERFORM UNTIL W-END = "Y"
               READ EXT-C AT END MOVE "Y" TO W-END
               NOT AT END DISPLAY C-REC
           END-PERFORM.
           MOVE "N" TO W-END.
           PERFORM UNTIL W-END = "Y"
               READ BACK-2 AT END MOVE "Y" TO W-END
               NOT AT END DISPLAY B-REC
           END-PERFORM.
           CLOSE LOG-L EXT-C BACK-2.
           STOP RUN.
