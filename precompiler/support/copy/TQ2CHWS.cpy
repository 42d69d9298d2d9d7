      * Work items of the field routines.
       01  TQ2-CH-WORK.
           05  TQ2-CH-FAULT          PIC X.
           05  TQ2-CH-PAST           PIC X.
           05  TQ2-CH-PLACEMENT      PIC X.
           05  TQ2-CH-FILL           PIC X.
           05  TQ2-CH-NARG           BINARY-LONG.
           05  TQ2-CH-PARM           BINARY-LONG.
           05  TQ2-CH-AREA           BINARY-LONG.
           05  TQ2-CH-WIDTH          BINARY-LONG.
           05  TQ2-CH-LENGTH         BINARY-LONG.
           05  TQ2-CH-COLUMN         BINARY-LONG.
           05  TQ2-CH-LAST           BINARY-LONG.
           05  TQ2-CH-PTR            USAGE POINTER.
           05  TQ2-CH-PTR-NUM REDEFINES TQ2-CH-PTR
                                     BINARY-DOUBLE UNSIGNED.
