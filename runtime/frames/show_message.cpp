// Show message: the message the application put into Panel-1 before its
// panel call, shown once by the frame: a message box whose answer becomes an
// event, a status-bar message, or an error box.
#include <cstring>

#include "qvplat/message_box.h"
#include "qvplat/utf8.h"
#include "runtime/frames/frame.h"
#include "runtime/panel/panel_definition.h"

namespace qv::frames {

namespace {

constexpr size_t kCaptionArea = 1024;
constexpr int16_t kKindError = 10;

int16_t kind_number(const panel::Panel1& p1) {
    int16_t kind;
    std::memcpy(&kind, p1.message_kind.bytes, sizeof kind);
    return kind;
}

std::string message_text(const panel::Panel1& p1) { return trimmed(p1.message.view()); }

}  // namespace

uint32_t box_style(unsigned char icon, unsigned char buttons) {
    uint32_t style = 0;
    switch (icon) {
        case '0': style = win::MB_ICONINFORMATION; break;
        case '1': style = win::MB_ICONEXCLAMATION; break;
        case '2': style = win::MB_ICONQUESTION; break;
        case '3': style = win::MB_ICONSTOP; break;
        default: break;
    }
    switch (buttons) {
        case '2': return style | win::MB_OKCANCEL;
        case '3': return style | win::MB_RETRYCANCEL;
        case '4': return style | win::MB_YESNO;
        case '5': return style | win::MB_YESNOCANCEL;
        case '6':
        case '7': return style | win::MB_ABORTRETRYIGNORE;
        default: return style | win::MB_OK;
    }
}

int16_t box_answer_event(int answer) {
    switch (answer) {
        case 1: return panel::kEventBoxOk;
        case 2: return panel::kEventBoxCancel;
        case 3: return panel::kEventBoxAbort;
        case 4: return panel::kEventBoxRetry;
        case 5: return panel::kEventBoxIgnore;
        case 6: return panel::kEventBoxYes;
        case 7: return panel::kEventBoxNo;
        default: return 0;
    }
}

void show_message(Frame& f, std::string_view allocate_trace) {
    Cell& c = *f.cell;
    panel::Panel1& p1 = f.panel1();
    if (has_status_cells(f)) allocate_status_cells(f, allocate_trace);
    if (p1.message_kind.bytes[1] != 0) {
        uint32_t style = box_style(p1.message_kind.bytes[0], p1.message_kind.bytes[1]);
        Items items = f.items();
        std::string caption = panel::panel_string(f.global->language.get(), panel::kStringExtra,
                                                  f.header().caption_string.get(),
                                                  panel::ByteView(items.p1, items.size1),
                                                  panel::ByteView(items.p2, items.size2));
        caption.resize(qvplat::utf8::whole_prefix(caption, kCaptionArea - 1));
        int answer = win::MessageBoxA(c.window.get(), message_text(p1).c_str(), caption.c_str(), style);
        int16_t event = box_answer_event(answer);
        trace(f, "Custom MessageBox:         (Event)", {event});
        emit_event(f, event, wm::kTypeFieldOther, Delivery::kThisRequest);
        p1.message_kind.fill('\0');
    } else {
        int16_t kind = kind_number(p1);
        if (kind >= 1 && kind <= 3) show_status_message(f, kind, message_text(p1));
    }
    if (kind_number(p1) == kKindError) {
        std::string caption = "Error/" + value_name(c.panel_name);
        win::MessageBoxA(c.window.get(), message_text(p1).c_str(), caption.c_str(),
                         win::MB_ICONEXCLAMATION | win::MB_OK);
        p1.message_kind.fill('\0');
    }
    if (has_status_cells(f)) fill_status_cells(f);
}

}  // namespace qv::frames
