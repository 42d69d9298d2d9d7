// The window manager's shared records: the window table (one cell per open
// panel window), the global area (one record for the run), the class table
// and the class settings records, the pending event, and the run time's
// private window messages.
//
// The window manager owns these records and keeps them in one block of the
// low arena (below 2 GiB), so the address of a cell fits the 4-byte window
// long 8 and the 4-byte creation item. The frame procedures and the panel
// window procedure reach everything through the cell: the panel items through
// its item addresses, the global area and the class settings record through
// its two record addresses. Those addresses are native pointers (8 bytes);
// handles (windows, menus, fonts, brushes, memory blocks) are the platform's
// 32-bit handles. Numbers are native, 16-bit and 32-bit signed unless noted.
//
// Where the panel window's modules name a field otherwise, its name follows
// in the comment ("panel window: ..."); fields only the panel window keeps
// have its names. Bytes marked kept_* belong to the module named.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "qvplat/record.h"
#include "runtime/common/mask_records.h"

namespace qv::wm {

// A native pointer inside a record (an address in this process).
struct Address {
    unsigned char bytes[sizeof(uint64_t)];

    template <typename T = void>
    T* get() const {
        uint64_t value;
        std::memcpy(&value, bytes, sizeof value);
        return reinterpret_cast<T*>(static_cast<uintptr_t>(value));
    }
    void set(const void* pointer) {
        auto value = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(pointer));
        std::memcpy(bytes, &value, sizeof value);
    }
};
QV_RECORD_SIZE(Address, 8);

inline constexpr int kCellCount = 200;
inline constexpr int kClassCount = 20;
inline constexpr int kClassSettingsCount = 30;

// ---------------------------------------------------------------------------
// Window kinds (cell +12).
namespace kind {
inline constexpr unsigned char kFree = 0;
inline constexpr unsigned char kReserved = 0xFF;
inline constexpr unsigned char kMdiFrame = '1';     // MAIN of type 7
inline constexpr unsigned char kMdiChild = '2';     // made by the MDI-window call
inline constexpr unsigned char kMainWindow = '3';   // MAIN of type 6
inline constexpr unsigned char kPanelWindow = '4';  // neither dialog nor MDI child
inline constexpr unsigned char kDialog = '5';
inline constexpr unsigned char kSheet = '6';
inline constexpr unsigned char kEditorSheet = '7';
inline constexpr unsigned char kPage = '8';
inline constexpr unsigned char kClosed = 'C';
}  // namespace kind

// The status-bar cell assignments of a cell, in the status bar's order.
enum StatusSlot : int {
    kSlotSpacer,
    kSlotErrors,
    kSlotHelp,
    kSlotHelpErrors,
    kSlotFieldSpecs,
    kSlotMessages,
    kSlotMessagesErrors,
    kSlotLanguage,
    kSlotShiftStates,
    kSlotClock,
    kSlotDate,
    kSlotPanel1Field,
    kStatusSlotCount,
};

// One cell of the window table.
struct Cell {
    Text<8> panel_name;
    I16 working_set;              // 0 for the MAIN panel
    I16 cell_number;
    unsigned char window_kind;    // kind::
    Text<1> page_flag;            // panel window: sheet kind, "W" wizard, "P" property sheet
    I16 panel_type;               // Panel-2 +10
    U32 window;                   // 0 once closed
    U32 owner_window;             // panel window: parent; for a page the sheet window
    U32 status_bar;               // the panel's own or the main window's
    U32 toolbar;
    U32 menu;                     // 0 none
    U32 focus_window;             // panel window: WG-HWNDACTIVECONTROL
    U32 control_count;
    U32 base_window;              // cell 1 only: window of the Base panel on show
    U32 initial_focus;            // panel window: initial focus control
    U32 panel_font;
    U32 window_menu;              // panel window: handed to the MDI client
    I16 dcell;                    // cell whose display disabled this window; 0 none
    I16 previously_active;        // cell active when this panel was created
    Address class_settings;       // ClassSettings of the window's class
    Address global_area;          // GlobalArea
    Address sheet_data;           // the sheet's cell (property-sheet module)
    unsigned char unused_88[8];
    Text<1> menu_mode;            // "X" none, "D" own menu bar, "M" the main window's
    Text<1> toolbar_mode;         // "M"
    Text<1> status_bar_mode;      // "D" own status bar, "M" the main window's
    I32 client_width;             // pixels
    I32 client_height;
    I32 base_width;               // panel window: panel width
    I32 base_height;              // panel window: panel height
    I32 max_width;                // panel window: window width
    I32 max_height;               // panel window: window height
    I32 vscroll_max;
    I32 vscroll_pos;
    I32 vscroll_step;
    I32 hscroll_max;
    I32 hscroll_pos;
    I32 hscroll_step;
    unsigned char unused_147[4];
    Text<1> copy_flag;            // "U" Panel-2 in place, "A" own copy, blank released (panel window: definition mark)
    Address panel1;
    Address panel2;               // the Panel-2 in use: the application's item or the copy
    Address panel3;
    Address panel4;
    U32 current_control;          // control-table entry and page of the control in hand
    I32 page_number;              // panel window: WG-Page, from 1
    Address page_record;          // panel window: the page record (sheet window, page window)
    U32 label_edit_procedure;     // panel window: previous procedure of a label edit (token)
    Text<1> returned_mark;        // "C" events of this window suppressed (panel window: focus suppression mark)
    Text<1> accelerator_mark;     // "A" the menu table has an accelerator
    I16 status_slots[kStatusSlotCount];  // 1-based status-bar part numbers, 0 none
    Text<120> status_message;
    unsigned char placement[44];  // the window's WINDOWPLACEMENT
    I32 show_command;
    Text<1> placement_mark;       // "Y" this window's placement is remembered
    I32 significant_chars;        // field subclass procedure
    Text<1> hot_state;            // "3" updating, "H" after, "I" check failed, "C" close requested (panel window: cell status)
    I32 content_width;            // controls' extent, pixels
    I32 content_height;
    Text<1> attribute_update;
    I32 panel4_copy_length;
    U32 panel4_copy;              // memory block handle
    U32 attribute_copy;           // memory block handle
    Text<1> default_button;       // "Y" the panel has a default push button
    I16 title_language;           // panel window: panel language
    Text<1> hot_return;           // "S", "D"
    I32 posted_event;
    I16 forced_hot_event;
    Text<1> refresh_flag;         // "P" before a show or update, "C" afterwards (panel window: activation guard)
    Text<1> destroyed_mark;       // "D" once the window is being destroyed
    I32 window_x;                 // screen position after the last move (panel window: remembered left, top)
    I32 window_y;
    I32 pending_panel_event;      // panel window: pending close event (8003 or 0)
    Text<1> selection_change;
    U32 active_control;           // WG-HWNDACTIVECONTROL-I
    U32 validation_error;         // window of the field in error, 0 none
    I16 tab_stop_count;
    Text<1> focus_origin;         // "P" program, "M" mouse, blank
    Text<1> saved_typing_mode;
    U32 insert_control;           // the edit field that receives the caret request
    unsigned char unused_466[46];
};
QV_RECORD_SIZE(Cell, 512);
QV_FIELD_AT(Cell, working_set, 8);
QV_FIELD_AT(Cell, cell_number, 10);
QV_FIELD_AT(Cell, window_kind, 12);
QV_FIELD_AT(Cell, page_flag, 13);
QV_FIELD_AT(Cell, panel_type, 14);
QV_FIELD_AT(Cell, window, 16);
QV_FIELD_AT(Cell, owner_window, 20);
QV_FIELD_AT(Cell, status_bar, 24);
QV_FIELD_AT(Cell, toolbar, 28);
QV_FIELD_AT(Cell, menu, 32);
QV_FIELD_AT(Cell, focus_window, 36);
QV_FIELD_AT(Cell, control_count, 40);
QV_FIELD_AT(Cell, base_window, 44);
QV_FIELD_AT(Cell, initial_focus, 48);
QV_FIELD_AT(Cell, panel_font, 52);
QV_FIELD_AT(Cell, window_menu, 56);
QV_FIELD_AT(Cell, dcell, 60);
QV_FIELD_AT(Cell, previously_active, 62);
QV_FIELD_AT(Cell, class_settings, 64);
QV_FIELD_AT(Cell, global_area, 72);
QV_FIELD_AT(Cell, sheet_data, 80);
QV_FIELD_AT(Cell, menu_mode, 96);
QV_FIELD_AT(Cell, client_width, 99);
QV_FIELD_AT(Cell, vscroll_max, 123);
QV_FIELD_AT(Cell, copy_flag, 151);
QV_FIELD_AT(Cell, panel1, 152);
QV_FIELD_AT(Cell, panel2, 160);
QV_FIELD_AT(Cell, panel3, 168);
QV_FIELD_AT(Cell, panel4, 176);
QV_FIELD_AT(Cell, current_control, 184);
QV_FIELD_AT(Cell, page_number, 188);
QV_FIELD_AT(Cell, page_record, 192);
QV_FIELD_AT(Cell, label_edit_procedure, 200);
QV_FIELD_AT(Cell, returned_mark, 204);
QV_FIELD_AT(Cell, accelerator_mark, 205);
QV_FIELD_AT(Cell, status_slots, 206);
QV_FIELD_AT(Cell, status_message, 230);
QV_FIELD_AT(Cell, placement, 350);
QV_FIELD_AT(Cell, show_command, 394);
QV_FIELD_AT(Cell, placement_mark, 398);
QV_FIELD_AT(Cell, significant_chars, 399);
QV_FIELD_AT(Cell, hot_state, 403);
QV_FIELD_AT(Cell, content_width, 404);
QV_FIELD_AT(Cell, attribute_update, 412);
QV_FIELD_AT(Cell, panel4_copy_length, 413);
QV_FIELD_AT(Cell, panel4_copy, 417);
QV_FIELD_AT(Cell, attribute_copy, 421);
QV_FIELD_AT(Cell, default_button, 425);
QV_FIELD_AT(Cell, title_language, 426);
QV_FIELD_AT(Cell, hot_return, 428);
QV_FIELD_AT(Cell, posted_event, 429);
QV_FIELD_AT(Cell, forced_hot_event, 433);
QV_FIELD_AT(Cell, refresh_flag, 435);
QV_FIELD_AT(Cell, destroyed_mark, 436);
QV_FIELD_AT(Cell, window_x, 437);
QV_FIELD_AT(Cell, pending_panel_event, 445);
QV_FIELD_AT(Cell, selection_change, 449);
QV_FIELD_AT(Cell, active_control, 450);
QV_FIELD_AT(Cell, validation_error, 454);
QV_FIELD_AT(Cell, tab_stop_count, 458);
QV_FIELD_AT(Cell, focus_origin, 460);
QV_FIELD_AT(Cell, saved_typing_mode, 461);
QV_FIELD_AT(Cell, insert_control, 462);
QV_FIELD_AT(Cell, unused_466, 466);

// ---------------------------------------------------------------------------
// The pending event: the one event a window procedure recorded for the event
// loop. A zero message means none is pending.
struct PendingEvent {
    U32 window;
    U32 message;          // WM_USER_RETURN_EVENT or WM_USER_CANCEL
    I16 event;            // wParam low word
    I16 event_type;       // wParam high word (EventType)
    I16 cell;             // lParam low word
    I16 working_set;      // lParam high word
};
QV_RECORD_SIZE(PendingEvent, 16);
QV_FIELD_AT(PendingEvent, event, 8);
QV_FIELD_AT(PendingEvent, cell, 12);

enum EventType : int16_t {
    kTypeSysmenu = 1,
    kTypeMenu = 2,
    kTypeToolbar = 3,
    kTypeInternal = 4,
    kTypePushbutton = 5,
    kTypeFieldHot = 6,
    kTypeFieldOther = 7,
    kTypeAccelerator = 8,
    kTypeNull = 9,
    kTypeReplace = 10,    // replaces a pending event (panel window procedure)
};

// The 8 system metrics of the global area, in this order.
struct SystemMetrics {
    I32 border_width;
    I32 frame_width;
    I32 border_height;
    I32 frame_height;
    I32 caption_height;   // caption height minus 1
    I32 menu_height;
    I32 vscroll_width;
    I32 hscroll_height;
};
QV_RECORD_SIZE(SystemMetrics, 32);

// Object counts held by the window manager (traced "Objects:").
struct ObjectCounts {
    I16 brushes;
    I16 cursors;
    I16 fonts;
    I16 memory_blocks;
};
QV_RECORD_SIZE(ObjectCounts, 8);

inline constexpr int kColourBrushCount = 216;
inline constexpr int kSystemBrushCount = 7;

// ---------------------------------------------------------------------------
// The global area. Everything up to the session role is cleared when a run
// starts; the session role and the request-block address survive.
struct GlobalArea {
    I16 language;                 // 0-based
    U32 instance;
    U32 main_window;              // MDI frame or main window
    U32 mdi_client;               // 0 outside MDI
    U32 main_menu;
    U32 toolbar;
    U32 status_bar;
    U32 tooltip;
    U32 base_window;              // the scrolling window of Base and Embedded panels
    U32 left_button_window;       // panel window: mouse-down window
    U32 base_panel_window;        // panel window: window of the Base panel set up last
    unsigned char unused_42[20];
    U32 edited_panel_window;      // panel window work area (14 bytes): the focused edit
    U32 edited_control;
    I16 edited_control_id;
    U32 edited_spare;
    unsigned char unused_76[2];
    SystemMetrics metrics;
    I32 status_bar_height;
    I32 toolbar_height;
    U32 panel_font;
    unsigned char text_metrics[53];  // the panel font's TEXTMETRIC
    I16 dialog_unit_x;
    I16 dialog_unit_y;
    U32 mutex;                    // single running copy
    U16 atom;
    U32 wait_cursor;
    U32 start_cursor;             // arrow with the busy sign
    U32 saved_cursor;             // result of the last cursor change
    unsigned char kept_subclass_byte;
    Text<1> typing_mode;          // NUL insert, "O" overtype
    I16 subclass_nesting;         // QV_20S nesting counter, two digits
    I16 label_edit_nesting;       // QV_20T nesting counter, two digits
    U32 gdiplus_token;            // 0 not started
    U32 button_brush;             // button and static brush
    U32 edit_brush;               // edit and list brush
    unsigned char unused_215[471];
    LocaleBlock locale;           // separators, signs, currency, Panel-3 sign characters
    PendingEvent pending;
    unsigned char system_time[16];  // SYSTEMTIME of the last message
    Text<1> registry_key_state;   // "K" built, "Y" built and placements saved, NUL none
    Text<100> registry_name1;
    Text<100> registry_name2;
    Text<255> registry_key;       // "Software\n1\n2", NUL-terminated, or NULs
    I32 base_panel_width;
    I32 base_panel_height;
    I32 main_max_width;
    I32 main_max_height;
    U32 colour_brushes[kColourBrushCount];
    U32 system_brushes[kSystemBrushCount];  // face, highlight, workspace, button text, window, window text, frame
    I16 kept_subclass_word;
    unsigned char unused_2144[2];
    I16 listview_request_count;
    Text<255> listview_request_key;
    I32 listview_start_at;
    ObjectCounts objects;
    Text<8> focus_panel;          // panel whose window gains the focus
    I16 focus_working_set;
    Text<8> base_panel_name;      // enabled Base panel of working set 1
    U32 deactivated_window;
    Text<1> activity;             // "A" active, "I" inactive
    U32 current_window;
    I16 scale;                    // percent, 100
    unsigned char insert_point[9];  // panel window: caret request
    I32 activated_working_set;    // panel window: working set of the last activated panel
    I32 kept_frames;
    Text<1024> help_location;     // folder (ends with "\" or "/") or URL base
    Text<8> main_name;            // NUL-terminated when shorter
    Text<3> help_type;
    U32 html_help_cookie;
    Text<1> winhelp_state;        // "A" once WinHelp was used
    Text<8> last_event_panel;
    Text<4> last_event_help;      // four digits
    Text<1> deferred_main;        // "D" deferred, "A" always present
    Text<1> deferred_main_shown;
    unsigned char main_placement[44];
    Text<1> session_role;         // "L" local, "S" application side, "C" display side
    Address request_block;        // Panel-3 of action 40/41 (the network request block)
    U32 request_block_cell;       // QV_XFER's item 1: a handle that stands for the request block
};
QV_FIELD_AT(GlobalArea, instance, 2);
QV_FIELD_AT(GlobalArea, left_button_window, 34);
QV_FIELD_AT(GlobalArea, edited_panel_window, 62);
QV_FIELD_AT(GlobalArea, metrics, 78);
QV_FIELD_AT(GlobalArea, panel_font, 118);
QV_FIELD_AT(GlobalArea, text_metrics, 122);
QV_FIELD_AT(GlobalArea, dialog_unit_x, 175);
QV_FIELD_AT(GlobalArea, mutex, 179);
QV_FIELD_AT(GlobalArea, atom, 183);
QV_FIELD_AT(GlobalArea, saved_cursor, 193);
QV_FIELD_AT(GlobalArea, locale, 686);
QV_FIELD_AT(GlobalArea, pending, 746);
QV_FIELD_AT(GlobalArea, registry_key_state, 778);
QV_FIELD_AT(GlobalArea, registry_key, 979);
QV_FIELD_AT(GlobalArea, colour_brushes, 1250);
QV_FIELD_AT(GlobalArea, system_brushes, 2114);
QV_FIELD_AT(GlobalArea, objects, 2407);
QV_FIELD_AT(GlobalArea, focus_panel, 2415);
QV_FIELD_AT(GlobalArea, activity, 2437);
QV_FIELD_AT(GlobalArea, current_window, 2438);
QV_FIELD_AT(GlobalArea, help_location, 2461);
QV_FIELD_AT(GlobalArea, main_name, 3485);
QV_FIELD_AT(GlobalArea, html_help_cookie, 3496);
QV_FIELD_AT(GlobalArea, deferred_main, 3513);
QV_FIELD_AT(GlobalArea, session_role, 3559);
QV_FIELD_AT(GlobalArea, request_block, 3560);
QV_FIELD_AT(GlobalArea, request_block_cell, 3568);
QV_RECORD_SIZE(GlobalArea, 3572);
// The bytes a run's start clears: all up to the session role.
inline constexpr size_t kGlobalAreaClearedSize = offsetof(GlobalArea, session_role);

// ---------------------------------------------------------------------------
// One row of the class table (class number = row number, from 1).
struct ClassRow {
    Text<8> name;                 // NUL-terminated when shorter
    U32 style;
    U32 cursor_id;
    U32 brush;                    // a brush handle or a system colour + 1
    U32 stock_object;             // used when brush is 0
    Text<1> registered;           // "Y" / "N"
};
QV_RECORD_SIZE(ClassRow, 25);

// Class settings record (one per class number); a cell points to the one of
// its window's class.
struct ClassSettings {
    Text<1> flag;
    Text<2> nesting;              // two digits: window procedures of the class entered
    U32 window_data;              // cleared when the class is registered
    unsigned char rest[252];
};
QV_RECORD_SIZE(ClassSettings, 259);
QV_FIELD_AT(ClassSettings, nesting, 1);
QV_FIELD_AT(ClassSettings, window_data, 3);

// Everything above in one block of the low arena.
struct WindowTable {
    Cell cells[kCellCount];       // cell n is cells[n - 1]
    I16 max_cells;                // 200
    I16 high_water;               // highest cell number in use
    GlobalArea global;
    ClassRow classes[kClassCount];  // class n is classes[n - 1]
    I16 class_count;              // 20
    I16 settings_count;           // 30
    ClassSettings settings[kClassSettingsCount];
    Text<1> frame_mode;           // "M" MDI Main first, "N" Main first
};
QV_FIELD_AT(WindowTable, max_cells, 102400);
QV_FIELD_AT(WindowTable, global, 102404);

// Frame mode values.
inline constexpr char kFrameMdi = 'M';
inline constexpr char kFrameMain = 'N';

// ---------------------------------------------------------------------------
// The run time's private window messages (none leaves the process).
enum PrivateMessage : uint32_t {
    WM_USER_QUIT = 0x0601,
    WM_USER_GETCLIENTREC = 0x0602,
    WM_USER_LANGUAGE = 0x0603,
    WM_USER_MDICLOSED = 0x0616,      // to the MDI frame when an MDI child goes
    WM_USER_PANEL_UPDATE = 0x0617,
    WM_USER_MENU_UPDATE = 0x0618,
    WM_USER_CONTROL_CMD = 0x0619,
    WM_USER_CANCEL = 0x0620,
    WM_USER_SIZE = 0x0621,
    WM_USER_SIZE_INIT = 0x0622,
    WM_USER_DISABLE_HOT = 0x0623,
    WM_USER_ENABLE_HOT = 0x0624,
    WM_USER_GETMUTEXHWND = 0x0625,
    WM_USER_RETURN_EVENT = 0x0660,
    WM_USER_FORCE_POST = 0x0661,
    WM_USER_MAIN_MENU_EV = 0x0662,
    WM_USER_LBUTTONQUERY = 0x0663,
    WM_USER_SETFOCUS = 0x0664,
    WM_USER_TESTCBFULL = 0x0665,
};
inline constexpr uint32_t kPrivateMessageCeiling = 0x0600;  // messages above are private

// The window manager's window table, or null before the run time first
// started (runtime/manager owns it).
WindowTable* window_table();

}  // namespace qv::wm
