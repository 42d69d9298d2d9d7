// PanelBuilder: writes the four panel items of a panel for tests.
//
// A test describes a panel (name, type, languages, title, controls, menus,
// status bar, timer, strings ...) and build() lays out a matching set of
// items: `Panel-2`, the compiled definition, in the current layout (8) or an
// older one (7 or 6) that the run time converts, plain or zero-run packed;
// `Panel-1` with its text area, timer field, attribute area and state
// fields; `Panel-3` with the controls' data areas; `Panel-4` with the
// 214-byte application head and the controls' values.
//
//   qvtest::PanelBuilder main("MAIN", qv::panel::kPanelMain, 2);
//   main.title({"Orders", "Bestellungen"});
//   main.add_menu({.level = 1, .event = 0, .flags = 0x10}, {"&File", "&Datei"});
//   main.add_menu({.level = 2, .event = 7}, {"E&xit", "&Beenden"});
//   main.add_control({.type = qv::panel::kControlEdit, .value_length = 10}, {"Name:", "Name:"});
//   main.timer('1', 5);
//   qvtest::BuiltPanel items = main.build({.layout = 7, .packed = true});
//   QV32(items.panel1.data(), items.panel2.data(), items.panel3.data(), items.panel4.data());
//
// Layout rules the tests may rely on:
// - Texts: a Texts value holds one text per language; one text stands for
//   every language, none for the empty text. Each string type's table holds
//   its texts in the order they were added; the title table has one entry.
//   add_menu() adds the menu entry's text as string type 2 (its number is the
//   entry's position), add_control() the label as string type 3 (number =
//   control's position); other texts are added with add_string().
// - Panel-1: fixed part (176 bytes), page states, field attribute area,
//   menu state fields, status-bar fields, text area, and the timer field
//   last, so that every item length follows one rule: the end of the
//   farthest thing the definition places in the item (Panel-1: the timer
//   field, else the farthest text; Panel-3: the farthest data area, at least
//   the 6 sign characters in the built item; Panel-4: the farthest value,
//   placed from position 215 after the application head).
// - Panel-2: the 266-byte header (306 bytes, 40 of them NUL, when the
//   panel is built for layout 6, so that the layout-6 form converts to
//   exactly the layout-8 form), then the string tables of every language,
//   the control table, the control extension records, the menu table, the
//   status-bar table, the page flags, the mask table and the mask texts.
//   Absent tables have offset 0.
// - build({.layout = 7}) and build({.layout = 6}) give the older forms of
//   build({.layout = 8}) (and of build({.layout = 8, .body_offset = 306})
//   for layout 6): converting them gives the current form byte for byte.
#pragma once

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "runtime/common/panel_records.h"

namespace qvtest {

// One text per language (or one for all, or none for the empty text).
using Texts = std::vector<std::string>;

// A control of the control table. Its value (value_length bytes) is placed
// in Panel-4 and, for the types with a data area (list and combo boxes, list
// and tree views, validated edits, type 21), its data area of
// data_length bytes in Panel-3.
struct ControlSpec {
    int16_t type = qv::panel::kControlEdit;
    int16_t page = 0;
    int16_t field_number = 0;
    int16_t menu_number = 0;
    int32_t x = 0, y = 0, width = 60, height = 12;   // dialog units
    int32_t style = 0;
    int32_t ex_style = 0;
    int16_t value_length = 0;     // 0: no value in Panel-4
    int32_t data_length = 0;      // Panel-3 data area (types with one)
    // Bytes of the control's extension record after its 8-byte head (or the
    // whole record for types without a data area; empty: no record).
    std::vector<unsigned char> extension = {};
    unsigned char colour1 = 0, colour2 = 0, font_number = 0, format_kind = 0, mask_number = 0;
    uint16_t options = 0;         // bit 0 = the high bit of the first byte
};

// An entry of the menu table.
struct MenuSpec {
    char use_mark = '0';
    int level = 1;                // 1 = menu bar item
    int16_t event = 0;            // 0 = submenu header
    int16_t accelerator = 0;
    int32_t flags = 0;            // MF_ values
    int16_t owner_entry = 0;
    bool state_field = false;     // gives it a 2-character state field in Panel-1
    std::string initial_state = "NN";
};

struct BuildOptions {
    int layout = 8;               // 8, 7 or 6
    bool packed = false;
    // Offset of the first table after the header in the layout-8 form
    // (0 = 266, or 306 when building for layout 6).
    int32_t body_offset = 0;
    // The word at offset 108 of a layout-6 form (below 6: no timer field).
    int16_t layout6_release = 6;
};

// The built items, ready to pass to the run time, and where things went.
struct BuiltPanel {
    std::vector<unsigned char> panel1, panel2, panel3, panel4;

    // The layout-8 header of the plain current form (also for older builds).
    qv::panel::Panel2Header header;
    // Where the builder put things (0-based offsets in their items).
    int32_t text_area = 0;         // Panel-1
    int32_t timer_field = 0;       // Panel-1, 0 = none
    int32_t attribute_area = 0;    // Panel-1
    std::vector<int32_t> menu_states;     // Panel-1 offset per menu entry, -1 = none
    std::vector<int32_t> values;          // Panel-4 offset per control, -1 = none
    std::vector<int32_t> data_areas;      // Panel-3 offset per control, -1 = none

    const qv::panel::Panel1& control_record() const;
    qv::panel::Panel1& control_record();
};

class PanelBuilder {
public:
    explicit PanelBuilder(std::string name = "MAIN", int16_t type = qv::panel::kPanelMain, int languages = 1);

    int languages() const { return languages_; }

    // Header values.
    PanelBuilder& title(const Texts& texts);
    PanelBuilder& working_set(int16_t set);
    PanelBuilder& panel_version(int16_t version);     // at most -7 not allowed for layout 6
    PanelBuilder& flags(uint16_t flags);              // PanelFlag bits
    PanelBuilder& style(int32_t style, int32_t ex_style = 0);
    PanelBuilder& max_size(int32_t width, int32_t height);
    PanelBuilder& modal(bool modal = true);
    PanelBuilder& pages(int16_t count);               // page states in Panel-1, page flags in Panel-2
    PanelBuilder& fields(int16_t count);              // field attribute entries
    PanelBuilder& caption_string(int16_t number);     // extra string of the message-box caption
    PanelBuilder& design_font(int16_t char_width, int16_t char_height);
    PanelBuilder& own_menu(int16_t value);
    PanelBuilder& sign_characters(const std::string& six);
    // The timer field in Panel-1: mode '1', '2' or '3' and the interval.
    PanelBuilder& timer(char mode, int interval);
    // Panel-1 window position and size, language number (1-based).
    PanelBuilder& window(int32_t x, int32_t y, int32_t width, int32_t height);
    PanelBuilder& language(int16_t number);
    // Item lengths in the header of the current form in place of the
    // computed ones (older forms always carry computed ones).
    PanelBuilder& item_lengths(std::optional<int32_t> panel1, std::optional<int32_t> panel3,
                               std::optional<int32_t> panel4);

    // Tables. Each returns the 1-based number of what it added.
    int add_string(int16_t type, const Texts& texts);
    int add_control(const ControlSpec& control, const Texts& label = {});
    int add_menu(const MenuSpec& menu, const Texts& text = {});
    int add_status_cell(uint16_t width, int16_t kind);
    int add_mask(const std::string& mask);

    // The texts the builder holds: what QV_GETSTRING should give back.
    // `language` out of range gives the first language, as the run time does.
    std::string text(int16_t type, int number, int language) const;
    int string_count(int16_t type) const;

    BuiltPanel build(const BuildOptions& options = {}) const;

private:
    std::string name_;
    int16_t type_;
    int languages_;
    int16_t working_set_ = 0;
    int16_t version_ = 1;
    uint16_t flags_ = 0;
    int32_t style_ = 0x00CF0000;
    int32_t ex_style_ = 0;
    int32_t max_width_ = 800, max_height_ = 600;
    bool modal_ = false;
    int16_t pages_ = 0;
    int16_t fields_ = 0;
    int16_t caption_ = 0;
    int16_t char_width_ = 6, char_height_ = 13;
    int16_t own_menu_ = 0;
    std::string signs_ = " py 09";
    std::optional<std::pair<char, int>> timer_;
    int32_t x_ = 0, y_ = 0, width_ = 640, height_ = 480;
    int16_t language_ = 1;
    std::optional<int32_t> panel1_length_, panel3_length_, panel4_length_;
    std::vector<std::vector<Texts>> strings_;   // [type - 1][number - 1]
    std::vector<ControlSpec> controls_;
    std::vector<MenuSpec> menus_;
    std::vector<qv::panel::StatusBarCell> cells_;
    std::vector<std::string> masks_;
};

// A number at a byte offset of an item (native order), for tests that read
// or patch built items.
template <typename T>
T get_at(const std::vector<unsigned char>& bytes, size_t at) {
    T value;
    std::memcpy(&value, bytes.data() + at, sizeof value);
    return value;
}
template <typename T>
void put_at(std::vector<unsigned char>& bytes, size_t at, T value) {
    std::memcpy(bytes.data() + at, &value, sizeof value);
}

// ---- list views ------------------------------------------------------------
// A list view's definition: its descriptor (the extension bytes after the
// 8-byte head, which names the exchange area) and the length of its data
// area (the exchange area, then the buffer of list max records).
struct ListViewColumnSpec {
    int16_t text_offset = 0;      // 0: right after the previous column (the first after the key)
    int16_t text_length = 10;
    unsigned char format_kind = 'A', mask_number = 0;
    int16_t heading = 0;          // extra string (type 6) number
    int16_t width = 50;           // dialog units
    char alignment = '1';
    int16_t click_event = 0;
};
struct ListViewSpec {
    int16_t key_length = 6;
    int16_t list_max = 10;
    int16_t record_length = 0;    // 0: 10 + key + the columns
    int16_t request_event = 500, start_at_event = 501, label_edit_event = 502, select_event = 503;
    int32_t ex_style = 0;
    char default_mode = 0;
    std::vector<ListViewColumnSpec> columns;
};
struct ListViewLayout {
    std::vector<unsigned char> extension;   // for ControlSpec::extension
    int32_t data_length = 0;                // for ControlSpec::data_length
    int32_t buffer = 0;                     // buffer offset within the exchange area
    int16_t record_length = 0;
    std::vector<int16_t> text_offsets;      // per column, from the record's start
};
ListViewLayout list_view_layout(const ListViewSpec& spec);

// The packed form of a plain definition, by the packing rules written out
// plainly (a reference for the run time's packer, which it must match).
// Writes the four items to `file` as fixed records of `record` bytes, each
// blank-padded, as the test programs read them with a sequential file.
void write_panel_records(const std::filesystem::path& file, const BuiltPanel& items, size_t record = 4096);
// The same for several panels, one after the other.
void write_panel_records(const std::filesystem::path& file, const std::vector<BuiltPanel>& panels, size_t record = 4096);

std::vector<unsigned char> reference_pack(const std::vector<unsigned char>& plain);

// Hex dump of a byte range, for test failure messages.
std::string hex(const std::vector<unsigned char>& bytes, size_t from = 0, size_t count = 64);

}  // namespace qvtest
