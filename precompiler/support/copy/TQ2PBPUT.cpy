      * Paragraphs of the page image of a report file with a page
      * buffer (the file control block's page buffer mark not "0"). A
      * report with a PAGE LIMIT gets an image of its page when its
      * first line comes: each line is laid over the image at
      * LINE-COUNTER, shifted right by COLUMN-OFFSET, its blanks leaving
      * what lies below them, so that SET LINE and SET COLUMN put a line
      * beside the lines printed before it. The image goes through the
      * printer row by row when the report starts a new page (print
      * position 0 with lines in the image) and at TERMINATE or CLOSE;
      * the print position the report sees is the line last laid. A
      * line the image cannot take (a report without PAGE LIMIT, a line
      * outside the page, an image too large, the codes of a style
      * outside the report) goes to the printer at once, after the
      * image. A record of codes alone (written AFTER 0) stays on the
      * row at LINE-COUNTER: its codes follow what the row holds.
      *
      * TQ2-PB-LINE: the line in hand (TQ2-FH-ITEM, its text and place
      * as TQ2-FH-LINE has set them) laid over the image.
       TQ2-PB-LINE.
           MOVE "00" TO TQ2-FH-STATUS
           IF TQ2-FH-LCT > 0
               PERFORM TQ2-PB-TAKE-IMAGE
           ELSE
               MOVE "N" TO TQ2-PB-HAS-IMAGE
           END-IF
           IF TQ2-PB-HAS-IMAGE = "N"
               PERFORM TQ2-PB-END-IMAGE
               PERFORM TQ2-FH-PRINT
               EXIT PARAGRAPH
           END-IF
           IF TQ2-FH-PSN = 0 AND TQ2-PB-FILLED = "Y"
               PERFORM TQ2-PB-FLUSH
           END-IF
           IF TQ2-FH-LCT > TQ2-PB-IMAGE-ROWS
               PERFORM TQ2-PB-END-IMAGE
               PERFORM TQ2-FH-PRINT
               EXIT PARAGRAPH
           END-IF
           IF TQ2-FH-ONLY-POSITION = "N"
               PERFORM TQ2-PB-LAY
           END-IF
           MOVE TQ2-FH-LCT TO TQ2-FH-PSN.
      *
      * TQ2-PB-TAKE-IMAGE: the report's image (its address in the
      * control area), made blank when the report has none yet;
      * TQ2-PB-HAS-IMAGE "N" when it has no PAGE LIMIT or the image
      * would be too large.
       TQ2-PB-TAKE-IMAGE.
           MOVE "N" TO TQ2-PB-HAS-IMAGE
           MOVE TQ2-FR-IMAGE-ADDRESS TO TQ2-PB-ADDRESS-BYTES
           IF TQ2-PB-ADDRESS NOT = NULL
               SET ADDRESS OF TQ2-PB-IMAGE TO TQ2-PB-ADDRESS
               MOVE "Y" TO TQ2-PB-HAS-IMAGE
               EXIT PARAGRAPH
           END-IF
           MOVE TQ2-FR-PAGE-LIMIT TO TQ2-PB-ROWS
           MOVE TQ2-FR-LINE-LIMIT TO TQ2-PB-WIDTH
           IF TQ2-FR-WIDEST > TQ2-PB-WIDTH
               MOVE TQ2-FR-WIDEST TO TQ2-PB-WIDTH
           END-IF
           IF TQ2-FB-RECORD-SIZE > TQ2-PB-WIDTH
               MOVE TQ2-FB-RECORD-SIZE TO TQ2-PB-WIDTH
           END-IF
           COMPUTE TQ2-PB-SIZE =
               TQ2-PB-ROWS * (TQ2-PB-WIDTH + 1 + TQ2-PB-CODE-ROOM)
           IF TQ2-PB-ROWS < 1 OR TQ2-PB-WIDTH < 1
               OR TQ2-PB-SIZE > LENGTH OF TQ2-PB-TEXT
               EXIT PARAGRAPH
           END-IF
           ADD 9 TO TQ2-PB-SIZE
           ALLOCATE TQ2-PB-SIZE CHARACTERS RETURNING TQ2-PB-ADDRESS
           IF TQ2-PB-ADDRESS = NULL
               EXIT PARAGRAPH
           END-IF
           SET ADDRESS OF TQ2-PB-IMAGE TO TQ2-PB-ADDRESS
           MOVE TQ2-PB-ROWS TO TQ2-PB-IMAGE-ROWS
           MOVE TQ2-PB-WIDTH TO TQ2-PB-IMAGE-WIDTH
           SUBTRACT 9 FROM TQ2-PB-SIZE
           MOVE "N" TO TQ2-PB-FILLED
           PERFORM VARYING TQ2-PB-ROW FROM 1 BY 1
                   UNTIL TQ2-PB-ROW > TQ2-PB-ROWS
               PERFORM TQ2-PB-CLEAR-ROW
           END-PERFORM
           MOVE TQ2-PB-ADDRESS-BYTES TO TQ2-FR-IMAGE-ADDRESS
           MOVE "Y" TO TQ2-PB-HAS-IMAGE.
      *
      * TQ2-PB-ROW-PLACE: where row TQ2-PB-ROW begins in the image
      * (its mark), and where its escape forms are kept.
       TQ2-PB-ROW-PLACE.
           COMPUTE TQ2-PB-ROW-SIZE =
               TQ2-PB-IMAGE-WIDTH + 1 + TQ2-PB-CODE-ROOM
           COMPUTE TQ2-PB-ROW-AT =
               (TQ2-PB-ROW - 1) * TQ2-PB-ROW-SIZE + 1
           COMPUTE TQ2-PB-CODES-AT =
               TQ2-PB-ROW-AT + 1 + TQ2-PB-IMAGE-WIDTH.
      *
       TQ2-PB-CLEAR-ROW.
           PERFORM TQ2-PB-ROW-PLACE
           MOVE "N" TO TQ2-PB-TEXT (TQ2-PB-ROW-AT:1)
           MOVE SPACES TO
               TQ2-PB-TEXT (TQ2-PB-ROW-AT + 1:TQ2-PB-IMAGE-WIDTH)
           MOVE SPACES TO
               TQ2-PB-TEXT (TQ2-PB-CODES-AT:TQ2-PB-CODE-ROOM).
      *
      * TQ2-PB-LAY: the text laid over row LINE-COUNTER from column
      * COLUMN-OFFSET + 1 (a record of codes: after the row's text);
      * what falls outside the row is left out. An escape form of a
      * DEFERRED printer file takes no column: it is kept apart, before
      * the column of the byte that follows it.
       TQ2-PB-LAY.
           MOVE TQ2-FH-LCT TO TQ2-PB-ROW
           PERFORM TQ2-PB-ROW-PLACE
           MOVE "Y" TO TQ2-PB-TEXT (TQ2-PB-ROW-AT:1) TQ2-PB-FILLED
           MOVE TQ2-FR-COLUMN-OFFSET TO TQ2-PB-COLUMN
           IF TQ2-FH-CODE-RECORD = "Y"
               PERFORM TQ2-PB-ROW-END
               MOVE TQ2-PB-TEXT-END TO TQ2-PB-COLUMN
           END-IF
           SET ADDRESS OF TQ2-EF-TEXT TO ADDRESS OF TQ2-FH-ITEM
           COMPUTE TQ2-EF-LENGTH =
               TQ2-FH-TEXT-AT + TQ2-FH-TEXT-LENGTH - 1
           MOVE TQ2-FH-TEXT-AT TO TQ2-EF-AT
           PERFORM UNTIL TQ2-EF-AT > TQ2-EF-LENGTH
               PERFORM TQ2-EF-FORM
               IF TQ2-EF-END > 0
                   PERFORM TQ2-PB-KEEP-FORM
                   COMPUTE TQ2-EF-AT = TQ2-EF-END + 1
               ELSE
                   ADD 1 TO TQ2-PB-COLUMN
                   IF TQ2-PB-COLUMN > 0
                       AND TQ2-PB-COLUMN NOT > TQ2-PB-IMAGE-WIDTH
                       AND TQ2-FH-ITEM (TQ2-EF-AT:1) NOT = SPACE
                       MOVE TQ2-FH-ITEM (TQ2-EF-AT:1) TO
                           TQ2-PB-TEXT (TQ2-PB-ROW-AT + TQ2-PB-COLUMN:1)
                   END-IF
                   ADD 1 TO TQ2-EF-AT
               END-IF
           END-PERFORM.
      *
      * TQ2-PB-KEEP-FORM: the escape form found added to the row's
      * forms, before the next column; a form the row has no more room
      * for is left out.
       TQ2-PB-KEEP-FORM.
           MOVE TQ2-PB-CODES-AT TO TQ2-PB-ENTRY-AT
           PERFORM TQ2-PB-READ-ENTRY
           PERFORM UNTIL TQ2-PB-ENTRY-FOUND = "N"
               PERFORM TQ2-PB-NEXT-ENTRY
           END-PERFORM
           COMPUTE TQ2-PB-ENTRY-LENGTH = TQ2-EF-END - TQ2-EF-AT + 1
           IF TQ2-PB-ENTRY-AT + LENGTH OF TQ2-PB-ENTRY
                   + TQ2-PB-ENTRY-LENGTH >
                   TQ2-PB-CODES-AT + TQ2-PB-CODE-ROOM
               OR TQ2-PB-COLUMN + 1 > 9999
               EXIT PARAGRAPH
           END-IF
           COMPUTE TQ2-PB-ENTRY-COLUMN = TQ2-PB-COLUMN + 1
           MOVE TQ2-PB-ENTRY TO
               TQ2-PB-TEXT (TQ2-PB-ENTRY-AT:LENGTH OF TQ2-PB-ENTRY)
           MOVE TQ2-FH-ITEM (TQ2-EF-AT:TQ2-PB-ENTRY-LENGTH) TO
               TQ2-PB-TEXT (TQ2-PB-ENTRY-AT + LENGTH OF TQ2-PB-ENTRY:
               TQ2-PB-ENTRY-LENGTH).
      *
      * TQ2-PB-FLUSH: the rows that hold lines printed as one page
      * (the first opens the page), the image left blank; the line in
      * hand and its place are kept.
       TQ2-PB-FLUSH.
           SET TQ2-PB-KEPT-ITEM TO ADDRESS OF TQ2-FH-ITEM
           MOVE TQ2-FH-LCT TO TQ2-PB-KEPT-LCT
           MOVE TQ2-FH-TEXT-AT TO TQ2-PB-KEPT-AT
           MOVE TQ2-FH-TEXT-LENGTH TO TQ2-PB-KEPT-LENGTH
           MOVE TQ2-FH-ONLY-POSITION TO TQ2-PB-KEPT-ONLY
           MOVE TQ2-FH-CODE-RECORD TO TQ2-PB-KEPT-CODES
           MOVE "N" TO TQ2-FH-ONLY-POSITION TQ2-FH-CODE-RECORD
           MOVE "00" TO TQ2-FH-STATUS
           MOVE 0 TO TQ2-FH-PSN
           PERFORM VARYING TQ2-PB-ROW FROM 1 BY 1
                   UNTIL TQ2-PB-ROW > TQ2-PB-IMAGE-ROWS
                   OR TQ2-FH-STATUS NOT = "00"
               PERFORM TQ2-PB-ROW-PLACE
               IF TQ2-PB-TEXT (TQ2-PB-ROW-AT:1) = "Y"
                   PERFORM TQ2-PB-PRINT-ROW
               END-IF
           END-PERFORM
           MOVE TQ2-PB-KEPT-ONLY TO TQ2-FH-ONLY-POSITION
           MOVE TQ2-PB-KEPT-CODES TO TQ2-FH-CODE-RECORD
           MOVE "N" TO TQ2-PB-FILLED
           SET ADDRESS OF TQ2-FH-ITEM TO TQ2-PB-KEPT-ITEM
           MOVE TQ2-PB-KEPT-LCT TO TQ2-FH-LCT
           MOVE TQ2-PB-KEPT-AT TO TQ2-FH-TEXT-AT
           MOVE TQ2-PB-KEPT-LENGTH TO TQ2-FH-TEXT-LENGTH.
      *
      * TQ2-PB-PRINT-ROW: row TQ2-PB-ROW through the printer, its
      * escape forms back before their columns, and then made blank.
       TQ2-PB-PRINT-ROW.
           PERFORM TQ2-PB-ROW-END
           MOVE 0 TO TQ2-PB-MERGED-LENGTH
           PERFORM VARYING TQ2-PB-COLUMN FROM 1 BY 1
                   UNTIL TQ2-PB-COLUMN > TQ2-PB-TEXT-END
               PERFORM TQ2-PB-MERGE-FORMS
               ADD 1 TO TQ2-PB-MERGED-LENGTH
               MOVE TQ2-PB-TEXT (TQ2-PB-ROW-AT + TQ2-PB-COLUMN:1) TO
                   TQ2-PB-MERGED (TQ2-PB-MERGED-LENGTH:1)
           END-PERFORM
           PERFORM TQ2-PB-MERGE-FORMS
           SET ADDRESS OF TQ2-FH-ITEM TO ADDRESS OF TQ2-PB-MERGED
           MOVE 1 TO TQ2-FH-TEXT-AT
           MOVE TQ2-PB-MERGED-LENGTH TO TQ2-FH-TEXT-LENGTH
           MOVE TQ2-PB-ROW TO TQ2-FH-LCT
           PERFORM TQ2-FH-PRINT
           PERFORM TQ2-PB-CLEAR-ROW.
      *
      * TQ2-PB-ROW-END: the last column of row TQ2-PB-ROW that holds
      * text (0 for a blank row).
       TQ2-PB-ROW-END.
           MOVE TQ2-PB-IMAGE-WIDTH TO TQ2-PB-TEXT-END
           PERFORM UNTIL TQ2-PB-TEXT-END < 1
                   OR TQ2-PB-TEXT (TQ2-PB-ROW-AT + TQ2-PB-TEXT-END:1)
                       NOT = SPACE
               SUBTRACT 1 FROM TQ2-PB-TEXT-END
           END-PERFORM.
      *
      * TQ2-PB-MERGE-FORMS: the row's escape forms kept before column
      * TQ2-PB-COLUMN (after the last column of text: every one kept
      * from there on) added to the merged row.
       TQ2-PB-MERGE-FORMS.
           MOVE TQ2-PB-CODES-AT TO TQ2-PB-ENTRY-AT
           PERFORM TQ2-PB-READ-ENTRY
           PERFORM UNTIL TQ2-PB-ENTRY-FOUND = "N"
               IF TQ2-PB-ENTRY-COLUMN = TQ2-PB-COLUMN
                   OR (TQ2-PB-COLUMN > TQ2-PB-TEXT-END
                       AND TQ2-PB-ENTRY-COLUMN > TQ2-PB-TEXT-END)
                   MOVE TQ2-PB-TEXT (TQ2-PB-ENTRY-AT +
                       LENGTH OF TQ2-PB-ENTRY:TQ2-PB-ENTRY-LENGTH) TO
                       TQ2-PB-MERGED (TQ2-PB-MERGED-LENGTH + 1:
                       TQ2-PB-ENTRY-LENGTH)
                   ADD TQ2-PB-ENTRY-LENGTH TO TQ2-PB-MERGED-LENGTH
               END-IF
               PERFORM TQ2-PB-NEXT-ENTRY
           END-PERFORM.
      *
      * TQ2-PB-READ-ENTRY: the row's kept form at TQ2-PB-ENTRY-AT, when
      * one is there (TQ2-PB-ENTRY-FOUND "Y"); TQ2-PB-NEXT-ENTRY: the
      * one after it.
       TQ2-PB-READ-ENTRY.
           MOVE "N" TO TQ2-PB-ENTRY-FOUND
           IF TQ2-PB-ENTRY-AT + LENGTH OF TQ2-PB-ENTRY >
                   TQ2-PB-CODES-AT + TQ2-PB-CODE-ROOM
               EXIT PARAGRAPH
           END-IF
           IF TQ2-PB-TEXT (TQ2-PB-ENTRY-AT:1) NOT = SPACE
               MOVE TQ2-PB-TEXT (TQ2-PB-ENTRY-AT:LENGTH OF TQ2-PB-ENTRY)
                   TO TQ2-PB-ENTRY
               MOVE "Y" TO TQ2-PB-ENTRY-FOUND
           END-IF.
      *
       TQ2-PB-NEXT-ENTRY.
           ADD LENGTH OF TQ2-PB-ENTRY TQ2-PB-ENTRY-LENGTH
               TO TQ2-PB-ENTRY-AT
           PERFORM TQ2-PB-READ-ENTRY.
      *
      * TQ2-PB-END-IMAGE: what the report's image holds printed (the
      * file's printer state as TQ2-FH-LINE has taken it); a line that
      * follows opens a page of its own when the report started one.
       TQ2-PB-END-IMAGE.
           MOVE TQ2-FR-IMAGE-ADDRESS TO TQ2-PB-ADDRESS-BYTES
           IF TQ2-PB-ADDRESS = NULL
               EXIT PARAGRAPH
           END-IF
           SET ADDRESS OF TQ2-PB-IMAGE TO TQ2-PB-ADDRESS
           IF TQ2-PB-FILLED = "Y"
               MOVE TQ2-FH-PSN TO TQ2-PB-KEPT-PSN
               PERFORM TQ2-PB-FLUSH
               IF TQ2-PB-KEPT-PSN = 0
                   MOVE 0 TO TQ2-FH-PSN
               END-IF
           END-IF.
      *
      * TQ2-PB-RELEASE: at TERMINATE and CLOSE the image is printed
      * and given back (the printer state taken from the file's block
      * and handed back to it).
       TQ2-PB-RELEASE.
           MOVE TQ2-FR-IMAGE-ADDRESS TO TQ2-PB-ADDRESS-BYTES
           IF TQ2-PB-ADDRESS = NULL
               EXIT PARAGRAPH
           END-IF
           IF TQ2-FB-OPEN = "O"
               MOVE "00" TO TQ2-FH-STATUS
               MOVE "N" TO TQ2-FH-ONLY-POSITION
               MOVE 0 TO TQ2-FH-LSZ TQ2-FH-TEXT-LENGTH
               MOVE TQ2-FB-HANDLE TO TQ2-FH-HANDLE
               MOVE TQ2-FB-WRITTEN TO TQ2-FH-WRITTEN
               MOVE TQ2-FB-PAGE-LINE TO TQ2-FH-PAGE-LINE
               MOVE TQ2-FB-LINE-ENDED TO TQ2-FH-LINE-ENDED
               MOVE TQ2-FR-PSN TO TQ2-FH-PSN
               PERFORM TQ2-PB-END-IMAGE
               MOVE TQ2-FH-WRITTEN TO TQ2-FB-WRITTEN
               MOVE TQ2-FH-PAGE-LINE TO TQ2-FB-PAGE-LINE
               MOVE TQ2-FH-LINE-ENDED TO TQ2-FB-LINE-ENDED
               IF TQ2-FH-STATUS NOT = "00"
                   MOVE TQ2-FH-STATUS TO TQ2-FB-FST
               END-IF
           END-IF
           FREE TQ2-PB-ADDRESS
           MOVE LOW-VALUES TO TQ2-FR-IMAGE-ADDRESS.
