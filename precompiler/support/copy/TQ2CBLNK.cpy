      * The items of the control-break routines: the report's control
      * table block in its two placements (its first item at an address
      * that is a multiple of 4, or 2 past one, where cobc puts slack
      * before the 4-byte slot item), a view of one control value, and
      * the tested controls, at most 40.
       01  TQ2-CTB-AT0.
           COPY TQ2RCTB REPLACING ==:T:== BY ==TQ2-A0==.
       01  TQ2-CTB-AT2.
           05  FILLER         PIC S9(4) COMP-5 SYNC.
           COPY TQ2RCTB REPLACING ==:T:== BY ==TQ2-A2==.
       01  TQ2-CT-VALUE       PIC X(65535).
       01  TQ2-CT-C1         PIC X.
       01  TQ2-CT-C2         PIC X.
       01  TQ2-CT-C3         PIC X.
       01  TQ2-CT-C4         PIC X.
       01  TQ2-CT-C5         PIC X.
       01  TQ2-CT-C6         PIC X.
       01  TQ2-CT-C7         PIC X.
       01  TQ2-CT-C8         PIC X.
       01  TQ2-CT-C9         PIC X.
       01  TQ2-CT-C10        PIC X.
       01  TQ2-CT-C11        PIC X.
       01  TQ2-CT-C12        PIC X.
       01  TQ2-CT-C13        PIC X.
       01  TQ2-CT-C14        PIC X.
       01  TQ2-CT-C15        PIC X.
       01  TQ2-CT-C16        PIC X.
       01  TQ2-CT-C17        PIC X.
       01  TQ2-CT-C18        PIC X.
       01  TQ2-CT-C19        PIC X.
       01  TQ2-CT-C20        PIC X.
       01  TQ2-CT-C21        PIC X.
       01  TQ2-CT-C22        PIC X.
       01  TQ2-CT-C23        PIC X.
       01  TQ2-CT-C24        PIC X.
       01  TQ2-CT-C25        PIC X.
       01  TQ2-CT-C26        PIC X.
       01  TQ2-CT-C27        PIC X.
       01  TQ2-CT-C28        PIC X.
       01  TQ2-CT-C29        PIC X.
       01  TQ2-CT-C30        PIC X.
       01  TQ2-CT-C31        PIC X.
       01  TQ2-CT-C32        PIC X.
       01  TQ2-CT-C33        PIC X.
       01  TQ2-CT-C34        PIC X.
       01  TQ2-CT-C35        PIC X.
       01  TQ2-CT-C36        PIC X.
       01  TQ2-CT-C37        PIC X.
       01  TQ2-CT-C38        PIC X.
       01  TQ2-CT-C39        PIC X.
       01  TQ2-CT-C40        PIC X.
