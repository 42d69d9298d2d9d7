// The Edit class: single- and multi-line edits with a selection and a caret
// that follows it, a limit, margins, read-only, password, upper- and
// lower-case styles, EN_* notifications, cut, copy and paste through the
// clipboard (CF_TEXT; Ctrl+X, Ctrl+C, Ctrl+V). Keys of a combo box's edit
// child that open or move the list go to the combo box.
// The mouse selects: a click places the caret, a drag or Shift+click selects
// from the anchor, a double click selects the word. The view follows the
// caret: a single-line edit with ES_AUTOHSCROLL scrolls sideways, a
// multi-line edit by lines (Up, Down, Page Up/Down, Ctrl+Home/End), with its
// scroll bars and WM_VSCROLL/WM_HSCROLL; a view changed by the person is told
// to the parent with EN_VSCROLL/EN_HSCROLL before it is drawn.
#include <algorithm>
#include <cctype>
#include <cstring>

#include "control_support.h"
#include "qvplat/classic_look.h"
#include "qvplat/clipboard.h"
#include "qvplat/locale.h"
#include "qvplat/memory.h"
#include "qvplat/menu.h"
#include "qvplat/utf8.h"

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
    int32_t first_line = 0;    // multi-line: the line shown at the top
    int32_t scroll_x = 0;      // pixels of the lines scrolled out at the left
    int32_t goal_x = -1;       // Up/Down keep to this x while they follow each other
    bool selecting = false;    // the left button went down in the edit and is held
};

int32_t length(const Window& w) { return static_cast<int32_t>(w.text.size()); }

// A password edit shows one mark for each character; the bytes that continue
// a character stay (they measure nothing), so that positions are the same
// in the text and in what is shown.
std::string shown(const Window& w, const EditState& e) {
    if (!(w.style & ES_PASSWORD)) return w.text;
    std::string marks = w.text;
    for (char& c : marks)
        if (!utf8::continuation(static_cast<unsigned char>(c))) c = e.password;
    return marks;
}

// The text's lines as the edit shows them (one for a single-line edit; a
// multi-line edit without ES_AUTOHSCROLL wraps at its width).
struct View {
    std::string text;
    std::vector<paint::TextLine> lines;
    paint::Rect client;  // the client area's size
    int32_t width = 0;   // of the text area, inside the margins
    int32_t line_height = 1;
    int32_t visible = 1;  // whole lines the client area shows (at least one)
};

View view_of(const Window& w, const EditState& e) {
    View v;
    v.text = shown(w, e);
    const paint::FrameLayout l = paint::frame_layout(w.style, w.ex_style, w.cx, w.cy, 0);
    v.client = {0, 0, l.client.width(), l.client.height()};
    v.width = std::max(0, v.client.width() - e.left_margin - e.right_margin);
    const FontModel& font = control_font(w);
    v.lines = paint::edit_lines(v.text, w.style, font, v.width);
    if (v.lines.empty()) v.lines.push_back({0, 0});
    v.line_height = std::max(1, font.metrics().height);
    v.visible = std::max(1, v.client.height() / v.line_height);
    return v;
}

bool multi(const Window& w) { return (w.style & ES_MULTILINE) != 0; }
int32_t line_count(const View& v) { return static_cast<int32_t>(v.lines.size()); }

// The line a position lies in: a position belongs to its line up to where
// the next one starts (after a wrapped line's trailing spaces too).
int32_t line_of(const View& v, int32_t pos) {
    int32_t line = 0;
    while (line + 1 < line_count(v) && static_cast<int32_t>(v.lines[static_cast<size_t>(line + 1)].start) <= pos) ++line;
    return line;
}

std::string_view line_text(const View& v, int32_t line) {
    const paint::TextLine& l = v.lines[static_cast<size_t>(line)];
    return std::string_view(v.text).substr(l.start, l.end - l.start);
}

// The x of a line's first character in the client area (alignment and scrolling).
int32_t line_left(const Window& w, const EditState& e, const View& v, int32_t line) {
    int32_t x = e.left_margin - e.scroll_x;
    const int32_t extent = control_font(w).text_extent(line_text(v, line)).cx;
    if (w.style & ES_CENTER) x = e.left_margin + (v.width - extent) / 2;
    else if (w.style & ES_RIGHT) x = e.left_margin + v.width - extent;
    return x;
}

// The client point of position `pos` (the top of its line).
paint::Point point_of(const Window& w, const EditState& e, const View& v, int32_t pos) {
    const int32_t line = line_of(v, pos);
    const paint::TextLine& l = v.lines[static_cast<size_t>(line)];
    const int32_t in_line = std::clamp(pos, static_cast<int32_t>(l.start), static_cast<int32_t>(l.end));
    const int32_t x = line_left(w, e, v, line) +
                      control_font(w).text_extent(std::string_view(v.text).substr(l.start, in_line - l.start)).cx;
    return {x, (line - e.first_line) * v.line_height};
}

// The position nearest to client x in `line`.
int32_t char_in_line(const Window& w, const EditState& e, const View& v, int32_t line, int32_t x) {
    const paint::TextLine& l = v.lines[static_cast<size_t>(line)];
    int32_t pos = line_left(w, e, v, line);
    const FontModel& font = control_font(w);
    for (size_t i = l.start; i < l.end; i = utf8::next(v.text, i)) {
        const int32_t width = font.char_width(static_cast<unsigned char>(v.text[i]));
        if (x < pos + width / 2) return static_cast<int32_t>(i);
        pos += width;
    }
    return static_cast<int32_t>(l.end);
}

// The position nearest to a client point: its line (above the first shown
// or below the last, the line scrolled into view there), then its x.
int32_t char_at(const Window& w, const EditState& e, const View& v, int32_t x, int32_t y) {
    int32_t line = 0;
    if (multi(w)) {
        const int32_t row = y < 0 ? -1 - (-y - 1) / v.line_height : y / v.line_height;
        line = std::clamp(e.first_line + row, 0, line_count(v) - 1);
    }
    return char_in_line(w, e, v, line, x);
}

int32_t widest_line(const Window& w, const View& v) {
    int32_t widest = 0;
    for (int32_t i = 0; i < line_count(v); ++i) widest = std::max(widest, control_font(w).text_extent(line_text(v, i)).cx);
    return widest;
}

// The scroll bars a multi-line edit was made with follow the view: the
// vertical one's range is the first lines that can stand at the top, the
// horizontal one's the pixels the widest line is wider than the field.
void update_bars(Window& w, const EditState& e, const View& v) {
    if (w.style & WS_VSCROLL) {
        w.scroll[SB_VERT].minimum = 0;
        w.scroll[SB_VERT].maximum = std::max(0, line_count(v) - v.visible);
        w.scroll[SB_VERT].position = e.first_line;
    }
    if (w.style & WS_HSCROLL) {
        w.scroll[SB_HORZ].minimum = 0;
        w.scroll[SB_HORZ].maximum = std::max(0, widest_line(w, v) - v.width);
        w.scroll[SB_HORZ].position = e.scroll_x;
    }
}

// Sets the view (first line, horizontal scroll) within what the text allows;
// the parent hears EN_VSCROLL / EN_HSCROLL before it is drawn when `notify`
// and it changed. True when it changed.
bool set_view(Window& w, EditState& e, const View& v, int32_t first_line, int32_t scroll_x, bool notify) {
    first_line = multi(w) ? std::clamp(first_line, 0, std::max(0, line_count(v) - v.visible)) : 0;
    const bool sideways = (w.style & ES_AUTOHSCROLL) != 0;
    scroll_x = sideways ? std::clamp(scroll_x, 0, std::max(0, widest_line(w, v) - v.width)) : 0;
    const bool down = first_line != e.first_line, across = scroll_x != e.scroll_x;
    e.first_line = first_line;
    e.scroll_x = scroll_x;
    if (notify && down) notify_parent(w, EN_VSCROLL);
    if (notify && across) notify_parent(w, EN_HSCROLL);
    update_bars(w, e, v);
    if (down || across) invalidate(w);
    return down || across;
}

// Scrolls the caret into view: its line between the first and last shown,
// its x inside the margins (a quarter of the field beyond it at a time, so
// that typing on does not scroll at every character).
void scroll_to_caret(Window& w, EditState& e, const View& v, bool notify) {
    int32_t first = e.first_line, sx = e.scroll_x;
    const int32_t line = line_of(v, e.caret);
    if (line < first) first = line;
    if (line >= first + v.visible) first = line - v.visible + 1;
    if (w.style & ES_AUTOHSCROLL) {
        const paint::TextLine& l = v.lines[static_cast<size_t>(line)];
        const int32_t at = control_font(w).text_extent(
            std::string_view(v.text).substr(l.start, std::max<int32_t>(0, e.caret - static_cast<int32_t>(l.start)))).cx;
        const int32_t step = std::max(1, v.width / 4);
        if (at < sx) sx = std::max(0, at - step);
        else if (at > sx + v.width - 1) sx = at - v.width + step;
    }
    set_view(w, e, v, first, sx, notify);
}

void place_caret(Window& w, EditState& e) {
    if (!e.focused || sys().caret.hwnd != w.handle) return;
    const View v = view_of(w, e);
    const paint::Point p = point_of(w, e, v, e.caret);
    sys().caret.x = p.x;
    sys().caret.y = p.y + (multi(w) ? 0 : 1);
}

// Moves the selection; the caret is scrolled into view (the parent told
// of a changed view when the person moved it: `notify`).
void select(Window& w, EditState& e, int32_t anchor, int32_t caret, bool notify = false) {
    int32_t n = length(w);
    e.anchor = std::clamp(anchor, 0, n);
    e.caret = std::clamp(caret, 0, n);
    scroll_to_caret(w, e, view_of(w, e), notify);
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
    if (!text.empty() && (w.style & ES_UPPERCASE)) win::CharUpperBuffA(text.data(), static_cast<DWORD>(text.size()));
    if (!text.empty() && (w.style & ES_LOWERCASE)) win::CharLowerBuffA(text.data(), static_cast<DWORD>(text.size()));
    int32_t from = std::min(e.anchor, e.caret), to = std::max(e.anchor, e.caret);
    int32_t room = e.limit - (length(w) - (to - from));
    if (static_cast<int32_t>(text.size()) > room) {
        // The limit counts bytes and takes whole characters only.
        text.resize(utf8::whole_prefix(text, static_cast<size_t>(std::max(room, 0))));
        notify_parent(w, EN_MAXTEXT);
        if (text.empty() && from == to) return false;
    }
    w.text.replace(static_cast<size_t>(from), static_cast<size_t>(to - from), text);
    int32_t at = from + static_cast<int32_t>(text.size());
    select(w, e, at, at);
    if (notify) changed(w, e);
    return true;
}

// The positions of the characters before and after `pos`.
int32_t char_before(const Window& w, int32_t pos) {
    return pos <= 0 ? pos - 1 : static_cast<int32_t>(utf8::previous(w.text, static_cast<size_t>(pos)));
}
int32_t char_after(const Window& w, int32_t pos) {
    return pos < 0 ? pos + 1 : static_cast<int32_t>(utf8::next(w.text, static_cast<size_t>(pos)));
}

bool in_combo(const Window& w) {
    auto p = peek_window(w.parent);
    return p && (w.style & WS_CHILD) && is_class(*p, "COMBOBOX");
}

// The start of the word before `pos` (Ctrl+Left) or of the next one
// (Ctrl+Right); words are runs of characters other than blanks.
bool blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

int32_t word_left(const std::string& t, int32_t pos) {
    while (pos > 0 && blank(t[static_cast<size_t>(pos - 1)])) --pos;
    while (pos > 0 && !blank(t[static_cast<size_t>(pos - 1)])) --pos;
    return pos;
}

int32_t word_right(const std::string& t, int32_t pos) {
    const auto n = static_cast<int32_t>(t.size());
    while (pos < n && !blank(t[static_cast<size_t>(pos)])) ++pos;
    while (pos < n && blank(t[static_cast<size_t>(pos)])) ++pos;
    return pos;
}

// The word a double click at `pos` selects: the run of letters and digits
// (or of other marks, or of blanks) the character at `pos` belongs to.
std::pair<int32_t, int32_t> word_at(const std::string& t, int32_t pos) {
    const auto n = static_cast<int32_t>(t.size());
    if (n == 0) return {0, 0};
    if (pos >= n || (pos > 0 && t[static_cast<size_t>(pos)] == '\r')) pos = std::max(0, pos - 1);
    auto kind = [&](int32_t i) {
        const auto c = static_cast<unsigned char>(t[static_cast<size_t>(i)]);
        return c == '\r' || c == '\n' ? 3 : blank(static_cast<char>(c)) ? 0 : (std::isalnum(c) || c == '_' || c >= 0x80) ? 1 : 2;
    };
    const int k = kind(pos);
    if (k == 3) return {pos, pos};
    int32_t from = pos, to = pos + 1;
    while (from > 0 && kind(from - 1) == k) --from;
    while (to < n && kind(to) == k) ++to;
    return {from, to};
}

LRESULT key_down(Window& w, EditState& e, WPARAM key) {
    bool shift = win::GetKeyState(VK_SHIFT) & 0x80;
    bool ctrl = win::GetKeyState(VK_CONTROL) & 0x80;
    int32_t n = length(w);
    const View v = view_of(w, e);
    auto move = [&](int32_t to) {
        e.goal_x = -1;
        select(w, e, shift ? e.anchor : to, to, true);
    };
    // Up, Down, Page Up and Page Down in a multi-line edit: `lines` on,
    // keeping to the x the first of them started at.
    auto by_lines = [&](int32_t lines) {
        const int32_t line = line_of(v, e.caret);
        if (e.goal_x < 0) e.goal_x = point_of(w, e, v, e.caret).x;
        const int32_t goal = e.goal_x;
        const int32_t to_line = std::clamp(line + lines, 0, line_count(v) - 1);
        // A page scrolls the view with the caret.
        if (key == VK_PRIOR || key == VK_NEXT) set_view(w, e, v, e.first_line + (to_line - line), e.scroll_x, true);
        const int32_t to = char_in_line(w, e, v, to_line, goal);
        select(w, e, shift ? e.anchor : to, to, true);
        e.goal_x = goal;
    };
    const int32_t line = line_of(v, e.caret);
    const paint::TextLine& here = v.lines[static_cast<size_t>(line)];
    switch (key) {
        case VK_LEFT: move(ctrl ? word_left(w.text, e.caret) : char_before(w, e.caret)); return 0;
        case VK_RIGHT: move(ctrl ? word_right(w.text, e.caret) : char_after(w, e.caret)); return 0;
        case VK_HOME: move(ctrl || !multi(w) ? 0 : static_cast<int32_t>(here.start)); return 0;
        case VK_END: move(ctrl || !multi(w) ? n : static_cast<int32_t>(here.end)); return 0;
        case VK_UP:
        case VK_DOWN:
            if (multi(w)) by_lines(key == VK_UP ? -1 : 1);
            return 0;
        case VK_PRIOR:
        case VK_NEXT:
            if (multi(w)) by_lines(key == VK_PRIOR ? -v.visible : v.visible);
            return 0;
        case VK_TAB:
            // A multi-line edit of a dialog takes every key, yet Tab still moves on
            // (Ctrl+Tab stays in the edit).
            if ((w.style & ES_MULTILINE) && e.dialog_mode && !ctrl)
                send(w.parent, WM_NEXTDLGCTL, shift ? 1 : 0, 0);
            return 0;
        case VK_INSERT:
            // The older clipboard keys: Ctrl+Insert copies, Shift+Insert pastes.
            if (ctrl && !shift) return send(w.handle, WM_COPY, 0, 0);
            if (shift && !ctrl) return send(w.handle, WM_PASTE, 0, 0);
            return 0;
        case VK_DELETE:
            if (shift && !ctrl) return send(w.handle, WM_CUT, 0, 0);  // Shift+Delete cuts
            if (w.style & ES_READONLY) return 0;
            if (e.anchor == e.caret) {
                if (e.caret >= n) return 0;
                e.anchor = char_after(w, e.caret);
                // A line break goes as a whole.
                if (w.text.compare(static_cast<size_t>(e.caret), 2, "\r\n") == 0) e.anchor = e.caret + 2;
            }
            replace_selection(w, e, "", true);
            return 0;
        default: return 0;
    }
}

// WM_VSCROLL / WM_HSCROLL (from the scroll bars or the program): lines or
// pages, the ends, or the box's position. The parent hears EN_VSCROLL /
// EN_HSCROLL for all but the box.
void scrolled(Window& w, EditState& e, bool vertical, WPARAM wp) {
    const View v = view_of(w, e);
    const int32_t code = static_cast<int32_t>(wp & 0xFFFF), box = static_cast<int16_t>((wp >> 16) & 0xFFFF);
    const int32_t line_step = vertical ? 1 : std::max(1, control_font(w).metrics().ave_char_width);
    const int32_t page = vertical ? std::max(1, v.visible - 1) : std::max(1, v.width - line_step);
    int32_t at = vertical ? e.first_line : e.scroll_x;
    switch (code) {
        case SB_LINEUP: at -= line_step; break;
        case SB_LINEDOWN: at += line_step; break;
        case SB_PAGEUP: at -= page; break;
        case SB_PAGEDOWN: at += page; break;
        case SB_TOP: at = 0; break;
        case SB_BOTTOM: at = vertical ? line_count(v) : widest_line(w, v); break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: at = box; break;
        default: return;
    }
    const bool notify = code != SB_THUMBTRACK && code != SB_THUMBPOSITION;
    // Scrolling sideways is a multi-line edit's with ES_AUTOHSCROLL.
    if (!vertical && !(w.style & ES_AUTOHSCROLL)) return;
    if (vertical) set_view(w, e, v, at, e.scroll_x, notify);
    else set_view(w, e, v, e.first_line, at, notify);
    place_caret(w, e);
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
            e.anchor = char_before(w, e.caret);
        }
        replace_selection(w, e, "", true);
        return 0;
    }
    if (ch == '\r') {
        // A multi-line edit breaks the line; in a dialog only with ES_WANTRETURN
        // (else Enter is the dialog's default button).
        if ((w.style & ES_MULTILINE) && ((w.style & ES_WANTRETURN) || !e.dialog_mode))
            replace_selection(w, e, "\r\n", true);
        return 0;
    }
    if (ch < 0x20 || ch == 0x7F) return 0;
    if ((w.style & ES_NUMBER) && !std::isdigit(static_cast<int>(ch))) {
        win::MessageBeep(0);
        return 0;
    }
    // The character typed (its code, beyond ASCII too) goes in as UTF-8.
    replace_selection(w, e, utf8::encode(static_cast<char32_t>(ch)), true);
    return 0;
}

// The edit's own context menu: Undo, Cut, Copy, Paste, Delete and Select
// All, each usable only where it would change something. It opens where the
// right button was let go, or over the edit from the keyboard (the point
// -1), and the edit takes the focus first, as the commands act on it. Cut,
// Copy, Paste and Delete are sent to the edit as the messages its keys
// send, so that a procedure in front of the edit checks a paste from the
// menu as it checks Ctrl+V.
LRESULT context_menu(HWND h, LPARAM lp) {
    if (win::GetFocus() != h) win::SetFocus(h);
    auto w = window(h);
    if (!w) return 0;
    const EditState& e = state_of<EditState>(*w);
    const bool selected = e.anchor != e.caret, read_only = (w->style & ES_READONLY) != 0,
               secret = (w->style & ES_PASSWORD) != 0;
    const bool clip = win::IsClipboardFormatAvailable(win::CF_TEXT) != 0;
    const bool all = std::min(e.anchor, e.caret) == 0 && std::max(e.anchor, e.caret) == length(*w);
    constexpr uint32_t kSelectAll = EM_SETSEL, kUndo = 0x0304;  // WM_UNDO: the edit keeps no undo
    HMENU menu = win::CreatePopupMenu();
    auto item = [menu](bool usable, uint32_t id, const char* text) {
        win::AppendMenuA(menu, usable ? win::MF_STRING : win::MF_GRAYED, id, text);
    };
    item(false, kUndo, "&Undo");
    win::AppendMenuA(menu, win::MF_SEPARATOR, 0, nullptr);
    item(selected && !read_only && !secret, WM_CUT, "Cu&t");
    item(selected && !secret, WM_COPY, "&Copy");
    item(clip && !read_only, WM_PASTE, "&Paste");
    item(selected && !read_only, WM_CLEAR, "&Delete");
    win::AppendMenuA(menu, win::MF_SEPARATOR, 0, nullptr);
    item(length(*w) > 0 && !all, kSelectAll, "Select &All");
    int32_t x = static_cast<int16_t>(lp & 0xFFFF), y = static_cast<int16_t>((lp >> 16) & 0xFFFF);
    if (lp == -1) {
        win::RECT r{};
        win::GetWindowRect(h, &r);
        x = r.left.get() + (r.right.get() - r.left.get()) / 2;
        y = r.top.get() + (r.bottom.get() - r.top.get()) / 2;
    }
    const auto chosen = static_cast<uint32_t>(
        win::TrackPopupMenuEx(menu, win::TPM_RIGHTBUTTON | win::TPM_NONOTIFY | win::TPM_RETURNCMD, x, y, h, nullptr));
    win::DestroyMenu(menu);
    // Select All selects here: a procedure in front of the edit may place
    // the selection its own way when it is asked with EM_SETSEL (as the
    // dialog manager asks when the edit takes the focus).
    if (chosen == kSelectAll) {
        if (auto now = window(h)) select(*now, state_of<EditState>(*now), 0, length(*now));
    } else if (chosen != 0) {
        send(h, chosen, 0, 0);
    }
    return 0;
}

}  // namespace

LRESULT edit_proc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
    auto w = window(h);
    if (!w) return 0;
    EditState& e = state_of<EditState>(*w);
    switch (m) {
        case WM_SETTEXT: {
            // The limit is the person's: the program's text is kept whole.
            set_text(*w, lp ? reinterpret_cast<const char*>(lp) : "");
            e.first_line = e.scroll_x = 0;
            select(*w, e, 0, 0);
            e.modified = false;
            notify_parent(*w, EN_UPDATE);
            // A multi-line edit does not tell of text set by the program.
            if (!multi(*w)) notify_parent(*w, EN_CHANGE);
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
            // A multi-line edit answers the line too (high word).
            const View v = view_of(*w, e);
            const int32_t at = char_at(*w, e, v, static_cast<int16_t>(lp & 0xFFFF), static_cast<int16_t>((lp >> 16) & 0xFFFF));
            if (!multi(*w)) return at;
            return (at & 0xFFFF) | (static_cast<LRESULT>(line_of(v, at) & 0xFFFF) << 16);
        }
        case EM_POSFROMCHAR: {
            const View v = view_of(*w, e);
            const paint::Point p = point_of(*w, e, v, std::clamp(static_cast<int32_t>(wp), 0, length(*w)));
            return (p.x & 0xFFFF) | (static_cast<LRESULT>((p.y + (multi(*w) ? 0 : 1)) & 0xFFFF) << 16);
        }
        case EM_GETLINECOUNT: return line_count(view_of(*w, e));
        case EM_LINEFROMCHAR: {
            const View v = view_of(*w, e);
            return line_of(v, static_cast<int32_t>(wp) < 0 ? std::min(e.anchor, e.caret) : static_cast<int32_t>(wp));
        }
        case EM_LINEINDEX: {
            const View v = view_of(*w, e);
            const int32_t line = static_cast<int32_t>(wp) < 0 ? line_of(v, e.caret) : static_cast<int32_t>(wp);
            return line < line_count(v) ? static_cast<LRESULT>(v.lines[static_cast<size_t>(line)].start) : -1;
        }
        case EM_LINELENGTH: {
            if (!multi(*w)) return length(*w);
            const View v = view_of(*w, e);
            const int32_t at = static_cast<int32_t>(wp) < 0 ? e.caret : std::clamp(static_cast<int32_t>(wp), 0, length(*w));
            return static_cast<LRESULT>(line_text(v, line_of(v, at)).size());
        }
        case EM_GETFIRSTVISIBLELINE: return multi(*w) ? e.first_line : 0;
        case EM_LINESCROLL: {
            if (!multi(*w)) return 0;
            const View v = view_of(*w, e);
            const int32_t chars = static_cast<int32_t>(wp) * std::max(1, control_font(*w).metrics().ave_char_width);
            set_view(*w, e, v, e.first_line + static_cast<int32_t>(lp), e.scroll_x + chars, false);
            place_caret(*w, e);
            return 1;
        }
        case EM_SCROLL: {
            if (!multi(*w) || wp > SB_PAGEDOWN) return 0;
            const int32_t before = e.first_line;
            scrolled(*w, e, true, wp);
            return 0x10000 | ((e.first_line - before) & 0xFFFF);
        }
        case WM_VSCROLL:
        case WM_HSCROLL:
            if (multi(*w)) scrolled(*w, e, m == WM_VSCROLL, wp);
            return 0;
        case 0x020A: {  // WM_MOUSEWHEEL: three lines a notch
            if (!multi(*w)) return 0;
            const int32_t notches = static_cast<int16_t>((wp >> 16) & 0xFFFF) / 120;
            set_view(*w, e, view_of(*w, e), e.first_line - 3 * notches, e.scroll_x, true);
            place_caret(*w, e);
            return 0;
        }
        case EM_SCROLLCARET: scroll_to_caret(*w, e, view_of(*w, e), false); place_caret(*w, e); return 1;
        case EM_EMPTYUNDOBUFFER: return 1;
        case WM_SIZE: scroll_to_caret(*w, e, view_of(*w, e), false); place_caret(*w, e); return 0;
        case EM_CANUNDO: case EM_UNDO: return 0;
        case WM_GETDLGCODE: {
            if (lp) e.dialog_mode = true;
            LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
            // A multi-line edit wants every key but Enter without ES_WANTRETURN and Esc.
            const auto* msg = reinterpret_cast<const MSG*>(lp);
            const bool enter_or_esc = msg && (msg->message.get() == WM_KEYDOWN || msg->message.get() == WM_CHAR) &&
                                      (msg->wParam.get() == VK_RETURN || msg->wParam.get() == VK_ESCAPE);
            const bool wanted = !enter_or_esc || (msg->wParam.get() == VK_RETURN && (w->style & ES_WANTRETURN));
            if ((w->style & ES_MULTILINE) && wanted) code |= DLGC_WANTALLKEYS;
            return code;
        }
        case WM_CHAR: return typed(*w, e, wp);
        case WM_CONTEXTMENU: return context_menu(h, lp);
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
            // The caret goes where the click was; Shift extends the selection
            // from its anchor; the mouse held selects as it moves.
            const bool had_focus = e.focused;
            win::SetFocus(h);
            w = window(h);
            if (!w) return 0;
            const View v = view_of(*w, e);
            const int32_t at = char_at(*w, e, v, static_cast<int16_t>(lp & 0xFFFF), static_cast<int16_t>((lp >> 16) & 0xFFFF));
            // A click that gives the focus to a dialog's edit selected it all on the way; the click's place wins.
            const int32_t anchor = (wp & MK_SHIFT) && had_focus ? e.anchor : at;
            e.goal_x = -1;
            select(*w, e, anchor, at, true);
            e.selecting = true;
            win::SetCapture(h);
            return 0;
        }
        case WM_MOUSEMOVE:
            if (e.selecting && (wp & MK_LBUTTON)) {
                const View v = view_of(*w, e);
                select(*w, e, e.anchor,
                       char_at(*w, e, v, static_cast<int16_t>(lp & 0xFFFF), static_cast<int16_t>((lp >> 16) & 0xFFFF)),
                       true);
            }
            return 0;
        case WM_LBUTTONUP:
            if (e.selecting) {
                e.selecting = false;
                win::ReleaseCapture();
            }
            return 0;
        case 0x0215:  // WM_CAPTURECHANGED
            e.selecting = false;
            return 0;
        case WM_LBUTTONDBLCLK: {
            // The first click of the pair may have come before the edit could take the focus.
            if (!e.focused) win::SetFocus(h);
            w = window(h);
            if (!w) return 0;
            const View v = view_of(*w, e);
            const int32_t at = char_at(*w, e, v, static_cast<int16_t>(lp & 0xFFFF), static_cast<int16_t>((lp >> 16) & 0xFFFF));
            const auto [from, to] = word_at(w->text, at);
            select(*w, e, from, to, true);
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
    d.first_line = e.first_line;
    d.scroll_x = e.scroll_x;
}

}  // namespace qvplat::wnd
