// The panel generator's person while the program works, at every kind of
// control a panel holds beside the plain edit: combo boxes of the three
// styles (typed into and chosen from), list boxes of single, multiple and
// extended selection (Shift ranges), trees (expanded, selected, a label
// typed), check boxes, radio groups, date pickers with their up-down
// arrows, numeric and masked edits, multi-line edits and list views
// (rows selected, a label typed); the words typed into combo boxes and
// multi-line edits now and then beyond ASCII. A popup of a few
// of them and OK, under a panel timer of mode "1" or "2" with an interval
// of one second, and a person who uses each control in turn with the
// timer's second passing between the steps. The program answers each timer
// event with a Display; now and then it first changes the value of its own
// output field (a clock), which the person never touches; at every other
// one it is busy first (a Display/Return while the person's next key or
// word goes ahead into the queue).
// What the person leaves must not depend on the timer: the same steps on the
// same panel without a timer bring, at OK, the same values and data areas.
// The steps are clicks on a control (with Shift or Ctrl held at a point of
// it), keys and words only, so that the same program runs headless (the
// scripted user) and at the real display.
#pragma once

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "runtime/common/list_view_records.h"
#include "runtime/common/panel_records.h"
#include "tests/panelwnd/form_panel.h"
#include "tests/support/panel_builder.h"

namespace qvtest::panel_gen::meanwhile {

enum class Use { combo_edit, combo_list, combo_simple, list_single, list_multiple, list_extended, tree, tree_label,
                 check, radio, picker, numeric, masked, multi_line, list_view, list_view_label };

struct Used {
    Use use = Use::check;
    std::vector<std::string> steps;  // the person's, after the click that enters the control
};

struct ControlsProgram {
    uint64_t seed = 0;
    char mode = '2';
    std::vector<Used> controls;  // control i is field i + 1, window id 101 + i (a radio group two)
    std::string script;          // one step a line; "wait 1000" is the timer's second
    bool clock = false;          // the program writes its clock field at each timer event
    // The program is busy at every other timer event: a Display/Return,
    // the person's next key or word taken meanwhile, then the Display.
    bool busy = false;
    std::string log;
};

inline const char* use_name(Use u) {
    static const char* const kNames[] = {"combo box with edit", "drop-down list", "simple combo box",
                                         "single-selection list", "multiple-selection list", "extended list",
                                         "tree", "tree label edit", "check box", "radio group", "date picker",
                                         "numeric edit", "masked edit", "multi-line edit", "list view",
                                         "list view label edit"};
    return kNames[static_cast<int>(u)];
}

inline ControlsProgram generate_meanwhile_controls(uint64_t seed) {
    std::mt19937_64 rng(seed * 0x9E3779B97F4A7C15ull + 5);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<uint64_t>(n)); };
    auto one_of = [&](std::initializer_list<const char*> choices) {
        return std::string(*(choices.begin() + pick(static_cast<int>(choices.size()))));
    };
    ControlsProgram p;
    p.seed = seed;
    p.mode = pick(3) == 0 ? '1' : '2';
    p.clock = pick(2) == 0;
    p.busy = pick(2) == 0;
    const int count = 1 + pick(3);
    for (int i = 0; i < count; ++i) {
        Used u;
        u.use = static_cast<Use>(pick(16));
        const int steps = 2 + pick(3);
        for (int s = 0; s < steps; ++s) {
            size_t typed = 0;
            for (const std::string& step : u.steps) typed += step.rfind("text ", 0) == 0 ? step.size() - 7 : 0;
            switch (u.use) {
                case Use::combo_edit: case Use::combo_simple:
                    // A few characters typed into the value (4 of 8).
                    u.steps.push_back(pick(3) == 0 || typed >= 3 ? one_of({"key Down", "key Up"}) : "text \"" + one_of({"a", "x", "Be", "9", "n\u00e9"}) + "\"");
                    break;
                case Use::combo_list: u.steps.push_back(one_of({"key Down", "key Up", "key B", "key End"})); break;
                case Use::list_single: u.steps.push_back(one_of({"key Down", "key Up", "key End", "key Home"})); break;
                case Use::list_multiple: u.steps.push_back(one_of({"key Down", "key Space", "key Space", "key Up"})); break;
                case Use::list_extended:
                    // A click with Shift or Ctrl held at a point of the list
                    // (its window id put in at "@").
                    u.steps.push_back(one_of({"key Shift+Down", "key Shift+Down", "key Down", "key Shift+Up", "key Ctrl+Down",
                                              "key Ctrl+Space", "Shift+click @10,40", "Ctrl+click @10,8"}));
                    break;
                case Use::tree: u.steps.push_back(one_of({"key Right", "key Down", "key Down", "key Left", "key Up"})); break;
                case Use::tree_label:
                    // The label typed in parts, the timer's second between them.
                    if (s == 0) u.steps.push_back("key F2");
                    u.steps.push_back("text \"" + one_of({"Ne", "w ", "xy", "Q"}) + "\"");
                    if (s == steps - 1) u.steps.push_back("key Enter");
                    break;
                // Within the rows the program gave (no record request).
                case Use::list_view:
                    u.steps.push_back(one_of({"key Down", "key Shift+Down", "key Up", "key Ctrl+Down", "key Space"}));
                    break;
                case Use::list_view_label:
                    if (s == 0) u.steps.push_back("key Down");
                    if (s == 0) u.steps.push_back("key F2");
                    u.steps.push_back("text \"" + one_of({"Ne", "w ", "xy", "Q"}) + "\"");
                    if (s == steps - 1) u.steps.push_back("key Enter");
                    break;
                case Use::check: u.steps.push_back("key Space"); break;
                case Use::radio: u.steps.push_back(one_of({"key Down", "key Up"})); break;
                case Use::picker: u.steps.push_back(one_of({"key Up", "key Up", "key Down", "key Right"})); break;
                // The amount starts at zero and the template blank: the click
                // selects the whole text, and the digits typed fit the field
                // (5 before the decimals, 10 in the template).
                case Use::numeric: u.steps.push_back("text \"" + one_of({"1", "2", "4", "0"}) + "\""); break;
                case Use::masked: u.steps.push_back("text \"" + one_of({"5", "55", "12", "0"}) + "\""); break;
                case Use::multi_line:
                    u.steps.push_back(pick(4) == 0 ? "key Enter" : "text \"" + one_of({"the ", "fox ", "ab", "12 ", "\u00fcber "}) + "\"");
                    break;
            }
        }
        // A combo box with an edit typed into while its list is dropped. A
        // drop-down list is dropped by the click. Enter takes the item chosen
        // and closes the list (a click elsewhere would only close it).
        if (u.use == Use::combo_edit && pick(2) == 0) u.steps.insert(u.steps.begin(), "key Alt+Down");
        if (u.use == Use::combo_list || (u.use == Use::combo_edit && u.steps.front() == "key Alt+Down"))
            u.steps.push_back("key Enter");
        p.controls.push_back(u);
    }
    p.log = std::string("timer mode ") + p.mode + (p.clock ? ", the program's clock" : "") +
            (p.busy ? ", the program busy" : "") + "\n";
    int id = 101;
    for (const Used& u : p.controls) {
        p.log += std::string(use_name(u.use)) + " (" + std::to_string(id) + ")\n";
        p.script += "click " + std::to_string(id) + "\n";
        for (std::string s : u.steps) {
            if (const size_t at = s.find(" @"); at != std::string::npos) s.insert(at + 1, std::to_string(id));
            p.script += s + "\n";
            // The timer's second passes between some of the steps.
            if (pick(2) == 0) p.script += "wait 1000\n";
        }
        id += u.use == Use::radio ? 2 : 1;
    }
    p.script += "wait 1000\nclick " + std::to_string(id) + "\n";
    return p;
}

// The program's clock after `ticks` timer events, as it writes it.
inline std::string clock_text(int ticks) { return "00:00:" + std::to_string(100 + ticks % 100).substr(1); }

// The popup MEAN: the controls in a column (ids 101 ...), OK (77) beside
// them, and the program's clock (an output field, the last). With an
// `interval` (seconds) the panel timer of the program's mode.
// The list views' one column of 10 characters, keys of 6, and the
// program's rows "Row 00001" ... given all at once (10).
inline ListViewSpec meanwhile_rows() {
    ListViewSpec s;
    s.columns = {{.text_length = 10, .format_kind = 'A', .heading = 1, .width = 80, .click_event = 601}};
    return s;
}

inline void put_meanwhile_rows(BuiltPanel& items, int field) {
    const ListViewSpec spec = meanwhile_rows();
    const ListViewLayout layout = list_view_layout(spec);
    const qv::listview::ExchangeLayout exchange{6, 10};
    unsigned char* area = items.panel3.data() + items.data_areas[static_cast<size_t>(field - 1)];
    std::memset(area, 0, static_cast<size_t>(layout.data_length));
    std::memset(area + exchange.scroll_key, 0xFF, 6);
    std::memcpy(area + exchange.list_max(), &spec.list_max, 2);
    for (int row = 0; row < spec.list_max; ++row) {
        unsigned char* r = area + layout.buffer + static_cast<size_t>(row) * static_cast<size_t>(layout.record_length);
        r[0] = ' ';
        // Positions run from 0 (the first row) to 100,000,000 (the last).
        const auto position = static_cast<int32_t>(int64_t{row} * 100000000 / (spec.list_max - 1));
        std::memcpy(r + 6, &position, 4);
        const std::string key = std::to_string(1000001 + row).substr(1);
        const std::string text = "Row " + std::to_string(100001 + row).substr(1) + " ";
        std::memcpy(r + 10, key.data(), key.size());
        std::memcpy(r + layout.text_offsets[0], text.data(), text.size());
    }
}

inline BuiltPanel build_meanwhile_controls(const ControlsProgram& p, int interval) {
    using namespace qv::panel;
    PanelBuilder b("MEAN", kPanelPopup);
    int height = 0;
    for (const Used& u : p.controls)
        height += u.use == Use::radio ? 24
                  : u.use == Use::tree || u.use == Use::tree_label || u.use == Use::list_view ||
                            u.use == Use::list_view_label
                      ? 50
                  : u.use == Use::combo_simple || u.use == Use::list_single || u.use == Use::list_multiple ||
                            u.use == Use::list_extended || u.use == Use::multi_line
                      ? 40 : 16;
    b.add_string(kStringExtra, {"Name"});
    b.title({"Meanwhile"}).working_set(1).window(10, 10, 240, 40 + height);
    if (interval > 0) b.timer(p.mode, interval);
    const int ok = b.add_menu({.use_mark = 'B', .level = 1, .event = 77});
    const int phone = b.add_mask(std::string("\0" "9(999) 999-9999", 16));
    const int date = b.add_mask(std::string("\x88\0" "XXXXXXXX", 10));
    int y = 6;
    int16_t field = 0;
    auto list = [&](int16_t type, int32_t style, int h, int16_t count) {
        b.add_control({.type = type, .field_number = ++field, .x = 10, .y = y, .width = 120, .height = h,
                       .style = kTabStop | kBorder | style, .value_length = 4,
                       .data_length = 2 + count + count * 8, .extension = list_descriptor(count, 8)});
    };
    for (const Used& u : p.controls) {
        int h = 12;
        switch (u.use) {
            case Use::combo_edit: case Use::combo_list: case Use::combo_simple: {
                const int style = u.use == Use::combo_simple ? 1 : u.use == Use::combo_edit ? 2 : 3;
                h = u.use == Use::combo_simple ? 36 : 12;
                b.add_control({.type = kControlComboBox, .field_number = ++field, .x = 10, .y = y, .width = 120,
                               .height = u.use == Use::combo_simple ? 36 : 60, .style = kTabStop | style,
                               .value_length = 8, .data_length = 2 + 4 + 4 * 8, .extension = list_descriptor(4, 8),
                               .format_kind = 'A'});
                break;
            }
            case Use::list_single: h = 36; list(kControlListBox, 0x0001, h, 5); break;
            case Use::list_multiple: h = 36; list(kControlListBox, 0x0001 | 0x0008, h, 5); break;
            case Use::list_extended: h = 36; list(kControlListBox, 0x0001 | 0x0800, h, 5); break;
            case Use::tree: case Use::tree_label:
                h = 46;
                b.add_control({.type = kControlTreeView, .field_number = ++field, .x = 10, .y = y, .width = 120,
                               .height = h, .style = kTabStop | kBorder | 0x0007 | 0x0008, .value_length = 4,
                               .data_length = 2 + 4 * (1 + 3 + 8), .extension = tree_descriptor(4, 8, 0)});
                break;
            case Use::list_view: case Use::list_view_label: {
                h = 46;
                const ListViewLayout layout = list_view_layout(meanwhile_rows());
                b.add_control({.type = kControlListView, .field_number = ++field, .x = 10, .y = y, .width = 120,
                               .height = h, .style = kTabStop | kBorder | 0x0001 | 0x0008 | 0x0200, .value_length = 9,
                               .data_length = layout.data_length, .extension = layout.extension});
                break;
            }
            case Use::check:
                b.add_control({.type = kControlCheckBox, .field_number = ++field, .x = 10, .y = y, .width = 80,
                               .height = h, .style = kTabStop | 3, .value_length = 1},
                              {"Urgent"});
                break;
            case Use::radio:
                b.add_control({.type = kControlRadio, .field_number = ++field, .x = 10, .y = y, .width = 80,
                               .height = 10, .style = kTabStop | 0x00020000 | 9, .value_length = 1},
                              {"Air"});
                b.add_control({.type = kControlRadio, .field_number = ++field, .x = 10, .y = y + 12, .width = 80,
                               .height = 10, .style = 9, .value_length = 1},
                              {"Sea"});
                h = 22;
                break;
            case Use::picker:
                b.add_control({.type = kControlEdit, .field_number = ++field, .x = 10, .y = y, .width = 100,
                               .height = h, .style = kTabStop | kBorder, .value_length = 8, .format_kind = 'D',
                               .mask_number = static_cast<unsigned char>(date)});
                break;
            case Use::numeric:
                b.add_control({.type = kControlEdit, .field_number = ++field, .x = 10, .y = y, .width = 100,
                               .height = h, .style = kTabStop | kBorder, .value_length = 7, .format_kind = 2,
                               .options = 0x0080});
                break;
            case Use::masked:
                b.add_control({.type = kControlEdit, .field_number = ++field, .x = 10, .y = y, .width = 100,
                               .height = h, .style = kTabStop | kBorder, .value_length = 10, .format_kind = 'S',
                               .mask_number = static_cast<unsigned char>(phone), .options = 0x0080});
                break;
            case Use::multi_line:
                h = 36;
                b.add_control({.type = kControlMultiLine, .field_number = ++field, .x = 10, .y = y, .width = 120,
                               .height = h, .style = kTabStop | kBorder | 0x0004, .value_length = 40,
                               .format_kind = 'A', .options = 0x0080});
                break;
        }
        y += h + 4;
    }
    b.add_control({.type = kControlPushButton, .menu_number = static_cast<int16_t>(ok), .x = 150, .y = 6,
                   .width = 40, .height = 14, .style = kTabStop},
                  {"OK"});
    b.add_control({.type = kControlEdit, .field_number = ++field, .x = 150, .y = 26, .width = 60, .height = 12,
                   .style = 0, .value_length = 8, .format_kind = 'A', .options = 0x0008});
    b.fields(field);
    BuiltPanel items = b.build();
    // The program's first values: lists and trees filled, a choice made.
    // Control i holds field i (OK and the clock come after them).
    auto put_value = [&](int16_t f, const std::string& text) {
        std::memcpy(items.panel4.data() + items.values[static_cast<size_t>(f - 1)], text.data(), text.size());
    };
    field = 0;
    for (const Used& u : p.controls) {
        ++field;
        switch (u.use) {
            case Use::combo_edit: case Use::combo_list: case Use::combo_simple:
                put_list(items, field, {"Alpha", "Beta", "Gamma", "Delta"}, 8, "");
                put_value(field, "Beta    ");
                break;
            case Use::list_single: case Use::list_multiple: case Use::list_extended:
                put_list(items, field, {"One", "Two", "Three", "Four", "Five"}, 8, std::string("\0S\0\0\0", 5));
                put_value(field, "0002");
                break;
            case Use::tree: case Use::tree_label:
                put_tree(items, field, {{0, "A"}, {1, "A1"}, {0, "B"}, {1, "B1"}}, 8);
                put_value(field, "0001");
                break;
            case Use::list_view: case Use::list_view_label: put_meanwhile_rows(items, field); break;
            case Use::check: put_value(field, "0"); break;
            case Use::radio:
                put_value(field, "1");
                put_value(++field, "0");
                break;
            case Use::picker: put_value(field, "20240131"); break;
            case Use::numeric: put_value(field, "0000000"); break;
            case Use::masked: put_value(field, "          "); break;
            case Use::multi_line: put_value(field, "line one"); break;
        }
    }
    const std::string clock = "00:00:00";
    std::memcpy(items.panel4.data() + items.values.back(), clock.data(), clock.size());
    return items;
}

}  // namespace qvtest::panel_gen::meanwhile
