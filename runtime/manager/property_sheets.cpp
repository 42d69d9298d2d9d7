// QV_PS: a panel of type 5 (property sheet or wizard) or 10 (the panel
// editor's sheet) shown as a modeless sheet of the platform. Every page is a
// page of the panel: an empty dialog from one in-memory page template into
// which QV_20P creates the page's controls, bound to a page cell copied from
// the sheet's cell. The sheet's header, page records, page descriptions and
// template live in one low-arena block only while the sheet is made.
#include <algorithm>
#include <cstring>
#include <string>

#include "qvplat/gdi.h"
#include "qvplat/last_error.h"
#include "qvplat/locale.h"
#include "qvplat/memory.h"
#include "qvplat/property_sheet.h"
#include "qvplat/utf8.h"
#include "qvplat/window.h"
#include "runtime/common/export.h"
#include "runtime/frames/frame.h"
#include "runtime/manager/manager.h"
#include "runtime/manager/property_sheets.h"
#include "runtime/panel/panel_definition.h"
#include "runtime/panelwnd/panel_window.h"

namespace qv::wm::sheets {

namespace {

// Any one of these bits makes sheet_style answer 'W'.
constexpr uint32_t kWizardFlags = win::PSH_WIZARD | win::PSH_WIZARD97_OLD | win::PSH_WIZARD_LITE;
constexpr uint32_t kDsSetFont = 0x40;
constexpr uint32_t kPageFlagsDefault = win::PSP_DLGINDIRECT | win::PSP_USETITLE;  // 9
// 26 bytes of fixed fields and two zero words for menu and class make 30, the offset where the
// title text begins.
constexpr size_t kTemplateHead = 30;  // up to the menu and class words
constexpr size_t kTitleArea = 1024;
// Six bytes for size, weight, italic and character set, then 512 for a face name of 255 characters
// and its NUL, two bytes each.
constexpr size_t kFontBlock = 518;
constexpr size_t kCaptionSize = 1024;
constexpr int kMaxCaption = 512;   // UTF-16 characters of the caption and of the face name

ModuleTrace& ps_trace() {
    static ModuleTrace t("QV_PS", "027");
    return t;
}

template <typename T>
T read_at(std::span<const unsigned char> bytes, size_t at) {
    // A value that would run past the end is read as 0: four bytes at 40 need a span of at least
    // 44 bytes.
    T value{};
    if (at + sizeof value <= bytes.size()) std::memcpy(&value, bytes.data() + at, sizeof value);
    return value;
}

// Keeps the low 32 bits, so it is valid only for memory in the low arena. Its callers pass
// addresses inside the build block or the page cell table.
uint32_t address_of(const void* p) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p)); }

// The five attribute bytes of field `n` in Panel-1, or null outside it.
unsigned char* attribute_of(std::span<unsigned char> panel1, const panel::Panel2Header& h, int n) {
    int32_t offset = h.attribute_offset.get();
    if (n < 1 || n > h.field_count.get() || offset <= 0) return nullptr;
    // Fields count from 1 and the attribute offset from 0. With an offset of 200 and five bytes a
    // field, field 3 takes bytes 210 to 214, so Panel-1 must have at least 215.
    size_t at = static_cast<size_t>(offset) + static_cast<size_t>(n - 1) * panel::kFieldAttributeSize;
    return at + panel::kFieldAttributeSize <= panel1.size() ? panel1.data() + at : nullptr;
}

// The control-table entries that lie inside Panel-2.
std::span<const panel::ControlEntry> control_entries(std::span<const unsigned char> panel2) {
    // The caller must pass a span that holds at least the Panel-2 header.
    const auto& h = *reinterpret_cast<const panel::Panel2Header*>(panel2.data());
    int32_t table = h.control_table.get();
    int count = h.control_count.get();
    if (table <= 0 || count <= 0 || static_cast<size_t>(table) >= panel2.size()) return {};
    // Only whole entries count: with room for 7 and a declared count of 10, the span has 7.
    size_t room = (panel2.size() - static_cast<size_t>(table)) / sizeof(panel::ControlEntry);
    return {reinterpret_cast<const panel::ControlEntry*>(panel2.data() + table),
            std::min(room, static_cast<size_t>(count))};
}

// A page outside Panel-1's state bytes gives 0, which equals neither 'A' nor 'L', so callers need
// no range test of their own.
char page_state(std::span<const unsigned char> panel1, int page) {
    size_t at = static_cast<size_t>(panel::kPanel1PageStates) + static_cast<size_t>(page - 1);
    return page >= 1 && at < panel1.size() ? static_cast<char>(panel1[at]) : 0;
}

bool activated(unsigned char mark) { return mark == 'C' || mark == 'I' || mark == 'X'; }

void put16(unsigned char* p, uint16_t v) { std::memcpy(p, &v, 2); }
void put32(unsigned char* p, uint32_t v) { std::memcpy(p, &v, 4); }

// The 16-bit form of `text` with its NUL (at most kMaxCaption characters).
// A template carries a text's bytes one to a 16-bit unit, as the dialog
// templates of the panels do and as the window system reads them back, so
// the bytes of a UTF-8 caption reach the page whole (code page 28591 maps
// every byte to itself; the ANSI table would turn some into other characters).
std::vector<unsigned char> wide(std::string_view text) {
    // Cutting to 511 bytes leaves one of the 512 units for the NUL.
    std::string cut(qvplat::utf8::whole_chars(text, static_cast<size_t>(kMaxCaption - 1)));
    std::vector<win::WCHAR> out(static_cast<size_t>(kMaxCaption));
    // The length of -1 makes the conversion include the NUL in its count, so "abc" gives 4 units
    // and 8 bytes.
    int n = win::MultiByteToWideChar(28591, 0, cut.c_str(), -1, out.data(), kMaxCaption);
    // A failed conversion still yields one NUL unit, so the template gets a terminated, empty
    // text.
    if (n <= 0) n = 1, out[0] = 0;
    std::vector<unsigned char> bytes(static_cast<size_t>(n) * 2);
    std::memcpy(bytes.data(), out.data(), bytes.size());
    return bytes;
}

// The records of one sheet being made, in one low-arena block.
struct BuildBlock {
    // The block is laid out as sheet header, caption, page records, page descriptions and
    // template, and the accessors below repeat that arithmetic, so a change of order or size must
    // be made in both. The zero fill matters: fields that are not set later, such as the
    // template's menu and class words and its item count, must read as 0.
    explicit BuildBlock(int pages)
        : pages(pages),
          size(sizeof(win::PROPSHEETHEADERA) + kCaptionSize + static_cast<size_t>(pages) *
                                                                  (sizeof(PageRecord) + sizeof(win::PROPSHEETPAGEA)) +
               kTemplateHead + kTitleArea) {
        handle = win::GlobalAlloc(win::GMEM_ZEROINIT, static_cast<win::DWORD>(size));
        base = static_cast<unsigned char*>(qvplat::address_pointer(win::GlobalLock(handle)));
    }
    // Frees the block on every way out of create_sheet, including the refusals after it is built.
    ~BuildBlock() {
        if (handle != 0) win::GlobalFree(handle);
    }
    // A copy would free the same handle a second time.
    BuildBlock(const BuildBlock&) = delete;
    BuildBlock& operator=(const BuildBlock&) = delete;

    win::PROPSHEETHEADERA& header() const { return *reinterpret_cast<win::PROPSHEETHEADERA*>(base); }
    char* caption() const { return reinterpret_cast<char*>(base + sizeof(win::PROPSHEETHEADERA)); }
    // Pages count from 1 here and in page(), as they do in the panel definition.
    PageRecord& record(int p) const {
        return reinterpret_cast<PageRecord*>(base + sizeof(win::PROPSHEETHEADERA) + kCaptionSize)[p - 1];
    }
    win::PROPSHEETPAGEA& page(int p) const {
        return reinterpret_cast<win::PROPSHEETPAGEA*>(base + sizeof(win::PROPSHEETHEADERA) + kCaptionSize +
                                                      static_cast<size_t>(pages) * sizeof(PageRecord))[p - 1];
    }
    // Found from the end of the block, so it does not depend on the number of pages.
    unsigned char* page_template() const { return base + size - kTemplateHead - kTitleArea; }

    int pages;
    size_t size;
    win::HANDLE handle = 0;
    unsigned char* base = nullptr;
};

// The page template: an extended dialog template with no items, the page
// size, and the caption and page font in its 1,024-byte title area.
void write_template(unsigned char* t, int16_t width, int16_t height, std::string_view caption,
                    std::string_view face, int16_t points, int16_t weight) {
    // The word 1 followed by 0xFFFF is what marks a dialog template as extended.
    put16(t, 1);
    put16(t + 2, 0xFFFF);
    // This style bit tells the window system that font data follow the title.
    put32(t + 12, kDsSetFont);
    put16(t + 22, static_cast<uint16_t>(width));
    put16(t + 24, static_cast<uint16_t>(height));
    unsigned char* area = t + kTemplateHead;
    std::memset(area, ' ', kTitleArea);
    std::vector<unsigned char> title = wide(caption);
    size_t used = std::min(title.size(), kTitleArea);
    std::memcpy(area, title.data(), used);
    if (kTitleArea - used < kFontBlock) return;
    unsigned char* font = area + used;
    // Zeroes replace the blanks so that the italic and character set bytes are 0 and the face name
    // is followed by a NUL.
    std::memset(font, 0, kFontBlock);
    put16(font, static_cast<uint16_t>(points));
    put16(font + 2, static_cast<uint16_t>(weight));
    std::vector<unsigned char> name = wide(face.substr(0, 255));
    std::memcpy(font + 6, name.data(), std::min(name.size(), kFontBlock - 6));
}

// Lists each page cell in use and then the highest number among them. A cell that has no window
// yet shows "Reserved" or its one-byte kind in place of the handle.
void trace_cells(std::string_view) {
    ModuleTrace& t = ps_trace();
    if (!t.on()) return;
    const PageCellTable& table = page_cell_table();
    int highest = 0;
    for (int n = 1; n <= kPageCellCount; ++n) {
        const Cell& c = table.cells[n - 1];
        if (c.window_kind == kind::kFree) continue;
        highest = n;
        std::string name(c.panel_name.view());
        if (c.window.get() != 0)
            t.line("Cell use (Cell/Name/hWnd/hPar/Set) ", {n, name, ModuleTrace::hex(c.window.get()),
                                                          ModuleTrace::hex(c.owner_window.get()), c.working_set.get()});
        else
            t.line("Cell use (Cell/Name/hWnd/hPar/Set) ",
                   {n, name, c.window_kind == kind::kReserved ? "Reserved" : std::string_view(reinterpret_cast<const char*>(&c.window_kind), 1),
                    ModuleTrace::hex(c.owner_window.get()), c.working_set.get()});
    }
    t.line("Window extra cell used:  (Highest) ", {highest});
}

// Only reports, in the trace and to the user; the caller has to release what it holds and return
// 0.
void refuse(std::string_view why) {
    ps_trace().line("Property sheet refused", {why});
    message_box("Tavolin (QV32) Warning!", "This property sheet cannot be shown:", why, "");
}

// The saved placement of a type-5 sheet: exactly 44 bytes of REG_BINARY.
bool saved_placement(const GlobalArea& g, const Cell& sheet, win::WINDOWPLACEMENT& placement) {
    // The value is looked up under the sheet's trimmed panel name, so a placement belongs to a
    // panel and not to one cell.
    return frames::read_saved_value(g, frames::trimmed(sheet.panel_name.view()),
                                    reinterpret_cast<unsigned char*>(&placement), sizeof placement);
}

// Left and top of a saved normal position, moved so that the sheet lies on
// the screen.
void place_on_screen(win::HWND window, const win::RECT& normal) {
    // The sheet keeps its present size; only the left and top of the saved rectangle are used, and
    // the size measured here sets their limits.
    win::RECT r{};
    win::GetWindowRect(window, &r);
    int32_t cx = r.right.get() - r.left.get(), cy = r.bottom.get() - r.top.get();
    int32_t screen_cx = win::GetSystemMetrics(win::SM_CXSCREEN), screen_cy = win::GetSystemMetrics(win::SM_CYSCREEN);
    int32_t x = normal.left.get(), y = normal.top.get();
    // An empty or inverted rectangle holds no usable position, so the sheet is centred.
    if (normal.right.get() <= normal.left.get() || normal.bottom.get() <= normal.top.get()) {
        x = (screen_cx - cx) / 2;
        y = (screen_cy - cy) / 2;
    }
    // On a screen 1920 wide a sheet 600 wide with a saved left of 1700 goes to 1320. The inner max
    // keeps the upper limit from falling below 0, so a sheet wider than the screen starts at 0.
    x = std::clamp(x, 0, std::max(0, screen_cx - cx));
    y = std::clamp(y, 0, std::max(0, screen_cy - cy));
    win::SetWindowPos(window, 0, x, y, 0, 0, 0x0001 | 0x0004);
}

}  // namespace

// Keeps the stored flags but forces the three that create_sheet relies on. Modeless makes
// PropertySheetA return the window instead of waiting for the sheet to end, PSH_PROPSHEETPAGE
// makes it read ppsp as an array of page descriptions, and PSH_USECALLBACK makes it use
// pfnCallback. The two context help flags are removed even when stored.
uint32_t header_flags(int32_t stored) {
    uint32_t flags = stored != 0 ? static_cast<uint32_t>(stored) : 0;
    flags |= win::PSH_MODELESS | win::PSH_PROPSHEETPAGE | win::PSH_USECALLBACK;
    return flags & ~(win::PSH_WIZARDCONTEXTHELP | win::PSH_NOCONTEXTHELP);
}

char sheet_style(int32_t stored) { return (static_cast<uint32_t>(stored) & kWizardFlags) ? 'W' : 'P'; }

// Character height without internal leading, turned into points and scaled by a percentage. Height
// 16, leading 3, 96 dots per inch and scale 100 give 13 * 72 * 100 / 9600 = 9.75, cut to 9; scale
// 150 gives 14. The products are 64-bit so that they cannot overflow, a resolution of 0 or less
// counts as 96, and the last step keeps four digits, which fit the template's 16-bit field.
int32_t point_size(int32_t height, int32_t internal_leading, int32_t vertical_resolution, int32_t scale) {
    int64_t resolution = vertical_resolution > 0 ? vertical_resolution : 96;
    int64_t points = int64_t{height - internal_leading} * 72 * scale / (resolution * 100);
    return static_cast<int32_t>(points % 10000);
}

// The first page in state 'A' wins; 0 means that no page has it.
int active_page(std::span<const unsigned char> panel1, int pages) {
    for (int page = 1; page <= pages; ++page)
        if (page_state(panel1, page) == 'A') return page;
    return 0;
}

// Chooses the page to open, counted from 1: the first page with a field marked 'E', else the first
// with an activated field, else page 1. It can write to Panel-1 on the way, so it is not a plain
// query.
int start_page(std::span<unsigned char> panel1, std::span<const unsigned char> panel2) {
    if (panel2.size() < sizeof(panel::Panel2Header)) return 1;
    const auto& h = *reinterpret_cast<const panel::Panel2Header*>(panel2.data());
    std::span<const panel::ControlEntry> entries = control_entries(panel2);
    bool any_activated = false;
    for (const panel::ControlEntry& e : entries) {
        const unsigned char* a = e.field_number.get() > 0 ? attribute_of(panel1, h, e.field_number.get()) : nullptr;
        if (a != nullptr && activated(a[0])) any_activated = true;
    }
    int16_t field = read_at<int16_t>(panel1, offsetof(panel::Panel1, field));
    // With no activated control, the field number in Panel-1 stands in: its attribute is set to
    // 'C' in the application's own item, and the second pass then finds it like any other mark.
    if (!any_activated && field >= 1 && field <= h.field_count.get()) {
        if (unsigned char* a = attribute_of(panel1, h, field)) a[0] = 'C';
    }
    int error_page = 0, activation_page = 0;
    for (const panel::ControlEntry& e : entries) {
        if (e.field_number.get() <= 0) continue;
        int page = static_cast<uint16_t>(e.page.get());
        // Marks on a page in state 'L', or on a field whose fourth attribute byte is 'P' or 'I',
        // do not choose the page.
        if (page_state(panel1, page) == 'L') continue;
        const unsigned char* a = attribute_of(panel1, h, e.field_number.get());
        if (a == nullptr || a[3] == 'P' || a[3] == 'I') continue;
        // The first match in control-table order is kept for each kind. An activated field on page
        // 2 and an error on page 4 open page 4.
        if (a[0] == 'E' && error_page == 0) error_page = page;
        if (activated(a[0]) && activation_page == 0) activation_page = page;
    }
    int active = error_page != 0 ? error_page : activation_page != 0 ? activation_page : 1;
    // A control may name a page the panel lacks: page 6 of a four-page panel becomes 4. The inner
    // max keeps the bounds in order when the page count is 0.
    return std::clamp(active, 1, std::max<int>(1, h.page_count.get()));
}

// Makes the sheet and returns its window, or 0 after telling the user why not. The sheet's cell
// must already hold the panel items. Refusals that need no resources come first; after the page
// cells are reserved, each failure must release them. On success they stay taken until
// free_page_cells is called with this window.
win::HWND create_sheet(Cell& sheet, GlobalArea& g, uint32_t panel4_size) {
    ModuleTrace& t = ps_trace();
    auto* p1 = sheet.panel1.get<unsigned char>();
    auto* p2 = sheet.panel2.get<unsigned char>();
    auto* p4 = sheet.panel4.get<unsigned char>();
    auto& h = *reinterpret_cast<panel::Panel2Header*>(p2);
    // A negative or short declared length still gives a span over the fixed part, so the caller
    // must really have that many bytes.
    std::span<unsigned char> panel1(p1, std::max<size_t>(static_cast<size_t>(std::max(h.panel1_length.get(), 0)),
                                                         sizeof(panel::Panel1)));
    std::span<unsigned char> panel2(p2, std::max<size_t>(h.total_length.get(), sizeof(panel::Panel2Header)));
    std::span<const unsigned char> panel4(p4, panel4_size);
    auto& control = *reinterpret_cast<panel::Panel1*>(p1);
    bool editor = h.panel_type.get() == panel::kPanelEditorSheet;

    // The page cells are copied from this cell further down, so each of them carries this pointer
    // back to the sheet's cell.
    sheet.sheet_data.set(&sheet);
    uint32_t flags = header_flags(h.style.get());
    if (!editor) sheet.page_flag.bytes[0] = static_cast<unsigned char>(sheet_style(h.style.get()));
    win::HWND parent = editor ? g.mdi_client.get() : g.main_window.get();
    t.line("PropSheet Parent:     (hWndParent) ", {ModuleTrace::hex(parent)});
    int pages = h.page_count.get();
    t.line("Header:   Flags/Parent/hInst/Pages ",
           {ModuleTrace::hex(flags), ModuleTrace::hex(parent), ModuleTrace::hex(g.instance.get()), pages});
    // Must come before the count sizes the build block or reserves cells. One sheet can take at
    // most the whole page cell table.
    if (pages <= 0 || pages > kPageCellCount) {
        refuse("its page count is " + std::to_string(pages) + ".");
        return 0;
    }

    int32_t width, height, start = 0;
    win::WNDPROC callback, page_procedure, sheet_procedure;
    if (editor) {
        sheet.window_kind = kind::kEditorSheet;
        width = control.window_width.get() % 10000;
        height = control.window_height.get() % 10000;
        // The editor passes its three procedures as tokens in Panel-4, at 36, 40 and 44; a Panel-4
        // too short for one of them reads as 0.
        callback = read_at<uint32_t>(panel4, 40);
        page_procedure = read_at<uint32_t>(panel4, 44);
        sheet_procedure = read_at<uint32_t>(panel4, 36);
        // These values come from an item of the caller and will be called as procedures, so each
        // must be a known token before it reaches the window system.
        if (!qvplat::is_procedure_token(callback) || !qvplat::is_procedure_token(page_procedure) ||
            !qvplat::is_procedure_token(sheet_procedure)) {
            refuse("its procedures are not the run time's.");
            return 0;
        }
    } else {
        width = h.max_width.get() % 10000;
        height = h.max_height.get() % 10000;
        callback = qvplat::procedure_token(&frames::sheet_callback);
        page_procedure = qvplat::procedure_token(&panelwnd::page_procedure);
        sheet_procedure = qvplat::procedure_token(&frames::sheet_window_procedure);
        // Finds the end of the farthest field in Panel-4. Positions count from 1, so position 21
        // with length 10 ends at 30. The sum is 64-bit, and the result is capped at the size of
        // Panel-4 before it becomes the copy length.
        int64_t end = 0;
        for (const panel::ControlEntry& e : control_entries(panel2))
            if (e.field_number.get() > 0 && e.data_position.get() > 0 && e.data_length.get() > 0)
                end = std::max<int64_t>(end, int64_t{e.data_position.get()} - 1 + e.data_length.get());
        sheet.panel4_copy_length.set(static_cast<int32_t>(std::min<int64_t>(end, panel4_size)));
        start = start_page(panel1, panel2);
        t.line("The active page is:         (Page) ", {start});
        // start_page counts from 1 and the sheet header from 0. An editor sheet keeps 0, its first
        // page.
        --start;
    }

    std::vector<int> cells = reserve_page_cells(pages);
    // At least one page is asked for here, so an empty list can only mean too few free cells.
    if (cells.empty()) {
        refuse("all page cells are in use.");
        return 0;
    }
    BuildBlock block(pages);
    if (block.base == nullptr) {
        release_page_cells(cells);
        refuse("no memory.");
        return 0;
    }

    // Page size and font.
    int32_t scale = g.scale.get() > 0 ? g.scale.get() : 100;
    // Applies the scale in percent: 300 at 125 gives 375. The remainder keeps four digits, so the
    // result fits in 16 bits.
    auto scaled = [&](int32_t v) { return static_cast<int16_t>((int64_t{v} * scale / 100) % 10000); };
    int16_t page_cx = scaled(width), page_cy = scaled(height);
    t.line("                       dlgCX/dlgCY ", {page_cx, page_cy});
    win::HDC dc = win::GetDC(g.main_window.get());
    // The panel font is selected only to read its face name; the former font must go back before
    // the device context is released.
    win::HGDIOBJ before = win::SelectObject(dc, g.panel_font.get());
    int resolution = win::GetDeviceCaps(dc, win::LOGPIXELSY);
    char face[256] = {};
    win::GetTextFaceA(dc, sizeof face, face);
    win::SelectObject(dc, before);
    win::ReleaseDC(g.main_window.get(), dc);
    // The text metrics are kept as raw bytes. The offsets used below are 0 for the height, 12 for
    // the internal leading and 28 for the weight.
    auto metric = [&](size_t at) {
        int32_t v;
        std::memcpy(&v, g.text_metrics + at, 4);
        return v;
    };
    int32_t points = point_size(metric(0), metric(12), resolution, scale);
    auto weight = static_cast<int16_t>(metric(28) % 10000);
    t.line("Font select     (Name/Points/vRes) ", {face, points, resolution});
    std::string caption = panel::panel_string(g.language.get(), panel::kStringWindowTitle, 1, panel1, panel2);
    // Cut at a whole UTF-8 character, with one byte left for the NUL that the copy below takes
    // along.
    caption.resize(qvplat::utf8::whole_prefix(caption, kCaptionSize - 1));
    std::memcpy(block.caption(), caption.c_str(), caption.size() + 1);
    write_template(block.page_template(), page_cx, page_cy, caption, face, static_cast<int16_t>(points), weight);

    // The header.
    win::PROPSHEETHEADERA& header = block.header();
    header.dwSize.set(sizeof header);
    header.dwFlags.set(flags);
    header.hwndParent.set(parent);
    header.hInstance.set(g.instance.get());
    header.pszCaption.set(address_of(block.caption()));
    header.nPages.set(static_cast<uint32_t>(pages));
    header.nStartPage.set(static_cast<uint32_t>(start));
    // The window system steps through the descriptions from this first one, so they must lie next
    // to each other in page order.
    header.ppsp.set(address_of(&block.page(1)));
    header.pfnCallback.set(callback);

    // The pages.
    PageCellTable& table = page_cell_table();
    int32_t flags_table = h.page_flags.get();
    for (int p = 1; p <= pages; ++p) {
        int n = cells[static_cast<size_t>(p - 1)];
        Cell& c = table.cells[n - 1];
        // The page starts with everything the sheet's cell holds, including the pointers to the
        // panel items, so pages and sheet work on the same Panel-1 to Panel-4. The lines after it
        // replace what must differ.
        std::memcpy(&c, &sheet, sizeof c);
        c.window_kind = kind::kReserved;
        c.page_number.set(p);
        c.page_record.set(&table.slots[n - 1]);
        // No sheet window exists yet; the owner is filled in after PropertySheetA succeeds.
        c.owner_window.set(0);
        // The sheet's copies stay the sheet's: a page never frees them (only
        // the window table's cells release their copies). The definition
        // mark stays the sheet's, so that the fields of a page get their
        // field handling (focus, typed characters, HOT events).
        c.panel4_copy.set(0);
        c.attribute_copy.set(0);
        // Clears the handles of an earlier sheet, so that send_to_pages and update_pages cannot
        // match this slot by an old value.
        table.slots[n - 1] = PageSlot{};

        PageRecord& record = block.record(p);
        record.cell.set(address_of(&c));
        record.page.set(p);
        std::string title = panel::panel_string(g.language.get(), panel::kStringPageTitle, p, panel1, panel2);
        title.resize(qvplat::utf8::whole_prefix(title, sizeof record.title - 1));
        std::memcpy(record.title.bytes, title.c_str(), title.size() + 1);

        uint32_t page_flags = 0;
        size_t at = static_cast<size_t>(flags_table) + static_cast<size_t>(p - 1) * 4;
        // The table holds four bytes a page, and a page whose entry lies outside Panel-2 gets the
        // default flags without a write.
        bool in_table = flags_table > 0 && at + 4 <= panel2.size();
        if (in_table) std::memcpy(&page_flags, panel2.data() + at, 4);
        // The default is written back to Panel-2, so the application's definition holds it from
        // now on.
        if (page_flags == 0) {
            page_flags = kPageFlagsDefault;
            if (in_table) std::memcpy(panel2.data() + at, &page_flags, 4);
        }
        // Added after the write-back, so these two bits do not reach Panel-2. PSP_PREMATURE has
        // the page created along with the sheet, while its record still exists; a page created on
        // first selection would get an lParam into a block already freed.
        page_flags |= win::PSP_PREMATURE | win::PSP_HASHELP;
        win::PROPSHEETPAGEA& page = block.page(p);
        page.dwSize.set(sizeof page);
        page.dwFlags.set(page_flags);
        page.hInstance.set(g.instance.get());
        page.pResource.set(address_of(block.page_template()));
        page.pszTitle.set(address_of(record.title.bytes));
        page.pfnDlgProc.set(page_procedure);
        // The page's procedure receives this description when its dialog is created and finds its
        // cell, page number and title through the record.
        page.lParam.set(static_cast<int32_t>(address_of(&record)));
        t.line("Page:             Flags/hInst/Size ",
               {ModuleTrace::hex(page_flags), ModuleTrace::hex(g.instance.get()), static_cast<int32_t>(sizeof page)});
    }
    trace_cells("after the pages");

    // Read before the sheet is made and written back after it is placed, so that changes made to
    // these fields in between do not last.
    int32_t x = control.window_x.get(), y = control.window_y.get();
    intptr_t made = win::PropertySheetA(&header);
    auto window = static_cast<win::HWND>(made);
    // The call reports failure as -1, and 0 or a value that is no window is refused as well. The
    // cells are given back here; the build block frees itself on return.
    if (made == -1 || made == 0 || !win::IsWindow(window)) {
        t.line("PropertySheet failed    (Result/RC) ", {static_cast<int32_t>(made), static_cast<int32_t>(win::GetLastError())});
        release_page_cells(cells);
        refuse("the window system refused it.");
        return 0;
    }
    if (editor) {
        t.line("Set Property sheet position  (X/Y) ", {x, y});
        win::SetWindowPos(window, 0, x, y, 0, 0, 0x0001 | 0x0004);
        control.window_x.set(x);
        control.window_y.set(y);
    } else if (g.registry_key_state.bytes[0] == 'Y' && (h.panel_flags.get() & panel::kFlagSavePlacement)) {
        win::WINDOWPLACEMENT placement{};
        // Without a saved value the sheet stays where the window system put it.
        if (saved_placement(g, sheet, placement)) place_on_screen(window, placement.rcNormalPosition);
    }
    win::ShowWindow(window, 5);
    trace_cells("after the show");
    // The sheet's own procedure takes over only now, so the messages of its creation and first
    // showing went to the one before it.
    win::SetWindowLongA(window, win::GWL_WNDPROC, static_cast<int32_t>(sheet_procedure));
    // From here free_page_cells can find the cells by the sheet's window.
    for (int n : cells) table.cells[n - 1].owner_window.set(window);
    t.line("Cell use        (hProp/First/Last) ", {ModuleTrace::hex(window), cells.front(), cells.back()});
    return window;
}

}  // namespace qv::wm::sheets

// Items: Panel-1, Panel-2, Panel-3, Panel-4, the sheet's cell, the 4-byte
// sheet window (out), the global area. The cell's items are the ones given.
extern "C" int QV_PS(void* panel1, void* panel2, void* panel3, void* panel4, void* cell, void* window, void* global) {
    using namespace qv::wm;
    // Panel-3 may be null. When another item is missing, the window field is left untouched.
    if (panel1 == nullptr || panel2 == nullptr || panel4 == nullptr || cell == nullptr || window == nullptr ||
        global == nullptr)
        return 0;
    auto& sheet = *static_cast<Cell*>(cell);
    // create_sheet takes the items from the cell, so they must be stored before the call.
    sheet.panel1.set(panel1);
    sheet.panel2.set(panel2);
    sheet.panel3.set(panel3);
    sheet.panel4.set(panel4);
    const auto& h = *static_cast<const qv::panel::Panel2Header*>(panel2);
    uint32_t made = sheets::create_sheet(sheet, *static_cast<GlobalArea*>(global),
                                         static_cast<uint32_t>(std::max(h.panel4_length.get(), 0)));
    // The result is 0 whether or not a sheet was made; the caller has to test this window for 0.
    std::memcpy(window, &made, 4);
    return 0;
}
