      * Work items of the page image of a report file with a page
      * buffer: the image's address as the report's control area keeps
      * it, its size, and the place and text of the line in hand, kept
      * while the rows of the image go through the printer.
       01  TQ2-PB-WORK.
           05  TQ2-PB-ADDRESS         USAGE POINTER.
           05  TQ2-PB-ADDRESS-BYTES REDEFINES TQ2-PB-ADDRESS
                                      PIC X(8).
           05  TQ2-PB-KEPT-ITEM       USAGE POINTER.
           05  TQ2-PB-SIZE            BINARY-LONG.
           05  TQ2-PB-ROWS            BINARY-LONG.
           05  TQ2-PB-WIDTH           BINARY-LONG.
           05  TQ2-PB-ROW             BINARY-LONG.
           05  TQ2-PB-ROW-AT          BINARY-LONG.
           05  TQ2-PB-COLUMN          BINARY-LONG.
           05  TQ2-PB-FROM            BINARY-LONG.
           05  TQ2-PB-KEPT-LCT        BINARY-LONG.
           05  TQ2-PB-KEPT-AT         BINARY-LONG.
           05  TQ2-PB-KEPT-LENGTH     BINARY-LONG.
           05  TQ2-PB-KEPT-PSN        BINARY-LONG.
           05  TQ2-PB-KEPT-ONLY       PIC X.
           05  TQ2-PB-KEPT-CODES      PIC X.
           05  TQ2-PB-HAS-IMAGE       PIC X.
           05  TQ2-PB-ROW-SIZE        BINARY-LONG.
           05  TQ2-PB-CODES-AT        BINARY-LONG.
           05  TQ2-PB-ENTRY-AT        BINARY-LONG.
           05  TQ2-PB-TEXT-END        BINARY-LONG.
           05  TQ2-PB-MERGED-LENGTH   BINARY-LONG.
           05  TQ2-PB-ENTRY-FOUND     PIC X.
           05  TQ2-PB-ENTRY.
               10  TQ2-PB-ENTRY-COLUMN PIC 9(4).
               10  TQ2-PB-ENTRY-LENGTH PIC 9(3).
      * The escape forms a row of the page image keeps apart from its
      * text: each the print column it stands before, its length and
      * its bytes, one after another (blank after the last).
       78  TQ2-PB-CODE-ROOM           VALUE 512.
      * A row of the page image as it goes out: its text with its escape
      * forms put back before their columns.
       01  TQ2-PB-MERGED              PIC X(65535).
