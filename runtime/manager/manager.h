// The window manager QV32L: its working state and the steps its files share.
//
// One Manager per process holds what lasts from call to call: the window
// table in the low arena, the trace record and line of "QV_32L", the message
// box record, the current and previous panel records, the panel timer, the
// event copy of the message being decoded. Everything runs on the thread of
// the application's panel call; QV32 refuses a second entry.
//
// Files: dispatcher.cpp (QV32L and the actions), startup.cpp (reset, run-time
// start, single running copy), creation.cpp (classes, MAIN and panel windows,
// modality), intake.cpp (request check, intake, display finish, autoclose,
// cells), event_loop.cpp (purge, loop, decoding, routing, return), close.cpp
// (close, shutdown, help, version box, log dialog, fatal exit), services.cpp
// (message box, panel timer, trace step), front_door.cpp (QV32, QV, QVWINAPI).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "qvplat/window_types.h"
#include "runtime/common/api_control_block.h"
#include "runtime/common/panel_records.h"
#include "runtime/common/trace_records.h"
#include "runtime/common/window_table.h"
#include "runtime/common/winfunc_records.h"
#include "runtime/trace/trace.h"

namespace qv::wm {

// The four panel items of the running request and how many bytes of each
// the caller has (from its COBOL frame, else from the definition's header).
struct Items {
    panel::Panel1* p1 = nullptr;
    unsigned char* p2 = nullptr;
    unsigned char* p3 = nullptr;
    unsigned char* p4 = nullptr;
    size_t size1 = 0, size2 = 0, size3 = 0, size4 = 0;
};

// The current or previous panel record of the request check.
struct PanelRecord {
    std::string name = std::string(8, ' ');
    int16_t working_set = 0;
    int16_t cell = 0;
    uint32_t window = 0;
    bool found = false;
    int16_t type = 0;
    int16_t dcell = 0;
};

// The message being decoded, as the event loop keeps it.
struct EventCopy {
    uint32_t window = 0;
    int16_t event = 0;
    int16_t type = 0;
    int16_t cell = 0;
    int16_t working_set = 0;
};

// A value of a trace line: a number (shown in hexadecimal with `hex`) or a text.
using TraceValue = trace::Value;
using trace::hex;

struct Manager {
    WindowTable* table = nullptr;
    TraceControlRecord trace;
    TraceLine line;
    MessageBoxRecord box;
    ApiControlBlock api;
    trace::LogSwitch log_switch;

    Items items;
    // The Panel-2 in use: the application's item or a cell's copy.
    unsigned char* panel2 = nullptr;
    size_t panel2_size = 0;
    bool first_call = true;       // the run time starts on this request
    bool second_copy = false;
    PanelRecord current, previous;
    std::string required_level = "0008";

    uintptr_t timer_id = 0;
    win::MSG msg{};
    int32_t get_result = 0;
    EventCopy event;
    bool keep = false;
    std::string event_type_name = std::string(15, ' ');
    int16_t close_cell = 0;
    int16_t action = 0;
    bool remote_set_up = false;   // action 41 comes from the remote session's set-up

    std::string program_path;
    std::string program_file;     // after the last "/" or "\"
    std::string atom_text;
};

Manager& manager();

// ---- cells -------------------------------------------------------------------
Cell& cell(int number);            // 1 to 200
GlobalArea& global();
bool cell_has_window(const Cell& c);
std::string name_of(const Text<8>& name);
// The Panel-2 header of the Panel-2 in use.
const panel::Panel2Header& header();
bool is_sheet_type(int16_t type);

// ---- services.cpp -------------------------------------------------------------
bool tracing();
void trace_line(std::string_view text, std::initializer_list<TraceValue> values = {});
// Completes the line the caller filled (called program, record tail) and writes it.
void write_trace_line();
// The window manager message box (function 80): panel information block in
// line 1, system-modal, no owner; texts cleared afterwards. Returns the answer.
int16_t message_box(std::string_view caption, std::string_view line2, std::string_view line3,
                    std::string_view line4, int16_t buttons = 0, int16_t icon = 0, int16_t default_button = 0);
std::string panel_information_block();
void set_panel_timer(const panel::PanelTimerField& field);
void stop_panel_timer();
// The timer field of the Panel-2 in use in Panel-1, or null when it names
// none or lies outside Panel-1.
const panel::PanelTimerField* timer_field();
bool timer_field_asks(char mode);

// ---- intake.cpp ---------------------------------------------------------------
// The display side's hand-off in Panel-2 (action 40): high-water count, cell
// count and window table.
inline constexpr size_t kHandOffSize = 12;
// The item check, before any field of the items is read: Panel-1 and Panel-4
// hold their fixed parts and Panel-2 its header. Where the caller's frame
// gives no size, the current layout's declared lengths are the sizes.
// False when an item is missing or short.
bool items_fit(Items& items);
// The same; a short item ends the run with the invalid-data box.
void check_items(Items& items);
void list_cells();
int16_t allocate_cell();
void request_check();
void intake(Cell& c);
void display_finish();
void copies_refresh(Cell& c);
std::string window_title();

// ---- creation.cpp -------------------------------------------------------------
void register_class(int number);
void create_main_window();
void create_panel_window();

// ---- startup.cpp --------------------------------------------------------------
void reset_run_state();
// Returns false when this process is a second running copy.
bool start_run_time();

// ---- event_loop.cpp -----------------------------------------------------------
void purge();
void event_loop();
void return_to_application();

// ---- close.cpp ----------------------------------------------------------------
void close_panel(int16_t number);
void shutdown();
void open_help(int16_t event);
void version_box();
void log_dialog();
[[noreturn]] void fatal_exit(std::string_view caption, std::string_view line2, std::string_view line3,
                             std::string_view line4);
// Ends the application's run with `status`: through the language run time's
// stop of the run when it runs the program (its files are closed), else by
// ending the process.
[[noreturn]] void end_run(int status);
// The exit status of a run ended by a fatal box.
inline constexpr int kFatalExitStatus = 86;

// ---- dispatcher.cpp -----------------------------------------------------------
void window_manager(panel::Panel1* p1, unsigned char* p2, unsigned char* p3, unsigned char* p4, const Items& sizes);
void reset_manager_for_testing();
// Action 41 of the remote session's set-up: the session role "S" and the
// network request block into the global area; leaves action code 1.
void start_application_side(const Items& items, void* request_block);

}  // namespace qv::wm
