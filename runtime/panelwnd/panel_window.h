// The panel window procedure QV_20P: the typed interface its files share and
// the operations the field and list-view procedures call.
//
// Files: entry.cpp (QV_20P: the checks, nesting counter and dispatch),
// events.cpp (record event, default processing, result rule, trace step),
// setup.cpp (attach, set-up and teardown of window kinds 2, 4, 5 and 8),
// controls.cpp (resolution, field attributes, the creation pass),
// fills.cpp (the fills of every control family and the update pass),
// commands.cpp (control commands and notifications, read-back, HOT test),
// handlers.cpp (system commands, activation, panel update, accelerators),
// status.cpp (status-bar parts, program messages and their boxes),
// scrolling.cpp (scroll bars and size limits), colours.cpp (control
// colours), date_picker.cpp (date and time pickers), tree.cpp (tree views),
// list_view*.cpp (list views fed page by page, list_view.h),
// key_names.cpp (the accelerator key table), menus.cpp (menus from the menu
// table), field_subclass.cpp, typed_chars.cpp and field_focus.cpp (the
// field subclass procedure QV_20S), label_edit.cpp (QV_20T),
// property_page.cpp (property-sheet pages: binding and PSN_ notifications).
//
// Every message works on one `Message`: the window, the message and its two
// parameters, the result, and the cell the window leads to. Everything that
// lasts lives in the cell, the global area or the panel items; the few
// things that belong to the run time and not to the application (saved
// window procedures, per-window working state) live in a table keyed by the
// panel window (`WindowState`).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "qvplat/window_types.h"
#include "runtime/common/panel_records.h"
#include "runtime/common/window_table.h"
#include "runtime/trace/trace.h"

namespace qv::panelwnd {

using wm::Cell;
using wm::GlobalArea;

// A panel's control number n is dialog item n + kFirstId of its window.
inline constexpr int kFirstId = 100;
// The procedure's text buffer: the longest text a field shows, is typed
// into or is read back with.
inline constexpr int kLongestFieldText = 32767;
// The bytes of a hexadecimal field its text can show: three characters each.
inline constexpr size_t kHexShownBytes = kLongestFieldText / 3;

// One message in hand.
struct Message {
    win::HWND window = 0;
    win::UINT message = 0;
    win::WPARAM wparam = 0;
    win::LPARAM lparam = 0;
    win::LRESULT result = 0;
    Cell* cell = nullptr;         // null: the message has no cell
    GlobalArea* global = nullptr;
};

// The panel items of a cell with the bytes each may be read in: Panel-2 as
// its header gives its length, Panel-1, -3 and -4 as the definition gives
// them (the window manager has checked the caller's items against these).
struct Items {
    unsigned char* p1 = nullptr;
    unsigned char* p2 = nullptr;
    unsigned char* p3 = nullptr;
    unsigned char* p4 = nullptr;
    size_t size1 = 0, size2 = 0, size3 = 0, size4 = 0;

    const panel::Panel2Header& header() const { return *reinterpret_cast<const panel::Panel2Header*>(p2); }
    panel::Panel1& control_record() const { return *reinterpret_cast<panel::Panel1*>(p1); }
    // A span of an item, empty when [offset, offset + length) is not inside it.
    static std::span<unsigned char> slice(unsigned char* base, size_t size, int64_t offset, int64_t length);
};
Items items_of(const Cell& cell);

// ---- events.cpp ----------------------------------------------------------
// The time of the last message into the global area (QV_20P, QV_20S, QV_20T).
void store_message_time(GlobalArea& global);
// Records `event` of `type` for the window of `cell` (5.102 rules: the first
// event wins, type 10 replaces, a focus event of a suppressed or not current
// window is dropped); a page records with its sheet window. Event numbers are
// reduced modulo 10000.
void record_event(Cell& cell, win::HWND window, int32_t event, int16_t type);
// A list view's record request, recorded as an event; one made while another
// event is pending is dropped, never held for later as a person's are: the
// list asks again when it next needs the records, and a request kept until
// after its answer's update would carry a request key that update cleared.
void record_request(Cell& cell, win::HWND window, int32_t event, int16_t type);
// The cancel record of an invalid cell, written without the checks.
void record_cancel(Cell& cell, win::HWND window);
// Default processing by window kind; sets m.result where a default
// procedure runs.
void default_processing(Message& m);
// Kinds "4" and "2": 0; kinds "5" and "8": 1.
void result_by_kind(Message& m);

// Trace lines of QV_20P (levels "1" to "9").
using TraceValue = trace::Value;
// The procedure whose trace record the lines go to while the scope lasts
// (QV_20P, QV_20S, QV_20T: each has its own level and nesting digits).
enum class TraceProgram { kPanel, kField, kLabelEdit };
// The procedure in hand and the level character of its trace record: at
// level "0" a trace step costs one test of it.
extern TraceProgram active_trace_program;
extern const char* active_trace_level;
extern const char* const trace_levels[3];   // by procedure
extern bool trace_registered[3];            // by procedure
inline bool tracing() { return *active_trace_level >= '1' && *active_trace_level <= '9'; }
// Whether the lines of `program` are written (whichever procedure is in hand).
inline bool tracing(TraceProgram program) {
    const char* level = trace_levels[static_cast<int>(program)];
    return *level >= '1' && *level <= '9';
}
void write_trace(std::string_view text, std::initializer_list<TraceValue> values);
inline void trace(std::string_view text, std::initializer_list<TraceValue> values = {}) {
    if (tracing()) write_trace(text, values);
}
// A trace line whose value fields carry labels: each pair is a field (1-5)
// and the three characters in front of it ("hW:" for field 1 stands at the
// end of the trace text).
struct TraceLabel {
    int field;
    std::string_view label;
};
void trace_labelled(std::string_view text, std::initializer_list<TraceValue> values,
                    std::initializer_list<TraceLabel> labels);
// The names the system-command and custom-draw trace lines carry: the
// command compared in full ("SC_OTHER" for a command of no name, such as a
// move with a mouse code in its low bits), the draw stage ("Unknown" for a
// stage of no name).
std::string_view system_command_name(uint32_t command);
std::string_view draw_stage_name(uint32_t stage);
// A menu entry's kind (its use mark) in words: "Window menu", "Context
// Deflt", "Context Ctrl", "SysMenuCtrl", "Button", "Blind"; none for the
// unused kinds.
std::string_view menu_kind_name(unsigned char kind);
// An edit's, a button's, a list box's or a combo box's notification code by
// name ("EN_OTHER", "BN_OTHER", "LBN_OTHER", "CBN_OTHER" for a code of no
// name).
std::string_view edit_notification_name(uint16_t code);
std::string_view button_notification_name(uint16_t code);
std::string_view list_box_notification_name(uint16_t code);
std::string_view combo_box_notification_name(uint16_t code);
// The program name of the trace record: "QV_20P" and the nesting digits.
void set_trace_depth(const char digits[2]);
// Registers the procedure's trace record (at first use, and again at window
// creation, so a trace log started afresh finds it).
void register_trace_program(TraceProgram program);
// Forgets the registrations (tests that start the trace log afresh): the
// next use makes each record anew, so that no record keeps a slot of the
// log before, which now names another program's entry.
void reset_trace_for_testing();
class TraceScope {
public:
    explicit TraceScope(TraceProgram program) : before_(active_trace_program) {
        if (!trace_registered[static_cast<int>(program)]) register_trace_program(program);
        enter(program);
    }
    ~TraceScope() { enter(before_); }
    TraceScope(const TraceScope&) = delete;
    TraceScope& operator=(const TraceScope&) = delete;

private:
    static void enter(TraceProgram program) {
        active_trace_program = program;
        active_trace_level = trace_levels[static_cast<int>(program)];
    }
    TraceProgram before_;
};
void trace_message(const Message& m);
std::string name_of(const Cell& cell);

// ---- setup.cpp -----------------------------------------------------------
void attach_window(Message& m);      // WM_NCCREATE, WM_CREATE without a cell
void set_up_window(Message& m);      // WM_CREATE
void set_up_dialog(Message& m);      // WM_INITDIALOG
void tear_down(Message& m);          // WM_DESTROY
void tear_down_last(Message& m);     // WM_NCDESTROY
// ---- placement.cpp -----------------------------------------------------------
// The window's placement from the registry (set-up) and back into it when it
// changed (WM_DESTROY); only with saved placements on and the panel's 0x0020.
void restore_placement(Message& m);
void save_placement(Message& m);

// The window whose menu bar holds the panel's menu.
win::HWND menu_window(const Cell& cell);

// ---- controls.cpp --------------------------------------------------------
// The control in hand, found from its identifier (entry number + 100).
struct Control {
    int number = 0;                               // entry number, 1-based; 0: none
    const panel::ControlEntry* entry = nullptr;
    win::HWND window = 0;
    unsigned char* attribute = nullptr;           // 5-byte field attribute record, or null
    std::span<const unsigned char> descriptor;    // the bytes of its descriptor inside Panel-2
    std::span<unsigned char> value;               // its value in Panel-4 (empty: none or outside)
    uint16_t options = 0;                         // bit 0 = 0x8000
    unsigned char format_kind = 0;
    unsigned char mask_number = 0;

    int16_t type() const { return entry ? entry->type.get() : 0; }
    int field() const { return entry ? entry->field_number.get() : 0; }
    bool option(int bit) const { return (options >> (15 - bit)) & 1; }
    char action() const { return attribute ? static_cast<char>(attribute[0]) : 0; }
    char protection() const { return attribute ? static_cast<char>(attribute[3]) : 0; }
    char paint_status() const { return attribute ? static_cast<char>(attribute[4]) : 0; }
};
// The control of identifier `id` of the cell's panel (number 0 when none);
// `window`, when known, is its window.
Control resolve(const Message& m, int id, win::HWND window = 0);
int control_count(const Items& items);
const panel::ControlEntry* entry_at(const Items& items, int number);
unsigned char* attribute_record(const Items& items, int field);
void create_controls(Message& m);
// The error and cursor controls of a creation or update pass: the first
// field marked "E", the first marked "C", "I" or "X" (an "I" edit also
// becomes the insert control).
struct MarkedControls {
    win::HWND error = 0;
    win::HWND cursor = 0;
};
void note_marked_control(Message& m, const Control& c, win::HWND window, MarkedControls& marks);
// The error control, else the cursor control, else 0.
win::HWND marked_active_control(const MarkedControls& marks);
// Whether the control chosen for the focus can take it: enabled, and not
// hidden (a field the program hides, a selector hidden while blank). A
// control that cannot passes the focus on to the next tab stop, so that the
// person's keys never reach a control no one sees.
bool can_take_focus(win::HWND control);
// The panel's control that holds the focused window `focus`: the control
// itself, or the control whose inner window it is (a combo box's edit); 0
// when the focus is in no control of the panel window `panel`.
win::HWND control_holding(win::HWND panel, win::HWND focus);
// The caret request of the global area for `window` at the insert offset of
// Panel-1, with mark "C" (creation) or "Y" (update).
void caret_request(Message& m, win::HWND window, char mark);
void apply_attributes(Message& m, const Control& c, bool* enabled_note);
void set_button_state(Message& m, Control& c, bool repaint);
void refresh_label(Message& m, const Control& c);
std::string panel_text(const Message& m, int16_t type, int number);

// ---- kept_typing.cpp -----------------------------------------------------
// At the panel timer's event: notes the field of the cell's window (of a
// sheet: of its page that holds the focus) the person is typing in, its
// selection and whether it holds typing not yet read back.
void keep_typing(Cell& cell, GlobalArea& global);
// Whether the update pass leaves control `c` (window `control`) as the
// person typed it.
bool keeps_typed_text(const Message& m, const Control& c, win::HWND control);
// The caret request that gives `control`, still focused, the selection the
// person left; false when it keeps none.
bool keep_caret(Message& m, win::HWND control);
// The field `control` is read back: it keeps nothing more.
void end_kept_typing(const Message& m, win::HWND control);

// ---- fills.cpp -----------------------------------------------------------
struct FillPass {
    win::HWND focus_button = 0;   // a push button whose state asks for the focus
    bool enabled_note = false;
};
void fill_control(Message& m, Control& c, FillPass& pass, bool creating);
void update_pass(Message& m);
// `text` without its trailing blanks and NULs; a text blank from its first
// character is empty.
std::string trimmed(std::string_view text);
// Value text, formatted for display / parsed back (5.135).
std::string display_text(const Message& m, const Control& c, std::string_view value);
// The text an edit or multi-line edit is given for its field's value, as the
// control holds it: up to the first NUL.
std::string shown_text(const Message& m, const Control& c);
// Redraw on again after a fill: the control is drawn afresh, background and all.
void redraw_on(win::HWND window);
// The typed text of a field turned into its value by its kind; the mark:
// 0, "T" cut to the field's length, "D" invalid date or time, "X" not
// hexadecimal digits in whole pairs, "N" a negative amount for a field that
// keeps no sign (with "X" and "N" the text is left as typed).
int parse_text(Message& m, const Control& c, std::string& text);
// The control with another text length than its field's (a tree item's, a
// list view column's): its display and parse work at that length.
struct ControlOfLength {
    panel::ControlEntry entry;
    Control control;
    ControlOfLength(const Control& c, int16_t length) : entry(*c.entry), control(c) {
        entry.data_length.set(length);
        control.entry = &entry;
    }
    ControlOfLength(const ControlOfLength&) = delete;
    ControlOfLength& operator=(const ControlOfLength&) = delete;
};
// The words the person is given for a parse mark.
std::string_view refusal_message(int mark);
// A label the person edited (a tree item's, a list view's first column),
// parsed at the item's length by `c`'s kind. The panel's HOT and validation
// marks are left as they were; a label cut to its length is told with the
// warning of every cut value. True when the label can be stored (`text`
// then holds it up to its first NUL); false when the kind cannot read it,
// the person told why.
bool parse_label(Message& m, const Control& c, std::string& text);
// Stores `text` into the field's value, blank-padded or cut.
void store_value(Control& c, std::string_view text);
// The field's value for a parse result: a hexadecimal field's bytes whole,
// zero bytes included and zero-filled; any other up to its first NUL,
// blank-padded or cut as store_value stores it.
std::string parsed_value(const Control& c, std::string_view parsed);
std::string value_text(const Control& c);
// The field as a number: its last four characters (blanks as zeros); a
// number stored as `digits` unsigned digits (four for list boxes and trees,
// nine for list views), blank-padded or cut to the value length.
int read_number(const Control& c);
constexpr int kNumberDigits = 4;
constexpr int kListViewCountDigits = 9;
void store_number(Control& c, int number, int digits = kNumberDigits);
// The list area of a list or combo box in Panel-3.
struct ListArea {
    std::span<unsigned char> selection;   // one byte per item
    std::span<unsigned char> items;       // count x item length
    int count = 0;
    int item_length = 0;
    std::string_view item(int i) const;   // 1-based
    bool empty_item(int i) const;
};
ListArea list_area(const Message& m, const Control& c, bool reset_count);
// A list box or tree shows `area` (its data area in Panel-3) and its value as
// it last noted them: an update leaves it as it is, so that the person's
// anchor, caret, expanded branches and scrolling stay.
bool shows_unchanged(const Message& m, const Control& c, std::span<const unsigned char> area);
void note_shown(const Message& m, const Control& c, std::span<const unsigned char> area);
// Sets the list box selection bytes from the control and the field's count.
void list_selection_changed(Message& m, Control& c);
// Takes a combo box's text into its field; returns the parse's refusal mark
// ("D", "X", "N": the text cannot be stored and the field keeps its value),
// "T" when the field holds the text cut, else 0.
int combo_read_back(Message& m, Control& c);
// A combo box the person left (or whose text an event takes first): its text
// read back; one it cannot store is refused with its message, one it holds
// cut is warned about unless it is the list item chosen, and the box shows
// the value kept.
void combo_left(Message& m, Control& c, win::HWND window);

// The mask text of mask number `number` where it lies in Panel-2 (at most
// 1,023 bytes; empty for number 0 or a mask outside the table or the item).
std::span<const unsigned char> mask_text(const Message& m, unsigned char number);
// The mask record of mask number `number`: its text and a NUL, or 16 NULs.
std::vector<unsigned char> mask_record(const Message& m, unsigned char number);
// The repaint test: at creation, while the deferral state repaints
// everything, without copies, or when the value or the attribute record
// differs from the copy the window manager made at the last return.
bool needs_repaint(const Message& m, const Control& c, bool creating);

// ---- progress_images.cpp -----------------------------------------------------
// The position of a progress field: its first three characters as digits
// (above 100: 100), 0 when they are not all digits.
int progress_position(std::string_view value);
// Sets a progress bar to its field's position (at creation from 0).
void fill_progress(Message& m, const Control& c, bool creating);
// The image window and its picture for an image control at `r` (pixels);
// returns the image window, which carries the control identifier.
win::HWND create_image(Message& m, const Control& c, const win::RECT& r);
// The picture static of image control `number`: it carries the control's
// tooltip, where the mouse rests. 0 when the control has none.
win::HWND image_picture(Message& m, int number);
// Shows the picture the field names, or the placeholder.
void fill_image(Message& m, const Control& c);
// Deletes the bitmaps of the window's image controls (teardown).
void release_images(Message& m);

// The 16 option bits of the control's mask (option 1 = 0x8000), 0 without one.
uint16_t mask_options(const Message& m, const Control& c);

// ---- date_picker.cpp -------------------------------------------------------
uint32_t date_picker_style(const Message& m, const Control& c, uint32_t style);
void set_time_format(Message& m, const Control& c, win::HWND window);
void fill_date_picker(Message& m, Control& c);
void read_date_picker(Message& m, Control& c);

// ---- tree.cpp --------------------------------------------------------------
// The parent of each item (1-based item number, 0 the root) by the level
// rules; only shown items (`shown` empty: all) become parents. The level
// state starts afresh for every fill, so a first item deeper than 0 is a
// top-level item.
std::vector<int> tree_parents(std::span<const int> levels, std::span<const char> shown = {});
// Builds the tree from its area; an update (`creating` false) leaves a tree
// that shows its area unchanged.
void fill_tree(Message& m, Control& c, bool creating);
void tree_notification(Message& m, Control& c, int32_t code);

// ---- commands.cpp --------------------------------------------------------
void control_command(Message& m);          // WM_COMMAND from a control
void control_notification(Message& m);     // WM_NOTIFY from a control
void control_command_request(Message& m);  // WM_USER_CONTROL_CMD
// Reads the field of `id` back (`window`: its window, when the caller knows it).
void field_contents(Message& m, int id, win::HWND window = 0);
// The same for the control in hand.
void field_contents(Message& m, Control& c);
void read_back(Message& m, Control& c);
// Whether `typed` is `shown` with blanks after it: the same value of a
// blank-padded field, which a control may show either way.
bool padded_alike(std::string_view typed, std::string_view shown);
// Whether the control keeps blanks typed after its text: a field of text
// does, one whose parse drops blanks (an amount, a date, a time,
// hexadecimal digits) shows its formatted value instead.
bool keeps_typed_blanks(const Control& c);
void hot_test(Message& m, Control& c);
// A person's press that is an event of its own (a push button, an image
// that asks for clicks, a push button of a property sheet) holds off the
// HOT event of the field it takes the focus from or reads back, and nothing
// after: the cell's HOT state is "1" while the hold lives, and the state it
// had comes back as it ends, unless something else (the focus change to the
// button pressed) has set it meanwhile.
class HotHold {
public:
    explicit HotHold(Cell& cell);
    ~HotHold();
    HotHold(const HotHold&) = delete;
    HotHold& operator=(const HotHold&) = delete;
    // The press held back a field's HOT event that the key wish of Enter
    // set aside for it ("1" before the hold, no focus change to end it):
    // the hold ends with HOT events enabled, so the person's next leave of
    // the field gives its event.
    void press_handled() {
        if (before_ == '1') before_ = 'H';
    }

private:
    Cell& cell_;
    unsigned char before_;
};
void mark_modified(Message& m, Control& c);
void selection_event(Message& m, Control& c);

// ---- handlers.cpp --------------------------------------------------------
void command(Message& m);                  // WM_COMMAND
void notify(Message& m);                   // WM_NOTIFY
void system_command(Message& m);           // WM_SYSCOMMAND
// WM_CONTEXTMENU: a tree view with a context menu gets the message; any
// other window shows the panel's default context menu when it has one.
void context_menu(Message& m);
void activate(Message& m);                 // WM_ACTIVATE
void panel_update(Message& m);             // WM_USER_PANEL_UPDATE
void dialog_background(Message& m);        // WM_CTLCOLORDLG
// The accelerator check of `key` (IDOK as Enter, IDCANCEL as Escape): the
// first menu entry whose accelerator key and modifiers match records its
// event (type 8), after the edited field is read back; withheld while a
// validation error stands.
void accelerator_check(Message& m, uint32_t key, bool alt);
// The first enabled menu entry whose accelerator is `key` with the
// modifiers now down (Alt also when `alt`): its entry number, 0 for none.
// Ctrl, Alt and Shift alone are never accelerators. `panel_check`: the
// panel window's own check (its trace lines), else a control's lookup.
int accelerator_lookup(Message& m, uint32_t key, bool alt, bool panel_check);
// Entry `number` of the menu table, or null outside the table or Panel-2.
const panel::MenuEntry* menu_entry(const Items& items, int number);
int menu_count(const Items& items);

// ---- key_names.cpp ---------------------------------------------------------
// Entry `number` (1 to 712) of the accelerator key table: its modifier byte
// (1 + 4 Shift + 8 Ctrl + 16 Alt), virtual key and key-name number;
// modifiers 0 for none.
inline constexpr int kAcceleratorCount = 712;
struct AcceleratorKey {
    int modifiers = 0;
    uint32_t key = 0;
    int name = 0;
};
AcceleratorKey accelerator_key(int number);
// Key name 1 to 95 ("Alt+", "Ctrl+", "Shift+", ..., "NumPad-9"); empty outside.
std::string_view key_name(int number);
// "Shift+", "Ctrl+", "Alt+" as the entry has them, then the key's name;
// empty for a number outside the table.
std::string accelerator_text(int number);

// ---- menus.cpp ---------------------------------------------------------------
// A menu item's command identifier is its event number + 10,000, for every
// menu of a panel (window menu, default and control context menus), so a
// negative event number comes back as itself.
inline constexpr int32_t kMenuIdentifierBase = 10000;
// Builds the cell's window menu (kind "0") from the menu table.
void build_window_menu(Message& m);
// Builds the window menu again (its texts in the current language), sets it
// on the menu window and draws the menu bar.
void rebuild_window_menu(Message& m);
// The default context menu (kind "1") at screen point (x, y); false when the
// panel has no such item (nothing shown).
bool default_context_menu(Message& m, int x, int y);
// A control's own context menu (kind "2" items owned by entry `owner`,
// searched from menu entry `start`) at (x, y); records the choice.
void control_context_menu(Message& m, int owner, int start, int x, int y);
// WM_COMMAND of a menu item or toolbar button: the edited field is read
// back, then the event is recorded (type 3 from a toolbar, else 2).
void menu_command(Message& m);
// Sets the cell's accelerator switch when a menu entry names an accelerator.
void note_accelerators(Message& m);

// ---- colours.cpp ----------------------------------------------------------
// WM_CTLCOLOR* of a control: `default_brush` and `system_colour` are the
// message family's (edit and list brush with COLOR_WINDOW, button and static
// brush with COLOR_BTNFACE).
void control_colour(Message& m, uint32_t default_brush, int system_colour);
// The text and background colour of a control by its field's colour or its
// designed colours (none: the control's own).
void field_colours(const Message& m, const Control& c, std::optional<uint32_t>& text,
                   std::optional<uint32_t>& background);
// A record colour of a list view from the panel's colour table: a background
// number b names colour b + the table's leading number, a text number t
// colour t; none for 0 or beyond the table.
std::optional<uint32_t> table_colour(const Message& m, int number, bool background);
// The paint test of the update pass: a control of the page shown is
// invalidated (with erasing) when the cell keeps no attribute copy, or when
// its field's colour differs from the colour of the last display.
void paint_test(Message& m, const Control& c);

// ---- status.cpp ----------------------------------------------------------
void assign_status_parts(Message& m);
void show_program_message(Message& m);
void clear_message_parts(Message& m);
void move_status_bar(Message& m);
// Sets status-bar part `part` (1-based; 0 or no status bar: nothing).
void set_status_part(Message& m, int part, const std::string& text);
// Shows `text` in the errors part, else in a box (the field-exit messages).
void show_field_message(Message& m, std::string_view text);
// A run-time message box; returns its answer.
int message_box(const Message& m, std::string_view text, std::string_view caption, uint32_t style);
// Sends the focus back to `field` (a posted WM_NEXTDLGCTL) after a warning
// or a refusal. The move is the run time's, not the person's: the field the
// focus leaves for it gives no HOT event (see focus_returned).
void return_focus(const Message& m, win::HWND field);
// WM_NEXTDLGCTL at the panel window: a move that return_focus asked for is
// marked as the program's while it is carried out.
void focus_returned(Message& m);
void beep(uint32_t type);
// The status-bar part edges for `widths` (average characters, kind 0 = -1).
struct StatusCellSpec {
    int width;
    int kind;
};
void status_edges(std::span<const StatusCellSpec> cells, int char_width, int32_t* edges, int& count);

// ---- scrolling.cpp -------------------------------------------------------
void size_scroll_bars(Message& m);
void scroll(Message& m, bool vertical);
void min_max_info(Message& m);
// WM_WINDOWPOSCHANGING: a new size held to the limit of WM_GETMINMAXINFO.
void keep_within_size_limit(Message& m);
// The new scroll position of a step (SB_ codes), clamped to 0..range.
int32_t scroll_step(int code, int32_t position, int32_t range, int32_t thumb);

// ---- field_subclass.cpp ----------------------------------------------------
// Puts the field subclass procedure QV_20S in front of `control`'s own
// procedure (kept by the run time per control window).
void subclass_control(win::HWND control);
// True when `control` is a subclassed control of `panel` with identifier
// `id` (a notification's sender taken as the control's window unlooked-up).
bool subclassed_control(win::HWND control, win::HWND panel, int id);
// The run time's own text read and write of a control (WM_GETTEXT,
// WM_SETTEXT): while QV_20S does not trace, it would only hand them on, so
// they go straight to the control's own procedure; traced, they pass it.
int control_text(win::HWND control, char* buffer, int size);
void set_control_text(win::HWND control, const char* text);
// The same, for a field read back while it may keep the focus: the edit that
// has it keeps its caret and selection (clamped to the new text), so the
// person types on where the caret was.
void set_field_text(win::HWND control, const char* text);
win::LRESULT field_procedure(win::HWND window, win::UINT message, win::WPARAM wparam, win::LPARAM lparam);

// ---- label_edit.cpp ----------------------------------------------------------
// Puts QV_20T in front of the label-edit control `edit` of a tree or list
// view of the panel of `cell`.
void subclass_label_edit(Cell& cell, win::HWND edit);
// True while the person types in a label edit of the tree or list view
// `control` (the edit has the focus).
bool editing_label(win::HWND control);
win::LRESULT label_edit_procedure(win::HWND window, win::UINT message, win::WPARAM wparam, win::LPARAM lparam);

// ---- entry.cpp -------------------------------------------------------------
// The checked cell of a panel window (window long 8, else GWL_USERDATA),
// null when it has none or it is no live cell of the window table; `clean`:
// its items were found readable and its name equal.
Cell* panel_cell(win::HWND panel_window, bool& clean);
// While a procedure call handles a message of `window`, calls nested in it
// for the same window take its cleanly checked cell without checking again.
class CellScope {
public:
    CellScope(win::HWND window, Cell* cell, bool clean);
    ~CellScope();
    CellScope(const CellScope&) = delete;
    CellScope& operator=(const CellScope&) = delete;

private:
    win::HWND window_;
    Cell* cell_;
};
// A two-digit nesting counter (class settings, QV_20S, QV_20T): up by one
// (99 wraps to 00, anything but digits becomes 01) or down by one, and the
// trace name's depth set from it.
void raise_nesting(unsigned char* digits);
void lower_nesting(unsigned char* digits);

// ---- property_page.cpp -----------------------------------------------------
// The dialog procedure of a property-sheet page: WM_INITDIALOG binds the page
// to the page cell of its page record, then everything runs in QV_20P.
win::LRESULT page_procedure(win::HWND window, win::UINT message, win::WPARAM wparam, win::LPARAM lparam);
// PSN_ notifications of a page (WM_NOTIFY codes -200 to -209).
void page_notification(Message& m);
// The update pass on a page: the sheet turned to the page of the first field
// in error, else of the first field to activate. `mark` is 'S' when such a
// page was found, 'C' when the sheet was asked to turn to this page;
// `current` tells whether this page was the one shown.
struct PageTurn {
    char mark = 0;
    bool current = false;
};
PageTurn turn_sheet_for_update(Message& m);

// The panel window procedure (also reachable as QV_20P).
win::LRESULT window_procedure(win::HWND window, win::UINT message, win::WPARAM wparam, win::LPARAM lparam);

}  // namespace qv::panelwnd
