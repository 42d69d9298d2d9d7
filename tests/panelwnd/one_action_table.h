// The table of a person's actions on a shown panel, and its engine: each
// case is a run of a person's actions (in the scripted user's words: clicks
// and keys) and the events the next Display calls return, one per action
// that gives one, in the order given: never the same action twice, none
// lost, none late. The fields the program gets with an event carry what was
// typed before it. The same table runs headless, the steps taken by the
// scripted user, and at a real display, taken by a person's mouse and keys.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "qvplat/common_controls.h"
#include "qvplat/controls.h"
#include "qvplat/property_sheet.h"
#include "qvplat/scripted_user.h"
#include "qvplat/window.h"
#include "runtime/common/held_events.h"
#include "runtime/common/list_view_records.h"
#include "runtime/common/sheet_records.h"
#include "tests/manager/manager_fixture.h"
#include "tests/panelwnd/acts_panels.h"

namespace qvtest::one_action {

using namespace qv::panel;

inline Panel acts() { return {acts_panel()}; }
inline Panel quiet() { return {quiet_panel()}; }

// MORE: a phone edit through a mask (field 1, id 101, focused when shown), a
// static that asks for clicks (id 102), a date picker (2, id 103), a tree
// of three items with click event 900 (3, id 104, item 1 selected), a
// progress bar (4, id 105) and the push buttons OK (77, id 106) and Two
// (78, id 107); Ctrl+O (event 5) on the menu bar.
// `date_type`: the date picker's control type (an edit, or a validated edit).
inline Panel more_panel_with(int16_t date_type) {
    PanelBuilder b("MORE", kPanelPopup);
    b.title({"More"}).working_set(1).window(10, 10, 220, 150).fields(4).own_menu(1);
    b.add_menu({.level = 1, .event = 0, .flags = 0x10}, {"&File"});
    b.add_menu({.level = 2, .event = 5, .accelerator = 479}, {"&Open"});
    int ok = b.add_menu({.use_mark = 'B', .level = 1, .event = 77});
    int two = b.add_menu({.use_mark = 'B', .level = 1, .event = 78});
    int phone = b.add_mask(std::string("\0" "9(999) 999-9999", 16));
    int date = b.add_mask(std::string("\x80\0" "XXXXXXXX", 10));
    b.add_control({.type = kControlEdit, .field_number = 1, .x = 10, .y = 10, .width = 80, .height = 12,
                   .style = kTabStop | kBorder, .value_length = 10, .format_kind = 'S',
                   .mask_number = static_cast<unsigned char>(phone), .options = 0x0080});
    b.add_control({.type = kControlStatic, .x = 100, .y = 10, .width = 40, .height = 10, .style = 0x0100},
                  {"Notes"});
    b.add_control({.type = date_type, .field_number = 2, .x = 10, .y = 28, .width = 80, .height = 12,
                   .style = kTabStop | kBorder, .value_length = 8, .format_kind = 'D',
                   .mask_number = static_cast<unsigned char>(date)});
    const int16_t count = 3, text_length = 8;
    b.add_control({.type = kControlTreeView, .field_number = 3, .x = 10, .y = 46, .width = 100, .height = 50,
                   .style = kTabStop | kBorder | 0x0007, .value_length = 4,
                   .data_length = 2 + count * (1 + 3 + text_length),
                   .extension = tree_descriptor(count, text_length, 900)});
    b.add_control({.type = kControlProgress, .field_number = 4, .x = 120, .y = 46, .width = 80, .height = 10,
                   .value_length = 3});
    b.add_control({.type = kControlPushButton, .menu_number = static_cast<int16_t>(ok), .x = 80, .y = 110,
                   .width = 40, .height = 14, .style = kTabStop},
                  {"OK"});
    b.add_control({.type = kControlPushButton, .menu_number = static_cast<int16_t>(two), .x = 130, .y = 110,
                   .width = 40, .height = 14, .style = kTabStop},
                  {"Two"});
    BuiltPanel p = b.build();
    put_tree(p, 4, {{0, "One"}, {0, "Two"}, {0, "Three"}}, text_length);
    std::memcpy(p.panel4.data() + p.values[2], "20240101", 8);
    std::memcpy(p.panel4.data() + p.values[3], "0001", 4);
    std::memcpy(p.panel4.data() + p.values[4], "050", 3);
    return {p};
}
inline Panel more_panel() { return more_panel_with(kControlEdit); }
// MORE whose date picker is a validated edit.
inline Panel more_validated_date_panel() { return more_panel_with(kControlValidatedEdit); }

// A panel of its own working set holding only the push button Go (99, id
// 101): the second window of a case, shown beside or over its first panel.
inline Panel go_panel(const char* name, PanelType type, const char* title, int working_set, int x, int y,
                      bool modal = false) {
    PanelBuilder b(name, type);
    b.title({title}).working_set(static_cast<int16_t>(working_set)).window(x, y, 80, 40).fields(0);
    if (modal) b.modal();
    int go = b.add_menu({.use_mark = 'B', .level = 1, .event = 99});
    b.add_control({.type = kControlPushButton, .menu_number = static_cast<int16_t>(go), .x = 10, .y = 10,
                   .width = 40, .height = 14, .style = kTabStop},
                  {"Go"});
    return {b.build()};
}

// OTHER: a second popup shown after the panel of a case and holding the focus
// when the person acts; it stands clear of the case's panel (a popup stands at
// its Panel-1 pixels).
inline Panel other_panel() { return go_panel("OTHER", kPanelPopup, "Other", 2, 600, 10); }

// ROWS: a list view of the program's rows (field 1, id 101: the selection
// count; keys 000001 to 000030, names "Row 00001" on, ten rows at a time,
// column-click event 601, record requests 500 and 501, select event 503)
// and the push button OK (77, id 102).
inline ListViewSpec rows_spec() {
    ListViewSpec s;
    s.columns = {{.text_length = 10, .format_kind = 'A', .heading = 1, .width = 80, .click_event = 601}};
    return s;
}
constexpr int kRowsKey = 6, kRowsCount = 30;
inline const qv::listview::ExchangeLayout kRowsExchange{kRowsKey, 10};

// Rows from..to (0-based) of the program's table into the list's buffer.
inline void put_rows(Panel& p, int from, int to) {
    const ListViewLayout layout = list_view_layout(rows_spec());
    unsigned char* buffer = p.items.panel3.data() + p.items.data_areas[0] + layout.buffer;
    std::memset(buffer, 0, static_cast<size_t>(rows_spec().list_max) * layout.record_length);
    for (int row = std::max(from, 0), slot = 0; row <= std::min(to, kRowsCount - 1) && slot < rows_spec().list_max;
         ++row, ++slot) {
        unsigned char* r = buffer + static_cast<size_t>(slot) * layout.record_length;
        r[0] = ' ';
        // Positions run from 0 (the first row) to 100,000,000 (the last).
        const auto position = static_cast<int32_t>(int64_t{row} * 100000000 / (kRowsCount - 1));
        std::memcpy(r + 6, &position, 4);
        char text[24];
        std::snprintf(text, sizeof text, "%06d", row + 1);
        std::memcpy(r + 10, text, kRowsKey);
        std::snprintf(text, sizeof text, "Row %05d ", row + 1);
        std::memcpy(r + layout.text_offsets[0], text, 10);
    }
}

inline Panel rows_panel() {
    const ListViewLayout layout = list_view_layout(rows_spec());
    PanelBuilder b("ROWS", kPanelPopup);
    b.title({"Rows"}).working_set(1).window(10, 10, 220, 150).fields(1);
    int ok = b.add_menu({.use_mark = 'B', .level = 1, .event = 77});
    b.add_string(kStringExtra, {"Name"});
    b.add_control({.type = kControlListView, .field_number = 1, .x = 5, .y = 5, .width = 150, .height = 80,
                   .style = kTabStop | kBorder | 0x0001 | 0x0008, .value_length = 9,
                   .data_length = layout.data_length, .extension = layout.extension});
    b.add_control({.type = kControlPushButton, .menu_number = static_cast<int16_t>(ok), .x = 80, .y = 100,
                   .width = 40, .height = 14, .style = kTabStop},
                  {"OK"});
    Panel p{b.build()};
    unsigned char* area = p.items.panel3.data() + p.items.data_areas[0];
    std::memset(area, 0, static_cast<size_t>(layout.data_length));
    std::memset(area + kRowsExchange.scroll_key, 0xFF, kRowsKey);
    put_at<int16_t>(p.items.panel3, static_cast<size_t>(p.items.data_areas[0] + kRowsExchange.list_max()),
                    rows_spec().list_max);
    put_rows(p, 0, 9);
    return p;
}

// The program's answer to the list's record requests: the ten rows from the
// key asked for on (500) or up to it (-500), or from a position (501).
inline void answer_rows(Panel& p, int16_t event) {
    const unsigned char* area = p.items.panel3.data() + p.items.data_areas[0];
    if (event == 500 || event == -500) {
        const int row = std::atoi(std::string(reinterpret_cast<const char*>(area + kRowsExchange.request_key()),
                                              kRowsKey).c_str()) - 1;
        if (event == 500) put_rows(p, row, row + 9);
        else put_rows(p, row - 9, row);
    } else if (event == 501) {
        int32_t position;
        std::memcpy(&position, area + kRowsExchange.start_at(), 4);
        const int row = static_cast<int>(int64_t{position} * (kRowsCount - 1) / 100000000);
        put_rows(p, std::min(row, kRowsCount - 10), row + 9);
    }
}

// SHEET: a property sheet of three pages, each an edit of ten characters
// (fields 1 to 3, ids 101 to 103) with its label.
// `first_options`: the option bits of the first page's edit.
inline Panel sheet_panel_with(uint16_t first_options) {
    PanelBuilder b("SHEET", kPanelSheet);
    b.title({"Setup"}).working_set(1).pages(3).fields(3).style(0).max_size(160, 80);
    for (int16_t page = 1; page <= 3; ++page) {
        b.add_string(kStringPageTitle, {"Step " + std::to_string(page)});
        b.add_control({.type = kControlEdit, .page = page, .field_number = page, .x = 55, .y = 10, .width = 80,
                       .height = 12, .style = kTabStop | kBorder, .value_length = 10, .format_kind = 'A',
                       .options = page == 1 ? first_options : uint16_t{0}});
    }
    for (int16_t page = 1; page <= 3; ++page)
        b.add_control({.type = kControlStatic, .page = page, .x = 10, .y = 12, .width = 40, .height = 10},
                      {"Field:"});
    return {b.build()};
}
inline Panel sheet_panel() { return sheet_panel_with(0); }
// The same sheet whose first page's edit is a HOT field.
inline Panel hot_sheet_panel() { return sheet_panel_with(0x8000); }

// PICKS: a drop-down combo box with an edit (field 1, id 101, focused when
// shown; Gamma marked), a simple combo box (2, id 102), an extended-selection
// list box (3, id 103: Red, Green, Blue, Black), a date picker with up-down
// arrows (4, id 104) and the push button OK (77, id 105).
inline Panel picks_panel() {
    PanelBuilder b("PICKS", kPanelPopup);
    b.title({"Picks"}).working_set(1).window(10, 10, 220, 150).fields(4);
    int ok = b.add_menu({.use_mark = 'B', .level = 1, .event = 77});
    int date = b.add_mask(std::string("\x88\0" "XXXXXXXX", 10));
    b.add_control({.type = kControlComboBox, .field_number = 1, .x = 10, .y = 10, .width = 60, .height = 60,
                   .style = kTabStop | 2, .value_length = 8, .data_length = 2 + 3 + 3 * 8,
                   .extension = list_descriptor(3, 8), .format_kind = 'A'});
    b.add_control({.type = kControlComboBox, .field_number = 2, .x = 80, .y = 10, .width = 60, .height = 60,
                   .style = kTabStop | 1, .value_length = 8, .data_length = 2 + 3 + 3 * 8,
                   .extension = list_descriptor(3, 8), .format_kind = 'A'});
    b.add_control({.type = kControlListBox, .field_number = 3, .x = 150, .y = 10, .width = 60, .height = 50,
                   .style = kTabStop | kBorder | 0x0001 | 0x0800, .value_length = 4, .data_length = 2 + 4 + 4 * 8,
                   .extension = list_descriptor(4, 8)});
    b.add_control({.type = kControlEdit, .field_number = 4, .x = 10, .y = 80, .width = 80, .height = 12,
                   .style = kTabStop | kBorder, .value_length = 8, .format_kind = 'D',
                   .mask_number = static_cast<unsigned char>(date)});
    b.add_control({.type = kControlPushButton, .menu_number = static_cast<int16_t>(ok), .x = 150, .y = 110,
                   .width = 40, .height = 14, .style = kTabStop},
                  {"OK"});
    BuiltPanel p = b.build();
    put_list(p, 1, {"Alpha", "Beta", "Gamma"}, 8, std::string("\0\0S", 3));
    put_list(p, 2, {"Alpha", "Beta", "Gamma"}, 8, "");
    put_list(p, 3, {"Red", "Green", "Blue", "Black"}, 8, "");
    std::memcpy(p.panel4.data() + p.values[3], "20240101", 8);
    return {p};
}

// KINDS: fields a person types and pastes into: a plain text (field 1, id
// 101, focused when shown), an alphabetic field (2, id 102), an amount with
// two decimals (3, id 103), a hexadecimal field of three bytes (4, id 104)
// and the push button OK (77, id 105).
inline Panel kinds_panel() {
    PanelBuilder b("KINDS", kPanelPopup);
    b.title({"Kinds"}).working_set(1).window(10, 10, 220, 110).fields(4);
    int ok = b.add_menu({.use_mark = 'B', .level = 1, .event = 77});
    b.add_control({.type = kControlEdit, .field_number = 1, .x = 10, .y = 10, .width = 80, .height = 12,
                   .style = kTabStop | kBorder, .value_length = 10, .format_kind = 'A'});
    b.add_control({.type = kControlEdit, .field_number = 2, .x = 10, .y = 28, .width = 80, .height = 12,
                   .style = kTabStop | kBorder, .value_length = 6, .format_kind = 'B'});
    b.add_control({.type = kControlEdit, .field_number = 3, .x = 10, .y = 46, .width = 80, .height = 12,
                   .style = kTabStop | kBorder, .value_length = 7, .format_kind = 2});
    b.add_control({.type = kControlEdit, .field_number = 4, .x = 10, .y = 64, .width = 80, .height = 12,
                   .style = kTabStop | kBorder, .value_length = 3, .format_kind = 'H'});
    b.add_control({.type = kControlPushButton, .menu_number = static_cast<int16_t>(ok), .x = 110, .y = 80,
                   .width = 40, .height = 14, .style = kTabStop},
                  {"OK"});
    return {b.build()};
}

// What the program gets with an event: a control's field in Panel-4, the
// page states of a sheet in Panel-1 ("." for an inactive page), the
// selection's from-key and to-key of the list view in its exchange area, the
// selection marks of a list's items ("." for none).
enum class Source { field, pages, selection, marks };

struct Value {
    int control;
    const char* text;
    Source source = Source::field;
};

struct Step {
    int16_t event;
    std::optional<Value> value = std::nullopt;
    // The program's request of this call: Display, or Activate, or
    // Display/Return (which returns at once: its event is not checked);
    // `close_first`: the program closes the panel before it.
    int16_t request = kActionDisplay;
    bool close_first = false;
    // The call is the program's request on the other popup, not the panel.
    bool on_other = false;
};

struct ActCase {
    const char* name;
    std::function<Panel()> panel;
    const char* script;
    std::vector<Step> steps;
    const char* popup_answer = nullptr;
    // The script's steps the person takes after the first call, while the
    // program is busy: they wait in the queue for its next call.
    int steps_ahead = 0;
    // A second popup shown after the panel; in the script "#" is a screen
    // point inside it, "$ID" the one at the middle of the panel's control ID.
    Panel (*other)() = nullptr;
    // The program's answer to an event before its next call (the list
    // view's record requests).
    void (*answer)(Panel&, int16_t) = nullptr;
    // The events at a display, where a person's keys typed ahead reach the
    // window that has the focus when the program next waits, not the one
    // that had it as they were typed (as the system's typing ahead does).
    std::vector<Step> at_display = {};
    // Checks of the program's items after each call (0-based call number).
    std::function<void(Panel&, size_t)> after_call = nullptr;
    // The MAIN panel shown first, when not the default one (a main window
    // large enough for the Base panel shown in it).
    std::function<Panel()> main = nullptr;
    // The program's part after every call, the calls that answer a record
    // request included (`answered`: how many this step has answered so far):
    // true when the call's event was a record request, answered; the program
    // then calls Display again before the step's event is checked.
    std::function<bool(Panel&, int answered)> records = nullptr;
    // The other popup is shown by the steps that name it, not at the start.
    bool other_later = false;
};

inline const ActCase kCases[] = {
    // Images that ask for clicks: at a point of the picture and at the control.
    {"image clicked at a point of its picture", acts, "click 105@5,5\nclick 106\n", {{-6005}, {77}}},
    {"image clicked at the control", acts, "click 105\nclick 106\n", {{-6005}, {77}}},
    // A push button: a double click is two clicks, quick clicks one each.
    {"push button double click", acts, "dblclick 106\nclick 107\n", {{77}, {77}, {78}}},
    {"push button quick clicks", acts, "click 106\nclick 106\nclick 107\n", {{77}, {77}, {78}}},
    // A selector button: its own event for each click.
    {"selector button double click", acts, "dblclick 110\nclick 106\n", {{6008}, {6008}, {77}}},
    // Double clicks and right clicks: a double click on a check box toggles
    // it twice, on a radio button, a list box row or an image it is one
    // click (their double-click notifications give nothing); a right click
    // where no context menu is defined gives nothing.
    {"check box double clicked", acts, "dblclick 103\nclick 106\n", {{77, Value{3, "0"}}}},
    {"check box quick clicks", acts, "click 103\nclick 103\nclick 103\nclick 106\n", {{77, Value{3, "1"}}}},
    {"radio button double clicked", acts, "dblclick 108\nclick 106\n", {{77, Value{8, "1"}}}},
    {"list box row double clicked", acts, "dblclick 104@10,20\nclick 106\n", {{-4004}, {77}}},
    {"image double clicked at a point of its picture", acts, "dblclick 105@5,5\nclick 106\n", {{-6005}, {77}}},
    {"image double clicked at the control", acts, "dblclick 105\nclick 106\n", {{-6005}, {77}}},
    {"push button right clicked", acts, "rclick 106\nclick 107\n", {{78}}},
    {"check box right clicked", acts, "rclick 103\nclick 106\n", {{77, Value{3, "0"}}}},
    {"combo box clicked, Down, Enter", acts, "click 101\nkey Down\nkey Enter\nclick 106\n",
     {{77, Value{1, "Alpha   "}}}},
    {"multi-line edit: a word double clicked and typed over", acts,
     "click 109\ntext \"hi yo\"\ndblclick 109@5,5\ntext \"x\"\nclick 106\n", {{77, Value{9, "x yo "}}}},
    // A list box's selection change; a check box's and a radio button's
    // state and a multi-line edit's text with the next event.
    {"radio button clicked", acts, "click 108\nclick 106\n", {{77, Value{8, "1"}}}},
    {"multi-line edit typed into", acts, "click 109\ntext \"hi\"\nclick 106\n", {{77, Value{9, "hi"}}}},
    {"list box row clicked", acts, "click 104@10,20\nclick 106\n", {{-4004}, {77}}},
    {"check box clicked", acts, "click 103\nclick 106\n", {{77, Value{3, "1"}}}},
    // Alt+Down drops the combo box's list (nothing chosen yet); Down and
    // Enter are the list's: its first item.
    {"combo box Alt+Down, Down, Enter", acts, "key Alt+Down\nkey Down\nkey Enter\nclick 106\n",
     {{77, Value{1, "Alpha   "}}}},
    // Keys on the edit: an accelerator, the menu bar by Alt+letter and by
    // F10, Esc, the Help key; the typed text comes with the event.
    {"accelerator after typing", acts, "click 102\ntext \"abc\"\nkey Ctrl+O\nclick 106\n",
     {{5, Value{2, "ABC   "}}, {77}}},
    {"menu bar by Alt+F, O", acts, "click 102\ntext \"ab\"\nkey Alt+F\nkey O\nclick 106\n",
     {{5, Value{2, "AB    "}}, {77}}},
    {"menu bar by F10, Down, Enter", acts, "click 102\nkey F10\nkey Down\nkey Enter\nclick 106\n",
     {{5}, {77}}},
    {"Esc", acts, "click 102\nkey Esc\nclick 106\n", {{88}, {77}}},
    {"Esc on the combo box", acts, "key Esc\nclick 106\n", {{88}, {77}}},
    {"Help key", acts, "click 102\nkey F2\nclick 107\n", {{20}, {78}}},
    {"typed, then a click", acts, "click 102\ntext \"xyz\"\nclick 106\n", {{77, Value{2, "XYZ   "}}}},
    // The edit's context menu by a right click.
    {"context menu by a right click", acts, "rclick 102\nclick 106\n", {{41}, {77}}, "Clear"},
    // By the keyboard: Shift+F10 and the Menu key, after typing.
    {"context menu by Shift+F10 after typing", acts, "click 102\ntext \"abc\"\nkey Shift+F10\nclick 106\n",
     {{41, Value{2, "ABC   "}}, {77, Value{2, "ABC   "}}}, "Clear"},
    {"context menu by the Menu key after typing", acts, "click 102\ntext \"abc\"\nkey Apps\nclick 106\n",
     {{41, Value{2, "ABC   "}}, {77, Value{2, "ABC   "}}}, "Clear"},
    // A phone edit through a mask: its digits with the click and with an
    // accelerator (a numeric kind, kept right-aligned with zeros).
    {"masked edit typed, then a click", more_panel, "text \"5551234567\"\nclick 106\n",
     {{77, Value{1, "5551234567"}}}},
    {"masked edit typed, then Ctrl+O", more_panel, "text \"555\"\nkey Ctrl+O\nclick 107\n",
     {{5, Value{1, "0000000555"}}, {78}}},
    // A static that asks for clicks, a progress bar: no event of their own.
    {"static that asks for clicks, clicked", more_panel, "click 102\nclick 106\n", {{77}}},
    {"progress bar clicked", more_panel, "click 105\nclick 106\n", {{77}}},
    // A date picker: the day the keys set comes with the next event.
    {"date picker typed, then a click", more_panel, "click 103\ntext \"229\"\nclick 106\n",
     {{77, Value{3, "20240229"}}}},
    {"date picker: month clicked, Right, Up, then Ctrl+O", more_panel,
     "click 103@3,6\nkey Right\nkey Up\nkey Ctrl+O\nclick 107\n",
     {{5, Value{3, "20240102"}}, {78}}},
    // The calendar dropped by Alt+Down or F4 takes the keys after it: Right
    // moves to the next day, Enter chooses it and closes the calendar.
    {"date picker Alt+Down, Right, Enter", more_panel,
     "click 103\nkey Alt+Down\nkey Right\nkey Enter\nclick 106\nclick 107\n",
     {{77, Value{3, "20240102"}}, {78, Value{3, "20240102"}}}},
    // A picker left for another field keeps the day typed, as an edit does,
    // whether it is an edit or a validated edit.
    {"date picker typed, then another field, then a click", more_panel,
     "click 103\ntext \"229\"\nclick 101\nclick 106\n", {{77, Value{3, "20240229"}}}},
    {"validated date picker typed, then another field, then a click", more_validated_date_panel,
     "click 103\ntext \"229\"\nclick 101\nclick 106\n", {{77, Value{3, "20240229"}}}},
    {"date picker F4, Right, Enter", more_panel, "click 103\nkey F4\nkey Right\nkey Enter\nclick 106\nclick 107\n",
     {{77, Value{3, "20240102"}}, {78, Value{3, "20240102"}}}},
    // A tree's item clicked and double clicked: the selection's click
    // event once (the tree has no double-click event); a double click on a
    // date picker and on a static that asks for clicks gives nothing.
    {"tree item clicked", more_panel, "click 104@40,24\nclick 106\n", {{900, Value{4, "0002"}}, {77}}},
    {"tree item double clicked", more_panel, "dblclick 104@40,24\nclick 106\n", {{900, Value{4, "0002"}}, {77}}},
    {"date picker double clicked", more_panel, "dblclick 103@3,6\nclick 106\n", {{77, Value{3, "20240101"}}}},
    {"static that asks for clicks, double clicked", more_panel, "dblclick 102\nclick 107\n", {{78}}},
    // A tree reached by Tab: each key that moves the selection gives its
    // click event once.
    {"tree Down, Down, then a click", more_panel, "click 103\nkey Tab\nkey Down\nkey Down\nclick 106\n",
     {{900, Value{4, "0002"}}, {900, Value{4, "0003"}}, {77}}},
    // Keys that reach the panel window itself.
    {"Alt+F and Enter on the window itself", quiet, "key Alt+F\nkey Enter\nkey Alt+F\n", {{66}, {55}, {66}}},
    {"image that asks for no clicks clicked, then Enter", quiet, "click 101\nkey Enter\n", {{55}}},
    // Typed ahead: the person goes on while the program is busy after the
    // first event; each later action's event comes at its own call, with
    // what was typed before it.
    {"check box and a click typed ahead", acts, "click 106\nclick 103\nclick 107\n",
     {{77}, {78, Value{3, "1"}}}, nullptr, 2},
    {"image and list box clicks typed ahead", acts, "click 106\nclick 105@5,5\nclick 104@10,20\nclick 107\n",
     {{77}, {-6005}, {-4004}, {78}}, nullptr, 3},
    // The next Display enters the edit again with its whole text selected
    // (the field clears first), so the first key typed ahead replaces it.
    {"text and the Help key typed ahead", acts,
     "click 102\ntext \"ab\"\nkey Ctrl+O\ntext \"cd\"\nkey F2\nclick 106\n",
     {{5, Value{2, "AB    "}}, {20, Value{2, "CD    "}}, {77}}, nullptr, 3},
    {"menu bar by Alt+F, O typed ahead", acts, "click 102\ntext \"ab\"\nclick 106\nkey Alt+F\nkey O\nclick 107\n",
     {{77, Value{2, "AB    "}}, {5}, {78}}, nullptr, 3},
    {"tree key typed ahead", more_panel, "click 103\nkey Tab\nkey Down\nkey Down\nclick 106\n",
     {{900, Value{4, "0002"}}, {900, Value{4, "0003"}}, {77}}, nullptr, 2},
    {"Alt+F and Enter on the window itself typed ahead", quiet, "key Alt+F\nkey Enter\nkey Alt+F\n",
     {{66}, {55}, {66}}, nullptr, 2},
    // The focus taken by another popup, where the person clicked: the panel
    // gives up the focus (8901) once; the first click back on the panel's
    // button is its press, a key the scripted user types into the other
    // popup before the program's next Display is none of the panel's (a
    // person's key typed then reaches the panel, which that Display gives
    // the focus back first), and the keys after a click on the panel are
    // its own.
    {"another popup takes the focus: clicks back", acts, "click #\nclick $106\nclick $107\n",
     {{8901}, {77}, {78}}, nullptr, 0, other_panel},
    {"another popup takes the focus: Esc there typed ahead, then a click", acts,
     "click #\nkey Esc\nclick $106\n", {{8901}, {77}}, nullptr, 2, other_panel, nullptr,
     {{8901}, {88}, {77}}},
    {"another popup takes the focus: Esc after the next Display", acts, "click #\nkey Esc\nclick $106\n",
     {{8901}, {88}, {77}}, nullptr, 0, other_panel},
    {"another popup takes the focus: a click back, then Esc", acts,
     "click #\nclick $103\nkey Esc\nclick $106\n", {{8901}, {88, Value{3, "1"}}, {77}}, nullptr, 0, other_panel},
    // A list view: the program's rows and the application's selection. A
    // click selects (no event; the selection comes with the next event), a
    // double click gives the select event's negative, a header click the
    // column's event; End past the rows held asks the program for the last
    // rows (START-AT) once, answered before the next call (the control's own
    // move to the last row, while that request waits, asks for nothing). "~N" is a point of row N, "^" one of the first heading.
    {"list view row clicked, then a click", rows_panel, "click ~2\nclick 102\n",
     {{77, Value{0, "000003000003", Source::selection}}}, nullptr, 0, nullptr, answer_rows},
    {"list view row double clicked", rows_panel, "dblclick ~2\nclick 102\n",
     {{-503, Value{0, "000003000003", Source::selection}}, {77, Value{1, "000000001"}}}, nullptr, 0, nullptr,
     answer_rows},
    {"list view quick clicks on two rows", rows_panel, "click ~1\nclick ~3\nclick 102\n",
     {{77, Value{0, "000004000004", Source::selection}}}, nullptr, 0, nullptr, answer_rows},
    {"list view row right clicked", rows_panel, "rclick ~2\nclick 102\n", {{77}}, nullptr, 0, nullptr,
     answer_rows},
    {"list view heading clicked", rows_panel, "click ^\nclick 102\n", {{601}, {77}}, nullptr, 0, nullptr,
     answer_rows},
    {"list view End asks for the last rows", rows_panel, "click ~0\nkey End\nclick 102\n",
     {{501}, {77}}, nullptr, 0, nullptr, answer_rows},
    {"list view double click typed ahead", rows_panel, "click 102\ndblclick ~4\nclick 102\n",
     {{77}, {-503, Value{0, "000005000005", Source::selection}}, {77}}, nullptr, 2, nullptr, answer_rows},
    // A property sheet's tabs: a click on a tab, Right and Left on the tabs,
    // Ctrl+Tab in a page; the page states come with the sheet's next event.
    // Apply is enabled by a change (a field typed into and left), as a
    // person finds it: until then it is disabled and a click on it is none.
    {"sheet tab clicked, then Apply and Cancel", sheet_panel,
     "tab 1\nkey Tab\ntext \"x\"\nkey Tab\nsheet apply\nsheet cancel\n",
     {{8022, Value{0, ".A.", Source::pages}}, {8021}}},
    {"sheet tab clicked, then Right", sheet_panel,
     "tab 1\nkey Right\nkey Tab\ntext \"x\"\nkey Tab\nsheet apply\nsheet cancel\n",
     {{8022, Value{0, "..A", Source::pages}}, {8021}}},
    {"sheet tab clicked, then Left", sheet_panel,
     "tab 2\nkey Left\nkey Tab\ntext \"x\"\nkey Tab\nsheet apply\nsheet cancel\n",
     {{8022, Value{0, ".A.", Source::pages}}, {8021}}},
    {"sheet Ctrl+Tab in a page", sheet_panel, "key Ctrl+Tab\ntext \"x\"\nkey Tab\nsheet apply\nsheet cancel\n",
     {{8022, Value{0, ".A.", Source::pages}}, {8021}}},
    {"sheet Apply without a change, then Cancel", sheet_panel, "sheet apply\nsheet cancel\n", {{8021}}},
    {"sheet tab clicked, Tab into the page, typed, then OK", sheet_panel,
     "tab 1\nkey Tab\ntext \"bern\"\nsheet ok\n", {{8020, Value{2, "bern      "}}}},
    {"sheet tab and Apply typed ahead", sheet_panel,
     "text \"x\"\nkey Tab\nsheet apply\ntab 1\nkey Tab\ntext \"y\"\nkey Tab\nsheet apply\n",
     {{8022, Value{0, "A..", Source::pages}}, {8022, Value{0, ".A.", Source::pages}}}, nullptr, 2},
    // A HOT field of a page left for another page's tab gives its HOT event
    // (the tab is a window of the same sheet); left for the sheet's OK, the
    // sheet's button event alone.
    {"sheet HOT field typed, then another tab", hot_sheet_panel, "text \"bern\"\ntab 1\nsheet cancel\n",
     {{1001, Value{1, "bern      "}}, {8021}}},
    {"sheet HOT field typed, then OK", hot_sheet_panel, "text \"bern\"\nsheet ok\n",
     {{8020, Value{1, "bern      "}}}},
    // Combo boxes with an edit take typing in their edit, Home and End
    // moving in the text; the typed text comes with the next event. A
    // click on an item of a simple combo box's list chooses it.
    {"combo box with an edit typed into", picks_panel, "text \"Zeta\"\nclick 105\n",
     {{77, Value{1, "Zeta    "}}}},
    {"combo box with an edit: Home and End in its text", picks_panel,
     "text \"et\"\nkey Home\ntext \"Z\"\nkey End\ntext \"a\"\nclick 105\n", {{77, Value{1, "Zeta    "}}}},
    {"combo box with an edit: Backspace, Left, Delete, Home, Right", picks_panel,
     "text \"Zxetaqw\"\nkey BackSpace\nkey Left\nkey Delete\nkey Home\nkey Right\nkey Delete\nclick 105\n",
     {{77, Value{1, "Zeta    "}}}},
    {"simple combo box's edit clicked and typed into", picks_panel, "click 102@10,5\ntext \"Yak\"\nclick 105\n",
     {{77, Value{2, "Yak     "}}}},
    {"simple combo box's list item clicked", picks_panel, "click %102.1\nclick 105\n",
     {{77, Value{2, "Beta    "}}}},
    {"simple combo box's list: Down", picks_panel, "click %102.0\nkey Down\nclick 105\n",
     {{77, Value{2, "Beta    "}}}},
    // An extended-selection list box: a click or an arrow key selects one
    // item and sets the anchor, Shift takes the range from the anchor,
    // Ctrl+click toggles one item.
    {"extended list box Down, Shift+Down", picks_panel, "click %103.0\nkey Down\nkey Shift+Down\nclick 105\n",
     {{77, Value{3, ".SS.", Source::marks}}}},
    {"extended list box click, Shift+click", picks_panel, "click %103.0\nShift+click %103.2\nclick 105\n",
     {{77, Value{3, "SSS.", Source::marks}}}},
    {"extended list box click, Ctrl+click", picks_panel, "click %103.0\nCtrl+click %103.2\nclick 105\n",
     {{77, Value{3, "S.S.", Source::marks}}}},
    {"extended list box Shift+click, then Shift+Up", picks_panel,
     "click %103.1\nShift+click %103.3\nkey Shift+Up\nclick 105\n", {{77, Value{3, ".SS.", Source::marks}}}},
    // The anchor stays where the last plain click, plain arrow or Ctrl+click
    // put it; Shift moves only the focus, and a plain arrow steps from it.
    {"extended list box Up, Shift+Down, then Shift+click on the anchor", picks_panel,
     "click %103.1\nkey Up\nkey Shift+Down\nShift+click %103.0\nclick 105\n", {{77, Value{3, "S...", Source::marks}}}},
    {"extended list box Shift+click, then Up", picks_panel,
     "click %103.1\nShift+click %103.3\nkey Up\nclick 105\n", {{77, Value{3, "..S.", Source::marks}}}},
    {"extended list box Ctrl+click, then Shift+click", picks_panel,
     "click %103.0\nCtrl+click %103.2\nShift+click %103.3\nclick 105\n", {{77, Value{3, "..SS", Source::marks}}}},
    // A date picker's up-down arrows: every press steps, quick ones too.
    {"date picker's up arrow clicked quickly", picks_panel,
     "click 104@3,6\nkey Right\ndblclick %104.0\ndblclick %104.0\nclick 105\n", {{77, Value{4, "20240105"}}}},
    {"date picker's down arrow clicked quickly", picks_panel,
     "click 104@3,6\nkey Right\nkey Right\ndblclick %104.1\nclick 105\n", {{77, Value{4, "20220101"}}}},
    // Typing and pasting into fields of every checking kind: what a field
    // refuses is refused as it comes (a paste whole), never dropped or
    // turned into something else when the field is left; a hexadecimal
    // field takes its digits in either case, as upper-case digits.
    {"hexadecimal field typed: other characters refused, lower-case digits taken", kinds_panel,
     "key Tab\nkey Tab\nkey Tab\ntext \"0a 1Bzz 2c\"\nclick 105\n", {{77, Value{4, "\x0A\x1B\x2C"}}}},
    {"alphabetic field: a paste with digits refused, then typed", kinds_panel,
     "text \"x1y2\"\nkey Shift+Home\nkey Ctrl+C\nkey Tab\nkey Ctrl+V\ntext \"ab\"\nclick 105\n",
     {{77, Value{2, "ab    "}}}},
    {"alphabetic field: a paste of letters taken", kinds_panel,
     "text \"xy\"\nkey Shift+Home\nkey Ctrl+C\nkey Tab\nkey Ctrl+V\nclick 105\n", {{77, Value{2, "xy    "}}}},
    {"amount: a paste with a letter refused, then typed", kinds_panel,
     "text \"1x\"\nkey Shift+Home\nkey Ctrl+C\nkey Tab\nkey Tab\nkey Ctrl+V\ntext \"5\"\nclick 105\n",
     {{77, Value{3, "0000500"}}}},
    {"hexadecimal field: a paste of lower-case digits taken", kinds_panel,
     "text \"0a ff\"\nkey Shift+Home\nkey Ctrl+C\nkey Tab\nkey Tab\nkey Tab\nkey Ctrl+V\nclick 105\n",
     {{77, Value{4, "\x0A\xFF"}}}},
};

// How the person's steps reach the panel: the script's steps before the
// last `ahead` are taken while the program waits in its first call; the
// last `ahead` are taken while it is busy after it, and wait for its next.
class Person {
public:
    virtual ~Person() = default;
    virtual void start(const std::string& script, int ahead, Panel& p, const char* popup_answer) = 0;
    virtual void take_ahead() = 0;
    // The steps are all taken.
    virtual void finish() {}
    virtual bool at_display() const { return false; }
    // The program is about to make its call `call` (from 0; after the Close
    // it makes first, if any).
    virtual void calling(size_t /*call*/) {}
};

// The record requests the program answers in one call before it takes its
// lists to ask without end: one call may span many of the person's actions
// on a list of small batches, and each End or Home there asks for a page of
// batches (End, then Shift+Home, nine requests of three records).
constexpr int kMostRecordRequests = 128;

class OneActionFixture : public ManagerTest {
protected:
    void SetUp() override {
        ManagerTest::SetUp();
        std::memset(&qv::wm::page_cell_table(), 0, sizeof(qv::wm::PageCellTable));
    }

    void run_table(Person& person) {
        for (const ActCase& c : kCases) run_case(c, person);
    }

    void run_case(const ActCase& c, Person& person) {
        SCOPED_TRACE(c.name);
        Panel main = c.main ? c.main() : main_panel();
        Panel p = c.panel();
        start_over_with(main, p);
        answer_without_waiting(c, p);
        Panel other = c.other ? c.other() : Panel{};
        // The windows go while the items they read are still there: a case
        // that stops early (a failed assertion) leaves them up, and so may a
        // sheet's pages; the next case's start would destroy them over items
        // already freed, and end the whole run in one crash.
        struct WindowsGoFirst {
            OneActionFixture* fixture;
            ~WindowsGoFirst() { fixture->ManagerTest::TearDown(); }
        } windows_go_first{this};
        if (c.other && !c.other_later) call(other, kActionDisplayReturn);
        person.start(with_screen_points(c.script, p, other), c.steps_ahead, p, c.popup_answer);
        int call_number = 0;
        for (const Step& s : person.at_display() && !c.at_display.empty() ? c.at_display : c.steps) {
            SCOPED_TRACE(testing::Message() << "call " << ++call_number);
            if (call_number == 2) person.take_ahead();
            if (s.close_first) call(p, kActionClose);
            Panel& target = s.on_other ? other : p;
            person.calling(static_cast<size_t>(call_number - 1));
            call(target, s.request);
            for (int answered = 0; c.records && !s.on_other && s.request != kActionDisplayReturn && c.records(p, answered);
                 ++answered) {
                ASSERT_LT(answered, kMostRecordRequests) << "the program's list views ask for records without end";
                call(p, kActionDisplay);
            }
            if (!s.on_other && s.request == kActionDisplayReturn) answer_without_waiting(c, p);
            if (s.request != kActionDisplayReturn) {
                EXPECT_EQ(target.event(), s.event);
            }
            if (s.value) {
                EXPECT_EQ(value(p, *s.value), s.value->text);
            }
            if (c.after_call) c.after_call(p, static_cast<size_t>(call_number - 1));
            if (c.answer) c.answer(p, p.event());
        }
        person.finish();
        EXPECT_TRUE(global().pending.message.get() == 0 && !qv::wm::events_held()) << "an event left over";
        call(p, kActionClose);
        if (c.other) call(other, kActionClose);
    }

    // A Display/Return that brought a list view's record request: the
    // program answers it and shows the panel again without waiting, until
    // the list asks for nothing more.
    void answer_without_waiting(const ActCase& c, Panel& p) {
        for (int answered = 0; c.records && c.records(p, answered); ++answered) {
            ASSERT_LT(answered, kMostRecordRequests) << "the program's list views ask for records without end";
            call(p, kActionDisplayReturn);
        }
    }

    static std::string screen_point(win::HWND window, int x, int y) {
        win::POINT at{};
        at.x.set(x);
        at.y.set(y);
        win::ClientToScreen(window, &at);
        return std::to_string(at.x.get()) + "," + std::to_string(at.y.get());
    }

    // The marks of a script as screen points: "#" inside the other popup,
    // "$ID" the middle of the panel's control ID, "~N" inside row N of the
    // list view (id 101), "^" inside its first heading, "%ID.N" inside row N
    // of the list box or simple combo box ID, or a date picker's up (0) or
    // down (1) arrow.
    static std::string with_screen_points(std::string script, Panel& p, Panel& other) {
        win::HWND list = win::GetDlgItem(p.window(), 101);
        for (size_t at; (at = script.find_first_of("#$~^%")) != std::string::npos;) {
            size_t end = at + 1;
            while (end < script.size() && std::isdigit(static_cast<unsigned char>(script[end]))) ++end;
            const int number = end > at + 1 ? std::stoi(script.substr(at + 1, end - at - 1)) : 0;
            std::string point;
            win::RECT r{};
            if (script[at] == '%') {
                win::HWND control = win::GetDlgItem(p.window(), number);
                const size_t dot = end;
                end = dot + 1;
                while (end < script.size() && std::isdigit(static_cast<unsigned char>(script[end]))) ++end;
                const int part = std::stoi(script.substr(dot + 1, end - dot - 1));
                point = part_point(control, part);
            } else if (script[at] == '#') {
                point = screen_point(other.window(), 5, 5);
            } else if (script[at] == '$') {
                win::HWND control = win::GetDlgItem(p.window(), number);
                win::GetClientRect(control, &r);
                point = screen_point(control, r.right.get() / 2, r.bottom.get() / 2);
            } else if (script[at] == '~') {
                r.left.set(win::LVIR_BOUNDS);
                win::SendMessageA(list, win::LVM_GETITEMRECT, static_cast<win::WPARAM>(number),
                                  reinterpret_cast<win::LPARAM>(&r));
                point = screen_point(list, r.left.get() + 10, (r.top.get() + r.bottom.get()) / 2);
            } else {
                auto header = static_cast<win::HWND>(win::SendMessageA(list, win::LVM_GETHEADER, 0, 0));
                win::GetClientRect(header, &r);
                point = screen_point(header, 20, r.bottom.get() / 2);
            }
            script.replace(at, end - at, point);
        }
        return script;
    }

    // A point of a list's row or of a date picker's arrow on the screen.
    static std::string part_point(win::HWND control, int part) {
        char name[32] = {};
        win::GetClassNameA(control, name, sizeof name);
        win::RECT r{};
        win::GetClientRect(control, &r);
        if (std::strcmp(name, "SysDateTimePick32") == 0)
            return screen_point(control, r.right.get() - 4, part == 0 ? r.bottom.get() / 4 : r.bottom.get() * 3 / 4);
        const bool combo = std::strcmp(name, "ComboBox") == 0;
        const auto row = static_cast<int>(win::SendMessageA(control, combo ? win::CB_GETITEMHEIGHT : win::LB_GETITEMHEIGHT, 0, 0));
        int top = 0;
        if (combo) {
            // A simple combo box's list lies under its edit, inside a border.
            win::RECT e{};
            win::GetWindowRect(win::GetWindow(control, win::GW_CHILD), &e);
            win::POINT corner{};
            corner.y.set(e.bottom.get());
            win::ScreenToClient(control, &corner);
            top = corner.y.get() + 2;
        }
        return screen_point(control, 10, top + part * row + row / 2);
    }

    static std::string value(Panel& p, const Value& v) {
        const unsigned char* at = nullptr;
        switch (v.source) {
            case Source::field: at = p.items.panel4.data() + p.items.values[static_cast<size_t>(v.control - 1)]; break;
            case Source::pages: at = p.items.panel1.data() + kPanel1PageStates; break;
            case Source::selection: at = p.items.panel3.data() + p.items.data_areas[0] + kRowsExchange.from_key(); break;
            case Source::marks: at = p.items.panel3.data() + p.items.data_areas[static_cast<size_t>(v.control - 1)] + 2; break;
        }
        std::string text(reinterpret_cast<const char*>(at), std::strlen(v.text));
        if (v.source == Source::pages || v.source == Source::marks)
            for (char& c : text) c = c == 0 ? '.' : c;
        return text;
    }
};

}  // namespace qvtest::one_action
