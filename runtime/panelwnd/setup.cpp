// Set-up and teardown of a panel window: the cell attached to a standard
// window or MDI child (WM_NCCREATE, WM_CREATE) or to a dialog box
// (WM_INITDIALOG), the window sized and styled from the definition, the
// controls created; at WM_DESTROY every brush and memory block released with
// the global counts lowered, at WM_NCDESTROY the menu.
#include <algorithm>
#include <cstring>

#include "qvplat/controls.h"
#include "qvplat/gdi.h"
#include "qvplat/memory.h"
#include "qvplat/menu.h"
#include "qvplat/window.h"
#include "runtime/panelwnd/list_view.h"
#include "runtime/panelwnd/panel_window.h"
#include "runtime/panelwnd/window_state.h"

namespace qv::panelwnd {

namespace {

// Two style bits, WS_BORDER and WS_DLGFRAME, make up a caption. A test for it has to compare
// against the whole mask, since a plain border alone sets one of them.
constexpr uint32_t kCaption = 0x00C00000;
constexpr uint32_t kThickFrame = 0x00040000;
constexpr uint32_t kDsCenter = 0x0800;

// Turns a 32-bit address from a window structure back into a pointer by widening it with zeros, so
// the object must lie in the low 4 GB. Address 0 becomes a null pointer, which attach_window tests
// for.
template <typename T>
T* pointer_at(uint32_t address) {
    return reinterpret_cast<T*>(static_cast<uintptr_t>(address));
}

// Takes the tool of `control` off the global tooltip window, so that no tool
// outlives its window.
void remove_tooltip(Message& m, win::HWND control) {
    if (control == 0 || m.global->tooltip.get() == 0) return;
    trace("Delete tooltip              (hWnd)", {static_cast<int32_t>(control)});
    // The 44 bytes are laid out as a 32-bit TOOLINFO: its size at 0, the owner window at 8 and the
    // tool's id, here the control's handle, at 12. Message 0x0405 is TTM_DELTOOL, which finds a
    // tool by that owner and id, so the other fields stay zero.
    unsigned char tool[44] = {};
    auto put = [&](int at, uint32_t v) { std::memcpy(tool + at, &v, 4); };
    put(0, 44);
    put(8, m.window);
    put(12, control);
    win::SendMessageA(m.global->tooltip.get(), 0x0405, 0, static_cast<win::LPARAM>(low_copy(tool, sizeof tool)));
}

// Adds `delta` but never stores less than zero: a counter at 0 lowered by 1 stays 0.
void count(I16& counter, int delta) { counter.set(static_cast<int16_t>(std::max(0, counter.get() + delta))); }
void count_up(I16& counter) { count(counter, 1); }

// The colour table of Panel-2: a 16-bit base value, then three bytes per
// colour; the brushes the run time makes live in the window's state.
void create_brushes(Message& m) {
    Items items = items_of(*m.cell);
    int16_t colours = items.header().colour_count.get();
    int32_t at = items.header().colour_table.get();
    if (colours <= 0 || at <= 0) return;
    // Two bytes of base value and three per colour must all lie inside Panel-2: 4 colours need 14
    // bytes. An empty slice means no brush is made at all.
    std::span<unsigned char> table = Items::slice(items.p2, items.size2, at, 2 + 3 * int64_t{colours});
    if (table.empty()) {
        trace("Colour table outside Panel-2", {at, colours});
        return;
    }
    WindowState& state = window_state(m.window);
    for (int i = 0; i < colours; ++i) {
        const unsigned char* rgb = table.data() + 2 + 3 * i;
        // The bytes are red, green, blue, and a Windows colour holds red lowest: 255, 128, 0
        // becomes 0x0080FF.
        win::HBRUSH brush = win::CreateSolidBrush(rgb[0] | (rgb[1] << 8) | (rgb[2] << 16));
        // A brush that could not be made is stored as 0 too, so that brush i still belongs to
        // colour i. Only real brushes are counted.
        state.brushes.push_back(brush);
        if (brush != 0) count_up(m.global->objects.brushes);
    }
}

// Lowers the global count only for a brush that Windows really deleted, to match create_brushes,
// which counts only those it got. The list is emptied in either case, so a second call has nothing
// to delete.
void delete_brushes(Message& m) {
    WindowState* state = find_window_state(m.window);
    if (state == nullptr) return;
    for (win::HBRUSH& brush : state->brushes) {
        if (brush != 0 && win::DeleteObject(brush)) {
            count(m.global->objects.brushes, -1);
            brush = 0;
        }
    }
    state->brushes.clear();
}

// The font table of Panel-2 (52-byte entries): one font per entry, its size
// scaled from the design font to the measured one. The handles live in the
// window's state.
void create_fonts(Message& m) {
    Items items = items_of(*m.cell);
    const panel::Panel2Header& h = items.header();
    int16_t count = h.font_count.get();
    if (count <= 0 || h.font_table.get() <= 0) return;
    std::span<unsigned char> table = Items::slice(items.p2, items.size2, h.font_table.get(), int64_t{count} * 52);
    if (table.empty()) {
        trace("Font table outside Panel-2", {h.font_table.get(), count});
        return;
    }
    // Bytes 0 and 20 of a TEXTMETRIC are the height and the average character width. They are the
    // measured side of the scaling below.
    int32_t measured_height, measured_width;
    std::memcpy(&measured_height, m.global->text_metrics, 4);
    std::memcpy(&measured_width, m.global->text_metrics + 20, 4);
    WindowState& state = window_state(m.window);
    for (int i = 0; i < count; ++i) {
        const unsigned char* e = table.data() + 52 * i;
        // Reads a signed 16-bit field by copying, as the entry may be unaligned. The sign matters
        // for the height: in a LOGFONT a negative height means character height, a positive one
        // cell height.
        auto word = [&](int at) {
            int16_t v;
            std::memcpy(&v, e + at, 2);
            return static_cast<int32_t>(v);
        };
        win::LOGFONTA font{};
        std::memset(&font, 0, sizeof font);
        int32_t width = word(2), height = word(0);
        // Multiplies before dividing, to lose less in integer arithmetic: height -12 designed for
        // 13 and measured at 16 gives -192 / 13 = -14. A design size of zero or less leaves the
        // value unscaled and avoids a division by zero.
        if (h.design_char_width.get() > 0) width = width * measured_width / h.design_char_width.get();
        if (h.design_char_height.get() > 0) height = height * measured_height / h.design_char_height.get();
        font.lfHeight.set(height);
        font.lfWidth.set(width);
        font.lfEscapement.set(word(4));
        font.lfOrientation.set(word(6));
        font.lfWeight.set(word(8));
        font.lfItalic = (e[10] & 0x80) ? 1 : 0;
        font.lfUnderline = (e[10] & 0x40) ? 1 : 0;
        font.lfStrikeOut = (e[10] & 0x20) ? 1 : 0;
        font.lfCharSet = e[11];
        font.lfOutPrecision = e[12];
        font.lfClipPrecision = e[13];
        font.lfQuality = e[14];
        font.lfPitchAndFamily = e[15];
        // One byte less than the 32 of the field: the last one stays zero from the memset, so a
        // face name that fills its place in the entry still ends.
        std::memcpy(font.lfFaceName, e + 16, 31);
        win::HFONT handle = win::CreateFontIndirectA(&font);
        state.fonts.push_back(handle);
        if (handle != 0) count_up(m.global->objects.fonts);
    }
}

void delete_fonts(Message& m) {
    WindowState* state = find_window_state(m.window);
    if (state == nullptr) return;
    for (win::HFONT& font : state->fonts)
        if (font != 0 && win::DeleteObject(font)) {
            count(m.global->objects.fonts, -1);
            font = 0;
        }
    state->fonts.clear();
}

// Frees one block and lowers the block count. GlobalFree returns 0 on success; on failure the
// handle is kept, and tear_down reads it to decide whether the block's length may be cleared. A
// zero handle is skipped.
void release_block(Message& m, U32& handle, const char* text) {
    if (handle.get() == 0) return;
    trace(text, {name_of(*m.cell)});
    if (win::GlobalFree(handle.get()) == 0) {
        count(m.global->objects.memory_blocks, -1);
        handle.set(0);
    }
}

// Records the panel's client size, then, except for a Base panel, works out the outer window size
// that holds it, stores that as the limit which track_limit starts from, and resizes the window to
// it.
void size_window(Message& m, const Items& items) {
    Cell& c = *m.cell;
    win::RECT client{};
    win::GetClientRect(m.window, &client);
    int32_t width = client.right.get(), height = client.bottom.get();
    // A maximum of zero or less sets no limit: a client of 800 x 600 with maxima 640 and 0 gives
    // 640 x 600.
    if (items.header().max_width.get() > 0) width = std::min(width, items.header().max_width.get());
    if (items.header().max_height.get() > 0) height = std::min(height, items.header().max_height.get());
    c.base_width.set(width);
    c.base_height.set(height);
    trace("PANEL-2-MAX         (Width/Height)", {width, height});
    if (c.panel_type.get() == panel::kPanelBase) return;
    auto ex_style = static_cast<uint32_t>(win::GetWindowLongA(m.window, win::GWL_EXSTYLE));
    ex_style |= static_cast<uint32_t>(items.header().ex_style.get());
    win::SetWindowLongA(m.window, win::GWL_EXSTYLE, static_cast<int32_t>(ex_style));
    auto style = static_cast<uint32_t>(win::GetWindowLongA(m.window, win::GWL_STYLE));
    auto designed = static_cast<uint32_t>(items.header().style.get());
    // The designed style decides, not the one the window was created with. The caption has to go
    // before AdjustWindowRectEx, or the computed height would include a title bar.
    if (c.panel_type.get() == panel::kPanelPopup && (designed & kCaption) != kCaption) {
        trace("Original style", {static_cast<int32_t>(style)});
        style &= ~kCaption;
        win::SetWindowLongA(m.window, win::GWL_STYLE, static_cast<int32_t>(style));
        trace("Pounded style", {static_cast<int32_t>(style)});
    }
    window_state(m.window).sizing_border = (style & kThickFrame) ? 'R' : 'F';
    win::RECT r{};
    r.right.set(width);
    r.bottom.set(height);
    // Grows the client rectangle by the frame, so left and top turn negative and the size is a
    // difference: -4 to 644 is 648 wide. A menu row is counted only in mode 'D', where the menu
    // sits on this window and not on the main one.
    win::AdjustWindowRectEx(&r, style, c.menu_mode.bytes[0] == 'D', ex_style);
    int32_t window_width = r.right.get() - r.left.get();
    int32_t window_height = r.bottom.get() - r.top.get();
    // A status bar of its own takes its height from the client area, so the window gets that much
    // more.
    if (c.status_bar_mode.bytes[0] == 'D') window_height += m.global->status_bar_height.get();
    // Stored before the resize below, because SetWindowPos makes the system announce the new size
    // first, and keep_within_size_limit holds sizes to these values once both are above zero.
    c.max_width.set(window_width);
    c.max_height.set(window_height);
    // The flags keep position and z-order and announce a changed frame; without the last, Windows
    // would go on using the frame it cached before the style changes.
    win::SetWindowPos(m.window, 0, 0, 0, window_width, window_height, 0x0002 | 0x0004 | 0x0020);
}

// A Base panel's title on the main window and the main window's largest size.
void base_panel_frame(Message& m) {
    Cell& c = *m.cell;
    win::HWND main = m.global->main_window.get();
    std::string title = panel_text(m, panel::kStringWindowTitle, 1);
    win::SetWindowTextA(main, title.c_str());
    win::RECT r{};
    r.right.set(c.content_width.get());
    r.bottom.set(c.content_height.get());
    win::AdjustWindowRectEx(&r, static_cast<uint32_t>(win::GetWindowLongA(main, win::GWL_STYLE)), c.menu.get() != 0,
                            static_cast<uint32_t>(win::GetWindowLongA(main, win::GWL_EXSTYLE)));
    int32_t width = r.right.get() - r.left.get();
    // AdjustWindowRectEx knows nothing of the toolbar and status bar inside the main window, so
    // their heights are added by hand.
    int32_t height = r.bottom.get() - r.top.get() + m.global->toolbar_height.get() +
                     m.global->status_bar_height.get();
    trace("Adjusted MAX      (OrigX/Y/NewX/Y)", {c.content_width.get(), c.content_height.get(), width, height});
    // The main window's limits only grow here: with 800 stored, a panel needing 640 leaves 800.
    if (width > m.global->main_max_width.get()) m.global->main_max_width.set(width);
    if (height > m.global->main_max_height.get()) m.global->main_max_height.set(height);
}

// An overtype field that still has the focus as its panel goes is left: the
// typing mode it took goes back. The loss of focus it gets while it is
// destroyed finds its panel gone, and every field of the next panel would
// type over.
void give_back_typing_mode(Message& m) {
    win::HWND focus = win::GetFocus();
    if (focus == 0 || m.global == nullptr || win::GetParent(focus) != m.window) return;
    // Number 0 means that the focused child is no control of the panel, and the typing mode is
    // left as it is.
    Control c = resolve(m, win::GetDlgCtrlID(focus));
    if (c.number != 0 && c.option(14)) m.global->typing_mode.bytes[0] = m.cell->saved_typing_mode.bytes[0];
}

}  // namespace

// The window that carries the panel's menu. It goes by menu_mode, so both set-up functions set the
// mode before they call it.
win::HWND menu_window(const Cell& cell) {
    if (cell.menu_mode.bytes[0] == 'D') return cell.window.get();
    return cell.global_area.get<GlobalArea>()->main_window.get();
}

// Finds the cell in the creation data and ties it to the window in both directions. Without a cell
// it returns early and leaves the message unattached.
void attach_window(Message& m) {
    const auto& create = *reinterpret_cast<const win::CREATESTRUCT*>(m.lparam);
    if (tracing()) {
        const char* title = pointer_at<const char>(create.lpszName.get());
        trace("Window title", {title != nullptr ? std::string_view(title, ::strnlen(title, 20)) : std::string_view()});
    }
    Cell* cell = nullptr;
    if (create.dwExStyle.get() & win::WS_EX_MDICHILD) {
        // For an MDI child the creation parameter points to the MDICREATESTRUCT, and the cell's
        // address is in that structure's lParam, one step further than for a standard window.
        const auto* mdi = pointer_at<win::MDICREATESTRUCT>(create.lpCreateParams.get());
        cell = mdi != nullptr ? pointer_at<Cell>(static_cast<uint32_t>(mdi->lParam.get())) : nullptr;
        if (cell == nullptr) return;
        cell->window_kind = wm::kind::kMdiChild;
        trace("MDI child window");
    } else {
        cell = pointer_at<Cell>(create.lpCreateParams.get());
        if (cell == nullptr) return;
        cell->window_kind = wm::kind::kPanelWindow;
        trace("Standard (non-dialog box) window");
    }
    m.cell = cell;
    m.global = cell->global_area.get<GlobalArea>();
    cell->window.set(m.window);
    cell->owner_window.set(win::GetParent(m.window));
    win::SetWindowLongA(m.window, win::GWL_USERDATA,
                        static_cast<int32_t>(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(cell))));
    cell->page_number.set(0);
    cell->returned_mark.set("C");
    cell->status_bar_mode.set("M");
    cell->status_bar.set(m.global->status_bar.get());
}

void set_up_window(Message& m) {
    Cell& c = *m.cell;
    build_window_menu(m);
    c.menu_mode.set(c.menu.get() != 0 ? "M" : "X");
    c.toolbar_mode.set("M");
    note_accelerators(m);
    // Fills the slot table that show_program_message looks up next; in the reverse order a message
    // would find no part and come up as an error box.
    assign_status_parts(m);
    show_program_message(m);
    if (c.menu.get() != 0) win::SetMenu(menu_window(c), c.menu.get());
    create_brushes(m);
    create_fonts(m);
    create_controls(m);
    restore_placement(m);
    default_processing(m);
}

// Does for a dialog box or property page what attach_window and set_up_window do for other
// windows. The cell comes straight in lParam, and a page keeps its page number, its kind and its
// size.
void set_up_dialog(Message& m) {
    auto* cell = reinterpret_cast<Cell*>(m.lparam);
    if (cell == nullptr) return;
    m.cell = cell;
    m.global = cell->global_area.get<GlobalArea>();
    Cell& c = *cell;
    bool page = c.window_kind == wm::kind::kPage;  // bound by the page procedure
    if (page)
        trace("PropSheet Page   (hWnd/hProp/Page)",
              {static_cast<int32_t>(m.window), static_cast<int32_t>(win::GetParent(m.window)), c.page_number.get()});
    else
        trace("Dialog box");
    if (!page) {
        c.page_number.set(0);
        c.window_kind = wm::kind::kDialog;
    }
    // tear_down leaves "D" here, so a cell used for a second window has to lose the mark first.
    c.destroyed_mark.bytes[0] = 0;
    c.pending_panel_event.set(0);
    Items items = items_of(c);
    create_brushes(m);
    if (items.header().panel_type.get() == panel::kPanelBase) m.global->base_panel_window.set(m.window);
    build_window_menu(m);
    note_accelerators(m);
    if (c.menu.get() == 0) c.menu_mode.set("X");
    else c.menu_mode.set(c.panel_type.get() == panel::kPanelPopup ? "D" : "M");
    c.toolbar_mode.set("M");
    c.window.set(m.window);
    // Settled before size_window, which adds the bar's height in mode "D", and before
    // assign_status_parts, which creates the bar in that mode if the cell has none.
    if (items.header().panel_flags.get() & panel::kFlagOwnStatusBar) {
        c.status_bar_mode.set("D");
    } else {
        c.status_bar_mode.set("M");
        c.status_bar.set(m.global->status_bar.get());
    }
    c.owner_window.set(win::GetParent(m.window));
    c.returned_mark.set("C");
    c.panel_font.set(static_cast<uint32_t>(win::SendMessageA(m.window, win::WM_GETFONT, 0, 0)));
    if (win::IsWindow(m.window)) {
        win::SetWindowLongA(m.window, win::DWL_USER,
                            static_cast<int32_t>(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(cell))));
        // The position the program asked for, read before the sizing: a
        // popup's WM_MOVE stores where the window stands into Panel-1, and
        // the dialog stands where the template put it until it is moved.
        const panel::Panel1& p1 = items.control_record();
        const int32_t asked_x = p1.window_x.get(), asked_y = p1.window_y.get();
        if (!page) size_window(m, items);
        auto designed = static_cast<uint32_t>(items.header().style.get());
        // A popup designed with DS_CENTER stays where the dialog manager centred it; others move
        // to the requested position, without a change of size or z-order and without activation.
        if (c.panel_type.get() == panel::kPanelPopup && !(designed & kDsCenter))
            win::SetWindowPos(m.window, 0, asked_x, asked_y, 0, 0, 0x0001 | 0x0004 | 0x0010);
        restore_placement(m);
        create_fonts(m);
        create_controls(m);
        if (items.header().panel_type.get() == panel::kPanelBase) base_panel_frame(m);
        if (c.menu.get() != 0) win::SetMenu(menu_window(c), c.menu.get());
        assign_status_parts(m);
        show_program_message(m);
        if (c.panel_type.get() == panel::kPanelBase) {
            static int32_t zero = 0;
            win::SendMessageA(m.global->base_window.get(), wm::WM_USER_SIZE, 0, reinterpret_cast<win::LPARAM>(&zero));
        }
    }
    m.global->activated_working_set.set(c.working_set.get());
    win::SetWindowLongA(m.window, win::DWL_MSGRESULT, 1);
    m.result = 1;
}

// Saves the placement first, while the window still stands, then gives back what set-up took.
// Default processing comes last.
void tear_down(Message& m) {
    save_placement(m);
    Cell& c = *m.cell;
    c.destroyed_mark.set("D");
    give_back_typing_mode(m);
    clear_message_parts(m);
    delete_brushes(m);
    if (c.panel4_copy_length.get() > 0 && c.panel4_copy.get() != 0) {
        release_block(m, c.panel4_copy, "Release panel-4 copy       (Panel)");
        // The length is cleared only if the block was really freed, so handle and length keep
        // describing the same block.
        if (c.panel4_copy.get() == 0) c.panel4_copy_length.set(0);
    }
    release_block(m, c.attribute_copy, "Release attribute copy     (Panel)");
    delete_fonts(m);
    // Each control's tooltip goes with it; list views save their widths and
    // free their blocks while they exist.
    Items items = items_of(c);
    // Controls are numbered from 1 and carry the dialog id n + 100. An image's tool is tied to the
    // window from image_picture instead, so this loop runs before release_images.
    for (int n = 1; n <= control_count(items); ++n) {
        const int16_t type = entry_at(items, n)->type.get();
        remove_tooltip(m, type == panel::kControlImage ? image_picture(m, n) : win::GetDlgItem(m.window, n + 100));
        if (type == panel::kControlListView)
            lv::destroyed(m, resolve(m, n + 100), win::GetDlgItem(m.window, n + 100));
    }
    release_images(m);
    // Cleared only while it still names this window: if another Base panel has registered itself
    // meanwhile, its handle stays.
    if (c.panel_type.get() == panel::kPanelBase && m.global->base_panel_window.get() == m.window)
        m.global->base_panel_window.set(0);
    default_processing(m);
}

void tear_down_last(Message& m) {
    Cell& c = *m.cell;
    if (c.window_kind == wm::kind::kMdiChild) {
        // Message 0x0230 is WM_MDISETMENU: the frame gets the main menu back before the panel's
        // menu is destroyed below, and the bar is redrawn because the message does not do that
        // itself.
        win::SendMessageA(m.global->mdi_client.get(), 0x0230, m.global->main_menu.get(), 0);
        win::DrawMenuBar(m.global->main_window.get());
    }
    if (c.menu.get() != 0 && win::DestroyMenu(c.menu.get())) c.menu.set(0);
    default_processing(m);
    // Comes last, after default processing. The brush and font handles kept in this state were
    // already deleted by tear_down, which needs the state to find them.
    forget_window_state(m.window);
}

}  // namespace qv::panelwnd
