      * A COBOL application using the wrapper module of the panel run
      * time: it registers its trace record, starts the module, works
      * with flag words, bit strings and long areas, lets a platform
      * call fail and asks for the reason, and reports an internal
      * error in the non-fatal box. Run it with QV=2F to get EVENT.LOG.
      *
      * DEMO-MODE (environment) selects a broken call instead:
      *   COUNT  QX_AND with two items instead of three (the run ends)
      *   FATAL  QX_BITPACK with a bit count of 0 (fatal box, run ends)
      *   SHORT  QK_GET_RC_INFO with a 12-byte control block
       IDENTIFICATION DIVISION.
       PROGRAM-ID. APIDEMO.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
      * The records the library reads come from its copy members
      * (copybooks/; compile with -I copybooks).
       COPY QVTRREC REPLACING ==QV-TRACE-RECORD== BY ==TRACE-REC==.
       01 PATTERN         PIC S9(9) COMP-5.
       01 FLAG-WORD       PIC S9(9) COMP-5.
       01 TEST-RESULT     PIC S9(9) COMP-5.
      * WS_POPUP + WS_CAPTION (0x80C00000), bit 31 set
       01 STYLE-BYTES     PIC X(4) VALUE X"0000C080".
       01 STYLE REDEFINES STYLE-BYTES PIC S9(9) COMP-5.
       01 WS-CAPTION      PIC S9(9) COMP-5 VALUE 12582912.
       01 BIT-COUNT       PIC S9(4) COMP-5.
       01 FLAG-BYTES      PIC X(9).
       01 BIT-STRING      PIC X(2).
       01 BIT-HEX         PIC 9(3).
       01 MOVE-LENGTH     PIC S9(9) COMP-5.
       01 SOURCE-AREA     PIC X(12) VALUE "HELLO, WORLD".
       01 TARGET-AREA     PIC X(12) VALUE ALL ".".
       01 FILE-NAME       PIC X(64) VALUE Z"no-such-file.dat".
      * GENERIC_READ (0x80000000)
       01 READ-BYTES      PIC X(4) VALUE X"00000080".
       01 GENERIC-READ REDEFINES READ-BYTES PIC S9(9) COMP-5.
       01 SHARE-MODE      PIC S9(9) COMP-5 VALUE 0.
       01 TEMPLATE-FILE   PIC S9(9) COMP-5 VALUE 0.
       01 OPEN-EXISTING   PIC S9(9) COMP-5 VALUE 3.
       01 NORMAL-FILE     PIC S9(9) COMP-5 VALUE 128.
       01 SECURITY        PIC X(12) VALUE LOW-VALUES.
       01 FILE-HANDLE     PIC S9(9) COMP-5.
       01 ERROR-CODE      PIC S9(9) COMP-5.
       COPY QVAPICB REPLACING ==QV-API-CONTROL-BLOCK== BY ==API-BLOCK==.
       01 SHORT-BLOCK.
          05 SB-AREA      PIC X(12) VALUE ALL "s".
          05 SB-GUARD     PIC X(8) VALUE ALL "g".
       01 OWNER-WINDOW    PIC S9(9) COMP-5 VALUE 0.
       01 PANEL-CELL.
          05 CELL-PANEL   PIC X(8) VALUE "MAIN".
          05 CELL-SET     PIC S9(4) COMP-5 VALUE 1.
       01 BOX-TEXT        PIC X(40) VALUE Z"Demo: a cell was not found".
       01 DEMO-MODE       PIC X(8) VALUE SPACES.
       PROCEDURE DIVISION.
           ACCEPT DEMO-MODE FROM ENVIRONMENT "DEMO-MODE"
           MOVE "APIDEMO" TO QV-TR-PROGRAM
           MOVE "10.30.00JAN 15, 2026" TO QV-TR-STAMP
           MOVE "1.0." TO QV-TR-VERSION
           MOVE "100" TO QV-TR-CODE
           MOVE 263 TO QV-API-FUNCTION
           CALL "QX_DB" USING TRACE-REC
           EVALUATE DEMO-MODE
             WHEN "COUNT"
               CALL "QX_AND" USING TRACE-REC PATTERN
               DISPLAY "NOT REACHED"
             WHEN "FATAL"
               MOVE 0 TO BIT-COUNT
               CALL "QX_BITPACK" USING TRACE-REC BIT-COUNT FLAG-BYTES
                                       BIT-STRING
               DISPLAY "NOT REACHED"
             WHEN "SHORT"
               CALL "QK_GET_RC_INFO" USING SB-AREA
               DISPLAY "SHORT [" SB-AREA(9:4) "] " SB-GUARD
             WHEN OTHER
               PERFORM DEMO
           END-EVALUATE
           STOP RUN.

       DEMO.
           CALL "QV_API"
      *    Flag words
           MOVE 15 TO PATTERN
           MOVE 53 TO FLAG-WORD
           CALL "QX_AND" USING TRACE-REC PATTERN FLAG-WORD
           DISPLAY "AND 15 53 = " FLAG-WORD
           CALL "QX_ANDT" USING TRACE-REC WS-CAPTION STYLE TEST-RESULT
           DISPLAY "CAPTION IN POPUP STYLE = " TEST-RESULT
      *    Bit strings
           MOVE 9 TO BIT-COUNT
           MOVE X"580000000000002058" TO FLAG-BYTES
           CALL "QX_BITPACK" USING TRACE-REC BIT-COUNT FLAG-BYTES
                                   BIT-STRING
           COMPUTE BIT-HEX = FUNCTION ORD(BIT-STRING(1:1)) - 1
           DISPLAY "PACKED FIRST BYTE = " BIT-HEX
      *    Long areas
           MOVE 12 TO MOVE-LENGTH
           CALL "QX_BIGMOVE" USING TRACE-REC MOVE-LENGTH SOURCE-AREA
                                   TARGET-AREA
           DISPLAY "MOVED = " TARGET-AREA
      *    A platform call that fails, and its reason
           CALL "QX_CREATEFILE" USING TRACE-REC FILE-NAME GENERIC-READ
                SHARE-MODE SECURITY OPEN-EXISTING NORMAL-FILE
                TEMPLATE-FILE FILE-HANDLE
           DISPLAY "HANDLE = " FILE-HANDLE
           CALL "QX_GETLASTERROR" USING TRACE-REC ERROR-CODE
           DISPLAY "LAST ERROR = " ERROR-CODE
           CALL "QK_GET_RC_INFO" USING API-BLOCK
           DISPLAY "RC INFO = " QV-API-STATUS " " QV-API-MESSAGE(1:42)
           DISPLAY "FUNCTION = " QV-API-FUNCTION
      *    An internal error the run survives
           CALL "QX_NONFATALMESSAGEBOX" USING TRACE-REC OWNER-WINDOW
                                              PANEL-CELL BOX-TEXT
           DISPLAY "DONE".
