      * File handler of report files written through a handler call:
      * generated programs call it with the file's control block, the
      * report's control area and a line (or a work item), after any
      * operands of the file's MODE ... USING clause. The device word
      * in the block picks the output: PRNT prints the report's pages
      * (each line at LINE-COUNTER, blank lines up to it, a form feed
      * before every page after the first, the CODE value before each
      * line); DOSP, the word a DUPLICATED file without MODE gets, prints
      * the same; TEST does the same and keeps each call's outcome for the
      * expected-outcome routine; TEDI keeps the outcomes and writes
      * each non-blank line as a segment of its own, without positions.
      * What a call does, in this order: a pending file action in the
      * block (1 OUTPUT, 2 EXTEND, 5 INPUT or I-O, 9 close), a pending
      * report action in the control area (6 INITIATE, 8 TERMINATE,
      * 4 a report statement refused with the report's error: only the
      * outcome is kept), else the line is written (a 4-byte item of
      * binary zero only moves to LINE-COUNTER). The action is reset to
      * "0" once done; the file status goes into the block, the line
      * printed on into the print position. Wrong items, an unknown
      * device or action are told on standard error with RETURN-CODE
      * 16; a device word served nowhere here (a site's own device) is
      * told once per run, with the words that are served.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. TQ2FCTL.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       COPY TQ2TSOUT.
       COPY TQ2ERTXT.
       COPY TQ2FHWS.
       COPY TQ2PBWS.
       COPY TQ2PFWS.
       COPY TQ2EFWS.
       01  TQ2-FH-WORK.
           05  TQ2-FH-NARG            BINARY-LONG.
           05  TQ2-FH-PARM            BINARY-LONG.
           05  TQ2-FH-AT              BINARY-LONG.
           05  TQ2-FH-BLOCK-SIZE      BINARY-LONG.
           05  TQ2-FH-AREA-SIZE       BINARY-LONG.
           05  TQ2-FH-RC              BINARY-LONG.
           05  TQ2-FH-SLACK           BINARY-LONG.
           05  TQ2-FH-KEEP-OUTCOME    PIC X.
           05  TQ2-FH-HANDLER-BLOCK   PIC X.
           05  TQ2-FH-TOLD-DEVICE     PIC X(4) VALUE SPACES.
           05  TQ2-FH-MADE-UP         PIC X.
           05  TQ2-FH-CLOSE-ENTRY     USAGE PROCEDURE-POINTER.
           05  TQ2-FH-NUMBER          PIC -(5)9.
           05  TQ2-FH-PTR             USAGE POINTER.
           05  TQ2-FH-PTR-NUM REDEFINES TQ2-FH-PTR
                                      BINARY-DOUBLE UNSIGNED.
           05  TQ2-FH-ARGS.
               10  TQ2-FH-ARG-PTR     USAGE POINTER OCCURS 11.
           05  TQ2-FH-SHOWN           PIC X(4096).
           05  TQ2-FH-SHOWN-LENGTH    BINARY-LONG.
           05  TQ2-FH-NAME-LENGTH     BINARY-LONG.
           05  TQ2-FH-AT-BYTE         BINARY-LONG.
           05  TQ2-FH-BYTE            BINARY-LONG.
           05  TQ2-FH-HIGH            BINARY-LONG.
           05  TQ2-FH-HEX-DIGITS      PIC X(16)
                                      VALUE "0123456789ABCDEF".
       LINKAGE SECTION.
       01  TQ2-FH-ARG1                PIC X.
       01  TQ2-FH-ARG2                PIC X.
       01  TQ2-FH-ARG3                PIC X.
       01  TQ2-FH-ARG4                PIC X.
       01  TQ2-FH-ARG5                PIC X.
       01  TQ2-FH-ARG6                PIC X.
       01  TQ2-FH-ARG7                PIC X.
       01  TQ2-FH-ARG8                PIC X.
       01  TQ2-FH-ARG9                PIC X.
       01  TQ2-FH-ARG10               PIC X.
       01  TQ2-FH-ARG11               PIC X.
       01  TQ2-FH-BLOCK.
           COPY TQ2UFCB REPLACING ==:T:== BY ==TQ2-FB==.
       01  TQ2-FH-AREA.
           COPY TQ2RRCAH REPLACING ==:T:== BY ==TQ2-FR==.
       COPY TQ2FHLNK.
       COPY TQ2PBLNK.
       COPY TQ2EFLNK.
       01  TQ2-FH-ASSIGNED            PIC X(1024).
       PROCEDURE DIVISION USING TQ2-FH-ARG1 TQ2-FH-ARG2 TQ2-FH-ARG3
               TQ2-FH-ARG4 TQ2-FH-ARG5 TQ2-FH-ARG6 TQ2-FH-ARG7
               TQ2-FH-ARG8 TQ2-FH-ARG9 TQ2-FH-ARG10 TQ2-FH-ARG11.
       TQ2-FH-MAIN.
           MOVE 0 TO TQ2-FH-RC
           CALL "C$NARG" USING TQ2-FH-NARG
           IF TQ2-FH-NARG < 3 OR TQ2-FH-NARG > 11
               DISPLAY "report file handler: the file's control block,"
                   " the report control area and a line or work item"
                   " are needed" UPON SYSERR
               MOVE 16 TO RETURN-CODE
               GOBACK
           END-IF
           PERFORM TQ2-FH-TAKE-ARGUMENTS
           IF TQ2-FH-RC NOT = 0
               MOVE TQ2-FH-RC TO RETURN-CODE
               GOBACK
           END-IF
           EVALUATE TQ2-FB-DEVICE
               WHEN "PRNT"
               WHEN "DOSP"
                   MOVE "P" TO TQ2-FH-KIND
                   MOVE "N" TO TQ2-FH-KEEP-OUTCOME
               WHEN "TEST"
                   MOVE "P" TO TQ2-FH-KIND
                   MOVE "Y" TO TQ2-FH-KEEP-OUTCOME
               WHEN "TEDI"
                   MOVE "E" TO TQ2-FH-KIND
                   MOVE "Y" TO TQ2-FH-KEEP-OUTCOME
               WHEN OTHER
                   IF TQ2-FB-DEVICE NOT = TQ2-FH-TOLD-DEVICE
                       MOVE TQ2-FB-DEVICE TO TQ2-FH-TOLD-DEVICE
                       DISPLAY "report file handler: no handler for the"
                           " device " QUOTE TQ2-FB-DEVICE QUOTE
                           "; nothing is written. Name PRNT, DOSP, TEST"
                           " or TEDI in the file's MODE clause"
                           UPON SYSERR
                   END-IF
                   MOVE 16 TO RETURN-CODE
                   GOBACK
           END-EVALUATE
           MOVE "N" TO TQ2-FH-STYLED
           IF TQ2-FB-DEFERRED NOT = "0" AND TQ2-FH-KIND = "P"
               MOVE "Y" TO TQ2-FH-STYLED
           END-IF
           PERFORM TQ2-FH-SHARED-IN
           EVALUATE TRUE
               WHEN TQ2-FB-FAI = "1" OR "2" OR "5"
                   PERFORM TQ2-FH-OPEN
                   MOVE "0" TO TQ2-FB-FAI
               WHEN TQ2-FB-FAI = "9"
                   PERFORM TQ2-FH-END-PAGE-IMAGE
                   PERFORM TQ2-FH-CLOSE
                   MOVE "0" TO TQ2-FB-FAI
               WHEN TQ2-FB-FAI NOT = "0"
                   DISPLAY "report file handler: unknown file action "
                       QUOTE TQ2-FB-FAI QUOTE UPON SYSERR
                   MOVE 16 TO RETURN-CODE
                   GOBACK
               WHEN TQ2-FR-RAI = "6"
                   PERFORM TQ2-FH-INITIATE
                   MOVE "0" TO TQ2-FR-RAI
               WHEN TQ2-FR-RAI = "8"
                   PERFORM TQ2-FH-END-PAGE-IMAGE
                   PERFORM TQ2-FH-TERMINATE
                   MOVE "0" TO TQ2-FR-RAI
               WHEN TQ2-FR-RAI = "4"
                   MOVE "0" TO TQ2-FR-RAI
               WHEN TQ2-FR-RAI NOT = "0"
                   DISPLAY "report file handler: unknown report action "
                       QUOTE TQ2-FR-RAI QUOTE UPON SYSERR
                   MOVE 16 TO RETURN-CODE
                   GOBACK
               WHEN OTHER
                   PERFORM TQ2-FH-LINE
           END-EVALUATE
           IF TQ2-FH-MADE-UP = "Y"
               MOVE TQ2-FB-HANDLER-STATE TO TQ2-PF-STATE
           END-IF
           IF TQ2-FH-KEEP-OUTCOME = "Y"
               PERFORM TQ2-FH-KEEP
           END-IF
           MOVE TQ2-FH-RC TO RETURN-CODE
           GOBACK.
      *
      * TQ2-FH-TAKE-ARGUMENTS: the last three arguments as the file's
      * control block, the control area (both past the slack cobc puts
      * before their first binary item) and the item; their sizes are
      * checked against the items read from them.
       TQ2-FH-TAKE-ARGUMENTS.
           SET TQ2-FH-ARG-PTR (1) TO ADDRESS OF TQ2-FH-ARG1
           SET TQ2-FH-ARG-PTR (2) TO ADDRESS OF TQ2-FH-ARG2
           SET TQ2-FH-ARG-PTR (3) TO ADDRESS OF TQ2-FH-ARG3
           SET TQ2-FH-ARG-PTR (4) TO ADDRESS OF TQ2-FH-ARG4
           SET TQ2-FH-ARG-PTR (5) TO ADDRESS OF TQ2-FH-ARG5
           SET TQ2-FH-ARG-PTR (6) TO ADDRESS OF TQ2-FH-ARG6
           SET TQ2-FH-ARG-PTR (7) TO ADDRESS OF TQ2-FH-ARG7
           SET TQ2-FH-ARG-PTR (8) TO ADDRESS OF TQ2-FH-ARG8
           SET TQ2-FH-ARG-PTR (9) TO ADDRESS OF TQ2-FH-ARG9
           SET TQ2-FH-ARG-PTR (10) TO ADDRESS OF TQ2-FH-ARG10
           SET TQ2-FH-ARG-PTR (11) TO ADDRESS OF TQ2-FH-ARG11
           SUBTRACT 2 FROM TQ2-FH-NARG GIVING TQ2-FH-AT
           MOVE TQ2-FH-AT TO TQ2-FH-PARM
           CALL "C$PARAMSIZE" USING TQ2-FH-PARM
               GIVING TQ2-FH-BLOCK-SIZE
           SET TQ2-FH-PTR TO TQ2-FH-ARG-PTR (TQ2-FH-AT)
           MOVE FUNCTION MOD (TQ2-FH-PTR-NUM, 2) TO TQ2-FH-SLACK
           SET TQ2-FH-PTR UP BY TQ2-FH-SLACK
           SUBTRACT TQ2-FH-SLACK FROM TQ2-FH-BLOCK-SIZE
           SET ADDRESS OF TQ2-FH-BLOCK TO TQ2-FH-PTR
           ADD 1 TO TQ2-FH-AT
           MOVE TQ2-FH-AT TO TQ2-FH-PARM
           CALL "C$PARAMSIZE" USING TQ2-FH-PARM GIVING TQ2-FH-AREA-SIZE
           SET TQ2-FH-PTR TO TQ2-FH-ARG-PTR (TQ2-FH-AT)
           COMPUTE TQ2-FH-SLACK =
               FUNCTION MOD (4 - FUNCTION MOD (TQ2-FH-PTR-NUM, 4), 4)
           SET TQ2-FH-PTR UP BY TQ2-FH-SLACK
           SUBTRACT TQ2-FH-SLACK FROM TQ2-FH-AREA-SIZE
           SET ADDRESS OF TQ2-FH-AREA TO TQ2-FH-PTR
           ADD 1 TO TQ2-FH-AT
           MOVE TQ2-FH-AT TO TQ2-FH-PARM
           CALL "C$PARAMSIZE" USING TQ2-FH-PARM GIVING TQ2-FH-ITEM-SIZE
           SET ADDRESS OF TQ2-FH-ITEM TO TQ2-FH-ARG-PTR (TQ2-FH-AT)
           IF TQ2-FH-BLOCK-SIZE < 64
               DISPLAY "report file handler: the file's control block"
                   " is too short" UPON SYSERR
               MOVE 16 TO TQ2-FH-RC
               EXIT PARAGRAPH
           END-IF
           MOVE "N" TO TQ2-FH-HANDLER-BLOCK
           IF TQ2-FH-AREA-SIZE NOT < LENGTH OF TQ2-FH-AREA
               IF TQ2-FR-RAI IS NUMERIC
                   MOVE "Y" TO TQ2-FH-HANDLER-BLOCK
               END-IF
           END-IF
           IF TQ2-FH-HANDLER-BLOCK = "N"
               DISPLAY "report file handler: the report control area"
                   " has no handler block" UPON SYSERR
               MOVE 16 TO TQ2-FH-RC
               EXIT PARAGRAPH
           END-IF
           MOVE TQ2-FR-CODE-LEN TO TQ2-FH-CODE-LENGTH
           IF TQ2-FH-CODE-LENGTH < 0
               OR TQ2-FH-CODE-LENGTH > LENGTH OF TQ2-FH-CODE-VALUE
               OR TQ2-FH-CODE-LENGTH >
                   TQ2-FH-AREA-SIZE - LENGTH OF TQ2-FH-AREA
               DISPLAY "report file handler: the CODE value does not"
                   " fit the report control area" UPON SYSERR
               MOVE 16 TO TQ2-FH-RC
               EXIT PARAGRAPH
           END-IF
           SET TQ2-FH-PTR TO ADDRESS OF TQ2-FH-AREA
           SET TQ2-FH-PTR UP BY LENGTH OF TQ2-FH-AREA
           SET ADDRESS OF TQ2-FH-CODE-VALUE TO TQ2-FH-PTR.
      *
      * TQ2-FH-OPEN: the assigned file opened for the block's action
      * (a file extended after lines starts its first page anew); a
      * report file is written, never read.
       TQ2-FH-OPEN.
           IF TQ2-FB-OPEN = "O"
               MOVE "41" TO TQ2-FB-FST
               EXIT PARAGRAPH
           END-IF
           PERFORM TQ2-FH-ASSIGNED-NAME
           EVALUATE TRUE
               WHEN TQ2-FH-NAME = SPACES
                   MOVE "31" TO TQ2-FH-STATUS
               WHEN TQ2-FB-FAI = "1"
                   PERFORM TQ2-FH-CREATE
               WHEN TQ2-FB-FAI = "2"
                   PERFORM TQ2-FH-EXTEND
               WHEN OTHER
                   MOVE "37" TO TQ2-FH-STATUS
           END-EVALUATE
           MOVE TQ2-FH-STATUS TO TQ2-FB-FST
           IF TQ2-FH-STATUS = "00"
               MOVE TQ2-FH-HANDLE TO TQ2-FB-HANDLE
               MOVE TQ2-FH-WRITTEN TO TQ2-FB-WRITTEN
               MOVE TQ2-FH-PAGE-LINE TO TQ2-FB-PAGE-LINE
               MOVE TQ2-FH-LINE-ENDED TO TQ2-FB-LINE-ENDED
               MOVE "O" TO TQ2-FB-OPEN
           END-IF.
      *
      * TQ2-FH-EXTEND: the file TQ2-FH-NAME opened to write after its
      * end; it must exist. Its first page begins with a form feed
      * after the lines it holds, unless the file says FIRST PAGE NO
      * ADVANCING (the block's first-page switch "1").
       TQ2-FH-EXTEND.
           MOVE "00" TO TQ2-FH-STATUS
           PERFORM TQ2-FH-COUNT-QUOTES
           IF TQ2-FH-QUOTES > 0
               PERFORM TQ2-FH-EXTEND-QUOTED
               EXIT PARAGRAPH
           END-IF
           CALL "CBL_CHECK_FILE_EXIST" USING TQ2-FH-NAME TQ2-FH-DETAILS
           IF RETURN-CODE NOT = 0
               MOVE 0 TO RETURN-CODE
               MOVE "35" TO TQ2-FH-STATUS
               EXIT PARAGRAPH
           END-IF
           MOVE 3 TO TQ2-FH-ACCESS
           CALL "CBL_OPEN_FILE" USING TQ2-FH-NAME TQ2-FH-ACCESS
               TQ2-FH-DENY TQ2-FH-DEVICE TQ2-FH-HANDLE
           IF RETURN-CODE NOT = 0
               PERFORM TQ2-FH-FAILED
               EXIT PARAGRAPH
           END-IF
           MOVE TQ2-FH-FILE-SIZE TO TQ2-FH-WRITTEN
           MOVE "N" TO TQ2-FH-LINE-ENDED
           MOVE 0 TO TQ2-FH-PAGE-LINE
           IF TQ2-FH-WRITTEN > 0 AND TQ2-FB-SPF NOT = "1"
               MOVE 1 TO TQ2-FH-PAGE-LINE
           END-IF.
      *
      * TQ2-FH-EXTEND-QUOTED: the same for a name holding a quote,
      * opened by the system's open (O_WRONLY); its size is where its
      * end lies (lseek to SEEK_END).
       TQ2-FH-EXTEND-QUOTED.
           MOVE 1 TO TQ2-FH-OPEN-FLAGS
           PERFORM TQ2-FH-OPEN-QUOTED
           IF TQ2-FH-STATUS NOT = "00"
               EXIT PARAGRAPH
           END-IF
           CALL "lseek" USING BY VALUE TQ2-FH-FD
               BY VALUE TQ2-FH-NO-OFFSET BY VALUE 2
               RETURNING TQ2-FH-END
           MOVE 0 TO RETURN-CODE
           IF TQ2-FH-END < 0
               MOVE "30" TO TQ2-FH-STATUS
               CALL "CBL_CLOSE_FILE" USING TQ2-FH-HANDLE
               MOVE 0 TO RETURN-CODE
               EXIT PARAGRAPH
           END-IF
           MOVE TQ2-FH-END TO TQ2-FH-WRITTEN
           MOVE "N" TO TQ2-FH-LINE-ENDED
           MOVE 0 TO TQ2-FH-PAGE-LINE
           IF TQ2-FH-WRITTEN > 0 AND TQ2-FB-SPF NOT = "1"
               MOVE 1 TO TQ2-FH-PAGE-LINE
           END-IF.
      *
      * TQ2-FH-ASSIGNED-NAME: the name the file is assigned to, from
      * the address and length in the block, or its DD-style name (the
      * block is then 4 bytes shorter, besides the 64-byte copies).
       TQ2-FH-ASSIGNED-NAME.
           MOVE SPACES TO TQ2-FH-NAME
           IF FUNCTION MOD (TQ2-FH-BLOCK-SIZE, 64) = 0
               MOVE TQ2-FB-DDNAME TO TQ2-FH-NAME
               EXIT PARAGRAPH
           END-IF
           IF TQ2-FB-FNA = NULL OR TQ2-FB-FNL < 1
               OR TQ2-FB-FNL > LENGTH OF TQ2-FH-NAME
               EXIT PARAGRAPH
           END-IF
           SET ADDRESS OF TQ2-FH-ASSIGNED TO TQ2-FB-FNA
           MOVE TQ2-FH-ASSIGNED (1:TQ2-FB-FNL) TO TQ2-FH-NAME.
      *
      * TQ2-FH-CLOSE: the file closed.
       TQ2-FH-CLOSE.
           IF TQ2-FB-OPEN NOT = "O"
               MOVE "42" TO TQ2-FB-FST
               EXIT PARAGRAPH
           END-IF
           MOVE TQ2-FB-HANDLE TO TQ2-FH-HANDLE
           CALL "CBL_CLOSE_FILE" USING TQ2-FH-HANDLE
           MOVE 0 TO RETURN-CODE
           MOVE LOW-VALUES TO TQ2-FB-HANDLER-STATE
           MOVE "00" TO TQ2-FB-FST.
      *
      * TQ2-FH-SHARED-IN: the made-up print file (R--PFILE, known by
      * its DD-style name), which no OPEN can name, is one file for the
      * whole run: its control block takes the run's state of it.
       TQ2-FH-SHARED-IN.
           MOVE "N" TO TQ2-FH-MADE-UP
           IF TQ2-FB-NAME4 NOT = "R--P"
               OR FUNCTION MOD (TQ2-FH-BLOCK-SIZE, 64) NOT = 0
               EXIT PARAGRAPH
           END-IF
           MOVE "Y" TO TQ2-FH-MADE-UP
           IF TQ2-PF-OPEN = "O"
               MOVE TQ2-PF-STATE TO TQ2-FB-HANDLER-STATE
           ELSE
               MOVE LOW-VALUES TO TQ2-FB-HANDLER-STATE
           END-IF.
      *
      * TQ2-FH-INITIATE: a report starts on the file. The made-up
      * print file is created at the first INITIATE of the run and
      * stays open for every program of the run, which closes it at its
      * end. A file that cannot be written is told, the file status
      * with it; the test devices keep it as their outcome instead.
       TQ2-FH-INITIATE.
           IF TQ2-FB-OPEN NOT = "O" AND TQ2-FH-MADE-UP = "Y"
               MOVE "1" TO TQ2-FB-FAI
               PERFORM TQ2-FH-OPEN
               MOVE "0" TO TQ2-FB-FAI
               IF TQ2-FB-FST = "00"
                   PERFORM TQ2-FH-CLOSE-AT-END
               END-IF
           ELSE
               PERFORM TQ2-FH-NEEDS-OPEN
           END-IF
           IF TQ2-FB-FST = "00" OR TQ2-FH-KEEP-OUTCOME = "Y"
               EXIT PARAGRAPH
           END-IF
           PERFORM TQ2-FH-ASSIGNED-NAME
           IF TQ2-FH-NAME = SPACES
               DISPLAY ">>REPORT WRITER RUN-TIME ERROR: a report file"
                   " that was never opened cannot be written,"
                   " file status " TQ2-FB-FST UPON SYSERR
           ELSE
               PERFORM TQ2-FH-SHOWN-NAME
               DISPLAY ">>REPORT WRITER RUN-TIME ERROR: the report"
                   " file " TQ2-FH-SHOWN (1:TQ2-FH-SHOWN-LENGTH)
                   " cannot be written,"
                   " file status " TQ2-FB-FST UPON SYSERR
           END-IF.
      *
      * TQ2-FH-SHOWN-NAME: the assigned name as the message shows it,
      * its trailing blanks left out and each control byte written as
      * \x and two hexadecimal digits, so that no byte of the name acts
      * on the terminal.
       TQ2-FH-SHOWN-NAME.
           MOVE 0 TO TQ2-FH-SHOWN-LENGTH
           MOVE FUNCTION LENGTH (FUNCTION TRIM (TQ2-FH-NAME TRAILING))
               TO TQ2-FH-NAME-LENGTH
           PERFORM VARYING TQ2-FH-AT-BYTE FROM 1 BY 1
                   UNTIL TQ2-FH-AT-BYTE > TQ2-FH-NAME-LENGTH
                   OR TQ2-FH-SHOWN-LENGTH > LENGTH OF TQ2-FH-SHOWN - 4
               COMPUTE TQ2-FH-BYTE =
                   FUNCTION ORD (TQ2-FH-NAME (TQ2-FH-AT-BYTE:1)) - 1
               IF TQ2-FH-BYTE < 32 OR TQ2-FH-BYTE = 127
                   DIVIDE TQ2-FH-BYTE BY 16 GIVING TQ2-FH-HIGH
                   MOVE "\x" TO
                       TQ2-FH-SHOWN (TQ2-FH-SHOWN-LENGTH + 1:2)
                   MOVE TQ2-FH-HEX-DIGITS (TQ2-FH-HIGH + 1:1)
                       TO TQ2-FH-SHOWN (TQ2-FH-SHOWN-LENGTH + 3:1)
                   MOVE TQ2-FH-HEX-DIGITS
                       (FUNCTION MOD (TQ2-FH-BYTE, 16) + 1:1)
                       TO TQ2-FH-SHOWN (TQ2-FH-SHOWN-LENGTH + 4:1)
                   ADD 4 TO TQ2-FH-SHOWN-LENGTH
               ELSE
                   ADD 1 TO TQ2-FH-SHOWN-LENGTH
                   MOVE TQ2-FH-NAME (TQ2-FH-AT-BYTE:1)
                       TO TQ2-FH-SHOWN (TQ2-FH-SHOWN-LENGTH:1)
               END-IF
           END-PERFORM.
      *
      * TQ2-FH-CLOSE-AT-END: the run's end is to close the made-up
      * print file (once a run; without the closing routine the file
      * stays open until the process ends).
       TQ2-FH-CLOSE-AT-END.
           IF TQ2-PF-CLOSE-SET = "Y"
               EXIT PARAGRAPH
           END-IF
           SET TQ2-FH-CLOSE-ENTRY TO ENTRY "TQ2PFCLS"
           IF TQ2-FH-CLOSE-ENTRY NOT = NULL
               CALL "CBL_EXIT_PROC" USING X"00" TQ2-FH-CLOSE-ENTRY
               IF RETURN-CODE = 0
                   MOVE "Y" TO TQ2-PF-CLOSE-SET
               END-IF
           END-IF
           MOVE 0 TO RETURN-CODE.
      *
      * TQ2-FH-NEEDS-OPEN: status 48 unless the file is open.
       TQ2-FH-NEEDS-OPEN.
           IF TQ2-FB-OPEN = "O"
               MOVE "00" TO TQ2-FB-FST
           ELSE
               MOVE "48" TO TQ2-FB-FST
           END-IF.
      *
      * TQ2-FH-TERMINATE: the report ends; a printer tells the report's
      * run-time error, as TERMINATE does for files without a handler.
       TQ2-FH-TERMINATE.
           PERFORM TQ2-FH-NEEDS-OPEN
           IF TQ2-FH-KEEP-OUTCOME = "Y" OR TQ2-FR-ERR = 0
               EXIT PARAGRAPH
           END-IF
           MOVE TQ2-FR-ERR TO TQ2-FH-NUMBER
           IF TQ2-FR-ERR > 0 AND TQ2-FR-ERR < 16
               DISPLAY ">>REPORT WRITER RUN-TIME ERROR "
                   FUNCTION TRIM (TQ2-FH-NUMBER) ": "
                   FUNCTION TRIM (TQ2-ER-TEXT (TQ2-FR-ERR)) UPON SYSERR
           ELSE
               DISPLAY ">>REPORT WRITER RUN-TIME ERROR "
                   FUNCTION TRIM (TQ2-FH-NUMBER)
                   ": unknown error number" UPON SYSERR
           END-IF.
      *
      * TQ2-FH-LINE: the line (or only the move to LINE-COUNTER) put
      * out; nothing is written for a report not initiated (run-time
      * error 14) or a file not open (status 48). The codes of the
      * file's own style, which OPEN and CLOSE hand over outside the
      * report (not initiated), go on a line of their own and leave
      * the print position as it is.
       TQ2-FH-LINE.
           MOVE TQ2-FR-LSZ TO TQ2-FH-LSZ
           PERFORM TQ2-FH-LINE-TEXT
           IF TQ2-FR-PSN < 0 AND TQ2-FH-CODE-RECORD = "N"
               MOVE 14 TO TQ2-FR-ERR
               EXIT PARAGRAPH
           END-IF
           PERFORM TQ2-FH-NEEDS-OPEN
           IF TQ2-FB-FST NOT = "00"
               EXIT PARAGRAPH
           END-IF
           MOVE TQ2-FH-LSZ TO TQ2-FR-LSZ
           MOVE TQ2-FR-LCT TO TQ2-FH-LCT
           IF TQ2-FR-PSN < 0
               MOVE 0 TO TQ2-FH-LCT
           END-IF
           MOVE TQ2-FR-PSN TO TQ2-FH-PSN
           MOVE "Y" TO TQ2-FH-PAGED
           IF TQ2-FR-PAGE-LIMIT = 0
               MOVE "N" TO TQ2-FH-PAGED
           END-IF
           MOVE TQ2-FB-HANDLE TO TQ2-FH-HANDLE
           MOVE TQ2-FB-WRITTEN TO TQ2-FH-WRITTEN
           MOVE TQ2-FB-PAGE-LINE TO TQ2-FH-PAGE-LINE
           MOVE TQ2-FB-LINE-ENDED TO TQ2-FH-LINE-ENDED
           IF TQ2-FB-DEFERRED NOT = "0" AND TQ2-FH-KIND = "P"
               PERFORM TQ2-PB-LINE
           ELSE
               PERFORM TQ2-FH-PRINT
           END-IF
           MOVE TQ2-FH-WRITTEN TO TQ2-FB-WRITTEN
           MOVE TQ2-FH-PAGE-LINE TO TQ2-FB-PAGE-LINE
           MOVE TQ2-FH-LINE-ENDED TO TQ2-FB-LINE-ENDED
           MOVE TQ2-FH-PSN TO TQ2-FR-PSN
           MOVE TQ2-FH-STATUS TO TQ2-FB-FST.
      *
      * TQ2-FH-END-PAGE-IMAGE: a file with a page buffer prints and
      * gives back the report's page image.
       TQ2-FH-END-PAGE-IMAGE.
           IF TQ2-FB-DEFERRED NOT = "0" AND TQ2-FH-KIND = "P"
               PERFORM TQ2-PB-RELEASE
           END-IF.
      *
      * TQ2-FH-KEEP: the call's outcome for the expected-outcome
      * routine: the report's run-time error number, or a file status
      * other than "00" as a message of kind 3 with the status as code.
       TQ2-FH-KEEP.
           MOVE "Y" TO TQ2-TO-SEEN
           IF TQ2-FB-FST = "00"
               MOVE 4 TO TQ2-TO-KIND
               MOVE TQ2-FR-ERR TO TQ2-TO-CODE
               MOVE 0 TO TQ2-TO-LENGTH
               MOVE SPACES TO TQ2-TO-TEXT
           ELSE
               MOVE 3 TO TQ2-TO-KIND
               MOVE 0 TO TQ2-TO-CODE
               IF TQ2-FB-FST IS NUMERIC
                   MOVE TQ2-FB-FST TO TQ2-FH-STATUS-NUMBER
                   MOVE TQ2-FH-STATUS-NUMBER TO TQ2-TO-CODE
               END-IF
               MOVE SPACES TO TQ2-TO-TEXT
               STRING "FILE STATUS " TQ2-FB-FST DELIMITED BY SIZE
                   INTO TQ2-TO-TEXT
               MOVE 14 TO TQ2-TO-LENGTH
           END-IF.
       COPY TQ2FHPUT.
       COPY TQ2PBPUT.
       COPY TQ2EFPUT.
