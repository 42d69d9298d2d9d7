      * Work items of the escape-form scanner (TQ2EFPUT): the text's
      * length, the place looked at, and the form found there.
       01  TQ2-EF-WORK.
           05  TQ2-EF-LENGTH          BINARY-LONG.
           05  TQ2-EF-AT              BINARY-LONG.
           05  TQ2-EF-SCAN            BINARY-LONG.
           05  TQ2-EF-END             BINARY-LONG.
           05  TQ2-EF-KIND            PIC X.
