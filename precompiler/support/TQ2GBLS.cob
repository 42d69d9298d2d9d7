      * GLOBAL requests between nested programs. A program that uses a
      * GLOBAL report, report file or USE GLOBAL procedure of a program
      * that contains it calls this routine with the request number
      * 131072 + n (n names the container's block) and the request
      * code. The routine calls the block's entry "R--<n>GBE" in the
      * container, which performs the block; the block calls back at
      * its start (65536 + n: it gets the request code, or 1 = leave
      * when no request for it is pending, as at its first run from the
      * initialization) and at its end (196608 + n: its outcome is
      * kept). The outcome goes back to the requester in its code item
      * (1 = suppressed). Requests may nest up to 16 deep. An unknown
      * number, too deep a nesting or a block without its entry is told
      * on standard error and sets RETURN-CODE 16.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. TQ2GBLS RECURSIVE.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       01  TQ2-GB-STATE.
           05  TQ2-GB-DEPTH       BINARY-LONG VALUE 0.
           05  TQ2-GB-PENDING OCCURS 16.
               10  TQ2-GB-P-BLOCK   BINARY-LONG.
               10  TQ2-GB-P-CODE    BINARY-LONG.
               10  TQ2-GB-P-OUTCOME BINARY-LONG.
               10  TQ2-GB-P-STAGE   PIC X.
       01  TQ2-GB-WORK.
           05  TQ2-GB-NARG        BINARY-LONG.
           05  TQ2-GB-KIND        BINARY-LONG.
           05  TQ2-GB-BLOCK       BINARY-LONG.
           05  TQ2-GB-SHOW        PIC Z(8)9.
           05  TQ2-GB-ENTRY       PIC X(30).
       LINKAGE SECTION.
       COPY TQ2UREQ.
       PROCEDURE DIVISION USING TQ2-UTMP TQ2-UPSW.
       TQ2-GB-MAIN.
           CALL "C$NARG" USING TQ2-GB-NARG
           IF TQ2-GB-NARG NOT = 2
               DISPLAY "GLOBAL request: a request number and a request"
                   " code are needed" UPON SYSERR
               MOVE 16 TO RETURN-CODE
               GOBACK
           END-IF
           DIVIDE TQ2-UTMP BY 65536 GIVING TQ2-GB-KIND
               REMAINDER TQ2-GB-BLOCK
           IF TQ2-UTMP < 65536 OR TQ2-GB-KIND > 3
               MOVE TQ2-UTMP TO TQ2-GB-SHOW
               DISPLAY "GLOBAL request: unknown request number "
                   FUNCTION TRIM (TQ2-GB-SHOW) UPON SYSERR
               MOVE 16 TO RETURN-CODE
               GOBACK
           END-IF
           EVALUATE TQ2-GB-KIND
               WHEN 1
                   PERFORM TQ2-GB-BLOCK-START
               WHEN 2
                   PERFORM TQ2-GB-REQUEST
               WHEN 3
                   PERFORM TQ2-GB-BLOCK-END
           END-EVALUATE
           GOBACK.
      *
      * TQ2-GB-BLOCK-START: a block that runs for the innermost pending
      * request gets its code; any other run leaves the block.
       TQ2-GB-BLOCK-START.
           IF TQ2-GB-DEPTH > 0
               IF TQ2-GB-P-BLOCK (TQ2-GB-DEPTH) = TQ2-GB-BLOCK
                       AND TQ2-GB-P-STAGE (TQ2-GB-DEPTH) = "W"
                   MOVE TQ2-GB-P-CODE (TQ2-GB-DEPTH) TO TQ2-UPSW
                   MOVE "R" TO TQ2-GB-P-STAGE (TQ2-GB-DEPTH)
                   EXIT PARAGRAPH
               END-IF
           END-IF
           MOVE 1 TO TQ2-UPSW.
      *
      * TQ2-GB-BLOCK-END: the outcome of a block that ran for the
      * innermost pending request.
       TQ2-GB-BLOCK-END.
           IF TQ2-GB-DEPTH > 0
               IF TQ2-GB-P-BLOCK (TQ2-GB-DEPTH) = TQ2-GB-BLOCK
                       AND TQ2-GB-P-STAGE (TQ2-GB-DEPTH) = "R"
                   MOVE TQ2-UPSW TO TQ2-GB-P-OUTCOME (TQ2-GB-DEPTH)
                   MOVE "E" TO TQ2-GB-P-STAGE (TQ2-GB-DEPTH)
               END-IF
           END-IF.
      *
      * TQ2-GB-REQUEST: runs block n of the container through its entry
      * and hands its outcome back.
       TQ2-GB-REQUEST.
           IF TQ2-GB-DEPTH >= 16
               DISPLAY "GLOBAL request: requests nest more than 16 deep"
                   UPON SYSERR
               MOVE 16 TO RETURN-CODE
               EXIT PARAGRAPH
           END-IF
           MOVE TQ2-GB-BLOCK TO TQ2-GB-SHOW
           MOVE SPACES TO TQ2-GB-ENTRY
           STRING "R--" FUNCTION TRIM (TQ2-GB-SHOW) "GBE"
               DELIMITED BY SIZE INTO TQ2-GB-ENTRY
           ADD 1 TO TQ2-GB-DEPTH
           MOVE TQ2-GB-BLOCK TO TQ2-GB-P-BLOCK (TQ2-GB-DEPTH)
           MOVE TQ2-UPSW TO TQ2-GB-P-CODE (TQ2-GB-DEPTH)
           MOVE 0 TO TQ2-GB-P-OUTCOME (TQ2-GB-DEPTH)
           MOVE "W" TO TQ2-GB-P-STAGE (TQ2-GB-DEPTH)
           CALL TQ2-GB-ENTRY
               ON EXCEPTION
                   DISPLAY "GLOBAL request: no program holds the block"
                       " entry " FUNCTION TRIM (TQ2-GB-ENTRY)
                       UPON SYSERR
                   MOVE 16 TO RETURN-CODE
           END-CALL
           IF TQ2-GB-P-STAGE (TQ2-GB-DEPTH) = "E"
               MOVE TQ2-GB-P-OUTCOME (TQ2-GB-DEPTH) TO TQ2-UPSW
           END-IF
           SUBTRACT 1 FROM TQ2-GB-DEPTH.
