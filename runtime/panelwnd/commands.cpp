// Commands and notifications of the controls: the dispatch by control type,
// edit, button, list box and combo box codes, reading a field back into
// Panel-4, the HOT test and the selection event.
#include <algorithm>
#include <cstring>
#include <strings.h>

#include "qvplat/controls.h"
#include "qvplat/process.h"
#include "qvplat/utf8.h"
#include "qvplat/window.h"
#include "runtime/panelwnd/list_view.h"
#include "runtime/panelwnd/panel_window.h"
#include "runtime/panelwnd/window_state.h"

namespace qv::panelwnd {

namespace {

constexpr uint16_t kUserGetText = 0x0201, kUserFull = 0x0202, kUserHot = 0x0203;
constexpr uint32_t kDropDownList = 3;  // CBS_DROPDOWNLIST: a combo box without an edit
constexpr int32_t kPickerKillFocus = -8;

// The window whose children count as the panel's own: for a page the whole
// sheet (its other pages, its tabs and buttons), else the panel window.
win::HWND panel_frame(const Message& m) {
    return m.cell->window_kind == wm::kind::kPage ? m.cell->owner_window.get() : m.window;
}

// Where the focus went when a field lost it: a window of this panel ("S") or another.
void note_focus_target(Message& m) {
    m.cell->hot_return.set(win::IsChild(panel_frame(m), win::GetFocus()) ? "S" : "D");
}

// A page's field left by a press of the mouse: on a control of the page the
// focus moved by the mouse; on a push button of the sheet (OK, Cancel,
// Apply) the button's own event wins over the field's HOT event: true.
bool page_mouse_down(Message& m) {
    win::HWND pressed = m.global->left_button_window.get();
    if (pressed == 0 || pressed == m.cell->focus_window.get()) return false;
    int number = win::GetDlgCtrlID(pressed) - kFirstId;
    if (number >= 1 && number <= control_count(items_of(*m.cell))) {
        m.cell->focus_origin.set("M");
        trace("Focus change via mouse(1) (ID/     ");
        return false;
    }
    char name[16] = {};
    win::GetClassNameA(pressed, name, sizeof name);
    auto style = static_cast<uint32_t>(win::GetWindowLongA(pressed, win::GWL_STYLE));
    if (strcasecmp(name, "button") == 0 && (style & 0x000E) == 0) {
        m.cell->focus_origin.set("M");
        m.cell->focus_window.set(0);
        trace("Focus change via mouse(PSbtn)      ");
        return true;
    }
    return false;
}

// The sender of a command or notification as the control's window when it is
// the subclassed control of that identifier, else 0 (resolve looks it up).
win::HWND sender(const Message& m, win::HWND from, int id) {
    return from != 0 && subclassed_control(from, m.window, id) ? from : 0;
}

const char* type_name(int16_t type) {
    switch (type) {
        case 1: return "Edit Control";
        case 3: return "Multiline edit";
        case 20: return "V-Edit Control";
        case 2: return "Checkbox";
        case 4: return "Radiobutton";
        case 5: return "Listbox";
        case 6: return "Combobox";
        case 7: return "Static";
        case 8: return "Pushbutton";
        case 9: return "Static image";
        case 10: return "Groupbox";
        case 17: return "Treeview";
        case 16: return "Listview";
        case 18: return "Horizontal line";
        case 19: return "Vertical line";
        case 22: return "Selector";
        default: return "Unknown";
    }
}

// True when the foreground window belongs to this process (the user did
// not switch to another application).
bool foreground_is_ours(const Message&) {
    win::HWND foreground = win::GetForegroundWindow();
    if (foreground == 0) return true;
    win::DWORD theirs = 0;
    win::GetWindowThreadProcessId(foreground, &theirs);
    return theirs == win::GetCurrentProcessId();   // the panel window is always this process's
}

void set_action(Control& c, char action) {
    if (c.attribute != nullptr) c.attribute[0] = static_cast<unsigned char>(action);
}

void hot_event(Message& m, Control& c, int32_t offset) {
    set_action(c, 'H');
    record_event(*m.cell, m.window, c.field() + offset, wm::kTypeFieldHot);
}

// EN_USER-FULL and EN_USER-HOT, shared by edits and combo boxes.
bool user_code(Message& m, Control& c, uint16_t code, bool immediate_counts) {
    if (code == kUserFull) {
        field_contents(m, c);
        hot_event(m, c, panel::kEventHotFullBase);
        return true;
    }
    if (code == kUserHot) {
        field_contents(m, c);
        if (c.option(0) || (immediate_counts && c.option(11)) || (c.option(1) && c.paint_status() == 'M'))
            hot_event(m, c, panel::kEventHotReturnBase);
        return true;
    }
    return false;
}

void edit_command(Message& m, Control& c, uint16_t code) {
    trace(edit_notification_name(code));
    if (user_code(m, c, code, true)) return;
    switch (code) {
        case win::EN_SETFOCUS: {
            GlobalArea& g = *m.global;
            g.edited_panel_window.set(m.window);
            g.edited_control.set(static_cast<win::HWND>(m.lparam));
            g.edited_control_id.set(static_cast<int16_t>((c.number + kFirstId) % 10000));
            break;
        }
        case win::EN_KILLFOCUS:
            note_focus_target(m);
            if (foreground_is_ours(m)) {
                m.global->edited_panel_window.set(0);
                m.global->edited_control.set(0);
                m.global->edited_control_id.set(0);
                // A warning box of the read-back takes the focus itself and
                // gives it back: where the person sent it is what counts.
                const unsigned char left_for = m.cell->hot_return.bytes[0];
                field_contents(m, c);
                m.cell->hot_return.bytes[0] = left_for;
                hot_test(m, c);
            }
            break;
        case kUserGetText:
            field_contents(m, c);
            break;
        default:
            break;
    }
    default_processing(m);
}

void push_button_click(Message& m, Control& c) {
    Items items = items_of(*m.cell);
    int16_t menu = c.entry->menu_number.get();
    int16_t event = 0;
    std::span<unsigned char> entry =
        menu >= 1 && menu <= items.header().menu_count.get() && items.header().menu_table.get() > 0
            ? Items::slice(items.p2, items.size2, items.header().menu_table.get() + int64_t{menu - 1} * 20, 20)
            : std::span<unsigned char>();
    if (!entry.empty()) event = reinterpret_cast<const panel::MenuEntry*>(entry.data())->event.get();
    trace("Posting event(11)    (Panel/Event)", {name_of(*m.cell), event, "BN_CLICKED"});
    trace("Suppress Hot on BN_CLICKED");
    HotHold hold(*m.cell);
    // Enter or the button's Alt+letter typed in a combo box's edit: the box
    // is the field to read back.
    win::HWND focus = control_holding(m.window, win::GetFocus());
    win::HWND button = win::GetDlgItem(m.window, c.number + kFirstId);
    if (focus != 0 && focus == button) {
        m.cell->focus_window.set(button);
        trace("Button had focus            (hWnd)", {static_cast<int32_t>(button)});
    } else if (focus != 0) {
        int id = win::GetDlgCtrlID(focus);
        if (id - kFirstId >= 1 && id - kFirstId <= control_count(items)) {
            field_contents(m, id);
            Control focused = resolve(m, id);
            hot_test(m, focused);
            // Pressed by Enter from the field, which keeps the focus.
            hold.press_handled();
        }
    }
    std::string_view persistent = m.cell->status_message.view();
    size_t first = persistent.find_first_not_of(' ');
    if (first == std::string_view::npos || static_cast<unsigned char>(persistent[first]) < ' ') clear_message_parts(m);
    record_event(*m.cell, m.window, event, wm::kTypePushbutton);
}

void selector_click(Message& m, Control& c) {
    int32_t event = c.field() + panel::kEventSelectorBase;
    trace("BN_CLICKED (Selector)   (Event ID)", {event});
    win::HWND focus = control_holding(m.window, win::GetFocus());
    if (focus != 0 && focus != win::GetDlgItem(m.window, c.number + kFirstId)) {
        int id = win::GetDlgCtrlID(focus);
        if (id - kFirstId >= 1 && id - kFirstId <= control_count(items_of(*m.cell))) {
            field_contents(m, id);
            Control focused = resolve(m, id);
            hot_test(m, focused);
        }
    }
    record_event(*m.cell, m.window, event, wm::kTypePushbutton);
}

void button_command(Message& m, Control& c, uint16_t code) {
    trace(button_notification_name(code));
    if (code == 0) {
        if (c.type() == panel::kControlPushButton) {
            push_button_click(m, c);
        } else if (c.type() == panel::kControlSelector) {
            selector_click(m, c);
        } else if (c.type() == panel::kControlCheckBox || c.type() == panel::kControlRadio) {
            // The value follows the button's check state.
            if (!c.value.empty()) {
                auto state = win::SendMessageA(win::GetDlgItem(m.window, c.number + kFirstId), 0x00F0, 0, 0);
                c.value[0] = static_cast<unsigned char>('0' + std::clamp<win::LRESULT>(state, 0, 2));
                mark_modified(m, c);
            }
            m.cell->hot_return.set("S");
            hot_test(m, c);
        }
    } else if (code == 7 && c.type() == panel::kControlSelector && foreground_is_ours(m)) {
        trace("WM_COMMAND (KillFocus)", {"Selector"});
        hot_test(m, c);
    }
    default_processing(m);
}

void list_box_command(Message& m, Control& c, uint16_t code) {
    trace(list_box_notification_name(code));
    if (code == 1) {
        list_selection_changed(m, c);
    } else if (code == 5 && foreground_is_ours(m)) {
        trace("WM_COMMAND (KillFocus)", {"Listbox"});
        hot_test(m, c);
    }
    default_processing(m);
}

void combo_selection_changed(Message& m, Control& c) {
    ListArea area = list_area(m, c, false);
    std::fill(area.selection.begin(), area.selection.end(), 0);
    win::HWND window = win::GetDlgItem(m.window, c.number + kFirstId);
    auto index = win::SendMessageA(window, 0x0147, 0, 0);
    auto item = static_cast<int32_t>(win::SendMessageA(window, 0x0150, static_cast<win::WPARAM>(index), 0));
    if (item < 1 || item > area.count) return;
    area.selection[static_cast<size_t>(item - 1)] = 'S';
    std::string_view text = area.item(item);
    // The item as the field would hold it: whole characters, blank-padded.
    std::string current = value_text(c);
    std::string_view item_text = text.substr(0, text.find('\0'));
    std::string padded(qvplat::utf8::whole_chars(item_text, current.size()));
    padded.resize(current.size(), ' ');
    if (padded != current) {
        store_value(c, text);
        mark_modified(m, c);
        if (c.option(6)) selection_event(m, c);
    }
    trace("CBN_SELCHANGE       (Select flags)",
          {std::string(reinterpret_cast<const char*>(area.selection.data()), std::min<size_t>(area.selection.size(), 20))});
    default_processing(m);
}

bool has_edit(win::HWND combo) {
    return (static_cast<uint32_t>(win::GetWindowLongA(combo, win::GWL_STYLE)) & 3) != kDropDownList;
}

void combo_command(Message& m, Control& c, uint16_t code) {
    trace(combo_box_notification_name(code));
    if (user_code(m, c, code, false)) return;
    win::HWND window = win::GetDlgItem(m.window, c.number + kFirstId);
    switch (code) {
        case 1:
            combo_selection_changed(m, c);
            return;
        case 3:
            win::SendMessageA(window, wm::WM_USER_SETFOCUS, 0, 0);
            // A box with an edit is typed into like an edit: a menu command
            // or an accelerator reads its text back before its event.
            if (has_edit(window)) {
                GlobalArea& g = *m.global;
                g.edited_panel_window.set(m.window);
                g.edited_control.set(window);
                g.edited_control_id.set(static_cast<int16_t>((c.number + kFirstId) % 10000));
            }
            break;
        case 4:
            // Left like an edit, a box with an edit is entered anew when the
            // focus comes back; a drop-down list stays the focused control,
            // as a list box does, and gives no second entry event.
            if (has_edit(window) && foreground_is_ours(m) && m.global->edited_control.get() == window) {
                m.global->edited_panel_window.set(0);
                m.global->edited_control.set(0);
                m.global->edited_control_id.set(0);
            }
            combo_left(m, c, window);
            if (foreground_is_ours(m)) hot_test(m, c);
            break;
        case 5:
        case 6: {
            ListArea area = list_area(m, c, false);
            std::fill(area.selection.begin(), area.selection.end(), 0);
            if (code == 5) win::SendMessageA(window, wm::WM_USER_TESTCBFULL, 0, 0);
            break;
        }
        case kUserGetText:
            combo_left(m, c, window);
            break;
        default:
            break;
    }
    default_processing(m);
}

}  // namespace

namespace {

// An edit's notification that only goes on to default processing (EN_CHANGE,
// EN_UPDATE and the like, a few for every typed character). Untraced, it
// needs only the control's type: resolving the control writes nothing then.
bool plain_edit_notification(const Message& m, int id, uint16_t code) {
    if (tracing() || code == win::EN_SETFOCUS || code == win::EN_KILLFOCUS || code == kUserGetText ||
        code == kUserFull || code == kUserHot)
        return false;
    const panel::ControlEntry* e = entry_at(items_of(*m.cell), id - kFirstId);
    if (e == nullptr) return false;
    int16_t type = e->type.get();
    return type == panel::kControlEdit || type == panel::kControlMultiLine || type == panel::kControlValidatedEdit;
}

}  // namespace

void control_command(Message& m) {
    int id = static_cast<int>(m.wparam & 0xFFFF);
    auto code = static_cast<uint16_t>(m.wparam >> 16);
    if (plain_edit_notification(m, id, code)) return default_processing(m);
    Control c = resolve(m, id, sender(m, static_cast<win::HWND>(m.lparam), id));
    if (c.number == 0) return;
    if (tracing())
        trace("WM_COMMAND Control  (hWnd/ID/Code)", {static_cast<int32_t>(m.lparam), id, code, type_name(c.type())});
    switch (c.type()) {
        case panel::kControlEdit:
        case panel::kControlMultiLine:
        case panel::kControlValidatedEdit:
            edit_command(m, c, code);
            return;
        case panel::kControlCheckBox:
        case panel::kControlRadio:
        case panel::kControlPushButton:
        case panel::kControlGroupBox:
        case panel::kControlSelector:
            button_command(m, c, code);
            return;
        case panel::kControlListBox:
            list_box_command(m, c, code);
            return;
        case panel::kControlComboBox:
            combo_command(m, c, code);
            return;
        case panel::kControlStatic:
        case panel::kControlImage:
        case panel::kControlDateTime:
        case panel::kControlListView:
        case panel::kControlTreeView:
        case panel::kControlLineH:
        case panel::kControlLineV:
            return;
        default:
            default_processing(m);
            return;
    }
}

void control_notification(Message& m) {
    const auto* header = reinterpret_cast<const win::NMHDR*>(m.lparam);
    int id = static_cast<int>(header->idFrom.get());
    auto code = static_cast<int32_t>(header->code.get());
    if (lv::quick_cell_text(m, id, code)) return;   // a list view's cell text, by far the most frequent
    Control c = resolve(m, id, sender(m, header->hwndFrom.get(), id));
    if (c.number == 0) return;
    if (tracing()) trace("WM_NOTIFY  Control       (ID/Code)", {c.number, code, type_name(c.type())});
    const bool picker = c.format_kind == 'D' || c.format_kind == 'T';
    switch (c.type()) {
        case panel::kControlValidatedEdit:
            // A validated edit shown as a date picker is read back as one,
            // else a date chosen in it would be lost; any other validated
            // edit takes the edit commands with the notification's wParam,
            // whose high word names no edit code: default processing.
            if (!picker) {
                edit_command(m, c, static_cast<uint16_t>(m.wparam >> 16));
                return;
            }
            [[fallthrough]];
        case panel::kControlEdit:
        case panel::kControlMultiLine:
            trace("Edit control notify       (Type)", {c.type()});
            field_contents(m, id);
            // A picker leaving the focus is an edit leaving it.
            if (picker && code == kPickerKillFocus) note_focus_target(m);
            if (picker && code == -7) {
                if (c.option(3)) hot_test(m, c);
            } else {
                hot_test(m, c);
            }
            default_processing(m);
            return;
        case panel::kControlSelector:
            trace("WM_NOTIFY  (Selector)");
            return;
        case panel::kControlTreeView:
            tree_notification(m, c, code);
            return;
        case panel::kControlListView:
            lv::notification(m, c, code);
            return;
        case panel::kControlCheckBox:
        case panel::kControlRadio:
        case panel::kControlListBox:
        case panel::kControlComboBox:
        case panel::kControlStatic:
        case panel::kControlPushButton:
        case panel::kControlImage:
        case panel::kControlGroupBox:
        case panel::kControlDateTime:
        case panel::kControlLineH:
        case panel::kControlLineV:
            return;
        default:
            default_processing(m);
            return;
    }
}

void control_command_request(Message& m) {
    Items items = items_of(*m.cell);
    auto number = static_cast<int>(m.wparam);
    if (number < 1 || number > control_count(items)) return;
    const panel::ControlEntry* e = entry_at(items, number);
    trace("Control command    (COTDEX/PAGEID)", {number, e->page.get()});
    if (e->type.get() == panel::kControlListView) {
        Control c = resolve(m, number + kFirstId);
        lv::select_command(m, c);
    }
}

namespace {

void read_back_by_type(Message& m, Control& c) {
    if (c.number == 0) return;
    switch (c.type()) {
        case panel::kControlEdit:
        case panel::kControlMultiLine:
        case panel::kControlValidatedEdit:
            read_back(m, c);
            return;
        case panel::kControlComboBox:
            combo_left(m, c, c.window != 0 ? c.window : win::GetDlgItem(m.window, c.number + kFirstId));
            return;
        default:
            return;
    }
}

}  // namespace

void field_contents(Message& m, int id, win::HWND window) {
    trace("FIELD-GET-CONTENTS(1)");
    Control c = resolve(m, id, window);
    trace("FIELD-GET-CONTENTS(2)");
    read_back_by_type(m, c);
}

void field_contents(Message& m, Control& c) {
    // Untraced, looking the control up again would find the same control.
    if (tracing()) return field_contents(m, c.number + kFirstId, c.window);
    read_back_by_type(m, c);
}

void mark_modified(Message& m, Control& c) {
    if (c.attribute != nullptr) c.attribute[4] = 'M';
    if (m.cell->window_kind != wm::kind::kPage) return;
    // The sheet enables its Apply button; a refused post is tried a few times.
    constexpr int kPostTries = 3;
    for (int attempt = 0; attempt < kPostTries; ++attempt)
        if (win::PostMessageA(m.cell->owner_window.get(), 0x0468, m.window, 0)) return;
    trace("PSM_CHANGED not posted", {static_cast<int32_t>(m.cell->owner_window.get())});
}

namespace {

constexpr size_t kCompareWidth = 101;

std::string trimmed_end(std::string_view text) {
    size_t end = text.find_last_not_of(" \0", std::string_view::npos, 2);
    return std::string(text.substr(0, end == std::string_view::npos ? 0 : end + 1));
}

// A parsed numeric value as a signed number: digits, the last one possibly a
// sign character of the locale block.
int64_t signed_value(const Message& m, std::string_view text) {
    const auto* signs = reinterpret_cast<const unsigned char*>(m.global->locale.sign_characters.bytes);
    int64_t value = 0;
    bool negative = false;
    for (size_t i = 0; i < text.size(); ++i) {
        auto ch = static_cast<unsigned char>(text[i]);
        int digit = ch >= '0' && ch <= '9' ? ch - '0' : -1;
        if (i + 1 == text.size() && digit < 0) {
            if (ch >= signs[qv::LocaleBlock::kNegativeZero] && ch <= signs[qv::LocaleBlock::kNegativeNine]) {
                digit = ch - signs[qv::LocaleBlock::kNegativeZero];
                negative = true;
            } else if (ch >= signs[qv::LocaleBlock::kPositiveZero] && ch <= signs[qv::LocaleBlock::kPositiveNine]) {
                digit = ch - signs[qv::LocaleBlock::kPositiveZero];
            }
        }
        if (digit >= 0) value = value * 10 + digit;
    }
    return negative ? -value : value;
}

// A text of the check parsed as the field would store it. The check's
// parses leave the panel's marks alone: a table entry that is no date (a
// blank one) failing its parse is no failed parse of the field; the field's
// own text is parsed again once it has passed.
std::string parsed(Message& m, const Control& c, std::string text) {
    text = trimmed_end(text);
    const std::string hot_state(m.cell->hot_state.view());
    const win::HWND validation = m.cell->validation_error.get();
    parse_text(m, c, text);
    m.cell->hot_state.set(hot_state);
    m.cell->validation_error.set(validation);
    text = text.substr(0, text.find('\0'));
    text.resize(kCompareWidth, ' ');
    return text;
}

// The check of a validated edit against its value table in Panel-3: single
// values and ranges "low<delimiter>high". On failure the allowed values are
// shown, the field keeps its value and the focus goes back to it.
bool validate(Message& m, Control& c, win::HWND window, const std::string& typed) {
    m.cell->validation_error.set(0);
    if (c.descriptor.size() < 21) return true;
    int16_t count, length;
    int32_t base;
    std::memcpy(&base, c.descriptor.data(), 4);
    std::memcpy(&count, c.descriptor.data() + 16, 2);
    std::memcpy(&length, c.descriptor.data() + 18, 2);
    char delimiter = static_cast<char>(c.descriptor[20]);
    Items items = items_of(*m.cell);
    std::span<unsigned char> table =
        count > 0 && length > 0
            ? Items::slice(items.p3, items.size3, int64_t{base} + 2 + count, int64_t{count} * length)
            : std::span<unsigned char>();
    if (table.empty()) {
        trace("Value table outside Panel-3", {base, count, length});
        return true;
    }
    bool numeric = c.format_kind <= 18;
    if (numeric && c.entry->data_length.get() > 18) {
        // The compare holds 18 digits: a longer field could pass a value it must refuse.
        trace("Validation refused: more than 18 digits", {c.entry->data_length.get()});
        show_field_message(m, "Value table check not possible: the field has more than 18 digits");
        m.cell->validation_error.set(window);
        return_focus(m, window);
        return false;
    }
    std::string value = parsed(m, c, typed);
    bool secret = (static_cast<uint32_t>(c.entry->style.get()) & 0x0020) != 0;
    trace("Validation  (Raw string/Size/Base) ", {secret ? std::string("********") : typed, length, base});
    std::string message;
    bool passed = false;
    for (int i = 0; i < count && !passed; ++i) {
        std::string_view entry(reinterpret_cast<const char*>(table.data()) + static_cast<size_t>(i) * length,
                               static_cast<size_t>(length));
        if (entry[0] == '\0') continue;
        size_t split = delimiter != 0 ? entry.find(delimiter) : std::string_view::npos;
        std::string low(entry.substr(0, split));
        std::string high = split == std::string_view::npos ? low : std::string(entry.substr(split + 1));
        if (message.size() < 120) {
            std::string l = trimmed_end(low), h = trimmed_end(high);
            message += l.empty() ? " Space" : " " + l;
            if (split != std::string_view::npos) message += h.empty() ? " Space" : std::string(1, delimiter) + h;
        }
        if (numeric) {
            // The table holds numbers as the field stores them (its last
            // digits the decimals, the sign in the last digit): a bound is
            // not parsed as typed text, which would scale it by the decimals.
            int64_t v = signed_value(m, trimmed_end(value)), a = signed_value(m, trimmed_end(low)),
                    b = signed_value(m, trimmed_end(high));
            passed = v >= std::min(a, b) && v <= std::max(a, b);
        } else {
            std::string lo = parsed(m, c, low), hi = parsed(m, c, high);
            passed = value >= std::min(lo, hi) && value <= std::max(lo, hi);
        }
    }
    if (passed) {
        trace("VALIDATION PASSED");
        return true;
    }
    show_field_message(m, message);
    trace("VALIDATION FAILED");
    beep(0x40);
    m.cell->validation_error.set(window);
    return_focus(m, window);
    return false;
}

// The caret's character offset in the control, into Panel-1's insert offset.
void note_insert_offset(Message& m, win::HWND window) {
    win::POINT caret{};
    win::GetCaretPos(&caret);
    int32_t x = caret.x.get() % 10000, y = caret.y.get() % 10000;
    auto answer = static_cast<uint32_t>(win::SendMessageA(
        window, win::EM_CHARFROMPOS, 0, static_cast<win::LPARAM>((x & 0xFFFF) | (static_cast<uint32_t>(y & 0xFFFF) << 16))));
    auto offset = static_cast<int16_t>(answer & 0xFFFF);
    items_of(*m.cell).control_record().insert_position.set(offset);
    trace("Caret Pos/Offset (X/Y/Line/Offset) ", {x, y, static_cast<int32_t>(answer >> 16), offset});
}

}  // namespace

std::string_view refusal_message(int mark) {
    switch (mark) {
        case 'D': return "Invalid date or time";
        case 'X': return "Hexadecimal digits only, two for each byte";
        case 'N': return "Negative values are not allowed in this field";
        default: return "Warning:  Data exceeds field length, truncated...";
    }
}

bool parse_label(Message& m, const Control& c, std::string& text) {
    // The parse must not leave the panel's validation marks behind: a label
    // it cannot store is refused here, and the panel's HOT events stay on.
    std::string hot_state(m.cell->hot_state.view());
    win::HWND validation = m.cell->validation_error.get();
    int mark = parse_text(m, c, text);
    m.cell->hot_state.set(hot_state);
    m.cell->validation_error.set(validation);
    if (mark != 0 && mark != 'T') {
        trace("LabelEdit refused        (Mark)", {std::string(1, static_cast<char>(mark))});
        show_field_message(m, refusal_message(mark));
        return false;
    }
    if (mark == 'T') show_field_message(m, refusal_message(mark));
    text = text.substr(0, text.find('\0'));
    return true;
}

namespace {

// The control whose read-back shows its warning or refusal now. While the
// box is up the control still holds the text that was warned about; the
// box's end activates the panel's window again, and the focus passing
// through it leaves the control once more. That is no new exit by the
// person: a read-back of the same control meanwhile does nothing, so the
// person answers one box, not the same one again and again.
thread_local win::HWND g_warning_for = 0;

class WarningFor {
public:
    explicit WarningFor(win::HWND window) : before_(g_warning_for) { g_warning_for = window; }
    ~WarningFor() { g_warning_for = before_; }
    WarningFor(const WarningFor&) = delete;
    WarningFor& operator=(const WarningFor&) = delete;

private:
    win::HWND before_;
};

}  // namespace

// Whether the combo box shows the text of its selected list item: a text
// the person chose, not one typed or pasted.
bool shows_chosen_item(win::HWND window) {
    const auto index = static_cast<win::WPARAM>(win::SendMessageA(window, win::CB_GETCURSEL, 0, 0));
    const auto length = static_cast<int32_t>(win::SendMessageA(window, win::CB_GETLBTEXTLEN, index, 0));
    if (static_cast<int32_t>(index) < 0 || length < 0 || length > kLongestFieldText) return false;
    std::vector<char> item(static_cast<size_t>(length) + 1, '\0'), shown(static_cast<size_t>(length) + 2, '\0');
    win::SendMessageA(window, win::CB_GETLBTEXT, index, reinterpret_cast<win::LPARAM>(item.data()));
    win::SendMessageA(window, win::WM_GETTEXT, shown.size(), reinterpret_cast<win::LPARAM>(shown.data()));
    return std::strcmp(item.data(), shown.data()) == 0;
}

void combo_left(Message& m, Control& c, win::HWND window) {
    if (window == g_warning_for) return;
    WarningFor warning(window);
    const int mark = combo_read_back(m, c);
    if (mark == 0) return;
    if (mark == 'T') {
        // A text typed or pasted past the field is stored cut and the person
        // is warned, as from an edit; a list item longer than the field,
        // chosen, is the program's own text and is taken cut without a word.
        if (!shows_chosen_item(window)) {
            show_field_message(m, refusal_message(mark));
            set_control_text(window, shown_text(m, c).c_str());
        }
        if (m.cell->validation_error.get() == window) m.cell->validation_error.set(0);
        return;
    }
    // The person is told, as for an edit, and the box shows the value it
    // keeps. The focus is not sent back: moving it into the box passes
    // through the box's edit, whose loss of it would read the refused text
    // back again.
    trace(mark == 'D' ? "Invalid date" : mark == 'X' ? "Invalid hexadecimal" : "Sign refused");
    show_field_message(m, refusal_message(mark));
    set_control_text(window, shown_text(m, c).c_str());
    // The box shows a value it keeps: nothing in it fails now, and the
    // accelerators give their events again (this exit still gives no HOT
    // event: the parse turned HOT events off until the next read-back).
    if (m.cell->validation_error.get() == window) m.cell->validation_error.set(0);
}

bool padded_alike(std::string_view typed, std::string_view shown) {
    return typed.substr(0, shown.size()) == shown && typed.find_first_not_of(' ', shown.size()) == std::string_view::npos;
}

void read_back(Message& m, Control& c) {
    if (c.option(12) || c.value.empty()) return;
    if (c.format_kind == 'D' || c.format_kind == 'T') {
        read_date_picker(m, c);
        return;
    }
    win::HWND window = c.window != 0 ? c.window : win::GetDlgItem(m.window, c.number + kFirstId);
    if (window == 0 || window == g_warning_for) return;
    end_kept_typing(m, window);
    note_insert_offset(m, window);
    // What the control was given: a text the person left as it was changes
    // nothing, a multi-line text or one cut at a zero byte included.
    std::string previous = shown_text(m, c);
    thread_local std::vector<char> buffer(static_cast<size_t>(kLongestFieldText) + 1);
    int got = control_text(window, buffer.data(), static_cast<int>(buffer.size()));
    std::string typed(buffer.data(), ::strnlen(buffer.data(), static_cast<size_t>(std::clamp(got, 0, kLongestFieldText))));
    char status = static_cast<char>(m.cell->hot_state.bytes[0]);
    if (status != '1' && status != '3') {
        m.cell->hot_state.set("H");
        trace("ENable Hot events  (Get Item Text) ");
    }
    if (padded_alike(typed, previous)) {
        // The control shows the field's stored value (a cut value as it was
        // stored, the last valid value after a refused one): nothing in it
        // fails now. Without this the mark stayed until the focus entered
        // the field again or the panel was updated, and every accelerator
        // meanwhile lost its event.
        if (m.cell->validation_error.get() == window) m.cell->validation_error.set(0);
        return;
    }
    m.cell->validation_error.set(0);
    WarningFor warning(window);
    if (c.type() == panel::kControlValidatedEdit && !validate(m, c, window, typed)) {
        set_control_text(window, previous.c_str());
        return;
    }
    std::string text = typed;
    int mark = parse_text(m, c, text);
    if (mark == 'D' || mark == 'X' || mark == 'N') {
        // The field keeps its previous value: a button pressed next must not
        // hand the program a zero date, zero bytes for hexadecimal digits
        // it could not read, or a negative amount made positive.
        trace(mark == 'D' ? "Invalid date" : mark == 'X' ? "Invalid hexadecimal" : "Sign refused");
        show_field_message(m, refusal_message(mark));
        return_focus(m, window);
        return;
    }
    mark_modified(m, c);
    if (c.format_kind == 'H') {
        // Hexadecimal: the parsed bytes whole, zero bytes included. The
        // bytes past those the text can show were never before the person:
        // they keep their value unless typed pairs reach them.
        const auto pairs = static_cast<size_t>(std::count_if(typed.begin(), typed.end(), [](char ch) { return ch != ' '; })) / 2;
        const size_t end = std::min(c.value.size(), std::max(pairs, kHexShownBytes));
        size_t n = std::min(text.size(), end);
        std::memcpy(c.value.data(), text.data(), n);
        std::memset(c.value.data() + n, 0, end - n);
    } else {
        store_value(c, text);
    }
    if (mark == 'T') show_field_message(m, "Warning:  Data exceeds field length, truncated...");
    const std::string shown = shown_text(m, c);
    // Blanks typed at the end are the field's own padding: the control keeps
    // them, so that typing on (back in the field after a box took the focus,
    // say) follows the blank the person typed. An amount, a date, a time or
    // hexadecimal digits show as their value formats them.
    if (!keeps_typed_blanks(c) || !padded_alike(typed, shown)) set_field_text(window, shown.c_str());
}

HotHold::HotHold(Cell& cell) : cell_(cell), before_(cell.hot_state.bytes[0]) { cell.hot_state.set("1"); }

HotHold::~HotHold() {
    if (cell_.hot_state.bytes[0] == '1') cell_.hot_state.bytes[0] = before_;
}

void hot_test(Message& m, Control& c) {
    Cell& cell = *m.cell;
    // A press on one of the sheet's push buttons drops this HOT event alone:
    // the field's next one (the person back in it after Cancel or Apply on a
    // sheet the program keeps) is the person's again.
    std::optional<HotHold> sheet_button;
    if (cell.window_kind == wm::kind::kPage && page_mouse_down(m)) sheet_button.emplace(cell);
    m.global->left_button_window.set(0);
    char status = static_cast<char>(cell.hot_state.bytes[0]);
    if (status != 'H') {
        trace("Hot-test                (DISabled) ", {std::string_view(&status, 1)});
        return;
    }
    trace("Hot-test                 (Enabled) ");
    if (cell.validation_error.get() != 0) return;
    trace("Hot-test       (Validation passed) ");
    if (cell.hot_return.bytes[0] != 'S') return;
    trace("Hot-test         (Focus hwnd same) ");
    if (cell.focus_origin.bytes[0] == 'P') return;
    if (WindowState* state = find_window_state(m.window);
        state != nullptr && state->focus_undone != 0 && state->focus_undone == c.window) {
        state->focus_undone = 0;
        trace("Hot-test       (Focus move undone) ");
        return;
    }
    trace("Hot-test            (User changed) ");
    if (!(c.option(0) || (c.option(1) && c.paint_status() == 'M'))) return;
    set_action(c, 'H');
    int32_t event = c.field() + panel::kEventHotReturnBase;
    trace("Hot Return   (VATDEX/hWnd/EventID) ", {c.field(), static_cast<int32_t>(cell.focus_window.get()), event});
    record_event(cell, m.window, event, wm::kTypeFieldHot);
}

void selection_event(Message& m, Control& c) {
    char status = static_cast<char>(m.cell->hot_state.bytes[0]);
    if (status != 'H') {
        trace("Hot-test SELCHANGE      (DISabled) ", {std::string_view(&status, 1)});
        return;
    }
    trace("Hot-test SELCHANGE       (Enabled) ");
    set_action(c, 'H');
    int32_t event = -(c.field() + panel::kEventHotFullBase);
    if (c.type() == panel::kControlListView) {
        // A list view moved by the keyboard gives its event when the key is released.
        ListViewKeys& keys = window_state(m.window).list_view_keys[c.number];
        if (keys.input == 'K') {
            keys.deferred_selection = static_cast<int16_t>(event);
            trace("Deferred SELCHANGE        (EventID)", {event});
            return;
        }
    }
    trace("Hot Selchange(VATDEX/hWnd/EventID) ", {c.field(), static_cast<int32_t>(c.window), event});
    record_event(*m.cell, m.window, event, wm::kTypeFieldHot);
}

}  // namespace qv::panelwnd
