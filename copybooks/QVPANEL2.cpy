      * QVPANEL2: the header of Panel-2, the panel definition, in the
      * current layout (266 bytes). Copy it under an 01 of your own that
      * holds the whole definition; the sub-table offsets count bytes
      * from the start of Panel-2 (0 = the table is absent).
          05 QV-P2-LAYOUT-VERSION  PIC S9(4) COMP-5.
          05 QV-P2-TOTAL-LENGTH    PIC 9(9) COMP-5.
          05 QV-P2-PACKED-LENGTH   PIC 9(9) COMP-5.
          05 QV-P2-PANEL-TYPE      PIC S9(4) COMP-5.
          05 QV-P2-PANEL1-LENGTH   PIC S9(9) COMP-5.
          05 QV-P2-PANEL3-LENGTH   PIC S9(9) COMP-5.
          05 QV-P2-PANEL4-LENGTH   PIC S9(9) COMP-5.
          05 QV-P2-TIMER-OFFSET    PIC S9(9) COMP-5.
          05 QV-P2-TEXT-POSITION   PIC S9(9) COMP-5.
          05 FILLER                PIC X(4).
          05 QV-P2-ATTRIBUTE-OFFSET PIC S9(9) COMP-5.
          05 FILLER                PIC X(8).
          05 QV-P2-STATUS-FIELDS   PIC S9(9) COMP-5.
          05 FILLER                PIC X(24).
          05 QV-P2-MASK-TABLE      PIC S9(9) COMP-5.
          05 QV-P2-STRING-TABLE    PIC S9(9) COMP-5 OCCURS 8.
          05 QV-P2-CONTROL-TABLE   PIC S9(9) COMP-5.
          05 QV-P2-PAGE-FLAGS      PIC S9(9) COMP-5.
          05 QV-P2-EXTENSION-TABLE PIC S9(9) COMP-5.
          05 QV-P2-MENU-TABLE      PIC S9(9) COMP-5.
          05 QV-P2-TABLE-128       PIC S9(9) COMP-5.
          05 QV-P2-STATUS-BAR-TABLE PIC S9(9) COMP-5.
          05 QV-P2-FONT-TABLE      PIC S9(9) COMP-5.
          05 QV-P2-TABLE-140       PIC S9(9) COMP-5.
          05 QV-P2-COLOUR-TABLE    PIC S9(9) COMP-5.
          05 QV-P2-TABLE-148       PIC S9(9) COMP-5 OCCURS 10.
          05 QV-P2-PANEL-VERSION   PIC S9(4) COMP-5.
          05 QV-P2-PANEL-FLAGS     PIC S9(4) COMP-5.
          05 FILLER                PIC X(4).
          05 QV-P2-LANGUAGE-COUNT  PIC S9(4) COMP-5.
          05 QV-P2-PAGE-COUNT      PIC S9(4) COMP-5.
          05 QV-P2-CONTROL-COUNT   PIC S9(4) COMP-5.
          05 QV-P2-FIELD-COUNT     PIC S9(4) COMP-5.
          05 QV-P2-MASK-COUNT      PIC S9(4) COMP-5.
          05 QV-P2-MENU-COUNT      PIC S9(4) COMP-5.
          05 FILLER                PIC X(6).
          05 QV-P2-STRINGS-PER-LANGUAGE PIC S9(9) COMP-5.
          05 QV-P2-STRING-ENTRIES  PIC S9(9) COMP-5.
          05 QV-P2-EX-STYLE        PIC S9(9) COMP-5.
          05 QV-P2-STYLE           PIC S9(9) COMP-5.
          05 QV-P2-MAX-WIDTH       PIC S9(9) COMP-5.
          05 QV-P2-MAX-HEIGHT      PIC S9(9) COMP-5.
          05 FILLER                PIC X.
          05 QV-P2-MODAL           PIC X.
          05 FILLER                PIC X.
          05 QV-P2-CAPTION-STRING  PIC S9(4) COMP-5.
          05 FILLER                PIC X(4).
          05 QV-P2-BACKGROUND-COLOUR PIC X.
          05 QV-P2-DESIGN-CHAR-WIDTH PIC S9(4) COMP-5.
          05 QV-P2-DESIGN-CHAR-HEIGHT PIC S9(4) COMP-5.
          05 FILLER                PIC X(4).
          05 QV-P2-FONT-COUNT      PIC S9(4) COMP-5.
          05 FILLER                PIC X(2).
          05 QV-P2-STATUS-CELL-COUNT PIC S9(4) COMP-5.
          05 QV-P2-OWN-MENU        PIC S9(4) COMP-5.
          05 QV-P2-COLOUR-COUNT    PIC S9(4) COMP-5.
