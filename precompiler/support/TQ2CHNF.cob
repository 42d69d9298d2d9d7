      * Field move for a report without a file handler: the item edited
      * into the column area's work field goes into the line image at
      * COLUMN-COUNTER, which then holds its last column. An item that
      * would go past either end of the image is not written and sets
      * the report's run-time error 2.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. TQ2CHNF.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       COPY TQ2CHWS.
       LINKAGE SECTION.
       COPY TQ2UCCA.
       01  TQ2-CH-IMAGE           PIC X(65535).
       01  TQ2-CH-RCA             PIC X(28).
       01  TQ2-CH-RCA-AT0.
           COPY TQ2RRCAU REPLACING ==:T:== BY ==TQ2-U0==.
       01  TQ2-CH-RCA-AT2.
           05  FILLER             PIC S9(4) COMP-5 SYNC.
           COPY TQ2RRCAU REPLACING ==:T:== BY ==TQ2-U2==.
       PROCEDURE DIVISION USING TQ2-UCCA TQ2-CH-IMAGE TQ2-CH-RCA.
       TQ2-CH-MAIN.
           PERFORM TQ2-CH-PLACE
           IF TQ2-CH-PAST = "Y"
               PERFORM TQ2-CH-VIEW
               IF TQ2-CH-PLACEMENT = "0"
                   SET ADDRESS OF TQ2-CH-RCA-AT0 TO TQ2-CH-PTR
                   MOVE 2 TO TQ2-U0-ERR
               ELSE
                   SET ADDRESS OF TQ2-CH-RCA-AT2 TO TQ2-CH-PTR
                   MOVE 2 TO TQ2-U2-ERR
               END-IF
           END-IF
           GOBACK.
       COPY TQ2CHPUT.
