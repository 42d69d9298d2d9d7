      * TQ2-EF-FORM: the escape form of a DEFERRED printer file that
      * begins at TQ2-EF-AT of TQ2-EF-TEXT (TQ2-EF-LENGTH bytes
      * long), as the precompiler writes it into a line: ESC ":" name
      * "::" chooses the printer (kind "1"), ESC ":" names ">" begins
      * styles ("2"), ESC ":<" ends them ("3"). TQ2-EF-END is its last
      * byte, 0 when no whole form begins there.
       TQ2-EF-FORM.
           MOVE 0 TO TQ2-EF-END
           IF TQ2-EF-AT + 2 > TQ2-EF-LENGTH
               EXIT PARAGRAPH
           END-IF
           IF TQ2-EF-TEXT (TQ2-EF-AT:2) NOT = X"1B3A"
               EXIT PARAGRAPH
           END-IF
           IF TQ2-EF-TEXT (TQ2-EF-AT + 2:1) = "<"
               COMPUTE TQ2-EF-END = TQ2-EF-AT + 2
               MOVE "3" TO TQ2-EF-KIND
               EXIT PARAGRAPH
           END-IF
           PERFORM VARYING TQ2-EF-SCAN FROM TQ2-EF-AT BY 1
                   UNTIL TQ2-EF-SCAN > TQ2-EF-LENGTH
               IF TQ2-EF-TEXT (TQ2-EF-SCAN:1) = ">"
                   MOVE TQ2-EF-SCAN TO TQ2-EF-END
                   MOVE "2" TO TQ2-EF-KIND
                   EXIT PARAGRAPH
               END-IF
               IF TQ2-EF-SCAN < TQ2-EF-LENGTH
                   IF TQ2-EF-TEXT (TQ2-EF-SCAN:2) = "::"
                       COMPUTE TQ2-EF-END = TQ2-EF-SCAN + 1
                       MOVE "1" TO TQ2-EF-KIND
                       EXIT PARAGRAPH
                   END-IF
               END-IF
           END-PERFORM.
