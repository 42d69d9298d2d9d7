// The FORM panel the panel window tests show: a numeric HOT edit (field 1),
// a check box (2), a multi-select list box with selection events (3), a
// combo box (4) and an OK button whose menu entry gives event 77; then an
// output-only upper-case field (5), a multi-line edit (6), two radio
// buttons (7, 8), a selector button (9), a static, a group box, two lines
// and a type-14 field (10) that makes no window.
#pragma once

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/panel_builder.h"

namespace qvtest {

inline constexpr int32_t kTabStop = 0x00010000, kBorder = 0x00800000;

// A list area in Panel-3: the count word, one selection byte per item, the items.
inline void put_list(BuiltPanel& items, int control, const std::vector<std::string>& entries, int length,
                     const std::string& selection) {
    size_t at = static_cast<size_t>(items.data_areas[static_cast<size_t>(control - 1)]);
    int16_t count = static_cast<int16_t>(entries.size());
    put_at<int16_t>(items.panel3, at, count);
    for (size_t i = 0; i < entries.size(); ++i) {
        items.panel3[at + 2 + i] = i < selection.size() ? static_cast<unsigned char>(selection[i]) : 0;
        std::string text = entries[i];
        text.resize(static_cast<size_t>(length), ' ');
        std::memcpy(items.panel3.data() + at + 2 + entries.size() + i * static_cast<size_t>(length), text.data(),
                    text.size());
    }
}

// The descriptor bytes after the 8-byte head: count at 16, item length at 18,
// a list box's item format kind at 20.
inline std::vector<unsigned char> list_descriptor(int16_t count, int16_t length, unsigned char kind = 'A') {
    std::vector<unsigned char> d(14, 0);
    std::memcpy(d.data() + 8, &count, 2);
    std::memcpy(d.data() + 10, &length, 2);
    d[12] = kind;
    return d;
}

// A tree view's extension bytes after the 8-byte head: item count, item
// length (action byte, level word, text), text length, format 'L', the click
// event and the value's format kind.
inline std::vector<unsigned char> tree_descriptor(int16_t count, int16_t text_length, int16_t click) {
    const int16_t item_length = static_cast<int16_t>(3 + text_length);
    std::vector<unsigned char> d(27, 0);
    std::memcpy(d.data() + 8, &count, 2);
    std::memcpy(d.data() + 10, &item_length, 2);
    std::memcpy(d.data() + 12, &text_length, 2);
    d[16] = 'L';
    std::memcpy(d.data() + 21, &click, 2);
    d[25] = 'A';
    return d;
}

// A tree's area in Panel-3: the count word, one selection byte per item, then
// per item the action 'E', its level and its text.
inline void put_tree(BuiltPanel& items, int control, const std::vector<std::pair<int16_t, std::string>>& entries,
                     int text_length) {
    size_t at = static_cast<size_t>(items.data_areas[static_cast<size_t>(control - 1)]);
    const size_t count = entries.size(), item_length = 3 + static_cast<size_t>(text_length);
    put_at<int16_t>(items.panel3, at, static_cast<int16_t>(count));
    for (size_t i = 0; i < count; ++i) {
        items.panel3[at + 2 + i] = 0;
        size_t item = at + 2 + count + i * item_length;
        items.panel3[item] = 'E';
        put_at<int16_t>(items.panel3, item + 1, entries[i].first);
        std::string text = entries[i].second;
        text.resize(static_cast<size_t>(text_length), ' ');
        std::memcpy(items.panel3.data() + item + 3, text.data(), text.size());
    }
}

// FORM: a numeric HOT edit (field 1), a check box (2), a multi-select list
// box with selection events (3), a combo box (4) and an OK button.
// A popup with one progress bar (control 1) following its 3-digit field.
inline BuiltPanel progress_panel() {
    using namespace qv::panel;
    PanelBuilder b("PROG", kPanelPopup);
    b.title({"Progress"}).working_set(1).window(10, 10, 160, 40).fields(1);
    b.add_control({.type = kControlProgress, .field_number = 1, .x = 5, .y = 5, .width = 100, .height = 10,
                   .value_length = 3});
    return b.build();
}

inline BuiltPanel form_panel() {
    using namespace qv::panel;
    PanelBuilder b("FORM", kPanelPopup);
    b.title({"Form"}).working_set(1).window(10, 10, 210, 150);
    b.add_control({.type = kControlEdit, .field_number = 1, .x = 10, .y = 10, .width = 60, .height = 12,
                   .style = kTabStop | kBorder, .value_length = 7, .format_kind = 2, .options = 0x8000});
    b.add_control({.type = kControlCheckBox, .field_number = 2, .x = 10, .y = 30, .width = 60, .height = 12,
                   .style = kTabStop | 3, .value_length = 1},
                  {"Urgent"});
    b.add_control({.type = kControlListBox, .field_number = 3, .x = 10, .y = 50, .width = 60, .height = 40,
                   .style = kTabStop | kBorder | 0x0008 | 0x0001, .value_length = 4, .data_length = 2 + 3 + 3 * 8,
                   .extension = list_descriptor(3, 8), .options = 0x0200});
    b.add_control({.type = kControlComboBox, .field_number = 4, .x = 80, .y = 10, .width = 60, .height = 60,
                   .style = kTabStop | 3, .value_length = 8, .data_length = 2 + 3 + 3 * 8,
                   .extension = list_descriptor(3, 8), .format_kind = 'A'});
    int ok = b.add_menu({.use_mark = 'B', .level = 1, .event = 77});
    b.add_control({.type = kControlPushButton, .menu_number = static_cast<int16_t>(ok), .x = 80, .y = 100,
                   .width = 40, .height = 14, .style = kTabStop},
                  {"OK"});
    b.add_control({.type = kControlEdit, .field_number = 5, .x = 150, .y = 10, .width = 40, .height = 12,
                   .style = 0x0008, .value_length = 6, .format_kind = 'A', .options = 0x0008});
    b.add_control({.type = kControlMultiLine, .field_number = 6, .x = 150, .y = 30, .width = 40, .height = 30,
                   .style = kTabStop | kBorder | 0x0004, .value_length = 20});
    b.add_control({.type = kControlRadio, .field_number = 7, .x = 150, .y = 70, .width = 40, .height = 10,
                   .style = kTabStop | 0x00020000 | 9, .value_length = 1},
                  {"Air"});
    b.add_control({.type = kControlRadio, .field_number = 8, .x = 150, .y = 82, .width = 40, .height = 10,
                   .style = 9, .value_length = 1},
                  {"Sea"});
    b.add_control({.type = kControlSelector, .field_number = 9, .x = 150, .y = 100, .width = 40, .height = 14,
                   .style = kTabStop, .value_length = 6, .format_kind = 'A'});
    b.add_control({.type = kControlStatic, .x = 10, .y = 120, .width = 40, .height = 10}, {"Notes"});
    b.add_control({.type = kControlGroupBox, .x = 145, .y = 62, .width = 50, .height = 34}, {"Group"});
    b.add_control({.type = kControlLineH, .x = 10, .y = 132, .width = 180, .height = 1});
    b.add_control({.type = kControlLineV, .x = 196, .y = 10, .width = 1, .height = 120});
    b.add_control({.type = 14, .field_number = 10, .value_length = 8});
    b.fields(10);
    BuiltPanel p = b.build();
    auto put_value = [&](int control, const char* text) {
        std::memcpy(p.panel4.data() + p.values[static_cast<size_t>(control - 1)], text, std::strlen(text));
    };
    put_value(6, "Shown ");
    put_value(7, "line one");
    put_value(8, "1");
    put_value(9, "0");
    put_value(10, "Pick  ");
    put_list(p, 3, {"Red", "Green", "Blue"}, 8, "");
    put_list(p, 4, {"Alpha", "Beta", "Gamma"}, 8, "");
    return p;
}

}  // namespace qvtest
