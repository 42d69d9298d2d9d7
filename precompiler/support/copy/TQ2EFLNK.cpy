      * The text the escape-form scanner (TQ2EFPUT) reads: the caller
      * sets its address.
       01  TQ2-EF-TEXT                PIC X(65535).
