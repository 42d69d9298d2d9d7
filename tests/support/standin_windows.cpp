// The stand-in frame and panel window procedures (see standin_windows.h).
#include "tests/support/standin_windows.h"

#include "qvplat/menu.h"
#include "qvplat/window.h"
#include "runtime/common/panel_records.h"
#include "runtime/common/window_table.h"
#include "runtime/manager/procedures.h"

namespace qvtest {

namespace {

using qv::wm::Cell;
using qv::wm::GlobalArea;

constexpr win::UINT kExitCommand = 1;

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

}  // namespace

void install_standin_windows() {
    qv::wm::set_class_procedure("QV_02P", &main_window);
    qv::wm::set_class_procedure("QV_03P", &plain_window);
    qv::wm::set_class_procedure("QV_04P", &plain_window);
}

}  // namespace qvtest
