      * The control table block of a report (generated as %RCTB in the
      * report's control area): the break level, the number of controls,
      * the slot of the saved values and the control lengths. Items at
      * level 05 with the clauses the generated area gives them, so that
      * cobc places them (SYNC slack included) as in the caller. :T: is
      * the name prefix of one view.
           05  :T:-CBK        PIC S9(4) COMP-5 SYNC.
           05  :T:-CTC        PIC S9(4) COMP-5 SYNC.
           05  :T:-CTA        PIC S9(9) COMP-5 SYNC.
           05  :T:-CTS        PIC S9(4) COMP-5 SYNC OCCURS 99.
