// Dialogs from templates in memory: the template reader (plain and extended
// forms, bounded by the caller's size), creation in the system's order (dialog window,
// WM_SETFONT, controls, WM_INITDIALOG, focus, showing), the modal loop and
// EndDialog. A modal dialog may be answered by the scripted user from
// $QV_HOME/script/dialog (a number or a button name, sent as WM_COMMAND).
#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "control_support.h"
#include "qvplat/gdi.h"
#include "qvplat/last_error.h"
#include "qvplat/script.h"
#include "qvplat/ui_journal.h"

namespace qvplat::wnd {
namespace {

struct TemplateItem {
    DWORD style = 0, ex_style = 0;
    int16_t x = 0, y = 0, cx = 0, cy = 0;
    uint32_t id = 0;
    std::string cls;
    std::string text;
};

struct Template {
    DWORD style = 0, ex_style = 0;
    int16_t x = 0, y = 0, cx = 0, cy = 0;
    std::string cls, title, face;
    int point_size = 0, weight = 400;
    bool italic = false;
    uint8_t charset = 0;
    std::vector<TemplateItem> items;
};

class Reader {
public:
    Reader(const unsigned char* data, size_t size) : data_(data), size_(size) {}
    bool u16(uint16_t& v) {
        if (pos_ + 2 > size_) return false;
        v = static_cast<uint16_t>(data_[pos_] | (data_[pos_ + 1] << 8));
        pos_ += 2;
        return true;
    }
    bool u32(uint32_t& v) {
        uint16_t lo, hi;
        if (!u16(lo) || !u16(hi)) return false;
        v = lo | (static_cast<uint32_t>(hi) << 16);
        return true;
    }
    bool byte(uint8_t& v) {
        if (pos_ + 1 > size_) return false;
        v = data_[pos_++];
        return true;
    }
    // A UTF-16 text up to its NUL (characters above 0xFF become '?').
    bool text(std::string& out) {
        out.clear();
        for (uint16_t c; u16(c);) {
            if (c == 0) return true;
            out.push_back(c < 0x100 ? static_cast<char>(c) : '?');
        }
        return false;
    }
    // A name or an ordinal (0xFFFF then the number).
    bool name_or_ordinal(std::string& out, uint16_t& ordinal) {
        uint16_t first;
        ordinal = 0;
        if (!u16(first)) return false;
        if (first == 0) {
            out.clear();
            return true;
        }
        if (first == 0xFFFF) return u16(ordinal);
        pos_ -= 2;
        return text(out);
    }
    bool align4() {
        pos_ = (pos_ + 3) & ~size_t{3};
        return pos_ <= size_;
    }
    bool skip(size_t n) {
        if (pos_ + n > size_) return false;
        pos_ += n;
        return true;
    }

private:
    const unsigned char* data_;
    size_t size_;
    size_t pos_ = 0;
};

const char* ordinal_class(uint16_t ordinal) {
    switch (ordinal) {
        case 0x80: return "Button";
        case 0x81: return "Edit";
        case 0x82: return "Static";
        case 0x83: return "ListBox";
        case 0x84: return "ScrollBar";
        case 0x85: return "ComboBox";
        default: return nullptr;
    }
}

// One item of either form: the plain form (DLGITEMTEMPLATE) has no help
// id, its style before the extended style and a 16-bit id; the extended
// form (DLGITEMTEMPLATEEX) a help id, the extended style first and a 32-bit
// id. Both are DWORD aligned and end with their creation data.
bool read_item(Reader& r, bool extended, TemplateItem& item) {
    uint32_t help;
    uint16_t x, y, cx, cy, ordinal, extra;
    if (!r.align4()) return false;
    if (extended) {
        if (!r.u32(help) || !r.u32(item.ex_style) || !r.u32(item.style)) return false;
    } else if (!r.u32(item.style) || !r.u32(item.ex_style)) {
        return false;
    }
    if (!r.u16(x) || !r.u16(y) || !r.u16(cx) || !r.u16(cy)) return false;
    if (extended) {
        if (!r.u32(item.id)) return false;
    } else {
        uint16_t id;
        if (!r.u16(id)) return false;
        item.id = id;
    }
    item.x = static_cast<int16_t>(x);
    item.y = static_cast<int16_t>(y);
    item.cx = static_cast<int16_t>(cx);
    item.cy = static_cast<int16_t>(cy);
    if (!r.name_or_ordinal(item.cls, ordinal)) return false;
    if (ordinal) {
        const char* known = ordinal_class(ordinal);
        if (!known) return false;
        item.cls = known;
    }
    if (!r.name_or_ordinal(item.text, ordinal)) return false;
    return r.u16(extra) && r.skip(extra);
}

// A template of either form, told apart by its first two words (1 and
// 0xFFFF start an extended one). Both become the same description; a plain
// template's font is its point size and face, at the normal weight.
std::optional<Template> read_template(const void* data, size_t size) {
    if (!data) return std::nullopt;
    Reader r(static_cast<const unsigned char*>(data), size);
    Template t;
    uint16_t version, signature, count, ordinal;
    uint32_t help;
    uint16_t x, y, cx, cy;
    if (!r.u16(version) || !r.u16(signature)) return std::nullopt;
    bool extended = version == 1 && signature == 0xFFFF;
    if (extended) {
        if (!r.u32(help) || !r.u32(t.ex_style) || !r.u32(t.style)) return std::nullopt;
    } else {
        t.style = version | static_cast<uint32_t>(signature) << 16;
        if (!r.u32(t.ex_style)) return std::nullopt;
    }
    if (!r.u16(count) || !r.u16(x) || !r.u16(y) || !r.u16(cx) || !r.u16(cy)) return std::nullopt;
    if (count > 255) return std::nullopt;
    t.x = static_cast<int16_t>(x);
    t.y = static_cast<int16_t>(y);
    t.cx = static_cast<int16_t>(cx);
    t.cy = static_cast<int16_t>(cy);
    std::string menu;
    if (!r.name_or_ordinal(menu, ordinal)) return std::nullopt;
    if (!r.name_or_ordinal(t.cls, ordinal)) return std::nullopt;
    if (ordinal) t.cls = "#" + std::to_string(ordinal);
    if (!r.text(t.title)) return std::nullopt;
    if (t.style & DS_SETFONT) {
        uint16_t point, weight = 400;
        uint8_t italic = 0, charset = 0;
        if (!r.u16(point)) return std::nullopt;
        if (extended && (!r.u16(weight) || !r.byte(italic) || !r.byte(charset))) return std::nullopt;
        if (!r.text(t.face)) return std::nullopt;
        t.point_size = point;
        t.weight = weight ? weight : 400;
        t.italic = italic != 0;
        t.charset = charset;
    }
    for (uint16_t k = 0; k < count; ++k) {
        TemplateItem item;
        if (!read_item(r, extended, item)) return std::nullopt;
        t.items.push_back(std::move(item));
    }
    return t;
}

// The font a DS_SETFONT template names: its point size at 96 dpi as the em
// height, weight, italic and face. The default 8-point size is the font
// model's default GUI font (cell 13); other sizes take a cell of the em
// height + 2, the weight and the face's pitch.
HFONT template_font(const Template& t) {
    win::LOGFONTA lf{};
    int points = t.point_size > 0 ? t.point_size : 8;
    int32_t em = (points * 96 + 36) / 72;
    lf.lfHeight.set(-em);
    lf.lfWeight.set(t.weight);
    lf.lfItalic = t.italic ? 1 : 0;
    lf.lfCharSet = t.charset;
    std::strncpy(lf.lfFaceName, t.face.c_str(), sizeof lf.lfFaceName - 1);
    int32_t cell = points == 8 ? FontModel::default_gui().metrics().height : em + 2;
    return qvplat::gdi::dialog_font(lf, cell);
}

int32_t du_x(int32_t v, const Window& d) { return dialog_units_to_pixels_x(v, d.base_x); }
int32_t du_y(int32_t v, const Window& d) { return dialog_units_to_pixels_y(v, d.base_y); }

HWND first_tab_stop(HWND dialog) { return win::GetNextDlgTabItem(dialog, 0, 0); }

HWND create_dialog(HINSTANCE instance, const void* data, size_t size, HWND parent, WNDPROC procedure, LPARAM param,
                   bool modal) {
    std::optional<Template> t = read_template(data, size);
    if (!t) {
        win::SetLastError(win::ERROR_INVALID_DATA);
        return 0;
    }
    if (procedure && !is_window_procedure(procedure)) {
        win::SetLastError(win::ERROR_INVALID_PARAMETER);
        return 0;
    }
    HFONT font = (t->style & DS_SETFONT) ? template_font(*t) : 0;
    const FontModel& model = font ? control_font_of(font) : FontModel::default_gui();
    int32_t base_x = model.horizontal_base_unit(), base_y = model.vertical_base_unit();
    int32_t cx = dialog_units_to_pixels_x(t->cx, base_x), cy = dialog_units_to_pixels_y(t->cy, base_y);
    int32_t x = dialog_units_to_pixels_x(t->x, base_x), y = dialog_units_to_pixels_y(t->y, base_y);
    DWORD style = t->style & ~WS_VISIBLE;
    RECT r{};
    r.right.set(cx);
    r.bottom.set(cy);
    win::AdjustWindowRectEx(&r, style, 0, t->ex_style);
    int32_t wx = x, wy = y;
    if (!(style & WS_CHILD) && parent) {
        POINT origin{};
        win::ClientToScreen(parent, &origin);
        wx += origin.x.get();
        wy += origin.y.get();
    }
    int32_t width = r.right.get() - r.left.get(), height = r.bottom.get() - r.top.get();
    if (style & DS_CENTER) {
        wx = (win::GetSystemMetrics(SM_CXSCREEN) - width) / 2;
        wy = (win::GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    }
    const char* cls = t->cls.empty() ? "#32770" : t->cls.c_str();
    HWND h = win::CreateWindowExA(t->ex_style, cls, t->title.c_str(), style, wx, wy, width, height, parent, 0,
                                  instance, nullptr);
    if (!h) return 0;
    auto d = peek_window(h);
    d->dialog = true;
    d->modal = modal;
    d->base_x = base_x;
    d->base_y = base_y;
    if (d->extra.size() >= 8) std::memcpy(d->extra.data() + DWL_DLGPROC, &procedure, 4);
    if (font) send(h, WM_SETFONT, font, 0);
    for (const TemplateItem& item : t->items) {
        HWND c = win::CreateWindowExA(item.ex_style, item.cls.c_str(), item.text.c_str(), item.style | WS_CHILD,
                                      du_x(item.x, *d), du_y(item.y, *d), du_x(item.cx, *d), du_y(item.cy, *d), h,
                                      item.id, instance, nullptr);
        if (!c) {
            win::DestroyWindow(h);
            win::SetLastError(win::ERROR_INVALID_DATA);
            return 0;
        }
        if (font) send(c, WM_SETFONT, font, 0);
    }
    journal_ui("dialog", {hex_field(h), t->title, std::to_string(t->items.size())});
    HWND focus = first_tab_stop(h);
    if (send(h, WM_INITDIALOG, focus, param) && peek_window(h)) {
        focus = first_tab_stop(h);
        if (focus) {
            if ((t->style & WS_VISIBLE) || modal) {
                win::SetFocus(focus);
                if (auto fw = peek_window(focus); fw && is_edit(*fw)) send(focus, EM_SETSEL, 0, -1);
            } else {
                d->dialog_focus = focus;
            }
        }
    }
    if (!peek_window(h)) return 0;
    if ((t->style & WS_VISIBLE) && !modal) win::ShowWindow(h, SW_SHOWNORMAL);
    return h;
}

// The scripted user's answer to a modal dialog: a number or a button name.
std::optional<int> scripted_dialog_answer() {
    std::optional<std::string> answer = take_script_answer("dialog");
    if (!answer) return std::nullopt;
    std::string a = upper(*answer);
    if (a.rfind("ID", 0) == 0) a = a.substr(2);
    static const char* names[] = {"", "OK", "CANCEL", "ABORT", "RETRY", "IGNORE", "YES", "NO"};
    for (int k = 1; k < 8; ++k)
        if (a == names[k]) return k;
    try {
        return std::stoi(a);
    } catch (...) {
        return std::nullopt;
    }
}

}  // namespace

}  // namespace qvplat::wnd

namespace win {

using namespace qvplat::wnd;

HWND CreateDialogIndirectParamA(HINSTANCE instance, const void* dialog_template, HWND parent, WNDPROC procedure,
                                LPARAM param, size_t size) {
    Guard g(sys().lock);
    ensure_system_classes();
    return create_dialog(instance, dialog_template, size, parent, procedure, param, false);
}

intptr_t DialogBoxIndirectParamA(HINSTANCE instance, const void* dialog_template, HWND parent, WNDPROC procedure,
                                 LPARAM param, size_t size) {
    Guard g(sys().lock);
    ensure_system_classes();
    HWND h = create_dialog(instance, dialog_template, size, parent, procedure, param, true);
    if (!h) return -1;
    HWND owner = parent;
    while (auto o = peek_window(owner)) {
        if (!(o->style & WS_CHILD)) break;
        owner = o->parent;
    }
    bool owner_was_enabled = owner && IsWindowEnabled(owner);
    if (owner_was_enabled) EnableWindow(owner, 0);
    ShowWindow(h, SW_SHOWNORMAL);
    if (std::optional<int> answer = scripted_dialog_answer()) {
        HWND button = GetDlgItem(h, *answer);
        qvplat::journal_ui("answer", {qvplat::hex_field(h), std::to_string(*answer)});
        SendMessageA(h, WM_COMMAND, static_cast<WPARAM>(*answer & 0xFFFF), static_cast<LPARAM>(button));
    }
    MSG msg{};
    bool quit = false;
    while (auto d = peek_window(h)) {
        if (d->ended) break;
        if (!GetMessageA(&msg, 0, 0, 0)) {
            quit = true;
            break;
        }
        if (!IsDialogMessageA(h, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    intptr_t result = -1;
    if (auto d = peek_window(h)) result = d->ended ? d->end_result : -1;
    // The owner is enabled and active again (its focus back where it was)
    // before the dialog goes, so that no other window is activated in
    // between. An owner someone else keeps disabled is not activated: the
    // dialog's going activates the next enabled window.
    if (owner_was_enabled && IsWindow(owner)) EnableWindow(owner, 1);
    if (owner && IsWindow(owner) && IsWindowEnabled(owner)) {
        const HWND active = GetActiveWindow();
        if (!active || active == h || active == owner || IsChild(h, active)) SetActiveWindow(owner);
    }
    if (IsWindow(h)) DestroyWindow(h);
    if (quit) PostQuitMessage(static_cast<int>(msg.wParam.get()));
    return result;
}

BOOL EndDialog(HWND dialog, intptr_t result) {
    Guard g(sys().lock);
    auto d = window(dialog);
    if (!d) return 0;
    d->ended = true;
    d->end_result = result;
    if (!d->modal) ShowWindow(dialog, SW_HIDE);
    qvplat::journal_ui("enddialog", {qvplat::hex_field(dialog), std::to_string(result)});
    return 1;
}

}  // namespace win
