      * Report run-time error: called by TERMINATE when the report's
      * run-time error number is not 0; tells the number and its meaning
      * on standard error and returns. A number outside 1 to 15, or an
      * item that is not the 2-byte error number, is told as such and
      * sets RETURN-CODE 16.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. TQ2ERNF.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       01  TQ2-ER-TEXTS.
           05  FILLER PIC X(64) VALUE
               "a field's column was already passed on the line".
           05  FILLER PIC X(64) VALUE
               "a line is wider than the report's line limit".
           05  FILLER PIC X(64) VALUE
               "the LAST DETAIL line is outside its range".
           05  FILLER PIC X(64) VALUE
               "(no meaning is given to this number)".
           05  FILLER PIC X(64) VALUE
               "the line was already passed on the page".
           05  FILLER PIC X(64) VALUE
               "the line counter went past the group's last line".
           05  FILLER PIC X(64) VALUE
               "the run-time line limit is below the widest line".
           05  FILLER PIC X(64) VALUE
               "REPORT-NUMBER is out of range; copy 1 is used".
           05  FILLER PIC X(64) VALUE
               "(no meaning is given to this number)".
           05  FILLER PIC X(64) VALUE
               "size error in a computed value".
           05  FILLER PIC X(64) VALUE
               "a size error was kept".
           05  FILLER PIC X(64) VALUE
               "(no meaning is given to this number)".
           05  FILLER PIC X(64) VALUE
               "(no meaning is given to this number)".
           05  FILLER PIC X(64) VALUE
               "a DETAIL group was generated before INITIATE".
           05  FILLER PIC X(64) VALUE
               "TERMINATE while sums are still pending".
       01  FILLER REDEFINES TQ2-ER-TEXTS.
           05  TQ2-ER-TEXT        PIC X(64) OCCURS 15.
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
