      * An edit table (generated as %U<entry>PBK, or %UZRO for none):
      * the header kind * 65536 + element count, then 2-byte elements.
      * An element below 256 is a number; an insertion or sign
      * character is the character followed by X"01" or X"02". Read
      * byte by byte, one rule serves both byte orders of the number.
       01  TQ2-UPBK.
           03  TQ2-UPBK-HEADER    PIC S9(9) COMP-5 SYNC.
           03  TQ2-UPBK-ELEMENT   OCCURS 4000.
               05  TQ2-UPBK-CHAR  PIC X.
               05  TQ2-UPBK-B1 REDEFINES TQ2-UPBK-CHAR
                                  BINARY-CHAR UNSIGNED.
               05  TQ2-UPBK-B2    BINARY-CHAR UNSIGNED.
