// The Edit class: single- and multi-line edits with a selection and a caret
// that follows it, a limit, margins, read-only, password, upper- and
// lower-case styles, EN_* notifications, cut, copy and paste through the
// clipboard (CF_TEXT; Ctrl+X, Ctrl+C, Ctrl+V). Keys of a combo box's edit
// child that open or move the list go to the combo box.
#include <algorithm>
#include <cctype>
#include <cstring>

#include "control_support.h"
#include "qvplat/classic_look.h"
#include "qvplat/clipboard.h"
#include "qvplat/memory.h"

namespace qvplat::wnd {
namespace {

constexpr int32_t kDefaultLimit = 30000;

struct EditState final : ControlState {
    int32_t anchor = 0, caret = 0;  // selection: anchor .. caret
    int32_t limit = kDefaultLimit;
    int32_t left_margin = 1, right_margin = 1;
    bool modified = false;
    char password = '*';
    bool focused = false;
    bool dialog_mode = false;  // the dialog manager asked for its key wishes with a message
};

int32_t length(const Window& w) { return static_cast<int32_t>(w.text.size()); }

std::string shown(const Window& w, const EditState& e) {
    return (w.style & ES_PASSWORD) ? std::string(w.text.size(), e.password) : w.text;
}

void place_caret(Window& w, EditState& e) {
    if (!e.focused || sys().caret.hwnd != w.handle) return;
    std::string before = shown(w, e).substr(0, static_cast<size_t>(e.caret));
    sys().caret.x = e.left_margin + control_font(w).text_extent(before).cx;
    sys().caret.y = 1;
}

void select(Window& w, EditState& e, int32_t anchor, int32_t caret) {
    int32_t n = length(w);
    e.anchor = std::clamp(anchor, 0, n);
    e.caret = std::clamp(caret, 0, n);
    place_caret(w, e);
    invalidate(w);
}

void changed(Window& w, EditState& e) {
    e.modified = true;
    invalidate(w);
    notify_parent(w, EN_UPDATE);
    notify_parent(w, EN_CHANGE);
}

// Replaces the selection with `text` (cased and limited); false when nothing fit.
bool replace_selection(Window& w, EditState& e, std::string text, bool notify) {
    if (w.style & ES_UPPERCASE)
        for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (w.style & ES_LOWERCASE)
        for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    int32_t from = std::min(e.anchor, e.caret), to = std::max(e.anchor, e.caret);
    int32_t room = e.limit - (length(w) - (to - from));
    if (static_cast<int32_t>(text.size()) > room) {
        text.resize(static_cast<size_t>(std::max(room, 0)));
        notify_parent(w, EN_MAXTEXT);
        if (text.empty() && from == to) return false;
    }
    w.text.replace(static_cast<size_t>(from), static_cast<size_t>(to - from), text);
    int32_t at = from + static_cast<int32_t>(text.size());
    select(w, e, at, at);
    if (notify) changed(w, e);
    return true;
}

int32_t char_from_x(const Window& w, const EditState& e, int32_t x) {
    std::string text = shown(w, e);
    int32_t pos = e.left_margin;
    const FontModel& font = control_font(w);
    for (size_t i = 0; i < text.size(); ++i) {
        int32_t width = font.char_width(static_cast<unsigned char>(text[i]));
        if (x < pos + width / 2) return static_cast<int32_t>(i);
        pos += width;
    }
    return static_cast<int32_t>(text.size());
}

bool in_combo(const Window& w) {
    auto p = peek_window(w.parent);
    return p && (w.style & WS_CHILD) && is_class(*p, "COMBOBOX");
}

LRESULT key_down(Window& w, EditState& e, WPARAM key) {
    bool shift = win::GetKeyState(VK_SHIFT) & 0x80;
    int32_t n = length(w);
    auto move = [&](int32_t to) { select(w, e, shift ? e.anchor : to, to); };
    switch (key) {
        case VK_LEFT: move(e.caret - 1); return 0;
        case VK_RIGHT: move(e.caret + 1); return 0;
        case VK_HOME: move(0); return 0;
        case VK_END: move(n); return 0;
        case VK_TAB:
            // A multi-line edit of a dialog takes every key, yet Tab still moves on
            // (Ctrl+Tab stays in the edit).
            if ((w.style & ES_MULTILINE) && e.dialog_mode && !(win::GetKeyState(VK_CONTROL) & 0x80))
                send(w.parent, WM_NEXTDLGCTL, shift ? 1 : 0, 0);
            return 0;
        case VK_DELETE:
            if (w.style & ES_READONLY) return 0;
            if (e.anchor == e.caret) {
                if (e.caret >= n) return 0;
                e.anchor = e.caret + 1;
            }
            replace_selection(w, e, "", true);
            return 0;
        default: return 0;
    }
}

// The Ctrl characters that cut, copy and paste.
constexpr WPARAM kCtrlC = 0x03, kCtrlV = 0x16, kCtrlX = 0x18;

// Puts the selection on the clipboard as CF_TEXT (a password edit's never).
void copy_selection(const Window& w, const EditState& e) {
    int32_t from = std::min(e.anchor, e.caret), to = std::max(e.anchor, e.caret);
    if (from == to || (w.style & ES_PASSWORD) || !win::OpenClipboard(w.handle)) return;
    std::string text = w.text.substr(static_cast<size_t>(from), static_cast<size_t>(to - from));
    win::EmptyClipboard();
    if (HANDLE block = win::GlobalAlloc(win::GMEM_MOVEABLE, static_cast<DWORD>(text.size() + 1))) {
        std::memcpy(address_pointer(win::GlobalLock(block)), text.c_str(), text.size() + 1);
        win::GlobalUnlock(block);
        if (!win::SetClipboardData(win::CF_TEXT, block)) win::GlobalFree(block);
    }
    win::CloseClipboard();
}

// Replaces the selection with the clipboard's CF_TEXT; a single-line edit
// takes it up to the first line break.
void paste(Window& w, EditState& e) {
    if (!win::OpenClipboard(w.handle)) return;
    std::string text;
    if (HANDLE block = win::GetClipboardData(win::CF_TEXT)) {
        const char* bytes = static_cast<const char*>(address_pointer(win::GlobalLock(block)));
        text.assign(bytes, strnlen(bytes, win::GlobalSize(block)));
        win::GlobalUnlock(block);
    }
    win::CloseClipboard();
    if (!(w.style & ES_MULTILINE)) text.resize(std::min(text.size(), text.find_first_of("\r\n")));
    if (!text.empty()) replace_selection(w, e, text, true);
}

LRESULT typed(Window& w, EditState& e, WPARAM ch) {
    if (ch == kCtrlC) return send(w.handle, WM_COPY, 0, 0);
    if (ch == kCtrlX) return send(w.handle, WM_CUT, 0, 0);
    if (ch == kCtrlV) return send(w.handle, WM_PASTE, 0, 0);
    if (w.style & ES_READONLY) {
        win::MessageBeep(0);
        return 0;
    }
    if (ch == 0x08) {
        if (e.anchor == e.caret) {
            if (e.caret == 0) return 0;
            e.anchor = e.caret - 1;
        }
        replace_selection(w, e, "", true);
        return 0;
    }
    if (ch == '\r') {
        if ((w.style & ES_MULTILINE) && (w.style & ES_WANTRETURN)) replace_selection(w, e, "\r\n", true);
        return 0;
    }
    if (ch < 0x20 || ch == 0x7F) return 0;
    if ((w.style & ES_NUMBER) && !std::isdigit(static_cast<int>(ch))) {
        win::MessageBeep(0);
        return 0;
    }
    replace_selection(w, e, std::string(1, static_cast<char>(ch)), true);
    return 0;
}

}  // namespace

LRESULT edit_proc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
    auto w = window(h);
    if (!w) return 0;
    EditState& e = state_of<EditState>(*w);
    switch (m) {
        case WM_SETTEXT: {
            set_text(*w, lp ? reinterpret_cast<const char*>(lp) : "");
            if (length(*w) > e.limit) w->text.resize(static_cast<size_t>(e.limit));
            select(*w, e, 0, 0);
            e.modified = false;
            notify_parent(*w, EN_UPDATE);
            notify_parent(*w, EN_CHANGE);
            return 1;
        }
        case EM_GETSEL: {
            int32_t from = std::min(e.anchor, e.caret), to = std::max(e.anchor, e.caret);
            // wParam is a 32-bit value: an address there is written only where writable.
            auto* start_out = reinterpret_cast<uint32_t*>(static_cast<uintptr_t>(wp));
            if (wp && !win::IsBadWritePtr(start_out, 4)) *start_out = static_cast<uint32_t>(from);
            if (lp) *reinterpret_cast<uint32_t*>(lp) = static_cast<uint32_t>(to);
            return static_cast<LRESULT>((from & 0xFFFF) | (static_cast<uint32_t>(to) << 16));
        }
        case EM_SETSEL: {
            auto from = static_cast<int32_t>(wp), to = static_cast<int32_t>(lp);
            if (from == -1) from = to = e.caret;
            else if (to == -1 || to > length(*w)) to = length(*w);
            select(*w, e, from, to);
            return 1;
        }
        case EM_REPLACESEL:
            if (lp) replace_selection(*w, e, reinterpret_cast<const char*>(lp), true);
            return 0;
        case EM_LIMITTEXT: e.limit = wp ? static_cast<int32_t>(std::min<WPARAM>(wp, 0x7FFFFFFE)) : 0x7FFFFFFE; return 0;
        case EM_GETLIMITTEXT: return e.limit;
        case EM_GETMODIFY: return e.modified ? 1 : 0;
        case EM_SETMODIFY: e.modified = wp != 0; return 0;
        case EM_SETREADONLY:
            if (wp) w->style |= ES_READONLY;
            else w->style &= ~ES_READONLY;
            invalidate(*w);
            return 1;
        case EM_SETPASSWORDCHAR: e.password = wp ? static_cast<char>(wp) : '*'; invalidate(*w); return 0;
        case EM_GETPASSWORDCHAR: return (w->style & ES_PASSWORD) ? static_cast<unsigned char>(e.password) : 0;
        case EM_SETMARGINS:
            if (wp & EC_LEFTMARGIN) e.left_margin = static_cast<int16_t>(lp & 0xFFFF);
            if (wp & EC_RIGHTMARGIN) e.right_margin = static_cast<int16_t>((lp >> 16) & 0xFFFF);
            place_caret(*w, e);
            return 0;
        case EM_GETMARGINS: return (e.left_margin & 0xFFFF) | (static_cast<uint32_t>(e.right_margin) << 16);
        case EM_CHARFROMPOS: {
            int32_t x = static_cast<int16_t>(lp & 0xFFFF);
            return char_from_x(*w, e, x);
        }
        case EM_POSFROMCHAR: {
            int32_t at = std::clamp(static_cast<int32_t>(wp), 0, length(*w));
            std::string before = shown(*w, e).substr(0, static_cast<size_t>(at));
            int32_t x = e.left_margin + control_font(*w).text_extent(before).cx;
            return (x & 0xFFFF) | (1 << 16);
        }
        case EM_GETLINECOUNT:
            return 1 + static_cast<LRESULT>(std::count(w->text.begin(), w->text.end(), '\n'));
        case EM_LINELENGTH: return length(*w);
        case EM_SCROLLCARET: case EM_EMPTYUNDOBUFFER: return 1;
        case EM_CANUNDO: case EM_UNDO: return 0;
        case WM_GETDLGCODE: {
            if (lp) e.dialog_mode = true;
            LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
            if (w->style & ES_MULTILINE) code |= DLGC_WANTALLKEYS;
            return code;
        }
        case WM_CHAR: return typed(*w, e, wp);
        case WM_COPY: copy_selection(*w, e); return 0;
        case WM_CUT:
        case WM_CLEAR:
            if ((w->style & ES_READONLY) || (m == WM_CUT && (w->style & ES_PASSWORD))) return 0;
            if (m == WM_CUT) copy_selection(*w, e);
            if (e.anchor != e.caret) replace_selection(*w, e, "", true);
            return 0;
        case WM_PASTE:
            if (!(w->style & ES_READONLY)) paste(*w, e);
            return 0;
        case WM_KEYDOWN:
            if (in_combo(*w) && (wp == VK_UP || wp == VK_DOWN || wp == VK_F4 + 0))
                return send(w->parent, WM_KEYDOWN, wp, lp);
            return key_down(*w, e, wp);
        case WM_LBUTTONDOWN: {
            win::SetFocus(h);
            int32_t at = char_from_x(*w, e, static_cast<int16_t>(lp & 0xFFFF));
            select(*w, e, at, at);
            return 0;
        }
        case WM_SETFOCUS:
            e.focused = true;
            win::CreateCaret(h, 0, 1, control_font(*w).metrics().height);
            place_caret(*w, e);
            win::ShowCaret(h);
            invalidate(*w);
            notify_parent(*w, EN_SETFOCUS);
            return 0;
        case WM_SETFONT:
            win::DefWindowProcA(h, m, wp, lp);
            if (e.focused && sys().caret.hwnd == h) {
                win::CreateCaret(h, 0, 1, control_font(*w).metrics().height);
                place_caret(*w, e);
                win::ShowCaret(h);
            }
            return 0;
        case WM_KILLFOCUS:
            e.focused = false;
            if (sys().caret.hwnd == h) win::DestroyCaret();
            invalidate(*w);
            notify_parent(*w, EN_KILLFOCUS);
            return 0;
        default: return win::DefWindowProcA(h, m, wp, lp);
    }
}

}  // namespace qvplat::wnd

namespace qvplat::wnd {

void describe_edit(Window& w, paint::ControlDesc& d) {
    EditState& e = state_of<EditState>(w);
    d.sel_start = std::min(e.anchor, e.caret);
    d.sel_end = std::max(e.anchor, e.caret);
    d.caret = e.focused ? e.caret : -1;
    d.left_margin = e.left_margin;
    d.right_margin = e.right_margin;
}

}  // namespace qvplat::wnd
