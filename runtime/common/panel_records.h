// The four panel items that every panel call carries, and the constants that
// travel in them.
//
// `Panel-1` (control record), `Panel-2` (compiled panel definition), `Panel-3`
// (field data) and `Panel-4` (application information) belong to the
// application: a COBOL program lays them out and keeps them between calls, so
// every offset here is fixed and checked at compile time. All numbers are
// native little-endian (COMP-5 in COBOL); 16-bit fields are signed.
//
// `Panel-2` comes in two forms (plain, or zero-run packed: runtime/panel) and
// in older layout versions that the run time converts to the current one
// (layout 8, first word -8). The records below describe the current layout;
// older layouts are only ever read by the converter.
#pragma once

#include <cstdint>

#include "qvplat/record.h"

namespace qv::panel {

// ---------------------------------------------------------------------------
// Action codes (Panel-1 +12), as the request trace names them.
enum ActionCode : int16_t {
    kActionDisplay = 0,          // "Display": create or update, then wait for an event
    kActionDisplayReturn = 1,    // "Display/Return": as 0, return at once
    kActionClose = 2,            // "Close"
    kActionMinimize = 3,         // "Minimize"
    kActionMaximize = 4,         // "Maximize"
    kActionRestore = 5,          // "Restore"
    kActionActivate = 6,         // "Activate": wait without creating or updating
    kActionMenuUpdate = 8,       // "Menu Update"
    kActionUpdateMarked = 10,    // "Update Marked": traced, no effect
    kActionWizardAsSheet = 20,   // "Wizard->PS": as 1, a wizard shown as a property sheet
    kActionChangeLanguage = 30,  // "Change Language"
    kActionRemoteDisplaySide = 40,
    kActionRemoteAppSide = 41,
    // -2000 to -1: "Control Cmd", the command of control number -code.
    kActionControlCmdFirst = -2000,
    kActionControlCmdLast = -1,
};

constexpr bool is_control_command(int16_t action) {
    return action >= kActionControlCmdFirst && action <= kActionControlCmdLast;
}

// Panel types (Panel-2 +10).
enum PanelType : int16_t {
    kPanelEditor = 0,       // Base or Popup of the panel editor
    kPanelBase = 1,
    kPanelPopup = 2,
    kPanelMdiChild = 3,
    kPanelEmbedded = 4,
    kPanelSheet = 5,        // property sheet or wizard
    kPanelMain = 6,
    kPanelMdiMain = 7,
    kPanelEditorSheet = 10,
};

constexpr bool is_known_panel_type(int16_t type) {
    return (type >= kPanelEditor && type <= kPanelMdiMain) || type == kPanelEditorSheet;
}

// Event numbers (Panel-1 +10): the run-time event table. Events from the
// panel definition (menu items, buttons, ...) are the definition's own
// numbers; field events add the offsets below to a control's event number.
enum EventNumber : int16_t {
    kEventNone = 0,
    kEventHotReturnBase = 1000,   // + control's event: hot field left after a change
    kEventHotFullBase = 4000,     // + control's event: hot field full / hot selection changed
    kEventSelectorBase = 6000,    // + control's event: selector button pressed
    kEventClose = 8003,
    kEventAppClose = 8010,
    kEventRunEnd = -8010,         // remote session ended after a shutdown
    kEventSheetOk = 8020,
    kEventSheetCancel = 8021,
    kEventSheetApply = 8022,
    kEventSheetFinish = 8025,
    kEventBoxAbort = 8050,
    kEventBoxCancel = 8051,
    kEventBoxIgnore = 8053,
    kEventBoxNo = 8054,
    kEventBoxOk = 8055,
    kEventBoxRetry = 8056,
    kEventBoxYes = 8058,
    kEventNew = 8201,             // QVID-NEW
    kEventOpen = 8202,            // QVID-OPEN
    kEventNull = 8900,            // nothing recorded yet; never returned
    kEventFocus = 8901,           // internal, cleared before the return
    kEventTimer = 8902,
    kEventMinimize = 8903,
    kEventHelpContents = 9020,
    kEventHelpIndex = 9021,
    kEventHelpSearch = 9022,
    kEventHelpKey = 9023,         // QVID-HELPKEY
    kEventHelpOnHelp = 9024,
    kEventMdiCascade = 9027,      // QVID-CASCADE
    kEventMdiTileHorizontal = 9028,
    kEventMdiTileVertical = 9029,
    kEventMdiArrangeIcons = 9030,
    kEventMdiFrameClose = 9031,
};

// Layout versions (Panel-2 +0): the first word is the negated version.
constexpr int16_t kLayoutCurrentWord = -8;
constexpr int kLayoutCurrent = 8;

// String types of the panel string tables (QV_GETSTRING).
enum StringType : int16_t {
    kStringWindowTitle = 1,
    kStringMenuItem = 2,
    kStringControlLabel = 3,
    kStringFieldHelp = 4,
    kStringPageTitle = 5,
    kStringExtra = 6,
    kStringTooltip = 7,
    kStringStatusBar = 8,
};
constexpr int kStringTypeCount = 8;

// ---------------------------------------------------------------------------
// Panel-1, the panel control record: its fixed part. The page states (one
// byte per page) follow at 176; the timer field, the field attribute area,
// the status fields and the text area lie at offsets that Panel-2 gives.
struct Panel1 {
    Text<8> panel_name;
    I16 working_set;
    I16 event;
    I16 action;
    Text<8> event_panel_name;
    I16 event_working_set;
    I32 window;            // a 32-bit window handle of the platform layer
    unsigned char unused_28[2];
    I16 language;          // 1-based
    I16 field;
    I16 insert_position;
    Text<120> message;
    Text<2> message_kind;
    I32 window_x;
    I32 window_y;
    I32 window_width;
    I32 window_height;
    unsigned char unused_174[2];
};
QV_RECORD_SIZE(Panel1, 176);
QV_FIELD_AT(Panel1, working_set, 8);
QV_FIELD_AT(Panel1, event, 10);
QV_FIELD_AT(Panel1, action, 12);
QV_FIELD_AT(Panel1, event_panel_name, 14);
QV_FIELD_AT(Panel1, event_working_set, 22);
QV_FIELD_AT(Panel1, window, 24);
QV_FIELD_AT(Panel1, language, 30);
QV_FIELD_AT(Panel1, field, 32);
QV_FIELD_AT(Panel1, insert_position, 34);
QV_FIELD_AT(Panel1, message, 36);
QV_FIELD_AT(Panel1, message_kind, 156);
QV_FIELD_AT(Panel1, window_x, 158);
QV_FIELD_AT(Panel1, window_y, 162);
QV_FIELD_AT(Panel1, window_width, 166);
QV_FIELD_AT(Panel1, window_height, 170);
constexpr int32_t kPanel1PageStates = 176;

// The timer field of Panel-1, at the offset Panel-2 +24 gives (layout 6 and
// later): mode "1", "2" or "3", then the interval as five digits ("00000" =
// no timer).
struct PanelTimerField {
    Text<1> mode;
    Text<5> interval;
};
QV_RECORD_SIZE(PanelTimerField, 6);

// One entry of the field attribute area (Panel-1 at Panel-2 +36; as many as
// Panel-2 +202 counts).
constexpr int32_t kFieldAttributeSize = 5;

// ---------------------------------------------------------------------------
// Panel-2, the panel definition: the header of the current layout (8). Every
// offset of a sub-table is counted in bytes from the start of Panel-2; a
// position "in Panel-1" or "in Panel-4" is 1-based where noted.
struct Panel2Header {
    I16 layout_version;        // -8 current; see runtime/panel for older ones
    U32 total_length;          // plain form, header included
    U32 packed_length;         // 0 = plain; else the packed form's length
    I16 panel_type;            // PanelType
    I32 panel1_length;
    I32 panel3_length;
    I32 panel4_length;
    I32 timer_offset;          // offset of the timer field in Panel-1, 0 = none
    I32 text_position;         // 1-based position of the text area in Panel-1
    unsigned char unused_32[4];
    I32 attribute_offset;      // offset of the field attribute area in Panel-1
    unsigned char unused_40[8];
    I32 status_fields_offset;  // offset in Panel-1 of the first status-bar field
    unsigned char unused_52[24];
    // The 28 sub-table offsets at 76 to 184; 0 = the table is absent.
    I32 mask_table;            // 6-byte entries, count at 204
    I32 string_tables[kStringTypeCount];  // string types 1 to 8, first language
    I32 control_table;         // 53-byte ControlEntry, count at 200
    I32 page_flags;            // 4 bytes per page
    I32 extension_table;       // control extension records (descriptors)
    I32 menu_table;            // 20-byte MenuEntry, count at 206
    I32 table_128;
    I32 status_bar_table;      // 6-byte StatusBarCell, count at 260
    I32 font_table;            // 52-byte entries, count at 256
    I32 table_140;
    I32 colour_table;          // count at 264
    I32 tables_148[10];        // further sub-table offsets (148 to 184)
    I16 panel_version;         // shown in the version box
    I16 panel_flags;           // PanelFlag bits
    unsigned char unused_192[4];
    I16 language_count;
    I16 page_count;
    I16 control_count;
    I16 field_count;           // field attribute entries
    I16 mask_count;            // entries of the table at 76
    I16 menu_count;
    unsigned char unused_208[6];
    I32 strings_per_language;
    I32 string_entries;        // 6-byte entries counted from the title table
    I32 ex_style;
    I32 style;                 // property-sheet header flags for type 5
    I32 max_width;
    I32 max_height;
    unsigned char unused_238[1];
    Text<1> modal;             // "A" = modal
    unsigned char unused_240[1];
    I16 caption_string;        // extra string (type 6) of the message-box caption
    unsigned char unused_243[4];
    unsigned char background_colour;
    I16 design_char_width;
    I16 design_char_height;
    unsigned char unused_252[4];
    I16 font_count;
    unsigned char unused_258[2];
    I16 status_cell_count;
    I16 own_menu;
    I16 colour_count;
};
QV_RECORD_SIZE(Panel2Header, 266);
QV_FIELD_AT(Panel2Header, total_length, 2);
QV_FIELD_AT(Panel2Header, packed_length, 6);
QV_FIELD_AT(Panel2Header, panel_type, 10);
QV_FIELD_AT(Panel2Header, panel1_length, 12);
QV_FIELD_AT(Panel2Header, panel3_length, 16);
QV_FIELD_AT(Panel2Header, panel4_length, 20);
QV_FIELD_AT(Panel2Header, timer_offset, 24);
QV_FIELD_AT(Panel2Header, text_position, 28);
QV_FIELD_AT(Panel2Header, attribute_offset, 36);
QV_FIELD_AT(Panel2Header, status_fields_offset, 48);
QV_FIELD_AT(Panel2Header, mask_table, 76);
QV_FIELD_AT(Panel2Header, string_tables, 80);
QV_FIELD_AT(Panel2Header, control_table, 112);
QV_FIELD_AT(Panel2Header, page_flags, 116);
QV_FIELD_AT(Panel2Header, extension_table, 120);
QV_FIELD_AT(Panel2Header, menu_table, 124);
QV_FIELD_AT(Panel2Header, status_bar_table, 132);
QV_FIELD_AT(Panel2Header, font_table, 136);
QV_FIELD_AT(Panel2Header, colour_table, 144);
QV_FIELD_AT(Panel2Header, tables_148, 148);
QV_FIELD_AT(Panel2Header, panel_version, 188);
QV_FIELD_AT(Panel2Header, panel_flags, 190);
QV_FIELD_AT(Panel2Header, language_count, 196);
QV_FIELD_AT(Panel2Header, page_count, 198);
QV_FIELD_AT(Panel2Header, control_count, 200);
QV_FIELD_AT(Panel2Header, field_count, 202);
QV_FIELD_AT(Panel2Header, mask_count, 204);
QV_FIELD_AT(Panel2Header, menu_count, 206);
QV_FIELD_AT(Panel2Header, strings_per_language, 214);
QV_FIELD_AT(Panel2Header, string_entries, 218);
QV_FIELD_AT(Panel2Header, ex_style, 222);
QV_FIELD_AT(Panel2Header, style, 226);
QV_FIELD_AT(Panel2Header, max_width, 230);
QV_FIELD_AT(Panel2Header, max_height, 234);
QV_FIELD_AT(Panel2Header, modal, 239);
QV_FIELD_AT(Panel2Header, caption_string, 241);
QV_FIELD_AT(Panel2Header, background_colour, 247);
QV_FIELD_AT(Panel2Header, design_char_width, 248);
QV_FIELD_AT(Panel2Header, design_char_height, 250);
QV_FIELD_AT(Panel2Header, font_count, 256);
QV_FIELD_AT(Panel2Header, status_cell_count, 260);
QV_FIELD_AT(Panel2Header, own_menu, 262);
QV_FIELD_AT(Panel2Header, colour_count, 264);

// The sub-table offset fields at 76, 80, ..., 184.
constexpr int32_t kSubTableOffsetFirst = 76;
constexpr int kSubTableOffsetCount = 28;

// Header lengths as the packing sees them: 24 bytes from layout 8 on (the
// item lengths at 12 to 23 belong to it), 12 bytes before.
constexpr int32_t kShortHeaderLength = 12;
constexpr int32_t kLongHeaderLength = 24;

// Panel flags (Panel-2 +190), tested bit by bit.
enum PanelFlag : uint16_t {
    kFlagCentreMain = 0x0001,
    kFlagSavePlacement = 0x0020,
    kFlagOwnStatusBar = 0x0400,
    kFlagEnterAsTab = 0x0800,
    kFlagDeferredMain = 0x1000,
};

// One entry of a string table: where a text lies in the text area of
// Panel-1 (offset 0 = its first byte) and how long it is. Texts carry no
// terminator.
struct StringEntry {
    U32 offset;
    I16 length;   // 0 to 32,767
};
QV_RECORD_SIZE(StringEntry, 6);
constexpr int32_t kMaxStringLength = 32767;

// One entry of the control table (53 bytes).
struct ControlEntry {
    I16 type;               // ControlType
    I16 page;
    I32 extension_offset;   // of its record in the control extension table
    I32 data_position;      // 1-based position of its value in Panel-4
    I16 data_length;
    I16 field_number;
    I16 menu_number;        // or the start of its context menu
    I32 x;                  // dialog units
    I32 y;
    I32 width;
    I32 height;
    I32 style;
    I32 ex_style;
    I32 previous_procedure; // written by the run time in its copy
    unsigned char colour1;
    unsigned char colour2;
    unsigned char font_number;
    unsigned char options[2];
    unsigned char format_kind;
    unsigned char mask_number;
};
QV_RECORD_SIZE(ControlEntry, 53);
QV_FIELD_AT(ControlEntry, extension_offset, 4);
QV_FIELD_AT(ControlEntry, data_position, 8);
QV_FIELD_AT(ControlEntry, data_length, 12);
QV_FIELD_AT(ControlEntry, field_number, 14);
QV_FIELD_AT(ControlEntry, menu_number, 16);
QV_FIELD_AT(ControlEntry, x, 18);
QV_FIELD_AT(ControlEntry, style, 34);
QV_FIELD_AT(ControlEntry, ex_style, 38);
QV_FIELD_AT(ControlEntry, previous_procedure, 42);
QV_FIELD_AT(ControlEntry, colour1, 46);
QV_FIELD_AT(ControlEntry, font_number, 48);
QV_FIELD_AT(ControlEntry, options, 49);
QV_FIELD_AT(ControlEntry, format_kind, 51);
QV_FIELD_AT(ControlEntry, mask_number, 52);

enum ControlType : int16_t {
    kControlEdit = 1,
    kControlCheckBox = 2,
    kControlMultiLine = 3,
    kControlRadio = 4,
    kControlListBox = 5,
    kControlComboBox = 6,
    kControlStatic = 7,
    kControlPushButton = 8,
    kControlImage = 9,
    kControlGroupBox = 10,
    kControlDateTime = 14,
    kControlListView = 16,
    kControlTreeView = 17,
    kControlLineH = 18,
    kControlLineV = 19,
    kControlValidatedEdit = 20,
    kControl21 = 21,
    kControlSelector = 22,
    kControlProgress = 23,
};

// Control types whose extension record names a data area in Panel-3.
constexpr bool has_panel3_area(int16_t type) {
    return type == 5 || type == 6 || type == 16 || type == 17 || type == 20 || type == 21;
}

// The start of every control extension record: the control's data area in
// Panel-3 (for the types above).
struct ExtensionHead {
    I32 data_offset;
    I32 data_length;
};
QV_RECORD_SIZE(ExtensionHead, 8);

// One entry of the menu table (20 bytes). Its text is string number p of
// string type 2, p being its 1-based position in the table.
struct MenuEntry {
    Text<1> use_mark;       // "0" = an entry of the menu bar
    Text<1> level;          // "1" for the bar's items; low four bits count
    I16 event;              // 0 = a submenu header
    I16 accelerator;
    I32 flags;              // MF_ values
    unsigned char unused_10[4];
    I16 owner_entry;
    I32 state_position;     // 1-based position in Panel-1 of a 2-character state field, 0 none
};
QV_RECORD_SIZE(MenuEntry, 20);
QV_FIELD_AT(MenuEntry, event, 2);
QV_FIELD_AT(MenuEntry, accelerator, 4);
QV_FIELD_AT(MenuEntry, flags, 6);
QV_FIELD_AT(MenuEntry, owner_entry, 14);
QV_FIELD_AT(MenuEntry, state_position, 16);

// One cell of the status-bar table (6 bytes).
struct StatusBarCell {
    U16 width;              // in average characters
    I16 unused;
    I16 kind;               // StatusCellKind
};
QV_RECORD_SIZE(StatusBarCell, 6);

enum StatusCellKind : int16_t {
    kStatusRest = 0,
    kStatusSpacer = 1,
    kStatusNoTouch = 2,
    kStatusErrors = 3,
    kStatusHelp = 4,
    kStatusHelpErrors = 5,
    kStatusFieldSpecs = 6,
    kStatusMessages = 7,
    kStatusMessagesErrors = 8,
    kStatusLanguage = 10,
    kStatusShiftStates = 11,
    kStatusClock = 13,
    kStatusDate = 14,
    kStatusPanel1Field = 15,
};

// ---------------------------------------------------------------------------
// Panel-4, application information: its fixed head (214 bytes).
struct Panel4 {
    I32 module_handle;          // written on the first call
    Text<1> single_copy;        // "N" = one running copy only
    Text<50> registry_name1;    // first name below "Software\"
    Text<30> registry_name2;
    Text<2> release;            // written on the first call: "21"
    Text<3> build;              // written on the first call: "326"
    Text<3> help_type;          // "HLP", "CHM", "CHC", "HTM" or "URL"
    Text<121> help_location;
};
QV_RECORD_SIZE(Panel4, 214);
QV_FIELD_AT(Panel4, single_copy, 4);
QV_FIELD_AT(Panel4, registry_name1, 5);
QV_FIELD_AT(Panel4, registry_name2, 55);
QV_FIELD_AT(Panel4, release, 85);
QV_FIELD_AT(Panel4, build, 87);
QV_FIELD_AT(Panel4, help_type, 90);
QV_FIELD_AT(Panel4, help_location, 93);

// Panel-3 belongs to the application; its first six bytes are the edit
// masks' sign characters.
constexpr int32_t kPanel3SignCharacters = 6;

}  // namespace qv::panel
