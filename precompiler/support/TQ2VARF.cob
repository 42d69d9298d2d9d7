      * Variable field move: the item edited into the column area's
      * work field is edited by the field's edit table (or taken as it
      * stands with the zero item) and goes into the line image at
      * COLUMN-COUNTER, starting, ending or centred there as the table
      * says; COLUMN-COUNTER then holds its last column. The uncounted
      * bytes before it (TQ2-UCCA-FCT: printer codes, shift bytes) take
      * no columns, so the text goes that many bytes further into the
      * image. A text that would go past either end of the image is not
      * written and COLUMN-COUNTER stays (this call has no report
      * control area).
       IDENTIFICATION DIVISION.
       PROGRAM-ID. TQ2VARF.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       COPY TQ2VFWS.
       LINKAGE SECTION.
       COPY TQ2UCCA.
       COPY TQ2UPBK.
       01  TQ2-VF-IMAGE           PIC X(65535).
       PROCEDURE DIVISION USING TQ2-UCCA TQ2-UPBK TQ2-VF-IMAGE.
       TQ2-VF-MAIN.
           CALL "C$NARG" USING TQ2-VF-NARG
           IF TQ2-VF-NARG NOT = 3
               DISPLAY "variable field move: the column area, the edit"
                   " table and the line image are needed" UPON SYSERR
               MOVE 16 TO RETURN-CODE
               GOBACK
           END-IF
           MOVE 2 TO TQ2-VF-TABLE-PARM
           MOVE 3 TO TQ2-VF-IMAGE-PARM
           PERFORM TQ2-VF-EDIT
           IF TQ2-VF-FAULT = "Y" OR TQ2-VF-LEN = 0
               GOBACK
           END-IF
           PERFORM TQ2-VF-PLACE-AT
           IF TQ2-VF-START < 1
               OR TQ2-VF-LAST + TQ2-UCCA-FCT > TQ2-VF-WIDTH
               GOBACK
           END-IF
           MOVE TQ2-VF-TEXT (1:TQ2-VF-LEN) TO
               TQ2-VF-IMAGE (TQ2-VF-START + TQ2-UCCA-FCT:TQ2-VF-LEN)
           MOVE TQ2-VF-LAST TO TQ2-UCCA-COLUMN
           GOBACK.
       COPY TQ2VFPUT.
