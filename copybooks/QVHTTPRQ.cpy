      * QVHTTPRQ: the HTTP request record (1,078 bytes), item 2 of
      * QVWAPI function 1011; item 3 receives the response, as many
      * bytes as QV-HTTP-SIZE says (the bytes received on return).
       01 QV-HTTP-REQUEST.
          05 QV-HTTP-HOST       PIC X(50)  VALUE SPACES.
          05 QV-HTTP-AGENT      PIC X(20)  VALUE SPACES.
          05 QV-HTTP-SIZE       PIC S9(9) COMP-5 VALUE 0.
          05 QV-HTTP-PORT       PIC X(4)   VALUE SPACES.
          05 QV-HTTP-PATH       PIC X(1000) VALUE SPACES.
