      * QVPANEL1: the fixed part of Panel-1, the panel control record
      * (176 bytes). Copy it under an 01 of your own and follow it with
      * the page states and the areas that your Panel-2 places (timer
      * field, field attributes, status fields, text area).
          05 QV-P1-PANEL-NAME      PIC X(8).
          05 QV-P1-WORKING-SET     PIC S9(4) COMP-5.
          05 QV-P1-EVENT           PIC S9(4) COMP-5.
          05 QV-P1-ACTION          PIC S9(4) COMP-5.
          05 QV-P1-EVENT-PANEL     PIC X(8).
          05 QV-P1-EVENT-SET       PIC S9(4) COMP-5.
          05 QV-P1-WINDOW          PIC S9(9) COMP-5.
          05 FILLER                PIC X(2).
          05 QV-P1-LANGUAGE        PIC S9(4) COMP-5.
          05 QV-P1-FIELD           PIC S9(4) COMP-5.
          05 QV-P1-INSERT-POSITION PIC S9(4) COMP-5.
          05 QV-P1-MESSAGE         PIC X(120).
          05 QV-P1-MESSAGE-KIND    PIC X(2).
          05 QV-P1-WINDOW-X        PIC S9(9) COMP-5.
          05 QV-P1-WINDOW-Y        PIC S9(9) COMP-5.
          05 QV-P1-WINDOW-WIDTH    PIC S9(9) COMP-5.
          05 QV-P1-WINDOW-HEIGHT   PIC S9(9) COMP-5.
          05 FILLER                PIC X(2).
