// The page cells of the property-sheet module and the entries that reach a
// sheet's pages: QV_PSSM (one message to every page), QV_PSUP (the panel
// update to every page), QV_PSCL (the page cells freed after the sheet has
// gone). Also the module's trace lines.
#include <cstring>

#include "qvplat/memory.h"
#include "qvplat/window.h"
#include "runtime/manager/property_sheets.h"
#include "runtime/trace/trace.h"

namespace qv::wm {

// The static's initializer allocates and locks the block on the first call and keeps only the
// pointer, so later calls return the same table. Cell number n uses cells[n - 1] and slots[n - 1]
// throughout.
PageCellTable& page_cell_table() {
    // One zero-filled block of the low arena for the process's life.
    static PageCellTable* table = [] {
        win::HANDLE block = win::GlobalAlloc(win::GMEM_ZEROINIT, sizeof(PageCellTable));
        return static_cast<PageCellTable*>(qvplat::address_pointer(win::GlobalLock(block)));
    }();
    return *table;
}

// Turns a cell's address into its number from 1, or 0 when the address is not the start of a cell
// in this table, which also covers null. An address two cells past the first gives 3; one in the
// middle of a cell gives 0.
int page_cell_number(const Cell* cell) {
    const PageCellTable& t = page_cell_table();
    auto at = reinterpret_cast<uintptr_t>(cell);
    auto first = reinterpret_cast<uintptr_t>(&t.cells[0]);
    if (at < first || at >= first + sizeof t.cells || (at - first) % sizeof(Cell) != 0) return 0;
    return static_cast<int>((at - first) / sizeof(Cell)) + 1;
}

}  // namespace qv::wm

namespace qv::wm::sheets {

ModuleTrace& pages_trace() {
    static ModuleTrace t("QV_PS", "027");
    return t;
}

// ---- trace lines ------------------------------------------------------------------

ModuleTrace::ModuleTrace(std::string_view program, std::string_view code) : program_(program), code_(code) {}

// The control record must be set up before its level or tail is read, so on() comes through here
// each time and the flag keeps the registration to one.
void ModuleTrace::register_once() {
    if (registered_) return;
    trace::init_control_record(record_, program_, code_);
    trace::register_program(record_);
    registered_ = true;
}

// Only a level of '1' to '9' turns the module's trace on; '0' or a blank leaves it off.
bool ModuleTrace::on() {
    register_once();
    char level = record_.level.bytes[0];
    return level >= '1' && level <= '9';
}

namespace {

void write(TraceControlRecord& record, TraceLine& line) {
    std::memcpy(line.called.bytes, record.program.bytes, 8);
    std::memcpy(line.tail.bytes, record.tail(), TraceControlRecord::kTailSize);
    line.gap2.bytes[0] = ' ';
    trace::write_line(line);
}

}  // namespace

// Values fill the fields from 1 in the order given. The line has five fields, so a sixth value and
// those after it are dropped.
void ModuleTrace::line(std::string_view text, std::initializer_list<Value> values) {
    if (!on()) return;
    // line_ is reused from call to call; without blanking, fields of the previous line would show
    // wherever this one has fewer values.
    line_.blank();
    trace::set_text(line_, text);
    int field = 1;
    for (const Value& v : values) {
        if (field > 5) break;
        if (v.is_text) {
            trace::set_value_text(line_, field, v.text);
        } else {
            trace::set_value(line_, field, v.number);
            if (v.hex) trace::set_flag(line_, field, 'H');
        }
        ++field;
    }
    write(record_, line_);
}

// ---- page cells -------------------------------------------------------------------

std::vector<int> reserve_page_cells(int count) {
    // All or nothing: the free cells are collected first and marked only when there are enough.
    // Asked for 3 with 2 free, it marks none and returns an empty list; a count of 0 or less is
    // empty too.
    PageCellTable& t = page_cell_table();
    std::vector<int> numbers;
    for (int n = 1; n <= kPageCellCount && static_cast<int>(numbers.size()) < count; ++n)
        if (t.cells[n - 1].window_kind == kind::kFree) numbers.push_back(n);
    if (static_cast<int>(numbers.size()) < count) return {};
    for (int n : numbers) t.cells[n - 1].window_kind = kind::kReserved;
    return numbers;
}

// Takes numbers handed out by reserve_page_cells, for a sheet that was not made. Clearing the
// owner keeps a later free_page_cells from matching these cells.
void release_page_cells(std::span<const int> numbers) {
    PageCellTable& t = page_cell_table();
    for (int n : numbers) {
        Cell& c = t.cells[n - 1];
        c.window_kind = kind::kFree;
        c.hot_state.set("I");
        c.owner_window.set(0);
    }
}

void send_to_pages(win::HWND sheet, uint32_t message, win::WPARAM wparam, void* lparam_data) {
    PageCellTable& t = page_cell_table();
    for (int n = 1; n <= kPageCellCount; ++n) {
        const PageSlot& slot = t.slots[n - 1];
        // A cleared slot holds sheet 0, so a request for sheet 0 must match nothing. A slot
        // without a page window is passed over.
        if (slot.sheet.get() != sheet || slot.page.get() == 0 || sheet == 0) continue;
        pages_trace().line("Fwd msg QV_PSSM   (hPS/hPage/Cell) ", {ModuleTrace::hex(sheet), ModuleTrace::hex(slot.page.get()), n});
        // SendMessageA returns when the page has handled the message, so pages are served one
        // after another in cell order and the data need only last for this call.
        win::SendMessageA(slot.page.get(), message, wparam, reinterpret_cast<win::LPARAM>(lparam_data));
    }
}

void update_pages(win::HWND sheet) {
    PageCellTable& t = page_cell_table();
    pages_trace().line("Update property sheet        (hPS) ", {ModuleTrace::hex(sheet)});
    for (int n = 1; n <= kPageCellCount; ++n) {
        const PageSlot& slot = t.slots[n - 1];
        if (slot.sheet.get() != sheet || slot.page.get() == 0 || sheet == 0) continue;
        pages_trace().line("Forward msg QV_PSUP     (hPS/Page) ", {ModuleTrace::hex(sheet), n});
        win::SendMessageA(slot.page.get(), WM_USER_PANEL_UPDATE, 0, 0);
    }
}

void free_page_cells(win::HWND sheet) {
    PageCellTable& t = page_cell_table();
    pages_trace().line("Cell use reset               (hPS) ", {ModuleTrace::hex(sheet)});
    if (sheet == 0) return;  // an owner of 0 is a cell that belongs to no sheet
    for (int n = 1; n <= kPageCellCount; ++n) {
        Cell& c = t.cells[n - 1];
        // The match is on the owner create_sheet writes once the sheet exists, not on the slot.
        // The owner and the slot stay as they are here; create_sheet resets both when it takes the
        // cell again.
        if (c.owner_window.get() != sheet) continue;
        pages_trace().line("RESET CELL                  (Cell) ", {n});
        c.window_kind = kind::kFree;
        c.hot_state.set("I");
    }
}

}  // namespace qv::wm::sheets

namespace {

uint32_t word(const void* item, size_t at) {
    uint32_t v;
    std::memcpy(&v, static_cast<const unsigned char*>(item) + at, 4);
    return v;
}

}  // namespace

// The page message request: sheet (4), message (4), wParam (4), lParam data (4).
extern "C" int QV_PSSM(void* request) {
    if (request == nullptr) return 0;
    // The pages get the address of the bytes at offset 12 as lParam, not the value stored there.
    qv::wm::sheets::send_to_pages(word(request, 0), word(request, 4), word(request, 8),
                                  static_cast<unsigned char*>(request) + 12);
    return 0;
}

// The argument points to the 4-byte window handle of the sheet; it is not the handle itself.
extern "C" int QV_PSUP(void* sheet) {
    if (sheet != nullptr) qv::wm::sheets::update_pages(word(sheet, 0));
    return 0;
}

extern "C" int QV_PSCL(void* sheet) {
    if (sheet != nullptr) qv::wm::sheets::free_page_cells(word(sheet, 0));
    return 0;
}
