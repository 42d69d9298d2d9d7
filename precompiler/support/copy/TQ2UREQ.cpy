      * The request items of a GLOBAL request (generated as %UTMP and
      * %UPSW under 01 %UWSDA): the request number and the request
      * code, handed back as the block's outcome.
       01  TQ2-UTMP               PIC S9(9) COMP-5.
       01  TQ2-UPSW               PIC S9(9) COMP-5.
