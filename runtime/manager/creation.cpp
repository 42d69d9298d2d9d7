// Window classes and panel windows: class registration, the MAIN window with
// its tooltip window, and the window of every other panel (a dialog built in
// memory, or an MDI child), with the run time's own modality.
#include <algorithm>
#include <cstring>
#include <vector>

#include "qvplat/controls.h"
#include "qvplat/memory.h"
#include "qvplat/process.h"
#include "qvplat/utf8.h"
#include "qvplat/window.h"
#include "runtime/manager/api_calls.h"
#include "runtime/manager/gdi_seam.h"
#include "runtime/manager/manager.h"
#include "runtime/manager/property_sheets.h"
#include "runtime/manager/procedures.h"
#include "runtime/uicall/image_entries.h"

namespace qv::wm {

namespace {

// These numbers are 1-based. register_class uses number - 1 to index both the class rows and the
// class settings, so they must match the rows that make_table fills: 1 is QV_01P, 11 is QV_11P, 20
// is QV_20P.
constexpr int kMdiFrameClass = 1, kMainClass = 2, kBaseClass = 3, kImageClass = 4, kEditorClass = 11,
              kPanelClass = 20;

const char* const kInternalCaption = "Tavolin (QV32) Internal Error!";

// Window extra bytes of every class: enough for the cell address at long 8.
constexpr int32_t kWindowExtra = 12;

// The procedure a class is registered with; QV_11P windows are panel windows.
const char* procedure_name(std::string_view class_name) {
    // Null tells register_class to look the procedure up under the class's own name.
    return class_name == "QV_11P" ? "QV_20P" : nullptr;
}

constexpr int32_t kApplicationIcon = 32512;

// The icon a class is registered with, loaded from the application's
// program: the MDI frame's "qv2002", the main window's named like the program
// file without its extension, the others number 32512. A class of any other
// name keeps the icon of the registration before it.
uint32_t class_icon(std::string_view class_name) {
    Manager& m = manager();
    // The icon outlives the call on purpose: QV_11P is not in the list below, so it takes what the
    // previous registration loaded. With an MDI frame that is the frame's icon, because
    // register_class registers class 11 directly after class 1. Before any load the value is 0.
    static uint32_t previous = 0;
    std::string name;
    if (class_name == "QV_01P") {
        name = "qv2002";
    } else if (class_name == "QV_02P") {
        // The cut is at the first dot, so "app.v2.exe" gives "app", and a name without a dot is
        // used whole. An empty result falls through to the numbered icon below.
        name = m.program_file.substr(0, m.program_file.find('.'));
    } else if (class_name != "QV_03P" && class_name != "QV_04P" && class_name != "QV_20P") {
        return previous;
    }
    if (name.empty()) {
        previous = static_cast<uint32_t>(api<qv::entry::QX_LOADICON>(global().instance.get(), kApplicationIcon));
        return previous;
    }
    // The icon's name goes to the wrapper as the address of a text in global memory.
    win::HANDLE block = win::GlobalAlloc(win::GMEM_ZEROINIT, name.size() + 1);
    uint32_t text = win::GlobalLock(block);
    if (text != 0) std::memcpy(qvplat::address_pointer(text), name.c_str(), name.size() + 1);
    // If the block could not be locked the icon becomes 0, and that 0 is also what a later class
    // outside the list inherits. The block is released only after the load has returned, because
    // the wrapper reads the name through its address.
    previous = text != 0 ? static_cast<uint32_t>(api<qv::entry::QX_LOADICON>(global().instance.get(), text)) : 0;
    win::GlobalUnlock(block);
    win::GlobalFree(block);
    return previous;
}

}  // namespace

// Registers the class of one table row and marks the row "Y". It does not look at that mark
// itself, so a caller that may come twice has to test it first, as create_panel_window does. A
// missing procedure or a refused registration ends the run, so callers need no result.
void register_class(int number) {
    Manager& m = manager();
    ClassRow& row = m.table->classes[number - 1];
    // The row's name is padded with NULs to its full width. Without the cut, the comparisons with
    // "QV_11P" and the other names would fail on the padding.
    std::string name(row.name.view().substr(0, row.name.view().find('\0')));
    trace_line("Register Class", {"Class ID", number});
    const char* proc_name = procedure_name(name);
    win::WindowProcedure procedure = class_procedure(proc_name ? proc_name : name);
    if (procedure == nullptr)
        fatal_exit(kInternalCaption, "GetWinProcPtr failed on RegisterClass!", "Cannot continue...", "");
    uint32_t icon = class_icon(name);
    m.table->settings[number - 1].window_data.set(0);
    win::WNDCLASSEX description{};
    std::memset(&description, 0, sizeof description);
    description.cbSize.set(sizeof description);
    description.lpfnWndProc.set(qvplat::procedure_token(procedure));
    description.cbWndExtra.set(kWindowExtra);
    description.hIcon.set(icon);
    description.hIconSm.set(icon);
    // The row's brush wins. The stock object counts only when the brush is 0, which is not the
    // case for any of the six rows make_table fills.
    description.hbrBackground.set(row.brush.get() != 0 ? row.brush.get() : row.stock_object.get());
    // The address is narrowed to 32 bits. That loses nothing because make_table takes the table
    // from the low arena; a table placed elsewhere would give Windows a wrong name address. The
    // NUL padding ends the name.
    description.lpszClassName.set(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(row.name.bytes)));
    if (api16<qv::entry::QX_REGISTERCLASSEX>(&description) == 0)
        fatal_exit(kInternalCaption, "RegisterClass failed!", "Cannot continue...", "");
    row.registered.set("Y");
    // Editor panels in MDI mode are windows of QV_11P: the class comes with
    // the MDI frame's, so that the MDI-window call finds it.
    if (number == kMdiFrameClass) register_class(kEditorClass);
}

namespace {

const char* show_command_name(int32_t command) {
    static const char* const names[] = {"SW-SHOWNORMAL", "SW-SHOWMINIMIZED", "SW-SHOWMAXIMIZED", "SW-SHOWNOACTIVATE",
                                        "SW-SHOW", "SW-MINIMIZE", "SW-SHOWMINNOACTIVE", "SW-SHOWNA",
                                        "SW-RESTORE", "SW-SHOWDEFAULT"};
    // The table begins at command 1, so 3 reads names[2], "SW-SHOWMAXIMIZED". A 0 does not arrive
    // from create_main_window, which has turned it into 1 by then.
    return command >= 1 && command <= 10 ? names[command - 1] : "Unknown CMD-SHOW value";
}

[[noreturn]] void not_a_main() {
    fatal_exit("Tavolin (QV32) startup error!", "Your first panel is not a MAIN; check its properties!",
               "Cannot continue...", "");
}

}  // namespace

// Builds the MAIN window in cell 1 from the current request's panel 1 and panel 2 header. The
// classes must be registered and the cell filled before the window is created, and the tooltip
// window comes last because the main window owns it. Afterwards the global area holds both handles
// and panel 1 holds the main window's.
void create_main_window() {
    Manager& m = manager();
    GlobalArea& g = global();
    Cell& main = cell(1);
    const panel::Panel1& p1 = *m.items.p1;
    trace_line("Register class (04)");
    register_class(kImageClass);
    int main_class = 0;
    switch (header().panel_type.get()) {
        case panel::kPanelMdiMain:
            // create_panel_window reads this mode later to choose parents and to decide whether an
            // Editor panel becomes an MDI child. The base class is registered only in the other
            // branch, because Base panels end the run under an MDI frame.
            m.table->frame_mode.set("M");
            main_class = kMdiFrameClass;
            break;
        case panel::kPanelMain:
            m.table->frame_mode.set("N");
            trace_line("Register class (3)");
            register_class(kBaseClass);
            main_class = kMainClass;
            break;
        default:
            // This call does not return, so main_class is 1 or 2 below. Left at 0 it would index
            // the row before the table.
            not_a_main();
    }
    trace_line("Register class (Main)");
    register_class(main_class);

    uint16_t flags = static_cast<uint16_t>(header().panel_flags.get());
    if (g.registry_key_state.bytes[0] == 'K' && (flags & panel::kFlagSavePlacement)) g.registry_key_state.set("Y");
    // The comparison asks for every bit of the deferred flag, while the placement test above is
    // content with any bit of its own. "D" is what lets create_panel_window bring up the main
    // window with the first Base panel.
    if ((flags & panel::kFlagDeferredMain) == panel::kFlagDeferredMain) {
        trace_line("Main is DEFERRED.");
        g.deferred_main.set("D");
    } else {
        trace_line("Main is ALWAYS present.");
        g.deferred_main.set("A");
    }
    std::string title = window_title();
    win::STARTUPINFOA startup{};
    api_items<qv::entry::QX_GETSTARTUPINFO>(&startup);
    int32_t show = startup.show_window.get();
    // A start-up value of 0 would keep the window hidden, so it is replaced by 1, SW-SHOWNORMAL.
    // Other values pass unchanged.
    main.show_command.set(show == 0 ? 1 : show);
    // The cell goes to the window as its creation parameter, and Windows sends messages to the
    // procedure before the create call returns. Whatever the procedure may read from the cell has
    // to be in place by now.
    main.class_settings.set(&m.table->settings[main_class - 1]);
    main.global_area.set(&g);
    trace_line("Creating Main window");
    int32_t width = std::min(p1.window_width.get(), header().max_width.get());
    int32_t height = std::min(p1.window_height.get(), header().max_height.get());
    ClassRow& row = m.table->classes[main_class - 1];
    // The braces give the byte lengths of text items. An item's number is its argument's position
    // plus one: the class name is the second argument and item 3, the title the third and item 4.
    // The extra byte of the title is its NUL. Inserting an argument before them shifts these
    // numbers.
    auto window = static_cast<win::HWND>(api_sized<qv::entry::sized::QX_CREATEWINDOWEX>(
        {{3, sizeof row.name.bytes}, {4, title.size() + 1}}, header().ex_style.get(), row.name.bytes, title.c_str(),
        header().style.get(), p1.window_x.get(), p1.window_y.get(), width, height, 0, 0, g.instance.get(), &main));
    g.main_window.set(window);
    m.items.p1->window.set(static_cast<int32_t>(window));
    trace_line(show_command_name(main.show_command.get()), {"CMD-SHOW passed:", main.show_command.get()});
    api<qv::entry::QX_SHOWWINDOW>(window, main.show_command.get());
    auto tooltip = static_cast<win::HWND>(api<qv::entry::QX_CREATEWINDOWEX>(
        0, "tooltips_class32", "", 0x80000003u, 0x8000, 0x8000, 0x8000, 0x8000, window, 0, g.instance.get(), nullptr));
    g.tooltip.set(tooltip);
    // A missing tooltip window is tolerated: the handle stays 0 and only this placement is
    // skipped.
    if (tooltip != 0) api<qv::entry::QX_SETWINDOWPOS>(tooltip, -1, 0, 0, 0, 0, 0x13);
}

namespace {

// Low byte first, and bits above the sixteenth are dropped. put32 builds on it with the low word
// first, so 0x12345678 is written as 78 56 34 12.
void put16(std::vector<unsigned char>& out, uint32_t value) {
    out.push_back(static_cast<unsigned char>(value & 0xFF));
    out.push_back(static_cast<unsigned char>((value >> 8) & 0xFF));
}
void put32(std::vector<unsigned char>& out, uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}
// A text as UTF-16 with its NUL (the code page's bytes taken one for one),
// at most 512 characters.
void put_text(std::vector<unsigned char>& out, std::string_view text) {
    // The limit counts bytes and leaves the 512th place for the NUL. Each byte becomes one 16-bit
    // unit, so a two-byte character takes two units, and the cut does not fall inside a character.
    for (unsigned char c : qvplat::utf8::whole_chars(text, 511)) put16(out, c);
    put16(out, 0);
}

constexpr size_t kTemplateItemSize = 1052;

// The in-memory dialog template of a panel. It travels as the dialog
// wrapper's 1,052-byte template item: a title too long for it is cut so that
// the font part still fits behind the title.
std::vector<unsigned char> dialog_template(uint32_t style, int16_t x, int16_t y, int16_t width, int16_t height,
                                           std::string_view title, int16_t points, int16_t weight,
                                           std::string_view face) {
    constexpr size_t kFixedPart = 30;  // header, menu and class words
    // The 6 bytes are points, weight and the two single bytes, followed by the face with its NUL.
    // For "Arial" that is 6 + 12 = 18, which leaves (1052 - 30 - 18) / 2 = 502 units for the
    // title, 501 of them text. Then 30 + 1004 + 18 fills the 1,052 bytes exactly.
    size_t font_part = 6 + 2 * (face.size() + 1);
    size_t room = (kTemplateItemSize - kFixedPart - font_part) / 2;  // characters of the title with its NUL
    title = qvplat::utf8::whole_chars(title, room - 1);
    std::vector<unsigned char> out;
    // The fields follow Windows' extended dialog template, and their order and widths are fixed.
    // The item count after the style is 0, so Windows creates no controls from the template.
    // Adding a field before the title means changing kFixedPart as well.
    put16(out, 1);
    put16(out, 0xFFFF);
    put32(out, 0);
    put32(out, 0);
    put32(out, style);
    put16(out, 0);
    for (int16_t v : {x, y, width, height}) put16(out, static_cast<uint16_t>(v));
    put16(out, 0);
    put16(out, 0);
    put_text(out, title);
    put16(out, static_cast<uint16_t>(points));
    put16(out, static_cast<uint16_t>(weight));
    out.push_back(0);
    out.push_back(0);
    put_text(out, face);
    // The wrapper's item has one fixed length, so a shorter template is filled up with zeros.
    out.resize(kTemplateItemSize, 0);
    return out;
}

// Keeps the last four decimal digits and the sign: 10250 becomes 250 and -5 stays -5. The result
// lies within 9999 either way and so fits the template's 16-bit fields.
int16_t dialog_value(int32_t value) { return static_cast<int16_t>(value % 10000); }

// The run time's own modality: the windows the new panel blocks.
void disable_blocked_windows(int16_t new_cell) {
    Manager& m = manager();
    Cell& fresh = cell(new_cell);
    int16_t set = m.current.working_set;
    int16_t type = m.current.type;
    bool modal = header().modal.bytes[0] == 'A' || type == panel::kPanelSheet;
    // A panel in working set 0 and a Base panel block nothing, even when the header says modal.
    if (set != 0 && type != panel::kPanelBase) {
        for (int n = 1; n <= m.table->high_water.get(); ++n) {
            Cell& c = cell(n);
            // Cells without a window, the new panel itself and windows that are already blocked
            // are passed over. The last test keeps the first blocker's number in dcell, so a
            // second panel does not take over a window it did not disable.
            if (!cell_has_window(c) || c.window.get() == fresh.window.get() || c.dcell.get() != 0) continue;
            // A panel blocks its own working set, and a modal one or a sheet blocks every set. A
            // popup in set 1 also blocks MAIN in cell 1, whatever working set that cell carries.
            bool blocked = c.working_set.get() == set || modal ||
                           (type == panel::kPanelPopup && set == 1 && n == 1);
            if (!blocked) continue;
            trace_line("Previously Active", {m.previous.name, m.previous.working_set, m.previous.cell});
            fresh.previously_active.set(m.previous.cell);
            trace_line(">Disable window:", {name_of(c.panel_name), c.working_set.get(), n});
            api<qv::entry::QX_ENABLEWINDOW>(c.window.get(), 0);
            c.dcell.set(new_cell);
        }
    }
    // Windows gives no input to the children of a disabled window. These panels live inside the
    // main window, so it is enabled again even if the loop has just disabled it.
    if (type == panel::kPanelEditor || type == panel::kPanelEditorSheet || type == panel::kPanelMdiChild)
        api<qv::entry::QX_ENABLEWINDOW>(cell(1).window.get(), 1);
}

}  // namespace

// Gives the current panel a cell and a window. The window is made in one of three ways: a sheet,
// an MDI child for an Editor panel under an MDI frame, or a dialog from an in-memory template.
// Only then are the handle recorded and the other windows blocked.
void create_panel_window() {
    Manager& m = manager();
    GlobalArea& g = global();
    int16_t type = header().panel_type.get();
    int klass = type == panel::kPanelEditor ? kEditorClass : kPanelClass;
    // The class is registered when the first panel needs it, and this mark keeps it to one
    // registration per run.
    if (m.table->classes[klass - 1].registered.bytes[0] != 'Y') {
        trace_line("Register class (Client)");
        register_class(klass);
    }
    int16_t number = allocate_cell();
    if (number == 0) {
        // Every cell is in use: no window, the request goes on without one.
        message_box("Tavolin (QV32) Warning!", "All 200 panel windows are in use;",
                    "close a panel before you display another.", "");
        return;
    }
    Cell& c = cell(number);
    c.hot_state.set("3");
    trace_line("Disable Hot events");
    c.working_set.set(m.current.working_set);
    c.panel_type.set(type);
    c.cell_number.set(number);
    c.panel_name.set(m.current.name);
    intake(c);
    // This value only words the trace line. disable_blocked_windows works out the same condition
    // again for the real effect, so the two must be changed together.
    bool modal = header().modal.bytes[0] == 'A' || type == panel::kPanelSheet;
    trace_line(">Create:", {m.current.name, m.current.working_set, number, modal ? "(Modal)" : "(Modeless)"});
    std::string title = window_title();
    c.class_settings.set(&m.table->settings[klass - 1]);
    c.global_area.set(&g);
    bool mdi = m.table->frame_mode.bytes[0] == kFrameMdi;
    // Only the dialog branch below uses this parent. The MDI call names the client window itself,
    // and a sheet gets its surroundings from the cell and the global area.
    win::HWND parent = mdi ? g.mdi_client.get()
                           : (type == panel::kPanelBase || type == panel::kPanelEmbedded) ? g.base_window.get()
                                                                                          : g.main_window.get();
    if (type == panel::kPanelBase) {
        if (g.deferred_main.bytes[0] == 'D' && g.deferred_main_shown.bytes[0] == 'Z') {
            // The mark is cleared before the placement call, so the main window is brought up once
            // and messages sent during that call already find the mark gone.
            g.deferred_main_shown.bytes[0] = 0;
            api<qv::entry::QX_SETWINDOWPLACEMENT>(g.main_window.get(), g.main_placement);
        }
        api<qv::entry::QX_SENDMESSAGEBYCONTENT>(g.base_window.get(), WM_USER_SIZE_INIT, 0, 0);
    }
    const panel::Panel1& p1 = *m.items.p1;
    win::HWND window = 0;
    if (is_sheet_type(type)) {
        // Property sheets and wizards: QV_PS makes the sheet and its pages.
        c.window_kind = kind::kSheet;
        // The caller's size comes first; 0 means it gave none, and then the header's length
        // counts. A negative length becomes 0.
        auto size4 = static_cast<uint32_t>(m.items.size4 != 0 ? m.items.size4
                                                               : std::max(header().panel4_length.get(), 0));
        window = sheets::create_sheet(c, g, size4);
        if (window == 0) {
            // The cell was taken before the sheet was tried, so it is given back here. Cell 0 then
            // tells carry_out_action that there is no panel to wait for.
            close_panel(number);
            m.current.cell = 0;
            return;
        }
        c.window.set(window);
    } else if (mdi && type == panel::kPanelEditor) {
        // Turns dialog units into pixels, rounding halves up. A width of 101 with a unit of 6
        // gives 606 quarters, and (1212 + 4) / 8 = 152 for 151.5. The 64-bit product cannot
        // overflow before the division.
        auto round = [](int64_t v, int d) { return static_cast<int32_t>((v * 2 + d) / (2 * d)); };
        int32_t width = round(int64_t{p1.window_width.get()} * g.dialog_unit_x.get(), 4);
        int32_t height = round(int64_t{p1.window_height.get()} * g.dialog_unit_y.get(), 8);
        win::RECT rect{};
        rect.right.set(width);
        rect.bottom.set(height);
        // The panel's size is that of its inside. The frame grows the rectangle on all sides and
        // moves left and top below 0, so the window's size is the difference of the edges.
        api<qv::entry::QX_ADJUSTWINDOWRECTEX>(&rect, 0x00CF0000u | 0x80000000u | 0x10000000u, 0, 0x40);
        window = static_cast<win::HWND>(api_sized<qv::entry::sized::QX_CREATEMDIWINDOW>(
            {{3, title.size() + 1}}, "QV_11P", title.c_str(), header().style.get(), p1.window_x.get(), p1.window_y.get(),
            rect.right.get() - rect.left.get(), rect.bottom.get() - rect.top.get(), g.mdi_client.get(),
            g.instance.get(), &c));
    } else {
        uint32_t style = static_cast<uint32_t>(header().style.get());
        if (type == panel::kPanelBase || type == panel::kPanelEmbedded) {
            if (g.mdi_client.get() != 0)
                fatal_exit("Tavolin (QV32) application error!", "You cannot use Base or Embedded panels in MDI.",
                           "Cannot continue...", "");
            // A Base or Embedded panel drops the header's style altogether, while an MDI child
            // keeps it and gains a bit.
            style = 0x40000000u;
        } else if (type == panel::kPanelMdiChild) {
            style |= 0x40000000u;
        }
        style |= 0x40u | 0x10000000u;
        // The dialog's font: the panel font as a device context of the main window shows it.
        gdi::SelectedFont font = gdi::measure_font(g.main_window.get(), g.panel_font.get());
        const win::TEXTMETRICA& tm = font.metrics;
        int32_t resolution = font.resolution > 0 ? font.resolution : 96;
        // Height without internal leading is the letter size in pixels. A height of 16 with a
        // leading of 3 at 96 dots gives 13 * 72 / 96 = 9, the fraction being dropped. The fallback
        // above avoids a division by zero.
        auto points = static_cast<int16_t>((tm.tmHeight.get() - tm.tmInternalLeading.get()) * 72 / resolution);
        trace_line("Font select", {font.face, points, resolution});
        bool base = type == panel::kPanelBase;
        std::vector<unsigned char> tmpl = dialog_template(
            style, base ? 0 : dialog_value(p1.window_x.get()), base ? 0 : dialog_value(p1.window_y.get()),
            base ? 2767 : dialog_value(p1.window_width.get()), base ? 2767 : dialog_value(p1.window_height.get()),
            title, points, static_cast<int16_t>(tm.tmWeight.get()), font.face);
        window = static_cast<win::HWND>(api<qv::entry::QX_CREATEDIALOGINDIRECTPARAM>(
            g.instance.get(), tmpl.data(), parent, qvplat::procedure_token(class_procedure("QV_20P")), &c));
        if (type == panel::kPanelMdiChild && window != 0) {
            // The old style is read back so that its other bits survive. Windows applies a changed
            // frame style only at the next SetWindowPos, so that call has to follow.
            api<qv::entry::QX_SETWINDOWLONG>(window, win::GWL_EXSTYLE,
                                             api<qv::entry::QX_GETWINDOWLONG>(window, win::GWL_EXSTYLE) | 0x40);
            api<qv::entry::QX_SETWINDOWPOS>(window, 0, 0, 0, 0, 0, 0x27);
        }
    }
    m.current.window = window;
    g.current_window.set(window);
    // This must come after the creation, since it disables the others on behalf of a window that
    // already exists and marks them with this cell's number.
    disable_blocked_windows(number);
    m.items.p1->window.set(static_cast<int32_t>(window));
    if (type == panel::kPanelBase) cell(1).base_window.set(window);
}

}  // namespace qv::wm
