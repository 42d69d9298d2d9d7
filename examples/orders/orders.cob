      * ORDERS: the panel call's main road. Shows the MAIN panel
      * (Display/Return), then the ORDER popup (Display, which waits for
      * the user), prints the event and the order number typed, closes
      * ORDER and MAIN. The panels come from panels.bin in the current
      * folder: eight records of 4,096 bytes, the four items of MAIN,
      * then those of ORDER.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. ORDERS.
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
       01  ORDER-1.
           05 ORDER-NAME             PIC X(8).
           05 ORDER-SET              PIC S9(4) COMP-5.
           05 ORDER-EVENT            PIC S9(4) COMP-5.
           05 ORDER-ACTION           PIC S9(4) COMP-5.
           05 FILLER                 PIC X(4082).
       01  ORDER-2                   PIC X(4096).
       01  ORDER-3                   PIC X(4096).
       01  ORDER-4.
           05 ORDER-HEAD             PIC X(214).
           05 ORDER-NUMBER           PIC X(10).
           05 FILLER                 PIC X(3872).
       01  SHOWN-EVENT               PIC -(4)9.
       PROCEDURE DIVISION.
           OPEN INPUT PANELS
           READ PANELS INTO MAIN-1
           READ PANELS INTO MAIN-2
           READ PANELS INTO MAIN-3
           READ PANELS INTO MAIN-4
           READ PANELS INTO ORDER-1
           READ PANELS INTO ORDER-2
           READ PANELS INTO ORDER-3
           READ PANELS INTO ORDER-4
           CLOSE PANELS
           MOVE 1 TO MAIN-ACTION
           CALL "QV32" USING MAIN-1 MAIN-2 MAIN-3 MAIN-4
           MOVE 0 TO ORDER-ACTION
           CALL "QV32" USING ORDER-1 ORDER-2 ORDER-3 ORDER-4
           MOVE ORDER-EVENT TO SHOWN-EVENT
           DISPLAY "EVENT " SHOWN-EVENT
           DISPLAY "ORDER " ORDER-NUMBER
           MOVE 2 TO ORDER-ACTION
           CALL "QV32" USING ORDER-1 ORDER-2 ORDER-3 ORDER-4
           MOVE 2 TO MAIN-ACTION
           CALL "QV32" USING MAIN-1 MAIN-2 MAIN-3 MAIN-4
           MOVE MAIN-EVENT TO SHOWN-EVENT
           DISPLAY "CLOSED " SHOWN-EVENT
           STOP RUN.
