// QV_20T, the label-edit subclass procedure in front of the temporary edit
// of a tree-view or list-view label edit inside a panel: it asks for every
// key, so that the dialog manager leaves Enter and Escape to it, and ends the
// edit itself: Enter keeps the typed label, Escape cancels it.
#include <cstring>
#include <set>
#include <unordered_map>

#include "qvplat/common_controls.h"
#include "qvplat/message_box.h"
#include "qvplat/controls.h"
#include "qvplat/files.h"
#include "qvplat/window.h"
#include "runtime/panelwnd/panel_window.h"

namespace qv::panelwnd {

namespace {

constexpr win::LRESULT kWantAllKeys = 4;

struct LabelEdits {
    std::unordered_map<win::HWND, win::WNDPROC> previous;
    std::set<win::HWND> boxed;
};

LabelEdits& label_edits() {
    static LabelEdits s;
    return s;
}

bool is_tree_view(win::HWND window) {
    char name[32] = {};
    win::GetClassNameA(window, name, sizeof name);
    return std::strcmp(name, win::WC_TREEVIEWA) == 0;
}

// Ends the edit: a tree view by its end-now message (TRUE discards), a list
// view the way its edit ends on the keys themselves.
void end_label_edit(win::HWND edit, win::WNDPROC previous, bool keep) {
    win::HWND owner = win::GetParent(edit);
    if (is_tree_view(owner)) {
        win::SendMessageA(owner, win::TVM_ENDEDITLABELNOW, keep ? 0 : 1, 0);
    } else if (previous != 0) {
        win::CallWindowProcA(previous, edit, win::WM_KEYDOWN, keep ? 0x0D : 0x1B, 0);
    }
}

}  // namespace

void subclass_label_edit(Cell& cell, win::HWND edit) {
    if (edit == 0) return;
    register_trace_program(TraceProgram::kLabelEdit);
    auto previous = static_cast<win::WNDPROC>(win::SetWindowLongA(
        edit, win::GWL_WNDPROC, static_cast<int32_t>(qvplat::procedure_token(&label_edit_procedure))));
    cell.label_edit_procedure.set(previous);
    if (previous != 0) label_edits().previous[edit] = previous;
}

bool editing_label(win::HWND control) {
    const win::HWND focus = win::GetFocus();
    return control != 0 && focus != 0 && win::GetParent(focus) == control && label_edits().previous.contains(focus);
}

win::LRESULT label_edit_procedure(win::HWND window, win::UINT message, win::WPARAM wparam, win::LPARAM lparam) {
    TraceScope scope(TraceProgram::kLabelEdit);
    LabelEdits& edits = label_edits();
    auto found = edits.previous.find(window);
    win::WNDPROC previous = found != edits.previous.end() ? found->second : 0;
    bool clean = false;
    Cell* cell = panel_cell(win::GetParent(win::GetParent(window)), clean);
    GlobalArea* global = cell != nullptr ? cell->global_area.get<GlobalArea>() : nullptr;
    unsigned char* nesting = global != nullptr ? reinterpret_cast<unsigned char*>(&global->label_edit_nesting) : nullptr;
    if (nesting != nullptr) {
        store_message_time(*global);
        raise_nesting(nesting);
    }
    if (tracing()) trace_message({window, message, wparam, lparam, 0, cell, global});
    win::LRESULT result = 0;
    if (message == 0x0087) {
        result = kWantAllKeys;
    } else if (message == win::WM_CHAR && (wparam == 0x0D || wparam == 0x1B)) {
        end_label_edit(window, previous, wparam == 0x0D);
    } else {
        if (cell == nullptr && edits.boxed.insert(window).second)
            win::MessageBoxA(0, "Window extra storage is invalid!\nPlease report this problem to your support.",
                             "Tavolin:  QV_20T (Warning!)", 0x10);
        if (previous != 0) result = win::CallWindowProcA(previous, window, message, wparam, lparam);
    }
    if (message == win::WM_NCDESTROY) {
        edits.previous.erase(window);
        edits.boxed.erase(window);
    }
    if (nesting != nullptr) lower_nesting(nesting);
    return result;
}

}  // namespace qv::panelwnd

extern "C" win::LRESULT QV_20T(win::HWND window, win::UINT message, win::WPARAM wparam, win::LPARAM lparam) {
    return qv::panelwnd::label_edit_procedure(window, message, wparam, lparam);
}
