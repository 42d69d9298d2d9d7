      * Waiting-line print of a report whose file has neither a handler
      * nor a record of its own (its control area in the unit form):
      * the print-waiting procedure hands it the report (its control
      * area first) and each merged line in the common line record. The
      * line goes on the report's unit, a print file kept open for the
      * process and named "UNIT" and the unit number (mapped as an
      * ASSIGN name is: DD_UNIT3 names unit 3's file), as a page image:
      * at LINE-COUNTER, blank lines up to it, a form feed before every
      * page after the first; the line used becomes the print position.
      * A report not initiated gets run-time error 14 and nothing is
      * written. Wrong items, a unit outside 1 to 99 or a unit file that
      * cannot be made are told on standard error with RETURN-CODE 16.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. TQ2WPRT.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       COPY TQ2FHWS.
       01  TQ2-WP-WORK.
           05  TQ2-WP-NARG            BINARY-LONG.
           05  TQ2-WP-PARM            BINARY-LONG.
           05  TQ2-WP-AREA-SIZE       BINARY-LONG.
           05  TQ2-WP-SLACK           BINARY-LONG.
           05  TQ2-WP-UNIT            BINARY-LONG.
           05  TQ2-WP-UNIT-SHOW       PIC Z9.
           05  TQ2-WP-UNIT-NUMBER     PIC -(9)9.
           05  TQ2-WP-PTR             USAGE POINTER.
           05  TQ2-WP-PTR-NUM REDEFINES TQ2-WP-PTR
                                      BINARY-DOUBLE UNSIGNED.
       01  TQ2-WP-UNITS.
           05  TQ2-WP-UNIT-FILE OCCURS 99.
               10  TQ2-WP-OPEN        PIC X.
               10  TQ2-WP-HANDLE      PIC X(4).
               10  TQ2-WP-WRITTEN     BINARY-DOUBLE.
               10  TQ2-WP-PAGE-LINE   BINARY-LONG.
       LINKAGE SECTION.
       01  TQ2-WP-REPORT              PIC X(28).
       01  TQ2-WP-AREA.
           COPY TQ2RRCAU REPLACING ==:T:== BY ==TQ2-WU==.
       COPY TQ2FHLNK.
       PROCEDURE DIVISION USING TQ2-WP-REPORT TQ2-FH-ITEM.
       TQ2-WP-MAIN.
           CALL "C$NARG" USING TQ2-WP-NARG
           IF TQ2-WP-NARG NOT = 2
               DISPLAY "waiting-line print: the report and the common"
                   " line record are needed" UPON SYSERR
               MOVE 16 TO RETURN-CODE
               GOBACK
           END-IF
           MOVE 1 TO TQ2-WP-PARM
           CALL "C$PARAMSIZE" USING TQ2-WP-PARM GIVING TQ2-WP-AREA-SIZE
           SET TQ2-WP-PTR TO ADDRESS OF TQ2-WP-REPORT
           COMPUTE TQ2-WP-SLACK =
               FUNCTION MOD (4 - FUNCTION MOD (TQ2-WP-PTR-NUM, 4), 4)
           SET TQ2-WP-PTR UP BY TQ2-WP-SLACK
           SET ADDRESS OF TQ2-WP-AREA TO TQ2-WP-PTR
           MOVE 2 TO TQ2-WP-PARM
           CALL "C$PARAMSIZE" USING TQ2-WP-PARM GIVING TQ2-FH-ITEM-SIZE
           SET ADDRESS OF TQ2-UCLD TO ADDRESS OF TQ2-FH-ITEM
           IF TQ2-WP-AREA-SIZE - TQ2-WP-SLACK < LENGTH OF TQ2-WP-AREA
               OR TQ2-FH-ITEM-SIZE NOT > LENGTH OF TQ2-UCLD-HEAD
               DISPLAY "waiting-line print: the report's control area"
                   " or the common line record is too short"
                   UPON SYSERR
               MOVE 16 TO RETURN-CODE
               GOBACK
           END-IF
           IF TQ2-UCLD-WIDTH NOT =
                   TQ2-FH-ITEM-SIZE - LENGTH OF TQ2-UCLD-HEAD
               DISPLAY "waiting-line print: the line width does not"
                   " fit the common line record" UPON SYSERR
               MOVE 16 TO RETURN-CODE
               GOBACK
           END-IF
           ADD 1 TO TQ2-WU-UNT GIVING TQ2-WP-UNIT
           IF TQ2-WP-UNIT < 1 OR TQ2-WP-UNIT > 99
               MOVE TQ2-WP-UNIT TO TQ2-WP-UNIT-NUMBER
               DISPLAY "waiting-line print: unit "
                   FUNCTION TRIM (TQ2-WP-UNIT-NUMBER)
                   " is outside 1 to 99" UPON SYSERR
               MOVE 16 TO RETURN-CODE
               GOBACK
           END-IF
           MOVE TQ2-WP-UNIT TO TQ2-WP-UNIT-SHOW
           IF TQ2-WU-PSN < 0
               MOVE 14 TO TQ2-WU-ERR
               GOBACK
           END-IF
           IF TQ2-WP-OPEN (TQ2-WP-UNIT) NOT = "O"
               PERFORM TQ2-WP-MAKE-UNIT
               IF RETURN-CODE NOT = 0
                   GOBACK
               END-IF
           END-IF
           MOVE 0 TO TQ2-FH-LSZ TQ2-FH-CODE-LENGTH
           MOVE "P" TO TQ2-FH-KIND
           PERFORM TQ2-FH-LINE-TEXT
           MOVE TQ2-WU-LCT TO TQ2-FH-LCT
           MOVE TQ2-WU-PSN TO TQ2-FH-PSN
           MOVE TQ2-WP-HANDLE (TQ2-WP-UNIT) TO TQ2-FH-HANDLE
           MOVE TQ2-WP-WRITTEN (TQ2-WP-UNIT) TO TQ2-FH-WRITTEN
           MOVE TQ2-WP-PAGE-LINE (TQ2-WP-UNIT) TO TQ2-FH-PAGE-LINE
           MOVE "N" TO TQ2-FH-LINE-ENDED
           PERFORM TQ2-FH-PRINT
           MOVE TQ2-FH-WRITTEN TO TQ2-WP-WRITTEN (TQ2-WP-UNIT)
           MOVE TQ2-FH-PAGE-LINE TO TQ2-WP-PAGE-LINE (TQ2-WP-UNIT)
           MOVE TQ2-FH-PSN TO TQ2-WU-PSN
           IF TQ2-FH-STATUS NOT = "00"
               DISPLAY "waiting-line print: the line could not be"
                   " written on unit " FUNCTION TRIM (TQ2-WP-UNIT-SHOW)
                   ", status "
                   TQ2-FH-STATUS UPON SYSERR
               MOVE 16 TO RETURN-CODE
           END-IF
           GOBACK.
      *
      * TQ2-WP-MAKE-UNIT: the unit's print file made at its first line.
       TQ2-WP-MAKE-UNIT.
           MOVE SPACES TO TQ2-FH-NAME
           STRING "UNIT" FUNCTION TRIM (TQ2-WP-UNIT-SHOW)
               DELIMITED BY SIZE INTO TQ2-FH-NAME
           PERFORM TQ2-FH-CREATE
           IF TQ2-FH-STATUS NOT = "00"
               DISPLAY "waiting-line print: the file of unit "
                   FUNCTION TRIM (TQ2-WP-UNIT-SHOW) " cannot be made,"
                   " status " TQ2-FH-STATUS UPON SYSERR
               MOVE 16 TO RETURN-CODE
               EXIT PARAGRAPH
           END-IF
           MOVE "O" TO TQ2-WP-OPEN (TQ2-WP-UNIT)
           MOVE TQ2-FH-HANDLE TO TQ2-WP-HANDLE (TQ2-WP-UNIT)
           MOVE 0 TO TQ2-WP-WRITTEN (TQ2-WP-UNIT)
               TQ2-WP-PAGE-LINE (TQ2-WP-UNIT).
       COPY TQ2FHPUT.
