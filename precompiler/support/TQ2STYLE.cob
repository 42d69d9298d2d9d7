      * Style routine of report files whose styles are resolved when
      * the report is printed (a DEFERRED printer file): the file
      * handler hands it each line it writes to such a file, with the
      * room it has for the line, and gets back the line with every
      * escape form the precompiler left in it replaced by the
      * printer's codes, which take no print columns. The codes come
      * from the STYLE service YBPHSTY in its raw mode: the printer
      * escape ESC ":" name "::" chooses the printer (its printer file
      * is compiled then), a begin form ESC ":" names ">" and the end
      * form ESC ":<" switch the styles. Without a printer escape the
      * service takes the default printer file (TQ2PFPRC) at the first
      * begin. A printer that is not found is told, and a service that
      * cannot be called once; the escape forms are then left out. A
      * call without the four items does nothing. A fifth item, the
      * handle of the file the line goes to, gives each file (up to
      * nine at a time) a printer and a style stack of its own, so that
      * the lines of two files written in turn keep their styles apart.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. TQ2STYLE.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       01  TQ2-SY-REQUEST.
           05  TQ2-SY-FUNCTION        PIC X.
           05  TQ2-SY-NEGATE          PIC X.
           05  TQ2-SY-TRANSIENT       PIC X.
           05  TQ2-SY-DELIMITER       PIC X.
           05  TQ2-SY-DEFERRED        PIC X.
           05  TQ2-SY-ESCAPE-FORM     PIC X.
           05  TQ2-SY-MORE            PIC X.
           05  TQ2-SY-SLOT            PIC X.
           05  FILLER                 PIC X(2).
           05  TQ2-SY-PRINTER-STATE   PIC X.
           05  TQ2-SY-SPECIAL         PIC X.
           05  TQ2-SY-NAME-COUNT      PIC S9(4) COMP-5.
           05  TQ2-SY-TEXT-LENGTH     PIC S9(4) COMP-5.
           05  TQ2-SY-STATEMENT       PIC X(100).
           05  TQ2-SY-CODE-LENGTH     PIC S9(4) COMP-5.
           05  TQ2-SY-BYTE-COUNT      PIC S9(4) COMP-5.
           05  TQ2-SY-CODE-TEXT       PIC X(160).
           05  TQ2-SY-DIAGNOSTIC      PIC S9(4) COMP-5.
           05  TQ2-SY-DIAGNOSTIC-NAME PIC X(30).
       COPY TQ2EFWS.
       01  TQ2-SY-WORK.
           05  TQ2-SY-NARG            BINARY-LONG.
           05  TQ2-SY-SCAN            BINARY-LONG.
           05  TQ2-SY-FORM-LENGTH     BINARY-LONG.
           05  TQ2-SY-OUT             BINARY-LONG.
           05  TQ2-SY-BYTE            PIC X.
           05  TQ2-SY-SERVICE         PIC X VALUE "Y".
           05  TQ2-SY-FILE-SLOT       PIC 9 VALUE 0.
           05  TQ2-SY-NEXT-SLOT       PIC 9 VALUE 0.
       01  TQ2-SY-FILES.
           05  TQ2-SY-FILE-ENTRY OCCURS 9.
               10  TQ2-SY-FILE-USED   PIC X VALUE "N".
               10  TQ2-SY-FILE-KEY    PIC X(4).
       LINKAGE SECTION.
       COPY TQ2EFLNK.
       01  TQ2-SY-TEXT                PIC X(65535).
       01  TQ2-SY-LENGTH              BINARY-LONG.
       01  TQ2-SY-TARGET              PIC X(85536).
       01  TQ2-SY-ROOM                BINARY-LONG.
       01  TQ2-SY-HANDLE              PIC X(4).
       PROCEDURE DIVISION USING TQ2-SY-TEXT TQ2-SY-LENGTH TQ2-SY-TARGET
               TQ2-SY-ROOM TQ2-SY-HANDLE.
       TQ2-SY-MAIN.
           CALL "C$NARG" USING TQ2-SY-NARG
           IF TQ2-SY-NARG < 4
               MOVE 0 TO RETURN-CODE
               GOBACK
           END-IF
           MOVE 0 TO TQ2-SY-FILE-SLOT
           IF TQ2-SY-NARG > 4
               PERFORM TQ2-SY-FIND-SLOT
           END-IF
           MOVE 0 TO TQ2-SY-OUT
           SET ADDRESS OF TQ2-EF-TEXT TO ADDRESS OF TQ2-SY-TEXT
           MOVE TQ2-SY-LENGTH TO TQ2-EF-LENGTH
           MOVE 1 TO TQ2-EF-AT
           PERFORM UNTIL TQ2-EF-AT > TQ2-EF-LENGTH
               PERFORM TQ2-EF-FORM
               IF TQ2-EF-END = 0
                   MOVE TQ2-SY-TEXT (TQ2-EF-AT:1) TO TQ2-SY-BYTE
                   PERFORM TQ2-SY-PUT-BYTE
                   ADD 1 TO TQ2-EF-AT
               ELSE
                   PERFORM TQ2-SY-FORM
                   COMPUTE TQ2-EF-AT = TQ2-EF-END + 1
               END-IF
           END-PERFORM
           MOVE TQ2-SY-OUT TO TQ2-SY-ROOM
           MOVE 0 TO RETURN-CODE
           GOBACK.
      *
      * TQ2-SY-FIND-SLOT: the slot of the file's handle, taken at its
      * first line; with nine files in hand the slots are used again in
      * turn (a file begins with its printer escape, which sets the
      * slot's printer and style stack afresh).
       TQ2-SY-FIND-SLOT.
           PERFORM VARYING TQ2-SY-SCAN FROM 1 BY 1
                   UNTIL TQ2-SY-SCAN > 9
               IF TQ2-SY-FILE-USED (TQ2-SY-SCAN) = "Y"
                   AND TQ2-SY-FILE-KEY (TQ2-SY-SCAN) = TQ2-SY-HANDLE
                   MOVE TQ2-SY-SCAN TO TQ2-SY-FILE-SLOT
                   EXIT PARAGRAPH
               END-IF
           END-PERFORM
           PERFORM VARYING TQ2-SY-SCAN FROM 1 BY 1
                   UNTIL TQ2-SY-SCAN > 9
               IF TQ2-SY-FILE-USED (TQ2-SY-SCAN) = "N"
                   MOVE TQ2-SY-SCAN TO TQ2-SY-FILE-SLOT
                   EXIT PERFORM
               END-IF
           END-PERFORM
           IF TQ2-SY-FILE-SLOT = 0
               IF TQ2-SY-NEXT-SLOT = 9
                   MOVE 0 TO TQ2-SY-NEXT-SLOT
               END-IF
               ADD 1 TO TQ2-SY-NEXT-SLOT
               MOVE TQ2-SY-NEXT-SLOT TO TQ2-SY-FILE-SLOT
           END-IF
           MOVE "Y" TO TQ2-SY-FILE-USED (TQ2-SY-FILE-SLOT)
           MOVE TQ2-SY-HANDLE TO TQ2-SY-FILE-KEY (TQ2-SY-FILE-SLOT).
      *
      * TQ2-SY-FORM: the request for the escape form found: the printer
      * escape's name, or the begin form itself (no text for ESC ":>",
      * which begins the implicit style of the file or the report), or
      * an end.
       TQ2-SY-FORM.
           MOVE LOW-VALUES TO TQ2-SY-REQUEST
           MOVE "0" TO TQ2-SY-NEGATE TQ2-SY-TRANSIENT TQ2-SY-DELIMITER
               TQ2-SY-DEFERRED
           MOVE SPACES TO TQ2-SY-STATEMENT
           MOVE TQ2-SY-FILE-SLOT TO TQ2-SY-SLOT
           COMPUTE TQ2-SY-FORM-LENGTH = TQ2-EF-END - TQ2-EF-AT + 1
           EVALUATE TQ2-EF-KIND
               WHEN "1"
                   MOVE "1" TO TQ2-SY-FUNCTION
                   SUBTRACT 4 FROM TQ2-SY-FORM-LENGTH
                   ADD 2 TO TQ2-EF-AT
               WHEN "2"
                   MOVE "2" TO TQ2-SY-FUNCTION
                   IF TQ2-SY-FORM-LENGTH > 3
                       MOVE 1 TO TQ2-SY-NAME-COUNT
                   ELSE
                       MOVE 0 TO TQ2-SY-FORM-LENGTH
                   END-IF
               WHEN OTHER
                   MOVE "3" TO TQ2-SY-FUNCTION
                   MOVE 0 TO TQ2-SY-FORM-LENGTH
           END-EVALUATE
           IF TQ2-SY-FORM-LENGTH > LENGTH OF TQ2-SY-STATEMENT
               MOVE LENGTH OF TQ2-SY-STATEMENT TO TQ2-SY-FORM-LENGTH
           END-IF
           MOVE TQ2-SY-FORM-LENGTH TO TQ2-SY-TEXT-LENGTH
           IF TQ2-SY-FORM-LENGTH > 0
               MOVE TQ2-SY-TEXT (TQ2-EF-AT:TQ2-SY-FORM-LENGTH)
                   TO TQ2-SY-STATEMENT
           END-IF
           PERFORM TQ2-SY-CALL.
      *
      * TQ2-SY-CALL: the request to the STYLE service; the codes it
      * gives (never a further escape form) go after the target's text.
       TQ2-SY-CALL.
           IF TQ2-SY-SERVICE = "N"
               EXIT PARAGRAPH
           END-IF
           CALL "YBPHSTY" USING TQ2-SY-REQUEST
               ON EXCEPTION
                   MOVE "N" TO TQ2-SY-SERVICE
                   DISPLAY ">>REPORT WRITER RUN-TIME ERROR: the STYLE"
                       " service YBPHSTY cannot be called; the styles"
                       " of a DEFERRED printer file are left out"
                       UPON SYSERR
                   EXIT PARAGRAPH
           END-CALL
           IF TQ2-SY-FUNCTION = "1" AND TQ2-SY-DIAGNOSTIC = 330
               DISPLAY ">>REPORT WRITER RUN-TIME ERROR: no printer file"
                   " for the printer "
                   FUNCTION TRIM (TQ2-SY-DIAGNOSTIC-NAME)
                   "; its styles are left out" UPON SYSERR
           END-IF
           IF TQ2-SY-ESCAPE-FORM NOT = "0" OR TQ2-SY-CODE-LENGTH < 1
               OR TQ2-SY-CODE-LENGTH > LENGTH OF TQ2-SY-CODE-TEXT
               EXIT PARAGRAPH
           END-IF
           PERFORM VARYING TQ2-SY-SCAN FROM 1 BY 1
                   UNTIL TQ2-SY-SCAN > TQ2-SY-CODE-LENGTH
               MOVE TQ2-SY-CODE-TEXT (TQ2-SY-SCAN:1) TO TQ2-SY-BYTE
               PERFORM TQ2-SY-PUT-BYTE
           END-PERFORM.
      *
      * TQ2-SY-PUT-BYTE: one byte after the target's text, while the
      * target has room for it.
       TQ2-SY-PUT-BYTE.
           IF TQ2-SY-OUT < TQ2-SY-ROOM
               ADD 1 TO TQ2-SY-OUT
               MOVE TQ2-SY-BYTE TO TQ2-SY-TARGET (TQ2-SY-OUT:1)
           END-IF.
       COPY TQ2EFPUT.
