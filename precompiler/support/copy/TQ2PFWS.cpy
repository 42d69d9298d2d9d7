      * The state of the made-up print file (R--PFILE), one for the
      * whole run: the handler's 24 bytes of an open file as the file's
      * control block keeps them (handle, bytes written, the last line
      * used on the page, the open mark), and whether the run's end is
      * to close it. Every program has a control block of its own for
      * the file; each call takes this state into the block and gives
      * it back, so that the programs of a run write one after another.
       01  TQ2-PF-SHARED EXTERNAL.
           05  TQ2-PF-STATE.
               10  TQ2-PF-HANDLE      PIC X(4).
               10  FILLER             PIC X(12).
               10  TQ2-PF-OPEN        PIC X.
               10  FILLER             PIC X(7).
           05  TQ2-PF-CLOSE-SET       PIC X.
