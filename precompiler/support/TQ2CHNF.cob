      * Field move for a report without a file handler: the item edited
      * into the column area's work field goes into the line image at
      * COLUMN-COUNTER, which then holds its last column. An item that
      * would go past either end of the image is not written and sets
      * the report's run-time error 2. The report control area is in
      * its unit form (a file of device kind "0", 28 bytes) or, for a
      * printer file, in its handler form without the handler block (20
      * bytes: the error number follows the line limit); its size tells
      * them apart, so the error number is never written past it.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. TQ2CHNF.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       COPY TQ2CHWS.
       LINKAGE SECTION.
       COPY TQ2UCCA.
       01  TQ2-CH-IMAGE           PIC X(65535).
       01  TQ2-CH-RCA             PIC X(20).
       01  TQ2-CH-RCA-AT0.
           COPY TQ2RRCAU REPLACING ==:T:== BY ==TQ2-U0==.
       01  TQ2-CH-RCA-AT2.
           05  FILLER             PIC S9(4) COMP-5 SYNC.
           COPY TQ2RRCAU REPLACING ==:T:== BY ==TQ2-U2==.
       01  TQ2-CH-SHORT-AT0.
           COPY TQ2RRCAH REPLACING ==:T:== BY ==TQ2-H0==.
       01  TQ2-CH-SHORT-AT2.
           05  FILLER             PIC S9(4) COMP-5 SYNC.
           COPY TQ2RRCAH REPLACING ==:T:== BY ==TQ2-H2==.
       PROCEDURE DIVISION USING TQ2-UCCA TQ2-CH-IMAGE TQ2-CH-RCA.
       TQ2-CH-MAIN.
           PERFORM TQ2-CH-PLACE
           IF TQ2-CH-PAST = "Y"
               PERFORM TQ2-CH-VIEW
               MOVE 3 TO TQ2-CH-PARM
               CALL "C$PARAMSIZE" USING TQ2-CH-PARM
                   GIVING TQ2-CH-AREA
               EVALUATE TRUE
                   WHEN TQ2-CH-AREA < 28 AND TQ2-CH-PLACEMENT = "0"
                       SET ADDRESS OF TQ2-CH-SHORT-AT0 TO TQ2-CH-PTR
                       MOVE 2 TO TQ2-H0-OTHER-ERR
                   WHEN TQ2-CH-AREA < 28
                       SET ADDRESS OF TQ2-CH-SHORT-AT2 TO TQ2-CH-PTR
                       MOVE 2 TO TQ2-H2-OTHER-ERR
                   WHEN TQ2-CH-PLACEMENT = "0"
                       SET ADDRESS OF TQ2-CH-RCA-AT0 TO TQ2-CH-PTR
                       MOVE 2 TO TQ2-U0-ERR
                   WHEN OTHER
                       SET ADDRESS OF TQ2-CH-RCA-AT2 TO TQ2-CH-PTR
                       MOVE 2 TO TQ2-U2-ERR
               END-EVALUATE
           END-IF
           GOBACK.
       COPY TQ2CHPUT.
