// The frame window procedures: QV_01P (MDI frame), QV_02P (main window),
// QV_03P (scrolling base window) and QV_04P (image scroll window), and the
// steps they share.
//
// Files: prologue.cpp (the frame every call runs: registration, the cell and
// its checks, the nesting count, the message trace; the procedures' rows as
// data; trace lines), events.cpp (post event and record event, default
// processing), menu_bar.cpp (the menu bar from the menu table),
// status_bar.cpp (status bar cells and messages), toolbar.cpp (toolbar,
// tooltip texts, toolbar commands), show_message.cpp (the Panel-1 message:
// message box, status-bar message, error box), placement.cpp (saved
// placements in the registry), mdi_frame.cpp (QV_01P), main_window.cpp
// (QV_02P), scrolling.cpp (the scroll arithmetic of both scrolling windows),
// base_window.cpp (QV_03P), image_window.cpp (QV_04P), notify_names.cpp (the
// notification names of the WM_NOTIFY trace).
//
// Every call works on one `Frame`: the four arguments, the result, and the
// cell the prologue found. Everything that lasts lives in the cell, the
// global area, the class settings record and the panel items.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "qvplat/window_types.h"
#include "runtime/common/panel_records.h"
#include "runtime/common/window_table.h"
#include "runtime/frames/notify_names.h"
#include "runtime/panelwnd/panel_window.h"

namespace qv::frames {

using wm::Cell;
using wm::GlobalArea;
using Items = panelwnd::Items;

// The frame procedures; kSheet is the property-sheet window procedure QV_20M,
// whose prologue registers and traces the message only (its handlers find
// the cell).
enum class Procedure { kMdiFrame, kMain, kBase, kImage, kSheet };
inline constexpr int kProcedureCount = 5;

// One message in hand.
struct Frame {
    Procedure procedure = Procedure::kMdiFrame;
    win::HWND window = 0;
    win::UINT message = 0;
    win::WPARAM wparam = 0;
    win::LPARAM lparam = 0;
    win::LRESULT result = 0;
    // The cell the prologue found readable in this call, or null; `matched`
    // when its panel name also matched Panel-1's.
    Cell* cell = nullptr;
    bool matched = false;
    GlobalArea* global = nullptr;

    // A cell whose items may be used: found, matching, and its state byte
    // neither "I" (a check failed) nor "C".
    bool usable() const;
    Items items() const { return panelwnd::items_of(*cell); }
    panel::Panel1& panel1() const { return *cell->panel1.get<panel::Panel1>(); }
    const panel::Panel2Header& header() const { return *cell->panel2.get<panel::Panel2Header>(); }
};

// ---- prologue.cpp ----------------------------------------------------------
using Handler = void (*)(Frame&);
// Runs one call of `procedure`: the prologue, `handler`, the exit step.
win::LRESULT run_frame(Procedure procedure, win::HWND window, win::UINT message, win::WPARAM wparam,
                       win::LPARAM lparam, Handler handler);
// Runs a callback that shares a procedure's trace record (QV_20MC): the
// registration, then `handler` on a frame of the window and lParam, with no
// message trace.
void run_callback(Procedure procedure, win::HWND window, win::LPARAM lparam, Handler handler);

// A value of a trace line: a number (shown in hexadecimal with `hex`) or a text.
using TraceValue = trace::Value;
using trace::hex;
bool tracing(const Frame& f);
// Writes a trace line of the frame's procedure (levels "1" to "9").
void trace(const Frame& f, std::string_view text, std::initializer_list<TraceValue> values = {});
// Writes a line the caller filled (labels of its own).
void write_line(const Frame& f, TraceLine& line);
// The non-fatal internal-error box (QX_NONFATALMESSAGEBOX) with `text`,
// owned by `owner`, naming the procedure and the frame's cell.
void nonfatal_box(const Frame& f, win::HWND owner, const char* text);

// ---- events.cpp ------------------------------------------------------------
// The event of a frame: posted as WM_USER_RETURN_EVENT (MDI frame; 8901 is
// recorded as the pending event) or recorded as the pending event (the other
// frames). An event of the request being carried out (a box's answer) is
// recorded as the pending event by every frame: the purge before the request
// returns drops posted events.
enum class Delivery { kByFrame, kThisRequest };
void emit_event(Frame& f, int32_t event, int16_t type, Delivery delivery = Delivery::kByFrame);
// The last destruction message of a frame: HTML Help and WinHelp closed (the
// latter for `help_owner`), the menu bar destroyed.
void close_help_and_menu(Frame& f, win::HWND help_owner);
// Default processing of the frame's procedure; its result becomes the
// frame's result.
void default_processing(Frame& f);
// The WM_NOTIFY trace line.
void trace_notification(Frame& f);
// The WM_SYSCOMMAND trace line.
void trace_system_command(Frame& f, uint32_t command);

// ---- menu_bar.cpp ----------------------------------------------------------
// Builds the cell's menu bar from the menu table (the caller sets it on the
// window); the global area's main menu becomes it.
void build_menu_bar(Frame& f, std::string_view trace_text);
// The main window's File menu with its Exit item (command 8010).
void build_default_menu(Frame& f);
// MF_ flags the frames use.
inline constexpr uint32_t MF_GRAYED = 0x1, MF_CHECKED = 0x8, MF_POPUP = 0x10, MF_SEPARATOR = 0x800;
inline constexpr int kMenuCommandBase = 10000;

// ---- status_bar.cpp --------------------------------------------------------
enum class StatusHeight { kClient, kWindow };
void create_status_bar(Frame& f, StatusHeight height);
void move_status_bar(Frame& f);
void allocate_status_cells(Frame& f, std::string_view trace_text);
void fill_status_cells(Frame& f);
// Shows Panel-1's message of kind 1, 2 or 3 (`text` trimmed) in the
// panel-message cells; the kind becomes 0, or 10 when there is no such cell.
void show_status_message(Frame& f, int16_t kind, std::string_view text);
bool has_status_cells(const Frame& f);
// The text without its trailing blanks and NUL bytes.
std::string trimmed(std::string_view text);

// ---- toolbar.cpp -----------------------------------------------------------
void create_toolbar(Frame& f);
void size_toolbar(Frame& f);
void restore_toolbar(Frame& f);
// TTN_NEEDTEXT: the text of the tool, "Open..." or "New..." by the
// procedure's texts.
void supply_tooltip(Frame& f);
void toolbar_command(Frame& f);

// ---- show_message.cpp ------------------------------------------------------
void show_message(Frame& f, std::string_view allocate_trace);
// The event of a message-box answer (0 for an unknown answer).
int16_t box_answer_event(int answer);
// The style of the icon and buttons digits.
uint32_t box_style(unsigned char icon, unsigned char buttons);

// ---- placement.cpp ---------------------------------------------------------
inline constexpr size_t kPlacementSize = 44;
inline constexpr size_t kMainStateSize = 52;
// The saved placement of the MDI frame (44 bytes) put on the window.
void restore_placement(Frame& f);
// Writes the window's placement as the value `value` when it differs from
// the cell's.
void save_placement(Frame& f, std::string_view value);
// The main window's saved state (52 bytes: placement and maximum size).
void restore_main_state(Frame& f);
void save_main_state(Frame& f);
// Reads the saved value `name` of exactly `size` bytes into `out`; false when
// there is none, or it is not a REG_BINARY value of that size.
bool read_saved_value(const GlobalArea& g, std::string_view name, unsigned char* out, size_t size);
void write_saved_value(const GlobalArea& g, std::string_view name, const unsigned char* data, size_t size);
// The value name of a panel: its name up to the first blank.
std::string value_name(const Text<8>& panel_name);
// A normal position that lies off the screen or is empty is moved onto it.
void put_on_screen(win::WINDOWPLACEMENT& placement, win::HWND window);

// ---- the procedures ----------------------------------------------------------
win::LRESULT mdi_frame_procedure(win::HWND window, win::UINT message, win::WPARAM wparam, win::LPARAM lparam);
win::LRESULT main_window_procedure(win::HWND window, win::UINT message, win::WPARAM wparam, win::LPARAM lparam);
win::LRESULT base_window_procedure(win::HWND window, win::UINT message, win::WPARAM wparam, win::LPARAM lparam);
win::LRESULT image_window_procedure(win::HWND window, win::UINT message, win::WPARAM wparam, win::LPARAM lparam);

// The image record of an image window (QV_04P): the picture it shows and its
// scroll state. The panel window that makes an image control may fill the
// first three fields; a record without a picture window takes the image
// window's first child.
struct ImageRecord {
    U32 bitmap;
    U32 image_window;
    U32 picture_window;
    I32 vscroll_max;
    I32 vscroll_pos;
    I32 hscroll_max;
    I32 hscroll_pos;
    unsigned char unused_28[12];
};
QV_RECORD_SIZE(ImageRecord, 40);
QV_FIELD_AT(ImageRecord, vscroll_max, 12);
QV_FIELD_AT(ImageRecord, hscroll_pos, 24);
// The record of `image_window`, made on first use; forgotten when the
// window goes.
ImageRecord& image_record(win::HWND image_window);
void forget_image_record(win::HWND image_window);

// The creation step both frames begin with: the cell from the creation
// parameter, window kind, window, owner and nesting count "01", the cell at
// GWL_USERDATA. False when the parameter is not a cell of the window table.
bool attach_created_frame(Frame& f, unsigned char window_kind);

}  // namespace qv::frames

extern "C" {
win::LRESULT QV_01P(win::HWND window, win::UINT message, win::WPARAM wparam, win::LPARAM lparam);
win::LRESULT QV_02P(win::HWND window, win::UINT message, win::WPARAM wparam, win::LPARAM lparam);
win::LRESULT QV_03P(win::HWND window, win::UINT message, win::WPARAM wparam, win::LPARAM lparam);
win::LRESULT QV_04P(win::HWND window, win::UINT message, win::WPARAM wparam, win::LPARAM lparam);
}
