       IDENTIFICATION DIVISION.
       PROGRAM-ID. WIZRUN.
      * The property-sheet example: MAIN, then a three-page wizard (WIZ)
      * and a property sheet (SHT) from panels.bin, written by the tests'
      * manager_example_panels with "wizard". The scripted user ($QV_HOME/
      * script/input, here: input) goes Next, Next, Finish in the wizard,
      * types into the sheet and presses OK, then Cancel, then the close
      * box. Each event is printed with the wizard's page states and the
      * sheet's first field. Event 8010 (the main window's close box or
      * its File/Exit) ends the program at once.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PANELS ASSIGN TO "panels.bin"
               ORGANIZATION IS SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD  PANELS.
       01  PANEL-RECORD              PIC X(4096).
       WORKING-STORAGE SECTION.
       01  MAIN-1.
           05 MAIN-NAME              PIC X(8).
           05 MAIN-SET               PIC S9(4) COMP-5.
           05 MAIN-EVENT             PIC S9(4) COMP-5.
           05 MAIN-ACTION            PIC S9(4) COMP-5.
           05 FILLER                 PIC X(4082).
       01  MAIN-2                    PIC X(4096).
       01  MAIN-3                    PIC X(4096).
       01  MAIN-4                    PIC X(4096).
       01  WIZ-1.
           05 WIZ-NAME               PIC X(8).
           05 WIZ-SET                PIC S9(4) COMP-5.
           05 WIZ-EVENT              PIC S9(4) COMP-5.
           05 WIZ-ACTION             PIC S9(4) COMP-5.
           05 FILLER                 PIC X(162).
           05 WIZ-STATES             PIC X(3).
           05 FILLER                 PIC X(3917).
       01  WIZ-2                     PIC X(4096).
       01  WIZ-3                     PIC X(4096).
       01  WIZ-4                     PIC X(4096).
       01  SHT-1.
           05 SHT-NAME               PIC X(8).
           05 SHT-SET                PIC S9(4) COMP-5.
           05 SHT-EVENT              PIC S9(4) COMP-5.
           05 SHT-ACTION             PIC S9(4) COMP-5.
           05 FILLER                 PIC X(4082).
       01  SHT-2                     PIC X(4096).
       01  SHT-3                     PIC X(4096).
       01  SHT-4                     PIC X(4096).
       01  SHOWN                     PIC -(4)9.
       01  STATES                    PIC X(3).
       01  SHOWN-TIMES               PIC 9 VALUE 0.
       01  LAST-EVENT                PIC S9(4) COMP-5 VALUE 0.
       PROCEDURE DIVISION.
           OPEN INPUT PANELS
           READ PANELS INTO MAIN-1
           READ PANELS INTO MAIN-2
           READ PANELS INTO MAIN-3
           READ PANELS INTO MAIN-4
           READ PANELS INTO WIZ-1
           READ PANELS INTO WIZ-2
           READ PANELS INTO WIZ-3
           READ PANELS INTO WIZ-4
           READ PANELS INTO SHT-1
           READ PANELS INTO SHT-2
           READ PANELS INTO SHT-3
           READ PANELS INTO SHT-4
           CLOSE PANELS
           MOVE 1 TO MAIN-ACTION
           CALL "QV32" USING MAIN-1 MAIN-2 MAIN-3 MAIN-4
           MOVE 0 TO WIZ-ACTION
           CALL "QV32" USING WIZ-1 WIZ-2 WIZ-3 WIZ-4
           MOVE WIZ-EVENT TO SHOWN
           MOVE WIZ-STATES TO STATES
           INSPECT STATES REPLACING ALL LOW-VALUE BY "."
           DISPLAY "WIZARD " SHOWN " STATES " STATES
           MOVE WIZ-EVENT TO LAST-EVENT
           PERFORM UNTIL SHOWN-TIMES = 3 OR LAST-EVENT = 8010
               MOVE 0 TO SHT-ACTION
               CALL "QV32" USING SHT-1 SHT-2 SHT-3 SHT-4
               MOVE SHT-EVENT TO SHOWN
               MOVE SHT-EVENT TO LAST-EVENT
               DISPLAY "SHEET " SHOWN " VALUE " SHT-4(215:10) "|"
               MOVE 2 TO SHT-ACTION
               CALL "QV32" USING SHT-1 SHT-2 SHT-3 SHT-4
               ADD 1 TO SHOWN-TIMES
           END-PERFORM
           MOVE 2 TO MAIN-ACTION
           CALL "QV32" USING MAIN-1 MAIN-2 MAIN-3 MAIN-4
           STOP RUN.
