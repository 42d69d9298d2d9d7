      * Work items of the page image of a report file with a page
      * buffer: the image's address as the report's control area keeps
      * it, its size, and the place and text of the line in hand, kept
      * while the rows of the image go through the printer.
       01  TQ2-PB-WORK.
           05  TQ2-PB-ADDRESS         USAGE POINTER.
           05  TQ2-PB-ADDRESS-BYTES REDEFINES TQ2-PB-ADDRESS
                                      PIC X(8).
           05  TQ2-PB-ROW-ADDRESS     USAGE POINTER.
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
           05  TQ2-PB-HAS-IMAGE       PIC X.
