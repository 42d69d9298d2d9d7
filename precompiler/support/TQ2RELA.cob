      * Repeated groups waiting side by side. The request in the repeat
      * control says what to do: 5 or 8 store the line image handed
      * over as the next line of the repetition being filled (the
      * lines of one repetition are stored one after another, each with
      * its repetition number and length, in the repeat control's
      * waiting area); 7 ends a set and hands back, in the item handed
      * over, the most lines one repetition holds; 9 moves the waiting
      * lines to the page in hand (after a page advance): the first of
      * them to LINE-COUNTER, the others after it as they lay; 2 hands
      * back the
      * next merged line in the common line record: line k of every
      * waiting repetition r, its non-blank characters moved right by
      * (r - 1) times the columns between repetitions. Each stored line
      * keeps LINE-COUNTER as it was when the line was handed over, and
      * the merged line k puts back that of the last repetition holding
      * a line k, so that line k of the set is printed on its own line,
      * on the page the set's last repetition began when it did not fit
      * on the page of the first. With the last merged line the request
      * becomes 0 and the waiting area is empty. For a file with a
      * handler or another device the merged line's length goes into
      * the report control area's line size.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. TQ2RELA.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       01  TQ2-RL-WORK.
           05  TQ2-RL-NARG            BINARY-LONG.
           05  TQ2-RL-PARM            BINARY-LONG.
           05  TQ2-RL-SIZE            BINARY-LONG.
           05  TQ2-RL-WORDS           BINARY-LONG.
           05  TQ2-RL-AT              BINARY-LONG.
           05  TQ2-RL-REP             BINARY-LONG.
           05  TQ2-RL-INDEX           BINARY-LONG.
           05  TQ2-RL-MOST            BINARY-LONG.
           05  TQ2-RL-LINE            BINARY-LONG.
           05  TQ2-RL-SHIFT           BINARY-LONG.
           05  TQ2-RL-COL             BINARY-LONG.
           05  TQ2-RL-TO              BINARY-LONG.
           05  TQ2-RL-WIDTH           BINARY-LONG.
           05  TQ2-RL-USED            BINARY-LONG.
           05  TQ2-RL-LINE-NO         BINARY-LONG.
           05  TQ2-RL-MORE            PIC X.
           05  TQ2-RL-PTR             USAGE POINTER.
           05  TQ2-RL-PTR-NUM REDEFINES TQ2-RL-PTR
                                      BINARY-DOUBLE UNSIGNED.
       LINKAGE SECTION.
       01  TQ2-RL-RCR                 PIC X(20).
       01  TQ2-RL-REB-ARG             PIC X(24).
       01  TQ2-RL-REB.
           COPY TQ2RREB REPLACING ==:T:== BY ==TQ2-RB==.
       01  TQ2-RL-HANDLER.
           COPY TQ2RRCAH REPLACING ==:T:== BY ==TQ2-RH==.
       01  TQ2-RL-UNIT-FORM.
           COPY TQ2RRCAU REPLACING ==:T:== BY ==TQ2-RU==.
       01  TQ2-RL-IMAGE               PIC X(65535).
       01  TQ2-RL-LINE-IN             PIC X(65535).
       COPY TQ2UCLD.
       COPY TQ2UREQ.
       01  TQ2-RL-ENTRY.
           05  TQ2-RL-E-REP           PIC S9(4) COMP-5.
           05  TQ2-RL-E-LINE          PIC S9(4) COMP-5.
           05  TQ2-RL-E-LEN           PIC S9(9) COMP-5.
           05  TQ2-RL-E-DATA          PIC X(65535).
       PROCEDURE DIVISION USING TQ2-RL-RCR TQ2-RL-REB-ARG TQ2-RL-IMAGE.
       TQ2-RL-MAIN.
           CALL "C$NARG" USING TQ2-RL-NARG
           IF TQ2-RL-NARG NOT = 3
               DISPLAY "repeated groups: the report control area, the"
                   " repeat control and a line or item are needed"
                   UPON SYSERR
               MOVE 16 TO RETURN-CODE
               GOBACK
           END-IF
           SET ADDRESS OF TQ2-RL-REB TO ADDRESS OF TQ2-RL-REB-ARG
           MOVE 2 TO TQ2-RL-PARM
           CALL "C$PARAMSIZE" USING TQ2-RL-PARM GIVING TQ2-RL-SIZE
           SUBTRACT 24 FROM TQ2-RL-SIZE
           DIVIDE 4 INTO TQ2-RL-SIZE
           IF TQ2-RB-LB > TQ2-RL-SIZE OR TQ2-RB-US > TQ2-RB-LB
               DISPLAY "repeated groups: the waiting area's word counts"
                   " do not fit the repeat control" UPON SYSERR
               MOVE 16 TO RETURN-CODE
               GOBACK
           END-IF
           EVALUATE TQ2-RB-DI
               WHEN 5
               WHEN 8
                   PERFORM TQ2-RL-STORE
               WHEN 7
                   PERFORM TQ2-RL-COUNT-LINES
                   SET ADDRESS OF TQ2-UTMP TO ADDRESS OF TQ2-RL-IMAGE
                   MOVE TQ2-RL-MOST TO TQ2-UTMP
               WHEN 9
                   PERFORM TQ2-RL-RELOCATE
               WHEN 2
                   PERFORM TQ2-RL-MERGE
               WHEN OTHER
                   DISPLAY "repeated groups: unknown request "
                       TQ2-RB-DI UPON SYSERR
                   MOVE 16 TO RETURN-CODE
           END-EVALUATE
           GOBACK.
      *
      * TQ2-RL-ALIGN: TQ2-RL-PTR at the first 4-byte item of the
      * report control area, which cobc puts after 2 bytes of slack
      * when the area starts 2 past a multiple of 4.
       TQ2-RL-ALIGN.
           IF FUNCTION MOD (TQ2-RL-PTR-NUM, 4) NOT = 0
               SET TQ2-RL-PTR UP BY 2
           END-IF.
      *
      * TQ2-RL-CONTROL-AREA: the report control area in the form its
      * file kind gives it (the unit form holds LINE-COUNTER first).
       TQ2-RL-CONTROL-AREA.
           SET TQ2-RL-PTR TO ADDRESS OF TQ2-RL-RCR
           PERFORM TQ2-RL-ALIGN
           SET ADDRESS OF TQ2-RL-HANDLER TO TQ2-RL-PTR
           SET ADDRESS OF TQ2-RL-UNIT-FORM TO TQ2-RL-PTR.
      *
      * TQ2-RL-LINE-COUNTER: LINE-COUNTER of the report.
       TQ2-RL-LINE-COUNTER.
           PERFORM TQ2-RL-CONTROL-AREA
           IF TQ2-RB-FT = 0
               MOVE TQ2-RU-LCT TO TQ2-RL-LINE-NO
           ELSE
               MOVE TQ2-RH-LCT TO TQ2-RL-LINE-NO
           END-IF.
      *
      * TQ2-RL-STORE: the line image, without its trailing blanks, as
      * the next line of the repetition being filled. A line record
      * and the common line record come with their head: the width
      * (one more in the unit form) and a flag word (256 in the common
      * line record), both small binary numbers, which no line text
      * begins with; the line follows the head. An item of low values
      * (the positioning of a line that prints nothing) is a blank line.
       TQ2-RL-STORE.
           MOVE 3 TO TQ2-RL-PARM
           CALL "C$PARAMSIZE" USING TQ2-RL-PARM GIVING TQ2-RL-USED
           SET ADDRESS OF TQ2-RL-LINE-IN TO ADDRESS OF TQ2-RL-IMAGE
           IF TQ2-RL-USED > LENGTH OF TQ2-UCLD-HEAD
               SET ADDRESS OF TQ2-UCLD TO ADDRESS OF TQ2-RL-IMAGE
               SUBTRACT LENGTH OF TQ2-UCLD-HEAD FROM TQ2-RL-USED
                   GIVING TQ2-RL-WIDTH
               IF TQ2-UCLD-WIDTH > 0
                       AND TQ2-UCLD-WIDTH NOT > TQ2-RL-WIDTH + 1
                       AND TQ2-UCLD-MARK NOT < 0
                       AND TQ2-UCLD-MARK < 8192
                   SET ADDRESS OF TQ2-RL-LINE-IN
                       TO ADDRESS OF TQ2-UCLD-LINE
                   MOVE FUNCTION MIN (TQ2-UCLD-WIDTH, TQ2-RL-WIDTH)
                       TO TQ2-RL-USED
               END-IF
           END-IF
           PERFORM UNTIL TQ2-RL-USED < 1
                   OR (TQ2-RL-LINE-IN (TQ2-RL-USED:1) NOT = SPACE
                   AND TQ2-RL-LINE-IN (TQ2-RL-USED:1) NOT = LOW-VALUE)
               SUBTRACT 1 FROM TQ2-RL-USED
           END-PERFORM
           ADD 3 TQ2-RL-USED GIVING TQ2-RL-WORDS
           DIVIDE 4 INTO TQ2-RL-WORDS
           ADD 2 TO TQ2-RL-WORDS
           IF TQ2-RB-US + TQ2-RL-WORDS > TQ2-RB-LB
               DISPLAY "repeated groups: the waiting lines fill the"
                   " waiting area" UPON SYSERR
               MOVE 16 TO RETURN-CODE
               EXIT PARAGRAPH
           END-IF
           MOVE TQ2-RB-US TO TQ2-RL-AT
           PERFORM TQ2-RL-ENTRY-AT
           PERFORM TQ2-RL-LINE-COUNTER
           MOVE TQ2-RB-COUNTER TO TQ2-RL-E-REP
           MOVE TQ2-RL-LINE-NO TO TQ2-RL-E-LINE
           MOVE TQ2-RL-USED TO TQ2-RL-E-LEN
           IF TQ2-RL-USED > 0
               MOVE TQ2-RL-LINE-IN (1:TQ2-RL-USED)
                   TO TQ2-RL-E-DATA (1:TQ2-RL-USED)
           END-IF
           ADD TQ2-RL-WORDS TO TQ2-RB-US.
      *
      * TQ2-RL-ENTRY-AT: the stored line at word TQ2-RL-AT (from 0).
       TQ2-RL-ENTRY-AT.
           SET TQ2-RL-PTR TO ADDRESS OF TQ2-RB-DA
           MULTIPLY 4 BY TQ2-RL-AT GIVING TQ2-RL-COL
           SET TQ2-RL-PTR UP BY TQ2-RL-COL
           SET ADDRESS OF TQ2-RL-ENTRY TO TQ2-RL-PTR.
      *
      * TQ2-RL-NEXT-ENTRY: from the stored line in hand to the next;
      * TQ2-RL-INDEX numbers the lines of one repetition from 1.
       TQ2-RL-NEXT-ENTRY.
           IF TQ2-RL-E-REP NOT = TQ2-RL-REP
               MOVE TQ2-RL-E-REP TO TQ2-RL-REP
               MOVE 0 TO TQ2-RL-INDEX
           END-IF
           ADD 1 TO TQ2-RL-INDEX
           IF TQ2-RL-INDEX > TQ2-RL-MOST
               MOVE TQ2-RL-INDEX TO TQ2-RL-MOST
           END-IF
           ADD 3 TQ2-RL-E-LEN GIVING TQ2-RL-WORDS
           DIVIDE 4 INTO TQ2-RL-WORDS
           ADD 2 TO TQ2-RL-WORDS.
      *
      * TQ2-RL-COUNT-LINES: TQ2-RL-MOST, the most lines one waiting
      * repetition holds.
       TQ2-RL-COUNT-LINES.
           MOVE 0 TO TQ2-RL-AT TQ2-RL-MOST TQ2-RL-REP
           PERFORM UNTIL TQ2-RL-AT NOT < TQ2-RB-US
               PERFORM TQ2-RL-ENTRY-AT
               PERFORM TQ2-RL-NEXT-ENTRY
               ADD TQ2-RL-WORDS TO TQ2-RL-AT
           END-PERFORM.
      *
      * TQ2-RL-RELOCATE: every stored line moves by the distance from
      * the first line of the waiting area to LINE-COUNTER.
       TQ2-RL-RELOCATE.
           PERFORM TQ2-RL-LINE-COUNTER
           MOVE 0 TO TQ2-RL-AT TQ2-RL-LINE TQ2-RL-REP
           PERFORM UNTIL TQ2-RL-AT NOT < TQ2-RB-US
               PERFORM TQ2-RL-ENTRY-AT
               PERFORM TQ2-RL-NEXT-ENTRY
               IF TQ2-RL-E-LINE > 0 AND (TQ2-RL-LINE = 0
                       OR TQ2-RL-E-LINE < TQ2-RL-LINE)
                   MOVE TQ2-RL-E-LINE TO TQ2-RL-LINE
               END-IF
               ADD TQ2-RL-WORDS TO TQ2-RL-AT
           END-PERFORM
           IF TQ2-RL-LINE = 0
               EXIT PARAGRAPH
           END-IF
           SUBTRACT TQ2-RL-LINE FROM TQ2-RL-LINE-NO GIVING TQ2-RL-SHIFT
           MOVE 0 TO TQ2-RL-AT TQ2-RL-REP
           PERFORM UNTIL TQ2-RL-AT NOT < TQ2-RB-US
               PERFORM TQ2-RL-ENTRY-AT
               PERFORM TQ2-RL-NEXT-ENTRY
               IF TQ2-RL-E-LINE > 0
                   ADD TQ2-RL-SHIFT TO TQ2-RL-E-LINE
               END-IF
               ADD TQ2-RL-WORDS TO TQ2-RL-AT
           END-PERFORM.
      *
      * TQ2-RL-MERGE: the next merged line into the common line record.
       TQ2-RL-MERGE.
           MOVE 3 TO TQ2-RL-PARM
           CALL "C$PARAMSIZE" USING TQ2-RL-PARM GIVING TQ2-RL-WIDTH
           SET ADDRESS OF TQ2-UCLD TO ADDRESS OF TQ2-RL-IMAGE
           SUBTRACT LENGTH OF TQ2-UCLD-HEAD FROM TQ2-RL-WIDTH
           IF TQ2-UCLD-WIDTH > 0 AND TQ2-UCLD-WIDTH < TQ2-RL-WIDTH
               MOVE TQ2-UCLD-WIDTH TO TQ2-RL-WIDTH
           END-IF
           IF TQ2-RL-WIDTH < 1
               DISPLAY "repeated groups: the common line record holds"
                   " no line" UPON SYSERR
               MOVE 16 TO RETURN-CODE
               EXIT PARAGRAPH
           END-IF
           MOVE SPACES TO TQ2-UCLD-LINE (1:TQ2-RL-WIDTH)
           ADD 1 TO TQ2-RB-WK GIVING TQ2-RL-LINE
           MOVE 0 TO TQ2-RL-AT TQ2-RL-MOST TQ2-RL-REP TQ2-RL-USED
               TQ2-RL-LINE-NO
           PERFORM UNTIL TQ2-RL-AT NOT < TQ2-RB-US
               PERFORM TQ2-RL-ENTRY-AT
               PERFORM TQ2-RL-NEXT-ENTRY
               IF TQ2-RL-INDEX = TQ2-RL-LINE
                   PERFORM TQ2-RL-OVERLAY
                   IF TQ2-RL-E-LINE > 0 OR TQ2-RL-LINE-NO = 0
                       MOVE TQ2-RL-E-LINE TO TQ2-RL-LINE-NO
                   END-IF
               END-IF
               ADD TQ2-RL-WORDS TO TQ2-RL-AT
           END-PERFORM
           PERFORM TQ2-RL-CONTROL-AREA
           IF TQ2-RL-LINE-NO > 0
               IF TQ2-RB-FT = 0
                   MOVE TQ2-RL-LINE-NO TO TQ2-RU-LCT
               ELSE
                   MOVE TQ2-RL-LINE-NO TO TQ2-RH-LCT
               END-IF
           END-IF
           IF TQ2-RL-MOST > TQ2-RL-LINE
               MOVE TQ2-RL-LINE TO TQ2-RB-WK
           ELSE
               MOVE 0 TO TQ2-RB-DI TQ2-RB-WK TQ2-RB-US
           END-IF
           IF TQ2-RB-FT NOT = 0
               MOVE TQ2-RL-USED TO TQ2-RH-LSZ
           END-IF.
      *
      * TQ2-RL-OVERLAY: the non-blank characters of the stored line in
      * hand, moved right by its repetition's place; characters that
      * would pass the line are left out.
       TQ2-RL-OVERLAY.
           SUBTRACT 1 FROM TQ2-RL-E-REP GIVING TQ2-RL-SHIFT
           IF TQ2-RL-SHIFT < 0
               MOVE 0 TO TQ2-RL-SHIFT
           END-IF
           MULTIPLY TQ2-RB-CW BY TQ2-RL-SHIFT
           PERFORM VARYING TQ2-RL-COL FROM 1 BY 1
                   UNTIL TQ2-RL-COL > TQ2-RL-E-LEN
               ADD TQ2-RL-COL TQ2-RL-SHIFT GIVING TQ2-RL-TO
               IF TQ2-RL-TO > TQ2-RL-WIDTH
                   EXIT PERFORM
               END-IF
               IF TQ2-RL-E-DATA (TQ2-RL-COL:1) NOT = SPACE
                   MOVE TQ2-RL-E-DATA (TQ2-RL-COL:1)
                       TO TQ2-UCLD-LINE (TQ2-RL-TO:1)
                   IF TQ2-RL-TO > TQ2-RL-USED
                       MOVE TQ2-RL-TO TO TQ2-RL-USED
                   END-IF
               END-IF
           END-PERFORM.
