      * Paragraphs of the field routines (column area, line image and
      * report control area handed over).
      *
      * TQ2-CH-PLACE: the item in hand (the first TQ2-UCCA-ILN bytes of
      * the work field) into the line image at COLUMN-COUNTER plus the
      * uncounted bytes before it (TQ2-UCCA-FCT: printer codes, shift
      * bytes), COLUMN-COUNTER then holds the item's last column. An item
      * with a fill code (TQ2-UCCA-FMC not "0": codes or a shift byte)
      * takes no column: COLUMN-COUNTER stays, its bytes past the one the
      * caller counted go to TQ2-UCCA-FCT, and the fill code goes back
      * to "0". An item that would not lie wholly within the image is not
      * written: TQ2-CH-PAST "Y". A call with other items is told on
      * standard error, sets RETURN-CODE 16 and TQ2-CH-FAULT "Y".
       TQ2-CH-PLACE.
           MOVE "N" TO TQ2-CH-FAULT TQ2-CH-PAST
           CALL "C$NARG" USING TQ2-CH-NARG
           IF TQ2-CH-NARG NOT = 3
               DISPLAY "report field move: the column area, the line"
                   " image and the report control area are needed"
                   UPON SYSERR
               MOVE 16 TO RETURN-CODE
               MOVE "Y" TO TQ2-CH-FAULT
               EXIT PARAGRAPH
           END-IF
           MOVE 1 TO TQ2-CH-PARM
           CALL "C$PARAMSIZE" USING TQ2-CH-PARM GIVING TQ2-CH-AREA
           MOVE 2 TO TQ2-CH-PARM
           CALL "C$PARAMSIZE" USING TQ2-CH-PARM GIVING TQ2-CH-WIDTH
           MOVE TQ2-UCCA-ILN TO TQ2-CH-LENGTH
           MOVE TQ2-UCCA-COLUMN TO TQ2-CH-COLUMN
           ADD TQ2-UCCA-FCT TO TQ2-CH-COLUMN
           MOVE TQ2-UCCA-FMC TO TQ2-CH-FILL
           MOVE "0" TO TQ2-UCCA-FMC
           SUBTRACT 12 FROM TQ2-CH-AREA
           IF TQ2-CH-LENGTH < 0 OR TQ2-CH-LENGTH > TQ2-CH-AREA
               DISPLAY "report field move: the item length does not"
                   " fit the column area's work field" UPON SYSERR
               MOVE 16 TO RETURN-CODE
               MOVE "Y" TO TQ2-CH-FAULT
               EXIT PARAGRAPH
           END-IF
           IF TQ2-CH-LENGTH = 0
               EXIT PARAGRAPH
           END-IF
           MOVE TQ2-CH-COLUMN TO TQ2-CH-LAST
           ADD TQ2-CH-LENGTH TO TQ2-CH-LAST
           SUBTRACT 1 FROM TQ2-CH-LAST
           IF TQ2-CH-COLUMN < 1 OR TQ2-CH-LAST > TQ2-CH-WIDTH
               MOVE "Y" TO TQ2-CH-PAST
               EXIT PARAGRAPH
           END-IF
           MOVE TQ2-UCCA-WORK (1:TQ2-CH-LENGTH)
               TO TQ2-CH-IMAGE (TQ2-CH-COLUMN:TQ2-CH-LENGTH)
           IF TQ2-CH-FILL = "0"
               ADD TQ2-UCCA-COLUMN TQ2-CH-LENGTH -1
                   GIVING TQ2-UCCA-COLUMN
           ELSE
               ADD TQ2-CH-LENGTH -1 TO TQ2-UCCA-FCT
           END-IF.
      *
      * TQ2-CH-VIEW: TQ2-CH-PTR at the report control area's view; "2"
      * in TQ2-CH-PLACEMENT when the area starts 2 past a multiple of 4
      * (cobc then puts slack before its first 4-byte item).
       TQ2-CH-VIEW.
           SET TQ2-CH-PTR TO ADDRESS OF TQ2-CH-RCA
           IF FUNCTION MOD (TQ2-CH-PTR-NUM, 4) = 0
               MOVE "0" TO TQ2-CH-PLACEMENT
           ELSE
               MOVE "2" TO TQ2-CH-PLACEMENT
               SET TQ2-CH-PTR DOWN BY 2
           END-IF.
