// The field a person is typing in when the panel timer's event returns.
// That event is none of the person's: the program's answer to it (a clock or
// a poll displays the panel again) must not take the person's typing away.
// So the field keeps, through the update passes of the program's requests,
// the text the person has typed into it since its last read-back and the
// caret and selection they left, until the field is read back (the
// person's next event, or their leaving the field), which hands the
// program the whole text.
#include <algorithm>
#include <cstring>
#include <tuple>
#include <utility>
#include <vector>

#include "qvplat/controls.h"
#include "qvplat/memory.h"
#include "qvplat/window.h"
#include "runtime/common/sheet_records.h"
#include "runtime/panelwnd/panel_window.h"
#include "runtime/panelwnd/window_state.h"

namespace qv::panelwnd {

namespace {

constexpr uint32_t kDropDownList = 3;

// An edit, or a combo box with an edit.
bool typed_into(const Control& c, win::HWND control) {
    const int16_t type = c.type();
    if (type == panel::kControlComboBox)
        return (static_cast<uint32_t>(win::GetWindowLongA(control, win::GWL_STYLE)) & 3) != kDropDownList;
    return type == panel::kControlEdit || type == panel::kControlMultiLine || type == panel::kControlValidatedEdit;
}

// The page of a property sheet that holds the focus, and its page cell: a
// sheet's fields stand on its pages, dialogs of their own that the program's
// requests fill through their page cells.
std::pair<win::HWND, Cell*> page_holding(win::HWND sheet, win::HWND focus) {
    for (win::HWND w = focus; w != 0; w = win::GetParent(w)) {
        if (win::GetParent(w) != sheet) continue;
        // Only a page's long names a page cell; the sheet's buttons and tab
        // control hold no such address.
        auto* page = static_cast<Cell*>(
            qvplat::address_pointer(static_cast<uint32_t>(win::GetWindowLongA(w, win::DWL_USER))));
        if (wm::page_cell_number(page) == 0 || page->window_kind != wm::kind::kPage || page->window.get() != w)
            return {0, nullptr};
        return {w, page};
    }
    return {0, nullptr};
}

}  // namespace

void keep_typing(Cell& sheet_or_panel, GlobalArea& global) {
    win::HWND panel = sheet_or_panel.window.get();
    Cell* cell = &sheet_or_panel;
    const win::HWND focus = win::GetFocus();
    if (cell->window_kind == wm::kind::kSheet || cell->window_kind == wm::kind::kEditorSheet)
        std::tie(panel, cell) = page_holding(panel, focus);
    if (cell == nullptr) return;
    const win::HWND control = control_holding(panel, focus);
    if (control == 0) return;
    Message m{.window = panel, .cell = cell, .global = &global};
    Control c = resolve(m, win::GetDlgCtrlID(control), control);
    if (c.number == 0 || !typed_into(c, control) || c.option(12) || c.value.empty()) return;
    std::vector<char> buffer(static_cast<size_t>(kLongestFieldText) + 1, '\0');
    const int got = std::clamp(control_text(focus, buffer.data(), static_cast<int>(buffer.size())), 0, kLongestFieldText);
    const auto selection = static_cast<uint32_t>(win::SendMessageA(focus, win::EM_GETSEL, 0, 0));
    KeptTyping& kept = window_state(panel).kept_typing;
    kept.control = control;
    kept.start = static_cast<int16_t>(selection & 0xFFFF);
    kept.end = static_cast<int16_t>(selection >> 16);
    kept.typed = std::string_view(buffer.data(), ::strnlen(buffer.data(), static_cast<size_t>(got))) != shown_text(m, c);
    trace("Typing kept    (hWnd/Start/End/Typed)",
          {static_cast<int32_t>(control), kept.start, kept.end, kept.typed ? "Y" : "N"});
}

bool keeps_typed_text(const Message& m, const Control& c, win::HWND control) {
    const WindowState* state = find_window_state(m.window);
    if (control == 0 || state == nullptr || state->kept_typing.control != control) return false;
    // A combo box refills its list and its edit at every pass: one whose
    // value the program left as it was keeps its edit's text too.
    return state->kept_typing.typed || !needs_repaint(m, c, false);
}

bool keep_caret(Message& m, win::HWND control) {
    const WindowState* state = find_window_state(m.window);
    if (control == 0 || state == nullptr || state->kept_typing.control != control || win::GetFocus() != control)
        return false;
    unsigned char* request = m.global->insert_point;
    std::memcpy(request, &control, 4);
    request[4] = 'K';
    std::memcpy(request + 5, &state->kept_typing.start, 2);
    std::memcpy(request + 7, &state->kept_typing.end, 2);
    trace("Caret kept           (hWnd/Start/End)",
          {static_cast<int32_t>(control), state->kept_typing.start, state->kept_typing.end});
    return true;
}

void end_kept_typing(const Message& m, win::HWND control) {
    if (WindowState* state = find_window_state(m.window); state != nullptr && state->kept_typing.control == control)
        state->kept_typing = {};
}

}  // namespace qv::panelwnd
