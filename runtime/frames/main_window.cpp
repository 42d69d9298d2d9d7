// QV_02P, the main window: the outer window of an application whose MAIN
// panel is a Main panel. It builds its menu bar (or the default File menu),
// status bar and base window, keeps them fitted to the client area, limits
// the window to the panel's maximum size, saves and restores its state, and
// records the user's requests on it as the pending event.

#include "qvplat/image.h"
#include "qvplat/menu.h"
#include "qvplat/message_box.h"
#include "qvplat/window.h"
#include "runtime/frames/frame.h"
#include "runtime/panel/panel_definition.h"

namespace qv::frames {

namespace {

constexpr int32_t kBaseWindowId = 9990;
constexpr uint32_t EN_USER_GETTEXT = 513;
constexpr std::string_view kAssignTrace = "SB:Assign statusbar usage";

void attach_menu(Frame& f) {
    win::SetMenu(f.window, f.cell->menu.get());
    win::DrawMenuBar(f.window);
    f.global->main_menu.set(f.cell->menu.get());
}

// The window is centred on the desktop by its size.
void centre(Frame& f) {
    win::RECT desktop{}, r{};
    win::GetWindowRect(win::GetDesktopWindow(), &desktop);
    win::GetWindowRect(f.window, &r);
    int32_t width = r.right.get() - r.left.get(), height = r.bottom.get() - r.top.get();
    int32_t x = (desktop.right.get() - desktop.left.get() - width) / 2;
    int32_t y = (desktop.bottom.get() - desktop.top.get() - height) / 2;
    win::MoveWindow(f.window, x, y, width, height, 0);
}

void create(Frame& f) {
    if (!attach_created_frame(f, wm::kind::kMainWindow)) return;
    Cell& c = *f.cell;
    GlobalArea& g = *f.global;
    const auto& create = *reinterpret_cast<const win::CREATESTRUCT*>(f.lparam);
    c.max_width.set(f.header().max_width.get());
    c.max_height.set(f.header().max_height.get());
    if (f.header().menu_count.get() == 0)
        build_default_menu(f);
    else
        build_menu_bar(f, "Creating Menu");
    attach_menu(f);
    g.main_max_width.set(c.max_width.get());
    g.main_max_height.set(c.max_height.get());
    create_status_bar(f, StatusHeight::kWindow);
    show_message(f, kAssignTrace);
    win::RECT client{};
    win::GetClientRect(f.window, &client);
    c.base_width.set(c.max_width.get() - create.cx.get() + client.right.get());
    c.base_height.set(c.max_height.get() - create.cy.get() + client.bottom.get() - g.status_bar_height.get());
    win::HWND base = win::CreateWindowExA(0, "QV_03P", nullptr, win::WS_CHILD | win::WS_CLIPCHILDREN | win::WS_VISIBLE,
                                          0, 0, c.base_width.get(), c.base_height.get(), f.window, kBaseWindowId,
                                          g.instance.get(), &c);
    g.base_window.set(base);
    auto& placement = *reinterpret_cast<win::WINDOWPLACEMENT*>(g.main_placement);
    placement.length.set(kPlacementSize);
    win::GetWindowPlacement(f.window, &placement);
    if (static_cast<uint16_t>(f.header().panel_flags.get()) & panel::kFlagCentreMain) centre(f);
    restore_main_state(f);
    if (g.deferred_main.bytes[0] == 'D') {
        trace(f, "Main is deferred; hide it.");
        win::SetWindowPos(f.window, 0, -50, -50, 0, 0, 0);
        g.deferred_main_shown.set("Z");
    } else {
        win::SetWindowPlacement(f.window, reinterpret_cast<const win::WINDOWPLACEMENT*>(c.placement));
    }
    trace(f, "PANEL-2-WINDOW-MAX  (Width/Height)", {c.max_width.get(), c.max_height.get()});
    g.main_max_width.set(c.max_width.get());
    g.main_max_height.set(c.max_height.get());
}

void fit_client(Frame& f) {
    Cell& c = *f.cell;
    GlobalArea& g = *f.global;
    move_status_bar(f);
    int32_t width = static_cast<int16_t>(f.lparam & 0xFFFF);
    int32_t height = static_cast<int16_t>((f.lparam >> 16) & 0xFFFF) - g.toolbar_height.get() -
                     g.status_bar_height.get();
    c.client_width.set(width);
    c.client_height.set(height);
    if (g.base_window.get() != 0) win::MoveWindow(g.base_window.get(), 0, g.toolbar_height.get() + 1, width, height, 1);
}

void min_max_info(Frame& f) {
    Cell& c = *f.cell;
    GlobalArea& g = *f.global;
    win::WINDOWPLACEMENT now{};
    now.length.set(kPlacementSize);
    win::GetWindowPlacement(f.window, &now);
    if (now.showCmd.get() == win::SW_SHOWMAXIMIZED) return;
    win::RECT client{};
    win::GetClientRect(f.window, &client);
    c.client_width.set(client.right.get());
    c.client_height.set(client.bottom.get() - g.status_bar_height.get());
    int32_t x = g.main_max_width.get();
    int32_t y = g.main_max_height.get() + g.status_bar_height.get() + 1;
    if (c.menu.get() != 0) y += g.metrics.menu_height.get();
    if (c.client_width.get() < g.base_panel_width.get()) y += g.metrics.hscroll_height.get();
    if (c.client_height.get() < g.base_panel_height.get()) x += g.metrics.vscroll_width.get();
    auto& info = *reinterpret_cast<win::MINMAXINFO*>(f.lparam);
    info.ptMaxTrackSize.x.set(x);
    info.ptMaxTrackSize.y.set(y);
    default_processing(f);
}

// The command is the low word of wParam, signed; the MDI window commands
// 9027 to 9030 mean nothing here, and a menu item's command (its event +
// 10000) records its event.
void menu_command(Frame& f) {
    GlobalArea& g = *f.global;
    auto command = static_cast<int16_t>(f.wparam & 0xFFFF);
    static constexpr std::string_view kMdiTexts[] = {"QVID-CASCADE", "QVID-TILEHORIZONTAL", "QVID-TILEVERT",
                                                     "QVID-ICONARRANGE"};
    if (command >= panel::kEventMdiCascade && command <= panel::kEventMdiArrangeIcons) {
        trace(f, kMdiTexts[command - panel::kEventMdiCascade]);
        f.result = 0;
        return;
    }
    trace(f, "WM_COMMAND   (Menu/Toolbar item)", {command});
    win::HWND panel_window = g.edited_panel_window.get();
    int16_t control = g.edited_control_id.get();
    if (panel_window != 0 && control != 0) {
        win::SendMessageA(panel_window, win::WM_COMMAND,
                          static_cast<win::WPARAM>(static_cast<uint16_t>(control)) | (win::WPARAM{EN_USER_GETTEXT} << 16),
                          static_cast<win::LPARAM>(g.edited_control.get()));
        win::SendMessageA(panel_window, wm::WM_USER_MAIN_MENU_EV, 0, 0);
    }
    int32_t event = command > kMenuCommandBase ? command - kMenuCommandBase : command;
    emit_event(f, event, wm::kTypeMenu);
}

void panel_update(Frame& f) {
    Cell& c = *f.cell;
    GlobalArea& g = *f.global;
    panel::Panel1& p1 = f.panel1();
    if (p1.window_x.get() != c.window_x.get() || p1.window_y.get() != c.window_y.get()) {
        win::RECT r{};
        win::GetWindowRect(f.window, &r);
        win::MoveWindow(f.window, p1.window_x.get(), p1.window_y.get(), r.right.get() - r.left.get(),
                        r.bottom.get() - r.top.get(), 1);
    }
    int16_t language = g.language.get();
    if (language != c.title_language.get() && language < f.header().language_count.get()) {
        Items items = f.items();
        std::string title = panel::panel_string(language, panel::kStringWindowTitle, 1,
                                                panel::ByteView(items.p1, items.size1),
                                                panel::ByteView(items.p2, items.size2));
        win::SetWindowTextA(f.window, title.c_str());
        if (f.header().menu_count.get() > 0) {
            build_menu_bar(f, "Creating Menu");
            attach_menu(f);
        }
        c.title_language.set(language);
    }
    show_message(f, kAssignTrace);
}

// The single-copy enquiry of a second copy: lParam carries its atom.
void mutex_enquiry(Frame& f) {
    uint32_t atom = f.global->atom.get();
    auto asked = static_cast<uint32_t>(f.lparam);
    if (atom != 0 && asked == atom) {
        f.result = static_cast<win::LRESULT>(f.global->main_window.get());
        trace(f, "ATOM matches    (MyAtom/Atom/hWnd)", {hex(atom), hex(asked), hex(static_cast<uint32_t>(f.result))});
    } else {
        f.result = 0;
        trace(f, "ATOM does not match    (Atom/hWnd)", {hex(atom), hex(asked), hex(0)});
    }
}

void client_rectangle(Frame& f) {
    GlobalArea& g = *f.global;
    auto& r = *reinterpret_cast<win::RECT*>(f.lparam);
    win::GetClientRect(f.window, &r);
    r.bottom.set(r.bottom.get() - (g.toolbar_height.get() + 1 + g.status_bar_height.get()));
    r.top.set(r.top.get() + g.toolbar_height.get());
    f.result = 0;
}

void last_destroyed(Frame& f) {
    Cell& c = *f.cell;
    GlobalArea& g = *f.global;
    close_help_and_menu(f, g.main_window.get());
    c.window.set(0);
    if (g.gdiplus_token.get() != 0) {
        win::GdiplusShutdown(g.gdiplus_token.get());
        g.gdiplus_token.set(0);
    }
}

// The non-fatal internal-error box: the event travels only as the pending
// event, never as a window message.
void internal_error_box(Frame& f) {
    nonfatal_box(f, f.global->main_window.get(), "A WM_USER_RETURN_EVENT message was detected.");
}

void forward_to_base_panel(Frame& f, win::UINT message) {
    win::HWND panel_window = f.global->base_panel_window.get();
    if (panel_window != 0) win::SendMessageA(panel_window, message, f.wparam, f.lparam);
}

// The handlers that need a usable cell; the others go to default processing.
void dispatch(Frame& f) {
    Cell& c = *f.cell;
    GlobalArea& g = *f.global;
    switch (f.message) {
        case win::WM_ACTIVATEAPP:
            g.activity.set(f.wparam == 0 ? "I" : "A");
            if (f.wparam != 0 && g.deactivated_window.get() != 0) win::SetActiveWindow(g.deactivated_window.get());
            break;
        case win::WM_SYSKEYDOWN: forward_to_base_panel(f, win::WM_KEYDOWN); break;
        case win::WM_HELP:
            if (g.help_type.view() == std::string_view("\0\0\0", 3)) break;
            trace(f, "Posting QVID-HELPKEY (Panel/Event)",
                  {std::string_view(f.panel1().panel_name.view()), panel::kEventHelpKey, "(Help)"});
            emit_event(f, panel::kEventHelpKey, wm::kTypeInternal);
            return;
        case win::WM_COMMAND:
            switch ((f.wparam >> 16) & 0xFFFF) {
                case 0: menu_command(f); return;
                case 1: trace(f, "Accelerator"); break;
                default: trace(f, "Control Notification"); break;
            }
            break;
        case win::WM_NOTIFY:
            trace_notification(f);
            if (reinterpret_cast<const win::NMHDR*>(f.lparam)->code.get() == static_cast<uint32_t>(-520)) {
                supply_tooltip(f);
                return;
            }
            break;
        case win::WM_PARENTNOTIFY:
            if ((f.wparam & 0xFFFF) == win::WM_DESTROY) {
                f.panel1().event.set(panel::kEventNull);
                emit_event(f, panel::kEventFocus, wm::kTypeInternal);
            }
            break;
        case win::WM_GETMINMAXINFO: min_max_info(f); return;
        case win::WM_SIZE: fit_client(f); break;
        case win::WM_SYSCOMMAND: {
            auto command = static_cast<uint32_t>(f.wparam & 0xFFF0);
            trace_system_command(f, command);
            if (command == win::SC_CLOSE) {
                emit_event(f, panel::kEventAppClose, wm::kTypeMenu);
                f.result = 0;
                return;
            }
            break;
        }
        case win::WM_ACTIVATE:
            if (f.wparam != 0) forward_to_base_panel(f, win::WM_ACTIVATE);
            break;
        case win::WM_MOUSEACTIVATE: f.result = 1; return;
        case win::WM_NCACTIVATE: forward_to_base_panel(f, win::WM_NCACTIVATE); break;
        case win::WM_DESTROY: save_main_state(f); break;
        case win::WM_NCDESTROY: last_destroyed(f); break;
        case wm::WM_USER_PANEL_UPDATE: panel_update(f); return;
        case wm::WM_USER_MENU_UPDATE:
            if (f.header().menu_count.get() > 0) {
                build_menu_bar(f, "Creating Menu");
                attach_menu(f);
            }
            f.result = 0;
            return;
        case wm::WM_USER_GETCLIENTREC: client_rectangle(f); return;
        case wm::WM_USER_GETMUTEXHWND: mutex_enquiry(f); return;
        case wm::WM_USER_RETURN_EVENT:
            c.returned_mark.set("C");
            internal_error_box(f);
            break;
        default: break;
    }
    default_processing(f);
}

void handle(Frame& f) {
    if (f.message == win::WM_CREATE) {
        create(f);
        default_processing(f);
        return;
    }
    if (f.message == win::WM_MOVE && f.usable()) {
        win::RECT r{};
        win::GetWindowRect(f.window, &r);
        f.panel1().window_x.set(r.left.get());
        f.panel1().window_y.set(r.top.get());
        f.cell->window_x.set(r.left.get());
        f.cell->window_y.set(r.top.get());
        default_processing(f);
        return;
    }
    if (f.message == win::WM_SETFOCUS) {
        if (f.cell == nullptr)
            trace(f, "WG-ADDRESS UNKNOWN");
        else if (!f.usable())
            trace(f, "PANEL MEMORY INVALID");
        default_processing(f);
        return;
    }
    if (!f.usable()) {
        default_processing(f);
        return;
    }
    dispatch(f);
}

}  // namespace

win::LRESULT main_window_procedure(win::HWND window, win::UINT message, win::WPARAM wparam, win::LPARAM lparam) {
    return run_frame(Procedure::kMain, window, message, wparam, lparam, &handle);
}

}  // namespace qv::frames

extern "C" win::LRESULT QV_02P(win::HWND window, win::UINT message, win::WPARAM wparam, win::LPARAM lparam) {
    return qv::frames::main_window_procedure(window, message, wparam, lparam);
}
