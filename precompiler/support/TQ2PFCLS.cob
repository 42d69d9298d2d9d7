      * The run's end for the made-up print file: the file handler
      * names this routine as an exit procedure of the run when it
      * creates the file, and the run, however it ends (STOP RUN in any
      * program, or the main program's end), closes the file here.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. TQ2PFCLS.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       COPY TQ2PFWS.
       01  TQ2-PC-RETURN-CODE         BINARY-LONG.
       PROCEDURE DIVISION.
           MOVE RETURN-CODE TO TQ2-PC-RETURN-CODE
           IF TQ2-PF-OPEN = "O"
               CALL "CBL_CLOSE_FILE" USING TQ2-PF-HANDLE
               MOVE LOW-VALUES TO TQ2-PF-STATE
           END-IF
           MOVE TQ2-PC-RETURN-CODE TO RETURN-CODE
           GOBACK.
