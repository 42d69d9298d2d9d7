// Property-sheet pages: the page's dialog procedure binds each page to its
// page cell when the sheet creates it, and the PSN_ notifications keep the
// page states in Panel-1, set a wizard's buttons, give the page's active
// control the focus and turn the sheet's buttons into events.
#include <cstring>
#include <span>

#include "qvplat/memory.h"
#include "qvplat/property_sheet.h"
#include "qvplat/window.h"
#include "runtime/common/sheet_records.h"
#include "runtime/panelwnd/panel_window.h"

namespace qv::panelwnd {

namespace {

// Attempts follow one another at once with no pause between them, so this bounds how long a caller
// can be held by a full queue.
constexpr int kPostTries = 3;
constexpr uint32_t kNextDialogControl = 0x0028;

// A post the queue refuses is tried again a few times, then given up with
// a trace line.
void post(win::HWND window, uint32_t message, win::WPARAM wparam, win::LPARAM lparam) {
    for (int tries = 0; tries < kPostTries; ++tries)
        if (win::PostMessageA(window, message, wparam, lparam)) return;
    trace("Post lost     (hWnd/Msg/wP)", {static_cast<int32_t>(window), static_cast<int32_t>(message),
                                          static_cast<int32_t>(wparam)});
}

// The page states of Panel-1 (one byte per page, as many as Panel-1 holds).
std::span<unsigned char> page_states(const Message& m) {
    // The count comes from the panel header and the length from the Panel-1 area actually passed,
    // so the smaller one wins. With 5 pages but room for 3 state bytes, the span has 3; a negative
    // page count or an area that ends before the states gives an empty span.
    Items items = items_of(*m.cell);
    int pages = std::max<int16_t>(items.header().page_count.get(), 0);
    int64_t room = static_cast<int64_t>(items.size1) - panel::kPanel1PageStates;
    return Items::slice(items.p1, items.size1, panel::kPanel1PageStates, std::min<int64_t>(pages, std::max<int64_t>(room, 0)));
}

// Pages count from 1, bytes from 0. A page outside the span gives 0, which matches neither 'L' nor
// 'A', so callers need no range test of their own before comparing.
char state_of(const Message& m, int page) {
    std::span<unsigned char> states = page_states(m);
    return page >= 1 && static_cast<size_t>(page) <= states.size() ? static_cast<char>(states[page - 1]) : 0;
}

// The owner window is set in page_procedure when the page is bound; before that there is no sheet
// to address.
win::HWND sheet_of(const Message& m) { return m.cell->owner_window.get(); }

// The page the sheet shows: the one that answers for the sheet's buttons,
// also when the application has locked it.
bool current_page(const Message& m) {
    return static_cast<win::HWND>(win::SendMessageA(sheet_of(m), win::PSM_GETCURRENTPAGEHWND, 0, 0)) == m.window;
}

// PSM_SETCURSEL takes a zero-based index, so page 3 is sent as 2. It is posted, not sent, so the
// sheet handles it after the notification being processed has returned.
void turn_sheet_here(const Message& m) {
    post(sheet_of(m), win::PSM_SETCURSEL, static_cast<win::WPARAM>(m.cell->page_number.get() - 1), 0);
}

// Every other byte, including the 0 state_of gives for a page out of range, reads as "Inactive".
const char* state_name(char state) { return state == 'L' ? "Locked" : state == 'A' ? "Active" : "Inactive"; }

}  // namespace

// Picks the page the update should bring up from the attributes of the panel's fields, and reports
// how this page stands to it. The mark keeps its default when no field asks for a page, is 'S'
// when a page was found but this window has no turn to make, and 'C' when this window posted the
// turn.
PageTurn turn_sheet_for_update(Message& m) {
    Cell& c = *m.cell;
    Items items = items_of(c);
    int page = c.page_number.get();
    trace("Page flag status: (hWnd/Page/Flag)", {static_cast<int32_t>(m.window), page, state_name(state_of(m, page))});
    int error_page = 0, active_page = 0;
    for (int n = 1; n <= control_count(items); ++n) {
        const panel::ControlEntry* e = entry_at(items, n);
        const unsigned char* a = attribute_record(items, e->field_number.get());
        // A control whose field has no attribute record can't ask for a page.
        if (a == nullptr) continue;
        int id = n + kFirstId, on = e->page.get();
        if (a[0] == 'E') {
            trace("Found attr=Error:   (ID/Attr/Page)", {id, "E", on});
            // The first error in control order decides; later ones are only traced. 0 means none
            // found yet, so a control on page 0 never settles the choice.
            if (error_page == 0) {
                error_page = on;
                trace("Set page(Error):    (ID/Attr/Page)", {id, "E", on});
            }
        } else if (a[0] == 'C' || a[0] == 'I' || a[0] == 'X') {
            std::string_view mark(reinterpret_cast<const char*>(a), 1);
            trace(a[0] == 'I' ? "Found attr=Insert:  (ID/Attr/Page)" : "Found attr=Activate:(ID/Attr/Page)", {id, mark, on});
            if (active_page == 0) {
                active_page = on;
                trace("Set page(Active):   (ID/Attr/Page)", {id, mark, on});
            }
        }
    }
    auto shown = static_cast<win::HWND>(win::SendMessageA(sheet_of(m), win::PSM_GETCURRENTPAGEHWND, 0, 0));
    if (shown == 0) trace("No page active   (OK/Cancel/Apply)");
    PageTurn turn;
    turn.current = shown != 0 && shown == m.window;
    // An error outranks any activation, wherever it stands in the order: control 2 with 'C' on
    // page 3 and control 5 with 'E' on page 1 give page 1.
    if (error_page != 0) active_page = error_page;
    if (active_page == 0) return turn;
    trace("Computed active page:    (Old/New)", {page, active_page});
    turn.mark = 'S';
    // A page turns the sheet only to itself, and only when it isn't already showing, so pages
    // handling the same update don't post competing turns.
    if (turn.current || page != active_page) return turn;
    turn.mark = 'C';
    post(sheet_of(m), win::PSM_SETCURSEL, static_cast<win::WPARAM>(active_page - 1), 0);
    return turn;
}

namespace {

// A dialog procedure hands a notification's answer back through DWL_MSGRESULT, and the sheet reads
// it only when the procedure itself returns nonzero; hence both steps.
void answer(Message& m, int32_t value) {
    win::SetWindowLongA(m.window, win::DWL_MSGRESULT, value);
    m.result = 1;
}

void activate_page(Message& m) {
    Cell& c = *m.cell;
    int page = c.page_number.get();
    trace("PSN_SETACTIVE               (Page)", {page});
    std::span<unsigned char> states = page_states(m);
    // A locked page leaves the states untouched. Otherwise all are cleared first so that at most
    // one page is 'A': with three pages, activating page 3 leaves 0, 0, 'A'.
    if (state_of(m, page) != 'L' && page >= 1 && static_cast<size_t>(page) <= states.size()) {
        std::memset(states.data(), 0, states.size());
        states[page - 1] = 'A';
    }
    if (c.page_flag.bytes[0] == 'W') {
        int pages = items_of(c).header().page_count.get();
        // In a three-page wizard, page 1 gets Next, page 2 Back and Next, page 3 Back and Finish.
        // A single page gets Finish alone.
        win::LPARAM buttons = (page != 1 ? win::PSWIZB_BACK : 0) | (page != pages ? win::PSWIZB_NEXT : win::PSWIZB_FINISH);
        post(sheet_of(m), win::PSM_SETWIZBUTTONS, 0, buttons);
    }
    int16_t action = items_of(c).control_record().action.get();
    // With either of these two actions the focus is left where the sheet puts it.
    if (c.focus_window.get() != 0 && action != panel::kActionDisplayReturn && action != panel::kActionWizardAsSheet) {
        trace("Set active ctrl  - page chg (hWnd)", {static_cast<int32_t>(c.focus_window.get())});
        // The final 1 says that the first parameter is a window handle and not a direction.
        // Posting lets the sheet finish its own activation, which also moves the focus, before
        // this takes effect.
        post(m.window, kNextDialogControl, c.focus_window.get(), 1);
    }
    default_processing(m);
}

// OK (lParam 1) and Apply (0): the edited field read back first; while a
// field's value stands refused, the sheet keeps the page and no event goes.
void apply(Message& m, int32_t which) {
    Cell& c = *m.cell;
    // The sheet sends PSN_APPLY to each page it has created; without this test one click would
    // record an event for each of them.
    if (!current_page(m)) return;
    GlobalArea& g = *m.global;
    // The edited control is shared by all panels, so its id counts only when it belongs to this
    // page's window.
    if (g.edited_control_id.get() != 0 && g.edited_panel_window.get() == m.window) {
        trace("PSN_APPLY Unload edit ctl     (ID)", {g.edited_control_id.get()});
        field_contents(m, g.edited_control_id.get());
    }
    if (c.validation_error.get() != 0) {
        trace("PSN_APPLY withheld (Invalid) (hWnd)", {static_cast<int32_t>(c.validation_error.get())});
        // This answer stops the sheet from closing or applying and leaves the current page up.
        answer(m, win::PSNRET_INVALID_NOCHANGEPAGE);
        return;
    }
    if (which == 1) {
        trace("OK Button");
        turn_sheet_here(m);
        trace("Posting event(6)     (Panel/Event)", {name_of(c), panel::kEventSheetOk, "(OK Button)"});
        record_event(c, m.window, panel::kEventSheetOk, wm::kTypeSysmenu);
    } else if (which == 0) {
        trace("Apply Button");
        turn_sheet_here(m);
        trace("Posting event(7)     (Panel/Event)", {name_of(c), panel::kEventSheetApply, "(Apply)"});
        record_event(c, m.window, panel::kEventSheetApply, wm::kTypeSysmenu);
    }
}

// Cancel (lParam 0) and the close box (1).
void reset(Message& m, int32_t which) {
    Cell& c = *m.cell;
    if (!current_page(m)) return;
    // The close box records the ordinary close event and doesn't turn the sheet; any other value
    // is taken as Cancel.
    if (which == 1) {
        trace("Posting event(8)     (Panel/Event)", {name_of(c), panel::kEventClose, "(Close (X))"});
        record_event(c, m.window, panel::kEventClose, wm::kTypeSysmenu);
    } else {
        turn_sheet_here(m);
        trace("Posting event(9)     (Panel/Event)", {name_of(c), panel::kEventSheetCancel, "(Cancel)"});
        record_event(c, m.window, panel::kEventSheetCancel, wm::kTypeSysmenu);
    }
}

}  // namespace

// The message's lParam must point to a sheet notification. Its own lParam is read only for
// PSN_APPLY and PSN_RESET, where it tells which button was pressed.
void page_notification(Message& m) {
    const auto& note = *reinterpret_cast<const win::PSHNOTIFY*>(m.lparam);
    Cell& c = *m.cell;
    switch (note.hdr.code.get()) {
        case win::PSN_SETACTIVE:
            activate_page(m);
            return;
        case win::PSN_KILLACTIVE:
            trace("PSN_KILLACTIVE              (Page)", {c.page_number.get()});
            default_processing(m);
            return;
        case win::PSN_APPLY:
            apply(m, note.lParam.get());
            default_processing(m);
            return;
        case win::PSN_RESET:
            reset(m, note.lParam.get());
            default_processing(m);
            return;
        case win::PSN_HELP:
            trace("Posting QVID-HELPKEY (Panel/Event)", {name_of(c), panel::kEventHelpKey, "(Help)"});
            record_event(c, m.window, panel::kEventHelpKey, wm::kTypeInternal);
            return;
        case win::PSN_WIZFINISH:
            trace("Wizard Finish Button");
            // The field being typed in is read back first, as for OK and
            // Apply: Enter presses Finish while the field keeps the focus.
            if (GlobalArea& g = *m.global; g.edited_control_id.get() != 0 && g.edited_panel_window.get() == m.window) {
                trace("PSN_APPLY Unload edit ctl     (ID)", {g.edited_control_id.get()});
                field_contents(m, g.edited_control_id.get());
            }
            trace("Posting event(10)    (Panel/Event)", {name_of(c), panel::kEventSheetFinish, "(Finish)"});
            record_event(c, m.window, panel::kEventSheetFinish, wm::kTypeSysmenu);
            return;
        default:
            default_processing(m);
            return;
    }
}

win::LRESULT page_procedure(win::HWND window, win::UINT message, win::WPARAM wparam, win::LPARAM lparam) {
    // Only WM_INITDIALOG carries the page's description; all other messages go straight to the
    // common window procedure.
    if (message != win::WM_INITDIALOG) return window_procedure(window, message, wparam, lparam);
    // lParam: the page's PROPSHEETPAGE, whose lParam is the page record.
    auto address = static_cast<uint32_t>(lparam);
    const auto* page = static_cast<const win::PROPSHEETPAGEA*>(qvplat::arena_span(address, sizeof(win::PROPSHEETPAGEA)));
    const auto* record = page == nullptr ? nullptr
                                         : static_cast<const wm::PageRecord*>(qvplat::arena_span(
                                               static_cast<uint32_t>(page->lParam.get()), sizeof(wm::PageRecord)));
    Cell* cell = record == nullptr ? nullptr : static_cast<Cell*>(qvplat::address_pointer(record->cell.get()));
    // A cell is bound only while it is still reserved, and binding changes its kind, so it can't
    // be bound twice. On this path lParam is passed as 0, because the common procedure would
    // otherwise get a PROPSHEETPAGE address where a bound page passes its cell.
    if (cell == nullptr || wm::page_cell_number(cell) == 0 || cell->window_kind != wm::kind::kReserved)
        return window_procedure(window, message, wparam, 0);
    win::HWND sheet = win::GetParent(window);
    // The cell is filled in before the common procedure sees the message, since the helpers above
    // find the sheet and the page number through it.
    cell->window_kind = wm::kind::kPage;
    cell->page_number.set(record->page.get());
    cell->owner_window.set(sheet);
    if (auto* slot = cell->page_record.get<wm::PageSlot>()) {
        slot->sheet.set(sheet);
        slot->page.set(window);
    }
    // The window keeps the cell's 32-bit address as it stands in the record, while the call below
    // passes the resolved pointer.
    win::SetWindowLongA(window, win::DWL_USER, static_cast<int32_t>(record->cell.get()));
    return window_procedure(window, message, wparam, static_cast<win::LPARAM>(reinterpret_cast<uintptr_t>(cell)));
}

}  // namespace qv::panelwnd
