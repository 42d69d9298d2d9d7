      * Expected outcome of a report statement on a test file: compares
      * the expected-error item with the outcome the test handler saw
      * last and writes one line on standard output, "MATCH" or
      * "MISMATCH" with what was seen. An ERROR entry (kind 4) matches
      * the run-time error number; a message entry matches a message of
      * the same kind, code and text (the words without blanks). An
      * item shorter than its two numbers is told on standard error and
      * sets RETURN-CODE 16.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. TQ2FTST.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       COPY TQ2TSOUT.
       01  TQ2-FT-WORK.
           05  TQ2-FT-NARG        BINARY-LONG.
           05  TQ2-FT-PARM        BINARY-LONG.
           05  TQ2-FT-SIZE        BINARY-LONG.
           05  TQ2-FT-KIND        BINARY-LONG.
           05  TQ2-FT-CODE        BINARY-LONG.
           05  TQ2-FT-LENGTH      BINARY-LONG.
           05  TQ2-FT-SEEN-LENGTH BINARY-LONG.
           05  TQ2-FT-I           BINARY-LONG.
           05  TQ2-FT-SEEN-TEXT   PIC X(256).
           05  TQ2-FT-CODE-SHOW   PIC 999.
           05  TQ2-FT-ERR-SHOW    PIC 99.
           05  TQ2-FT-KIND-SHOW   PIC 9.
           05  TQ2-FT-VERDICT     PIC X(8).
           05  TQ2-FT-EXPECTED    PIC X(300).
           05  TQ2-FT-GOT         PIC X(300).
       LINKAGE SECTION.
       COPY TQ2UEXR.
       PROCEDURE DIVISION USING TQ2-UEXR.
       TQ2-FT-MAIN.
           CALL "C$NARG" USING TQ2-FT-NARG
           MOVE 0 TO TQ2-FT-SIZE
           IF TQ2-FT-NARG = 1
               MOVE 1 TO TQ2-FT-PARM
               CALL "C$PARAMSIZE" USING TQ2-FT-PARM GIVING TQ2-FT-SIZE
           END-IF
           IF TQ2-FT-SIZE < 4
               DISPLAY "expected outcome: the expected-error item is"
                   " missing or too short" UPON SYSERR
               MOVE 16 TO RETURN-CODE
               GOBACK
           END-IF
           DIVIDE TQ2-UEXR-KIND-CODE BY 256 GIVING TQ2-FT-KIND
               REMAINDER TQ2-FT-CODE
           MOVE TQ2-UEXR-LENGTH TO TQ2-FT-LENGTH
           IF TQ2-FT-LENGTH > TQ2-FT-SIZE - 4
               COMPUTE TQ2-FT-LENGTH = TQ2-FT-SIZE - 4
           END-IF
           IF TQ2-FT-LENGTH > 256
               MOVE 256 TO TQ2-FT-LENGTH
           END-IF
           PERFORM TQ2-FT-SEEN-WORDS
           MOVE "MISMATCH" TO TQ2-FT-VERDICT
           IF TQ2-TO-SEEN = "Y" AND TQ2-TO-KIND = TQ2-FT-KIND
                   AND TQ2-TO-CODE = TQ2-FT-CODE
               IF TQ2-FT-KIND = 4
                   MOVE "MATCH" TO TQ2-FT-VERDICT
               ELSE
                   IF TQ2-FT-SEEN-LENGTH = TQ2-FT-LENGTH
                       IF TQ2-FT-LENGTH = 0
                           MOVE "MATCH" TO TQ2-FT-VERDICT
                       ELSE
                           IF TQ2-FT-SEEN-TEXT (1:TQ2-FT-LENGTH)
                               = TQ2-UEXR-TEXT (1:TQ2-FT-LENGTH)
                               MOVE "MATCH" TO TQ2-FT-VERDICT
                           END-IF
                       END-IF
                   END-IF
               END-IF
           END-IF
           PERFORM TQ2-FT-DESCRIBE
           IF TQ2-FT-VERDICT = "MATCH"
               DISPLAY "EXPECTED " FUNCTION TRIM (TQ2-FT-EXPECTED)
                   ": MATCH"
           ELSE
               DISPLAY "EXPECTED " FUNCTION TRIM (TQ2-FT-EXPECTED)
                   ": MISMATCH, SEEN " FUNCTION TRIM (TQ2-FT-GOT)
           END-IF
           GOBACK.
      *
      * TQ2-FT-SEEN-WORDS: the seen message text without its blanks.
       TQ2-FT-SEEN-WORDS.
           MOVE SPACES TO TQ2-FT-SEEN-TEXT
           MOVE 0 TO TQ2-FT-SEEN-LENGTH
           IF TQ2-TO-SEEN NOT = "Y" OR TQ2-TO-KIND = 4
               EXIT PARAGRAPH
           END-IF
           PERFORM VARYING TQ2-FT-I FROM 1 BY 1
                   UNTIL TQ2-FT-I > TQ2-TO-LENGTH OR TQ2-FT-I > 256
               IF TQ2-TO-TEXT (TQ2-FT-I:1) NOT = SPACE
                   ADD 1 TO TQ2-FT-SEEN-LENGTH
                   MOVE TQ2-TO-TEXT (TQ2-FT-I:1)
                       TO TQ2-FT-SEEN-TEXT (TQ2-FT-SEEN-LENGTH:1)
               END-IF
           END-PERFORM.
      *
      * TQ2-FT-DESCRIBE: the expected and the seen outcome as texts.
       TQ2-FT-DESCRIBE.
           MOVE SPACES TO TQ2-FT-EXPECTED TQ2-FT-GOT
           IF TQ2-FT-KIND = 4
               MOVE TQ2-FT-CODE TO TQ2-FT-ERR-SHOW
               STRING "ERROR " TQ2-FT-ERR-SHOW DELIMITED BY SIZE
                   INTO TQ2-FT-EXPECTED
           ELSE
               MOVE TQ2-FT-KIND TO TQ2-FT-KIND-SHOW
               MOVE TQ2-FT-CODE TO TQ2-FT-CODE-SHOW
               IF TQ2-FT-LENGTH > 0
                   STRING "MESSAGE " TQ2-FT-KIND-SHOW "/"
                       TQ2-FT-CODE-SHOW " "
                       TQ2-UEXR-TEXT (1:TQ2-FT-LENGTH)
                       DELIMITED BY SIZE INTO TQ2-FT-EXPECTED
               ELSE
                   STRING "MESSAGE " TQ2-FT-KIND-SHOW "/"
                       TQ2-FT-CODE-SHOW DELIMITED BY SIZE
                       INTO TQ2-FT-EXPECTED
               END-IF
           END-IF
           EVALUATE TRUE
               WHEN TQ2-TO-SEEN NOT = "Y"
                   MOVE "NOTHING" TO TQ2-FT-GOT
               WHEN TQ2-TO-KIND = 4
                   MOVE TQ2-TO-CODE TO TQ2-FT-ERR-SHOW
                   STRING "ERROR " TQ2-FT-ERR-SHOW DELIMITED BY SIZE
                       INTO TQ2-FT-GOT
               WHEN OTHER
                   MOVE TQ2-TO-KIND TO TQ2-FT-KIND-SHOW
                   MOVE TQ2-TO-CODE TO TQ2-FT-CODE-SHOW
                   IF TQ2-FT-SEEN-LENGTH > 0
                       STRING "MESSAGE " TQ2-FT-KIND-SHOW "/"
                           TQ2-FT-CODE-SHOW " "
                           TQ2-FT-SEEN-TEXT (1:TQ2-FT-SEEN-LENGTH)
                           DELIMITED BY SIZE INTO TQ2-FT-GOT
                   ELSE
                       STRING "MESSAGE " TQ2-FT-KIND-SHOW "/"
                           TQ2-FT-CODE-SHOW DELIMITED BY SIZE
                           INTO TQ2-FT-GOT
                   END-IF
           END-EVALUATE.
