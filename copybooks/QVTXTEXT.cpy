      * QVTXTEXT: the text extent record of QK_GETSTRINGEXTENT (16
      * bytes): width and height in dialog units, average character
      * width and character height in pixels.
       01 QV-TEXT-EXTENT.
          05 QV-TE-WIDTH        PIC S9(9) COMP-5.
          05 QV-TE-HEIGHT       PIC S9(9) COMP-5.
          05 QV-TE-AVE-WIDTH    PIC S9(9) COMP-5.
          05 QV-TE-CHAR-HEIGHT  PIC S9(9) COMP-5.
