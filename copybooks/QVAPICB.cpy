      * QVAPICB: the API control block (265 bytes), the item of
      * QK_GET_RC_INFO, which writes the status and the message of the
      * last captured failure.
       01 QV-API-CONTROL-BLOCK.
          05 QV-API-RC          PIC S9(9) COMP-5 VALUE 0.
          05 QV-API-STATUS      PIC S9(9) COMP-5 VALUE 0.
          05 QV-API-MESSAGE     PIC X(255) VALUE SPACES.
          05 QV-API-FUNCTION    PIC S9(4) COMP-5 VALUE 0.
