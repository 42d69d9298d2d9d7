      * The overflow area of a wrapping line (generated as %UOVA): the
      * number of wrap lines, the end and start columns of the wrap
      * region, the line-full indicator (1 while a line is full and is
      * to be printed) and the wrap entry counter.
       01  TQ2-UOVA.
           03  TQ2-UOVA-OFN       PIC S9(4) COMP-5 SYNC.
           03  TQ2-UOVA-ECN       PIC S9(4) COMP-5 SYNC.
           03  TQ2-UOVA-SCN       PIC S9(4) COMP-5 SYNC.
           03  TQ2-UOVA-CID       PIC 9.
           03  TQ2-UOVA-OFI       PIC 9.
