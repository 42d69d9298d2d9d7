      * Control move: source item, its length, target item, its length.
      * Copies the shorter of the two lengths byte for byte and fills
      * the rest of the target with spaces. A length arrives as a 4-byte
      * LENGTH OF or as a 2-byte length item of the control area; each
      * is cut to the size of its item, so nothing is read or written
      * past the caller's items.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. TQ2CTMV.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       01  TQ2-MV-WORK.
           05  TQ2-MV-NARG        BINARY-LONG.
           05  TQ2-MV-PARM        BINARY-LONG.
           05  TQ2-MV-SIZE        BINARY-LONG.
           05  TQ2-MV-LENGTH      BINARY-LONG.
           05  TQ2-MV-FROM-LENGTH BINARY-LONG.
           05  TQ2-MV-TO-LENGTH   BINARY-LONG.
       LINKAGE SECTION.
       01  TQ2-MV-FROM            PIC X(65535).
       01  TQ2-MV-FROM-LEN        PIC X(4).
       01  TQ2-MV-TO              PIC X(65535).
       01  TQ2-MV-TO-LEN          PIC X(4).
       01  TQ2-MV-LONG            BINARY-LONG.
       COPY TQ2RLEN.
       PROCEDURE DIVISION USING TQ2-MV-FROM TQ2-MV-FROM-LEN
                                TQ2-MV-TO TQ2-MV-TO-LEN.
       TQ2-MV-MAIN.
           CALL "C$NARG" USING TQ2-MV-NARG
           IF TQ2-MV-NARG NOT = 4
               DISPLAY "report control move: 4 items are needed"
                   UPON SYSERR
               MOVE 16 TO RETURN-CODE
               GOBACK
           END-IF
           MOVE 2 TO TQ2-MV-PARM
           SET ADDRESS OF TQ2-MV-LONG TO ADDRESS OF TQ2-MV-FROM-LEN
           SET ADDRESS OF TQ2-RLEN TO ADDRESS OF TQ2-MV-FROM-LEN
           PERFORM TQ2-MV-LENGTH-OF
           MOVE TQ2-MV-LENGTH TO TQ2-MV-FROM-LENGTH
           MOVE 4 TO TQ2-MV-PARM
           SET ADDRESS OF TQ2-MV-LONG TO ADDRESS OF TQ2-MV-TO-LEN
           SET ADDRESS OF TQ2-RLEN TO ADDRESS OF TQ2-MV-TO-LEN
           PERFORM TQ2-MV-LENGTH-OF
           MOVE TQ2-MV-LENGTH TO TQ2-MV-TO-LENGTH
           IF TQ2-MV-FROM-LENGTH = -1 OR TQ2-MV-TO-LENGTH = -1
               DISPLAY "report control move: a length item is neither"
                   " 2 nor 4 bytes long" UPON SYSERR
               MOVE 16 TO RETURN-CODE
               GOBACK
           END-IF
           IF TQ2-MV-TO-LENGTH = 0
               GOBACK
           END-IF
           IF TQ2-MV-FROM-LENGTH > TQ2-MV-TO-LENGTH
               MOVE TQ2-MV-TO-LENGTH TO TQ2-MV-FROM-LENGTH
           END-IF
           IF TQ2-MV-FROM-LENGTH > 0
               MOVE TQ2-MV-FROM (1:TQ2-MV-FROM-LENGTH)
                   TO TQ2-MV-TO (1:TQ2-MV-FROM-LENGTH)
           END-IF
           IF TQ2-MV-FROM-LENGTH < TQ2-MV-TO-LENGTH
               MOVE SPACES TO TQ2-MV-TO (TQ2-MV-FROM-LENGTH + 1:
                   TQ2-MV-TO-LENGTH - TQ2-MV-FROM-LENGTH)
           END-IF
           GOBACK.
      *
      * TQ2-MV-LENGTH-OF: the length in item TQ2-MV-PARM (a 4-byte
      * LENGTH OF or a 2-byte length item), cut to 0 .. the size of the
      * item before it; -1 when the length item has another size.
       TQ2-MV-LENGTH-OF.
           CALL "C$PARAMSIZE" USING TQ2-MV-PARM GIVING TQ2-MV-SIZE
           EVALUATE TQ2-MV-SIZE
               WHEN 4
                   MOVE TQ2-MV-LONG TO TQ2-MV-LENGTH
               WHEN 2
                   MOVE TQ2-RLEN TO TQ2-MV-LENGTH
               WHEN OTHER
                   MOVE -1 TO TQ2-MV-LENGTH
                   EXIT PARAGRAPH
           END-EVALUATE
           SUBTRACT 1 FROM TQ2-MV-PARM
           CALL "C$PARAMSIZE" USING TQ2-MV-PARM GIVING TQ2-MV-SIZE
           IF TQ2-MV-LENGTH > TQ2-MV-SIZE
               MOVE TQ2-MV-SIZE TO TQ2-MV-LENGTH
           END-IF
           IF TQ2-MV-LENGTH < 0
               MOVE 0 TO TQ2-MV-LENGTH
           END-IF.
