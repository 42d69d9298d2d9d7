      * The repeat control of a report (generated as %RREB): the words
      * of the waiting area, the words in use, the last merged line
      * handed back, the repetitions that fit, REPEATED-COUNTER (the
      * repetition being filled), the columns between repetitions, the
      * request (5 or 8 store a line, 7 ends a set, 2 hands back the
      * next merged line; 0 when the last one was handed back), the
      * file kind (0 unit form, 1 other device, 2 handler), two
      * switches and the group's left column; then the waiting area.
      * Items at level 05 with the generated clauses (no SYNC, so no
      * slack in any placement); :T: is the name prefix of the view.
           05  :T:-LB             PIC 9(9) COMP-5.
           05  :T:-US             PIC 9(9) COMP-5.
           05  :T:-WK             PIC 9(9) COMP-5.
           05  :T:-GM             PIC 9(4) COMP-5.
           05  :T:-COUNTER        PIC 9(4) COMP-5.
           05  :T:-CW             PIC 9(4) COMP-5.
           05  :T:-DI             PIC 9.
           05  :T:-FT             PIC 9.
           05  :T:-SF             PIC 9.
           05  :T:-SC             PIC 9.
           05  :T:-MG             PIC 9(4) COMP-5.
           05  :T:-DA.
               06  :T:-WORD       PIC X(4) OCCURS 16000000.
