      * Control-break compare: called at every control-break test with
      * the report's control table block and its tested controls. Keeps
      * the controls' current values; with the break level at -1 (first
      * test after INITIATE) they become the values of the last break,
      * at -2 (TERMINATE) the level stays; else the level becomes the
      * number of the most major control that changed (FINAL counted as
      * control 1 when the report has it), or 0. The controls are
      * compared where they stand with the values of the last break, and
      * their values are kept only when one changed: without a break the
      * kept current values are read by no routine before the next
      * compare takes them again, and most tests find no break.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. TQ2CTCP.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       COPY TQ2CBSTA.
       LINKAGE SECTION.
       COPY TQ2CBLNK.
       COPY TQ2CBPRM.
       TQ2-CT-MAIN.
           MOVE "Y" TO TQ2-CT-MAY-ALLOCATE
           PERFORM TQ2-CT-GATHER
           IF TQ2-CT-FAULT = "Y"
               GOBACK
           END-IF
           EVALUATE TQ2-CT-CBK
               WHEN -1
                   PERFORM TQ2-CT-TAKE-VALUES
                   PERFORM TQ2-CT-KEEP-CURRENT
               WHEN -2
                   PERFORM TQ2-CT-TAKE-VALUES
               WHEN OTHER
                   MOVE 0 TO TQ2-CT-CBK
                   MOVE TQ2-CT-OLD TO TQ2-CT-AT
                   PERFORM VARYING TQ2-CT-I FROM 1 BY 1
                           UNTIL TQ2-CT-I > TQ2-CT-N
                              OR TQ2-CT-CBK NOT = 0
                       SET ADDRESS OF TQ2-CT-VALUE
                           TO TQ2-CT-ADDR (TQ2-CT-I)
      *                A control whose size changed since the last break
      *                (OCCURS DEPENDING) has changed its value.
                       IF TQ2-CT-SIZE (TQ2-CT-I) NOT =
                               TQ2-CT-S-OSIZE (TQ2-CT-CTA, TQ2-CT-I)
                           MOVE TQ2-CT-F TO TQ2-CT-CBK
                           ADD TQ2-CT-I TO TQ2-CT-CBK
                       ELSE
                         IF TQ2-CT-VALUE (1:TQ2-CT-SIZE (TQ2-CT-I))
                             NOT = TQ2-CT-POOL (TQ2-CT-AT:
                               TQ2-CT-SIZE (TQ2-CT-I))
                           MOVE TQ2-CT-F TO TQ2-CT-CBK
                           ADD TQ2-CT-I TO TQ2-CT-CBK
                         END-IF
                       END-IF
                       ADD TQ2-CT-S-OSIZE (TQ2-CT-CTA, TQ2-CT-I)
                           TO TQ2-CT-AT
                   END-PERFORM
                   IF TQ2-CT-CBK NOT = 0
                       PERFORM TQ2-CT-TAKE-VALUES
                   END-IF
           END-EVALUATE
           PERFORM TQ2-CT-PUT-BACK
           GOBACK.
       COPY TQ2CBGET.
