      * The common line record (generated as %UCLD): the line's width,
      * a word of value 256, then the line.
       01  TQ2-UCLD.
           03  TQ2-UCLD-HEAD.
               05  TQ2-UCLD-WIDTH PIC S9(4) COMP-5 SYNC.
               05  TQ2-UCLD-MARK  PIC S9(4) COMP-5 SYNC.
           03  TQ2-UCLD-LINE      PIC X(65535).
