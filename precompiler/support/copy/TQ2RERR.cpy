      * The run-time error number of a report (generated as %RERR).
       01  TQ2-RERR               PIC S9(4) COMP-5 SYNC.
