// The larger message handlers of the panel window: commands and
// notifications routed to the controls, the dialog and control colours,
// system commands (minimize, close), activation, the panel update, the
// tooltip text.
#include <algorithm>
#include <cstring>

#include "qvplat/common_controls.h"
#include "qvplat/utf8.h"
#include "qvplat/window.h"
#include "runtime/frames/notify_names.h"
#include "runtime/panelwnd/panel_window.h"
#include "runtime/panelwnd/window_state.h"

namespace qv::panelwnd {

namespace {

// Common-control notification codes are negative, so notify compares them as signed numbers. These
// three are TTN_NEEDTEXT, DTN_DATETIMECHANGE and NM_CUSTOMDRAW.
constexpr int32_t kTooltipNeedText = -520;
constexpr int32_t kDateTimeChange = -759;
constexpr int32_t kCustomDraw = -12;

// The system-command trace line: the command's name, with the window, wParam
// and lParam.
void trace_system_command(const Message& m) {
    if (!tracing()) return;
    std::string text(system_command_name(static_cast<uint32_t>(m.wparam)));
    // Pads or cuts the name to 22 characters so that the values line up in the trace.
    text.resize(22, ' ');
    text += "(hWnd/wP/lP)";
    trace(text, {trace::hex(m.window), trace::hex(static_cast<uint32_t>(m.wparam)),
                 trace::hex(static_cast<uint32_t>(m.lparam))});
}

// The control types whose tooltip is their field's help.
bool field_help_tip(int16_t type) {
    // The push button is absent because tooltip_text handles it first, with a text of its own; a
    // type not listed here gets no tooltip.
    switch (type) {
        case panel::kControlEdit: case panel::kControlCheckBox: case panel::kControlMultiLine:
        case panel::kControlRadio: case panel::kControlListBox: case panel::kControlComboBox:
        case panel::kControlImage: case panel::kControlDateTime: case panel::kControlListView:
        case panel::kControlTreeView: case panel::kControlValidatedEdit: case panel::kControlSelector:
            return true;
        default:
            return false;
    }
}

// TTN_NEEDTEXT: the field help of a field control (an image whose help is
// "." names its file), the tooltip string of a push button; the text lives
// in the window's state until the next request.
void tooltip_text(Message& m) {
    trace("Tooltip display request");
    // The structure is the 32-bit NMTTDISPINFO, read by byte offset: 4 is idFrom, 12 the text
    // pointer, 96 the instance handle. idFrom holds the control's window handle here, not its
    // number, hence the GetDlgCtrlID call.
    auto* info = reinterpret_cast<unsigned char*>(m.lparam);
    uint32_t tool;
    std::memcpy(&tool, info + 4, 4);
    int id = win::GetDlgCtrlID(tool);
    Items items = items_of(*m.cell);
    const panel::ControlEntry* e = entry_at(items, id - kFirstId);
    if (e == nullptr) return;
    int16_t type = e->type.get();
    std::string text;
    int number = 0;
    if (type == panel::kControlPushButton) {
        number = e->menu_number.get();
        text = panel_text(m, panel::kStringTooltip, number);
    } else if (field_help_tip(type)) {
        number = e->field_number.get();
        text = panel_text(m, panel::kStringFieldHelp, number);
        // An image whose help is "." names its picture: the file name it shows.
        if (type == panel::kControlImage && text == ".") {
            Control c = resolve(m, id);
            text = trimmed(std::string_view(reinterpret_cast<const char*>(c.value.data()), c.value.size()));
        }
    } else {
        return;
    }
    char* buffer = shared_text_buffer();
    if (buffer == nullptr) return;
    // Leaves one byte of the shared buffer for the terminating zero, which the copy below includes
    // through size() + 1.
    text.resize(qvplat::utf8::whole_prefix(text, kSharedTextSize - 1));
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    // The structure has room for a 32-bit address only, so the buffer's own address value goes in,
    // not the pointer used for the copy.
    uint32_t address = shared_text_address();
    std::memcpy(info + 12, &address, 4);
    // With an instance handle set, the tooltip would take the text pointer for a string resource;
    // zero makes it read the text itself.
    std::memset(info + 96, 0, 4);
    result_by_kind(m);
    trace("Tooltip  (Msg/Idx/IDFrom/ID)", {text, number, static_cast<int32_t>(tool), id});
}

}  // namespace

// Sorts a WM_COMMAND by its sender and id. lParam is the control's window, or 0 for a menu item;
// the low word of wParam is the id. The order of the tests matters, since toolbar buttons also
// have a window but must be treated as menu items.
void command(Message& m) {
    auto id = static_cast<int16_t>(m.wparam & 0xFFFF);
    auto from = static_cast<win::HWND>(m.lparam);
    // The test for 0 comes first because a menu command has no window, and a toolbar field that
    // holds 0 would otherwise match it.
    bool toolbar = from != 0 && (from == m.cell->toolbar.get() || from == m.global->toolbar.get());
    if (from != 0 && !toolbar && id > kFirstId) {
        control_command(m);
    } else if (!toolbar && (id == 1 || id == 2)) {
        // IDOK and IDCANCEL, from a menu or from a control, are the keys
        // Enter and Escape.
        accelerator_check(m, id == 1 ? 0x0D : 0x1B, false);
    } else if (from == 0 && id >= 0 && id <= kFirstId) {
        // No menu item of the panel's (those are their events + 10,000): a
        // page of a property sheet leaves it to the dialog; any other window
        // takes it as the event of that number, and the dialog sees it too.
        if (m.cell->window_kind != wm::kind::kPage && m.cell->window_kind != wm::kind::kSheet) menu_command(m);
        default_processing(m);
    } else if (from == 0 || toolbar) {
        menu_command(m);
    } else {
        default_processing(m);
    }
}

// Routes a WM_NOTIFY by code first and by control number second. Control n has the id kFirstId +
// n, so a number from 1 to the control count belongs to the panel, and what nobody claims goes to
// default processing.
void notify(Message& m) {
    const auto& header = *reinterpret_cast<const win::NMHDR*>(m.lparam);
    auto code = static_cast<int32_t>(header.code.get());
    int number = static_cast<int>(header.idFrom.get()) - kFirstId;
    bool in_range = number >= 1 && number <= control_count(items_of(*m.cell));
    if (tracing()) {
        std::string text = "Notify: ";
        text += frames::notification_name(code);
        trace_labelled(text,
                       {trace::hex(header.hwndFrom.get()), trace::hex(header.idFrom.get()),
                        trace::hex(static_cast<uint32_t>(code)), "", name_of(*m.cell)},
                       {{1, "hW:"}, {2, "ID:"}, {3, "NM:"}, {5, "Pn:"}});
        if (code == kCustomDraw) {
            // NMCUSTOMDRAW begins with the NMHDR and is longer, so the message may be read as one
            // only under this code.
            const auto& draw = *reinterpret_cast<const win::NMCUSTOMDRAW*>(m.lparam);
            trace(draw_stage_name(draw.dwDrawStage.get()));
        }
    }
    if (code == kTooltipNeedText) {
        // Comes before the range test, because idFrom is a window handle in this request and says
        // nothing about a control number.
        tooltip_text(m);
    } else if (code == kDateTimeChange) {
        trace("DTN-DATETIMECHANGE");
        trace("Hot Return is Invalid   (DTP Ctrl)");
        // Set before the notification is passed on, and also when the number is out of range.
        m.cell->hot_return.set("D");
        if (in_range) control_notification(m);
        else default_processing(m);
    } else if (code <= -200 && code >= -209) {
        // Codes -200 to -209 are property sheet notifications, PSN_SETACTIVE to PSN_QUERYCANCEL.
        // They are taken before the range test, so an idFrom that happens to fit a control cannot
        // divert them.
        m.global->left_button_window.set(0);
        if (m.cell->window_kind == wm::kind::kPage) page_notification(m);
        else default_processing(m);
    } else if (in_range) {
        control_notification(m);
    } else {
        default_processing(m);
    }
}

// Answers with a brush handle in m.result. A panel with its own colour table uses the brushes kept
// in its window state, any other panel the shared ones; colour 0, layout version 1 and every
// failed lookup leave the background to default processing.
void dialog_background(Message& m) {
    Items items = items_of(*m.cell);
    unsigned char colour = items.header().background_colour;
    if (items.header().layout_version.get() == 1 || colour == 0) {
        default_processing(m);
        return;
    }
    int16_t colours = items.header().colour_count.get();
    int32_t table = items.header().colour_table.get();
    if (colours > 0 && table > 0) {
        std::span<unsigned char> base = Items::slice(items.p2, items.size2, table, 2);
        WindowState* state = find_window_state(m.window);
        if (base.empty() || state == nullptr) return default_processing(m);
        int16_t base_value;
        // The first two bytes of the table are a base that is added to the 1-based colour: colour
        // 3 with base 5 gives index 7. Both numbers come from panel data, so the index is checked
        // against the brush list before use.
        std::memcpy(&base_value, base.data(), 2);
        int index = colour + base_value - 1;
        if (index < 0 || index >= static_cast<int>(state->brushes.size())) return default_processing(m);
        m.result = static_cast<win::LRESULT>(state->brushes[static_cast<size_t>(index)]);
    } else if (colour <= wm::kColourBrushCount) {
        // Colours count from 1 and 0 was turned away above, so colour 1 takes the first brush and
        // the index cannot go negative.
        m.result = static_cast<win::LRESULT>(m.global->colour_brushes[colour - 1].get());
    } else {
        default_processing(m);
    }
}

void context_menu(Message& m) {
    // The words must be read as signed: the keyboard sends lParam -1, which gives x = y = -1 and
    // passes the test below, where unsigned words would give 65535.
    auto x = static_cast<int16_t>(m.lparam & 0xFFFF), y = static_cast<int16_t>((m.lparam >> 16) & 0xFFFF);
    int px = x, py = y;
    if (x < 0 || y < 0) {
        // From the keyboard: the centre of the window (of its holder for a Base panel).
        win::HWND around = m.cell->panel_type.get() == panel::kPanelBase ? win::GetParent(m.window) : m.window;
        win::RECT r{};
        win::GetWindowRect(around, &r);
        // Left edge plus half the width, in screen coordinates: 100 and 500 give 300.
        px = r.left.get() + (r.right.get() - r.left.get()) / 2;
        py = r.top.get() + (r.bottom.get() - r.top.get()) / 2;
    }
    auto target = static_cast<win::HWND>(m.wparam);
    // wParam names the window that was clicked. A child without an id gets no menu, a control with
    // a menu number keeps its own, and anything else shares the panel's default menu.
    if (target != m.window) {
        int id = win::GetDlgCtrlID(target);
        if (id <= 0) {
            m.result = 0;
            return;
        }
        const panel::ControlEntry* e = id > kFirstId ? entry_at(items_of(*m.cell), id - kFirstId) : nullptr;
        if (e != nullptr && e->menu_number.get() != 0) {
            trace("Forward context menu to control");
            if (e->type.get() != panel::kControlTreeView) return default_processing(m);
            // A tree view gets the message itself, with lParam unchanged and not the centre worked
            // out above.
            win::SendMessageA(target, win::WM_CONTEXTMENU, m.wparam, m.lparam);
            m.result = 0;
            return;
        }
        trace("Display default context menu");
    }
    // px and py are used only here; a false return hands the message on to default processing.
    if (!default_context_menu(m, px, py)) default_processing(m);
}

// Minimize and close become panel events through record_event, and a menu key is tried as an
// accelerator. Other commands go straight to default processing.
void system_command(Message& m) {
    Cell& c = *m.cell;
    trace_system_command(m);
    switch (m.wparam) {
        case 0xF020:
            // The window is minimized first, and the event is recorded afterwards.
            default_processing(m);
            m.global->focus_panel.set("");
            m.global->focus_working_set.set(1);
            trace("Activate:        (Panel/Set/Event)", {"", 1, "(Minimize)"});
            record_event(c, m.window, panel::kEventMinimize, wm::kTypeSysmenu);
            return;
        case 0xF060:
            // Neither branch calls default processing, so the window does not close here. The
            // current window records the close event at once; any other window keeps it in
            // pending_panel_event until panel_update records it.
            if (m.window == m.global->current_window.get()) {
                trace("Posting event(2)     (Panel/Event)", {name_of(c), panel::kEventClose, "(Close)"});
                record_event(c, m.window, panel::kEventClose, wm::kTypeSysmenu);
                result_by_kind(m);
            } else {
                trace("PENDING event(2)     (Panel/Event)", {name_of(c), panel::kEventClose});
                c.pending_panel_event.set(panel::kEventClose);
                m.result = 0;
            }
            return;
        case 0xF100: {
            // A letter upper-cased; any other character unchanged.
            auto key = static_cast<uint32_t>(m.lparam);
            // Accelerators are compared with virtual-key codes, which for letters are the
            // capitals: 'b' (0x62) becomes 0x42. The limit of 256 keeps the argument within what
            // isalpha accepts.
            if (key < 256 && std::isalpha(static_cast<int>(key))) key = static_cast<uint32_t>(std::toupper(static_cast<int>(key)));
            // Alt is passed as held, so the match does not depend on the key still being down when
            // this message arrives.
            accelerator_check(m, key, true);
            return;
        }
        default:
            default_processing(m);
            return;
    }
}

void activate(Message& m) {
    Cell& c = *m.cell;
    // The low word is 1 for activation, 2 for activation by a click and 0 for deactivation; the
    // high word, the minimized state, is masked off.
    auto state = m.wparam & 0xFFFF;
    win::HWND active = c.focus_window.get();
    if ((state == 1 || state == 2) && c.refresh_flag.bytes[0] != 'P' && c.window_kind == wm::kind::kDialog &&
        active != 0) {
        trace("Set active control          (hWnd)", {static_cast<int32_t>(active)});
        int16_t action = items_of(c).control_record().action.get();
        if (action != panel::kActionDisplayReturn && action != panel::kActionWizardAsSheet) {
            // 0x0028 is WM_NEXTDLGCTL; with lParam 1, wParam is the handle of the control to
            // focus. Within the same working set it is posted and runs after this activation; from
            // another set it is sent and takes effect before default processing.
            if (c.working_set.get() == m.global->activated_working_set.get())
                win::PostMessageA(m.window, 0x0028, active, 1);
            else
                win::SendMessageA(m.window, 0x0028, active, 1);
        }
    }
    // Must follow the comparison above, which needs the previous value. It is stored for
    // deactivation too.
    m.global->activated_working_set.set(c.working_set.get());
    default_processing(m);
}

void panel_update(Message& m) {
    Cell& c = *m.cell;
    Items items = items_of(c);
    if (c.panel_type.get() == panel::kPanelPopup) {
        // 9 is SW_RESTORE, which also brings back a minimized popup.
        win::ShowWindow(m.window, 9);
        const panel::Panel1& p1 = items.control_record();
        if (p1.window_x.get() != c.window_x.get() || p1.window_y.get() != c.window_y.get())
            win::SetWindowPos(m.window, 0, p1.window_x.get(), p1.window_y.get(), 0, 0, 0x0001 | 0x0004 | 0x0010);
    }
    int16_t language = m.global->language.get();
    // Languages count from 0, so one equal to the panel's count has no text; the title then stays
    // as it is and the ordinary update below runs.
    if (language != c.title_language.get() && language < items.header().language_count.get()) {
        // The title goes where it was shown at set-up: a Base panel's on the
        // main window, any other panel's in its own caption. A page's title
        // is its tab, which the sheet keeps.
        std::string title = panel_text(m, panel::kStringWindowTitle, 1);
        if (c.panel_type.get() == panel::kPanelBase) win::SetWindowTextA(m.global->main_window.get(), title.c_str());
        else if (c.window_kind != wm::kind::kPage) win::SetWindowTextA(m.window, title.c_str());
        assign_status_parts(m);
        show_program_message(m);
        rebuild_window_menu(m);
        update_pass(m);
        // Marks the title as done, so later updates skip this branch until the language changes
        // again.
        c.title_language.set(language);
    } else {
        update_pass(m);
        assign_status_parts(m);
        show_program_message(m);
    }
    if (c.pending_panel_event.get() != 0) {
        // Records the close that system_command put off, now that the update has run. The
        // remainder strips an offset of 10,000: 10,003 gives event 3, and 3 stays 3.
        int32_t event = c.pending_panel_event.get() % 10000;
        trace("Posting event(D)     (Panel/Event)", {name_of(c), event, "(Close)"});
        record_event(c, m.window, event, wm::kTypeSysmenu);
        // Cleared so that the next update does not record the same event again.
        c.pending_panel_event.set(0);
        result_by_kind(m);
    }
}

// One entry with an accelerator is enough to set the mark, without which accelerator_lookup gives
// up at once. The mark is never cleared here, so it must be set before keys are looked up.
void note_accelerators(Message& m) {
    Items items = items_of(*m.cell);
    for (int n = 1; n <= menu_count(items); ++n) {
        const panel::MenuEntry* entry = menu_entry(items, n);
        if (entry != nullptr && entry->accelerator.get() > 0) {
            m.cell->accelerator_mark.set("A");
            return;
        }
    }
}

// Returns the 1-based number of the first enabled menu entry whose key and modifiers both match,
// or 0 for none. panel_check changes only the trace.
int accelerator_lookup(Message& m, uint32_t key, bool alt, bool panel_check) {
    Cell& c = *m.cell;
    // Shift, Ctrl and Alt pressed by themselves are only modifiers and never match.
    if (key == 0x10 || key == 0x11 || key == 0x12 || c.accelerator_mark.bytes[0] != 'A') return 0;
    Items items = items_of(c);
    int count = menu_count(items);
    if (count > 0) {
        if (panel_check) trace("Checking menu events...", {name_of(c)});
        else trace("Scanning accelerators...");
    }
    for (int n = 1; n <= count; ++n) {
        const panel::MenuEntry* entry = menu_entry(items, n);
        if (entry == nullptr) {
            trace("Menu entry outside Panel-2", {n});
            break;
        }
        if (entry->state_position.get() > 0) {
            // The position counts from 1 within Panel-1. 'Y' there disables the entry; a position
            // outside the area leaves it enabled.
            std::span<unsigned char> state = Items::slice(items.p1, items.size1, entry->state_position.get() - 1, 2);
            if (!state.empty() && state[0] == 'Y') {
                if (panel_check) trace("Menu Item disabled", {n});
                // The scan goes on, so a later entry with the same key can still match.
                continue;
            }
        }
        AcceleratorKey wanted = accelerator_key(entry->accelerator.get());
        if (wanted.modifiers == 0 || wanted.key != key) continue;
        // The sum starts at 1, so a plain key is 1 and differs from 0, an entry without an
        // accelerator. Ctrl adds 8, Shift 4 and Alt 16: Ctrl+Shift gives 13. The sums must be
        // equal, so an extra modifier held down prevents the match.
        int modifiers = 1;
        if (win::GetKeyState(0x11) & 0x80) modifiers += 8;
        if (win::GetKeyState(0x10) & 0x80) modifiers += 4;
        if ((win::GetKeyState(0x12) & 0x80) || alt) modifiers += 16;
        if (modifiers == wanted.modifiers) return n;
    }
    return 0;
}

// Turns a key into the event of the matching menu entry. It relies on menu_entry giving null for
// number 0, the lookup's answer for no match, and then leaves the key to default processing.
void accelerator_check(Message& m, uint32_t key, bool alt) {
    Cell& c = *m.cell;
    const panel::MenuEntry* entry = menu_entry(items_of(c), accelerator_lookup(m, key, alt, true));
    if (entry == nullptr) return default_processing(m);
    GlobalArea& g = *m.global;
    trace("Found menu event     (hDlg/CtrlID)", {static_cast<int32_t>(g.edited_panel_window.get()), g.edited_control_id.get()});
    // The field being edited is handled before the event is recorded, provided it belongs to this
    // window.
    if (g.edited_panel_window.get() == m.window && g.edited_control_id.get() != 0)
        field_contents(m, g.edited_control_id.get());
    // A validation error holds the event back, but the key still counts as used: the result is 0
    // and default processing does not see it.
    if (c.validation_error.get() == 0) {
        c.focus_origin.set("P");
        trace("Posting event(5)     (Panel/Event)", {name_of(c), entry->event.get(), "(MenuEvent)"});
        trace("Focus change via program   (Accel)");
        record_event(c, m.window, entry->event.get(), wm::kTypeAccelerator);
    }
    // Alt+letter matched as a key: its character, queued behind it, would
    // come back as the menu key and match again.
    if (m.message == win::WM_SYSKEYDOWN) {
        win::MSG character{};
        // The filter takes only a WM_SYSCHAR of this window. Left in the queue, it would lead to
        // the 0xF100 case of system_command, which calls this method again.
        win::PeekMessageA(&character, m.window, win::WM_SYSCHAR, win::WM_SYSCHAR, win::PM_REMOVE);
    }
    m.result = 0;
}

}  // namespace qv::panelwnd
