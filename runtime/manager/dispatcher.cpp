// QV32L, the window manager's entry: the order of the steps of every
// request and what each action code does. Also the process-wide state.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "qvplat/memory.h"
#include "qvplat/property_sheet.h"
#include "qvplat/window.h"
#include "runtime/manager/api_calls.h"
#include "runtime/manager/manager.h"
#include "runtime/manager/property_sheets.h"
#include "runtime/remote/transport.h"
#include "runtime/syscall/api.h"

namespace qv::wm {

namespace {

// Builds the table that holds the cells, the class rows and the global area. The block stays
// locked, so pointers into it remain valid, and every field not set here starts as zero.
WindowTable* make_table() {
    // One zero-filled block of the low arena for the process's life.
    win::HANDLE block = win::GlobalAlloc(win::GMEM_ZEROINIT, sizeof(WindowTable));
    auto* t = static_cast<WindowTable*>(qvplat::address_pointer(win::GlobalLock(block)));
    t->max_cells.set(kCellCount);
    t->class_count.set(kClassCount);
    t->settings_count.set(kClassSettingsCount);
    t->global.session_role.set("L");
    struct Row {
        int number;
        const char* name;
        uint32_t style, brush;
    };
    for (const Row& r : {Row{1, "QV_01P", 0, 12}, Row{2, "QV_02P", 11, 12}, Row{3, "QV_03P", 11, 12},
                         Row{4, "QV_04P", 11, 12}, Row{11, "QV_11P", 0, 5}, Row{20, "QV_20P", 8, 5}}) {
        ClassRow& row = t->classes[r.number - 1];
        // The NUL padding matters: register_class passes the address of these bytes to Windows as
        // an ordinary C string.
        row.name.set(r.name, '\0');
        row.style.set(r.style);
        row.cursor_id.set(32512);
        row.brush.set(r.brush);
    }
    // All rows are marked, including those without a name, so a test for "Y" has a definite answer
    // for every class number.
    for (ClassRow& row : t->classes) row.registered.set("N");
    return t;
}

// Null means the code has no name; window_manager then prints the number itself.
const char* action_name(int16_t action) {
    switch (action) {
        case 0: return "Display";
        case 1: return "Display/Return";
        case 2: return "Close";
        case 3: return "Minimize";
        case 4: return "Maximize";
        case 5: return "Restore";
        case 6: return "Activate";
        case 8: return "Menu Update";
        case 10: return "Update Marked";
        case 20: return "Wizard->PS";
        case 30: return "Change Language";
        default: return panel::is_control_command(action) ? "Control Cmd" : nullptr;
    }
}

void trace_current(std::string_view text) {
    Manager& m = manager();
    trace_line(text, {m.current.name, m.current.working_set, m.current.cell, hex(m.current.window),
                      m.current.found ? "FOUND" : "NOT FOUND"});
}

void register_trace() {
    Manager& m = manager();
    qv::entry::QV_API();
    trace::init_control_record(m.trace, "QV_32L", "326", trace::library_stamp(), "326 ");
    trace::register_program(m.trace);
    m.line.blank();
}

// The Display (0) action after the display finish.
void display_and_wait() {
    // Brings the panel forward, drops a leftover event, starts the panel's timer and then stays in
    // the event loop. The application's copies are refreshed only after the loop has ended, so
    // they show what the user did.
    Manager& m = manager();
    Cell& c = cell(m.current.cell);
    GlobalArea& g = global();
    trace_line(">Display", {m.current.name, m.current.working_set, m.current.cell, m.current.type});
    if (c.window_kind == kind::kMdiChild || c.window_kind == kind::kEditorSheet) {
        api<qv::entry::QX_SETFOCUS>(c.window.get());
        api<qv::entry::QX_SENDMESSAGEBYCONTENT>(g.mdi_client.get(), 0x0222, c.window.get(), 0);
    }
    if (c.window_kind == kind::kEditorSheet) {
        int page = sheets::active_page({reinterpret_cast<unsigned char*>(m.items.p1), m.items.size1},
                                       header().page_count.get());
        if (page != 0)
            trace_line("Active page:", {page});
        else
            page = 1;
        // Pages count from 1 in the panel and from 0 in the sheet, so page 3 is selected as 2. No
        // active page counts as page 1 and selects 0.
        api<qv::entry::QX_SENDMESSAGEBYCONTENT>(c.window.get(), win::PSM_SETCURSEL, page - 1, 0);
    }
    PendingEvent& p = g.pending;
    // Cell numbers are reused, so a pending event can carry this cell's number and still belong to
    // an earlier window. It is kept if it came from the current window or that window's parent,
    // and wiped otherwise, before the event loop could deliver it.
    if (p.message.get() != 0 && p.cell.get() == m.current.cell && p.window.get() != m.current.window &&
        p.window.get() != static_cast<uint32_t>(api<qv::entry::QX_GETPARENT>(m.current.window))) {
        trace_line("Global msg/void (Evnt/Cell/hWm/hP)",
                   {p.event.get(), p.cell.get(), hex(p.window.get()), hex(m.current.window)});
        std::memset(&p, 0, sizeof p);
    }
    if (header().timer_offset.get() > 0 && (timer_field_asks('1') || timer_field_asks('2')))
        set_panel_timer(*timer_field());
    event_loop();
    copies_refresh(c);
}

// Closes the current panel and, if another panel's window was active at that moment, reports a
// focus event for that panel. The event is prepared before the window goes and delivered by the
// event loop at the end. A panel that was not found is only traced.
void close_action() {
    Manager& m = manager();
    panel::Panel1& p1 = *m.items.p1;
    if (!m.current.found) {
        trace_line(">Close:   Not found:", {name_of(p1.panel_name), p1.working_set.get()});
        return;
    }
    Cell& c = cell(m.current.cell);
    trace_line(">Close:", {m.current.name, m.current.working_set, m.current.cell, hex(m.current.window)});
    // A window that another panel blocks has its blocker's cell number here and is closed without
    // being activated first.
    if (c.dcell.get() == 0) {
        if (c.window_kind == kind::kMdiChild || c.window_kind == kind::kEditorSheet) {
            api<qv::entry::QX_SENDMESSAGEBYCONTENT>(global().mdi_client.get(), 0x0222, c.window.get(), 0);
        } else {
            // The call returns the window that was active before. If cell 3 closes while the
            // window of cell 5 is active, the pending event gets cell 5 and its working set, but
            // the window handle of cell 3. A window that belongs to no cell leaves nothing
            // pending.
            auto before = static_cast<win::HWND>(api<qv::entry::QX_SETACTIVEWINDOW>(c.window.get()));
            if (before != 0 && before != c.window.get()) {
                for (int n = 1; n <= m.table->high_water.get(); ++n) {
                    Cell& other = cell(n);
                    if (other.window.get() != before) continue;
                    PendingEvent& p = global().pending;
                    p.window.set(c.window.get());
                    p.message.set(WM_USER_RETURN_EVENT);
                    p.event.set(panel::kEventFocus);
                    p.event_type.set(kTypeInternal);
                    p.cell.set(static_cast<int16_t>(n));
                    p.working_set.set(other.working_set.get());
                    trace_line(">Focus msg set:", {name_of(other.panel_name), other.working_set.get(), n});
                    p1.event.set(panel::kEventNull);
                    break;
                }
            }
        }
    }
    // The type is taken while the cell still describes the panel, because it is needed after
    // close_panel has given the cell up.
    int16_t type = c.panel_type.get();
    close_panel(m.current.cell);
    p1.window.set(0);
    purge();
    // Closing a MAIN does not enter the loop. For other panels the loop runs only when a return
    // event is waiting, so a plain close goes straight back.
    if (type != panel::kPanelMain && type != panel::kPanelMdiMain &&
        global().pending.message.get() == WM_USER_RETURN_EVENT)
        event_loop();
}

// A sheet's messages go to its pages.
void send_to_panel(uint32_t message, win::WPARAM wparam) {
    Manager& m = manager();
    // Cell 0 has to be tested first, because cell() turns 0 into 1 and would report the kind of
    // MAIN.
    unsigned char k = m.current.cell != 0 ? cell(m.current.cell).window_kind : 0;
    if (k == kind::kSheet || k == kind::kEditorSheet) {
        int32_t data = 0;
        sheets::send_to_pages(m.current.window, message, wparam, &data);
        return;
    }
    api<qv::entry::QX_SENDMESSAGEBYCONTENT>(m.current.window, message, wparam, 0);
}

// Carries out one request on the panel that request_check has settled as current. Each branch does
// its own waiting: Display, Activate and the control commands run the event loop, while the others
// return without it, apart from a Close with a focus event to deliver.
void carry_out_action() {
    Manager& m = manager();
    panel::Panel1& p1 = *m.items.p1;
    int16_t action = m.action;
    auto named = [&](std::string_view text) {
        trace_line(text, {m.current.name, m.current.working_set, m.current.cell});
    };
    switch (action) {
        case panel::kActionClose:
            close_action();
            return;
        case panel::kActionDisplay:
        case panel::kActionDisplayReturn:
        case panel::kActionWizardAsSheet:
            // Only a panel that was already there gets this mark, and it must be set before
            // display_finish runs.
            if (m.current.found) cell(m.current.cell).refresh_flag.set("P");
            display_finish();
            // No cell after the display finish means that no window came about, so there is
            // nothing to wait for or to copy back.
            if (m.current.cell == 0) return;
            // Display stays until the user causes an event. Display/Return and the wizard action
            // refresh the copies at once and go back.
            if (action == panel::kActionDisplay) {
                display_and_wait();
            } else {
                copies_refresh(cell(m.current.cell));
                named(">Display/Return:");
            }
            return;
        case panel::kActionActivate:
            trace_line(">Activate", {m.current.name, m.current.working_set, m.current.cell, m.current.type});
            event_loop();
            return;
        case panel::kActionMinimize:
            named(">Minimize Window");
            api<qv::entry::QX_SENDMESSAGEBYCONTENT>(m.current.window, 0x0112, 0xF020, 0);
            return;
        case panel::kActionRestore:
        case panel::kActionMaximize:
            named(action == panel::kActionRestore ? ">Restore Window" : ">Maximize Window");
            api<qv::entry::QX_SENDMESSAGEBYCONTENT>(m.current.window, 0x0112, action == panel::kActionRestore ? 0xF120 : 0xF030, 0);
            display_finish();
            return;
        case panel::kActionMenuUpdate:
            if (!m.current.found) {
                trace_line(">Menu:    Not found:", {name_of(p1.panel_name), p1.working_set.get()});
                return;
            }
            named(">Menu update:");
            send_to_panel(WM_USER_MENU_UPDATE, 0);
            return;
        case panel::kActionChangeLanguage:
            send_to_panel(WM_USER_PANEL_UPDATE, 0);
            return;
        default:
            if (panel::is_control_command(action)) {
                // The code travels with its sign turned, so an action of -12 arrives as 12.
                send_to_panel(WM_USER_CONTROL_CMD, static_cast<win::WPARAM>(-action));
                event_loop();
                return;
            }
            trace_line(">Unknown action:", {name_of(p1.panel_name), p1.working_set.get()});
    }
}

// The session's role and request block. QV_XFER's 4-byte item cannot hold
// the block's address: its cell holds a handle that stands for the block.
void take_session(GlobalArea& g, const char* role, unsigned char* block) {
    g.session_role.set(role);
    g.request_block.set(block);
    // The old handle is released before the cell is overwritten, since nothing else here remembers
    // it. Without a block the cell becomes 0.
    remote::release_session_block(g.request_block_cell.get());
    g.request_block_cell.set(
        block == nullptr ? 0 : remote::session_block_handle(*reinterpret_cast<remote::NetworkRequestBlock*>(block)));
}

// Action 40: the display side's hand-off. Refused while a cell is in use:
// the table would be cleared under open windows.
void display_side_handoff(unsigned char* panel3) {
    Manager& m = manager();
    WindowTable& t = *m.table;
    GlobalArea& g = t.global;
    // The whole table is searched, not just up to the high-water mark, because all of it is
    // cleared below. Closed cells do not count as in use.
    bool in_use = std::any_of(std::begin(t.cells), std::end(t.cells), [](const Cell& c) {
        return c.window_kind != kind::kFree && c.window_kind != kind::kClosed;
    });
    if (in_use) {
        trace_line(">Unknown action:", {name_of(m.items.p1->panel_name), m.items.p1->working_set.get()});
        return;
    }
    take_session(g, "C", panel3);
    // The hand-off names the count and the table; their addresses are the
    // process's own and never cross to the caller.
    std::memset(m.items.p2, 0, kHandOffSize);
    std::memcpy(m.items.p2 + 4, "0200", 4);
    std::memset(t.cells, 0, sizeof t.cells);
}

// Action 41: the application side of a remote session. Its first panel call
// travels with action code 1.
void application_side_handoff(unsigned char* request_block) {
    Manager& m = manager();
    GlobalArea& g = m.table->global;
    take_session(g, "S", request_block);
    // The code is changed in the caller's own panel 1, so the call that follows with the same
    // record is a Display/Return. The current request keeps its code in m.action.
    m.items.p1->action.set(panel::kActionDisplayReturn);
}

}  // namespace

// Passes the request block as the third item of an ordinary call. The flag is up only during that
// call, which is how window_manager tells the remote set-up from an application that sends the
// same action.
void start_application_side(const Items& items, void* request_block) {
    Manager& m = manager();
    m.remote_set_up = true;
    window_manager(items.p1, items.p2, static_cast<unsigned char*>(request_block), items.p4, items);
    m.remote_set_up = false;
}

Manager& manager() {
    static Manager m;
    if (m.table == nullptr) {
        // Nothing that runs before this assignment may call manager(): the table would still be
        // null and a second one would be started.
        m.table = make_table();
        trace::init_control_record(m.trace, "QV_32L", "326", trace::library_stamp(), "326 ");
        std::memset(&m.box, 0, sizeof m.box);
        std::memset(&m.api, 0, sizeof m.api);
        m.line.blank();
    }
    return m;
}

WindowTable* window_table() { return manager().table; }

// Puts the state back to that before a first call. The class names and brushes are left alone
// because only make_table writes them, and the role is set again because the clearing has wiped
// it. Open windows are not destroyed.
void reset_manager_for_testing() {
    Manager& m = manager();
    WindowTable* t = m.table;
    std::memset(t->cells, 0, sizeof t->cells);
    t->high_water.set(0);
    std::memset(&t->global, 0, sizeof t->global);
    t->global.session_role.set("L");
    for (ClassRow& row : t->classes) row.registered.set("N");
    m.first_call = true;
    m.second_copy = false;
    m.timer_id = 0;
    m.current = PanelRecord{};
    m.previous = PanelRecord{};
    trace::init_control_record(m.trace, "QV_32L", "326", trace::library_stamp(), "326 ");
}

// A number out of range is moved to the nearest cell, so 0 gives cell 1, which is MAIN. This keeps
// the access inside the table but does not report a wrong number, so callers test for 0
// themselves.
Cell& cell(int number) { return manager().table->cells[std::clamp(number, 1, kCellCount) - 1]; }
GlobalArea& global() { return manager().table->global; }
bool cell_has_window(const Cell& c) { return c.window.get() != 0; }
std::string name_of(const Text<8>& name) { return std::string(name.view()); }
// Reads the second item of the request in hand, so the reference is good only after window_manager
// has stored that pointer and while the caller's record exists.
const panel::Panel2Header& header() { return record_at<panel::Panel2Header>(manager().panel2); }
bool is_sheet_type(int16_t type) { return type == panel::kPanelSheet || type == panel::kPanelEditorSheet; }

// Takes one request through its fixed order: store the items, settle a second copy or a hand-off,
// clear closed cells, find the current panel, then start the run time or carry out the action. The
// hand-offs are the only ways out that skip return_to_application.
void window_manager(panel::Panel1* p1, unsigned char* p2, unsigned char* p3, unsigned char* p4, const Items& sizes) {
    Manager& m = manager();
    m.items = sizes;
    // The sizes come in with the record, and the four explicit pointers then replace whatever
    // pointers it carried.
    m.items.p1 = p1;
    m.items.p2 = p2;
    m.items.p3 = p3;
    m.items.p4 = p4;
    m.panel2 = p2;
    m.action = p1->action.get();
    // The first call of a run registers the trace first, so that its
    // request is traced like every other.
    if (m.first_call && !m.second_copy) register_trace();
    trace_line(":Entering QV32");
    // A second copy of the program is told to close before any run state is touched.
    if (m.second_copy) {
        p1->event.set(panel::kEventAppClose);
        return_to_application();
        return;
    }
    GlobalArea& g = global();
    if (m.first_call) {
        // An application's own action 41 gets no request-block role: only the
        // remote session's set-up may name one.
        reset_run_state();
    }
    if (m.action == panel::kActionRemoteAppSide && m.remote_set_up) {
        application_side_handoff(p3);
        return;
    }
    if (m.action == panel::kActionRemoteDisplaySide) {
        display_side_handoff(p3);
        return;
    }
    WindowTable& t = *m.table;
    for (int n = 1; n <= t.high_water.get(); ++n)
        if (cell(n).window_kind == kind::kClosed) std::memset(&cell(n), 0, sizeof(Cell));
    request_check();
    trace_current("Current:(SOJ) (Name/Set/Cell/hWnd)");
    if (m.action == panel::kActionChangeLanguage || m.first_call)
        g.language.set(static_cast<int16_t>(p1->language.get() - 1));
    if (m.first_call) {
        // A failed start still goes back through the normal return, without an event loop.
        if (!start_run_time()) {
            return_to_application();
            return;
        }
        // A Close as the first call closes the MAIN it has just shown; the
        // return then shuts the run time down for the next call to start.
        if (m.action == panel::kActionClose) {
            close_panel(1);
            p1->window.set(0);
        }
        purge();
        if (m.action == panel::kActionDisplay) event_loop();
        return_to_application();
        return;
    }
    p1->event.set(0);
    purge();
    // The request's own panel is entered as the event's panel first, so the fields are filled even
    // when the action causes no event.
    p1->event_panel_name.set(p1->panel_name.view());
    p1->event_working_set.set(p1->working_set.get());
    const char* name = action_name(m.action);
    char digits[8];
    // A 16-bit code needs six characters at most, as in -32768, so eight bytes hold it with its
    // NUL.
    std::snprintf(digits, sizeof digits, "%04d", m.action);
    trace_line("Request:       (Act/Name/Set/hWnd)",
               {name ? name : digits, name_of(p1->panel_name), p1->working_set.get(), hex(p1->window.get())});
    trace_current("Current:(SOJ) (Name/Set/Cell/hWnd)");
    carry_out_action();
    purge();
    return_to_application();
}

}  // namespace qv::wm
