// The frames' events (posted by the MDI frame, recorded as the pending event
// by the others), default processing, and the notification and
// system-command trace lines.
#include "qvplat/common_dialogs.h"
#include "qvplat/controls.h"
#include "qvplat/menu.h"
#include "qvplat/shell_ui.h"
#include "qvplat/window.h"
#include "runtime/frames/frame.h"

namespace qv::frames {

namespace {

// A failed post is tried this many times in all before the event is given up.
constexpr int kPostAttempts = 3;
constexpr uint32_t HELP_QUIT = 2;

// Fills the single pending record of the global area, so a second event recorded before the first
// is taken replaces it. Needs both the cell and the global area.
void record_pending(Frame& f, win::HWND window, int16_t event, int16_t type) {
    Cell& c = *f.cell;
    wm::PendingEvent& p = f.global->pending;
    p.window.set(window);
    p.message.set(wm::WM_USER_RETURN_EVENT);
    p.event.set(event);
    p.event_type.set(type);
    p.cell.set(c.cell_number.get());
    p.working_set.set(c.working_set.get());
}

}  // namespace

void emit_event(Frame& f, int32_t event_number, int16_t type, Delivery delivery) {
    Cell& c = *f.cell;
    GlobalArea& g = *f.global;
    // Narrowed to 16 bits because both ways of delivery carry the event in a 16-bit field.
    auto event = static_cast<int16_t>(event_number);
    int16_t number = c.cell_number.get(), set = c.working_set.get();
    win::HWND window = c.window.get();
    // The panel name and help field are set before the choice of delivery, so they change even for
    // an event that is then suppressed.
    g.last_event_panel.set(c.panel_name.view());
    g.last_event_help.set("0000");
    // Posting needs all three: the MDI frame, an event other than focus, and delivery left to the
    // frame. Failing one of them, the event goes to the pending record.
    bool posts = f.procedure == Procedure::kMdiFrame && event != panel::kEventFocus && delivery == Delivery::kByFrame;
    // A mark of "C", set for instance by the image window's invalid-control error, swallows a
    // focus event: it is traced but neither posted nor recorded.
    if (event == panel::kEventFocus && c.returned_mark.bytes[0] == 'C') {
        trace(f, "Suppressed   (hWnd/Cell/Set/Event)", {hex(window), number, set, event});
    } else if (!posts) {
        trace(f, "Global msg:  (hWnd/Cell/Set/Event)", {hex(window), number, set, event});
        record_pending(f, window, event, type);
    } else {
        // A posted event has no line of its own.
        auto wparam = static_cast<win::WPARAM>(static_cast<uint16_t>(event) | uint32_t{static_cast<uint16_t>(type)} << 16);
        // Cell number low, working set high: cell 3 in set 2 gives 0x00020003. The casts to
        // uint16_t keep a negative number from spreading its sign bits over the other half.
        auto lparam = static_cast<win::LPARAM>(static_cast<uint16_t>(number) | uint32_t{static_cast<uint16_t>(set)} << 16);
        bool posted = false;
        for (int attempt = 0; attempt < kPostAttempts && !posted; ++attempt)
            posted = win::PostMessageA(window, wm::WM_USER_RETURN_EVENT, wparam, lparam) != 0;
        if (!posted) trace(f, "Event lost: post failed (hWnd/Event)", {hex(window), event});
    }
    // Cleared after every event, suppressed or not, so one mark affects only the next event.
    c.returned_mark.set(" ");
}

void close_help_and_menu(Frame& f, win::HWND help_owner) {
    GlobalArea& g = *f.global;
    Cell& c = *f.cell;
    if (g.html_help_cookie.get() != 0) {
        // HH_UNINITIALIZE takes the address of the cookie, hence the local copy. The help windows
        // are closed first, as uninitialising must be the last HTML Help call.
        uint32_t cookie = g.html_help_cookie.get();
        win::HtmlHelpA(0, nullptr, win::HH_CLOSE_ALL, nullptr, 0);
        win::HtmlHelpA(0, nullptr, win::HH_UNINITIALIZE, &cookie, sizeof cookie);
        // Zeroing the cookie, like the WinHelp state and the menu handle below, makes a repeated
        // call skip what is already released.
        g.html_help_cookie.set(0);
    }
    if (g.winhelp_state.bytes[0] == 'A') {
        win::WinHelpA(help_owner, nullptr, HELP_QUIT, 0);
        g.winhelp_state.bytes[0] = 0;
    }
    if (c.menu.get() != 0) win::DestroyMenu(c.menu.get());
    c.menu.set(0);
    // The global main menu names the menu bar built for the cell, so it is cleared too and no
    // destroyed handle stays behind.
    g.main_menu.set(0);
}

void default_processing(Frame& f) {
    if (f.procedure == Procedure::kMdiFrame) {
        // DefFrameProcA needs the MDI client's handle besides the frame's. Before the global area
        // is known, 0 is passed, which stands for no client.
        win::HWND client = f.global != nullptr ? f.global->mdi_client.get() : 0;
        f.result = win::DefFrameProcA(f.window, client, f.message, f.wparam, f.lparam);
    } else {
        f.result = win::DefWindowProcA(f.window, f.message, f.wparam, f.lparam);
    }
}

void trace_notification(Frame& f) {
    // Leaves before lParam is read as a pointer and before any text is built, so calls cost little
    // with tracing off.
    if (!tracing(f)) return;
    const auto& header = *reinterpret_cast<const win::NMHDR*>(f.lparam);
    // Notification codes are unsigned in the header, but the common controls define theirs as
    // negative numbers. The signed form serves the name lookup, the unsigned one the hexadecimal
    // display.
    auto code = static_cast<int32_t>(header.code.get());
    std::string text = "Notify: ";
    text += notification_name(code);
    // A notification can arrive without a cell; the panel column then stays empty.
    std::string panel = f.cell != nullptr ? std::string(f.cell->panel_name.view()) +
                                                std::to_string(f.cell->working_set.get())
                                          : std::string();
    TraceLine line;
    // Labels are set by position, counted from 1. The fourth value is blank and gets no label, so
    // the panel is number 5.
    trace::compose(line, text, {hex(header.hwndFrom.get()), hex(header.idFrom.get()), hex(static_cast<uint32_t>(code)), "", panel});
    trace::set_label(line, 1, "hW:");
    trace::set_label(line, 2, "ID:");
    trace::set_label(line, 3, "NM:");
    trace::set_label(line, 5, "Pn:");
    write_line(f, line);
}

void trace_system_command(Frame& f, uint32_t command) {
    if (!tracing(f)) return;
    static constexpr std::string_view kNames[] = {"SC-SIZE",    "SC-MOVE",       "SC-MINIMIZE", "SC-MAXIMIZE",
                                                  "SC-NEXTWINDOW", "SC-PREVWINDOW", "SC-CLOSE",    "SC-VSCROLL",
                                                  "SC-HSCROLL", "SC-MOUSEMENU",  "SC-KEYMENU",  "SC-ARRANGE",
                                                  "SC-RESTORE", "SC-TASKLIST"};
    uint32_t index = (command - 0xF000) >> 4;
    std::string_view name = command >= 0xF000 && index < std::size(kNames) ? kNames[index] : "SC-OTHER";
    trace(f, name, {hex(static_cast<uint32_t>(f.wparam)), hex(command)});
}

}  // namespace qv::frames
