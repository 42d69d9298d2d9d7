// QV_01P, the MDI frame: the outer window of an application whose MAIN panel
// is an MDI Main panel. It owns the MDI client with the MDI Child panels,
// the menu bar, toolbar and status bar, turns the user's requests on the
// frame into events posted to the event loop, arranges the children, shows
// Panel-1's messages and keeps its placement.
#include "qvplat/controls.h"
#include "qvplat/image.h"
#include "qvplat/memory.h"
#include "qvplat/menu.h"
#include "qvplat/window.h"
#include "runtime/frames/frame.h"
#include "runtime/panel/panel_definition.h"

namespace qv::frames {

namespace {

constexpr uint32_t kFirstChildId = 100;
constexpr uint32_t MDITILE_VERTICAL = 0, MDITILE_HORIZONTAL = 1;
constexpr uint32_t kZeroInit = 0x40;
constexpr std::string_view kAllocateTrace = "SB:Allocate statusbar usage";

void create(Frame& f) {
    if (!attach_created_frame(f, wm::kind::kMdiFrame)) return;
    GlobalArea& g = *f.global;
    Cell& c = *f.cell;
    build_menu_bar(f, "Creating SUB menu");
    win::SetMenu(f.window, c.menu.get());
    g.main_menu.set(c.menu.get());
    create_toolbar(f);
    create_status_bar(f, StatusHeight::kClient);
    show_message(f, kAllocateTrace);
    // The creation record goes to the window system by a 32-bit address.
    win::HANDLE block = win::GlobalAlloc(kZeroInit, sizeof(win::CLIENTCREATESTRUCT));
    auto* client = reinterpret_cast<win::CLIENTCREATESTRUCT*>(static_cast<uintptr_t>(win::GlobalLock(block)));
    win::HWND mdi = 0;
    if (client != nullptr) {
        client->idFirstChild.set(kFirstChildId);
        mdi = win::CreateWindowExA(win::WS_EX_CLIENTEDGE, "MDICLIENT", nullptr,
                                   win::WS_CHILD | win::WS_CLIPCHILDREN | win::WS_VSCROLL | win::WS_HSCROLL |
                                       win::WS_VISIBLE,
                                   0, 0, 0, 0, f.window, 0, g.instance.get(), client);
        win::GlobalUnlock(block);
    }
    win::GlobalFree(block);
    g.mdi_client.set(mdi);
    restore_placement(f);
}

void size(Frame& f) {
    static constexpr std::string_view kSizeTexts[] = {"", "(SIZE-MINIMIZED)", "(SIZE-MAXIMIZED)", "(SIZE-MAXSHOW)",
                                                      "(SIZE-MAXHIDE)"};
    if (f.wparam >= 1 && f.wparam <= 4) trace(f, kSizeTexts[f.wparam], {static_cast<int32_t>(f.wparam)});
    if (!f.usable()) {
        default_processing(f);
        return;
    }
    GlobalArea& g = *f.global;
    move_status_bar(f);
    size_toolbar(f);
    if (g.mdi_client.get() != 0) {
        int32_t top = g.toolbar_height.get() + 1;
        auto width = static_cast<int32_t>(f.lparam & 0xFFFF);
        auto height = static_cast<int32_t>((f.lparam >> 16) & 0xFFFF) - top - g.status_bar_height.get();
        win::MoveWindow(g.mdi_client.get(), 0, top, width, height, 1);
    }
    f.result = 0;
}

void force_post_to_active_child(Frame& f) {
    win::HWND client = f.global->mdi_client.get();
    if (client == 0) return;
    auto child = static_cast<win::HWND>(win::SendMessageA(client, win::WM_MDIGETACTIVE, 0, 0));
    if (child != 0 && win::IsWindow(child)) win::SendMessageA(child, wm::WM_USER_FORCE_POST, 0, 0);
}

// An MDI window command as a menu item carries its number + 10000; both
// forms arrange the children.
bool mdi_command(Frame& f, uint32_t id) {
    uint32_t command = id > static_cast<uint32_t>(kMenuCommandBase) ? id - kMenuCommandBase : id;
    win::HWND client = f.global->mdi_client.get();
    switch (command) {
        case panel::kEventMdiCascade:
            trace(f, "QVID-CASCADE");
            win::SendMessageA(client, win::WM_MDICASCADE, 0, 0);
            return true;
        case panel::kEventMdiTileHorizontal:
            trace(f, "QVID-TILEHORIZONTAL");
            win::SendMessageA(client, win::WM_MDITILE, MDITILE_HORIZONTAL, 0);
            return true;
        case panel::kEventMdiTileVertical:
            trace(f, "QVID-TILEVERT");
            win::SendMessageA(client, win::WM_MDITILE, MDITILE_VERTICAL, 0);
            return true;
        case panel::kEventMdiArrangeIcons:
            trace(f, "QVID-ICONARRANGE");
            win::SendMessageA(client, win::WM_MDIICONARRANGE, 0, 0);
            return true;
        default:
            return false;
    }
}

void menu_command(Frame& f) {
    Cell& c = *f.cell;
    auto source = static_cast<win::HWND>(f.lparam);
    if (source != 0 && (source == c.toolbar.get() || source == f.global->toolbar.get())) {
        toolbar_command(f);
        return;
    }
    auto id = static_cast<uint32_t>(f.wparam & 0xFFFF);
    int32_t event = 0;
    int16_t type = wm::kTypeMenu;
    if (mdi_command(f, id)) {
        f.result = 0;
    } else if (id == win::SC_CLOSE) {
        trace(f, "COMMAND-CLOSE");
        emit_event(f, panel::kEventClose, wm::kTypeSysmenu);
        type = 0;
        f.result = 0;
    } else if (id == win::SC_MINIMIZE) {
        trace(f, "COMMAND-MINIMIZE");
        win::SendMessageA(f.window, win::WM_SYSCOMMAND, win::SC_MINIMIZE, 0);
        f.result = 0;
    } else if (id == win::SC_RESTORE) {
        trace(f, "COMMAND-RESTORE");
        win::SendMessageA(f.global->mdi_client.get(), win::WM_MDIRESTORE, f.window, 0);
        default_processing(f);
    } else {
        trace(f, "OTHER (USER) MENU EVENT       (ID)", {static_cast<int32_t>(f.wparam)});
        event = static_cast<int32_t>(id);
        default_processing(f);
    }
    force_post_to_active_child(f);
    if (event > kMenuCommandBase) event -= kMenuCommandBase;
    emit_event(f, event, type);
}

void command(Frame& f) {
    if (!f.usable()) {
        default_processing(f);
        return;
    }
    switch ((f.wparam >> 16) & 0xFFFF) {
        case 0: menu_command(f); return;
        case 1:
            trace(f, "Accelerator");
            default_processing(f);
            return;
        default: {
            trace(f, "Control Notification");
            win::HWND client = f.global->mdi_client.get();
            auto child = client != 0 ? static_cast<win::HWND>(win::SendMessageA(client, win::WM_MDIGETACTIVE, 0, 0)) : 0;
            if (child != 0 && win::IsWindow(child)) win::SendMessageA(child, win::WM_COMMAND, f.wparam, f.lparam);
            default_processing(f);
            return;
        }
    }
}

bool has_mdi_child(const Frame& f) {
    win::HWND client = f.global->mdi_client.get();
    return client != 0 && win::GetWindow(client, win::GW_CHILD) != 0;
}

void close_asked(Frame& f) {
    win::SendMessageA(f.window, win::WM_COMMAND, panel::kEventMdiFrameClose, 0);
    if (has_mdi_child(f))
        f.result = 0;
    else
        default_processing(f);
}

void mdi_closed(Frame& f) {
    Cell& c = *f.cell;
    if (has_mdi_child(f)) {
        win::HWND child = win::GetWindow(f.global->mdi_client.get(), win::GW_CHILD);
        win::SendMessageA(child, wm::WM_USER_FORCE_POST, 0, 0);
        f.result = 0;
        return;
    }
    trace(f, "No open MDI Windows!");
    win::SetActiveWindow(f.window);
    trace(f, "Restore menu (MDIClient/Msg/hMenu)", {"", hex(f.global->mdi_client.get())});
    trace(f, "Restore menu (MDIClient/Msg/hMenu)", {"", "", hex(win::WM_MDISETMENU)});
    trace(f, "Restore menu (MDIClient/Msg/hMenu)", {"", "", "", hex(c.menu.get())});
    win::SetMenu(f.window, c.menu.get());
    win::DrawMenuBar(f.window);
    restore_toolbar(f);
    f.panel1().event.set(panel::kEventNull);
    emit_event(f, panel::kEventFocus, wm::kTypeInternal);
    f.result = 0;
}

void destroyed(Frame& f) {
    GlobalArea& g = *f.global;
    if (g.gdiplus_token.get() != 0) {
        win::GdiplusShutdown(g.gdiplus_token.get());
        g.gdiplus_token.set(0);
    }
    save_placement(f, value_name(f.cell->panel_name));
    default_processing(f);
}

void last_destroyed(Frame& f) {
    Cell& c = *f.cell;
    close_help_and_menu(f, f.window);
    win::PostQuitMessage(0);
    c.window.set(0);
    default_processing(f);
}

void help(Frame& f) {
    if (!f.usable() || f.global->help_type.view() == std::string_view("\0\0\0", 3)) {
        default_processing(f);
        return;
    }
    trace(f, "Posting QVID-HELPKEY (Panel/Event)",
          {std::string_view(f.panel1().panel_name.view()), panel::kEventHelpKey, "(Help)"});
    emit_event(f, panel::kEventHelpKey, wm::kTypeInternal);
}

void panel_update(Frame& f) {
    Items items = f.items();
    std::string title = panel::panel_string(f.global->language.get(), panel::kStringWindowTitle, 1,
                                            panel::ByteView(items.p1, items.size1),
                                            panel::ByteView(items.p2, items.size2));
    win::SetWindowTextA(f.global->main_window.get(), title.c_str());
    show_message(f, kAllocateTrace);
}

void handle(Frame& f) {
    if (f.message == win::WM_CREATE) {
        create(f);
        default_processing(f);
        return;
    }
    // The handlers below that may run after a name mismatch still need a
    // readable cell with readable items.
    bool readable = f.cell != nullptr && f.global != nullptr && f.cell->hot_state.bytes[0] != 'I';
    switch (f.message) {
        case win::WM_ACTIVATEAPP:
            if (f.usable()) f.global->activity.set(f.wparam == 0 ? "I" : "A");
            default_processing(f);
            return;
        case win::WM_NOTIFY:
            if (!f.usable()) break;
            trace_notification(f);
            if (reinterpret_cast<const win::NMHDR*>(f.lparam)->code.get() == static_cast<uint32_t>(-520))
                supply_tooltip(f);
            else
                default_processing(f);
            return;
        case win::WM_SETFOCUS:
            if (f.usable() && f.wparam != 0 && win::IsChild(f.global->main_window.get(), static_cast<win::HWND>(f.wparam))) {
                f.panel1().event.set(panel::kEventNull);
                emit_event(f, panel::kEventFocus, wm::kTypeInternal);
            }
            break;
        case win::WM_SIZE: size(f); return;
        case win::WM_SYSCOMMAND: {
            auto command = static_cast<uint32_t>(f.wparam & 0xFFF0);
            trace_system_command(f, command);
            if (command == win::SC_CLOSE && readable) {
                emit_event(f, panel::kEventAppClose, wm::kTypeSysmenu);
                f.result = 0;
                return;
            }
            break;
        }
        case win::WM_HELP: help(f); return;
        case win::WM_COMMAND: command(f); return;
        case win::WM_CLOSE:
        case win::WM_QUERYENDSESSION:
            if (!readable) break;
            close_asked(f);
            return;
        case win::WM_DESTROY:
            if (!readable) break;
            destroyed(f);
            return;
        case win::WM_NCDESTROY:
            if (f.cell == nullptr || f.global == nullptr) break;
            last_destroyed(f);
            return;
        case wm::WM_USER_PANEL_UPDATE:
            if (!f.usable()) break;
            panel_update(f);
            return;
        case wm::WM_USER_MENU_UPDATE:
            if (!readable) break;
            build_menu_bar(f, "Creating SUB menu");
            if (f.cell->menu.get() != 0) {
                win::SetMenu(f.global->main_window.get(), f.cell->menu.get());
                win::DrawMenuBar(f.global->main_window.get());
            }
            f.result = 0;
            return;
        case wm::WM_USER_MDICLOSED:
            if (!readable) break;
            mdi_closed(f);
            return;
        case wm::WM_USER_RETURN_EVENT:
            if (f.cell != nullptr) f.cell->returned_mark.set("C");
            break;
        default:
            break;
    }
    default_processing(f);
}

}  // namespace

win::LRESULT mdi_frame_procedure(win::HWND window, win::UINT message, win::WPARAM wparam, win::LPARAM lparam) {
    return run_frame(Procedure::kMdiFrame, window, message, wparam, lparam, &handle);
}

}  // namespace qv::frames

extern "C" win::LRESULT QV_01P(win::HWND window, win::UINT message, win::WPARAM wparam, win::LPARAM lparam) {
    return qv::frames::mdi_frame_procedure(window, message, wparam, lparam);
}
