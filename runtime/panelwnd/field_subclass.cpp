// QV_20S, the field subclass procedure in front of every control the panel
// window creates (statics, group boxes, lines and progress bars excepted):
// the cell through the panel window, the nesting counter, the dispatch, the
// key wishes of the dialog manager, key down and up, the Alt keys and the
// caret placement when a field is entered. Typed characters, focus and
// clicks live in typed_chars.cpp and field_focus.cpp.
#include "runtime/panelwnd/field_subclass.h"

#include <cstdio>
#include <cstring>
#include <set>
#include <unordered_map>

#include "qvplat/common_controls.h"
#include "qvplat/memory.h"
#include "qvplat/message_box.h"
#include "qvplat/controls.h"
#include "qvplat/files.h"
#include "qvplat/window.h"
#include "runtime/panelwnd/window_state.h"

namespace qv::panelwnd {

namespace {

constexpr uint32_t kDlgcWantAllKeys = 4;
constexpr uint32_t kWantReturn = 0x1000;
constexpr uint16_t kEnterAsTab = 0x0800;
constexpr uint32_t kPassword = 0x0020;

// A control window QV_20S stands in front of: its own procedure (the run
// time's, never written into the application's Panel-2), its panel window
// and its identifier, both fixed when it was made.
struct Subclassed {
    win::WNDPROC previous = 0;
    win::HWND panel = 0;
    int id = 0;
};

struct Subclasses {
    std::unordered_map<win::HWND, Subclassed> controls;
    std::set<win::HWND> boxed;   // windows that showed the no-cell box
    // The control found last: a typed character asks for the same control
    // several times (key wishes, the character, its text, its notifications).
    win::HWND last = 0;
    const Subclassed* last_found = nullptr;
};

// Made when the library loads, so a message pays no initialisation guard.
Subclasses all_subclasses;

// The key whose accelerator event the key wishes of a combo box recorded:
// the dialog manager then hands the combo box that key's WM_KEYDOWN, whose
// own lookup with event would record it a second time (held in turn, the
// one key would give its event at two calls). A key that reaches the combo
// box without the dialog manager still gives its event at WM_KEYDOWN.
struct KeyEventGiven {
    win::HWND control = 0;
    uint32_t key = 0;
};
KeyEventGiven key_event_given;

// Whether the key's event was given by the key wishes; the note is spent.
bool event_given_by_wishes(win::HWND control, uint32_t key) {
    const bool given = key_event_given.control == control && key_event_given.key == key;
    key_event_given = {};
    return given;
}

Subclasses& subclasses() { return all_subclasses; }

const Subclassed* subclassed(win::HWND control) {
    Subclasses& s = subclasses();
    if (control == s.last && control != 0) return s.last_found;
    auto found = s.controls.find(control);
    s.last = control;
    s.last_found = found != s.controls.end() ? &found->second : nullptr;
    return s.last_found;
}

// The control is no longer subclassed (destroyed).
void forget(win::HWND control) {
    Subclasses& s = subclasses();
    s.controls.erase(control);
    s.boxed.erase(control);
    s.last = 0;
    s.last_found = nullptr;
}

bool is_button_type(int16_t type) { return type == panel::kControlPushButton || type == panel::kControlSelector; }

void trace_recorded(const win::MSG& msg, bool secret) {
    char text[40];
    std::snprintf(text, sizeof text, "Dialog message %04X", static_cast<unsigned>(msg.message.get()));
    trace(text, {secret ? 0 : static_cast<int32_t>(msg.wParam.get())});
}

// ---- key wishes (WM_GETDLGCODE) ---------------------------------------------

void enter_wish(FieldMessage& f) {
    bool match = accelerator_match(f, 0x0D);
    int16_t type = f.c.type();
    if (is_button_type(type)) {
        if (!match) return field_default(f);
        trace("WantMessage     (Accept key)");
        f.result = kDlgcWantAllKeys;
        return;
    }
    if (type == panel::kControlMultiLine && !match) return field_default(f);
    if (f.cell().default_button.bytes[0] == 'Y') {
        trace("Panel Has a default button");
        if (match && (f.c.option(0) || (f.c.option(1) && f.c.paint_status() == 'M'))) {
            f.cell().hot_state.set("1");
            trace("Suppress next HOT event (ent)");
        } else if (!match) {
            trace("But default button disabled");
        }
        return field_default(f);
    }
    trace("No default button");
    if (!match) field_default(f);
}

// Tab in a HOT field that cannot be left with Tab forces its HOT event. A
// page of a property sheet or wizard is always left by Tab: after the page's
// last field come the sheet's tabs and buttons, which are the field's panel
// too, so the field gives its HOT event as it loses the focus. Forced as
// well, the one Tab gave the event twice.
void tab_wish(FieldMessage& f) {
    int tabs = f.cell().tab_stop_count.get();
    bool own_stop = (static_cast<uint32_t>(f.c.entry->style.get()) & 0x00010000) != 0;
    if (f.cell().window_kind != wm::kind::kPage && (tabs == 0 || (tabs == 1 && own_stop))) {
        trace("Force HOT EVENT  (Tabbable fields)", {tabs});
        if (f.is_edit()) {
            send_user_code(f, f.c.number + kFirstControlId, kUserHot);
        } else if (f.c.attribute != nullptr) {
            f.c.attribute[0] = 'H';
            record_field_event(f, f.c.field() + panel::kEventHotReturnBase, wm::kTypeFieldHot);
        }
    }
    field_default(f);
}

void key_wishes(FieldMessage& f) {
    key_event_given = {};
    if (f.lparam == 0 || !f.usable()) return field_default(f);
    // The dialog manager's record lies in the low arena; anything else is no record.
    auto* msg = static_cast<win::MSG*>(qvplat::arena_span(static_cast<uint32_t>(f.lparam), sizeof(win::MSG)));
    if (msg == nullptr) return field_default(f);
    if (tracing())
        trace_recorded(*msg, (static_cast<uint32_t>(win::GetWindowLongA(f.control, win::GWL_STYLE)) & kPassword) != 0);
    locate(f);
    if (f.c.number == 0) return field_default(f);
    int16_t type = f.c.type();
    if (msg->message.get() == win::WM_CHAR) {
        if (type == panel::kControlSelector && f.c.option(11)) {
            trace("Selector       (Accept WM_CHAR)");
            trace("WantMessage     (Accept key)");
            f.result = kDlgcWantAllKeys;
            return;
        }
        return field_default(f);
    }
    if (msg->message.get() != win::WM_KEYDOWN) return field_default(f);
    uint32_t key = msg->wParam.get();
    if (key == 0x0D && (items_of(f.cell()).header().panel_flags.get() & kEnterAsTab)) {
        auto style = static_cast<uint32_t>(win::GetWindowLongA(f.control, win::GWL_STYLE));
        if (type == panel::kControlEdit || type == panel::kControlValidatedEdit ||
            (type == panel::kControlMultiLine && !(style & kWantReturn))) {
            msg->wParam.set(0x09);
            key = 0x09;
        }
    }
    if (key == 0x10 || key == 0x11 || key == 0x12) return field_default(f);
    if (key == 0x0D) return enter_wish(f);
    if (key == 0x09) {
        if (f.c.option(0) || f.c.option(1)) return tab_wish(f);
        return field_default(f);
    }
    bool match = is_button_type(type) ? accelerator_match(f, key) : accelerator_event(f, key);
    if (!match) return field_default(f);
    if (type == panel::kControlComboBox) key_event_given = {f.control, key};
    trace("WantMessage     (Accept key)");
    f.result = kDlgcWantAllKeys;
}

// ---- keys ---------------------------------------------------------------------

// A date picker whose month calendar is dropped.
bool calendar_open(win::HWND control) {
    char klass[32] = {};
    win::GetClassNameA(control, klass, sizeof klass);
    return std::strcmp(klass, "SysDateTimePick32") == 0 && win::SendMessageA(control, win::DTM_GETMONTHCAL, 0, 0) != 0;
}

void key_down(FieldMessage& f) {
    if (!f.usable()) return field_default(f);
    f.cell().focus_origin.set(" ");
    restore_status_text(f);
    locate(f);
    if (f.c.number == 0) return field_default(f);
    auto key = static_cast<uint32_t>(f.wparam);
    int16_t type = f.c.type();
    if (type == panel::kControlListView) window_state(f.panel.window).list_view_keys[f.c.number].input = 'K';
    // A key that is the accelerator's: the character the message loop made
    // of it goes no further (a selector would take it as typed, an edit would
    // type it, or delete with Backspace). It was made for the control (a
    // combo box hands it on to its edit), or for a combo box's edit.
    auto drop_character = [&f] {
        win::MSG typed{};
        if (win::PeekMessageA(&typed, f.control, win::WM_CHAR, win::WM_CHAR, win::PM_REMOVE)) return;
        win::HWND focus = win::GetFocus();
        if (focus != 0 && win::GetParent(focus) == f.control)
            win::PeekMessageA(&typed, focus, win::WM_CHAR, win::WM_CHAR, win::PM_REMOVE);
    };
    if (is_button_type(type)) {
        if (!accelerator_event(f, key)) field_default(f);
        else drop_character();
    } else if (type == panel::kControlComboBox || (key == 0x0D && calendar_open(f.control))) {
        // A combo box takes its keys after their event. So does a date
        // picker's open calendar with Enter, which reaches the picker only
        // because the calendar asked the dialog for it: the panel's Enter
        // gives its event and the calendar still chooses its day.
        bool matched = event_given_by_wishes(f.control, key) || accelerator_event(f, key);
        field_default(f);
        if (matched) drop_character();
    } else if (!accelerator_match(f, key)) {
        field_default(f);
    } else {
        drop_character();
    }
}

void key_up(FieldMessage& f) {
    if (!f.usable() || !f.defined()) return field_default(f);
    locate(f);
    // Insert alone switches the mode. With Ctrl or Shift it is the copy or
    // paste key of an edit: the person asked for no overtype, and text typed
    // after it would replace characters instead of going between them.
    const bool with_modifier =
        (win::GetKeyState(win::VK_CONTROL) & 0x8000) != 0 || (win::GetKeyState(win::VK_SHIFT) & 0x8000) != 0;
    if (f.c.number != 0 && f.wparam == 0x2D && !with_modifier) {
        GlobalArea& g = f.global();
        g.typing_mode.bytes[0] = g.typing_mode.bytes[0] == 'O' ? 0 : 'O';
        if (f.c.option(14)) f.cell().saved_typing_mode.bytes[0] = g.typing_mode.bytes[0];
    }
    if (f.c.type() == panel::kControlListView) {
        ListViewKeys& keys = window_state(f.panel.window).list_view_keys[f.c.number];
        if (keys.deferred_selection != 0) {
            trace("Found SELCHANGE event    (EventId)", {keys.deferred_selection});
            record_field_event(f, keys.deferred_selection, wm::kTypeFieldHot);
            keys = {};
        }
    }
    field_default(f);
}

void alt_key(FieldMessage& f) {
    if (!f.usable()) return field_default(f);
    f.cell().focus_origin.set(" ");
    restore_status_text(f);
    locate(f);
    auto key = static_cast<uint32_t>(f.wparam);
    if (f.c.number != 0 && (f.lparam & 0x20000000) && key >= 0x70 && key <= 0x87 && accelerator_event(f, key))
        return;
    field_default(f);
}

// ---- caret placement (EM_SETSEL) ----------------------------------------------

void caret_placement(FieldMessage& f) {
    if (!f.usable() || !f.defined()) return field_default(f);
    locate(f);
    if (f.c.number == 0) return field_default(f);
    unsigned char* request = f.global().insert_point;
    win::HWND requested;
    std::memcpy(&requested, request, 4);
    if (f.control == requested || f.control == f.cell().insert_control.get()) {
        if (request[4] == 'C') {
            request[4] = 0;
        } else {
            int16_t start, end;
            std::memcpy(&start, request + 5, 2);
            std::memcpy(&end, request + 7, 2);
            std::memset(request, 0, 5);
            f.cell().insert_control.set(0);
            f.wparam = static_cast<win::WPARAM>(static_cast<int32_t>(start));
            f.lparam = end;
            trace("Set Insert Point");
        }
    } else if (f.c.option(4)) {
        f.wparam = 0;
        f.lparam = 0;
        trace("Clear First OFF");
    } else {
        f.wparam = 0;
        f.lparam = -1;
        trace("Clear First ON");
    }
    trace("Insert point           (Start/End)", {static_cast<int32_t>(f.wparam), static_cast<int32_t>(f.lparam)});
    field_default(f);
}

void test_full(FieldMessage& f) {
    if (!f.usable() || !f.defined()) return;
    locate(f);
    if (f.c.number != 0) field_full_test(f);
}

void context_menu(FieldMessage& f) {
    if (!f.usable()) return field_default(f);
    locate(f);
    trace("Context menu request");
    if (f.c.number == 0) return field_default(f);
    int start = f.c.entry->menu_number.get();
    if (start == 0) {
        if (f.is_edit()) {
            trace("DefProc");
            return field_default(f);
        }
        trace("Discard");
        f.result = 1;
        return;
    }
    trace("Display menu");
    auto x = static_cast<int16_t>(f.lparam & 0xFFFF), y = static_cast<int16_t>((f.lparam >> 16) & 0xFFFF);
    int px = x, py = y;
    if (x < 0 || y < 0) {
        win::RECT r{};
        win::GetWindowRect(f.control, &r);
        px = r.left.get() + (r.right.get() - r.left.get()) / 2;
        py = r.top.get() + (r.bottom.get() - r.top.get()) / 2;
    }
    control_context_menu(f.panel, f.c.number, start, px, py);
    f.result = 1;
}

void dispatch(FieldMessage& f) {
    switch (f.message) {
        case win::WM_CHAR: return character_check(f);
        case win::WM_PASTE: return paste_check(f);
        case 0x0087: return key_wishes(f);
        case win::WM_KEYDOWN: return key_down(f);
        case win::WM_KEYUP: return key_up(f);
        case win::WM_SYSKEYDOWN: return alt_key(f);
        case 0x0053: return help_key(f);
        case win::WM_LBUTTONDOWN: return button_down(f);
        case win::WM_LBUTTONUP: return button_up(f);
        case 0x0203: return double_click(f);
        case win::WM_COMMAND: return static_command(f);
        case win::WM_CONTEXTMENU: return context_menu(f);
        case 0x00F1: return set_check(f);
        case 0x00B1: return caret_placement(f);
        case win::WM_SETFOCUS: return set_focus(f);
        case win::WM_KILLFOCUS: return kill_focus(f);
        case wm::WM_USER_SETFOCUS: return user_set_focus(f);
        case wm::WM_USER_LBUTTONQUERY: return button_query(f);
        case wm::WM_USER_TESTCBFULL: return test_full(f);
        default: return field_default(f);
    }
}

}  // namespace

bool FieldMessage::usable() const {
    if (panel.cell == nullptr || panel.global == nullptr) return false;
    char status = static_cast<char>(panel.cell->hot_state.bytes[0]);
    return status != 'C' && status != 'I';
}

bool FieldMessage::defined() const {
    char mark = static_cast<char>(panel.cell->copy_flag.bytes[0]);
    return mark == 'A' || mark == 'U';
}

bool FieldMessage::is_edit() const {
    int16_t type = c.type();
    return type == panel::kControlEdit || type == panel::kControlMultiLine || type == panel::kControlValidatedEdit;
}

void locate(FieldMessage& f) {
    f.c = Control{};
    if (f.panel.cell == nullptr || !f.defined()) return;
    const Subclassed* known = subclassed(f.control);
    int id = known != nullptr ? known->id : win::GetDlgCtrlID(f.control);
    if (id <= kFirstControlId) return;
    f.c = resolve(f.panel, id, f.control);
    if (f.c.number != 0) f.c.window = f.control;
}

// The message always reaches the control's own procedure: a control that
// stopped getting its messages (paint, destruction) would be broken.
void field_default(FieldMessage& f) {
    f.result = 0;
    Subclasses& s = subclasses();
    if (f.panel.cell == nullptr && s.boxed.insert(f.control).second)
        win::MessageBoxA(0, "Window extra storage is invalid!\nPlease report this problem to your support.",
                         "Tavolin:  QV_20S (Warning!)", 0x10);
    const Subclassed* known = subclassed(f.control);
    if (known == nullptr || known->previous == 0) return;
    f.result = win::CallWindowProcA(known->previous, f.control, f.message, f.wparam, f.lparam);
}

win::LRESULT ask_control(FieldMessage& f, win::UINT message, win::WPARAM wparam, win::LPARAM lparam) {
    const Subclassed* known = subclassed(f.control);
    if (known == nullptr || known->previous == 0) return win::SendMessageA(f.control, message, wparam, lparam);
    return win::CallWindowProcA(known->previous, f.control, message, wparam, lparam);
}

namespace {

// The control's own procedure when QV_20S stands in front of it and writes
// no trace lines, else 0 (the message then goes through QV_20S).
win::WNDPROC untraced_own_procedure(win::HWND control) {
    const Subclassed* known = subclassed(control);
    return known != nullptr && !tracing(TraceProgram::kField) ? known->previous : 0;
}

}  // namespace

int control_text(win::HWND control, char* buffer, int size) {
    win::WNDPROC own = untraced_own_procedure(control);
    if (own == 0 || buffer == nullptr || size <= 0) return win::GetWindowTextA(control, buffer, size);
    buffer[0] = '\0';
    return static_cast<int>(win::CallWindowProcA(own, control, win::WM_GETTEXT, static_cast<win::WPARAM>(size),
                                                 reinterpret_cast<win::LPARAM>(buffer)));
}

void set_control_text(win::HWND control, const char* text) {
    win::WNDPROC own = untraced_own_procedure(control);
    if (own == 0) {
        win::SetWindowTextA(control, text);
        return;
    }
    win::CallWindowProcA(own, control, win::WM_SETTEXT, 0, reinterpret_cast<win::LPARAM>(text));
}

void set_field_text(win::HWND control, const char* text) {
    if (control == 0 || win::GetFocus() != control) return set_control_text(control, text);
    // The selection is asked and given back past the field procedure, whose
    // EM_SETSEL places the caret of a field being entered.
    win::WNDPROC own = untraced_own_procedure(control);
    auto own_call = [own, control](uint32_t message, win::WPARAM wparam, win::LPARAM lparam) {
        return own != 0 ? win::CallWindowProcA(own, control, message, wparam, lparam)
                        : win::SendMessageA(control, message, wparam, lparam);
    };
    auto selection = static_cast<uint32_t>(own_call(win::EM_GETSEL, 0, 0));
    set_control_text(control, text);
    own_call(win::EM_SETSEL, selection & 0xFFFF, selection >> 16);
}

void record_field_event(FieldMessage& f, int32_t event, int16_t type) {
    record_event(f.cell(), f.panel.window, event, type);
    char digits[8];
    std::snprintf(digits, sizeof digits, "%04d", (f.c.number % 10000 + 10000) % 10000);
    f.global().last_event_help.set(digits);
}

void send_user_code(FieldMessage& f, int id, uint16_t code) {
    win::SendMessageA(f.panel.window, win::WM_COMMAND, static_cast<win::WPARAM>((id & 0xFFFF) | (code << 16)),
                      static_cast<win::LPARAM>(win::GetDlgItem(f.panel.window, id)));
}

void flush_focused_field(FieldMessage& f) {
    win::HWND focus = control_holding(f.panel.window, win::GetFocus());
    if (focus == 0) return;
    int id = win::GetDlgCtrlID(focus);
    const panel::ControlEntry* e = entry_at(items_of(f.cell()), id - kFirstControlId);
    if (e == nullptr) return;
    int16_t type = e->type.get();
    if (type == panel::kControlEdit || type == panel::kControlMultiLine || type == panel::kControlValidatedEdit ||
        type == panel::kControlComboBox)
        send_user_code(f, id, kUserGetText);
}

bool accelerator_match(FieldMessage& f, uint32_t key) {
    int entry = accelerator_lookup(f.panel, key, false, false);
    if (entry != 0 && key == 0x0D && f.c.type() == panel::kControlMultiLine &&
        (static_cast<uint32_t>(win::GetWindowLongA(f.control, win::GWL_STYLE)) & kWantReturn))
        entry = 0;
    const panel::MenuEntry* e = entry != 0 ? menu_entry(items_of(f.cell()), entry) : nullptr;
    bool secret = (static_cast<uint32_t>(win::GetWindowLongA(f.control, win::GWL_STYLE)) & kPassword) != 0;
    if (e != nullptr)
        trace("Found accelerator      (Key/Event)", {static_cast<int32_t>(key), e->event.get()});
    else
        trace("Not an accelerator           (Key)", {secret ? 0 : static_cast<int32_t>(key)});
    return e != nullptr;
}

bool accelerator_event(FieldMessage& f, uint32_t key) {
    if (!accelerator_match(f, key)) return false;
    const panel::MenuEntry* e = menu_entry(items_of(f.cell()), accelerator_lookup(f.panel, key, false, false));
    int16_t event = e != nullptr ? e->event.get() : 0;
    flush_focused_field(f);
    // A field whose read-back failed validation withholds the event. The key
    // is the person's, pressed in the field: its key down blanks the focus
    // origin and the event leaves it so (only the panel window's own check of
    // the keys that reach it marks the focus as moved by the program).
    if (f.cell().validation_error.get() == 0) {
        trace("Found menu event...      (EventId)", {event});
        record_field_event(f, event, wm::kTypeAccelerator);
    }
    f.result = 0;
    return true;
}

void subclass_control(win::HWND control) {
    if (control == 0) return;
    register_trace_program(TraceProgram::kField);
    auto previous = static_cast<win::WNDPROC>(
        win::SetWindowLongA(control, win::GWL_WNDPROC,
                            static_cast<int32_t>(qvplat::procedure_token(&field_procedure))));
    if (previous == 0) return;
    Subclasses& s = subclasses();
    s.controls[control] = {previous, win::GetParent(control), win::GetDlgCtrlID(control)};
    s.last = 0;
    s.last_found = nullptr;
}

bool subclassed_control(win::HWND control, win::HWND panel, int id) {
    const Subclassed* known = subclassed(control);
    return known != nullptr && known->panel == panel && known->id == id;
}

win::LRESULT field_procedure(win::HWND window, win::UINT message, win::WPARAM wparam, win::LPARAM lparam) {
    TraceScope scope(TraceProgram::kField);
    FieldMessage f;
    f.control = window;
    f.message = message;
    f.wparam = wparam;
    f.lparam = lparam;
    const Subclassed* known = subclassed(window);
    f.panel.window = known != nullptr ? known->panel : win::GetParent(window);
    bool clean = false;
    f.panel.cell = panel_cell(f.panel.window, clean);
    CellScope hand(f.panel.window, f.panel.cell, clean);
    unsigned char* nesting = nullptr;
    if (f.panel.cell != nullptr) {
        f.panel.global = f.panel.cell->global_area.get<GlobalArea>();
        if (f.panel.global == nullptr) {
            f.panel.cell = nullptr;
        } else {
            store_message_time(*f.panel.global);
            // Its nesting digits only name QV_20S's trace lines.
            if (tracing()) {
                nesting = reinterpret_cast<unsigned char*>(&f.panel.global->subclass_nesting);
                raise_nesting(nesting);
            }
        }
    }
    if (tracing()) {
        // The trace line leaves out what is typed into a password field.
        Message traced{window, message, wparam, lparam, 0, f.panel.cell, f.panel.global};
        trace_message(traced);
    }
    dispatch(f);
    if (message == win::WM_NCDESTROY) forget(window);
    if (nesting != nullptr) lower_nesting(nesting);
    return f.result;
}

}  // namespace qv::panelwnd

extern "C" win::LRESULT QV_20S(win::HWND window, win::UINT message, win::WPARAM wparam, win::LPARAM lparam) {
    return qv::panelwnd::field_procedure(window, message, wparam, lparam);
}
