// The built-in classes (standard controls, the MDI client, dialogs).
#include "bars.h"
#include "control_support.h"
#include "listview.h"
#include "month_calendar.h"
#include "qvplat/gdi.h"
#include "qvplat/property_sheet.h"
#include "treeview.h"

namespace qvplat::wnd {

namespace {
// Leaves each message to the default handling; the ScrollBar class is registered with it.
LRESULT plain_proc(HWND h, UINT m, WPARAM w, LPARAM l) { return win::DefWindowProcA(h, m, w, l); }
}  // namespace

// The control's id goes in the low word and the code in the high word: id 5 with code 1 gives
// 0x10005. Nothing is sent for a window without WS_CHILD or one whose parent can't be found.
void notify_parent(const Window& w, UINT code) {
    if (!(w.style & WS_CHILD) || !peek_window(w.parent)) return;
    send(w.parent, WM_COMMAND, (w.id & 0xFFFF) | (code << 16), static_cast<LPARAM>(w.handle));
}

// A window with no font set gets the spec's own defaults.
paint::FontSpec control_font_spec(const Window& w) {
    paint::FontSpec spec;
    if (w.font) qvplat::gdi::font_of(w.font, spec);
    return spec;
}

// The model of the font last looked up is kept per thread while no font
// has been deleted (a control measures with its font at every caret move).
const FontModel& control_font_of(HFONT font) {
    struct Last {
        HFONT font = 0;
        uint64_t deletions = 0;
        const FontModel* model = nullptr;
    };
    thread_local Last last;
    uint64_t deletions = qvplat::gdi::font_deletions();
    // The handle alone doesn't prove that the kept model still belongs to it, since its font may
    // have been deleted meanwhile; so the deletion count must match too.
    if (font != 0 && font == last.font && deletions == last.deletions) return *last.model;
    paint::FontSpec spec;
    // No font, or a handle that yields no spec, gives the default GUI font and leaves the kept
    // entry as it was.
    if (!font || !qvplat::gdi::font_of(font, spec)) return FontModel::default_gui();
    last = {font, deletions, &spec.model()};
    return *last.model;
}

const FontModel& control_font(const Window& w) { return control_font_of(w.font); }

// Only the window's class name is put in upper case, so a caller that passed "Edit" would never
// get a match.
bool is_class(const Window& w, const char* upper_name) { return upper(w.cls->name) == upper_name; }

bool is_edit(const Window& w) { return is_class(w, "EDIT"); }

void register_builtin_control_classes() {
    // Atom 0 asks for the next free one, so the order of these calls decides the atoms; the dialog
    // class brings its own. A background is a colour index plus 1, because 0 stands for no brush.
    register_system_class("Button", 0, button_proc, 0, 0, 0);
    register_system_class("Edit", 0, edit_proc, 0, 0, 0);
    register_system_class("Static", 0, static_proc, 0, 0, 0);
    register_system_class("ListBox", 0, listbox_proc, 0, 0, 0);
    register_system_class("ComboBox", 0, combobox_proc, 0, 0, 0);
    register_system_class("ComboLBox", 0, combo_list_proc, 0, 0, 0);
    register_system_class("ScrollBar", 0, plain_proc, 0, 0, 0);
    register_system_class("MDIClient", 0, mdiclient_proc, 0, 0, COLOR_BTNSHADOW + 1);
    register_system_class("#32770", 0x8002, dialog_class_proc, DLGWINDOWEXTRA, 0, COLOR_BTNFACE + 1);
    register_system_class(WC_LISTVIEWA, 0, listview_proc, 0, 0, COLOR_WINDOW + 1);
    register_system_class(WC_HEADERA, 0, header_proc, 0, 0, COLOR_BTNFACE + 1);
    register_system_class(WC_TREEVIEWA, 0, treeview_proc, 0, 0, COLOR_WINDOW + 1);
    register_system_class(DATETIMEPICK_CLASSA, 0, datetime_picker_proc, 0, 0, COLOR_WINDOW + 1);
    register_system_class(MONTHCAL_CLASSA, 0, month_calendar_proc, 0, 0, COLOR_WINDOW + 1);
    register_system_class(PROGRESS_CLASSA, 0, progress_bar_proc, 0, 0, COLOR_BTNFACE + 1);
    register_system_class(STATUSCLASSNAMEA, 0, status_bar_proc, 0, 0, COLOR_BTNFACE + 1);
    register_system_class(TOOLBARCLASSNAMEA, 0, toolbar_proc, 0, 0, COLOR_BTNFACE + 1);
    register_system_class(TOOLTIPS_CLASSA, 0, tooltips_proc, 0, 0, COLOR_INFOBK + 1);
    register_system_class(WC_TABCONTROLA, 0, tab_control_proc, 0, 0, COLOR_BTNFACE + 1);
}

bool control_hides_text(const Window& w) { return is_edit(w) && (w.style & ES_PASSWORD); }

// Stands in for the text of a password edit, so logging must go through here and not read w.text.
std::string journal_text(const Window& w) { return control_hides_text(w) ? "<text not logged>" : w.text; }

}  // namespace qvplat::wnd
