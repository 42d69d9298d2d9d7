      * Length of an item: the first item's size in bytes into the
      * second (a 2-byte or 4-byte binary item). Any other second item
      * is told on standard error and sets RETURN-CODE 16.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. TQ2GETL.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       01  TQ2-GL-WORK.
           05  TQ2-GL-NARG        BINARY-LONG.
           05  TQ2-GL-PARM        BINARY-LONG.
           05  TQ2-GL-ITEM-SIZE   BINARY-LONG.
           05  TQ2-GL-SIZE        BINARY-LONG.
       LINKAGE SECTION.
       01  TQ2-GL-ITEM            PIC X.
       01  TQ2-GL-RESULT          PIC X(4).
       01  TQ2-GL-LONG            BINARY-LONG.
       COPY TQ2RLEN.
       PROCEDURE DIVISION USING TQ2-GL-ITEM TQ2-GL-RESULT.
           CALL "C$NARG" USING TQ2-GL-NARG
           MOVE 0 TO TQ2-GL-SIZE
           IF TQ2-GL-NARG = 2
               MOVE 1 TO TQ2-GL-PARM
               CALL "C$PARAMSIZE" USING TQ2-GL-PARM
                   GIVING TQ2-GL-ITEM-SIZE
               MOVE 2 TO TQ2-GL-PARM
               CALL "C$PARAMSIZE" USING TQ2-GL-PARM GIVING TQ2-GL-SIZE
           END-IF
           EVALUATE TQ2-GL-SIZE
               WHEN 2
                   SET ADDRESS OF TQ2-RLEN TO ADDRESS OF TQ2-GL-RESULT
                   MOVE TQ2-GL-ITEM-SIZE TO TQ2-RLEN
               WHEN 4
                   SET ADDRESS OF TQ2-GL-LONG
                       TO ADDRESS OF TQ2-GL-RESULT
                   MOVE TQ2-GL-ITEM-SIZE TO TQ2-GL-LONG
               WHEN OTHER
                   DISPLAY "item length: an item and a 2-byte or 4-byte"
                       " binary item for its length are needed"
                       UPON SYSERR
                   MOVE 16 TO RETURN-CODE
           END-EVALUATE
           GOBACK.
