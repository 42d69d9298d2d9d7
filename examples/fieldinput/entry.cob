      * ENTRYRUN: field input. Shows MAIN (Display/Return), then the
      * ENTRY popup again and again (Display), printing each event with
      * the values the run time put into Panel-4 (amount, date, code,
      * answer, quantity, check box) and the attribute records of
      * Panel-1, until the window is closed, its File/Exit is chosen
      * (event 9) or the program is asked to end (event 8010: the main
      * window's close box or File/Exit). The
      * panels come from panels.bin in the current folder (eight records
      * of 4,096 bytes: the items of MAIN, then those of ENTRY); the
      * positions below are those of the ENTRY panel that
      * examples/run.sh writes there.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. ENTRYRUN.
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
       01  ENTRY-1.
           05 ENTRY-NAME             PIC X(8).
           05 ENTRY-SET              PIC S9(4) COMP-5.
           05 ENTRY-EVENT            PIC S9(4) COMP-5.
           05 ENTRY-ACTION           PIC S9(4) COMP-5.
           05 FILLER                 PIC X(4082).
       01  ENTRY-2                   PIC X(4096).
       01  ENTRY-3                   PIC X(4096).
       01  ENTRY-4                   PIC X(4096).
       01  AMOUNT-TEXT               PIC X(7).
      * The amount field takes a sign as typed, and the run time keeps
      * it in the last digit as the sign characters of MAIN's Panel-3
      * give it (those of a signed DISPLAY item): the item is signed.
       01  AMOUNT REDEFINES AMOUNT-TEXT PIC S9(5)V99.
       01  AMOUNT-SHOWN              PIC +9(5).99.
       01  SHOWN                     PIC -(4)9.
       01  MARKS                     PIC X(30).
       01  ROUNDS                    PIC 9(2) VALUE 0.
       PROCEDURE DIVISION.
           OPEN INPUT PANELS
           READ PANELS INTO MAIN-1
           READ PANELS INTO MAIN-2
           READ PANELS INTO MAIN-3
           READ PANELS INTO MAIN-4
           READ PANELS INTO ENTRY-1
           READ PANELS INTO ENTRY-2
           READ PANELS INTO ENTRY-3
           READ PANELS INTO ENTRY-4
           CLOSE PANELS
           MOVE 1 TO MAIN-ACTION
           CALL "QV32" USING MAIN-1 MAIN-2 MAIN-3 MAIN-4
           PERFORM UNTIL ROUNDS > 12
               ADD 1 TO ROUNDS
               MOVE 0 TO ENTRY-ACTION
               CALL "QV32" USING ENTRY-1 ENTRY-2 ENTRY-3 ENTRY-4
               MOVE ENTRY-EVENT TO SHOWN
               MOVE ENTRY-4(215:7) TO AMOUNT-TEXT
               MOVE AMOUNT TO AMOUNT-SHOWN
               MOVE ENTRY-1(177:30) TO MARKS
               INSPECT MARKS REPLACING ALL LOW-VALUE BY "."
               DISPLAY "EVENT " SHOWN " AMOUNT " AMOUNT-SHOWN
                   " DATE " ENTRY-4(222:8) " CODE " ENTRY-4(230:6)
                   " ANSWER " ENTRY-4(236:1) " QTY " ENTRY-4(237:2)
                   " CHECK " ENTRY-4(239:1) " MARKS " MARKS "|"
               IF ENTRY-EVENT = 8003 OR ENTRY-EVENT = 0
                       OR ENTRY-EVENT = 8010 OR ENTRY-EVENT = 9
                   MOVE 99 TO ROUNDS
               END-IF
           END-PERFORM
           MOVE 2 TO ENTRY-ACTION
           CALL "QV32" USING ENTRY-1 ENTRY-2 ENTRY-3 ENTRY-4
           MOVE 2 TO MAIN-ACTION
           CALL "QV32" USING MAIN-1 MAIN-2 MAIN-3 MAIN-4
           STOP RUN.
