      * LISTVIEW: a list of 100,000 records fed page by page. Shows the
      * MAIN panel (Display/Return), puts the first batch of 100 records
      * into the list view's buffer and shows the LISTS popup; then
      * answers every request of the list view from its data (records
      * made from their number: key, name, an amount shown through the
      * column's mask, a date, every seventh row coloured) and prints
      * every other event with the keys the run time returned. The panels
      * come from panels.bin in the current folder: eight records of
      * 8,192 bytes, the four items of MAIN, then those of LISTS.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. LISTVIEW.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PANELS ASSIGN TO "panels.bin"
               ORGANIZATION IS SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD  PANELS.
       01  PANEL-RECORD              PIC X(8192).
       WORKING-STORAGE SECTION.
       01  MAIN-1.
           05 MAIN-NAME              PIC X(8).
           05 MAIN-SET               PIC S9(4) COMP-5.
           05 MAIN-EVENT             PIC S9(4) COMP-5.
           05 MAIN-ACTION            PIC S9(4) COMP-5.
           05 FILLER                 PIC X(8178).
       01  MAIN-2                    PIC X(8192).
       01  MAIN-3                    PIC X(8192).
       01  MAIN-4                    PIC X(8192).
       01  LIST-1.
           05 LIST-NAME              PIC X(8).
           05 LIST-SET               PIC S9(4) COMP-5.
           05 LIST-EVENT             PIC S9(4) COMP-5.
           05 LIST-ACTION            PIC S9(4) COMP-5.
           05 FILLER                 PIC X(8178).
       01  LIST-2                    PIC X(8192).
      * Panel-3: the sign characters, the exchange area, the buffer.
       01  LIST-3.
           05 FILLER                 PIC X(6).
           05 LV-COMMAND             PIC X.
           05 FILLER                 PIC X.
           05 LV-VIEW                PIC X.
           05 LV-MODE                PIC X.
           05 FILLER                 PIC X.
           05 LV-SCROLL-KEY          PIC X(6).
           05 LV-RANGE               PIC S9(9) COMP-5.
           05 LV-START-AT            PIC S9(9) COMP-5.
           05 LV-REQUEST-KEY         PIC 9(6).
           05 LV-TOP-KEY             PIC X(6).
           05 LV-FROM-KEY            PIC X(6).
           05 LV-TO-KEY              PIC X(6).
           05 LV-SELECTED            PIC X(10).
           05 FILLER                 PIC X(8).
           05 LV-MAX                 PIC S9(4) COMP-5.
           05 LV-BUFFER.
              10 LV-RECORD OCCURS 100.
                 15 LV-SELECT        PIC X.
                 15 LV-BACKGROUND    BINARY-CHAR UNSIGNED.
                 15 LV-TEXT-COLOUR   BINARY-CHAR UNSIGNED.
                 15 FILLER           PIC X(3).
                 15 LV-POSITION      PIC S9(9) COMP-5.
                 15 LV-KEY           PIC 9(6).
                 15 LV-NAME          PIC X(10).
                 15 LV-AMOUNT        PIC 9(9).
                 15 LV-DATE          PIC 9(8).
           05 FILLER                 PIC X(3823).
       01  LIST-4.
           05 LIST-HEAD              PIC X(214).
           05 LV-COUNT               PIC X(9).
           05 FILLER                 PIC X(7969).
       01  RECORD-COUNT                   PIC 9(6) VALUE 100000.
       01  FIRST-INDEX               PIC S9(9) COMP-5.
       01  BATCH-SIZE                PIC S9(9) COMP-5.
       01  SLOT                      PIC S9(9) COMP-5.
       01  RECORD-INDEX              PIC S9(9) COMP-5.
       01  SHOWN                     PIC -(4)9.
       01  SHOWN-POSITION            PIC 9(9).
       01  FINISHED                  PIC X VALUE "N".
      * The keys and the value as printed: the run time clears those it
      * does not set to NUL bytes, printed as dashes.
       01  SHOWN-KEYS.
           05 SHOWN-TOP              PIC X(6).
           05 SHOWN-FROM             PIC X(6).
           05 SHOWN-TO               PIC X(6).
           05 SHOWN-VALUE            PIC X(10).
       PROCEDURE DIVISION.
           OPEN INPUT PANELS
           READ PANELS INTO MAIN-1
           READ PANELS INTO MAIN-2
           READ PANELS INTO MAIN-3
           READ PANELS INTO MAIN-4
           READ PANELS INTO LIST-1
           READ PANELS INTO LIST-2
           READ PANELS INTO LIST-3
           READ PANELS INTO LIST-4
           CLOSE PANELS
           MOVE 1 TO MAIN-ACTION
           CALL "QV32" USING MAIN-1 MAIN-2 MAIN-3 MAIN-4
           MOVE 0 TO FIRST-INDEX
           MOVE 100 TO BATCH-SIZE
           PERFORM FILL-BATCH
           PERFORM UNTIL FINISHED = "Y"
               MOVE 0 TO LIST-ACTION
               CALL "QV32" USING LIST-1 LIST-2 LIST-3 LIST-4
               MOVE LIST-EVENT TO SHOWN
               EVALUATE LIST-EVENT
                   WHEN 500
                       DISPLAY "GET-NEXT " LV-REQUEST-KEY
                       COMPUTE FIRST-INDEX = LV-REQUEST-KEY - 1
                       MOVE 100 TO BATCH-SIZE
                       PERFORM FILL-BATCH
                   WHEN -500
                       DISPLAY "GET-PRIOR " LV-REQUEST-KEY
                       COMPUTE FIRST-INDEX = LV-REQUEST-KEY - 100
                       IF FIRST-INDEX < 0
                           MOVE 0 TO FIRST-INDEX
                       END-IF
                       COMPUTE BATCH-SIZE = LV-REQUEST-KEY - FIRST-INDEX
                       PERFORM FILL-BATCH
                   WHEN 501
                       MOVE LV-START-AT TO SHOWN-POSITION
                       DISPLAY "START-AT " SHOWN-POSITION
                       COMPUTE FIRST-INDEX =
                           LV-START-AT * (RECORD-COUNT - 1) / 100000000
                       IF FIRST-INDEX > RECORD-COUNT - 100
                           COMPUTE FIRST-INDEX = RECORD-COUNT - 100
                       END-IF
                       MOVE 100 TO BATCH-SIZE
                       PERFORM FILL-BATCH
                   WHEN 8003
                   WHEN 8010
                   WHEN 0
                       PERFORM SHOW-KEYS
                       DISPLAY "EVENT " SHOWN " TOP " SHOWN-TOP
                           " COUNT " LV-COUNT
                       MOVE "Y" TO FINISHED
                   WHEN OTHER
                       PERFORM SHOW-EVENT
               END-EVALUATE
      *        After a double click, ask for the selection: the control
      *        command for entry 1 gives LISTVIEW-SELECT.
               IF LIST-EVENT = -503
                   MOVE -1 TO LIST-ACTION
                   CALL "QV32" USING LIST-1 LIST-2 LIST-3 LIST-4
                   MOVE LIST-EVENT TO SHOWN
                   PERFORM SHOW-EVENT
               END-IF
           END-PERFORM
           MOVE 2 TO LIST-ACTION
           CALL "QV32" USING LIST-1 LIST-2 LIST-3 LIST-4
           MOVE 2 TO MAIN-ACTION
           CALL "QV32" USING MAIN-1 MAIN-2 MAIN-3 MAIN-4
           STOP RUN.

       SHOW-EVENT.
           PERFORM SHOW-KEYS
           DISPLAY "EVENT " SHOWN " FROM " SHOWN-FROM
               " TO " SHOWN-TO " VALUE " SHOWN-VALUE
               " TOP " SHOWN-TOP " COUNT " LV-COUNT "|".

       SHOW-KEYS.
           MOVE LV-TOP-KEY TO SHOWN-TOP
           MOVE LV-FROM-KEY TO SHOWN-FROM
           MOVE LV-TO-KEY TO SHOWN-TO
           MOVE LV-SELECTED TO SHOWN-VALUE
           INSPECT SHOWN-KEYS REPLACING ALL LOW-VALUE BY "-".

      * Records FIRST-INDEX onward (from 0), BATCH-SIZE of them, into
      * the buffer; the first record is at position 0, the last at
      * exactly 100,000,000.
       FILL-BATCH.
           MOVE LOW-VALUES TO LV-BUFFER
           PERFORM VARYING SLOT FROM 1 BY 1
                   UNTIL SLOT > BATCH-SIZE OR SLOT > 100
               COMPUTE RECORD-INDEX = FIRST-INDEX + SLOT - 1
               IF RECORD-INDEX < RECORD-COUNT
                   MOVE SPACE TO LV-SELECT(SLOT)
                   IF FUNCTION MOD(RECORD-INDEX, 7) = 3
                       MOVE 1 TO LV-BACKGROUND(SLOT)
                       MOVE 2 TO LV-TEXT-COLOUR(SLOT)
                   ELSE
                       MOVE 0 TO LV-BACKGROUND(SLOT)
                       MOVE 0 TO LV-TEXT-COLOUR(SLOT)
                   END-IF
                   COMPUTE LV-POSITION(SLOT) =
                       RECORD-INDEX * 100000000 / (RECORD-COUNT - 1)
                   COMPUTE LV-KEY(SLOT) = RECORD-INDEX + 1
                   STRING "Rec " LV-KEY(SLOT) DELIMITED BY SIZE
                       INTO LV-NAME(SLOT)
                   COMPUTE LV-AMOUNT(SLOT) = (RECORD-INDEX + 1) * 125
      *            Month, day, year: the order of a date column
      *            without a mask (shown in the system's short form).
                   COMPUTE LV-DATE(SLOT) =
                       01012026 + FUNCTION MOD(RECORD-INDEX, 28) * 10000
               END-IF
           END-PERFORM.
