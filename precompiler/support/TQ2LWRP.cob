      * Field move of a wrapping line. A field call (an item length in
      * the column area) edits the item as the variable field move does
      * and puts it into the line image at COLUMN-COUNTER plus the
      * uncounted bytes before it (the column area's counted width:
      * printer codes, shift bytes, second bytes of double-byte
      * characters) while it ends within the wrap region's end column;
      * columns are print columns. A text that goes past it is cut
      * after its last blank that fits (or at the end column when it
      * starts the region and holds no blank), the rest is held and the
      * line-full indicator becomes 1. Later fields of a full line are
      * held after it, one blank apart when a gap stood before them.
      * The field call consumes the item length (sets it to 0).
      *
      * The fill code tells what the item is: "0" a text of one byte a
      * column, "D" a double-byte text (two bytes a column), "8", "2"
      * or "4" codes that end a style or a double-byte run (the shift-in
      * byte), any other codes that begin one (the shift-out byte). Code
      * bytes take no column. Begin codes wait for the text after them,
      * so that they go to the next line with it when it moves there
      * whole; end codes stay with the text before them. A line part
      * that ends inside a run of codes (a styled or double-byte text
      * cut by the wrap) gets the run's end codes after it, and the next
      * part begins with the run's begin codes again, so that every
      * printed line closes what it opens.
      *
      * The line end (line-full indicator 1 and no item length) is a
      * loop: the first call hands the line back to print (indicator 1),
      * each further call clears the image and puts the next part of the
      * held text between the start and end columns (indicator 1) until
      * none is left (indicator 0), and moves LINE-COUNTER on by the
      * wrap step (the overflow area's line count, at least 1), so that
      * each part prints on a line of its own. A part never ends in
      * blank columns. No text is dropped. The report control area is in
      * its unit form (28 bytes, LINE-COUNTER first) or its handler form
      * (LINE-COUNTER after PAGE-COUNTER), its first 4-byte item at a
      * multiple of 4.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. TQ2LWRP.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       COPY TQ2VFWS.
       01  TQ2-LW-STATE.
           05  TQ2-LW-ENDING          PIC X VALUE "N".
           05  TQ2-LW-FILL            PIC X.
           05  TQ2-LW-KIND            PIC X.
           05  TQ2-LW-LAST-CODE       PIC X VALUE SPACE.
           05  TQ2-LW-FOUND           PIC X.
           05  TQ2-LW-HELD-LEN        BINARY-LONG VALUE 0.
           05  TQ2-LW-HELD-LAST       BINARY-LONG VALUE 0.
           05  TQ2-LW-PEND-LEN        BINARY-LONG VALUE 0.
           05  TQ2-LW-PEND-POS        BINARY-LONG VALUE 0.
           05  TQ2-LW-LINE-END        BINARY-LONG VALUE 0.
           05  TQ2-LW-REOPEN          BINARY-LONG VALUE 0.
           05  TQ2-LW-REOPEN-LEN      BINARY-LONG VALUE 0.
           05  TQ2-LW-OPEN-COUNT      BINARY-LONG VALUE 0.
           05  TQ2-LW-OPEN-BYTES      BINARY-LONG VALUE 0.
           05  TQ2-LW-FIRST           BINARY-LONG.
           05  TQ2-LW-END             BINARY-LONG.
           05  TQ2-LW-ROOM            BINARY-LONG.
           05  TQ2-LW-COLS            BINARY-LONG.
           05  TQ2-LW-CUT             BINARY-LONG.
           05  TQ2-LW-POS             BINARY-LONG.
           05  TQ2-LW-I               BINARY-LONG.
           05  TQ2-LW-J               BINARY-LONG.
           05  TQ2-LW-N               BINARY-LONG.
           05  TQ2-LW-W               BINARY-LONG.
           05  TQ2-LW-CW              BINARY-LONG.
           05  TQ2-LW-BEST            BINARY-LONG.
           05  TQ2-LW-WORD-END        BINARY-LONG.
           05  TQ2-LW-WORD-COLS       BINARY-LONG.
           05  TQ2-LW-BEST-COLS       BINARY-LONG.
           05  TQ2-LW-FORCED-AT       BINARY-LONG.
           05  TQ2-LW-FORCED          BINARY-LONG.
           05  TQ2-LW-NONBLANK-END    BINARY-LONG.
           05  TQ2-LW-NONBLANK-COLS   BINARY-LONG.
           05  TQ2-LW-DEPTH           BINARY-LONG.
           05  TQ2-LW-WANT            BINARY-LONG.
           05  TQ2-LW-CLOSE-LEN       BINARY-LONG.
           05  TQ2-LW-NEW-LEN         BINARY-LONG.
           05  TQ2-LW-RUN-START       BINARY-LONG.
           05  TQ2-LW-RUN-LEN         BINARY-LONG.
           05  TQ2-LW-PARM            BINARY-LONG.
           05  TQ2-LW-AREA            BINARY-LONG.
           05  TQ2-LW-PTR             USAGE POINTER.
           05  TQ2-LW-PTR-NUM REDEFINES TQ2-LW-PTR
                                      BINARY-DOUBLE UNSIGNED.
      * The runs of begin codes the first line has opened and not yet
      * closed (their bytes one after another in TQ2-LW-OPEN).
       01  TQ2-LW-OPEN-RUNS.
           05  TQ2-LW-OPEN-RUN        OCCURS 64.
               07  TQ2-LW-OPEN-START  BINARY-LONG.
               07  TQ2-LW-OPEN-SIZE   BINARY-LONG.
       01  TQ2-LW-OPEN                PIC X(4096).
       01  TQ2-LW-PEND                PIC X(4096).
       01  TQ2-LW-CLOSE               PIC X(4096).
      * The held text and the kind of each of its bytes: "T" a text
      * column, "D" and "d" the first and second byte of a double-byte
      * column, "B" and "b" the first and a further byte of a run of
      * begin codes, "E" and "e" the same for end codes.
       01  TQ2-LW-HELD                PIC X(65535).
       01  TQ2-LW-HELD-KINDS          PIC X(65535).
      * A work text with its kinds (a field's text, a line part).
       01  TQ2-LW-WORK                PIC X(65535).
       01  TQ2-LW-WORK-KINDS          PIC X(65535).
       LINKAGE SECTION.
       COPY TQ2UCCA.
       COPY TQ2UOVA.
       COPY TQ2UPBK.
       01  TQ2-VF-IMAGE               PIC X(65535).
       01  TQ2-LW-RCA                 PIC X(20).
       01  TQ2-LW-UNIT-FORM.
           COPY TQ2RRCAU REPLACING ==:T:== BY ==TQ2-LU==.
       01  TQ2-LW-HANDLER-FORM.
           COPY TQ2RRCAH REPLACING ==:T:== BY ==TQ2-LH==.
       PROCEDURE DIVISION USING TQ2-UCCA TQ2-UOVA TQ2-UPBK TQ2-VF-IMAGE
           TQ2-LW-RCA.
       TQ2-LW-MAIN.
           CALL "C$NARG" USING TQ2-VF-NARG
           IF TQ2-VF-NARG NOT = 5
               DISPLAY "wrapped field move: the column area, the"
                   " overflow area, the edit table, the line image and"
                   " the report control area are needed" UPON SYSERR
               MOVE 16 TO RETURN-CODE
               GOBACK
           END-IF
           MOVE 3 TO TQ2-VF-TABLE-PARM
           MOVE 4 TO TQ2-VF-IMAGE-PARM
           CALL "C$PARAMSIZE" USING TQ2-VF-IMAGE-PARM
               GIVING TQ2-VF-WIDTH
           MOVE TQ2-UOVA-SCN TO TQ2-LW-FIRST
           MOVE TQ2-UOVA-ECN TO TQ2-LW-END
           IF TQ2-LW-FIRST < 1
               MOVE 1 TO TQ2-LW-FIRST
           END-IF
           IF TQ2-LW-END > TQ2-VF-WIDTH
               MOVE TQ2-VF-WIDTH TO TQ2-LW-END
           END-IF
           IF TQ2-LW-FIRST > TQ2-LW-END
               DISPLAY "wrapped field move: the wrap start column lies"
                   " past the end column or the line" UPON SYSERR
               MOVE 16 TO RETURN-CODE
               MOVE 0 TO TQ2-UOVA-CID
               PERFORM TQ2-LW-RESET
               GOBACK
           END-IF
           IF TQ2-LW-ENDING = "Y" OR (TQ2-UOVA-CID = 1
               AND (TQ2-UCCA-ILN = 0 OR TQ2-LW-HELD-LEN = 0))
               PERFORM TQ2-LW-NEXT-LINE
           ELSE
               PERFORM TQ2-LW-FIELD
           END-IF
           GOBACK.
      *
      * TQ2-LW-RESET: nothing held, pending or open: the next line
      * starts afresh.
       TQ2-LW-RESET.
           MOVE "N" TO TQ2-LW-ENDING
           MOVE SPACE TO TQ2-LW-LAST-CODE
           MOVE 0 TO TQ2-LW-HELD-LEN TQ2-LW-HELD-LAST TQ2-LW-PEND-LEN
               TQ2-LW-LINE-END TQ2-LW-REOPEN TQ2-LW-REOPEN-LEN
               TQ2-LW-OPEN-COUNT TQ2-LW-OPEN-BYTES.
      *
      * TQ2-LW-FIELD: one item of the line.
       TQ2-LW-FIELD.
           MOVE TQ2-UCCA-FMC TO TQ2-LW-FILL
           MOVE "0" TO TQ2-UCCA-FMC
           PERFORM TQ2-VF-EDIT
           IF TQ2-VF-FAULT = "Y"
               EXIT PARAGRAPH
           END-IF
           MOVE 0 TO TQ2-UCCA-ILN
           IF TQ2-VF-LEN = 0
               EXIT PARAGRAPH
           END-IF
           EVALUATE TQ2-LW-FILL
               WHEN "0"
                   MOVE "T" TO TQ2-LW-KIND
                   PERFORM TQ2-LW-TEXT
               WHEN "D"
                   MOVE "D" TO TQ2-LW-KIND
                   PERFORM TQ2-LW-TEXT
               WHEN "8" WHEN "2" WHEN "4"
                   MOVE "E" TO TQ2-LW-KIND
                   PERFORM TQ2-LW-CODES
               WHEN OTHER
                   MOVE "B" TO TQ2-LW-KIND
                   PERFORM TQ2-LW-CODES
           END-EVALUATE.
      *
      * TQ2-LW-CODES: begin or end codes (TQ2-LW-KIND "B" or "E") at
      * the byte after the counted width; the caller counted their first
      * byte, the others are counted here.
       TQ2-LW-CODES.
           ADD TQ2-UCCA-COLUMN TQ2-UCCA-FCT GIVING TQ2-LW-POS
           ADD TQ2-VF-LEN -1 TO TQ2-UCCA-FCT
           IF TQ2-LW-HELD-LEN > 0
               IF TQ2-LW-KIND = "B"
                   AND TQ2-UCCA-COLUMN > TQ2-LW-HELD-LAST
                   AND TQ2-LW-LAST-CODE NOT = "B"
                   PERFORM TQ2-LW-HOLD-GAP
                   MOVE TQ2-UCCA-COLUMN TO TQ2-LW-HELD-LAST
               END-IF
               PERFORM TQ2-LW-HOLD-CODES
               MOVE TQ2-LW-KIND TO TQ2-LW-LAST-CODE
               EXIT PARAGRAPH
           END-IF
           IF TQ2-LW-KIND = "B"
               IF TQ2-LW-PEND-LEN > 0 AND TQ2-LW-POS NOT =
                   TQ2-LW-PEND-POS + TQ2-LW-PEND-LEN
                   PERFORM TQ2-LW-FLUSH-PENDING
               END-IF
               IF TQ2-LW-PEND-LEN + TQ2-VF-LEN > LENGTH OF TQ2-LW-PEND
                   PERFORM TQ2-LW-FLUSH-PENDING
               END-IF
               IF TQ2-LW-PEND-LEN = 0
                   MOVE TQ2-LW-POS TO TQ2-LW-PEND-POS
               END-IF
               MOVE TQ2-VF-TEXT (1:TQ2-VF-LEN)
                   TO TQ2-LW-PEND (TQ2-LW-PEND-LEN + 1:TQ2-VF-LEN)
               ADD TQ2-VF-LEN TO TQ2-LW-PEND-LEN
               MOVE "B" TO TQ2-LW-LAST-CODE
               EXIT PARAGRAPH
           END-IF
           PERFORM TQ2-LW-FLUSH-PENDING
           IF TQ2-LW-LAST-CODE NOT = "E" AND TQ2-LW-OPEN-COUNT > 0
               SUBTRACT TQ2-LW-OPEN-SIZE (TQ2-LW-OPEN-COUNT)
                   FROM TQ2-LW-OPEN-BYTES
               SUBTRACT 1 FROM TQ2-LW-OPEN-COUNT
           END-IF
           PERFORM TQ2-LW-PUT-AT-POS
           MOVE "E" TO TQ2-LW-LAST-CODE.
      *
      * TQ2-LW-PUT-AT-POS: the edited item into the image at byte
      * TQ2-LW-POS when it lies wholly within it; its last byte is the
      * line's last so far.
       TQ2-LW-PUT-AT-POS.
           IF TQ2-LW-POS < 1
               OR TQ2-LW-POS + TQ2-VF-LEN - 1 > TQ2-VF-WIDTH
               EXIT PARAGRAPH
           END-IF
           MOVE TQ2-VF-TEXT (1:TQ2-VF-LEN)
               TO TQ2-VF-IMAGE (TQ2-LW-POS:TQ2-VF-LEN)
           ADD TQ2-LW-POS TQ2-VF-LEN -1 GIVING TQ2-LW-LINE-END.
      *
      * TQ2-LW-FLUSH-PENDING: the begin codes that waited go into the
      * image where they were given, and open a run on the first line.
       TQ2-LW-FLUSH-PENDING.
           IF TQ2-LW-PEND-LEN = 0
               EXIT PARAGRAPH
           END-IF
           IF TQ2-LW-PEND-POS > 0 AND TQ2-LW-PEND-POS + TQ2-LW-PEND-LEN
               - 1 NOT > TQ2-VF-WIDTH
               MOVE TQ2-LW-PEND (1:TQ2-LW-PEND-LEN) TO TQ2-VF-IMAGE
                   (TQ2-LW-PEND-POS:TQ2-LW-PEND-LEN)
               ADD TQ2-LW-PEND-POS TQ2-LW-PEND-LEN -1
                   GIVING TQ2-LW-LINE-END
           END-IF
           IF TQ2-LW-OPEN-COUNT < 64 AND TQ2-LW-OPEN-BYTES
               + TQ2-LW-PEND-LEN NOT > LENGTH OF TQ2-LW-OPEN
               ADD 1 TO TQ2-LW-OPEN-COUNT
               ADD TQ2-LW-OPEN-BYTES 1
                   GIVING TQ2-LW-OPEN-START (TQ2-LW-OPEN-COUNT)
               MOVE TQ2-LW-PEND-LEN TO TQ2-LW-OPEN-SIZE
                   (TQ2-LW-OPEN-COUNT)
               MOVE TQ2-LW-PEND (1:TQ2-LW-PEND-LEN) TO TQ2-LW-OPEN
                   (TQ2-LW-OPEN-BYTES + 1:TQ2-LW-PEND-LEN)
               ADD TQ2-LW-PEND-LEN TO TQ2-LW-OPEN-BYTES
           END-IF
           MOVE 0 TO TQ2-LW-PEND-LEN.
      *
      * TQ2-LW-TEXT: a text (TQ2-LW-KIND "T" or "D") of TQ2-LW-W
      * columns starting at its column, COLUMN-COUNTER then at its last
      * byte past the column it starts at (the caller takes a
      * double-byte text's second bytes back out).
       TQ2-LW-TEXT.
           MOVE TQ2-VF-LEN TO TQ2-LW-N
           IF TQ2-LW-KIND = "D"
               DIVIDE TQ2-VF-LEN BY 2 GIVING TQ2-LW-W
               IF TQ2-LW-W * 2 NOT = TQ2-VF-LEN
                   MOVE "T" TO TQ2-LW-KIND
                   MOVE TQ2-VF-LEN TO TQ2-LW-W
               END-IF
           ELSE
               MOVE TQ2-VF-LEN TO TQ2-LW-W
           END-IF
           MOVE TQ2-LW-W TO TQ2-VF-LEN
           PERFORM TQ2-VF-PLACE-AT
           MOVE TQ2-LW-N TO TQ2-VF-LEN
           IF TQ2-VF-START < 1
               MOVE 1 TO TQ2-VF-START
           END-IF
           ADD TQ2-VF-START TQ2-LW-W -1 GIVING TQ2-VF-LAST
           ADD TQ2-VF-START TQ2-UCCA-FCT GIVING TQ2-LW-POS
           ADD TQ2-VF-START TQ2-VF-LEN -1 GIVING TQ2-UCCA-COLUMN
           MOVE SPACE TO TQ2-LW-LAST-CODE
           IF TQ2-LW-HELD-LEN > 0
               PERFORM TQ2-LW-HOLD-AFTER
               EXIT PARAGRAPH
           END-IF
           IF TQ2-VF-LAST NOT > TQ2-LW-END
               PERFORM TQ2-LW-FLUSH-PENDING
               PERFORM TQ2-LW-PUT-AT-POS
               EXIT PARAGRAPH
           END-IF
      *    Past the end column: the field's text as cells, cut.
           PERFORM TQ2-LW-TEXT-TO-WORK
           SUBTRACT TQ2-VF-START FROM TQ2-LW-END GIVING TQ2-LW-ROOM
           ADD 1 TO TQ2-LW-ROOM
           MOVE 0 TO TQ2-LW-FORCED
           IF TQ2-VF-START NOT > TQ2-LW-FIRST
               MOVE 1 TO TQ2-LW-FORCED
           END-IF
           PERFORM TQ2-LW-CUT-POINT
      *    The first line ends with the start of the field that fits,
      *    or before the field and the codes that wait for it.
           IF TQ2-LW-CUT > 0
               PERFORM TQ2-LW-FLUSH-PENDING
               MOVE TQ2-LW-CUT TO TQ2-VF-LEN
               PERFORM TQ2-LW-PUT-AT-POS
               ADD TQ2-LW-POS TQ2-LW-CUT -1 GIVING TQ2-LW-LINE-END
           ELSE
               IF TQ2-LW-PEND-LEN > 0
                   SUBTRACT 1 FROM TQ2-LW-PEND-POS
                       GIVING TQ2-LW-LINE-END
               ELSE
                   SUBTRACT 1 FROM TQ2-LW-POS GIVING TQ2-LW-LINE-END
               END-IF
               IF TQ2-LW-LINE-END > TQ2-VF-WIDTH
                   MOVE TQ2-VF-WIDTH TO TQ2-LW-LINE-END
               END-IF
               PERFORM UNTIL TQ2-LW-LINE-END < 1
                   OR TQ2-VF-IMAGE (TQ2-LW-LINE-END:1) NOT = SPACE
                   SUBTRACT 1 FROM TQ2-LW-LINE-END
               END-PERFORM
           END-IF
      *    The held text: the runs the first line leaves open begin it
      *    again, then the codes that waited (when the field moves
      *    whole), then the rest of the field.
           MOVE 0 TO TQ2-LW-HELD-LEN
           PERFORM VARYING TQ2-LW-I FROM 1 BY 1
                   UNTIL TQ2-LW-I > TQ2-LW-OPEN-COUNT
               MOVE TQ2-LW-OPEN-START (TQ2-LW-I) TO TQ2-LW-RUN-START
               MOVE TQ2-LW-OPEN-SIZE (TQ2-LW-I) TO TQ2-LW-RUN-LEN
               MOVE "B" TO TQ2-LW-KIND
               PERFORM TQ2-LW-HOLD-OPEN-RUN
           END-PERFORM
           MOVE TQ2-LW-OPEN-COUNT TO TQ2-LW-REOPEN
           MOVE TQ2-LW-HELD-LEN TO TQ2-LW-REOPEN-LEN
           IF TQ2-LW-PEND-LEN > 0
               MOVE TQ2-LW-PEND (1:TQ2-LW-PEND-LEN)
                   TO TQ2-VF-TEXT (1:TQ2-LW-PEND-LEN)
               MOVE TQ2-LW-PEND-LEN TO TQ2-VF-LEN
               MOVE "B" TO TQ2-LW-KIND
               PERFORM TQ2-LW-HOLD-CODES
               MOVE 0 TO TQ2-LW-PEND-LEN
           END-IF
           ADD 1 TO TQ2-LW-CUT
           PERFORM VARYING TQ2-LW-I FROM TQ2-LW-CUT BY 1
                   UNTIL TQ2-LW-I > TQ2-LW-N
               ADD 1 TO TQ2-LW-HELD-LEN
               MOVE TQ2-LW-WORK (TQ2-LW-I:1)
                   TO TQ2-LW-HELD (TQ2-LW-HELD-LEN:1)
               MOVE TQ2-LW-WORK-KINDS (TQ2-LW-I:1)
                   TO TQ2-LW-HELD-KINDS (TQ2-LW-HELD-LEN:1)
           END-PERFORM
           MOVE 1 TO TQ2-UOVA-CID
           MOVE TQ2-VF-LAST TO TQ2-LW-HELD-LAST.
      *
      * TQ2-LW-TEXT-TO-WORK: the edited text (TQ2-LW-N bytes) with its
      * kinds into the work text.
       TQ2-LW-TEXT-TO-WORK.
           MOVE TQ2-VF-TEXT (1:TQ2-LW-N) TO TQ2-LW-WORK (1:TQ2-LW-N)
           IF TQ2-LW-KIND = "D"
               PERFORM VARYING TQ2-LW-I FROM 1 BY 2
                       UNTIL TQ2-LW-I > TQ2-LW-N
                   MOVE "Dd" TO TQ2-LW-WORK-KINDS (TQ2-LW-I:2)
               END-PERFORM
           ELSE
               MOVE ALL "T" TO TQ2-LW-WORK-KINDS (1:TQ2-LW-N)
           END-IF.
      *
      * TQ2-LW-HOLD-OPEN-RUN: a run of the first line's open codes
      * (TQ2-LW-RUN-START, TQ2-LW-RUN-LEN in TQ2-LW-OPEN) after the held
      * text.
       TQ2-LW-HOLD-OPEN-RUN.
           IF TQ2-LW-HELD-LEN + TQ2-LW-RUN-LEN > 65535
               EXIT PARAGRAPH
           END-IF
           MOVE TQ2-LW-OPEN (TQ2-LW-RUN-START:TQ2-LW-RUN-LEN)
               TO TQ2-LW-HELD (TQ2-LW-HELD-LEN + 1:TQ2-LW-RUN-LEN)
           MOVE ALL "b" TO TQ2-LW-HELD-KINDS
               (TQ2-LW-HELD-LEN + 1:TQ2-LW-RUN-LEN)
           MOVE "B" TO TQ2-LW-HELD-KINDS (TQ2-LW-HELD-LEN + 1:1)
           ADD TQ2-LW-RUN-LEN TO TQ2-LW-HELD-LEN.
      *
      * TQ2-LW-HOLD-CODES: the edited codes after the held text, of kind
      * TQ2-LW-KIND; they go on the run before them when that is of the
      * same kind and nothing came between.
       TQ2-LW-HOLD-CODES.
           IF TQ2-LW-HELD-LEN + TQ2-VF-LEN > 65535
               DISPLAY "wrapped field move: the held text of the line"
                   " is full" UPON SYSERR
               PERFORM TQ2-VF-REFUSE
               EXIT PARAGRAPH
           END-IF
           IF TQ2-LW-KIND = "B"
               MOVE ALL "b" TO TQ2-LW-HELD-KINDS
                   (TQ2-LW-HELD-LEN + 1:TQ2-VF-LEN)
           ELSE
               MOVE ALL "e" TO TQ2-LW-HELD-KINDS
                   (TQ2-LW-HELD-LEN + 1:TQ2-VF-LEN)
           END-IF
           IF TQ2-LW-LAST-CODE NOT = TQ2-LW-KIND
               MOVE TQ2-LW-KIND
                   TO TQ2-LW-HELD-KINDS (TQ2-LW-HELD-LEN + 1:1)
           END-IF
           MOVE TQ2-VF-TEXT (1:TQ2-VF-LEN)
               TO TQ2-LW-HELD (TQ2-LW-HELD-LEN + 1:TQ2-VF-LEN)
           ADD TQ2-VF-LEN TO TQ2-LW-HELD-LEN.
      *
      * TQ2-LW-HOLD-GAP: one blank after the held text.
       TQ2-LW-HOLD-GAP.
           IF TQ2-LW-HELD-LEN < 65535
               ADD 1 TO TQ2-LW-HELD-LEN
               MOVE SPACE TO TQ2-LW-HELD (TQ2-LW-HELD-LEN:1)
               MOVE "T" TO TQ2-LW-HELD-KINDS (TQ2-LW-HELD-LEN:1)
           END-IF.
      *
      * TQ2-LW-HOLD-AFTER: a field of a full line goes after the held
      * text, one blank apart when a gap stood before it.
       TQ2-LW-HOLD-AFTER.
           IF TQ2-LW-HELD-LEN + TQ2-VF-LEN + 1 > 65535
               DISPLAY "wrapped field move: the held text of the line"
                   " is full" UPON SYSERR
               PERFORM TQ2-VF-REFUSE
               EXIT PARAGRAPH
           END-IF
           IF TQ2-VF-START > TQ2-LW-HELD-LAST + 1
               PERFORM TQ2-LW-HOLD-GAP
           END-IF
           PERFORM TQ2-LW-TEXT-TO-WORK
           MOVE TQ2-LW-WORK (1:TQ2-LW-N)
               TO TQ2-LW-HELD (TQ2-LW-HELD-LEN + 1:TQ2-LW-N)
           MOVE TQ2-LW-WORK-KINDS (1:TQ2-LW-N)
               TO TQ2-LW-HELD-KINDS (TQ2-LW-HELD-LEN + 1:TQ2-LW-N)
           ADD TQ2-LW-N TO TQ2-LW-HELD-LEN
           MOVE TQ2-VF-LAST TO TQ2-LW-HELD-LAST.
      *
      * TQ2-LW-NEXT-LINE: one step of the line end loop.
       TQ2-LW-NEXT-LINE.
           IF TQ2-LW-ENDING = "N"
               MOVE "Y" TO TQ2-LW-ENDING
               MOVE 1 TO TQ2-UOVA-CID
               PERFORM TQ2-LW-FLUSH-PENDING
               IF TQ2-LW-HELD-LEN > 0
                   IF TQ2-LW-REOPEN > 0
                       PERFORM TQ2-LW-CLOSE-FIRST-LINE
                   END-IF
                   PERFORM TQ2-LW-LINE-SIZE
               END-IF
               EXIT PARAGRAPH
           END-IF
           PERFORM TQ2-LW-TRIM-HELD
           IF TQ2-LW-HELD-LEN = 0
               PERFORM TQ2-LW-RESET
               MOVE 0 TO TQ2-UOVA-CID
               EXIT PARAGRAPH
           END-IF
           MOVE SPACES TO TQ2-VF-IMAGE (1:TQ2-VF-WIDTH)
           SUBTRACT TQ2-LW-FIRST FROM TQ2-LW-END GIVING TQ2-LW-ROOM
           ADD 1 TO TQ2-LW-ROOM
           MOVE TQ2-LW-HELD-LEN TO TQ2-LW-N
           MOVE TQ2-LW-HELD (1:TQ2-LW-N) TO TQ2-LW-WORK (1:TQ2-LW-N)
           MOVE TQ2-LW-HELD-KINDS (1:TQ2-LW-N)
               TO TQ2-LW-WORK-KINDS (1:TQ2-LW-N)
           MOVE 1 TO TQ2-LW-FORCED
           PERFORM TQ2-LW-CUT-POINT
      *    The runs open at the cut: end runs right after it close them
      *    on this line; the others are closed by copies of their end
      *    runs further on and begun again on the next line.
           PERFORM TQ2-LW-OPEN-AT-CUT
           PERFORM UNTIL TQ2-LW-OPEN-COUNT = 0
                   OR TQ2-LW-CUT NOT < TQ2-LW-N
                   OR TQ2-LW-WORK-KINDS (TQ2-LW-CUT + 1:1) NOT = "E"
               ADD 1 TO TQ2-LW-CUT
               PERFORM UNTIL TQ2-LW-CUT NOT < TQ2-LW-N
                       OR TQ2-LW-WORK-KINDS (TQ2-LW-CUT + 1:1)
                          NOT = "e"
                   ADD 1 TO TQ2-LW-CUT
               END-PERFORM
               SUBTRACT TQ2-LW-OPEN-SIZE (TQ2-LW-OPEN-COUNT)
                   FROM TQ2-LW-OPEN-BYTES
               SUBTRACT 1 FROM TQ2-LW-OPEN-COUNT
           END-PERFORM
           IF TQ2-LW-CUT > TQ2-VF-WIDTH - TQ2-LW-FIRST + 1
               SUBTRACT TQ2-LW-FIRST FROM TQ2-VF-WIDTH
                   GIVING TQ2-LW-CUT
               ADD 1 TO TQ2-LW-CUT
           END-IF
           MOVE TQ2-LW-WORK (1:TQ2-LW-CUT)
               TO TQ2-VF-IMAGE (TQ2-LW-FIRST:TQ2-LW-CUT)
           ADD TQ2-LW-FIRST TQ2-LW-CUT -1 GIVING TQ2-LW-LINE-END
           MOVE TQ2-LW-OPEN-COUNT TO TQ2-LW-WANT
           ADD TQ2-LW-CUT 1 GIVING TQ2-LW-I
           PERFORM TQ2-LW-FIND-CLOSERS
           PERFORM TQ2-LW-PUT-CLOSERS
           PERFORM TQ2-LW-LINE-SIZE
      *    The next held text: the open runs, then the rest.
           MOVE 0 TO TQ2-LW-HELD-LEN
           PERFORM VARYING TQ2-LW-J FROM 1 BY 1
                   UNTIL TQ2-LW-J > TQ2-LW-OPEN-COUNT
               MOVE TQ2-LW-OPEN-START (TQ2-LW-J) TO TQ2-LW-RUN-START
               MOVE TQ2-LW-OPEN-SIZE (TQ2-LW-J) TO TQ2-LW-RUN-LEN
               PERFORM TQ2-LW-HOLD-OPEN-RUN
           END-PERFORM
           MOVE TQ2-LW-OPEN-COUNT TO TQ2-LW-REOPEN
           MOVE TQ2-LW-HELD-LEN TO TQ2-LW-REOPEN-LEN
           MOVE 0 TO TQ2-LW-OPEN-COUNT TQ2-LW-OPEN-BYTES
           ADD TQ2-LW-CUT 1 GIVING TQ2-LW-I
           IF TQ2-LW-I NOT > TQ2-LW-N
               SUBTRACT TQ2-LW-CUT FROM TQ2-LW-N GIVING TQ2-LW-J
               MOVE TQ2-LW-WORK (TQ2-LW-I:TQ2-LW-J)
                   TO TQ2-LW-HELD (TQ2-LW-HELD-LEN + 1:TQ2-LW-J)
               MOVE TQ2-LW-WORK-KINDS (TQ2-LW-I:TQ2-LW-J)
                   TO TQ2-LW-HELD-KINDS (TQ2-LW-HELD-LEN + 1:TQ2-LW-J)
               ADD TQ2-LW-J TO TQ2-LW-HELD-LEN
           END-IF
           PERFORM TQ2-LW-NEXT-LINE-COUNTER
           MOVE 1 TO TQ2-UOVA-CID.
      *
      * TQ2-LW-LINE-SIZE: the line handed back to print ends at its last
      * byte: COLUMN-COUNTER there, no uncounted bytes (a size taken as
      * either or their sum).
       TQ2-LW-LINE-SIZE.
           IF TQ2-LW-LINE-END < 0
               MOVE 0 TO TQ2-LW-LINE-END
           END-IF
           MOVE TQ2-LW-LINE-END TO TQ2-UCCA-COLUMN
           MOVE 0 TO TQ2-UCCA-FCT.
      *
      * TQ2-LW-CLOSE-FIRST-LINE: the first line ends inside the runs
      * the held text begins again: copies of their end runs follow its
      * last byte.
       TQ2-LW-CLOSE-FIRST-LINE.
           MOVE TQ2-LW-HELD-LEN TO TQ2-LW-N
           MOVE TQ2-LW-HELD (1:TQ2-LW-N) TO TQ2-LW-WORK (1:TQ2-LW-N)
           MOVE TQ2-LW-HELD-KINDS (1:TQ2-LW-N)
               TO TQ2-LW-WORK-KINDS (1:TQ2-LW-N)
           MOVE TQ2-LW-REOPEN TO TQ2-LW-WANT
           ADD TQ2-LW-REOPEN-LEN 1 GIVING TQ2-LW-I
           PERFORM TQ2-LW-FIND-CLOSERS
           PERFORM TQ2-LW-PUT-CLOSERS.
      *
      * TQ2-LW-FIND-CLOSERS: from byte TQ2-LW-I of the work text, the end
      * runs that close the TQ2-LW-WANT runs open before it (runs begun
      * and ended in between are passed over), one after another in
      * TQ2-LW-CLOSE.
       TQ2-LW-FIND-CLOSERS.
           MOVE 0 TO TQ2-LW-CLOSE-LEN TQ2-LW-DEPTH
           PERFORM UNTIL TQ2-LW-I > TQ2-LW-N OR TQ2-LW-WANT = 0
               EVALUATE TQ2-LW-WORK-KINDS (TQ2-LW-I:1)
                   WHEN "B"
                       ADD 1 TO TQ2-LW-DEPTH
                       ADD 1 TO TQ2-LW-I
                   WHEN "E"
                       MOVE TQ2-LW-I TO TQ2-LW-J
                       ADD 1 TO TQ2-LW-I
                       PERFORM UNTIL TQ2-LW-I > TQ2-LW-N
                           OR TQ2-LW-WORK-KINDS (TQ2-LW-I:1) NOT = "e"
                           ADD 1 TO TQ2-LW-I
                       END-PERFORM
                       IF TQ2-LW-DEPTH > 0
                           SUBTRACT 1 FROM TQ2-LW-DEPTH
                       ELSE
                           SUBTRACT TQ2-LW-J FROM TQ2-LW-I
                               GIVING TQ2-LW-RUN-LEN
                           IF TQ2-LW-CLOSE-LEN + TQ2-LW-RUN-LEN
                               NOT > LENGTH OF TQ2-LW-CLOSE
                               MOVE TQ2-LW-WORK (TQ2-LW-J:
                                   TQ2-LW-RUN-LEN) TO TQ2-LW-CLOSE
                                   (TQ2-LW-CLOSE-LEN + 1:
                                   TQ2-LW-RUN-LEN)
                               ADD TQ2-LW-RUN-LEN TO TQ2-LW-CLOSE-LEN
                           END-IF
                           SUBTRACT 1 FROM TQ2-LW-WANT
                       END-IF
                   WHEN OTHER
                       ADD 1 TO TQ2-LW-I
               END-EVALUATE
           END-PERFORM.
      *
      * TQ2-LW-PUT-CLOSERS: the end runs found after the line's last
      * byte.
       TQ2-LW-PUT-CLOSERS.
           IF TQ2-LW-CLOSE-LEN = 0
               EXIT PARAGRAPH
           END-IF
           IF TQ2-LW-LINE-END < 0 OR TQ2-LW-LINE-END
               + TQ2-LW-CLOSE-LEN > TQ2-VF-WIDTH
               EXIT PARAGRAPH
           END-IF
           MOVE TQ2-LW-CLOSE (1:TQ2-LW-CLOSE-LEN) TO TQ2-VF-IMAGE
               (TQ2-LW-LINE-END + 1:TQ2-LW-CLOSE-LEN)
           ADD TQ2-LW-CLOSE-LEN TO TQ2-LW-LINE-END.
      *
      * TQ2-LW-OPEN-AT-CUT: the begin runs of the work text's first
      * TQ2-LW-CUT bytes that no end run there closes, as the open runs
      * (TQ2-LW-OPEN-RUN, TQ2-LW-OPEN).
       TQ2-LW-OPEN-AT-CUT.
           MOVE 0 TO TQ2-LW-OPEN-COUNT TQ2-LW-OPEN-BYTES
           MOVE 1 TO TQ2-LW-I
           PERFORM UNTIL TQ2-LW-I > TQ2-LW-CUT
               EVALUATE TQ2-LW-WORK-KINDS (TQ2-LW-I:1)
                   WHEN "B"
                       MOVE TQ2-LW-I TO TQ2-LW-J
                       ADD 1 TO TQ2-LW-I
                       PERFORM UNTIL TQ2-LW-I > TQ2-LW-CUT
                           OR TQ2-LW-WORK-KINDS (TQ2-LW-I:1) NOT = "b"
                           ADD 1 TO TQ2-LW-I
                       END-PERFORM
                       SUBTRACT TQ2-LW-J FROM TQ2-LW-I
                           GIVING TQ2-LW-RUN-LEN
                       IF TQ2-LW-OPEN-COUNT < 64 AND TQ2-LW-OPEN-BYTES
                           + TQ2-LW-RUN-LEN NOT > LENGTH OF TQ2-LW-OPEN
                           ADD 1 TO TQ2-LW-OPEN-COUNT
                           ADD TQ2-LW-OPEN-BYTES 1 GIVING
                               TQ2-LW-OPEN-START (TQ2-LW-OPEN-COUNT)
                           MOVE TQ2-LW-RUN-LEN TO
                               TQ2-LW-OPEN-SIZE (TQ2-LW-OPEN-COUNT)
                           MOVE TQ2-LW-WORK (TQ2-LW-J:TQ2-LW-RUN-LEN)
                               TO TQ2-LW-OPEN (TQ2-LW-OPEN-BYTES + 1:
                               TQ2-LW-RUN-LEN)
                           ADD TQ2-LW-RUN-LEN TO TQ2-LW-OPEN-BYTES
                       END-IF
                   WHEN "E"
                       IF TQ2-LW-OPEN-COUNT > 0
                           SUBTRACT TQ2-LW-OPEN-SIZE
                               (TQ2-LW-OPEN-COUNT)
                               FROM TQ2-LW-OPEN-BYTES
                           SUBTRACT 1 FROM TQ2-LW-OPEN-COUNT
                       END-IF
                       ADD 1 TO TQ2-LW-I
                   WHEN OTHER
                       ADD 1 TO TQ2-LW-I
               END-EVALUATE
           END-PERFORM.
      *
      * TQ2-LW-NEXT-LINE-COUNTER: LINE-COUNTER moved on by the wrap
      * step for the next part of the line.
       TQ2-LW-NEXT-LINE-COUNTER.
           MOVE 5 TO TQ2-LW-PARM
           CALL "C$PARAMSIZE" USING TQ2-LW-PARM GIVING TQ2-LW-AREA
           SET TQ2-LW-PTR TO ADDRESS OF TQ2-LW-RCA
           IF FUNCTION MOD (TQ2-LW-PTR-NUM, 4) NOT = 0
               SET TQ2-LW-PTR UP BY 2
           END-IF
           IF TQ2-LW-AREA NOT < LENGTH OF TQ2-LW-UNIT-FORM
                   AND TQ2-LW-AREA < LENGTH OF TQ2-LW-UNIT-FORM + 4
               SET ADDRESS OF TQ2-LW-UNIT-FORM TO TQ2-LW-PTR
               ADD FUNCTION MAX (TQ2-UOVA-OFN, 1) TO TQ2-LU-LCT
           ELSE
               SET ADDRESS OF TQ2-LW-HANDLER-FORM TO TQ2-LW-PTR
               ADD FUNCTION MAX (TQ2-UOVA-OFN, 1) TO TQ2-LH-LCT
           END-IF.
      *
      * TQ2-LW-CUT-POINT: TQ2-LW-CUT, the bytes of the work text's
      * (TQ2-LW-N bytes) longest start of at most TQ2-LW-ROOM columns
      * that ends with a column that is not blank, the next column being
      * blank or the text's last columns all blank; 0 when there is
      * none. With TQ2-LW-FORCED 1 a text without such a start is cut
      * after TQ2-LW-ROOM columns. TQ2-LW-COLS: the columns of the cut
      * start.
       TQ2-LW-CUT-POINT.
      *    The columns up to the text's last one that is not blank.
           MOVE 0 TO TQ2-LW-CUT TQ2-LW-COLS TQ2-LW-BEST
               TQ2-LW-NONBLANK-END TQ2-LW-NONBLANK-COLS TQ2-LW-WORD-END
           MOVE 1 TO TQ2-LW-I
           PERFORM UNTIL TQ2-LW-I > TQ2-LW-N
               PERFORM TQ2-LW-CELL
               IF TQ2-LW-CW > 0
                   ADD 1 TO TQ2-LW-COLS
                   IF TQ2-LW-FOUND = "N"
                       ADD TQ2-LW-I TQ2-LW-CW -1
                           GIVING TQ2-LW-NONBLANK-END
                       MOVE TQ2-LW-COLS TO TQ2-LW-NONBLANK-COLS
                   END-IF
                   ADD TQ2-LW-CW TO TQ2-LW-I
               ELSE
                   ADD 1 TO TQ2-LW-I
               END-IF
           END-PERFORM
           IF TQ2-LW-NONBLANK-COLS NOT > TQ2-LW-ROOM
               MOVE TQ2-LW-NONBLANK-END TO TQ2-LW-CUT
               MOVE TQ2-LW-NONBLANK-COLS TO TQ2-LW-COLS
               EXIT PARAGRAPH
           END-IF
      *    Longer than the room: the last word end that fits and has a
      *    blank column after it.
           MOVE 0 TO TQ2-LW-COLS TQ2-LW-BEST-COLS TQ2-LW-WORD-COLS
               TQ2-LW-FORCED-AT
           MOVE 1 TO TQ2-LW-I
           PERFORM UNTIL TQ2-LW-I > TQ2-LW-N
               PERFORM TQ2-LW-CELL
               IF TQ2-LW-CW = 0
                   ADD 1 TO TQ2-LW-I
               ELSE
                   IF TQ2-LW-FOUND = "Y" AND TQ2-LW-WORD-END > 0
                       MOVE TQ2-LW-WORD-END TO TQ2-LW-BEST
                       MOVE TQ2-LW-WORD-COLS TO TQ2-LW-BEST-COLS
                   END-IF
                   IF TQ2-LW-FOUND = "Y"
                       MOVE 0 TO TQ2-LW-WORD-END
                   END-IF
                   IF TQ2-LW-COLS NOT < TQ2-LW-ROOM
                       EXIT PERFORM
                   END-IF
                   ADD 1 TO TQ2-LW-COLS
                   IF TQ2-LW-FOUND = "N"
                       ADD TQ2-LW-I TQ2-LW-CW -1 GIVING TQ2-LW-WORD-END
                       MOVE TQ2-LW-COLS TO TQ2-LW-WORD-COLS
                   END-IF
                   ADD TQ2-LW-CW TO TQ2-LW-I
                   IF TQ2-LW-COLS = TQ2-LW-ROOM
                       MOVE TQ2-LW-I TO TQ2-LW-FORCED-AT
                   END-IF
               END-IF
           END-PERFORM
           IF TQ2-LW-BEST > 0
               MOVE TQ2-LW-BEST TO TQ2-LW-CUT
               MOVE TQ2-LW-BEST-COLS TO TQ2-LW-COLS
               EXIT PARAGRAPH
           END-IF
           MOVE 0 TO TQ2-LW-CUT TQ2-LW-COLS
           IF TQ2-LW-FORCED = 1 AND TQ2-LW-FORCED-AT > 1
               SUBTRACT 1 FROM TQ2-LW-FORCED-AT GIVING TQ2-LW-CUT
               MOVE TQ2-LW-ROOM TO TQ2-LW-COLS
           END-IF.
      *
      * TQ2-LW-CELL: the work text's byte TQ2-LW-I: TQ2-LW-CW the bytes
      * of its column (0 for a code byte, or a lone second byte), and
      * TQ2-LW-FOUND "Y" when that column is blank.
       TQ2-LW-CELL.
           MOVE "N" TO TQ2-LW-FOUND
           EVALUATE TQ2-LW-WORK-KINDS (TQ2-LW-I:1)
               WHEN "T"
                   MOVE 1 TO TQ2-LW-CW
                   IF TQ2-LW-WORK (TQ2-LW-I:1) = SPACE
                       MOVE "Y" TO TQ2-LW-FOUND
                   END-IF
               WHEN "D"
                   IF TQ2-LW-I < TQ2-LW-N
                       MOVE 2 TO TQ2-LW-CW
                       IF TQ2-LW-WORK (TQ2-LW-I:2) = SPACES
                           MOVE "Y" TO TQ2-LW-FOUND
                       END-IF
                   ELSE
                       MOVE 1 TO TQ2-LW-CW
                   END-IF
               WHEN OTHER
                   MOVE 0 TO TQ2-LW-CW
           END-EVALUATE.
      *
      * TQ2-LW-TRIM-HELD: the held text from its first column that is
      * not blank, the codes before it kept, less the runs begun and
      * ended there with nothing between; nothing when it has no such
      * column.
       TQ2-LW-TRIM-HELD.
           IF TQ2-LW-HELD-LEN = 0
               EXIT PARAGRAPH
           END-IF
           MOVE TQ2-LW-HELD-LEN TO TQ2-LW-N
           MOVE TQ2-LW-HELD (1:TQ2-LW-N) TO TQ2-LW-WORK (1:TQ2-LW-N)
           MOVE TQ2-LW-HELD-KINDS (1:TQ2-LW-N)
               TO TQ2-LW-WORK-KINDS (1:TQ2-LW-N)
           MOVE 0 TO TQ2-LW-NEW-LEN
           MOVE 1 TO TQ2-LW-I
           PERFORM UNTIL TQ2-LW-I > TQ2-LW-N
               PERFORM TQ2-LW-CELL
               IF TQ2-LW-CW > 0 AND TQ2-LW-FOUND = "N"
                   EXIT PERFORM
               END-IF
               IF TQ2-LW-CW = 0
                   PERFORM TQ2-LW-KEEP-CODE
                   ADD 1 TO TQ2-LW-I
               ELSE
                   ADD TQ2-LW-CW TO TQ2-LW-I
               END-IF
           END-PERFORM
           IF TQ2-LW-I > TQ2-LW-N
               MOVE 0 TO TQ2-LW-HELD-LEN
               EXIT PARAGRAPH
           END-IF
           SUBTRACT TQ2-LW-I FROM TQ2-LW-N GIVING TQ2-LW-J
           ADD 1 TO TQ2-LW-J
           MOVE TQ2-LW-WORK (TQ2-LW-I:TQ2-LW-J)
               TO TQ2-LW-HELD (TQ2-LW-NEW-LEN + 1:TQ2-LW-J)
           MOVE TQ2-LW-WORK-KINDS (TQ2-LW-I:TQ2-LW-J)
               TO TQ2-LW-HELD-KINDS (TQ2-LW-NEW-LEN + 1:TQ2-LW-J)
           ADD TQ2-LW-NEW-LEN TQ2-LW-J GIVING TQ2-LW-HELD-LEN.
      *
      * TQ2-LW-KEEP-CODE: a code byte before the first column that is not
      * blank, kept at the head of the held text; an end run that
      * follows a begin run kept there directly takes that run away
      * (the runs begun and ended with nothing between).
       TQ2-LW-KEEP-CODE.
           IF TQ2-LW-WORK-KINDS (TQ2-LW-I:1) = "E"
               AND TQ2-LW-NEW-LEN > 0
               AND (TQ2-LW-HELD-KINDS (TQ2-LW-NEW-LEN:1) = "B"
                 OR TQ2-LW-HELD-KINDS (TQ2-LW-NEW-LEN:1) = "b")
      *        Drop the begin run kept last, and this end run.
               PERFORM UNTIL TQ2-LW-NEW-LEN = 0
                   OR TQ2-LW-HELD-KINDS (TQ2-LW-NEW-LEN:1) = "B"
                   SUBTRACT 1 FROM TQ2-LW-NEW-LEN
               END-PERFORM
               IF TQ2-LW-NEW-LEN > 0
                   SUBTRACT 1 FROM TQ2-LW-NEW-LEN
               END-IF
               PERFORM UNTIL TQ2-LW-I NOT < TQ2-LW-N
                   OR TQ2-LW-WORK-KINDS (TQ2-LW-I + 1:1) NOT = "e"
                   ADD 1 TO TQ2-LW-I
               END-PERFORM
               EXIT PARAGRAPH
           END-IF
           ADD 1 TO TQ2-LW-NEW-LEN
           MOVE TQ2-LW-WORK (TQ2-LW-I:1)
               TO TQ2-LW-HELD (TQ2-LW-NEW-LEN:1)
           MOVE TQ2-LW-WORK-KINDS (TQ2-LW-I:1)
               TO TQ2-LW-HELD-KINDS (TQ2-LW-NEW-LEN:1).
       COPY TQ2VFPUT.
