// The function records of the Windows function service that its callers
// inside the run time fill: item 2 of function 80, the message box.
#pragma once

#include "qvplat/record.h"

namespace qv {

// Message box record (function 80): caption and four lines, blank-padded;
// the codes select buttons, icon, default button and modality; the answer
// comes back as the run time's own button code.
struct MessageBoxRecord {
    I16 answer;             // out: OK 5, Cancel 1, Abort 0, Retry 6, Ignore 3, Yes 8, No 4
    Text<200> caption;
    Text<200> line1;
    Text<200> line2;
    Text<200> line3;
    Text<200> line4;
    I16 buttons;            // 0-7
    I16 icon;               // 0-3
    I16 default_button;     // 0-3
    I16 modality;           // 0-2
    I32 owner;              // window handle, 0 for none
    Text<10> unused;
};
QV_RECORD_SIZE(MessageBoxRecord, 1024);
QV_FIELD_AT(MessageBoxRecord, answer, 0);
QV_FIELD_AT(MessageBoxRecord, caption, 2);
QV_FIELD_AT(MessageBoxRecord, line1, 202);
QV_FIELD_AT(MessageBoxRecord, line2, 402);
QV_FIELD_AT(MessageBoxRecord, line3, 602);
QV_FIELD_AT(MessageBoxRecord, line4, 802);
QV_FIELD_AT(MessageBoxRecord, buttons, 1002);
QV_FIELD_AT(MessageBoxRecord, icon, 1004);
QV_FIELD_AT(MessageBoxRecord, default_button, 1006);
QV_FIELD_AT(MessageBoxRecord, modality, 1008);
QV_FIELD_AT(MessageBoxRecord, owner, 1010);
QV_FIELD_AT(MessageBoxRecord, unused, 1014);

}  // namespace qv
