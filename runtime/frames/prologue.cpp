// The frame every call of a frame procedure runs: registration for tracing,
// the cell found through the window and its checks, the entry time, the
// nesting count of the window's class, the message trace, and the exit step.
// The procedures differ only in the data of their rows.
#include <array>
#include <cstring>
#include <ctime>

#include "qvplat/files.h"
#include "qvplat/memory.h"
#include "qvplat/window.h"
#include "runtime/frames/frame.h"
#include "runtime/syscall/api.h"
#include "runtime/trace/trace.h"

namespace qv::frames {

namespace {

// How one procedure runs the frame.
struct Variant {
    std::string_view registration;  // the trace name; its last two characters carry the nesting count
    std::string_view stamp;
    std::string_view code;
    bool finds_cell;                // the prologue looks for the cell (else the handlers do)
    bool parent_cell;               // the cell is the parent window's
    bool full_checks;               // Panel-1 to Panel-4 and the name; else Panel-1 and Panel-2
    bool trace_every_mark;          // the message line whatever the level mark
    bool trace_needs_cell;          // no message line without a cell
};

constexpr std::array<Variant, kProcedureCount> kVariants{{
    {"QV_01P00", "13.07.00JAN 12, 2006", "226", true, false, true, false, false},
    {"QV_02P00", "13.07.06JAN 12, 2006", "245", true, false, true, false, false},
    {"QV_03P00", "13.07.14JAN 12, 2006", "059", true, false, true, false, false},
    {"QV_04P00", "13.07.18JAN 12, 2006", "032", true, true, false, true, true},
    {"QV_20M  ", "13.07.27JAN 12, 2006", "028", false, false, false, true, false},
}};

constexpr int kDialogUserLong = 8;
constexpr size_t kPanel1Checked = 150, kPanel2Checked = 180;

// The trace state of a procedure. Nested calls share it: the procedure
// registers once, and the nesting suffix of its name follows the count.
struct TraceState {
    TraceControlRecord record;
    TraceLine line;
    bool registered = false;
    char level_mark = ' ';
};

TraceState& trace_state(Procedure p) {
    static std::array<TraceState, kProcedureCount> states;
    return states[static_cast<size_t>(p)];
}

const Variant& variant(Procedure p) { return kVariants[static_cast<size_t>(p)]; }

// Registers the procedure on its first call, and again when a window of it
// is created (a new run may have started the trace log afresh).
void register_once(Procedure p, win::UINT message) {
    TraceState& s = trace_state(p);
    if (s.registered && message != win::WM_CREATE) return;
    trace::init_control_record(s.record, variant(p).registration, variant(p).code, variant(p).stamp);
    trace::register_program(s.record);
    s.line.blank();
    s.registered = true;
}

void set_suffix(Procedure p, const char digits[2]) {
    std::memcpy(trace_state(p).record.program.bytes + 6, digits, 2);
}

Cell* cell_at(win::HWND window, int index) {
    auto address = static_cast<uint32_t>(win::GetWindowLongA(window, index));
    return reinterpret_cast<Cell*>(static_cast<uintptr_t>(address));
}

// A cell is one of the window table's cells, at its start (the 440 bytes of
// a cell are then readable).
bool is_table_cell(const Cell* cell) {
    wm::WindowTable* table = wm::window_table();
    if (table == nullptr) return false;
    auto at = reinterpret_cast<uintptr_t>(cell);
    auto first = reinterpret_cast<uintptr_t>(&table->cells[0]);
    return at >= first && at < first + sizeof table->cells && (at - first) % sizeof(Cell) == 0;
}

// The items last found readable, per cell: probing the process's mappings
// costs a file read, so a cell's items are probed again only when the cell
// names other ones.
struct CheckedItems {
    const void* p1 = nullptr;
    const void* p2 = nullptr;
    const void* p3 = nullptr;
    const void* p4 = nullptr;
    int32_t length4 = -1;
    bool full = false;
    bool operator==(const CheckedItems&) const = default;
};

CheckedItems& last_checked(const Cell* cell) {
    thread_local std::array<CheckedItems, wm::kCellCount> checked;
    auto first = reinterpret_cast<uintptr_t>(&wm::window_table()->cells[0]);
    return checked[(reinterpret_cast<uintptr_t>(cell) - first) / sizeof(Cell)];
}

bool readable(const void* address, size_t size) {
    return address != nullptr && !win::IsBadReadPtr(address, size);
}

// Step 3 and the first check of step 4: the cell.
void find_cell(Frame& f, const Variant& v) {
    win::HWND owner = v.parent_cell ? win::GetParent(f.window) : f.window;
    if (owner == 0) return;
    // The frames keep their cell at GWL_USERDATA and nothing sets their long
    // 8, so they look there first; a panel window (the image window's parent)
    // may hold it at long 8.
    int first = v.parent_cell ? kDialogUserLong : win::GWL_USERDATA;
    int second = v.parent_cell ? win::GWL_USERDATA : kDialogUserLong;
    Cell* cell = cell_at(owner, first);
    if (cell == nullptr) cell = cell_at(owner, second);
    if (cell == nullptr) return;
    if (!is_table_cell(cell)) {
        trace(f, ">>>>> Window Extra Is Invalid!!!");
        return;
    }
    f.cell = cell;
    f.matched = true;
}

// The rest of step 4: the cell's items, and its panel name.
void check_items(Frame& f, const Variant& v) {
    Cell* cell = f.cell;
    CheckedItems now{cell->panel1.get(), cell->panel2.get(), cell->panel3.get(), cell->panel4.get(),
                     cell->panel4_copy_length.get(), v.full_checks};
    CheckedItems& before = last_checked(cell);
    bool probe = !(now == before);
    bool passed = true;
    auto check = [&](const void* address, size_t size, std::string_view text) {
        if (!probe || readable(address, size)) return;
        cell->hot_state.set("I");
        passed = false;
        trace(f, text);
    };
    if (!v.full_checks) {
        check(now.p1, kPanel1Checked, ">>>>> Panel-1 Is Invalid!!!");
        check(now.p2, kPanel2Checked, ">>>>> Panel-2 Is Invalid!!!");
        before = passed ? now : CheckedItems{};
        return;
    }
    check(now.p1, kPanel1Checked, ">> Panel-1 Is Invalid!!!");
    if (passed && cell->hot_state.bytes[0] != 'I' && std::memcmp(now.p1, cell->panel_name.bytes, 8) != 0) {
        cell->hot_state.set("I");
        f.matched = false;
        trace(f, ">> Panel NAME mismatch!!! (P1/WG-)",
              {std::string_view(static_cast<const char*>(now.p1), 8), cell->panel_name.view()});
    }
    check(now.p2, kPanel2Checked, ">>>>> Panel-2 Is Invalid!!!");
    check(now.p3, 1, ">>>>> Panel-3 Is Invalid!!!");
    check(now.p4, static_cast<size_t>(now.length4 > 0 ? now.length4 : 1), ">>>>> Panel-4 Is Invalid!!!");
    before = passed ? now : CheckedItems{};
}

int nesting_of(const wm::ClassSettings& settings) {
    const char* d = settings.nesting.bytes;
    bool digits = d[0] >= '0' && d[0] <= '9' && d[1] >= '0' && d[1] <= '9';
    return digits ? (d[0] - '0') * 10 + (d[1] - '0') : -1;
}

// The count stays within 0 to 99.
void set_nesting(Procedure p, wm::ClassSettings& settings, int depth) {
    depth = depth < 0 ? 0 : depth > 99 ? 99 : depth;
    char digits[2] = {static_cast<char>('0' + depth / 10), static_cast<char>('0' + depth % 10)};
    std::memcpy(settings.nesting.bytes, digits, 2);
    set_suffix(p, digits);
}

// The entry time, a SYSTEMTIME of the current UTC time (to the system
// clock's tick): the date and time of day are taken again only when the
// second changes (every message stores it, and taking them apart costs more
// than the rest of the frame).
void store_entry_time(GlobalArea& g) {
    thread_local time_t second = -1;
    thread_local win::SYSTEMTIME now{};
    timespec ts{};
    clock_gettime(CLOCK_REALTIME_COARSE, &ts);
    if (ts.tv_sec != second) {
        win::GetSystemTime(&now);
        second = ts.tv_sec;
    }
    now.milliseconds.set(static_cast<uint16_t>(ts.tv_nsec / 1000000));
    std::memcpy(g.system_time, &now, sizeof g.system_time);
}

void write(Procedure p, TraceLine& line) {
    TraceState& s = trace_state(p);
    std::memcpy(line.called.bytes, s.record.program.bytes, 8);
    std::memcpy(line.tail.bytes, s.record.tail(), TraceControlRecord::kTailSize);
    line.gap2.bytes[0] = ' ';
    trace::write_line(line);
}

// Step 6.
void trace_message(const Frame& f, const Variant& v) {
    if (!tracing(f)) return;
    if (v.trace_needs_cell && f.cell == nullptr) return;
    TraceState& s = trace_state(f.procedure);
    TraceLine& line = s.line;
    line.blank();
    std::optional<char> mark =
        trace::name_message(line, static_cast<int32_t>(f.window), static_cast<int32_t>(f.message),
                            static_cast<int32_t>(f.wparam), static_cast<int32_t>(f.lparam));
    if (mark) s.level_mark = *mark;
    if (!v.trace_every_mark && (s.level_mark == '1' || s.level_mark == '2')) {
        line.blank();
        return;
    }
    if (f.cell != nullptr) {
        std::string name(f.cell->panel_name.view());
        name += std::to_string(f.cell->working_set.get());
        trace::set_value_text(line, 5, name);
    }
    write(f.procedure, line);
}

}  // namespace

bool Frame::usable() const {
    if (cell == nullptr || !matched || global == nullptr) return false;
    unsigned char state = cell->hot_state.bytes[0];
    return state != 'I' && state != 'C';
}

bool tracing(const Frame& f) {
    char level = trace_state(f.procedure).record.level.bytes[0];
    return level >= '1' && level <= '9';
}

void trace(const Frame& f, std::string_view text, std::initializer_list<TraceValue> values) {
    if (!tracing(f)) return;
    TraceLine line;
    trace::compose(line, text, values);
    write(f.procedure, line);
}

void write_line(const Frame& f, TraceLine& line) {
    if (tracing(f)) write(f.procedure, line);
}

void nonfatal_box(const Frame& f, win::HWND owner, const char* text) {
    TraceControlRecord record = trace_state(f.procedure).record;
    auto owner_item = static_cast<int32_t>(owner);
    entry::sized::QX_NONFATALMESSAGEBOX({{4, std::strlen(text) + 1}}, &record, &owner_item, f.cell,
                                        const_cast<char*>(text));
}

win::LRESULT run_frame(Procedure procedure, win::HWND window, win::UINT message, win::WPARAM wparam,
                       win::LPARAM lparam, Handler handler) {
    const Variant& v = variant(procedure);
    register_once(procedure, message);
    Frame f;
    f.procedure = procedure;
    f.window = window;
    f.message = message;
    f.wparam = wparam;
    f.lparam = lparam;
    if (v.finds_cell) {
        set_suffix(procedure, "  ");
        find_cell(f, v);
    }
    wm::ClassSettings* settings = nullptr;
    // Step 5; the image window takes it before its item checks, the others after.
    auto enter = [&] {
        settings = f.cell->class_settings.get<wm::ClassSettings>();
        f.global = f.cell->global_area.get<GlobalArea>();
        if (f.global != nullptr) store_entry_time(*f.global);
        if (settings != nullptr) set_nesting(procedure, *settings, nesting_of(*settings) < 0 ? 1 : nesting_of(*settings) + 1);
    };
    if (f.cell != nullptr) {
        if (!v.full_checks) enter();
        check_items(f, v);
        if (v.full_checks) enter();
    }
    trace_message(f, v);
    handler(f);
    if (settings != nullptr) set_nesting(procedure, *settings, nesting_of(*settings) - 1);
    return f.result;
}

void run_callback(Procedure procedure, win::HWND window, win::LPARAM lparam, Handler handler) {
    register_once(procedure, 0);
    Frame f;
    f.procedure = procedure;
    f.window = window;
    f.lparam = lparam;
    handler(f);
}

bool attach_created_frame(Frame& f, unsigned char window_kind) {
    const auto& create = *reinterpret_cast<const win::CREATESTRUCT*>(f.lparam);
    auto* cell = reinterpret_cast<Cell*>(static_cast<uintptr_t>(create.lpCreateParams.get()));
    if (!is_table_cell(cell)) {
        trace(f, ">>>>> Window Extra Is Invalid!!!");
        return false;
    }
    f.cell = cell;
    f.matched = true;
    f.global = cell->global_area.get<GlobalArea>();
    cell->window_kind = window_kind;
    cell->window.set(f.window);
    cell->owner_window.set(create.hwndParent.get());
    f.global->main_window.set(f.window);
    if (auto* settings = cell->class_settings.get<wm::ClassSettings>()) set_nesting(f.procedure, *settings, 1);
    win::SetWindowLongA(f.window, win::GWL_USERDATA, static_cast<int32_t>(reinterpret_cast<uintptr_t>(cell)));
    return true;
}

}  // namespace qv::frames
