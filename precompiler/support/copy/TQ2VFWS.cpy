      * Work items of the edited field routines.
       01  TQ2-VF-WORK.
           05  TQ2-VF-FAULT          PIC X.
           05  TQ2-VF-MARK           PIC X.
           05  TQ2-VF-PLUS           PIC X.
           05  TQ2-VF-MINUS          PIC X.
           05  TQ2-VF-NARG           BINARY-LONG.
           05  TQ2-VF-PARM           BINARY-LONG.
           05  TQ2-VF-TABLE-PARM     BINARY-LONG.
           05  TQ2-VF-IMAGE-PARM     BINARY-LONG.
           05  TQ2-VF-AREA           BINARY-LONG.
           05  TQ2-VF-TABLE-SIZE     BINARY-LONG.
           05  TQ2-VF-WIDTH          BINARY-LONG.
           05  TQ2-VF-ILN            BINARY-LONG.
           05  TQ2-VF-KIND           BINARY-LONG.
           05  TQ2-VF-ALIGN          BINARY-LONG.
           05  TQ2-VF-COUNT          BINARY-LONG.
           05  TQ2-VF-INDEX          BINARY-LONG.
           05  TQ2-VF-ELEMENT        BINARY-LONG.
           05  TQ2-VF-RUN            BINARY-LONG.
           05  TQ2-VF-HELD           BINARY-LONG.
           05  TQ2-VF-POS            BINARY-LONG.
           05  TQ2-VF-FROM           BINARY-LONG.
           05  TQ2-VF-TO             BINARY-LONG.
           05  TQ2-VF-LEN            BINARY-LONG.
           05  TQ2-VF-START          BINARY-LONG.
           05  TQ2-VF-LAST           BINARY-LONG.
           05  TQ2-VF-SIGNS          BINARY-LONG.
       01  TQ2-VF-VALUE              PIC X(32767).
       01  TQ2-VF-TEXT               PIC X(65535).
