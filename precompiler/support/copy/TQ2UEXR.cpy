      * An expected-error item (generated as %UEXR<n> under 01 %UEXRS):
      * kind x 256 + code, the total length of the message text, then
      * the text's words one after another.
       01  TQ2-UEXR.
           03  TQ2-UEXR-KIND-CODE PIC 9(4) COMP-5.
           03  TQ2-UEXR-LENGTH    PIC 9(4) COMP-5.
           03  TQ2-UEXR-TEXT      PIC X(4096).
