      * Control-break use of the old values: called after a break was
      * found, before the CONTROL FOOTING groups; puts the values of the
      * last break back into the controls, byte for byte.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. TQ2CTUS.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       COPY TQ2CBSTA.
       LINKAGE SECTION.
       COPY TQ2CBLNK.
       COPY TQ2CBPRM.
       TQ2-CT-MAIN.
           MOVE "N" TO TQ2-CT-MAY-ALLOCATE
           PERFORM TQ2-CT-GATHER
           IF TQ2-CT-FAULT = "Y"
               GOBACK
           END-IF
           MOVE TQ2-CT-OLD TO TQ2-CT-FROM
           PERFORM TQ2-CT-PUT-VALUES
           GOBACK.
       COPY TQ2CBGET.
