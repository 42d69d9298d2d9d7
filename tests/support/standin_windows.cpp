// The stand-in frame and panel window procedures (see standin_windows.h).
#include "tests/support/standin_windows.h"

#include <cstring>
#include <string>

#include "qvplat/controls.h"
#include "qvplat/menu.h"
#include "qvplat/window.h"
#include "runtime/common/panel_records.h"
#include "runtime/common/window_table.h"
#include "runtime/manager/procedures.h"
#include "runtime/panel/panel_definition.h"

namespace qvtest {

namespace {

using qv::wm::Cell;
using qv::wm::GlobalArea;

constexpr win::UINT kExitCommand = 1;
constexpr int kFirstControlId = 100;

Cell* cell_at(win::HWND window, int index) {
    auto address = static_cast<uint32_t>(win::GetWindowLongA(window, index));
    return reinterpret_cast<Cell*>(static_cast<uintptr_t>(address));
}

// The panel window's rule: a new event waits behind a pending one.
void record_event(Cell& cell, win::HWND window, int16_t event, int16_t type) {
    GlobalArea& g = *cell.global_area.get<GlobalArea>();
    qv::wm::PendingEvent& p = g.pending;
    if (p.message.get() != 0) return;
    p.window.set(window);
    p.message.set(qv::wm::WM_USER_RETURN_EVENT);
    p.event.set(event);
    p.event_type.set(type);
    p.cell.set(cell.cell_number.get());
    p.working_set.set(cell.working_set.get());
}

win::LRESULT main_window(win::HWND window, win::UINT message, win::WPARAM wparam, win::LPARAM lparam) {
    switch (message) {
        case win::WM_CREATE: {
            const auto& create = *reinterpret_cast<const win::CREATESTRUCT*>(lparam);
            auto* cell = reinterpret_cast<Cell*>(static_cast<uintptr_t>(create.lpCreateParams.get()));
            win::SetWindowLongA(window, win::GWL_USERDATA, static_cast<int32_t>(create.lpCreateParams.get()));
            cell->window_kind = qv::wm::kind::kMainWindow;
            cell->window.set(window);
            win::HMENU bar = win::CreateMenu();
            win::HMENU file = win::CreatePopupMenu();
            win::AppendMenuA(file, 0, kExitCommand, "E&xit");
            win::AppendMenuA(bar, 0x10, file, "&File");
            win::SetMenu(window, bar);
            return 0;
        }
        case win::WM_COMMAND:
            if ((wparam & 0xFFFF) == kExitCommand) {
                if (Cell* cell = cell_at(window, win::GWL_USERDATA)) record_event(*cell, window, 8010, 2);
                return 0;
            }
            break;
        case win::WM_SYSCOMMAND:
            if ((wparam & 0xFFF0) == win::SC_CLOSE) {
                if (Cell* cell = cell_at(window, win::GWL_USERDATA)) record_event(*cell, window, 8010, 1);
                return 0;
            }
            break;
        case win::WM_ACTIVATEAPP:
            if (Cell* cell = cell_at(window, win::GWL_USERDATA))
                cell->global_area.get<GlobalArea>()->activity.set(wparam ? "A" : "I");
            break;
        case qv::wm::WM_USER_GETMUTEXHWND:
            if (Cell* cell = cell_at(window, win::GWL_USERDATA)) {
                GlobalArea& g = *cell->global_area.get<GlobalArea>();
                if (g.atom.get() != 0 && static_cast<uint32_t>(lparam) == g.atom.get()) return static_cast<win::LRESULT>(window);
            }
            return 0;
        default:
            break;
    }
    return win::DefWindowProcA(window, message, wparam, lparam);
}

win::LRESULT plain_window(win::HWND window, win::UINT message, win::WPARAM wparam, win::LPARAM lparam) {
    return win::DefWindowProcA(window, message, wparam, lparam);
}

struct Controls {
    const qv::panel::Panel2Header* header;
    const qv::panel::ControlEntry* entries;
    int count;
};

Controls controls_of(const Cell& cell) {
    auto* p2 = cell.panel2.get<unsigned char>();
    const auto& h = qv::record_at<qv::panel::Panel2Header>(p2);
    int count = h.control_table.get() > 0 ? h.control_count.get() : 0;
    return {&h, reinterpret_cast<const qv::panel::ControlEntry*>(p2 + h.control_table.get()), count};
}

std::string value_of(const Cell& cell, const qv::panel::ControlEntry& e) {
    auto* p4 = cell.panel4.get<char>();
    std::string value(p4 + e.data_position.get() - 1, static_cast<size_t>(e.data_length.get()));
    value.erase(value.find_last_not_of(' ') + 1);
    return value;
}

void load_edits(win::HWND dialog, const Cell& cell) {
    Controls c = controls_of(cell);
    for (int i = 0; i < c.count; ++i)
        if (c.entries[i].type.get() == qv::panel::kControlEdit && c.entries[i].data_position.get() > 0)
            win::SetDlgItemTextA(dialog, kFirstControlId + i + 1, value_of(cell, c.entries[i]).c_str());
}

void store_edits(win::HWND dialog, const Cell& cell) {
    Controls c = controls_of(cell);
    auto* p4 = cell.panel4.get<char>();
    for (int i = 0; i < c.count; ++i) {
        const qv::panel::ControlEntry& e = c.entries[i];
        if (e.type.get() != qv::panel::kControlEdit || e.data_position.get() <= 0) continue;
        char text[1024] = {};
        win::GetDlgItemTextA(dialog, kFirstControlId + i + 1, text, sizeof text);
        size_t length = static_cast<size_t>(e.data_length.get());
        std::memset(p4 + e.data_position.get() - 1, ' ', length);
        std::memcpy(p4 + e.data_position.get() - 1, text, std::min(length, std::strlen(text)));
    }
}

void create_controls(win::HWND dialog, Cell& cell) {
    Controls c = controls_of(cell);
    auto* p1 = cell.panel1.get<unsigned char>();
    size_t p1_size = static_cast<size_t>(c.header->panel1_length.get());
    size_t p2_size = c.header->total_length.get();
    win::HWND first_edit = 0;
    for (int i = 0; i < c.count; ++i) {
        const qv::panel::ControlEntry& e = c.entries[i];
        win::RECT r{};
        r.left.set(e.x.get());
        r.top.set(e.y.get());
        r.right.set(e.x.get() + e.width.get());
        r.bottom.set(e.y.get() + e.height.get());
        win::MapDialogRect(dialog, &r);
        std::string label = qv::panel::panel_string(0, qv::panel::kStringControlLabel, i + 1, {p1, p1_size},
                                                    {cell.panel2.get<unsigned char>(), p2_size});
        const char* klass = "Static";
        win::DWORD style = win::WS_CHILD | win::WS_VISIBLE;
        if (e.type.get() == qv::panel::kControlEdit) {
            klass = "Edit";
            style |= win::WS_BORDER | win::WS_TABSTOP | win::ES_AUTOHSCROLL;
            label.clear();
        } else if (e.type.get() == qv::panel::kControlPushButton) {
            klass = "Button";
            style |= win::WS_TABSTOP | win::BS_PUSHBUTTON;
        }
        win::HWND control = win::CreateWindowExA(0, klass, label.c_str(), style, r.left.get(), r.top.get(),
                                                 r.right.get() - r.left.get(), r.bottom.get() - r.top.get(), dialog,
                                                 static_cast<win::HMENU>(kFirstControlId + i + 1), 0, nullptr);
        if (e.type.get() == qv::panel::kControlEdit && first_edit == 0) first_edit = control;
    }
    cell.control_count.set(static_cast<uint32_t>(c.count));
    load_edits(dialog, cell);
    if (first_edit != 0) win::SetFocus(first_edit);
}

win::LRESULT panel_window(win::HWND dialog, win::UINT message, win::WPARAM wparam, win::LPARAM lparam) {
    switch (message) {
        case win::WM_INITDIALOG: {
            auto* cell = reinterpret_cast<Cell*>(static_cast<uintptr_t>(lparam));
            win::SetWindowLongA(dialog, win::DWL_USER, static_cast<int32_t>(lparam));
            cell->window_kind = qv::wm::kind::kDialog;
            cell->window.set(dialog);
            cell->owner_window.set(win::GetParent(dialog));
            create_controls(dialog, *cell);
            return 0;
        }
        case win::WM_COMMAND: {
            Cell* cell = cell_at(dialog, win::DWL_USER);
            int id = static_cast<int>(wparam & 0xFFFF) - kFirstControlId - 1;
            if (cell == nullptr || (wparam >> 16) != win::BN_CLICKED) return 0;
            Controls c = controls_of(*cell);
            if (id < 0 || id >= c.count || c.entries[id].type.get() != qv::panel::kControlPushButton) return 0;
            store_edits(dialog, *cell);
            record_event(*cell, dialog, c.entries[id].menu_number.get(), 5);
            return 1;
        }
        case qv::wm::WM_USER_PANEL_UPDATE:
            if (Cell* cell = cell_at(dialog, win::DWL_USER)) load_edits(dialog, *cell);
            return 1;
        default:
            return 0;
    }
}

}  // namespace

void install_standin_windows() {
    qv::wm::set_class_procedure("QV_02P", &main_window);
    qv::wm::set_class_procedure("QV_03P", &plain_window);
    qv::wm::set_class_procedure("QV_04P", &plain_window);
    qv::wm::set_class_procedure("QV_20P", &panel_window);
}

}  // namespace qvtest
