// Focus, clicks, check states and the help key in QV_20S: the field that
// gets the focus is marked active and becomes the panel's current field
// (with its entry event where asked for), the field that loses it notes
// whether the focus stayed in the panel, presses on buttons and images hold
// off the HOT event of the field they leave, an image click is an event of
// its own, and a check box's state goes into its value at once.
#include <algorithm>
#include <cstring>
#include <optional>

#include "qvplat/controls.h"
#include "qvplat/files.h"
#include "qvplat/window.h"
#include "runtime/common/held_events.h"
#include "runtime/masks/masks.h"
#include "runtime/panelwnd/field_subclass.h"
#include "runtime/panelwnd/window_state.h"

namespace qv::panelwnd {

namespace {

constexpr uint32_t kNotify = 0x0100;
constexpr int32_t kEventEntryBase = 3000;
constexpr int32_t kEventImageBase = 6000;

// The image whose press gave its click event, until the press is let go:
// a press on an image reaches the image window and its release the picture
// inside, whose click notification (STN_CLICKED) is then the same click.
win::HWND pressed_image = 0;
// The control the person last pressed the left button on: a release reaches
// the window under the pointer, which is not the one pressed when the
// program closed the panel and made it again in between.
win::HWND pressed_control = 0;
// The field pressed while it showed no value (a blank template, an amount
// of zero): selected whole when the press is let go without a drag.
win::HWND select_on_release = 0;

bool is_button_type(int16_t type) { return type == panel::kControlPushButton || type == panel::kControlSelector; }

bool is_focused(const FieldMessage& f) { return f.control == f.global().edited_control.get(); }

// A single-line edit whose text holds none of the person's characters: a
// template that shows no value (only blanks stand where the value's
// characters go, "  -  "), or an amount that shows zero ("0.00", "$0.00").
// A click into it (entering it or not) selects its whole text, as Tab would,
// so that what the person types replaces it: typed behind the blanks, the
// characters would be cut away on exit; typed among the zeros, the shown
// zeros would count towards the full field and the typed digits land in the
// decimals.
bool shows_no_value(FieldMessage& f) {
    const int16_t type = f.c.type();
    const unsigned char kind = f.c.format_kind;
    if (type != panel::kControlEdit && type != panel::kControlValidatedEdit) return false;
    const bool amount = kind <= 0x12;
    if (!amount && kind != 'A' && kind != 'B' && kind != 'C' && kind != '9' && kind != 'S') return false;
    std::string literals;
    if (!amount) {
        const std::span<const unsigned char> mask = mask_text(f.panel, f.c.mask_number);
        if (mask.size() < 2 || mask[1] == 0) return false;
        literals = template_characters(mask);
    }
    std::string text(masks::kMaxDisplay + 1, '\0');
    text.resize(static_cast<size_t>(std::max<win::LRESULT>(
        0, ask_control(f, win::WM_GETTEXT, text.size(), reinterpret_cast<win::LPARAM>(text.data())))));
    for (char ch : text) {
        if (amount ? ch >= '1' && ch <= '9' : ch != ' ' && literals.find(ch) == std::string::npos) return false;
    }
    return true;
}

void clear_active_marks(FieldMessage& f) {
    if (f.cell().refresh_flag.bytes[0] == 'P') return;
    trace("Clear Active Field attributes");
    Items items = items_of(f.cell());
    items.control_record().field.set(0);
    items.control_record().insert_position.set(-1);
    const wm::PendingEvent& pending = f.global().pending;
    int kept = pending.message.get() == wm::WM_USER_RETURN_EVENT ? pending.event.get() - 1000 : 0;
    int fields = items.header().field_count.get();
    for (int field = 1; field <= fields; ++field) {
        unsigned char* a = attribute_record(items, field);
        if (a == nullptr) break;
        if (field == kept && (a[0] == 'F' || a[0] == 'H')) continue;
        a[0] = 0;
    }
}

// Whether the focus comes to this control by a move a warning undoes: the
// Tab out of a warned field while the focus is on its way back to it, or
// the move that gives it back. Neither is the person's entering the field.
bool entry_undone(const FieldMessage& f) {
    const WindowState* state = find_window_state(f.panel.window);
    if (state == nullptr) return false;
    return (state->focus_returning != 0 && state->focus_returning != f.control) ||
           state->focus_coming_back == f.control;
}

void focus_change(FieldMessage& f) {
    Cell& cell = f.cell();
    if (cell.hot_state.bytes[0] == '1') {
        cell.hot_state.set("H");
        trace("Re-enable HOT after pushbutton.");
    }
    cell.significant_chars.set(0);
    if (is_button_type(f.c.type())) {
        bool by_mouse = cell.focus_origin.bytes[0] == 'M';
        trace(by_mouse ? "Button activated by mouse" : "Button activated NOT by mouse");
        if (!(by_mouse && f.c.option(1))) clear_active_marks(f);
    } else {
        trace("Not a pushbutton");
        clear_active_marks(f);
    }
    cell.focus_origin.set(" ");
    trace("(Attribute number/Update switch)", {f.c.field(), cell.refresh_flag.view()});
    if (f.c.field() > 0 && f.c.attribute != nullptr) {
        Items items = items_of(cell);
        if (cell.refresh_flag.bytes[0] == 'C') {
            trace("Focus change to:(ID/Attr/Page/Via)",
                  {f.c.number + kFirstControlId, f.c.field(), f.c.entry->page.get(), "Other"});
            f.c.attribute[0] = 'A';
            items.control_record().field.set(static_cast<int16_t>(f.c.field()));
            trace("Set attrib: Active  (ID/Attr/Page)", {f.c.number + kFirstControlId, "A", f.c.entry->page.get()});
        }
        if (!is_focused(f) && cell.validation_error.get() == 0 && f.c.option(3)) {
            if (entry_undone(f)) {
                trace("Entry event withheld (Focus move undone)");
            } else {
                f.c.attribute[0] = 'F';
                record_field_event(f, f.c.field() + kEventEntryBase, wm::kTypeFieldHot);
            }
        }
    }
    if (WindowState* state = find_window_state(f.panel.window); state != nullptr && state->focus_undone == f.control)
        state->focus_undone = 0;
    cell.focus_window.set(f.control);
    f.global().edited_control.set(f.control);
    if (cell.validation_error.get() == f.control) cell.validation_error.set(0);
    if (f.c.option(14)) {
        cell.saved_typing_mode.bytes[0] = f.global().typing_mode.bytes[0];
        f.global().typing_mode.bytes[0] = 'O';
    }
}

// A click on an image: the field being typed in is read back first.
void image_click(FieldMessage& f, bool suppress_hot) {
    trace("Button pressed in IMAGE");
    if (!is_focused(f)) {
        // An image takes no focus: the field that has it keeps it, and the
        // hold covers its read-back here alone.
        std::optional<HotHold> hold;
        if (suppress_hot) {
            hold.emplace(f.cell());
            trace("Suppress next HOT event      (Via)", {"Mouse"});
        }
        flush_focused_field(f);
    }
    int32_t event = -(kEventImageBase + f.c.field());
    trace("Image was clicked...     (EventId)", {event});
    record_field_event(f, event, wm::kTypePushbutton);
}

bool handled(FieldMessage& f) {
    if (!f.usable() || !f.defined()) return false;
    locate(f);
    return f.c.number != 0;
}

}  // namespace

void set_focus(FieldMessage& f) {
    if (handled(f) && !is_focused(f) && control_count(items_of(f.cell())) > 0) {
        trace("WM_SETFOCUS (change?) msg/active",
              {static_cast<int32_t>(f.control), static_cast<int32_t>(f.global().edited_control.get())});
        focus_change(f);
    }
    if (f.usable()) f.cell().focus_origin.set(" ");
    field_default(f);
}

void user_set_focus(FieldMessage& f) {
    if (handled(f) && !is_focused(f)) focus_change(f);
    f.result = 0;
}

void button_query(FieldMessage& f) {
    if (handled(f) && !is_focused(f) &&
        (f.c.type() == panel::kControlComboBox || f.c.type() == panel::kControlListView))
        win::SendMessageA(f.control, win::WM_SETFOCUS, 0, 0);
    f.result = 0;
}

void kill_focus(FieldMessage& f) {
    if (handled(f)) {
        f.global().last_event_help.set("0000");
        auto target = static_cast<win::HWND>(f.wparam);
        bool inside;
        if (f.cell().window_kind == wm::kind::kPage) {
            inside = win::IsChild(f.cell().owner_window.get(), target) != 0;
            trace("Target CtrlID         hWnd/CtrlID)", {static_cast<int32_t>(target), win::GetDlgCtrlID(target)});
        } else {
            inside = win::IsChild(f.panel.window, target) != 0;
        }
        f.cell().hot_return.set(inside ? "S" : "D");
        trace(inside ? "Hot Return is Valid    (Same hWnd)" : "Hot Return is Invalid   (New hWnd)");
        if (f.c.option(14)) f.global().typing_mode.bytes[0] = f.cell().saved_typing_mode.bytes[0];
    }
    field_default(f);
}

void button_down(FieldMessage& f) {
    pressed_image = 0;
    select_on_release = 0;
    if (wm::person_input()) pressed_control = f.control;
    if (handled(f)) {
        int16_t type = f.c.type();
        if (type == panel::kControlListView) window_state(f.panel.window).list_view_keys[f.c.number].input = 0;
        if (type == panel::kControlImage && (static_cast<uint32_t>(f.c.entry->style.get()) & kNotify)) {
            image_click(f, true);
            pressed_image = f.control;
        }
        if (shows_no_value(f)) select_on_release = f.control;
        if (!is_focused(f)) {
            if (is_button_type(type)) {
                // The button takes the focus as it is pressed: the field
                // it leaves is read back while the hold lives.
                HotHold hold(f.cell());
                trace("Suppress next HOT event      (Via)", {"Mouse"});
                f.cell().focus_origin.set("M");
                field_default(f);
                return;
            }
            f.cell().focus_origin.set("M");
        }
    }
    field_default(f);
}

void button_up(FieldMessage& f) {
    if (f.control == pressed_image) pressed_image = 0;
    field_default(f);
    if (f.control != select_on_release) return;
    select_on_release = 0;
    const auto selection = static_cast<uint32_t>(ask_control(f, win::EM_GETSEL, 0, 0));
    if ((selection & 0xFFFF) == (selection >> 16)) ask_control(f, win::EM_SETSEL, 0, -1);
}

void double_click(FieldMessage& f) {
    if (handled(f) && f.c.type() == panel::kControlCheckBox) f.message = win::WM_LBUTTONDOWN;
    field_default(f);
}

// STN_CLICKED of an image: the same event, by field number, as a press;
// the person's release of a press that gave it already gives none, nor
// does a release whose press was on another window.
void static_command(FieldMessage& f) {
    if (handled(f)) {
        if ((f.wparam >> 16) == 0 && f.c.type() == panel::kControlImage) {
            if (f.control == pressed_image && wm::person_input()) pressed_image = 0;
            // A release whose press this image never had (the panel was
            // made again since) is no click of it.
            else if (wm::person_input() && f.control != pressed_control) trace("Release without its press in IMAGE");
            else image_click(f, false);
        }
        f.cell().focus_origin.set("M");
    }
    field_default(f);
}

void set_check(FieldMessage& f) {
    if (handled(f) && !f.c.value.empty() && f.wparam <= 2) {
        static constexpr const char* kTraces[3] = {"Unchecked", "Checked", "Indeterminate"};
        trace(kTraces[f.wparam]);
        std::string wanted(f.c.value.size(), ' ');
        wanted[0] = static_cast<char>('0' + f.wparam);
        if (std::memcmp(f.c.value.data(), wanted.data(), wanted.size()) != 0) {
            std::memcpy(f.c.value.data(), wanted.data(), wanted.size());
            mark_modified(f.panel, f.c);
        }
    }
    field_default(f);
}

void help_key(FieldMessage& f) {
    if (!f.usable()) return field_default(f);
    restore_status_text(f);
    locate(f);
    if (accelerator_match(f, 0x70)) {
        f.result = 0;
        return;
    }
    if (f.global().help_type.view() == std::string_view("\0\0\0", 3)) return field_default(f);
    flush_focused_field(f);
    trace("Posting QVID-HELPKEY (Panel/Event)", {name_of(f.cell()), panel::kEventHelpKey, "(Help)"});
    record_field_event(f, panel::kEventHelpKey, wm::kTypeInternal);
}

}  // namespace qv::panelwnd
