       >>SOURCE FORMAT IS FREE
*> Free format lets a header sentence break after any word: each division
*> and section header, END PROGRAM and DECLARATIVES here is spread over
*> lines, with comment and blank lines between its words, and a REPLACE
*> word standing for SECTION. The WORKING-STORAGE SECTION follows the
*> REPORT SECTION, and ADD-TWO is contained in SPREAD.
REPLACE ==HDR-WORD== BY ==SECTION==.
    IDENTIFICATION
        DIVISION.
    PROGRAM-ID. SPREAD.
        ENVIRONMENT
    *> between the header's words

        DIVISION.
    INPUT-OUTPUT HDR-WORD.
    FILE-CONTROL.
        SELECT PRN ASSIGN TO "report.out"
            ORGANIZATION IS LINE SEQUENTIAL.
      DATA
      DIVISION.
      FILE
         SECTION.
      FD PRN REPORT IS TOTALS.
      REPORT
         HDR-WORD.
      RD TOTALS CONTROL FINAL PAGE LIMIT 20.
      01 P-HEAD TYPE PAGE HEADING LINE 1.
         02 COLUMN 1 PIC X(6) VALUE "SPREAD".
         02 COLUMN 10 PIC 9 SOURCE W-HEADS.
      01 A-LINE TYPE DETAIL LINE PLUS 1.
         02 COLUMN 1 PIC ZZ9 SOURCE W-AMOUNT.
      01 TYPE CONTROL FOOTING FINAL LINE PLUS 2.
         02 COLUMN 1 PIC X(5) VALUE "TOTAL".
         02 COLUMN 8 PIC ZZZ9 SUM W-AMOUNT.
      WORKING-STORAGE

         HDR-WORD.
      01 W-AMOUNT PIC 9(3) GLOBAL.
      01 W-HEADS PIC 9 VALUE 0.
      PROCEDURE
         DIVISION.
      DECLARATIVES
         .
      P-USE
         SECTION.
         USE BEFORE REPORTING P-HEAD.
      P-COUNT.
         ADD 1 TO W-HEADS.
      END
         DECLARATIVES.
      MAIN
         SECTION.
      M-START.
          OPEN OUTPUT PRN
          INITIATE TOTALS
          MOVE 5 TO W-AMOUNT
          GENERATE A-LINE
          CALL "ADD-TWO"
          GENERATE A-LINE
          TERMINATE TOTALS
          CLOSE PRN
          STOP RUN.
      IDENTIFICATION
         DIVISION.
      PROGRAM-ID. ADD-TWO.
      PROCEDURE DIVISION.
          ADD 2 TO W-AMOUNT
          GOBACK.
      END
         PROGRAM ADD-TWO.
      END
      *> the last line
         PROGRAM SPREAD.
