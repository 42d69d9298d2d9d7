      * Paragraphs of the edited field routines (column area and edit
      * table handed over; TQ2-VF-TABLE-PARM and TQ2-VF-IMAGE-PARM name
      * the edit table's and the line image's place in the call).
      *
      * TQ2-VF-EDIT: the printed form of the item in hand (the first
      * TQ2-UCCA-ILN bytes of the work field, edited to the picture
      * without its insertion characters) into TQ2-VF-TEXT, LEN bytes,
      * by the edit table's elements: a plain run is copied, a marked
      * A or X run loses its trailing blanks and any other marked run
      * its leading blanks, insertion characters are put in, and the
      * two sign characters stand for the "+" or "-" of the item (see
      * TQ2-VF-SIGN). An edit table without elements takes the item as
      * it stands.
      * TQ2-VF-ALIGN: 0 the text starts at COLUMN-COUNTER, 2 it ends
      * there, 4 it is centred on it. A fault is told on standard
      * error, sets RETURN-CODE 16 and TQ2-VF-FAULT "Y".
       TQ2-VF-EDIT.
           MOVE "N" TO TQ2-VF-FAULT
           MOVE 0 TO TQ2-VF-LEN TQ2-VF-ALIGN
           MOVE 1 TO TQ2-VF-PARM
           CALL "C$PARAMSIZE" USING TQ2-VF-PARM GIVING TQ2-VF-AREA
           SUBTRACT 12 FROM TQ2-VF-AREA
           MOVE TQ2-UCCA-ILN TO TQ2-VF-ILN
           IF TQ2-VF-ILN < 0 OR TQ2-VF-ILN > TQ2-VF-AREA
               DISPLAY "report field edit: the item length does not"
                   " fit the column area's work field" UPON SYSERR
               PERFORM TQ2-VF-REFUSE
               EXIT PARAGRAPH
           END-IF
           CALL "C$PARAMSIZE" USING TQ2-VF-TABLE-PARM
               GIVING TQ2-VF-TABLE-SIZE
           IF TQ2-VF-TABLE-SIZE < 4
               DISPLAY "report field edit: the edit table is shorter"
                   " than its header" UPON SYSERR
               PERFORM TQ2-VF-REFUSE
               EXIT PARAGRAPH
           END-IF
           DIVIDE TQ2-UPBK-HEADER BY 65536 GIVING TQ2-VF-KIND
               REMAINDER TQ2-VF-COUNT
           IF TQ2-VF-COUNT > 4000
               OR TQ2-VF-COUNT * 2 + 4 > TQ2-VF-TABLE-SIZE
               OR (TQ2-VF-KIND NOT = 0
                   AND (TQ2-VF-KIND < 8 OR TQ2-VF-KIND > 13))
               DISPLAY "report field edit: the edit table's header"
                   " does not fit the table" UPON SYSERR
               PERFORM TQ2-VF-REFUSE
               EXIT PARAGRAPH
           END-IF
           IF TQ2-VF-KIND NOT = 0
               SUBTRACT 8 FROM TQ2-VF-KIND
               DIVIDE TQ2-VF-KIND BY 2 GIVING TQ2-VF-ALIGN
               MULTIPLY 2 BY TQ2-VF-ALIGN
           END-IF
           IF TQ2-VF-ILN = 0
               EXIT PARAGRAPH
           END-IF
           MOVE TQ2-UCCA-WORK (1:TQ2-VF-ILN)
               TO TQ2-VF-VALUE (1:TQ2-VF-ILN)
           IF TQ2-VF-COUNT = 0
               MOVE TQ2-VF-VALUE (1:TQ2-VF-ILN)
                   TO TQ2-VF-TEXT (1:TQ2-VF-ILN)
               MOVE TQ2-VF-ILN TO TQ2-VF-LEN
               EXIT PARAGRAPH
           END-IF
           MOVE 1 TO TQ2-VF-POS
           MOVE 0 TO TQ2-VF-HELD TQ2-VF-SIGNS
           PERFORM VARYING TQ2-VF-INDEX FROM 1 BY 1
                   UNTIL TQ2-VF-INDEX > TQ2-VF-COUNT
                      OR TQ2-VF-FAULT = "Y"
               PERFORM TQ2-VF-STEP
           END-PERFORM
           IF TQ2-VF-HELD > 0 AND TQ2-VF-FAULT = "N"
               MOVE TQ2-VF-HELD TO TQ2-VF-RUN
               MOVE "N" TO TQ2-VF-MARK
               PERFORM TQ2-VF-COPY-RUN
           END-IF
           IF TQ2-VF-SIGNS > 1 AND TQ2-VF-FAULT = "N"
               ADD 1 TO TQ2-VF-LEN
               MOVE TQ2-VF-MINUS TO TQ2-VF-TEXT (TQ2-VF-LEN:1)
           END-IF.
      *
      * TQ2-VF-STEP: one element of the edit table.
       TQ2-VF-STEP.
           IF TQ2-UPBK-B2 (TQ2-VF-INDEX) = 0
               MOVE TQ2-UPBK-B1 (TQ2-VF-INDEX) TO TQ2-VF-ELEMENT
           ELSE
               IF TQ2-UPBK-B1 (TQ2-VF-INDEX) = 0
                   MOVE TQ2-UPBK-B2 (TQ2-VF-INDEX) TO TQ2-VF-ELEMENT
               ELSE
                   MOVE TQ2-UPBK-B2 (TQ2-VF-INDEX) TO TQ2-VF-ELEMENT
                   MULTIPLY 256 BY TQ2-VF-ELEMENT
                   ADD TQ2-UPBK-B1 (TQ2-VF-INDEX) TO TQ2-VF-ELEMENT
               END-IF
           END-IF
           EVALUATE TRUE
               WHEN TQ2-VF-ELEMENT = 0
                   CONTINUE
               WHEN TQ2-VF-ELEMENT < 21
                   ADD TQ2-VF-ELEMENT TQ2-VF-HELD GIVING TQ2-VF-RUN
                   MOVE "N" TO TQ2-VF-MARK
                   PERFORM TQ2-VF-COPY-RUN
               WHEN TQ2-VF-ELEMENT < 41
                   ADD TQ2-VF-ELEMENT TQ2-VF-HELD GIVING TQ2-VF-RUN
                   SUBTRACT 20 FROM TQ2-VF-RUN
                   MOVE "T" TO TQ2-VF-MARK
                   PERFORM TQ2-VF-COPY-RUN
               WHEN TQ2-VF-ELEMENT < 61
                   ADD TQ2-VF-ELEMENT TQ2-VF-HELD GIVING TQ2-VF-RUN
                   SUBTRACT 40 FROM TQ2-VF-RUN
                   MOVE "L" TO TQ2-VF-MARK
                   PERFORM TQ2-VF-COPY-RUN
               WHEN TQ2-VF-ELEMENT = 61 OR TQ2-VF-ELEMENT = 62
                   ADD 1 TQ2-VF-HELD GIVING TQ2-VF-RUN
                   MOVE "N" TO TQ2-VF-MARK
                   PERFORM TQ2-VF-COPY-RUN
               WHEN TQ2-VF-ELEMENT = 63
                   ADD 20 TO TQ2-VF-HELD
               WHEN TQ2-VF-ELEMENT > 256 AND TQ2-VF-ELEMENT < 512
                   ADD 1 TO TQ2-VF-LEN
                   MOVE TQ2-UPBK-CHAR (TQ2-VF-INDEX)
                       TO TQ2-VF-TEXT (TQ2-VF-LEN:1)
               WHEN TQ2-VF-ELEMENT > 512 AND TQ2-VF-ELEMENT < 768
                   PERFORM TQ2-VF-SIGN
               WHEN OTHER
                   DISPLAY "report field edit: unknown edit element "
                       TQ2-VF-ELEMENT UPON SYSERR
                   PERFORM TQ2-VF-REFUSE
           END-EVALUATE.
      *
      * TQ2-VF-SIGN: the two sign characters. The item opens with its
      * sign ("+" or "-"): a positive or zero item prints the first
      * sign character before its digits, a negative one the second
      * after them (TQ2-VF-EDIT puts it there); the other place is
      * blank.
       TQ2-VF-SIGN.
           ADD 1 TO TQ2-VF-SIGNS
           IF TQ2-VF-SIGNS = 1
               MOVE TQ2-UPBK-CHAR (TQ2-VF-INDEX) TO TQ2-VF-PLUS
           ELSE
               MOVE TQ2-UPBK-CHAR (TQ2-VF-INDEX) TO TQ2-VF-MINUS
               ADD 1 TO TQ2-VF-LEN
               IF TQ2-VF-VALUE (TQ2-VF-POS:1) = "-"
                   MOVE SPACE TO TQ2-VF-TEXT (TQ2-VF-LEN:1)
               ELSE
                   MOVE TQ2-VF-PLUS TO TQ2-VF-TEXT (TQ2-VF-LEN:1)
                   MOVE SPACE TO TQ2-VF-MINUS
               END-IF
               ADD 1 TO TQ2-VF-POS
           END-IF.
      *
      * TQ2-VF-COPY-RUN: the next TQ2-VF-RUN positions of the item onto
      * the text, trimmed as TQ2-VF-MARK says ("T" trailing blanks, "L"
      * leading blanks); positions past the item are not there.
       TQ2-VF-COPY-RUN.
           MOVE 0 TO TQ2-VF-HELD
           MOVE TQ2-VF-POS TO TQ2-VF-FROM
           ADD TQ2-VF-RUN TO TQ2-VF-POS
           SUBTRACT 1 FROM TQ2-VF-POS GIVING TQ2-VF-TO
           IF TQ2-VF-TO > TQ2-VF-ILN
               MOVE TQ2-VF-ILN TO TQ2-VF-TO
           END-IF
           IF TQ2-VF-MARK = "T"
               PERFORM UNTIL TQ2-VF-TO < TQ2-VF-FROM
                   OR TQ2-VF-VALUE (TQ2-VF-TO:1) NOT = SPACE
                   SUBTRACT 1 FROM TQ2-VF-TO
               END-PERFORM
           END-IF
           IF TQ2-VF-MARK = "L"
               PERFORM UNTIL TQ2-VF-TO < TQ2-VF-FROM
                   OR TQ2-VF-VALUE (TQ2-VF-FROM:1) NOT = SPACE
                   ADD 1 TO TQ2-VF-FROM
               END-PERFORM
           END-IF
           IF TQ2-VF-TO < TQ2-VF-FROM
               EXIT PARAGRAPH
           END-IF
           SUBTRACT TQ2-VF-FROM FROM TQ2-VF-TO GIVING TQ2-VF-RUN
           ADD 1 TO TQ2-VF-RUN
           MOVE TQ2-VF-VALUE (TQ2-VF-FROM:TQ2-VF-RUN)
               TO TQ2-VF-TEXT (TQ2-VF-LEN + 1:TQ2-VF-RUN)
           ADD TQ2-VF-RUN TO TQ2-VF-LEN.
      *
      * TQ2-VF-PLACE-AT: TQ2-VF-START and TQ2-VF-LAST, the columns of
      * the text by its alignment on COLUMN-COUNTER, and TQ2-VF-WIDTH,
      * the line image's length.
       TQ2-VF-PLACE-AT.
           CALL "C$PARAMSIZE" USING TQ2-VF-IMAGE-PARM
               GIVING TQ2-VF-WIDTH
           MOVE TQ2-UCCA-COLUMN TO TQ2-VF-START
           EVALUATE TQ2-VF-ALIGN
               WHEN 2
                   SUBTRACT TQ2-VF-LEN FROM TQ2-VF-START
                   ADD 1 TO TQ2-VF-START
               WHEN 4
                   SUBTRACT 1 FROM TQ2-VF-LEN GIVING TQ2-VF-RUN
                   DIVIDE 2 INTO TQ2-VF-RUN
                   SUBTRACT TQ2-VF-RUN FROM TQ2-VF-START
           END-EVALUATE
           ADD TQ2-VF-START TQ2-VF-LEN GIVING TQ2-VF-LAST
           SUBTRACT 1 FROM TQ2-VF-LAST.
      *
       TQ2-VF-REFUSE.
           MOVE 16 TO RETURN-CODE
           MOVE "Y" TO TQ2-VF-FAULT.
