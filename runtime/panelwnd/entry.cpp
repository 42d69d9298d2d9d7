// QV_20P, the window and dialog procedure of every panel window: the cell
// found through the window, the checks of the cell and the panel items, the
// nesting counter, the message trace and the dispatch table.
#include <cstring>

#include "qvplat/controls.h"
#include "qvplat/files.h"
#include "qvplat/memory.h"
#include "qvplat/menu.h"
#include "qvplat/window.h"
#include "runtime/common/export.h"
#include "runtime/common/sheet_records.h"
#include "runtime/panelwnd/panel_window.h"

namespace qv::panelwnd {

namespace {

constexpr int kDialogUserLong = 8;

Cell* cell_at(win::HWND window, int index) {
    auto address = static_cast<uint32_t>(win::GetWindowLongA(window, index));
    return reinterpret_cast<Cell*>(static_cast<uintptr_t>(address));
}

bool readable(const void* address, size_t size) {
    return address != nullptr && !win::IsBadReadPtr(address, size);
}

// The item addresses and length last found readable, per cell: probing the
// process's mappings costs a file read, so it is done again only when the
// cell names other items.
struct CheckedItems {
    const void* p1 = nullptr;
    const void* p2 = nullptr;
    const void* p3 = nullptr;
    const void* p4 = nullptr;
    int32_t length4 = -1;
    bool operator==(const CheckedItems&) const = default;
};

// The items last checked for `cell` when it is one of the window table's
// cells or a page cell of the property-sheet module, at its start; null for
// any other address.
CheckedItems* last_checked(const Cell* cell) {
    thread_local CheckedItems checked[wm::kCellCount];
    thread_local CheckedItems checked_pages[wm::kPageCellCount];
    // The manager makes its table once and keeps it for the process.
    static wm::WindowTable* table = nullptr;
    if (table == nullptr) table = wm::window_table();
    if (table == nullptr) return nullptr;
    auto at = reinterpret_cast<uintptr_t>(cell);
    auto first = reinterpret_cast<uintptr_t>(&table->cells[0]);
    if (at >= first && at < first + sizeof table->cells && (at - first) % sizeof(Cell) == 0)
        return &checked[(at - first) / sizeof(Cell)];
    if (int page = wm::page_cell_number(cell); page != 0) return &checked_pages[page - 1];
    return nullptr;
}

// The cell of the procedure call in hand, when its check found everything in
// order: a call nested in it for the same window (a notification the control
// sends while QV_20S hands it a message) takes it without a second check.
// Nothing changes a window's cell or its items while a message is handled.
struct CellInHand {
    win::HWND window = 0;
    Cell* cell = nullptr;
};
thread_local CellInHand in_hand;

// Steps 2 to 5: the cell and its items. Returns the cell, or null when the
// message has no cell (none found, not a cell of the table, or the names
// differ); `clean`: the check found the items readable and the names equal.
Cell* fully_checked_cell(win::HWND window, bool& clean) {
    clean = false;
    Cell* cell = cell_at(window, kDialogUserLong);
    if (cell == nullptr) cell = cell_at(window, win::GWL_USERDATA);
    if (cell == nullptr) return nullptr;
    CheckedItems* checked = last_checked(cell);
    if (checked == nullptr) {
        trace(">>>>> Window Extra Is Invalid!!!");
        return nullptr;
    }
    auto* p1 = cell->panel1.get<unsigned char>();
    CheckedItems now{p1, cell->panel2.get(), cell->panel3.get(), cell->panel4.get(), cell->panel4_copy_length.get()};
    CheckedItems& before = *checked;
    bool probe = !(now == before);
    bool valid = true;
    auto invalid = [&](const void* address, size_t size, const char* text) {
        if (!probe || readable(address, size)) return;
        cell->hot_state.set("I");
        valid = false;
        trace(text);
    };
    invalid(p1, 150, ">> Panel-1 Is Invalid!!!");
    bool name_ok = true;
    if (valid && cell->hot_state.bytes[0] != 'I' && std::memcmp(p1, cell->panel_name.bytes, 8) != 0) {
        cell->hot_state.set("I");
        name_ok = false;
        trace(">> Panel NAME mismatch!!! (P1/WG-)", {std::string_view(reinterpret_cast<char*>(p1), 8),
                                                     cell->panel_name.view()});
    }
    invalid(now.p2, 180, ">>>>> Panel-2 Is Invalid!!!");
    invalid(now.p3, 1, ">>>>> Panel-3 Is Invalid!!!");
    invalid(now.p4, static_cast<size_t>(now.length4 > 0 ? now.length4 : 1), ">>>>> Panel-4 Is Invalid!!!");
    if (probe) before = valid ? now : CheckedItems{};
    clean = valid && name_ok;
    return name_ok ? cell : nullptr;
}

Cell* checked_cell(win::HWND window, bool& clean) {
    const CellInHand& hand = in_hand;
    if (window != 0 && window == hand.window) {
        clean = true;
        return hand.cell;
    }
    return fully_checked_cell(window, clean);
}

bool cancelled(const Cell& cell) {
    char s = static_cast<char>(cell.hot_state.bytes[0]);
    return s == 'C' || s == 'I';
}

void set_panel1_event(Message& m, int16_t event) {
    Items items = items_of(*m.cell);
    items.control_record().event.set(event);
}

void focus_event(Message& m, const char* text) {
    trace(text, {name_of(*m.cell), panel::kEventFocus, "(KillFocus)"});
    record_event(*m.cell, m.window, panel::kEventFocus, wm::kTypeInternal);
}

void mdi_set_menu(Message& m, win::HMENU menu, win::HMENU window_menu) {
    win::SendMessageA(m.global->mdi_client.get(), 0x0230, menu, static_cast<win::LPARAM>(window_menu));
    win::DrawMenuBar(m.global->main_window.get());
}

void activate_app(Message& m) {
    if (m.wparam == 0) {
        m.global->deactivated_window.set(m.window);
        m.global->activity.set("I");
    } else {
        m.global->activity.set("A");
        if (m.global->main_window.get() != 0)
            win::SetWindowPos(m.global->main_window.get(), 0, 0, 0, m.cell->max_width.get(),
                              m.cell->max_height.get(), 0x0001 | 0x0002 | 0x0010 | 0x0020);
    }
    default_processing(m);
}

void mdi_activate(Message& m) {
    if (static_cast<win::HWND>(m.lparam) == m.window) {
        if (m.cell->menu.get() != 0 && win::IsMenu(m.cell->menu.get()))
            win::SendMessageA(m.global->mdi_client.get(), 0x0230, m.cell->menu.get(),
                              static_cast<win::LPARAM>(m.cell->window_menu.get()));
        set_panel1_event(m, panel::kEventNull);
        win::DrawMenuBar(m.global->main_window.get());
    } else {
        win::SendMessageA(m.global->mdi_client.get(), 0x0230, m.global->main_menu.get(), 0);
        focus_event(m, "Posting event(1)     (Panel/Event)");
        win::DrawMenuBar(m.global->main_window.get());
    }
    default_processing(m);
}

void nc_activate(Message& m) {
    Items items = items_of(*m.cell);
    if (m.wparam != 0) {
        items.control_record().event.set(panel::kEventNull);
        m.global->focus_panel.set(items.control_record().panel_name.view());
        m.global->focus_working_set.set(m.cell->working_set.get());
        trace("Activate:   (Panel/Set/hWnd/Event)",
              {name_of(*m.cell), m.cell->working_set.get(), static_cast<int32_t>(m.window), "(SetFocus)"});
    } else {
        m.cell->returned_mark.set(" ");
        focus_event(m, "Posting event(3)(Panel/hWnd/Event)");
    }
    default_processing(m);
}

void window_moved(Message& m) {
    if (m.cell->panel_type.get() == panel::kPanelPopup) {
        win::RECT r{};
        win::GetWindowRect(m.window, &r);
        Items items = items_of(*m.cell);
        if (items.size1 >= sizeof(panel::Panel1)) {
            items.control_record().window_x.set(r.left.get());
            items.control_record().window_y.set(r.top.get());
        } else {
            trace("Position outside Panel-1", {static_cast<int32_t>(items.size1)});
        }
        m.cell->window_x.set(r.left.get());
        m.cell->window_y.set(r.top.get());
    }
    default_processing(m);
}

// An editor panel's window in an MDI frame is no dialog, so nothing hands
// the focus it gets on to a control: it passes it on itself, as a dialog
// does, to the control that had it last, else to the first that takes Tab.
// Keys typed then reach a field, not the window.
void pass_focus_to_field(Message& m) {
    if (m.cell == nullptr || m.cell->window_kind != qv::wm::kind::kMdiChild || win::GetFocus() != m.window) return;
    auto to = static_cast<win::HWND>(m.cell->focus_window.get());
    if (to == 0 || win::GetParent(to) != m.window || !win::IsWindowEnabled(to) || !win::IsWindowVisible(to))
        to = win::GetNextDlgTabItem(m.window, 0, 0);
    if (to != 0 && to != m.window) win::SetFocus(to);
}

// Handlers that run without the cell checks of the others.
bool unchecked_handler(Message& m) {
    switch (m.message) {
        case win::WM_NCCREATE:
            attach_window(m);
            default_processing(m);
            if (m.cell == nullptr) m.result = win::DefWindowProcA(m.window, m.message, m.wparam, m.lparam);
            return true;
        case win::WM_CREATE:
            if (m.cell == nullptr) attach_window(m);
            if (m.cell != nullptr) set_up_window(m);
            return true;
        case win::WM_INITDIALOG:
            set_up_dialog(m);
            return true;
        case 0x0085: case 0x0083: case 0x0047:
            default_processing(m);
            return true;
        case 0x0007:
            default_processing(m);
            pass_focus_to_field(m);
            return true;
        case win::WM_DESTROY:
            if (m.cell != nullptr) tear_down(m);
            return true;
        case win::WM_NCDESTROY:
            if (m.cell != nullptr) tear_down_last(m);
            return true;
        case win::WM_MOVE:
            if (m.cell != nullptr) window_moved(m);
            else default_processing(m);
            return true;
        default:
            return false;
    }
}

void dispatch(Message& m) {
    if (unchecked_handler(m)) return;
    if (m.cell == nullptr || cancelled(*m.cell)) {
        default_processing(m);
        return;
    }
    Cell& c = *m.cell;
    switch (m.message) {
        case win::WM_ACTIVATEAPP: activate_app(m); return;
        case win::WM_COMMAND: command(m); return;
        case win::WM_NOTIFY: notify(m); return;
        case 0x0133: case 0x0134:
            control_colour(m, m.global->edit_brush.get(), 5);
            return;
        case 0x0135: case 0x0138:
            control_colour(m, m.global->button_brush.get(), 15);
            return;
        case 0x0136: dialog_background(m); return;
        case win::WM_CONTEXTMENU: context_menu(m); return;
        case 0x0028: focus_returned(m); return;
        case 0x0222: mdi_activate(m); return;
        case 0x0022:
            if (c.menu.get() != 0 && win::IsMenu(c.menu.get())) mdi_set_menu(m, c.menu.get(), c.window_menu.get());
            default_processing(m);
            return;
        case 0x0024: min_max_info(m); return;
        case 0x0046:
            if (c.panel_type.get() != panel::kPanelBase && c.panel_type.get() != panel::kPanelEmbedded)
                keep_within_size_limit(m);
            else
                default_processing(m);
            return;
        case win::WM_SETFONT:
            trace("Saving font                (hFont)", {static_cast<int32_t>(m.wparam)});
            c.panel_font.set(m.wparam);
            default_processing(m);
            return;
        case win::WM_KEYDOWN:
            if (c.accelerator_mark.bytes[0] == 'A') accelerator_check(m, m.wparam, false);
            else default_processing(m);
            return;
        case win::WM_SYSKEYDOWN:
            // F10 comes as a system key without Alt (context bit 29 clear).
            if (c.accelerator_mark.bytes[0] == 'A') accelerator_check(m, m.wparam, (m.lparam & (1 << 29)) != 0);
            else default_processing(m);
            return;
        case 0x0053:
            if (m.global->help_type.view() == std::string_view("\0\0\0", 3)) {
                default_processing(m);
            } else {
                trace("Posting QVID-HELPKEY (Panel/Event)", {name_of(c), panel::kEventHelpKey, "(Help)"});
                record_event(c, m.window, panel::kEventHelpKey, wm::kTypeInternal);
            }
            return;
        case win::WM_SYSCOMMAND: system_command(m); return;
        case win::WM_SIZE:
            if (c.panel_type.get() != panel::kPanelBase && c.panel_type.get() != panel::kPanelEmbedded)
                size_scroll_bars(m);
            move_status_bar(m);
            default_processing(m);
            return;
        case win::WM_VSCROLL: scroll(m, true); return;
        case win::WM_HSCROLL: scroll(m, false); return;
        case win::WM_MOUSEACTIVATE: m.result = 1; return;
        case win::WM_NCACTIVATE: nc_activate(m); return;
        case win::WM_ACTIVATE: activate(m); return;
        case wm::WM_USER_PANEL_UPDATE: panel_update(m); return;
        case wm::WM_USER_MAIN_MENU_EV:
            c.focus_origin.set("P");
            trace("Menu event (Focus via program");
            m.result = 0;
            return;
        case wm::WM_USER_CONTROL_CMD: control_command_request(m); return;
        case wm::WM_USER_MENU_UPDATE:
            rebuild_window_menu(m);
            m.result = 0;
            return;
        case wm::WM_USER_FORCE_POST:
            set_panel1_event(m, panel::kEventNull);
            focus_event(m, "Posting event(4)     (Panel/Event)");
            return;
        case wm::WM_USER_DISABLE_HOT:
            c.hot_state.set("3");
            trace("Disable Hot events");
            return;
        case wm::WM_USER_ENABLE_HOT:
            c.hot_state.set("H");
            trace("ENable Hot events USER-ENABLE-HOT");
            return;
        default:
            default_processing(m);
            return;
    }
}

// The nesting digits: two characters "00" to "99" counted up on entry and
// down on return (anything else counts as 0), written with one 16-bit store
// that the trace name then reads back whole; they name the trace lines.
void set_nesting(char* d, char tens, char ones) {
    auto digits = static_cast<uint16_t>(static_cast<unsigned char>(tens) | (static_cast<unsigned char>(ones) << 8));
    std::memcpy(d, &digits, 2);
    set_trace_depth(d);
}

bool is_digit(char ch) { return ch >= '0' && ch <= '9'; }

}  // namespace

void raise_nesting(unsigned char* digits) {
    char* d = reinterpret_cast<char*>(digits);
    if (!is_digit(d[0]) || !is_digit(d[1])) return set_nesting(d, '0', '1');
    if (d[1] != '9') return set_nesting(d, d[0], static_cast<char>(d[1] + 1));
    set_nesting(d, d[0] == '9' ? '0' : static_cast<char>(d[0] + 1), '0');   // 99 wraps to 00
}

void lower_nesting(unsigned char* digits) {
    char* d = reinterpret_cast<char*>(digits);
    if (!is_digit(d[0]) || !is_digit(d[1]) || (d[0] == '0' && d[1] == '0')) return set_nesting(d, '0', '0');
    if (d[1] != '0') return set_nesting(d, d[0], static_cast<char>(d[1] - 1));
    set_nesting(d, static_cast<char>(d[0] - 1), '9');
}

Cell* panel_cell(win::HWND panel_window, bool& clean) { return checked_cell(panel_window, clean); }

CellScope::CellScope(win::HWND window, Cell* cell, bool clean) : window_(in_hand.window), cell_(in_hand.cell) {
    if (cell != nullptr && clean) in_hand = {window, cell};
}

CellScope::~CellScope() { in_hand = {window_, cell_}; }

win::LRESULT window_procedure(win::HWND window, win::UINT message, win::WPARAM wparam, win::LPARAM lparam) {
    TraceScope scope(TraceProgram::kPanel);
    if (message == win::WM_NCCREATE || message == win::WM_INITDIALOG) register_trace_program(TraceProgram::kPanel);
    Message m;
    m.window = window;
    m.message = message;
    m.wparam = wparam;
    m.lparam = lparam;
    bool clean = false;
    m.cell = checked_cell(window, clean);
    CellScope hand(window, m.cell, clean);
    wm::ClassSettings* settings = nullptr;
    if (m.cell != nullptr) {
        settings = m.cell->class_settings.get<wm::ClassSettings>();
        m.global = m.cell->global_area.get<GlobalArea>();
        if (settings != nullptr) raise_nesting(reinterpret_cast<unsigned char*>(settings->nesting.bytes));
        if (m.global != nullptr) store_message_time(*m.global);
    }
    trace_message(m);
    if (m.cell != nullptr && m.global != nullptr) {
        Cell& c = *m.cell;
        if (c.hot_state.bytes[0] == 'I') {
            c.hot_state.set("C");
            record_cancel(c, window);
        } else if (c.dcell.get() == 0 && c.working_set.get() == 1) {
            std::memcpy(m.global->base_panel_name.bytes, c.panel1.get<unsigned char>(), 8);
        }
    } else {
        m.cell = nullptr;
    }
    dispatch(m);
    if (settings != nullptr) lower_nesting(reinterpret_cast<unsigned char*>(settings->nesting.bytes));
    return m.result;
}

}  // namespace qv::panelwnd

extern "C" win::LRESULT QV_20P(win::HWND window, win::UINT message, win::WPARAM wparam, win::LPARAM lparam) {
    return qv::panelwnd::window_procedure(window, message, wparam, lparam);
}
