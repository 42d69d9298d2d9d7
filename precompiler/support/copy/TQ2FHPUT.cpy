      * Paragraphs of the report printers. The caller sets the item
      * (TQ2-FH-ITEM, TQ2-FH-ITEM-SIZE), the line size TQ2-FH-LSZ, the
      * CODE value and its length, LINE-COUNTER and the print position
      * (TQ2-FH-LCT, TQ2-FH-PSN) and the open file's state (handle,
      * bytes written, the last line used on the page); TQ2-FH-PRINT
      * writes the line and hands back the state, the print position
      * and the file status TQ2-FH-STATUS.
      *
      * TQ2-FH-LINE-TEXT: where the text lies in the item and its
      * length without trailing blanks. A common line record (its width
      * and flag words first) holds it after the two words; a line size
      * cuts it and is used up (TQ2-FH-LSZ 0). A 4-byte item of binary
      * zero has no text: the printer only moves to LINE-COUNTER. A
      * record whose flag word holds 1024 carries only printer codes (a
      * style's or the file's own, TQ2-FH-CODE-RECORD "Y").
       TQ2-FH-LINE-TEXT.
           MOVE "N" TO TQ2-FH-ONLY-POSITION TQ2-FH-CODE-RECORD
           MOVE 1 TO TQ2-FH-TEXT-AT
           MOVE TQ2-FH-ITEM-SIZE TO TQ2-FH-TEXT-LENGTH
           IF TQ2-FH-ITEM-SIZE = 4
               IF TQ2-FH-ITEM (1:4) = LOW-VALUES
                   MOVE "Y" TO TQ2-FH-ONLY-POSITION
                   MOVE 0 TO TQ2-FH-TEXT-LENGTH
                   EXIT PARAGRAPH
               END-IF
           END-IF
           SET ADDRESS OF TQ2-UCLD TO ADDRESS OF TQ2-FH-ITEM
           IF TQ2-FH-ITEM-SIZE > LENGTH OF TQ2-UCLD-HEAD
               IF TQ2-UCLD-WIDTH =
                       TQ2-FH-ITEM-SIZE - LENGTH OF TQ2-UCLD-HEAD
                   AND TQ2-UCLD-MARK NOT < 0 AND TQ2-UCLD-MARK < 8192
                   ADD 1 LENGTH OF TQ2-UCLD-HEAD GIVING TQ2-FH-TEXT-AT
                   MOVE TQ2-UCLD-WIDTH TO TQ2-FH-TEXT-LENGTH
                   DIVIDE TQ2-UCLD-MARK BY 1024 GIVING TQ2-FH-FLAG-BITS
                   IF FUNCTION MOD (TQ2-FH-FLAG-BITS, 2) = 1
                       MOVE "Y" TO TQ2-FH-CODE-RECORD
                   END-IF
               END-IF
           END-IF
           IF TQ2-FH-TEXT-LENGTH > LENGTH OF TQ2-FH-ITEM
               MOVE LENGTH OF TQ2-FH-ITEM TO TQ2-FH-TEXT-LENGTH
           END-IF
           IF TQ2-FH-LSZ > 0
               IF TQ2-FH-LSZ < TQ2-FH-TEXT-LENGTH
                   MOVE TQ2-FH-LSZ TO TQ2-FH-TEXT-LENGTH
               END-IF
               MOVE 0 TO TQ2-FH-LSZ
           END-IF
           PERFORM UNTIL TQ2-FH-TEXT-LENGTH < 1
                   OR TQ2-FH-ITEM (TQ2-FH-TEXT-AT +
                       TQ2-FH-TEXT-LENGTH - 1:1) NOT = SPACE
               SUBTRACT 1 FROM TQ2-FH-TEXT-LENGTH
           END-PERFORM.
      *
      * TQ2-FH-PRINT: a page image (kind "P") puts the line at
      * LINE-COUNTER and hands back the line used as print position; a
      * segment file (kind "E") writes non-blank lines one after
      * another and keeps LINE-COUNTER as print position. A line at
      * LINE-COUNTER 0 (before the report's first line: the codes of a
      * style that go out at INITIATE) goes on a line of its own and
      * moves neither the page's line nor the print position, so that
      * the first line of the report still opens its page. A record of
      * codes alone is written AFTER 0: it joins the line last written.
       TQ2-FH-PRINT.
           MOVE "00" TO TQ2-FH-STATUS
           MOVE 0 TO TQ2-FH-USED
           IF TQ2-FH-KIND = "E"
               IF TQ2-FH-TEXT-LENGTH > 0
                   PERFORM TQ2-FH-ADD-TEXT
               END-IF
               MOVE TQ2-FH-LCT TO TQ2-FH-PSN
           ELSE
               IF TQ2-FH-CODE-RECORD = "Y"
                   PERFORM TQ2-FH-ADD-CODES
                   EXIT PARAGRAPH
               END-IF
               IF TQ2-FH-LCT = 0 AND TQ2-FH-ONLY-POSITION = "N"
                   PERFORM TQ2-FH-ADD-TEXT
               ELSE
                   PERFORM TQ2-FH-POSITION
                   IF TQ2-FH-ONLY-POSITION = "N"
                       PERFORM TQ2-FH-ADD-TEXT
                   END-IF
                   MOVE TQ2-FH-PAGE-LINE TO TQ2-FH-PSN
               END-IF
           END-IF
           PERFORM TQ2-FH-PUT.
      *
      * TQ2-FH-POSITION: a form feed when the report starts a page on
      * a page with lines (a report without pages counts its lines on
      * from the last one written), then blank lines up to LINE-COUNTER
      * (at most 9999 of them; a line already passed goes on the next
      * line).
       TQ2-FH-POSITION.
           IF TQ2-FH-PSN = 0 AND TQ2-FH-PAGE-LINE > 0
               IF TQ2-FH-PAGED = "Y"
                   ADD 1 TO TQ2-FH-USED
                   MOVE X"0C" TO TQ2-FH-BUFFER (TQ2-FH-USED:1)
               END-IF
               MOVE 0 TO TQ2-FH-PAGE-LINE
           END-IF
           SUBTRACT TQ2-FH-PAGE-LINE FROM TQ2-FH-LCT
               GIVING TQ2-FH-BLANKS
           IF TQ2-FH-ONLY-POSITION = "N"
               SUBTRACT 1 FROM TQ2-FH-BLANKS
           END-IF
           IF TQ2-FH-BLANKS < 0 OR TQ2-FH-BLANKS > 9999
               MOVE 0 TO TQ2-FH-BLANKS
           END-IF
           PERFORM TQ2-FH-BLANKS TIMES
               ADD 1 TO TQ2-FH-USED
               MOVE X"0A" TO TQ2-FH-BUFFER (TQ2-FH-USED:1)
           END-PERFORM
           ADD TQ2-FH-BLANKS TO TQ2-FH-PAGE-LINE
           IF TQ2-FH-ONLY-POSITION = "N"
               ADD 1 TO TQ2-FH-PAGE-LINE
           END-IF.
      *
      * TQ2-FH-ADD-CODES: the codes at the end of the line last
      * written, before its new line, which is written again after
      * them (without the CODE value, which only begins a line); before
      * any line of the file they go on a line of their own. Neither
      * the page's line nor the print position moves.
       TQ2-FH-ADD-CODES.
           IF TQ2-FH-LINE-ENDED NOT = "Y"
               PERFORM TQ2-FH-ADD-TEXT
               PERFORM TQ2-FH-PUT
               EXIT PARAGRAPH
           END-IF
           MOVE TQ2-FH-CODE-LENGTH TO TQ2-FH-KEPT-CODE-LENGTH
           MOVE 0 TO TQ2-FH-CODE-LENGTH
           PERFORM TQ2-FH-ADD-TEXT
           MOVE TQ2-FH-KEPT-CODE-LENGTH TO TQ2-FH-CODE-LENGTH
           IF TQ2-FH-USED > 0
               SUBTRACT 1 FROM TQ2-FH-WRITTEN
               PERFORM TQ2-FH-PUT
           END-IF.
      *
      * TQ2-FH-ADD-TEXT: the CODE value and the text, ended by a new
      * line, after what the buffer holds. The text of a file whose
      * styles are resolved here goes through the style routine, which
      * puts the printer's codes in place of the escape forms; a record
      * of codes alone that leaves nothing to write writes no line.
       TQ2-FH-ADD-TEXT.
           IF TQ2-FH-CODE-LENGTH > 0
               MOVE TQ2-FH-CODE-VALUE (1:TQ2-FH-CODE-LENGTH) TO
                   TQ2-FH-BUFFER (TQ2-FH-USED + 1:TQ2-FH-CODE-LENGTH)
               ADD TQ2-FH-CODE-LENGTH TO TQ2-FH-USED
           END-IF
           IF TQ2-FH-TEXT-LENGTH > 0 AND TQ2-FH-STYLED = "Y"
               COMPUTE TQ2-FH-ROOM =
                   LENGTH OF TQ2-FH-BUFFER - TQ2-FH-USED - 1
               CALL "TQ2STYLE" USING
                   TQ2-FH-ITEM (TQ2-FH-TEXT-AT:TQ2-FH-TEXT-LENGTH)
                   TQ2-FH-TEXT-LENGTH
                   TQ2-FH-BUFFER (TQ2-FH-USED + 1:TQ2-FH-ROOM)
                   TQ2-FH-ROOM TQ2-FH-HANDLE
               ADD TQ2-FH-ROOM TO TQ2-FH-USED
               IF TQ2-FH-ROOM = 0 AND TQ2-FH-CODE-RECORD = "Y"
                   EXIT PARAGRAPH
               END-IF
           ELSE
               IF TQ2-FH-TEXT-LENGTH > 0
                   MOVE TQ2-FH-ITEM (TQ2-FH-TEXT-AT:TQ2-FH-TEXT-LENGTH)
                       TO TQ2-FH-BUFFER
                       (TQ2-FH-USED + 1:TQ2-FH-TEXT-LENGTH)
                   ADD TQ2-FH-TEXT-LENGTH TO TQ2-FH-USED
               END-IF
           END-IF
           ADD 1 TO TQ2-FH-USED
           MOVE X"0A" TO TQ2-FH-BUFFER (TQ2-FH-USED:1).
      *
      * TQ2-FH-PUT: what the buffer holds written at the file's end.
       TQ2-FH-PUT.
           IF TQ2-FH-USED = 0
               EXIT PARAGRAPH
           END-IF
           MOVE TQ2-FH-WRITTEN TO TQ2-FH-OFFSET
           MOVE TQ2-FH-USED TO TQ2-FH-COUNT
           CALL "CBL_WRITE_FILE" USING TQ2-FH-HANDLE TQ2-FH-OFFSET
               TQ2-FH-COUNT TQ2-FH-FLAGS TQ2-FH-BUFFER
           IF RETURN-CODE NOT = 0
               PERFORM TQ2-FH-FAILED
           ELSE
               ADD TQ2-FH-USED TO TQ2-FH-WRITTEN
               MOVE "N" TO TQ2-FH-LINE-ENDED
               IF TQ2-FH-BUFFER (TQ2-FH-USED:1) = X"0A"
                   MOVE "Y" TO TQ2-FH-LINE-ENDED
               END-IF
           END-IF
           MOVE 0 TO TQ2-FH-USED.
      *
      * TQ2-FH-CREATE: the file TQ2-FH-NAME made anew for writing (the
      * name is mapped as an ASSIGN name is; one holding a quote is
      * taken as it stands, as cobc opens it).
       TQ2-FH-CREATE.
           MOVE "00" TO TQ2-FH-STATUS
           PERFORM TQ2-FH-COUNT-QUOTES
           IF TQ2-FH-QUOTES > 0
      *        O_WRONLY, O_CREAT and O_TRUNC
               MOVE 577 TO TQ2-FH-OPEN-FLAGS
               PERFORM TQ2-FH-OPEN-QUOTED
           ELSE
               MOVE 2 TO TQ2-FH-ACCESS
               CALL "CBL_CREATE_FILE" USING TQ2-FH-NAME TQ2-FH-ACCESS
                   TQ2-FH-DENY TQ2-FH-DEVICE TQ2-FH-HANDLE
               IF RETURN-CODE NOT = 0
                   PERFORM TQ2-FH-FAILED
               END-IF
           END-IF
           MOVE 0 TO TQ2-FH-WRITTEN TQ2-FH-PAGE-LINE
           MOVE "N" TO TQ2-FH-LINE-ENDED.
      *
      * TQ2-FH-COUNT-QUOTES: the quotes in TQ2-FH-NAME.
       TQ2-FH-COUNT-QUOTES.
           MOVE 0 TO TQ2-FH-QUOTES
           INSPECT TQ2-FH-NAME TALLYING TQ2-FH-QUOTES FOR ALL '"'.
      *
      * TQ2-FH-OPEN-QUOTED: TQ2-FH-NAME (its trailing blanks left out)
      * opened with the flags TQ2-FH-OPEN-FLAGS; the descriptor becomes
      * the handle. A name that does not exist is status 35, any other
      * failure 30.
       TQ2-FH-OPEN-QUOTED.
           MOVE LOW-VALUES TO TQ2-FH-PATH
           STRING FUNCTION TRIM (TQ2-FH-NAME TRAILING) X"00"
               DELIMITED BY SIZE INTO TQ2-FH-PATH
           CALL "open" USING BY REFERENCE TQ2-FH-PATH
               BY VALUE TQ2-FH-OPEN-FLAGS BY VALUE 438
               RETURNING TQ2-FH-FD
           IF TQ2-FH-FD < 0
               MOVE "30" TO TQ2-FH-STATUS
               IF TQ2-FH-OPEN-FLAGS = 1
                   MOVE "35" TO TQ2-FH-STATUS
               END-IF
           ELSE
               MOVE TQ2-FH-FD-BYTES TO TQ2-FH-HANDLE
           END-IF
           MOVE 0 TO RETURN-CODE.
      *
      * TQ2-FH-FAILED: the status of a failed open or write from the
      * RETURN-CODE of the file routine (a status of the 30s when it is
      * one, else 30).
       TQ2-FH-FAILED.
           IF RETURN-CODE > 30 AND RETURN-CODE < 40
               MOVE RETURN-CODE TO TQ2-FH-STATUS-NUMBER
               MOVE TQ2-FH-STATUS-NUMBER TO TQ2-FH-STATUS
           ELSE
               MOVE "30" TO TQ2-FH-STATUS
           END-IF
           MOVE 0 TO RETURN-CODE.
