// Filling the controls from the panel items: values formatted through the
// edit masks, edits, buttons, statics, list and combo boxes, with the repaint
// test against the copies the window manager keeps; and the update pass that
// refills a shown panel and chooses its active control.
#include <algorithm>
#include <cstring>

#include "qvplat/common_controls.h"
#include "qvplat/controls.h"
#include "qvplat/locale.h"
#include "qvplat/memory.h"
#include "qvplat/utf8.h"
#include "qvplat/window.h"
#include "runtime/masks/masks.h"
#include "runtime/panelwnd/list_view.h"
#include "runtime/panelwnd/panel_window.h"
#include "runtime/panelwnd/window_state.h"

namespace qv::panelwnd {

namespace {

bool numeric_kind(unsigned char kind) { return kind <= 18; }
bool template_kind(unsigned char kind) {
    return kind == 'A' || kind == 'B' || kind == 'C' || kind == '9' || kind == 'S';
}

// The digits of a number from its first to its last significant one: what
// a typed amount and the amount shown for its stored value must share.
std::string significant_digits(std::string_view number) {
    std::string digits;
    for (char ch : number)
        if (ch >= '0' && ch <= '9') digits += ch;
    size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos) return {};
    return digits.substr(first, digits.find_last_not_of('0') + 1 - first);
}

}  // namespace

std::span<const unsigned char> mask_text(const Message& m, unsigned char number) {
    if (number == 0) return {};
    Items items = items_of(*m.cell);
    if (number > items.header().mask_count.get() || items.header().mask_table.get() <= 0) return {};
    std::span<unsigned char> entry = Items::slice(items.p2, items.size2, items.header().mask_table.get() + 6 * (number - 1), 6);
    if (entry.empty()) return {};
    uint32_t offset;
    int16_t length;
    std::memcpy(&offset, entry.data(), 4);
    std::memcpy(&length, entry.data() + 4, 2);
    return Items::slice(items.p2, items.size2, int64_t{offset} - 1, std::min<int16_t>(length, 1023));
}

std::vector<unsigned char> mask_record(const Message& m, unsigned char number) {
    std::span<const unsigned char> text = mask_text(m, number);
    std::vector<unsigned char> record(text.begin(), text.end());
    record.push_back(0);
    if (record.size() < 16) record.resize(16, 0);
    return record;
}

std::string trimmed(std::string_view text) {
    size_t end = text.size();
    while (end > 1 && (text[end - 1] == ' ' || text[end - 1] == '\0')) --end;
    if (end == 1 && (text[0] == ' ' || text[0] == '\0')) end = 0;
    return std::string(text.substr(0, end));
}

namespace {

std::span<const unsigned char> locale_of(const Message& m) {
    return {reinterpret_cast<const unsigned char*>(&m.global->locale), sizeof m.global->locale};
}

// The mask calls' field text: `text` and NULs after it up to `length` + 1,
// in a work area kept for the thread (a display or parse on every field exit
// and every cell asks for no memory). The mask calls never come back into
// the window procedure, so one area serves.
std::span<char> work_area(std::string_view text, size_t length, size_t room) {
    thread_local std::vector<char> area;
    size_t size = std::max(text.size(), length) + room + 1;
    if (area.size() < size) area.resize(size);
    std::memcpy(area.data(), text.data(), text.size());
    std::memset(area.data() + text.size(), 0, std::max(text.size(), length) + 1 - text.size());
    return {area.data(), size};
}

// The window's mask `number` made ready for its fields, or null when the
// window keeps no state.
masks::PreparedMask* prepared_mask(const Message& m, unsigned char number) {
    WindowState* state = find_window_state(m.window);
    return state != nullptr ? &state->prepared_masks[number] : nullptr;
}

// A control that shows the text with blanks the person typed after it keeps
// them: the value is the same, and typing on follows the blank.
void set_text(Message& m, const Control& c, const std::string& text) {
    const win::HWND window = win::GetDlgItem(m.window, c.number + kFirstId);
    if (window != 0 && !text.empty()) {
        thread_local std::vector<char> shown(static_cast<size_t>(kLongestFieldText) + 1);
        const int got = std::clamp(control_text(window, shown.data(), static_cast<int>(shown.size())), 0, kLongestFieldText);
        const std::string_view now(shown.data(), ::strnlen(shown.data(), static_cast<size_t>(got)));
        if (now.size() > text.size() && keeps_typed_blanks(c) && padded_alike(now, text)) return;
    }
    win::SetDlgItemTextA(m.window, c.number + kFirstId, text.c_str());
}

void fill_edit(Message& m, Control& c, bool creating) {
    if (!needs_repaint(m, c, creating)) return;
    if (c.format_kind == 'D' || c.format_kind == 'T') {
        fill_date_picker(m, c);
        return;
    }
    std::string text = display_text(m, c, value_text(c));
    if (c.option(12)) {
        auto style = static_cast<uint32_t>(c.entry->style.get());
        const auto length = static_cast<win::DWORD>(std::min(text.size(), c.value.size()));
        if (length > 0 && (style & 0x0008)) win::CharUpperBuffA(text.data(), length);
        else if (length > 0 && (style & 0x0010)) win::CharLowerBuffA(text.data(), length);
        text = " " + text.substr(0, static_cast<size_t>(kLongestFieldText) - 1);
    }
    set_text(m, c, text);
}

void fill_multiline(Message& m, Control& c, bool creating) {
    if (!needs_repaint(m, c, creating)) return;
    trace("Raw Data-ML  (Data/Pointer/Length)",
          {value_text(c), c.entry->data_position.get(), c.entry->data_length.get()});
    set_text(m, c, shown_text(m, c));
}

void fill_push_button(Message& m, Control& c, FillPass& pass, bool creating) {
    if (!creating) refresh_label(m, c);
    Items items = items_of(*m.cell);
    char state[2] = {0, 0};
    int16_t menu = c.entry->menu_number.get();
    if (menu >= 1 && menu <= items.header().menu_count.get() && items.header().menu_table.get() > 0) {
        std::span<unsigned char> entry = Items::slice(items.p2, items.size2,
                                                      items.header().menu_table.get() + int64_t{menu - 1} * 20, 20);
        if (!entry.empty()) {
            const auto& e = *reinterpret_cast<const panel::MenuEntry*>(entry.data());
            if (e.state_position.get() > 0) {
                std::span<unsigned char> s = Items::slice(items.p1, items.size1, e.state_position.get() - 1, 2);
                if (!s.empty()) std::memcpy(state, s.data(), 2);
                else trace("Menu state outside Panel-1", {menu});
            }
        }
    }
    trace("Pushbutton Update (Idx/Enable/Chk)", {menu, std::string(1, state[0]), std::string(1, state[1])});
    win::HWND window = win::GetDlgItem(m.window, c.number + kFirstId);
    if (state[0] == 'Y') {
        win::EnableWindow(window, 0);
        return;
    }
    if (static_cast<uint32_t>(c.entry->style.get()) & 0x00010000)
        m.cell->tab_stop_count.set(static_cast<int16_t>(m.cell->tab_stop_count.get() + 1));
    pass.enabled_note = true;
    if (state[0] == 'F') pass.focus_button = window;
    win::EnableWindow(window, 1);
}

void fill_selector(Message& m, Control& c, bool creating) {
    std::string text = display_text(m, c, value_text(c));
    if (needs_repaint(m, c, creating)) set_text(m, c, text);
}

// The whole list area: count word, selection bytes, items.
std::span<const unsigned char> whole(const ListArea& area) {
    if (area.selection.empty()) return {};
    return {area.selection.data() - 2, 2 + area.selection.size() + area.items.size()};
}

void fill_list_box(Message& m, Control& c, bool creating) {
    win::HWND window = win::GetDlgItem(m.window, c.number + kFirstId);
    // Refilled unchanged, the list would only lose the person's anchor, caret
    // and scrolling (a panel timer's Display every second).
    if (!creating && shows_unchanged(m, c, whole(list_area(m, c, false)))) {
        trace("Listbox unchanged           (hWnd)", {static_cast<int32_t>(window)});
        return;
    }
    win::SendMessageA(window, win::WM_SETREDRAW, 0, 0);
    // An extended-selection list box is one of several selections too: it
    // takes no LB_SETCURSEL, so the items marked "S" are set one by one.
    bool multiple = (static_cast<uint32_t>(c.entry->style.get()) & (0x0008 | 0x0800)) != 0;
    ListArea area = list_area(m, c, true);
    trace("Clearing listbox            (hWnd)", {static_cast<int32_t>(window)});
    win::SendMessageA(window, 0x0184, 0, 0);
    Control item_control = c;
    for (int i = 1; i <= area.count; ++i) {
        unsigned char& selected = area.selection[static_cast<size_t>(i - 1)];
        if (area.empty_item(i)) {
            selected = 0;
            continue;
        }
        std::string text = display_text(m, item_control, area.item(i));
        auto index = static_cast<win::WPARAM>(win::SendMessageA(window, 0x0180, 0, reinterpret_cast<win::LPARAM>(text.c_str())));
        win::SendMessageA(window, 0x019A, index, i);
        if (selected == 'S')
            win::SendMessageA(window, multiple ? 0x0185 : 0x0186, multiple ? 1 : index, multiple ? static_cast<win::LPARAM>(index) : 0);
        else if (multiple)
            win::SendMessageA(window, 0x0185, 0, static_cast<win::LPARAM>(index));
        if (tracing()) trace("Listbox Insert     (String/Select)", {text, std::string(1, static_cast<char>(selected))});
    }
    redraw_on(window);
    note_shown(m, c, whole(area));
}

void fill_combo_box(Message& m, Control& c) {
    win::HWND window = win::GetDlgItem(m.window, c.number + kFirstId);
    win::SendMessageA(window, win::WM_SETREDRAW, 0, 0);
    ListArea area = list_area(m, c, true);
    trace("Clearing COMBOBOX            (hWnd)", {static_cast<int32_t>(window)});
    win::SendMessageA(window, 0x014B, 0, 0);
    std::string value = display_text(m, c, value_text(c));
    win::SendMessageA(window, win::WM_SETTEXT, 0, reinterpret_cast<win::LPARAM>(value.c_str()));
    for (int i = 1; i <= area.count; ++i) {
        unsigned char& selected = area.selection[static_cast<size_t>(i - 1)];
        if (area.empty_item(i)) {
            selected = 0;
            continue;
        }
        std::string text = display_text(m, c, area.item(i));
        auto index = static_cast<win::WPARAM>(win::SendMessageA(window, 0x0143, 0, reinterpret_cast<win::LPARAM>(text.c_str())));
        win::SendMessageA(window, 0x0151, index, i);
        if (selected == 'S') win::SendMessageA(window, 0x014E, index, 0);
        if (tracing())
            trace("COMBOBOX Insert     (String/Select)", {text, std::string(1, static_cast<char>(selected))});
    }
    combo_read_back(m, c);
    redraw_on(window);
}

}  // namespace

// The repaint test: at creation, while the deferral state repaints
// everything, without a value copy, or when the value differs from the copy
// the window manager made at the last return. A colour change alone is the
// paint test's (the update pass invalidates the control): it refills nothing.
bool needs_repaint(const Message& m, const Control& c, bool creating) {
    if (c.paint_status() == 'N') return false;
    if (creating) return true;
    const WindowState* state = find_window_state(m.window);
    const Cell& cell = *m.cell;
    if ((state != nullptr && state->deferral == '2') || cell.panel4_copy.get() == 0) {
        trace("Test repaint", {"ON"});
        return true;
    }
    if (c.value.empty()) return false;
    auto* copy = static_cast<const char*>(qvplat::address_pointer(win::GlobalLock(cell.panel4_copy.get())));
    const size_t at = static_cast<size_t>(c.entry->data_position.get() - 1);
    if (copy == nullptr || at + c.value.size() > static_cast<size_t>(cell.panel4_copy_length.get())) {
        trace("Test repaint", {"ON"});
        return true;
    }
    const std::string_view value(reinterpret_cast<const char*>(c.value.data()), c.value.size());
    const std::string_view before(copy + at, c.value.size());
    const bool changed = value != before;
    trace("Test repaint              (New/Old)", {value, before, changed ? 1 : 0});
    return changed;
}

bool keeps_typed_blanks(const Control& c) {
    const unsigned char kind = c.format_kind;
    return !numeric_kind(kind) && kind != 'N' && kind != 'U' && kind != 'H';
}

std::string value_text(const Control& c) {
    return std::string(reinterpret_cast<const char*>(c.value.data()), c.value.size());
}

uint16_t mask_options(const Message& m, const Control& c) {
    if (c.mask_number == 0) return 0;
    std::span<const unsigned char> mask = mask_text(m, c.mask_number);
    return static_cast<uint16_t>(((mask.size() > 0 ? mask[0] : 0) << 8) | (mask.size() > 1 ? mask[1] : 0));
}

int read_number(const Control& c) {
    std::string_view value(reinterpret_cast<const char*>(c.value.data()), c.value.size());
    if (value.size() > 4) value = value.substr(value.size() - 4);
    int number = 0;
    for (char ch : value) number = number * 10 + (ch >= '0' && ch <= '9' ? ch - '0' : 0);
    return number;
}

void store_number(Control& c, int number, int digits) {
    char text[16];
    int limit = digits >= 9 ? 999999999 : 9999;
    std::snprintf(text, sizeof text, "%0*d", digits, std::clamp(number, 0, limit));
    store_value(c, text);
}

void store_value(Control& c, std::string_view text) {
    if (c.value.empty()) return;
    text = text.substr(0, text.find('\0'));
    size_t n = qvplat::utf8::whole_prefix(text, c.value.size());
    std::memcpy(c.value.data(), text.data(), n);
    std::memset(c.value.data() + n, ' ', c.value.size() - n);
}

std::string parsed_value(const Control& c, std::string_view parsed) {
    const bool hexadecimal = c.format_kind == 'H';
    if (!hexadecimal) parsed = parsed.substr(0, parsed.find('\0'));
    // A text longer than the item keeps whole characters only.
    std::string value(parsed.substr(0, hexadecimal ? c.value.size() : qvplat::utf8::whole_prefix(parsed, c.value.size())));
    value.resize(c.value.size(), hexadecimal ? '\0' : ' ');
    return value;
}

void redraw_on(win::HWND window) {
    trace("FIELD-PAINT-ENABLE");
    win::SendMessageA(window, win::WM_SETREDRAW, 1, 0);
    win::InvalidateRect(window, nullptr, 1);
}

namespace {

// The mask number the display fetched last (0 after a field without a
// mask): the trace lines show it beside the one in hand.
thread_local unsigned char last_mask_number = 0;

const char* family_in_words(unsigned char kind) {
    if (numeric_kind(kind)) return "Numeric";
    if (kind == 'N' || kind == 'D') return "Date";
    if (kind == 'U' || kind == 'T') return "Time";
    if (template_kind(kind)) return "Character";
    if (kind == 'H') return "Hexadecimal";
    return "Other";
}

// The mask's first 15 characters, up to its NUL, as the trace shows them.
std::string mask_head(std::span<const unsigned char> mask) {
    std::string head;
    for (size_t i = 0; i < mask.size() && i < 15 && mask[i] != 0; ++i) head += static_cast<char>(mask[i]);
    return head;
}

}  // namespace

std::string display_text(const Message& m, const Control& c, std::string_view value) {
    unsigned char kind = c.format_kind;
    auto length = static_cast<int16_t>(std::min<size_t>(value.size(), masks::kMaxDisplay));
    bool value_traced = (static_cast<uint32_t>(c.entry->style.get()) & 0x0020) == 0;
    unsigned char previous_mask = last_mask_number;
    last_mask_number = c.mask_number;
    if (tracing())
        trace("Raw Data-FMT (Data/Pointer/Length) ",
              {value_traced ? value : std::string_view("<data not logged>"),
               c.entry->data_position.get(), length, family_in_words(kind)});
    if (kind == 'H') {
        static const char digits[] = "0123456789ABCDEF";
        std::string text;
        for (size_t i = 0; i < value.size() && i < kHexShownBytes; ++i) {
            auto b = static_cast<unsigned char>(value[i]);
            text += digits[b >> 4];
            text += digits[b & 15];
            text += ' ';
        }
        return text;
    }
    bool masked = numeric_kind(kind) || kind == 'N' || kind == 'U' || kind == 'D' || kind == 'T';
    // The mask text read where it lies (the calls read NULs past its end).
    std::span<const unsigned char> mask = mask_text(m, c.mask_number);
    if (template_kind(kind)) {
        masked = mask.size() > 1 && mask[1] != 0;
        if (tracing())
            trace("Char(Masked/Raw/Current/Prev/Mask) ",
                  {"", c.mask_number, previous_mask, mask.empty() ? std::string("No Mask!") : mask_head(mask)});
    }
    if (!masked) return template_kind(kind) ? trimmed(value) : std::string(value);
    std::span<char> text = work_area(value.substr(0, static_cast<size_t>(length)), 1, masks::kMaxDisplay);
    masks::MaskItems call{.text = text,
                          .kind = kind,
                          .length = length,
                          .locale = locale_of(m),
                          .mask = mask,
                          .value_traced = value_traced};
    if (masks::PreparedMask* prepared = prepared_mask(m, c.mask_number)) prepared->format(call);
    else masks::format(call);
    if (!template_kind(kind) && tracing())
        trace("Num:(Masked/Raw/Current/Prev/Mask) ", {0, c.mask_number, previous_mask, mask_head(mask)});
    return std::string(text.data(), ::strnlen(text.data(), text.size()));
}

// A multi-line value is shown as the application stored it, never formatted
// by its format kind or mask.
std::string shown_text(const Message& m, const Control& c) {
    std::string text =
        c.type() == panel::kControlMultiLine ? trimmed(value_text(c)) : display_text(m, c, value_text(c));
    return text.substr(0, text.find('\0'));
}

int parse_text(Message& m, const Control& c, std::string& text) {
    unsigned char kind = c.format_kind;
    int length = c.entry->data_length.get();
    char mark = 0;
    if (kind == 'H') {
        // Two digits of either case a byte, blanks anywhere. A text that is
        // not whole pairs of digits cannot be stored as typed: it is
        // refused (mark "X") and the field keeps its value; pairs past the
        // field's length are cut, with the warning of every cut.
        std::string digits;
        for (char ch : text)
            if (ch != ' ') digits += ch;
        auto hex = [](char ch) {
            return ch >= '0' && ch <= '9' ? ch - '0'
                   : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10
                   : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10
                                            : -1;
        };
        bool whole = digits.size() % 2 == 0;
        for (char ch : digits) whole = whole && hex(ch) >= 0;
        if (!whole) {
            mark = 'X';
        } else {
            std::string value(static_cast<size_t>(std::max(length, 0)), '\0');
            for (size_t i = 0; i < value.size() && 2 * i + 1 < digits.size(); ++i)
                value[i] = static_cast<char>(hex(digits[2 * i]) * 16 + hex(digits[2 * i + 1]));
            if (digits.size() / 2 > value.size()) mark = 'T';
            text = value;
        }
        if (mark != 0) {
            m.cell->hot_state.set("2");
            m.cell->validation_error.set(c.window);
        }
        return mark;
    }
    std::span<const unsigned char> mask = mask_text(m, c.mask_number);
    bool has_placeholder = mask.size() > 1 && mask[1] != 0;
    // A kind without a conversion of its own ("X" and the like) keeps the
    // typed text as a template field without a mask does: cleared, it is
    // blank; longer than the field, it is cut with the warning.
    const bool unformatted = !template_kind(kind) && !numeric_kind(kind) && kind != 'N' && kind != 'U' &&
                             kind != 'D' && kind != 'T';
    if ((template_kind(kind) && !has_placeholder) || unformatted) {
        if (text.empty()) text = " ";
        if (static_cast<int>(text.size()) > length) mark = 'T';
        return mark;
    }
    // Only a template filled from the left keeps an emptied field blank; every
    // other kind reads it as zero, "S" too: its value is digits filled from the
    // right with zeros, and a blank would be no digit for the program's item.
    if (text.empty()) text = template_kind(kind) && kind != 'S' ? " " : "0";
    std::span<char> area = work_area(text, static_cast<size_t>(std::max(length, 0)), masks::kWorkArea);
    masks::MaskItems call{.text = area,
                          .kind = kind,
                          .length = static_cast<int16_t>(length),
                          .locale = locale_of(m),
                          .mask = mask,
                          .value_traced = (static_cast<uint32_t>(c.entry->style.get()) & 0x0020) == 0};
    masks::PreparedMask* prepared = prepared_mask(m, c.mask_number);
    const std::string typed = text;
    int code = prepared != nullptr ? prepared->parse(call) : masks::parse(call);
    text.assign(area.data(), ::strnlen(area.data(), area.size()));
    // An amount keeps the decimals of its field: a digit typed past them is
    // not stored, and the person is told, as for too many integer digits.
    if (code == masks::kDone && numeric_kind(kind) &&
        significant_digits(typed) != significant_digits(display_text(m, c, text)))
        code = masks::kDigitsDropped;
    // A field that keeps no sign, given a negative amount whose digits all
    // fit: nothing was cut, the sign cannot be kept. The field refuses it
    // (mark "N") rather than store the amount positive.
    if (code == masks::kDigitsDropped && numeric_kind(kind) && mask.size() > 1 &&
        (((mask[0] << 8) | mask[1]) & numeric_option::kUnsigned) != 0 &&
        (((mask[0] << 8) | mask[1]) & numeric_option::kShowPlus) == 0 &&
        significant_digits(typed) == significant_digits(display_text(m, c, text))) {
        text = typed;
        m.cell->hot_state.set("2");
        m.cell->validation_error.set(c.window);
        return 'N';
    }
    if (text.empty() && template_kind(kind)) text = " ";
    if (code == masks::kTooManyCharacters || code == masks::kDigitsDropped) mark = 'T';
    if (code == masks::kInvalidDateTime) mark = 'D';
    if (mark != 0 && !template_kind(kind)) {
        m.cell->hot_state.set("2");
        m.cell->validation_error.set(c.window);
    }
    return mark;
}

ListArea list_area(const Message& m, const Control& c, bool reset_count) {
    ListArea area;
    if (c.descriptor.size() < 20) return area;
    int32_t offset;
    int16_t count, length;
    std::memcpy(&offset, c.descriptor.data(), 4);
    std::memcpy(&count, c.descriptor.data() + 16, 2);
    std::memcpy(&length, c.descriptor.data() + 18, 2);
    if (count <= 0 || length <= 0) return area;
    Items items = items_of(*m.cell);
    std::span<unsigned char> whole =
        Items::slice(items.p3, items.size3, offset, 2 + int64_t{count} + int64_t{count} * length);
    if (whole.empty()) {
        trace("List area outside Panel-3", {offset, count, length});
        return area;
    }
    if (reset_count) std::memcpy(whole.data(), &count, 2);
    area.count = count;
    area.item_length = length;
    area.selection = whole.subspan(2, static_cast<size_t>(count));
    area.items = whole.subspan(2 + static_cast<size_t>(count));
    return area;
}

std::string_view ListArea::item(int i) const {
    return {reinterpret_cast<const char*>(items.data()) + static_cast<size_t>(i - 1) * item_length,
            static_cast<size_t>(item_length)};
}

bool ListArea::empty_item(int i) const {
    char first = item(i)[0];
    return first == ' ' || first == '\0';
}

bool shows_unchanged(const Message& m, const Control& c, std::span<const unsigned char> area) {
    const WindowState* state = find_window_state(m.window);
    if (state == nullptr || area.empty()) return false;
    const auto shown = state->areas_shown.find(c.number);
    if (shown == state->areas_shown.end() || shown->second.size() != area.size() + c.value.size()) return false;
    return std::equal(area.begin(), area.end(), shown->second.begin()) &&
           std::equal(c.value.begin(), c.value.end(), shown->second.begin() + static_cast<std::ptrdiff_t>(area.size()));
}

void note_shown(const Message& m, const Control& c, std::span<const unsigned char> area) {
    std::vector<unsigned char>& shown = window_state(m.window).areas_shown[c.number];
    shown.assign(area.begin(), area.end());
    shown.insert(shown.end(), c.value.begin(), c.value.end());
}

void list_selection_changed(Message& m, Control& c) {
    win::HWND window = win::GetDlgItem(m.window, c.number + kFirstId);
    ListArea area = list_area(m, c, false);
    std::fill(area.selection.begin(), area.selection.end(), 0);
    auto selected = static_cast<int32_t>(win::SendMessageA(window, 0x0190, 0, 0));
    if (selected < 0) selected = 1;
    int found = 0;
    for (int index = 0; index < area.count && found < selected; ++index) {
        if (win::SendMessageA(window, 0x0187, static_cast<win::WPARAM>(index), 0) <= 0) continue;
        auto data = static_cast<int32_t>(win::SendMessageA(window, 0x0199, static_cast<win::WPARAM>(index), 0));
        if (data >= 1 && data <= area.count) {
            area.selection[static_cast<size_t>(data - 1)] = 'S';
            ++found;
        }
    }
    store_number(c, selected);
    note_shown(m, c, whole(area));
    mark_modified(m, c);
    if (c.option(6)) selection_event(m, c);
    trace("LBN_SELCHANGE       (Select flags)",
          {std::string(reinterpret_cast<const char*>(area.selection.data()), std::min<size_t>(area.selection.size(), 20))});
}

int combo_read_back(Message& m, Control& c) {
    win::HWND window = win::GetDlgItem(m.window, c.number + kFirstId);
    // The focus passing through the box itself and back to its edit (the
    // dialog's focus move) is no leaving of it.
    if (control_holding(m.window, win::GetFocus()) != window) end_kept_typing(m, window);
    std::vector<char> buffer(static_cast<size_t>(kLongestFieldText) + 1, '\0');
    // The buffer's size with its NUL: a text of 32,767 characters comes whole.
    win::SendMessageA(window, win::WM_GETTEXT, static_cast<win::WPARAM>(buffer.size()),
                      reinterpret_cast<win::LPARAM>(buffer.data()));
    std::string text(buffer.data());
    const int mark = parse_text(m, c, text);
    // A text that cannot be stored (an invalid date or time, hexadecimal
    // digits that are no whole bytes, a sign the field cannot keep) leaves the
    // field's value as it was: the parse holds zeros or the typed text itself.
    if (mark == 'D' || mark == 'X' || mark == 'N') return mark;
    const std::string value = parsed_value(c, text);
    const int cut = mark == 'T' ? 'T' : 0;
    if (value == value_text(c)) return cut;
    std::memcpy(c.value.data(), value.data(), value.size());
    mark_modified(m, c);
    return cut;
}

void fill_control(Message& m, Control& c, FillPass& pass, bool creating) {
    switch (c.type()) {
        case panel::kControlEdit:
        case panel::kControlValidatedEdit:
            fill_edit(m, c, creating);
            break;
        case panel::kControlMultiLine:
            fill_multiline(m, c, creating);
            break;
        case panel::kControlSelector:
            fill_selector(m, c, creating);
            break;
        case panel::kControlCheckBox:
            if (!creating) refresh_label(m, c);
            if (needs_repaint(m, c, creating)) set_button_state(m, c, true);
            break;
        case panel::kControlRadio:
            if (!creating) refresh_label(m, c);
            set_button_state(m, c, needs_repaint(m, c, creating));
            break;
        case panel::kControlStatic:
            if (!creating) refresh_label(m, c);
            break;
        case panel::kControlPushButton:
            fill_push_button(m, c, pass, creating);
            break;
        case panel::kControlListBox:
            if (creating || c.paint_status() != 'N') fill_list_box(m, c, creating);
            break;
        case panel::kControlComboBox:
            if (creating || c.paint_status() != 'N') fill_combo_box(m, c);
            break;
        case panel::kControlTreeView:
            if (creating || c.paint_status() != 'N') fill_tree(m, c, creating);
            break;
        case panel::kControlProgress:
            if (needs_repaint(m, c, creating)) fill_progress(m, c, creating);
            break;
        case panel::kControlImage:
            if (needs_repaint(m, c, creating)) fill_image(m, c);
            break;
        default:
            break;
    }
}

// ---- the update pass ----------------------------------------------------------

namespace {

// A combo box whose list the person has dropped.
bool list_dropped(const Items& items, win::HWND control) {
    const panel::ControlEntry* e = entry_at(items, win::GetDlgCtrlID(control) - kFirstId);
    return e != nullptr && e->type.get() == panel::kControlComboBox &&
           win::SendMessageA(control, win::CB_GETDROPPEDSTATE, 0, 0) != 0;
}

// A sheet's pages are updated one after the other within one request, and
// the focus move of the page shown comes after them all: the caret request
// that page made for its field stays through the passes of the other pages.
bool requested_on_other_page(const Message& m) {
    if (m.cell->window_kind != wm::kind::kPage) return false;
    win::HWND requested;
    std::memcpy(&requested, m.global->insert_point, 4);
    if (requested == 0 || !win::IsWindow(requested)) return false;
    const win::HWND page = win::GetParent(requested);
    return page != m.window && win::GetParent(page) == win::GetParent(m.window);
}

}  // namespace

void update_pass(Message& m) {
    Cell& cell = *m.cell;
    Items items = items_of(cell);
    cell.focus_origin.set(" ");
    trace("Focus change via other", {name_of(cell)});
    cell.validation_error.set(0);
    trace("Field Update      (hWndActiveCtrl)", {static_cast<int32_t>(cell.focus_window.get()), name_of(cell)});
    if (!requested_on_other_page(m)) std::memset(m.global->insert_point, 0, sizeof m.global->insert_point);
    cell.insert_control.set(0);
    cell.initial_focus.set(0);
    cell.tab_stop_count.set(0);
    int count = control_count(items);
    bool found = false, hot = false;
    for (int n = 1; n <= count && !found; ++n) {
        const panel::ControlEntry* e = entry_at(items, n);
        unsigned char* a = attribute_record(items, e->field_number.get());
        if (a == nullptr) continue;
        if (a[0] == 'C' || a[0] == 'I' || a[0] == 'X') found = true;
        else if (a[0] == 'H' && e->field_number.get() == items.control_record().field.get()) {
            hot = true;
            trace("HOT attrib = PAN-ACTIVE-FIELD-ID");
        }
    }
    int16_t current = items.control_record().field.get();
    if (!found && !hot && current >= 1 && current <= items.header().field_count.get())
        if (unsigned char* a = attribute_record(items, current)) a[0] = 'C';
    const bool page = cell.window_kind == wm::kind::kPage;
    PageTurn turn = page ? turn_sheet_for_update(m) : PageTurn{};

    // List views first: one that asks the program for records ends the pass,
    // and the other controls wait for the program's answer.
    // A request made here (and only here: not one the person's scrolling
    // made between two calls, which cut no pass short) defers the others.
    WindowState& state = window_state(m.window);
    const char entering = state.deferral;
    state.deferral = 'L';
    for (int n = 1; n <= count; ++n) {
        const panel::ControlEntry* e = entry_at(items, n);
        if (e->page.get() != cell.page_number.get() || e->type.get() != panel::kControlListView) continue;
        Control c = resolve(m, n + kFirstId);
        if (c.paint_status() == 'N') continue;
        trace("Updating listviews (COTDEX/PAGEID)", {n, e->page.get()});
        lv::update(m, c);
    }
    if (state.deferral == '1') return;
    state.deferral = entering == '1' ? '2' : entering == 'L' ? 0 : entering;

    // A dialog clears the one-shot marks; a sheet does so on its last page,
    // for the fields of every page.
    const bool clear_marks = cell.window_kind == wm::kind::kDialog ||
                             (page && cell.page_number.get() == items.header().page_count.get());
    FillPass pass;
    MarkedControls marks;
    for (int n = 1; n <= count; ++n) {
        const panel::ControlEntry* e = entry_at(items, n);
        if (e->page.get() == cell.page_number.get()) {
            trace("Updating controls  (COTDEX/PAGEID)", {n, e->page.get()});
            Control c = resolve(m, n + kFirstId);
            const win::HWND window = win::GetDlgItem(m.window, n + kFirstId);
            // A tree keeps its items while the person types a label (its
            // filler passes over a tree whose label edit is open).
            if (keeps_typed_text(m, c, window)) trace("Typed text kept");
            else fill_control(m, c, pass, false);
            apply_attributes(m, c, &pass.enabled_note);
            paint_test(m, c);
            note_marked_control(m, c, c.window, marks);
        }
        unsigned char* a = attribute_record(items, e->field_number.get());
        if (a != nullptr && clear_marks) {
            trace("Reset attributes(UPD)(CtrlID/Page)", {n + kFirstId, e->page.get()});
            a[0] = 0;
            a[4] = 0;
        }
    }
    if (state.deferral == '2') state.deferral = '3';

    trace("WG-HWNDACTIVECONTROL        (hWnd)", {static_cast<int32_t>(cell.focus_window.get())});
    win::HWND before = cell.focus_window.get();
    bool enabled = false;
    int16_t action = items.control_record().action.get();
    const bool moves = action != panel::kActionDisplayReturn && action != panel::kActionWizardAsSheet;
    const bool dialog = cell.window_kind == wm::kind::kDialog;
    // WM_NEXTDLGCTL for a dialog, or for the page the sheet shows.
    const bool post_allowed = moves && (dialog || (page && turn.current));
    if (pass.focus_button != 0) {
        cell.focus_window.set(pass.focus_button);
        trace("HWNDBUTTONSETFOCUS          (hWnd)", {static_cast<int32_t>(pass.focus_button)});
        enabled = true;
    } else {
        if (win::HWND marked = marked_active_control(marks)) cell.focus_window.set(marked);
        win::HWND active = cell.focus_window.get();
        if (active != 0) {
            trace("Set active control(1)       (hWnd)", {static_cast<int32_t>(active)});
            enabled = can_take_focus(active);
            if (!enabled) {
                active = win::GetNextDlgTabItem(m.window, active, 0);
                cell.focus_window.set(active);
                trace("Find next active control    (hWnd)", {static_cast<int32_t>(active)});
            }
            if (action != panel::kActionDisplayReturn && action != panel::kActionWizardAsSheet && active != 0) {
                if (active == cell.insert_control.get()) caret_request(m, active, 'Y');
                else keep_caret(m, active);
                // The control whose label edit has the focus, or whose list
                // the person has dropped, keeps it there: the focus move
                // would end the edit, or close the list.
                if (editing_label(active) || list_dropped(items, active)) {
                    enabled = true;
                } else if (moves && (dialog || (page && turn.mark == 'S' && turn.current)) &&
                           win::PostMessageA(m.window, 0x0028, active, 1)) {
                    enabled = true;
                    trace("Set active control          (hWnd)", {static_cast<int32_t>(active)});
                }
            }
        }
    }
    if (cell.focus_window.get() != before) {
        trace("Focus change via program  (Update)", {name_of(cell)});
        cell.focus_origin.set("P");
    }
    win::HWND active = cell.focus_window.get();
    if (active != 0 && pass.enabled_note && enabled) {
        int id = win::GetDlgCtrlID(active);
        const panel::ControlEntry* e = entry_at(items, id - kFirstId);
        unsigned char* a = e != nullptr ? attribute_record(items, e->field_number.get()) : nullptr;
        if (a != nullptr) {
            trace("Set attrib: Active  (ID/Attr/Page)", {id, "A", e->page.get()});
            a[0] = 'A';
        } else if (e != nullptr && post_allowed) {
            trace("Set active if button");
            win::PostMessageA(m.window, 0x0028, active, 1);
        }
    } else if (post_allowed) {
        trace("Let Windows set active fld");
        win::PostMessageA(m.window, 0x0028, 0, 0);
    }
    if (cell.title_language.get() != m.global->language.get()) {
        trace("LANGUAGE-CHANGE");
        win::InvalidateRect(m.window, nullptr, 1);
    }
    trace("Field update     (Tabbable Fields)", {cell.tab_stop_count.get(), name_of(cell)});
    cell.refresh_flag.set("C");
}

}  // namespace qv::panelwnd
