// Messages and events: the purge, the event loop, event decoding, dialog
// routing and the return to the application.
#include <cstring>
#include <optional>

#include "qvplat/controls.h"
#include "qvplat/window.h"
#include "runtime/common/held_events.h"
#include "runtime/manager/api_calls.h"
#include "runtime/manager/manager.h"
#include "runtime/manager/property_sheets.h"
#include "runtime/panelwnd/panel_window.h"

namespace qv::wm {

namespace {

constexpr uint32_t WM_KEYDOWN = 0x100, WM_SYSKEYDOWN = 0x104, WM_TIMER = 0x113, WM_LBUTTONDOWN = 0x201,
                   WM_LBUTTONUP = 0x202, WM_RBUTTONDOWN = 0x204, PSM_ISDIALOGMESSAGE = 0x475;

bool is_keyboard(uint32_t message) { return message >= 0x100 && message <= 0x108; }
bool is_mouse(uint32_t message) { return message >= 0x200 && message <= 0x209; }

const char* type_name(int16_t type) {
    static const char* const names[] = {"Sysmenu", "Menu", "Toolbar", "Internal", "Pushbutton",
                                        "Field - Hot", "Field - Other", "Accelerator", "Null"};
    return type >= 1 && type <= 9 ? names[type - 1] : "Unknown type";
}

void set_type_name(std::string_view name) {
    std::string& n = manager().event_type_name;
    n.assign(name.substr(0, 15));
    n.resize(15, ' ');
}

bool pending() { return global().pending.message.get() != 0; }

// An event held behind an earlier one becomes the pending event once that
// one is taken, while the panel window it came from is still shown: input
// for a panel the program has closed or replaced goes no further.
void bring_held() {
    bring_held_event(global().pending, [](const PendingEvent& e) {
        if (e.cell.get() < 1 || e.cell.get() > kCellCount || e.window.get() == 0) return false;
        const Cell& c = cell(e.cell.get());
        return c.window.get() == e.window.get() || c.owner_window.get() == e.window.get();
    });
}

// The pending event into the message record (time and point blank), and cleared.
void take_pending() {
    Manager& m = manager();
    PendingEvent& p = global().pending;
    std::memset(&m.msg, ' ', sizeof m.msg);
    m.msg.hwnd.set(p.window.get());
    m.msg.message.set(p.message.get());
    m.msg.wParam.set(static_cast<uint32_t>(static_cast<uint16_t>(p.event.get())) |
                     static_cast<uint32_t>(static_cast<uint16_t>(p.event_type.get())) << 16);
    m.msg.lParam.set(static_cast<uint32_t>(static_cast<uint16_t>(p.cell.get())) |
                     static_cast<uint32_t>(static_cast<uint16_t>(p.working_set.get())) << 16);
    std::memset(&p, 0, sizeof p);
}

void copy_event() {
    Manager& m = manager();
    uint32_t w = m.msg.wParam.get(), l = m.msg.lParam.get();
    m.event.window = m.msg.hwnd.get();
    m.event.event = static_cast<int16_t>(w & 0xFFFF);
    m.event.type = static_cast<int16_t>(w >> 16);
    m.event.cell = static_cast<int16_t>(l & 0xFFFF);
    m.event.working_set = static_cast<int16_t>(l >> 16);
}

void close_cancelled(std::string_view text) {
    Manager& m = manager();
    copy_event();
    m.close_cell = m.event.cell;
    trace_line(text, {m.close_cell});
    if (m.close_cell >= 1 && m.close_cell <= kCellCount) close_panel(m.close_cell);
}

bool blank_name(const Text<8>& name) {
    for (char c : name.view())
        if (c != ' ' && c != '\0') return false;
    return true;
}

void focus_gaining_rules() {
    Manager& m = manager();
    GlobalArea& g = global();
    panel::Panel1& p1 = *m.items.p1;
    if (m.current.working_set != m.event.working_set) return;
    if (g.focus_working_set.get() == 0 && blank_name(g.focus_panel) && m.current.type != panel::kPanelMdiChild &&
        m.current.type != panel::kPanelEditorSheet && !blank_name(g.base_panel_name)) {
        p1.event_panel_name.set(g.base_panel_name.view());
        p1.event_working_set.set(1);
    }
    if (!blank_name(g.focus_panel)) {
        p1.event_panel_name.set(g.focus_panel.view());
        if (g.focus_working_set.get() > 0) p1.event_working_set.set(g.focus_working_set.get());
    }
}

void clear_focus_panel() {
    global().focus_panel.fill('\0');
    global().focus_working_set.set(0);
}

// The panel the person can reach in place of `number` when other panels
// disable it: the last of the chain of disabling cells; 0 when `number` is
// not disabled.
int16_t reachable_over(int16_t number) {
    if (number < 1 || number > kCellCount) return 0;
    int16_t over = cell(number).dcell.get();
    for (int guard = 0; over >= 1 && over <= kCellCount && cell(over).dcell.get() != 0 && guard < kCellCount; ++guard)
        over = cell(over).dcell.get();
    return over >= 1 && over <= kCellCount ? over : 0;
}

void decode_return_event() {
    Manager& m = manager();
    GlobalArea& g = global();
    panel::Panel1& p1 = *m.items.p1;
    const Cell& ec = cell(m.event.cell >= 1 && m.event.cell <= kCellCount ? m.event.cell : 1);
    set_type_name(type_name(m.event.type));
    m.keep = true;
    int16_t event = m.event.event;
    if (event >= panel::kEventHelpContents && event <= panel::kEventHelpOnHelp) {
        static const char* const help_names[] = {"HelpContents", "HelpIndex", "HelpSearch", "HelpKey", "HelpHelp"};
        m.keep = false;
        set_type_name(help_names[event - panel::kEventHelpContents]);
        open_help(event);
    } else if (event == panel::kEventNull) {
        m.keep = false;
        set_type_name("SetFocus N/A");
    } else if (event == panel::kEventMinimize || event == panel::kEventFocus) {
        bool minimize = event == panel::kEventMinimize;
        trace_line(minimize ? "Minimize" : "KillFocus",
                   {name_of(ec.panel_name), m.event.working_set, m.event.cell, m.current.cell});
        trace_line(minimize ? "Minimized activate:" : "KillFocus activate:",
                   {name_of(g.focus_panel), g.focus_working_set.get()});
        focus_gaining_rules();
        bool returned = true;
        if (!minimize && m.action != panel::kActionClose) {
            if (g.activity.bytes[0] == 'I' || m.current.working_set == g.focus_working_set.get() ||
                (m.current.type == panel::kPanelPopup && m.current.working_set == 1 && g.focus_working_set.get() == 0))
                returned = false;
            else
                returned = m.event.cell == m.current.cell;
        }
        if (returned) {
            set_type_name(minimize ? "Minimizing" : "Losing focus");
            trace_line(">Activating:", {name_of(g.focus_panel), g.focus_working_set.get(), m.event.cell,
                                        "Gaining focus", panel::kEventNull});
        } else {
            m.keep = false;
            set_type_name("KillFocus N/A");
            trace_line("KillFocus N/A");
        }
        clear_focus_panel();
    } else if (event == panel::kEventSheetFinish) {
        m.close_cell = m.current.cell;
        close_panel(m.close_cell);
        event = panel::kEventSheetOk;
        m.event.event = event;
    } else if (m.event.cell == m.current.cell) {
        p1.event_panel_name.set(m.current.name);
    } else if (m.action == panel::kActionActivate && m.event.cell == reachable_over(m.current.cell)) {
        // Activate of a panel that popups of the program disable waits on
        // the one the person can reach: its event is the answer, naming it.
        p1.event_panel_name.set(ec.panel_name.view());
        trace_line(">Activate: popup over", {name_of(ec.panel_name), m.event.cell, m.current.cell});
    } else {
        trace_line("Cell mismatch:", {m.event.cell, m.current.cell, m.current.name});
        m.keep = false;
    }
    if (!m.keep) {
        trace_line(">Discard:", {name_of(ec.panel_name), m.event.working_set, m.event.cell, m.event_type_name,
                                 m.event.event});
        return;
    }
    p1.event.set(event);
}

// The cell whose window the message belongs to, for dialog routing; 0 when
// the message goes to no panel.
int16_t routing_target(win::HWND& window) {
    Manager& m = manager();
    GlobalArea& g = global();
    if (window == m.current.window && m.current.cell != 0) return m.current.cell;
    if (window == g.mdi_client.get() || window == g.toolbar.get() || window == g.status_bar.get()) return 0;
    for (int n = 2; n <= m.table->high_water.get(); ++n) {
        Cell& c = cell(n);
        win::HWND panel_window = c.window.get();
        if (panel_window == 0) continue;
        if (panel_window == window) return static_cast<int16_t>(n);
        if (!api<qv::entry::QX_ISCHILD>(panel_window, window)) continue;
        auto parent = static_cast<win::HWND>(api<qv::entry::QX_GETPARENT>(window));
        char class_name[1024] = {};
        if (parent == panel_window) {
            trace_line("Message: OUR Control", {hex(window)});
            api_sized<qv::entry::sized::QX_GETCLASSNAME>({{3, sizeof class_name}}, window, class_name, sizeof class_name);
            if (m.msg.message.get() == WM_KEYDOWN && std::strcmp(class_name, "Static") == 0) {
                window = panel_window;
                trace_line("Static control WM_KEYDOWN");
            }
        } else {
            api_sized<qv::entry::sized::QX_GETCLASSNAME>({{3, sizeof class_name}}, parent, class_name, sizeof class_name);
            uint32_t message = m.msg.message.get();
            if ((message == WM_KEYDOWN && (std::strcmp(class_name, "ListBox") == 0 || std::strcmp(class_name, "ComboBox") == 0)) ||
                (message == WM_LBUTTONDOWN && std::strcmp(class_name, "QV_04P") == 0))
                window = parent;
            trace_line("Message: Derivative ctrl", {hex(window)});
            // A press on a combo box's edit is a press on the combo box,
            // which the panel asks to take the focus (WM_USER_LBUTTONQUERY):
            // the field that has it is left by the person's mouse, not by
            // whatever moved the focus last (a menu command's mark would take
            // the leave for the program's and drop the field's HOT event).
            if (message == WM_LBUTTONDOWN && std::strcmp(class_name, "ComboBox") == 0)
                api<qv::entry::QX_SENDMESSAGE>(parent, WM_USER_LBUTTONQUERY, 0, 0);
        }
        return static_cast<int16_t>(n);
    }
    return 0;
}

bool route_to_dialog() {
    Manager& m = manager();
    win::HWND window = m.msg.hwnd.get();
    int16_t target = routing_target(window);
    if (target == 0) return false;
    m.msg.hwnd.set(window);
    Cell& c = cell(target);
    bool processed;
    if ((c.window_kind == kind::kSheet || c.window_kind == kind::kEditorSheet) &&
        m.msg.message.get() > kPrivateMessageCeiling) {
        auto data = static_cast<int32_t>(m.msg.lParam.get());
        sheets::send_to_pages(c.window.get(), m.msg.message.get(), m.msg.wParam.get(), &data);
        trace_line("PROPSHEET - PSSM", {hex(c.window.get())});
        processed = true;
    } else if (c.window_kind == kind::kSheet || c.window_kind == kind::kEditorSheet) {
        trace_line("PSM - ISDIALOGMESSAGE");
        processed = api<qv::entry::QX_SENDMESSAGE>(c.window.get(), PSM_ISDIALOGMESSAGE, 0, &m.msg) != 0;
    } else {
        processed = api<qv::entry::QX_ISDIALOGMESSAGE>(c.window.get(), &m.msg) != 0;
    }
    if (c.window_kind == kind::kMdiChild && m.msg.message.get() == WM_SYSKEYDOWN && m.msg.wParam.get() != 0x12) {
        m.msg.hwnd.set(global().main_window.get());
        processed = false;
    }
    return processed;
}

void decode() {
    Manager& m = manager();
    GlobalArea& g = global();
    panel::Panel1& p1 = *m.items.p1;
    p1.event_panel_name.set(m.current.name);
    p1.event_working_set.set(0);
    p1.event.set(0);
    copy_event();
    if (m.event.cell == 1 && m.event.event != panel::kEventFocus) {
        m.event.cell = m.current.cell;
        m.event.working_set = m.current.working_set;
    }
    uint32_t message = m.msg.message.get();
    if (m.event.window == g.mdi_client.get() && m.event.window != 0) {
        m.event.window = g.main_window.get();
        p1.event_panel_name.set(cell(1).panel_name.view());
    }
    if (g.mdi_client.get() != 0 && message != WM_USER_RETURN_EVENT && api<qv::entry::QX_TRANSLATEMDISYSACCEL>(g.mdi_client.get(), &m.msg))
        return;
    if (message == WM_TIMER) {
        if (m.msg.wParam.get() != m.timer_id) return;
        set_type_name("Timer");
        p1.event.set(panel::kEventTimer);
        // The person did not cause this event: the field they are typing
        // in keeps their text and caret through the program's answer.
        if (m.current.cell >= 1) panelwnd::keep_typing(cell(m.current.cell), g);
        return;
    }
    if (message == WM_USER_RETURN_EVENT) {
        decode_return_event();
        return;
    }
    if (tracing()) {
        m.line.blank();
        auto flag = trace::name_message(m.line, static_cast<int32_t>(m.msg.hwnd.get()), static_cast<int32_t>(message),
                                        static_cast<int32_t>(m.msg.wParam.get()), static_cast<int32_t>(m.msg.lParam.get()));
        if (flag.value_or('0') != '1') {
            trace::set_value_text(m.line, 5, "To Routing...");
            write_trace_line();
        }
    }
    if (route_to_dialog()) return;
    trace_line("IsDialogMessage did not process");
    api<qv::entry::QX_TRANSLATEMESSAGE>(&m.msg);
    api<qv::entry::QX_DISPATCHMESSAGE>(&m.msg);
}

bool key_down(int key) { return (api<qv::entry::QX_GETKEYSTATE>(key) & 0x80) != 0; }

}  // namespace

void purge() {
    Manager& m = manager();
    GlobalArea& g = global();
    bool input_stays = m.action == panel::kActionDisplay || m.action == panel::kActionClose ||
                       m.action == panel::kActionActivate;
    const uint32_t ranges[2][2] = {{0, input_stays ? 0xFFu : 0u}, {0x310, 0x600}};
    // Once this request holds an event for the program, an event recorded
    // after it (the rest of the person's typed-ahead input, a list asking
    // for records at a paint) stays pending for the program's next call:
    // taking it here would put it in place of the first, which the program
    // would then never see.
    auto answer_held = [&m] {
        int16_t event = m.items.p1->event.get();
        return event != 0 && event != panel::kEventNull && event != panel::kEventFocus &&
               global().pending.message.get() == WM_USER_RETURN_EVENT;
    };
    for (const auto& range : ranges) {
        for (;;) {
            if (pending() && g.activity.bytes[0] != 'I' && !input_stays && !answer_held()) {
                int16_t event = g.pending.event.get(), number = g.pending.cell.get();
                take_pending();
                m.get_result = 0;
                trace_line("Global message(2)", {event, number});
                if (m.msg.message.get() == WM_USER_CANCEL)
                    close_cancelled("Closing CANCELed window(2)");
                else
                    decode();
                break;
            }
            win::MSG msg{};
            if (api<qv::entry::QX_PEEKMESSAGE>(&msg, 0, range[0], range[1], 1) <= 0) break;
            uint32_t message = msg.message.get();
            if (message == WM_LBUTTONDOWN) g.left_button_window.set(msg.hwnd.get());
            if (message == WM_USER_RETURN_EVENT) {
                m.msg = msg;
                copy_event();
                const Cell& c = cell(m.event.cell >= 1 && m.event.cell <= kCellCount ? m.event.cell : 1);
                trace_line(">Purge:", {name_of(c.panel_name), m.event.working_set, m.event.cell, m.event.event});
                continue;
            }
            // A key or click the purge hands on is the person's, as in the
            // event loop: the release of a press on an image that already
            // gave its event gives none, whichever request comes next.
            std::optional<PersonInput> person;
            if (is_keyboard(message) || is_mouse(message)) person.emplace();
            api<qv::entry::QX_DISPATCHMESSAGE>(&msg);
        }
    }
}

void event_loop() {
    Manager& m = manager();
    GlobalArea& g = global();
    panel::Panel1& p1 = *m.items.p1;
    trace_line(">Open windows:");
    for (int n = 1; n <= m.table->high_water.get(); ++n) {
        Cell& c = cell(n);
        if (c.window.get() == 0) continue;
        if (c.dcell.get() != 0)
            trace_line(":Open:", {name_of(c.panel_name), c.working_set.get(), n, c.dcell.get(), hex(c.window.get())});
        else
            trace_line(":Open:", {name_of(c.panel_name), c.working_set.get(), n, "Enabled", hex(c.window.get())});
    }
    trace_line(":Active:", {m.current.name, m.current.working_set, m.current.cell, hex(m.current.window)});
    for (;;) {
        if (!pending()) bring_held();
        if (pending() && g.activity.bytes[0] == 'I' && m.action == panel::kActionClose)
            api<qv::entry::QX_SETACTIVEWINDOW>(cell(1).window.get());
        if (pending() && g.activity.bytes[0] != 'I') {
            trace_line("Global message(1)", {g.pending.event.get(), g.pending.cell.get()});
            take_pending();
            m.get_result = 1;
        } else {
            win::MSG msg{};
            m.get_result = api<qv::entry::QX_GETMESSAGE>(&msg, 0, 0, 0);
            m.msg = msg;
            uint32_t message = msg.message.get();
            if (message == WM_LBUTTONDOWN) g.left_button_window.set(msg.hwnd.get());
            if (message == WM_LBUTTONUP) g.left_button_window.set(0);
        }
        if (m.get_result > 0) {
            uint32_t message = m.msg.message.get();
            bool timer = message == WM_TIMER && m.timer_id != 0 && m.msg.wParam.get() == m.timer_id;
            if (!(message > kPrivateMessageCeiling || timer || is_keyboard(message) || is_mouse(message))) {
                api<qv::entry::QX_DISPATCHMESSAGE>(&m.msg);
            } else if (message == WM_KEYDOWN && key_down(0x11) && key_down(0x10) && key_down(0x12) &&
                       (m.msg.wParam.get() == 'V' || m.msg.wParam.get() == 'L')) {
                if (m.msg.wParam.get() == 'V')
                    version_box();
                else
                    log_dialog();
            } else if (message == WM_USER_CANCEL) {
                close_cancelled("Closing CANCELed window(1)");
                m.get_result = 1;
            } else {
                {
                    std::optional<PersonInput> person;
                    if (is_keyboard(message) || is_mouse(message)) person.emplace();
                    decode();
                }
                bool input = is_keyboard(message) || message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN;
                if (input && p1.window.get() != 0 && p1.event.get() == 0 && m.get_result != 0 && timer_field_asks('1'))
                    set_panel_timer(*timer_field());
            }
        }
        int16_t event = p1.event.get();
        if (m.get_result == 0 || (event != 0 && event != panel::kEventNull)) break;
    }
    trace_line("GetMessage exiting", {p1.event.get(), m.get_result, m.event.event});
    if (m.get_result == 0 && (p1.event.get() == 0 || p1.event.get() == panel::kEventAppClose))
        trace_line("GetMessage is CLOSing");
}

void return_to_application() {
    Manager& m = manager();
    GlobalArea& g = global();
    panel::Panel1& p1 = *m.items.p1;
    trace_line("Current:(EOJ)", {m.current.name, m.current.working_set, m.current.cell, hex(m.current.window)});
    p1.language.set(static_cast<int16_t>(g.language.get() + 1));
    int16_t event = p1.event.get();
    auto clear_event = [&p1] {
        p1.event.set(0);
        p1.event_panel_name.set("");
        p1.event_working_set.set(0);
    };
    if ((m.action == panel::kActionDisplayReturn || m.action == panel::kActionWizardAsSheet) &&
        (event == panel::kEventFocus || event == panel::kEventNull || event == 0))
        clear_event();
    // The null event is never returned, whatever the request (a Close that
    // activates its window first may leave it).
    if (event == panel::kEventNull) clear_event();
    // The timer is stopped by the event the application gets: the activation
    // marks a Display/Return leaves in Panel-1 are cleared first, so that a
    // mode-3 timer lives on past the request that made its window.
    stop_panel_timer();
    if (m.action == panel::kActionClose && m.current.cell == 1 && !m.second_copy) {
        m.trace.first_call.set("Y");
        p1.action.set(panel::kActionDisplayReturn);
        shutdown();
    } else {
        uint32_t cursor = (m.action == panel::kActionDisplayReturn || m.action == panel::kActionWizardAsSheet)
                              ? g.start_cursor.get()
                              : g.wait_cursor.get();
        g.saved_cursor.set(static_cast<uint32_t>(api<qv::entry::QX_SETCURSOR>(cursor)));
        p1.action.set(0);
    }
    const ObjectCounts& o = g.objects;
    trace_line("Objects:   (Brush/Cursor/Font/Mem)",
               {o.brushes.get(), o.cursors.get(), o.fonts.get(), o.memory_blocks.get()});
    trace_line(":Returning from QV32");
    event = p1.event.get();
    if (event == 0)
        trace_line(":Event:", {m.current.name, hex(m.current.window), "Call & Return", p1.field.get(), "Automatic (0)"});
    else
        trace_line(":Event:", {m.current.name, hex(m.current.window), m.event_type_name, p1.field.get(), event});
    if (event == panel::kEventFocus)
        trace_line(":Panel gaining focus:", {name_of(p1.event_panel_name), p1.event_working_set.get()});
}

}  // namespace qv::wm
