      * Print buffer routine: the generated programs never call it under
      * this compiler; the member exists so that a copy of it compiles.
      * The members of the other numbers are made from this one.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. TQ2PBF01.
       PROCEDURE DIVISION.
           GOBACK.
