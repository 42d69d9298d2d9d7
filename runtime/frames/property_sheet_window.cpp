// The window procedure QV_20M and the pre-create callback QV_20MC of the
// property sheets QV_PS makes for panels of type 5. QV_20M reports the
// sheet's activation and deactivation, notes the sheet as the window the
// application was left in when another application takes the activation,
// saves the sheet's placement after a move or resize and traces its
// destruction; everything goes on to the default dialog procedure, where
// the platform's sheet keeps its own logic.
// QV_20MC takes the visible style off the sheet's template so that the sheet
// shows only once QV_PS has placed it. Both run on the frames' prologue, as
// the row of QV_20M says: registration and the message trace only.
#include <algorithm>
#include <cstring>
#include <string>

#include "qvplat/controls.h"
#include "qvplat/memory.h"
#include "qvplat/property_sheet.h"
#include "qvplat/window.h"
#include "runtime/frames/frame.h"
#include "runtime/manager/property_sheets.h"

namespace qv::frames {

namespace {

constexpr uint32_t kVisible = 0x10000000;

// The sheet's cell: through the current page's long 8 (its page cell) to
// the page cell's sheet cell; null when the page has none yet.
wm::Cell* sheet_cell(const Frame& f) {
    auto page = static_cast<win::HWND>(win::SendMessageA(f.window, win::PSM_GETCURRENTPAGEHWND, 0, 0));
    trace(f, "Current Page hWnd is:       (hWnd) ", {hex(page)});
    auto* page_cell = page == 0 ? nullptr
                                : static_cast<wm::Cell*>(qvplat::address_pointer(
                                      static_cast<uint32_t>(win::GetWindowLongA(page, win::DWL_USER))));
    if (page_cell == nullptr || wm::page_cell_number(page_cell) == 0) {
        trace(f, "NO addressability to:       (hWnd) ", {hex(page)});
        return nullptr;
    }
    trace(f, "Have addressability to:     (hWnd) ", {hex(page)});
    return page_cell->sheet_data.get<wm::Cell>();
}

std::string panel_name(const wm::Cell& c) { return std::string(c.panel_name.view()); }

void nc_activate(const Frame& f) {
    wm::Cell* c = sheet_cell(f);
    if (c == nullptr) return;
    char state = static_cast<char>(c->hot_state.bytes[0]);
    if (state == 'C' || state == 'I') return;
    auto* p1 = c->panel1.get<panel::Panel1>();
    auto& g = *c->global_area.get<wm::GlobalArea>();
    if (f.wparam != 0) {
        p1->event.set(panel::kEventNull);
        g.focus_panel.set(p1->panel_name.view());
        g.focus_working_set.set(c->working_set.get());
        trace(f, "Activate:        (Panel/Set/Event) ",
               {panel_name(*c), c->working_set.get(), panel::kEventNull, "(SetFocus)"});
        return;
    }
    c->returned_mark.set(" ");
    trace(f, "Posting event(3)     (Panel/Event) ", {panel_name(*c), panel::kEventFocus, "(KillFocus)"});
    wm::PendingEvent& p = g.pending;
    if (p.message.get() != 0) {
        trace(f, "Pending (hWnd/Cell/Set/Event/Pend) ",
              {hex(c->window.get()), c->cell_number.get(), c->working_set.get(), panel::kEventFocus, p.event.get()});
    } else {
        trace(f, "Global msg:  (hWnd/Cell/Set/Event) ",
              {hex(c->window.get()), c->cell_number.get(), c->working_set.get(), panel::kEventFocus});
        p.window.set(c->window.get());
        p.message.set(wm::WM_USER_RETURN_EVENT);
        p.event.set(panel::kEventFocus);
        p.event_type.set(wm::kTypeInternal);
        p.cell.set(c->cell_number.get());
        p.working_set.set(c->working_set.get());
    }
    c->returned_mark.set(" ");
}

// The application deactivated: the sheet is the window it was left in, as
// a panel window notes itself (the sheet's pages, child windows, never hear
// it), so that the main window's return to the application activates the
// sheet again rather than leaving the main window active behind it.
void note_left_in(const Frame& f) {
    if (f.wparam != 0) return;
    if (wm::Cell* c = sheet_cell(f)) c->global_area.get<wm::GlobalArea>()->deactivated_window.set(f.window);
}

// After a move or resize: the sheet's placement under the panel's name when
// it differs from the one the cell holds (the frames' placement step, on the
// sheet's cell).
void save_sheet_placement(Frame& f) {
    wm::Cell* c = sheet_cell(f);
    if (c == nullptr) return;
    auto& g = *c->global_area.get<wm::GlobalArea>();
    const auto& h = *c->panel2.get<panel::Panel2Header>();
    if (g.registry_key_state.bytes[0] != 'Y' || !(h.panel_flags.get() & panel::kFlagSavePlacement)) return;
    c->placement_mark.set("Y");
    f.cell = c;
    f.global = &g;
    save_placement(f, trimmed(c->panel_name.view()));
}

void handle(Frame& f) {
    switch (f.message) {
        case 0x0086: nc_activate(f); break;
        case win::WM_ACTIVATEAPP: note_left_in(f); break;
        case 0x0232: save_sheet_placement(f); break;
        case win::WM_DESTROY:
            if (wm::Cell* c = sheet_cell(f))
                trace(f, "Destroying PS (Name/Set/Cell/Hwnd) ",
                      {panel_name(*c), c->working_set.get(), c->cell_number.get(), hex(f.window)});
            break;
        default: break;
    }
    f.result = win::DefDlgProcA(f.window, f.message, f.wparam, f.lparam);
}

// Window 0: lParam is the address of the sheet's template, plain (style at
// 0) or extended (version 1 and 0xFFFF first, style at 12).
void pre_create(Frame& f) {
    if (f.window != 0) return;
    auto* t = static_cast<unsigned char*>(qvplat::arena_span(static_cast<uint32_t>(f.lparam), 26));
    if (t == nullptr) return;
    bool extended = t[0] == 1 && t[1] == 0 && t[2] == 0xFF && t[3] == 0xFF;
    unsigned char* style_at = extended ? t + 12 : t;
    unsigned char* ex_style_at = extended ? t + 8 : t + 4;
    uint32_t style, ex_style;
    std::memcpy(&style, style_at, 4);
    std::memcpy(&ex_style, ex_style_at, 4);
    trace(f, "Creating the PS    (Style/StyleEx) ", {hex(style), hex(ex_style)});
    if (!extended && tracing(f)) {
        auto word = [&](size_t at) { return hex(static_cast<uint32_t>(t[at] | t[at + 1] << 8)); };
        trace(f, "PS Dialog  (Menu/Class/Title/Font) ", {word(18), word(20), word(22), word(24)});
        size_t room = qvplat::arena_room(static_cast<uint32_t>(f.lparam));
        std::string face(reinterpret_cast<const char*>(t + 26), std::min<size_t>(40, room > 26 ? room - 26 : 0));
        trace(f, "PS Dialog              (Font name) ", {face});
    }
    style &= ~kVisible;
    std::memcpy(style_at, &style, 4);
    trace(f, "Modified styles:   (Style/StyleEx) ", {hex(style), hex(ex_style)});
}

}  // namespace

win::LRESULT sheet_window_procedure(win::HWND window, win::UINT message, win::WPARAM wparam, win::LPARAM lparam) {
    return run_frame(Procedure::kSheet, window, message, wparam, lparam, handle);
}

win::LRESULT sheet_callback(win::HWND window, win::UINT, win::WPARAM, win::LPARAM lparam) {
    run_callback(Procedure::kSheet, window, lparam, pre_create);
    return 0;
}

}  // namespace qv::frames

extern "C" win::LRESULT QV_20M(win::HWND window, win::UINT message, win::WPARAM wparam, win::LPARAM lparam) {
    return qv::frames::sheet_window_procedure(window, message, wparam, lparam);
}

extern "C" win::LRESULT QV_20MC(win::HWND window, win::UINT message, win::LPARAM lparam) {
    return qv::frames::sheet_callback(window, message, 0, lparam);
}
