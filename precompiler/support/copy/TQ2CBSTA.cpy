      * State of the control-break routines, one copy per process
      * (EXTERNAL, shared by the compare, use and reset routines). A
      * report gets a slot at its first compare; the slot number stays
      * in its control table block. Per slot the pool holds the control
      * values of the last break, then those of the current test, each
      * in an area of S-CAP bytes; S-OSIZE are the controls' sizes when
      * the values of the last break were kept (a group with OCCURS
      * DEPENDING changes its size during a run) and S-LENGTH their sum.
       01  TQ2-CT-STATE EXTERNAL.
           05  TQ2-CT-SLOTS          BINARY-LONG.
           05  TQ2-CT-POOL-USED      BINARY-LONG.
           05  TQ2-CT-SLOT OCCURS 512.
               10  TQ2-CT-S-COUNT    BINARY-LONG.
               10  TQ2-CT-S-START    BINARY-LONG.
               10  TQ2-CT-S-LENGTH   BINARY-LONG.
               10  TQ2-CT-S-CAP      BINARY-LONG.
               10  TQ2-CT-S-OSIZE    BINARY-LONG OCCURS 40.
           05  TQ2-CT-POOL           PIC X(1048576).
      * The last control table block seen and its placement (the
      * address test is slow, the block rarely moves).
       01  TQ2-CT-LAST.
           05  TQ2-CT-LAST-BLOCK     USAGE POINTER VALUE NULL.
           05  TQ2-CT-LAST-PLACEMENT PIC X.
      * Work items of one call.
       01  TQ2-CT-WORK.
           05  TQ2-CT-FAULT          PIC X.
           05  TQ2-CT-MAY-ALLOCATE   PIC X.
           05  TQ2-CT-PLACEMENT      PIC X.
           05  TQ2-CT-NARG           BINARY-LONG.
           05  TQ2-CT-N              BINARY-LONG.
           05  TQ2-CT-N1             BINARY-LONG.
           05  TQ2-CT-END            BINARY-DOUBLE.
           05  TQ2-CT-F              BINARY-LONG.
           05  TQ2-CT-I              BINARY-LONG.
           05  TQ2-CT-PARM           BINARY-LONG.
           05  TQ2-CT-TOTAL          BINARY-LONG.
           05  TQ2-CT-AT             BINARY-LONG.
           05  TQ2-CT-OLD            BINARY-LONG.
           05  TQ2-CT-NEW            BINARY-LONG.
           05  TQ2-CT-FROM           BINARY-LONG.
           05  TQ2-CT-MOVED          BINARY-LONG.
      * Copies of the block's items, in their usage (moved as bytes).
           05  TQ2-CT-CBK            PIC S9(4) COMP-5.
           05  TQ2-CT-CTC            PIC S9(4) COMP-5.
           05  TQ2-CT-CTA            PIC S9(9) COMP-5.
           05  TQ2-CT-SHOW           PIC -(9)9.
           05  TQ2-CT-PTR            USAGE POINTER.
           05  TQ2-CT-PTR-NUM REDEFINES TQ2-CT-PTR
                                     BINARY-DOUBLE UNSIGNED.
           05  TQ2-CT-ITEM OCCURS 40.
               10  TQ2-CT-ADDR       USAGE POINTER.
               10  TQ2-CT-SIZE       BINARY-LONG.
