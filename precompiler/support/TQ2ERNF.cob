      * Report run-time error: called by TERMINATE when the report's
      * run-time error number is not 0; tells the number and its meaning
      * on standard error and returns. A number outside 1 to 15, or an
      * item that is not the 2-byte error number, is told as such and
      * sets RETURN-CODE 16.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. TQ2ERNF.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       COPY TQ2ERTXT.
       01  TQ2-ER-WORK.
           05  TQ2-ER-NARG        BINARY-LONG.
           05  TQ2-ER-PARM        BINARY-LONG.
           05  TQ2-ER-SIZE        BINARY-LONG.
           05  TQ2-ER-NUMBER      PIC -(5)9.
       LINKAGE SECTION.
       COPY TQ2RERR.
       PROCEDURE DIVISION USING TQ2-RERR.
           CALL "C$NARG" USING TQ2-ER-NARG
           MOVE 1 TO TQ2-ER-PARM
           CALL "C$PARAMSIZE" USING TQ2-ER-PARM GIVING TQ2-ER-SIZE
           IF TQ2-ER-NARG NOT = 1 OR TQ2-ER-SIZE NOT = 2
               DISPLAY ">>REPORT WRITER RUN-TIME ERROR: the error"
                   " number handed over is not a 2-byte number item"
                   UPON SYSERR
               MOVE 16 TO RETURN-CODE
               GOBACK
           END-IF
           MOVE TQ2-RERR TO TQ2-ER-NUMBER
           IF TQ2-RERR < 1 OR TQ2-RERR > 15
               DISPLAY ">>REPORT WRITER RUN-TIME ERROR "
                   FUNCTION TRIM (TQ2-ER-NUMBER)
                   ": unknown error number" UPON SYSERR
               MOVE 16 TO RETURN-CODE
               GOBACK
           END-IF
           DISPLAY ">>REPORT WRITER RUN-TIME ERROR "
               FUNCTION TRIM (TQ2-ER-NUMBER) ": "
               FUNCTION TRIM (TQ2-ER-TEXT (TQ2-RERR)) UPON SYSERR
           GOBACK.
