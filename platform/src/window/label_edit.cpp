// The label-edit child of the list and tree views: an "Edit" whose own
// procedure ends the edit on Enter, Esc and the loss of the focus, then
// hands everything else to the edit control. The run time may subclass it
// in front of that procedure (it then swallows Enter and Esc itself and asks
// the owner to end the edit).
#include "label_edit.h"

#include <algorithm>
#include <cstring>

#include "control_support.h"
#include "notification.h"

namespace qvplat::wnd {
namespace {

constexpr uint32_t kLabelEditId = 1;

void ask_owner_to_end(HWND edit, bool cancel) {
    auto e = peek_window(edit);
    if (!e || destroyed(*e)) return;
    auto owner = peek_window(e->parent);
    if (!owner || !owner->control) return;
    if (auto* o = dynamic_cast<LabelEditOwner*>(owner->control.get())) o->end_label_edit(*owner, cancel);
}

LRESULT label_edit_proc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
    switch (m) {
        case WM_GETDLGCODE: return edit_proc(h, m, wp, lp) | DLGC_WANTALLKEYS;
        case WM_KEYDOWN:
            if (wp == VK_RETURN || wp == VK_ESCAPE) {
                ask_owner_to_end(h, wp == VK_ESCAPE);
                return 0;
            }
            break;
        case WM_CHAR:
            if (wp == '\r' || wp == 0x1B) return 0;
            break;
        case WM_KILLFOCUS: {
            LRESULT r = edit_proc(h, m, wp, lp);
            ask_owner_to_end(h, false);
            return r;
        }
        default: break;
    }
    return edit_proc(h, m, wp, lp);
}

}  // namespace

LabelText::LabelText(const std::string& text)
    : size_(static_cast<int32_t>(std::max<size_t>(text.size() + 1, 1024))), buffer_(static_cast<uint32_t>(size_)) {
    if (buffer_.get()) std::memcpy(buffer_.get(), text.c_str(), text.size() + 1);
}

// The edit is the view's own passing window, not a control of the panel:
// it tells no parent of its making or its end (WS_EX_NOPARENTNOTIFY), so a
// window above the view that takes a child's end as a window of its own
// going away (the MAIN window holding a Base panel) is not told at every
// label edit, in the middle of the edit's own event.
HWND create_label_edit(Window& owner, int32_t x, int32_t y, int32_t cx, int32_t cy, const std::string& text) {
    HWND edit = win::CreateWindowExA(WS_EX_NOPARENTNOTIFY, "Edit", text.c_str(), WS_CHILD | WS_BORDER | ES_AUTOHSCROLL, x, y, cx, cy,
                                     owner.handle, kLabelEditId, 0, nullptr);
    if (auto e = peek_window(edit)) {
        e->font = owner.font;  // the label is edited in the view's font
        set_procedure(*e, procedure_token(label_edit_proc));
    }
    return edit;
}

void show_label_edit(HWND edit) {
    win::ShowWindow(edit, SW_SHOW);
    win::SetFocus(edit);
    send(edit, EM_SETSEL, 0, -1);
}

std::string label_edit_text(HWND edit) {
    auto e = peek_window(edit);
    return e ? e->text : std::string();
}

void close_label_edit(Window& owner, LabelEdit& edit) {
    HWND h = edit.edit;
    edit = LabelEdit{};
    if (!h) return;
    if (sys().focus == h && !destroyed(owner)) win::SetFocus(owner.handle);
    win::DestroyWindow(h);
}

}  // namespace qvplat::wnd
