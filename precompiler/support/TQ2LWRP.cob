      * Field move of a wrapping line. A field call (an item length in
      * the column area) edits the item as the variable field move does
      * and puts it into the line image at COLUMN-COUNTER while it ends
      * within the wrap region's end column; a text that goes past it is
      * cut after its last blank that fits (or at the end column when it
      * starts the region and holds no blank), the rest is held and the
      * line-full indicator becomes 1. Later fields of a full line are
      * held after it, one blank apart when a gap stood before them.
      * The field call consumes the item length (sets it to 0).
      * The line end (line-full indicator 1 and no item length) is a
      * loop: the first call hands the line back to print (indicator 1),
      * each further call clears the image and puts the next part of the
      * held text between the start and end columns (indicator 1) until
      * none is left (indicator 0), and moves LINE-COUNTER on by the
      * wrap step (the overflow area's line count, at least 1), so that
      * each part prints on a line of its own. No text is dropped. The
      * report control area is in its unit form (28 bytes, LINE-COUNTER
      * first) or its handler form (LINE-COUNTER after PAGE-COUNTER),
      * its first 4-byte item at a multiple of 4.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. TQ2LWRP.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       COPY TQ2VFWS.
       01  TQ2-LW-STATE.
           05  TQ2-LW-ENDING          PIC X VALUE "N".
           05  TQ2-LW-HELD-LEN        BINARY-LONG VALUE 0.
           05  TQ2-LW-FIRST           BINARY-LONG.
           05  TQ2-LW-END             BINARY-LONG.
           05  TQ2-LW-ROOM            BINARY-LONG.
           05  TQ2-LW-CUT             BINARY-LONG.
           05  TQ2-LW-REST            BINARY-LONG.
           05  TQ2-LW-HELD-LAST       BINARY-LONG VALUE 0.
           05  TQ2-LW-PARM            BINARY-LONG.
           05  TQ2-LW-AREA            BINARY-LONG.
           05  TQ2-LW-PTR             USAGE POINTER.
           05  TQ2-LW-PTR-NUM REDEFINES TQ2-LW-PTR
                                      BINARY-DOUBLE UNSIGNED.
       01  TQ2-LW-HELD                PIC X(65535).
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
               MOVE 0 TO TQ2-UOVA-CID TQ2-LW-HELD-LEN
               MOVE "N" TO TQ2-LW-ENDING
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
      * TQ2-LW-FIELD: one field of the line.
       TQ2-LW-FIELD.
           PERFORM TQ2-VF-EDIT
           IF TQ2-VF-FAULT = "Y"
               EXIT PARAGRAPH
           END-IF
           MOVE 0 TO TQ2-UCCA-ILN
           IF TQ2-VF-LEN = 0
               EXIT PARAGRAPH
           END-IF
           PERFORM TQ2-VF-PLACE-AT
           IF TQ2-VF-START < 1
               MOVE 1 TO TQ2-VF-START
               ADD TQ2-VF-START TQ2-VF-LEN GIVING TQ2-VF-LAST
               SUBTRACT 1 FROM TQ2-VF-LAST
           END-IF
           IF TQ2-LW-HELD-LEN > 0
               PERFORM TQ2-LW-HOLD-AFTER
               EXIT PARAGRAPH
           END-IF
           IF TQ2-VF-LAST NOT > TQ2-LW-END
               MOVE TQ2-VF-TEXT (1:TQ2-VF-LEN)
                   TO TQ2-VF-IMAGE (TQ2-VF-START:TQ2-VF-LEN)
               MOVE TQ2-VF-LAST TO TQ2-UCCA-COLUMN
               EXIT PARAGRAPH
           END-IF
           SUBTRACT TQ2-VF-START FROM TQ2-LW-END GIVING TQ2-LW-ROOM
           ADD 1 TO TQ2-LW-ROOM
           PERFORM TQ2-LW-CUT-POINT
           IF TQ2-LW-CUT = 0 AND TQ2-VF-START NOT > TQ2-LW-FIRST
               MOVE TQ2-LW-ROOM TO TQ2-LW-CUT
           END-IF
           IF TQ2-LW-CUT > 0
               MOVE TQ2-VF-TEXT (1:TQ2-LW-CUT)
                   TO TQ2-VF-IMAGE (TQ2-VF-START:TQ2-LW-CUT)
           END-IF
           SUBTRACT TQ2-LW-CUT FROM TQ2-VF-LEN GIVING TQ2-LW-REST
           ADD 1 TO TQ2-LW-CUT
           MOVE TQ2-VF-TEXT (TQ2-LW-CUT:TQ2-LW-REST)
               TO TQ2-LW-HELD (1:TQ2-LW-REST)
           MOVE TQ2-LW-REST TO TQ2-LW-HELD-LEN
           PERFORM TQ2-LW-TRIM-HELD
           IF TQ2-LW-HELD-LEN > 0
               MOVE 1 TO TQ2-UOVA-CID
           END-IF
           MOVE TQ2-VF-LAST TO TQ2-UCCA-COLUMN TQ2-LW-HELD-LAST.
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
               ADD 1 TO TQ2-LW-HELD-LEN
               MOVE SPACE TO TQ2-LW-HELD (TQ2-LW-HELD-LEN:1)
           END-IF
           MOVE TQ2-VF-TEXT (1:TQ2-VF-LEN)
               TO TQ2-LW-HELD (TQ2-LW-HELD-LEN + 1:TQ2-VF-LEN)
           ADD TQ2-VF-LEN TO TQ2-LW-HELD-LEN
           MOVE TQ2-VF-LAST TO TQ2-UCCA-COLUMN TQ2-LW-HELD-LAST.
      *
      * TQ2-LW-NEXT-LINE: one step of the line end loop.
       TQ2-LW-NEXT-LINE.
           IF TQ2-LW-ENDING = "N"
               MOVE "Y" TO TQ2-LW-ENDING
               MOVE 1 TO TQ2-UOVA-CID
               EXIT PARAGRAPH
           END-IF
           PERFORM TQ2-LW-TRIM-HELD
           IF TQ2-LW-HELD-LEN = 0
               MOVE "N" TO TQ2-LW-ENDING
               MOVE 0 TO TQ2-UOVA-CID
               EXIT PARAGRAPH
           END-IF
           MOVE SPACES TO TQ2-VF-IMAGE (1:TQ2-VF-WIDTH)
           SUBTRACT TQ2-LW-FIRST FROM TQ2-LW-END GIVING TQ2-LW-ROOM
           ADD 1 TO TQ2-LW-ROOM
           MOVE TQ2-LW-HELD-LEN TO TQ2-VF-LEN
           MOVE TQ2-LW-HELD (1:TQ2-VF-LEN) TO TQ2-VF-TEXT (1:TQ2-VF-LEN)
           IF TQ2-VF-LEN NOT > TQ2-LW-ROOM
               MOVE TQ2-VF-LEN TO TQ2-LW-CUT
           ELSE
               PERFORM TQ2-LW-CUT-POINT
               IF TQ2-LW-CUT = 0
                   MOVE TQ2-LW-ROOM TO TQ2-LW-CUT
               END-IF
           END-IF
           MOVE TQ2-VF-TEXT (1:TQ2-LW-CUT)
               TO TQ2-VF-IMAGE (TQ2-LW-FIRST:TQ2-LW-CUT)
           ADD TQ2-LW-FIRST TQ2-LW-CUT GIVING TQ2-UCCA-COLUMN
           SUBTRACT 1 FROM TQ2-UCCA-COLUMN
           SUBTRACT TQ2-LW-CUT FROM TQ2-VF-LEN GIVING TQ2-LW-HELD-LEN
           IF TQ2-LW-HELD-LEN > 0
               ADD 1 TO TQ2-LW-CUT
               MOVE TQ2-VF-TEXT (TQ2-LW-CUT:TQ2-LW-HELD-LEN)
                   TO TQ2-LW-HELD (1:TQ2-LW-HELD-LEN)
           END-IF
           PERFORM TQ2-LW-NEXT-LINE-COUNTER
           MOVE 1 TO TQ2-UOVA-CID.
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
      * TQ2-LW-CUT-POINT: TQ2-LW-CUT, the length of the text's longest
      * start of at most TQ2-LW-ROOM characters that ends before a
      * blank (trailing blanks left off), 0 when there is none; the
      * text is longer than the room.
       TQ2-LW-CUT-POINT.
           MOVE 0 TO TQ2-LW-CUT
           IF TQ2-LW-ROOM < 1
               EXIT PARAGRAPH
           END-IF
           PERFORM VARYING TQ2-LW-CUT FROM TQ2-LW-ROOM BY -1
                   UNTIL TQ2-LW-CUT < 1
                      OR TQ2-VF-TEXT (TQ2-LW-CUT + 1:1) = SPACE
               CONTINUE
           END-PERFORM
           PERFORM UNTIL TQ2-LW-CUT < 1
                   OR TQ2-VF-TEXT (TQ2-LW-CUT:1) NOT = SPACE
               SUBTRACT 1 FROM TQ2-LW-CUT
           END-PERFORM
           IF TQ2-LW-CUT < 0
               MOVE 0 TO TQ2-LW-CUT
           END-IF.
      *
      * TQ2-LW-TRIM-HELD: the held text without its leading blanks.
       TQ2-LW-TRIM-HELD.
           MOVE 1 TO TQ2-LW-CUT
           PERFORM UNTIL TQ2-LW-CUT > TQ2-LW-HELD-LEN
                   OR TQ2-LW-HELD (TQ2-LW-CUT:1) NOT = SPACE
               ADD 1 TO TQ2-LW-CUT
           END-PERFORM
           IF TQ2-LW-CUT > 1
               SUBTRACT TQ2-LW-CUT FROM TQ2-LW-HELD-LEN
               ADD 1 TO TQ2-LW-HELD-LEN
               IF TQ2-LW-HELD-LEN > 0
                   MOVE TQ2-LW-HELD (TQ2-LW-CUT:TQ2-LW-HELD-LEN)
                       TO TQ2-VF-TEXT (1:TQ2-LW-HELD-LEN)
                   MOVE TQ2-VF-TEXT (1:TQ2-LW-HELD-LEN)
                       TO TQ2-LW-HELD (1:TQ2-LW-HELD-LEN)
               END-IF
           END-IF.
       COPY TQ2VFPUT.
