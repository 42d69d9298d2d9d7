      * Control-break reset: called after the CONTROL FOOTING groups;
      * the values kept at the compare become those of the last break
      * and go back into the controls, byte for byte.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. TQ2CTRS.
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
           PERFORM TQ2-CT-KEEP-CURRENT
           MOVE TQ2-CT-NEW TO TQ2-CT-FROM
           PERFORM TQ2-CT-PUT-VALUES
           GOBACK.
       COPY TQ2CBGET.
