      * A length item of the generated control area (%RCTS1 and the
      * following), as a routine receives it.
       01  TQ2-RLEN               PIC S9(4) COMP-5 SYNC.
