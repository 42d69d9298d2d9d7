      * Print style routine: the generated programs never call it under
      * this compiler; the member exists so that a copy of it compiles.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. TQ2STYLE.
       PROCEDURE DIVISION.
           GOBACK.
