      * Paragraphs of the control-break routines.
      *
      * TQ2-CT-GATHER: reads the control table block (in the placement
      * the caller's cobc gave it), the tested controls and their sizes,
      * and finds the report's slot; TQ2-CT-MAY-ALLOCATE "Y" gives a
      * report without one a new slot. A fault is told on standard
      * error, sets RETURN-CODE 16 and TQ2-CT-FAULT "Y"; nothing is
      * changed then.
       TQ2-CT-GATHER.
           MOVE "N" TO TQ2-CT-FAULT
           SET TQ2-CT-PTR TO ADDRESS OF TQ2-CTB-AT0
           IF TQ2-CT-PTR NOT = TQ2-CT-LAST-BLOCK
               SET TQ2-CT-LAST-BLOCK TO TQ2-CT-PTR
               IF FUNCTION MOD (TQ2-CT-PTR-NUM, 4) = 0
                   MOVE "0" TO TQ2-CT-LAST-PLACEMENT
               ELSE
                   MOVE "2" TO TQ2-CT-LAST-PLACEMENT
               END-IF
           END-IF
           MOVE TQ2-CT-LAST-PLACEMENT TO TQ2-CT-PLACEMENT
           IF TQ2-CT-PLACEMENT = "0"
               MOVE TQ2-A0-CBK TO TQ2-CT-CBK
               MOVE TQ2-A0-CTC TO TQ2-CT-CTC
               MOVE TQ2-A0-CTA TO TQ2-CT-CTA
           ELSE
               SET TQ2-CT-PTR DOWN BY 2
               SET ADDRESS OF TQ2-CTB-AT2 TO TQ2-CT-PTR
               MOVE TQ2-A2-CBK TO TQ2-CT-CBK
               MOVE TQ2-A2-CTC TO TQ2-CT-CTC
               MOVE TQ2-A2-CTA TO TQ2-CT-CTA
           END-IF
           CALL "C$NARG" USING TQ2-CT-NARG
           MOVE TQ2-CT-NARG TO TQ2-CT-N
           SUBTRACT 1 FROM TQ2-CT-N
           IF TQ2-CT-N < 0 OR TQ2-CT-N > 40
               MOVE TQ2-CT-N TO TQ2-CT-SHOW
               DISPLAY "report control break: " TQ2-CT-SHOW
                   " controls handed over; at most 40 can be tested"
                   UPON SYSERR
               PERFORM TQ2-CT-REFUSE
               EXIT PARAGRAPH
           END-IF
           IF TQ2-CT-CTC = TQ2-CT-N
               MOVE 0 TO TQ2-CT-F
           ELSE
               MOVE 1 TO TQ2-CT-F
           END-IF
      *    N + 1 in a word of its own: an expression in the condition
      *    would be compared in decimal arithmetic at every call.
           MOVE TQ2-CT-N TO TQ2-CT-N1
           ADD 1 TO TQ2-CT-N1
           IF TQ2-CT-CTC < TQ2-CT-N OR TQ2-CT-CTC > TQ2-CT-N1
               MOVE TQ2-CT-CTC TO TQ2-CT-SHOW
               DISPLAY "report control break: the control table block"
                   " counts" TQ2-CT-SHOW " controls, which does not"
                   " match the controls handed over" UPON SYSERR
               PERFORM TQ2-CT-REFUSE
               EXIT PARAGRAPH
           END-IF
           SET TQ2-CT-ADDR (1) TO ADDRESS OF TQ2-CT-C1
           SET TQ2-CT-ADDR (2) TO ADDRESS OF TQ2-CT-C2
           SET TQ2-CT-ADDR (3) TO ADDRESS OF TQ2-CT-C3
           SET TQ2-CT-ADDR (4) TO ADDRESS OF TQ2-CT-C4
           SET TQ2-CT-ADDR (5) TO ADDRESS OF TQ2-CT-C5
           SET TQ2-CT-ADDR (6) TO ADDRESS OF TQ2-CT-C6
           SET TQ2-CT-ADDR (7) TO ADDRESS OF TQ2-CT-C7
           SET TQ2-CT-ADDR (8) TO ADDRESS OF TQ2-CT-C8
           SET TQ2-CT-ADDR (9) TO ADDRESS OF TQ2-CT-C9
           SET TQ2-CT-ADDR (10) TO ADDRESS OF TQ2-CT-C10
           SET TQ2-CT-ADDR (11) TO ADDRESS OF TQ2-CT-C11
           SET TQ2-CT-ADDR (12) TO ADDRESS OF TQ2-CT-C12
           SET TQ2-CT-ADDR (13) TO ADDRESS OF TQ2-CT-C13
           SET TQ2-CT-ADDR (14) TO ADDRESS OF TQ2-CT-C14
           SET TQ2-CT-ADDR (15) TO ADDRESS OF TQ2-CT-C15
           SET TQ2-CT-ADDR (16) TO ADDRESS OF TQ2-CT-C16
           SET TQ2-CT-ADDR (17) TO ADDRESS OF TQ2-CT-C17
           SET TQ2-CT-ADDR (18) TO ADDRESS OF TQ2-CT-C18
           SET TQ2-CT-ADDR (19) TO ADDRESS OF TQ2-CT-C19
           SET TQ2-CT-ADDR (20) TO ADDRESS OF TQ2-CT-C20
           SET TQ2-CT-ADDR (21) TO ADDRESS OF TQ2-CT-C21
           SET TQ2-CT-ADDR (22) TO ADDRESS OF TQ2-CT-C22
           SET TQ2-CT-ADDR (23) TO ADDRESS OF TQ2-CT-C23
           SET TQ2-CT-ADDR (24) TO ADDRESS OF TQ2-CT-C24
           SET TQ2-CT-ADDR (25) TO ADDRESS OF TQ2-CT-C25
           SET TQ2-CT-ADDR (26) TO ADDRESS OF TQ2-CT-C26
           SET TQ2-CT-ADDR (27) TO ADDRESS OF TQ2-CT-C27
           SET TQ2-CT-ADDR (28) TO ADDRESS OF TQ2-CT-C28
           SET TQ2-CT-ADDR (29) TO ADDRESS OF TQ2-CT-C29
           SET TQ2-CT-ADDR (30) TO ADDRESS OF TQ2-CT-C30
           SET TQ2-CT-ADDR (31) TO ADDRESS OF TQ2-CT-C31
           SET TQ2-CT-ADDR (32) TO ADDRESS OF TQ2-CT-C32
           SET TQ2-CT-ADDR (33) TO ADDRESS OF TQ2-CT-C33
           SET TQ2-CT-ADDR (34) TO ADDRESS OF TQ2-CT-C34
           SET TQ2-CT-ADDR (35) TO ADDRESS OF TQ2-CT-C35
           SET TQ2-CT-ADDR (36) TO ADDRESS OF TQ2-CT-C36
           SET TQ2-CT-ADDR (37) TO ADDRESS OF TQ2-CT-C37
           SET TQ2-CT-ADDR (38) TO ADDRESS OF TQ2-CT-C38
           SET TQ2-CT-ADDR (39) TO ADDRESS OF TQ2-CT-C39
           SET TQ2-CT-ADDR (40) TO ADDRESS OF TQ2-CT-C40
           MOVE 0 TO TQ2-CT-TOTAL
           MOVE 1 TO TQ2-CT-PARM
           PERFORM VARYING TQ2-CT-I FROM 1 BY 1
                   UNTIL TQ2-CT-I > TQ2-CT-N
               ADD 1 TO TQ2-CT-PARM
      *        The size comes back in RETURN-CODE and is added into
      *        the cleared word: cobc adds native words in place, while
      *        GIVING or a MOVE from RETURN-CODE would store it through
      *        its generic move at every call.
               CALL "C$PARAMSIZE" USING TQ2-CT-PARM
               MOVE 0 TO TQ2-CT-SIZE (TQ2-CT-I)
               ADD RETURN-CODE TO TQ2-CT-SIZE (TQ2-CT-I)
               ADD TQ2-CT-SIZE (TQ2-CT-I) TO TQ2-CT-TOTAL
           END-PERFORM
           MOVE 0 TO RETURN-CODE
      *    The pool's end after a new slot, summed in a native word:
      *    an expression would make every call set up decimal work
      *    areas.
           IF TQ2-CT-CTA = 0 AND TQ2-CT-MAY-ALLOCATE = "Y"
               MOVE TQ2-CT-POOL-USED TO TQ2-CT-END
               ADD TQ2-CT-TOTAL TO TQ2-CT-END
               ADD TQ2-CT-TOTAL TO TQ2-CT-END
               IF TQ2-CT-SLOTS >= 512
                       OR TQ2-CT-END > LENGTH OF TQ2-CT-POOL
                   DISPLAY "report control break: no room is left for"
                       " the control values of another report"
                       UPON SYSERR
                   PERFORM TQ2-CT-REFUSE
                   EXIT PARAGRAPH
               END-IF
               ADD 1 TO TQ2-CT-SLOTS
               MOVE TQ2-CT-SLOTS TO TQ2-CT-CTA
               MOVE TQ2-CT-N TO TQ2-CT-S-COUNT (TQ2-CT-CTA)
               MOVE TQ2-CT-POOL-USED TO TQ2-CT-S-START (TQ2-CT-CTA)
               ADD 1 TO TQ2-CT-S-START (TQ2-CT-CTA)
               MOVE TQ2-CT-TOTAL TO TQ2-CT-S-LENGTH (TQ2-CT-CTA)
               MOVE TQ2-CT-TOTAL TO TQ2-CT-S-CAP (TQ2-CT-CTA)
               PERFORM VARYING TQ2-CT-I FROM 1 BY 1
                       UNTIL TQ2-CT-I > TQ2-CT-N
                   MOVE TQ2-CT-SIZE (TQ2-CT-I)
                       TO TQ2-CT-S-OSIZE (TQ2-CT-CTA, TQ2-CT-I)
               END-PERFORM
               MOVE TQ2-CT-END TO TQ2-CT-POOL-USED
           END-IF
           IF TQ2-CT-CTA < 1 OR TQ2-CT-CTA > TQ2-CT-SLOTS
               MOVE TQ2-CT-CTA TO TQ2-CT-SHOW
               DISPLAY "report control break: control value slot"
                   TQ2-CT-SHOW " is unknown" UPON SYSERR
               PERFORM TQ2-CT-REFUSE
               EXIT PARAGRAPH
           END-IF
           IF TQ2-CT-S-COUNT (TQ2-CT-CTA) NOT = TQ2-CT-N
               MOVE TQ2-CT-CTA TO TQ2-CT-SHOW
               DISPLAY "report control break: the controls handed over"
                   " differ in number from those of slot"
                   TQ2-CT-SHOW UPON SYSERR
               PERFORM TQ2-CT-REFUSE
               EXIT PARAGRAPH
           END-IF
      *    Controls grown past the slot's areas (a group with OCCURS
      *    DEPENDING whose count rose): the slot moves to new areas at
      *    the pool's end, taking the values of the last break along.
           IF TQ2-CT-TOTAL > TQ2-CT-S-CAP (TQ2-CT-CTA)
               MOVE TQ2-CT-POOL-USED TO TQ2-CT-END
               ADD TQ2-CT-TOTAL TO TQ2-CT-END
               ADD TQ2-CT-TOTAL TO TQ2-CT-END
               IF TQ2-CT-END > LENGTH OF TQ2-CT-POOL
                   DISPLAY "report control break: no room is left for"
                       " the grown control values of a report"
                       UPON SYSERR
                   PERFORM TQ2-CT-REFUSE
                   EXIT PARAGRAPH
               END-IF
               MOVE TQ2-CT-S-LENGTH (TQ2-CT-CTA) TO TQ2-CT-MOVED
               IF TQ2-CT-MOVED > 0
                   MOVE TQ2-CT-POOL (TQ2-CT-S-START (TQ2-CT-CTA):
                       TQ2-CT-MOVED)
                       TO TQ2-CT-POOL (TQ2-CT-POOL-USED + 1:
                       TQ2-CT-MOVED)
               END-IF
               MOVE TQ2-CT-POOL-USED TO TQ2-CT-S-START (TQ2-CT-CTA)
               ADD 1 TO TQ2-CT-S-START (TQ2-CT-CTA)
               MOVE TQ2-CT-TOTAL TO TQ2-CT-S-CAP (TQ2-CT-CTA)
               MOVE TQ2-CT-END TO TQ2-CT-POOL-USED
           END-IF
           MOVE TQ2-CT-S-START (TQ2-CT-CTA) TO TQ2-CT-OLD
           MOVE TQ2-CT-OLD TO TQ2-CT-NEW
           ADD TQ2-CT-S-CAP (TQ2-CT-CTA) TO TQ2-CT-NEW.
      *
      * TQ2-CT-REFUSE: the call changes nothing.
       TQ2-CT-REFUSE.
           MOVE "Y" TO TQ2-CT-FAULT
           MOVE 16 TO RETURN-CODE.
      *
      * TQ2-CT-PUT-BACK: the break level and the slot into the caller's
      * control table block.
       TQ2-CT-PUT-BACK.
           IF TQ2-CT-PLACEMENT = "0"
               MOVE TQ2-CT-CBK TO TQ2-A0-CBK
               MOVE TQ2-CT-CTA TO TQ2-A0-CTA
           ELSE
               MOVE TQ2-CT-CBK TO TQ2-A2-CBK
               MOVE TQ2-CT-CTA TO TQ2-A2-CTA
           END-IF.
      *
      * TQ2-CT-TAKE-VALUES: the controls' current values into the slot's
      * current area.
       TQ2-CT-TAKE-VALUES.
           MOVE TQ2-CT-NEW TO TQ2-CT-AT
           PERFORM VARYING TQ2-CT-I FROM 1 BY 1
                   UNTIL TQ2-CT-I > TQ2-CT-N
               SET ADDRESS OF TQ2-CT-VALUE TO TQ2-CT-ADDR (TQ2-CT-I)
               MOVE TQ2-CT-VALUE (1:TQ2-CT-SIZE (TQ2-CT-I))
                   TO TQ2-CT-POOL (TQ2-CT-AT:TQ2-CT-SIZE (TQ2-CT-I))
               ADD TQ2-CT-SIZE (TQ2-CT-I) TO TQ2-CT-AT
           END-PERFORM.
      *
      * TQ2-CT-PUT-VALUES: the values of the slot's area starting at
      * TQ2-CT-FROM, laid out in the sizes of the last break, into the
      * controls, byte for byte; a value shorter than its control's
      * present size is followed by spaces, a longer one is cut.
       TQ2-CT-PUT-VALUES.
           MOVE TQ2-CT-FROM TO TQ2-CT-AT
           PERFORM VARYING TQ2-CT-I FROM 1 BY 1
                   UNTIL TQ2-CT-I > TQ2-CT-N
               SET ADDRESS OF TQ2-CT-VALUE TO TQ2-CT-ADDR (TQ2-CT-I)
               MOVE TQ2-CT-S-OSIZE (TQ2-CT-CTA, TQ2-CT-I)
                   TO TQ2-CT-MOVED
               IF TQ2-CT-MOVED > TQ2-CT-SIZE (TQ2-CT-I)
                   MOVE TQ2-CT-SIZE (TQ2-CT-I) TO TQ2-CT-MOVED
               END-IF
               IF TQ2-CT-MOVED > 0
                   MOVE TQ2-CT-POOL (TQ2-CT-AT:TQ2-CT-MOVED)
                       TO TQ2-CT-VALUE (1:TQ2-CT-MOVED)
               END-IF
               IF TQ2-CT-MOVED < TQ2-CT-SIZE (TQ2-CT-I)
                   MOVE SPACES TO TQ2-CT-VALUE (TQ2-CT-MOVED + 1:
                       TQ2-CT-SIZE (TQ2-CT-I) - TQ2-CT-MOVED)
               END-IF
               ADD TQ2-CT-S-OSIZE (TQ2-CT-CTA, TQ2-CT-I) TO TQ2-CT-AT
           END-PERFORM.
      *
      * TQ2-CT-KEEP-CURRENT: the current values become those of the last
      * break.
       TQ2-CT-KEEP-CURRENT.
           IF TQ2-CT-TOTAL > 0
               MOVE TQ2-CT-POOL (TQ2-CT-NEW:TQ2-CT-TOTAL)
                   TO TQ2-CT-POOL (TQ2-CT-OLD:TQ2-CT-TOTAL)
           END-IF
           MOVE TQ2-CT-TOTAL TO TQ2-CT-S-LENGTH (TQ2-CT-CTA)
           PERFORM VARYING TQ2-CT-I FROM 1 BY 1
                   UNTIL TQ2-CT-I > TQ2-CT-N
               MOVE TQ2-CT-SIZE (TQ2-CT-I)
                   TO TQ2-CT-S-OSIZE (TQ2-CT-CTA, TQ2-CT-I)
           END-PERFORM.
