      * The outcome of the last report statement as the test file
      * handlers saw it, one per process (EXTERNAL): kind 4 with a
      * run-time error number as its code, or a message of kind 0 to 3
      * with its code and text; TQ2-TO-SEEN "Y" once one is kept.
       01  TQ2-TEST-OUTCOME EXTERNAL.
           05  TQ2-TO-SEEN        PIC X.
           05  TQ2-TO-KIND        BINARY-LONG.
           05  TQ2-TO-CODE        BINARY-LONG.
           05  TQ2-TO-LENGTH      BINARY-LONG.
           05  TQ2-TO-TEXT        PIC X(256).
