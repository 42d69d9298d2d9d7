// The controls of a panel window: the items of a cell bounded by their
// lengths, the resolution of a control from its identifier, the field
// attributes and button states, and the creation pass over the control table.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "qvplat/controls.h"
#include "qvplat/memory.h"
#include "qvplat/utf8.h"
#include "qvplat/window.h"
#include "runtime/panel/panel_definition.h"
#include "runtime/panelwnd/list_view.h"
#include "runtime/panelwnd/panel_window.h"
#include "runtime/panelwnd/window_state.h"

namespace qv::panelwnd {

namespace {

// Window style bits, tested against the style stored in the control entry (the designed style) as
// well as the live style of the window. The two can differ, since protection codes change the live
// one.
constexpr uint32_t kDisabled = 0x08000000, kTabStop = 0x00010000, kGroup = 0x00020000;
constexpr uint32_t kReadOnly = 0x0800;
// Bytes kept of a panel string: together with the closing zero they fill the 1024-byte buffer that
// refresh_label compares against.
constexpr size_t kMaxText = 1023;

// Tests the control type alone. An edit type may still have been created as a date picker or a
// Static, so code that sends edit messages also has to test picker_kind and option 12.
bool is_edit_type(int16_t type) {
    return type == panel::kControlEdit || type == panel::kControlMultiLine || type == panel::kControlValidatedEdit;
}

bool picker_kind(unsigned char kind) { return kind == 'D' || kind == 'T'; }

}  // namespace

// Gives the whole range or nothing; a range that runs over the end is not shortened. With a size
// of 100, offset 90 and length 10 pass, while length 11 gives an empty span. A zero or negative
// length is also empty, so callers can pass lengths from the panel definition unchecked.
std::span<unsigned char> Items::slice(unsigned char* base, size_t size, int64_t offset, int64_t length) {
    if (base == nullptr || offset < 0 || length <= 0 || static_cast<uint64_t>(offset + length) > size) return {};
    return {base + offset, static_cast<size_t>(length)};
}

// Collects the four panel pointers of a cell with the sizes that bound them. The header is read
// without a test, so the cell must already hold its panel definition.
Items items_of(const Cell& cell) {
    Items items;
    items.p1 = cell.panel1.get<unsigned char>();
    items.p2 = cell.panel2.get<unsigned char>();
    items.p3 = cell.panel3.get<unsigned char>();
    items.p4 = cell.panel4.get<unsigned char>();
    const auto& h = items.header();
    // Panel-1 and Panel-2 count as at least their fixed structures, because those are read without
    // a bounds check. Panel-3 and Panel-4 have no such minimum: a negative length becomes 0 and
    // each slice of them is then empty.
    items.size2 = std::max<size_t>(h.total_length.get(), sizeof(panel::Panel2Header));
    items.size1 = std::max<size_t>(static_cast<size_t>(std::max(h.panel1_length.get(), 0)), sizeof(panel::Panel1));
    items.size3 = static_cast<size_t>(std::max(h.panel3_length.get(), 0));
    items.size4 = static_cast<size_t>(std::max(h.panel4_length.get(), 0));
    return items;
}

// The count in the header is cut to the whole entries that fit between the table and the end of
// Panel-2. If the header says 5 and there is room for 3, the result is 3; a table offset that is
// zero, negative or past the end gives 0. Loops up to this count can therefore use entry_at
// without a null test.
int control_count(const Items& items) {
    int32_t table = items.header().control_table.get();
    int count = table > 0 ? items.header().control_count.get() : 0;
    if (count <= 0) return 0;
    int64_t room = (static_cast<int64_t>(items.size2) - table) / static_cast<int64_t>(sizeof(panel::ControlEntry));
    return static_cast<int>(std::clamp<int64_t>(room, 0, count));
}

// Control numbers start at 1, so number 1 is the entry at the table offset itself. Null for a
// number outside 1 to control_count.
const panel::ControlEntry* entry_at(const Items& items, int number) {
    if (number < 1 || number > control_count(items)) return nullptr;
    return reinterpret_cast<const panel::ControlEntry*>(items.p2 + items.header().control_table.get() +
                                                         (number - 1) * sizeof(panel::ControlEntry));
}

// Field numbers start at 1: field 3 lies two records after the attribute offset. Field 0, which
// marks a control without a field, returns null silently; a field in range whose record falls
// outside Panel-1 is traced as well. The pointer leads into Panel-1 itself, so writing through it
// changes the panel's data.
unsigned char* attribute_record(const Items& items, int field) {
    if (field < 1 || field > items.header().field_count.get()) return nullptr;
    std::span<unsigned char> record =
        Items::slice(items.p1, items.size1, int64_t{items.header().attribute_offset.get()} +
                                               int64_t{field - 1} * panel::kFieldAttributeSize,
                     panel::kFieldAttributeSize);
    if (record.empty()) trace("Attribute outside Panel-1", {field});
    return record.empty() ? nullptr : record.data();
}

// Builds the working view of a control from its window identifier, which is the control number
// plus kFirstId. The spans and pointers in the result lead into the panels and own nothing, so
// they hold only as long as the panels stay where they are.
Control resolve(const Message& m, int id, win::HWND window) {
    Control c;
    Items items = items_of(*m.cell);
    const panel::ControlEntry* entry = entry_at(items, id - kFirstId);
    if (entry == nullptr) {
        trace(">>Fatal Error!    (Invalid CtrlID) ", {id});
        // The format writes a sign and pads with zeros to ten characters: 42 becomes +000000042.
        // The longest int takes eleven characters, which fits.
        char number[16];
        std::snprintf(number, sizeof number, "%+010d", id);
        message_box(m, std::string("QV_20P attempted to set field offset to an invalid control ID (") + number + ").",
                    "Tavolin detected an internal error while processing panel " + name_of(*m.cell), 0x30);
        // The returned control has had no entry assigned. apply_attributes and set_button_state
        // read the entry without a test, so they must not be given the result of an invalid
        // identifier.
        return c;
    }
    c.number = id - kFirstId;
    c.entry = entry;
    // The entry's extension offset counts from the extension table, not from the start of Panel-2.
    // No length is read for the descriptor, so the span runs to the end of Panel-2 and each reader
    // must check the size before it indexes.
    int64_t descriptor = int64_t{items.header().extension_table.get()} + entry->extension_offset.get();
    if (items.header().extension_table.get() > 0 && descriptor >= 0 && static_cast<size_t>(descriptor) < items.size2)
        c.descriptor = {items.p2 + descriptor, items.size2 - static_cast<size_t>(descriptor)};
    // Window and attribute record are looked up only for a control with a field. For the others
    // apply_attributes finds the window by its identifier.
    if (entry->field_number.get() > 0) {
        c.window = window != 0 ? window : win::GetDlgItem(m.window, id);
        c.attribute = attribute_record(items, entry->field_number.get());
    }
    // The first option byte is the high one: 0x12 and 0x34 give 0x1234, whatever the byte order of
    // the machine.
    c.options = static_cast<uint16_t>((entry->options[0] << 8) | entry->options[1]);
    int16_t type = entry->type.get();
    // List boxes and tree views keep the format kind and mask number in their descriptor, the
    // other types in the entry. Both reads test for the higher of the two indexes, so a descriptor
    // that is too short gives 0 for both values.
    if (type == panel::kControlListBox) {
        c.format_kind = c.descriptor.size() > 21 ? c.descriptor[20] : 0;
        c.mask_number = c.descriptor.size() > 21 ? c.descriptor[21] : 0;
    } else if (type == panel::kControlTreeView) {
        c.format_kind = c.descriptor.size() > 34 ? c.descriptor[33] : 0;
        c.mask_number = c.descriptor.size() > 34 ? c.descriptor[34] : 0;
    } else {
        c.format_kind = entry->format_kind;
        c.mask_number = entry->mask_number;
    }
    // Data positions start at 1, so position 1 is offset 0 of Panel-4. The value is a view into
    // Panel-4, not a copy: set_button_state writes to the panel's data through it. A value that
    // does not fit entirely stays empty.
    if (entry->data_position.get() > 0) {
        c.value = Items::slice(items.p4, items.size4, int64_t{entry->data_position.get()} - 1,
                               entry->data_length.get());
        if (c.value.empty() && entry->data_length.get() > 0) trace("Value outside Panel-4", {c.number});
    }
    return c;
}

// Fetches a string of the panel in the current language and shortens it to the length whole_prefix
// allows under kMaxText.
std::string panel_text(const Message& m, int16_t type, int number) {
    Items items = items_of(*m.cell);
    std::string text = panel::panel_string(m.global->language.get(), type, number, {items.p1, items.size1},
                                           {items.p2, items.size2});
    text.resize(qvplat::utf8::whole_prefix(text, kMaxText));
    return text;
}

void refresh_label(Message& m, const Control& c) {
    win::HWND window = win::GetDlgItem(m.window, c.number + kFirstId);
    if (window == 0) return;
    std::string label = panel_text(m, panel::kStringControlLabel, c.number);
    // The text is compared first and set only when it differs, which spares the window a needless
    // repaint.
    char current[1024] = {};
    win::GetWindowTextA(window, current, sizeof current);
    if (label != current) win::SetWindowTextA(window, label.c_str());
}

// Brings the window in line with the protection code in byte 3 of the attribute record, and may
// write that byte back. It can be applied again to an existing window, so each case also undoes
// what an earlier code left behind. The control must have an entry; without an attribute record or
// a window the protection step is skipped.
void apply_attributes(Message& m, const Control& c, bool* enabled_note) {
    win::HWND window = c.window != 0 ? c.window : win::GetDlgItem(m.window, c.number + kFirstId);
    auto designed = static_cast<uint32_t>(c.entry->style.get());
    int16_t type = c.type();
    bool output_only = c.option(12);
    // A control designed as disabled stays so and is not counted. For the others the note is set
    // and a designed tab stop counted even if the window was enabled already, so the count is
    // right only when it starts from zero, as create_controls arranges.
    auto enable = [&] {
        if (designed & kDisabled) return;
        if (!win::IsWindowEnabled(window)) win::EnableWindow(window, 1);
        if (enabled_note) *enabled_note = true;
        if (designed & kTabStop) m.cell->tab_stop_count.set(static_cast<int16_t>(m.cell->tab_stop_count.get() + 1));
    };
    // IsWindowVisible also looks at the parents. While the panel is still hidden the call is
    // therefore made even for a control whose own visible bit is set.
    auto show = [&] {
        if (!win::IsWindowVisible(window)) win::ShowWindow(window, 8);
    };
    // Takes back what code R did to an edit. Left alone are edits designed as read-only, and
    // controls that control_class created as a date picker or Static and that know no edit
    // messages. The live style is tested first, so an edit that is not read-only gets no message.
    auto undo_read_only = [&] {
        if (!is_edit_type(type) || output_only || (designed & kReadOnly) || picker_kind(c.format_kind)) return;
        auto style = static_cast<uint32_t>(win::GetWindowLongA(window, win::GWL_STYLE));
        if (!(style & kReadOnly)) return;
        win::SendMessageA(window, 0x00CF, 0, 0);
        // Code R removed the tab stop along with write access; it returns only if the design had
        // one. The style is read afresh, because the message just sent has changed it.
        if (designed & kTabStop)
            win::SetWindowLongA(window, win::GWL_STYLE,
                                static_cast<int32_t>(static_cast<uint32_t>(win::GetWindowLongA(window, win::GWL_STYLE)) |
                                                     kTabStop));
    };
    if (c.attribute != nullptr && window != 0) {
        unsigned char* a = c.attribute;
        trace("Attr (Paint/Color/Prot/Status/Opt) ",
              {std::string(1, static_cast<char>(a[0])), a[1] | (a[2] << 8), std::string(1, static_cast<char>(a[3])),
               std::string(1, static_cast<char>(a[4])), c.options});
        switch (a[3]) {
            // Protected: shown but disabled. Output-only controls are left enabled. Read-only is
            // undone here too, so that a field going from R to P and later to normal does not stay
            // locked.
            case 'P':
                if (win::IsWindowEnabled(window) && !output_only) win::EnableWindow(window, 0);
                undo_read_only();
                show();
                break;
            // Invisible: hidden yet still enabled, so a designed tab stop is counted for it as
            // well.
            case 'I':
                win::ShowWindow(window, 0);
                enable();
                undo_read_only();
                break;
            // Read-only works on real edits alone. An edit designed as read-only keeps its window
            // untouched. Other control types, date pickers and output-only fields have the code
            // cleared in Panel-1 and are then treated as normal.
            case 'R':
                if (is_edit_type(type) && !output_only && !picker_kind(c.format_kind)) {
                    if (!(designed & kReadOnly)) {
                        win::SendMessageA(window, 0x00CF, 1, 0);
                        win::SetWindowLongA(window, win::GWL_STYLE,
                                            static_cast<int32_t>(static_cast<uint32_t>(
                                                                     win::GetWindowLongA(window, win::GWL_STYLE)) &
                                                                 ~kTabStop));
                    }
                } else {
                    a[3] = 0;
                }
                enable();
                show();
                break;
            default:
                a[3] = 0;
                enable();
                undo_read_only();
                show();
                break;
        }
    }
    // A selector with option 10 disappears when it has nothing to offer: its value is empty, all
    // blanks, or its first non-blank byte is a control character such as a binary zero. The test
    // comes after the protection switch because that may just have shown the window.
    if (type == panel::kControlSelector && c.option(10) && window != 0) {
        std::string_view value(reinterpret_cast<const char*>(c.value.data()), c.value.size());
        if (value.find_first_not_of(' ') == std::string_view::npos ||
            static_cast<unsigned char>(value[value.find_first_not_of(' ')]) < ' ')
            win::ShowWindow(window, 0);
    }
}

// Turns the value byte into a button state and corrects the byte in Panel-4 on the way. With
// repaint false just the correction takes place and the window is left alone. A control without a
// value is ignored.
void set_button_state(Message& m, Control& c, bool repaint) {
    if (c.value.empty()) return;
    unsigned char& byte = c.value[0];
    auto designed = static_cast<uint32_t>(c.entry->style.get());
    int state = 0;
    // State 2 counts only for a check box whose designed style has both bits of 0x0006. A '2' on a
    // radio button or another check box, like a blank or any other byte, is rewritten to '0'.
    if (byte == '1') {
        state = 1;
    } else if (byte == '2' && c.type() == panel::kControlCheckBox && (designed & 0x0006) == 0x0006) {
        state = 2;
    } else {
        byte = '0';
    }
    trace("Set Button State    State/ID/index ", {state, c.number + kFirstId, c.number});
    win::HWND window = win::GetDlgItem(m.window, c.number + kFirstId);
    if (c.type() == panel::kControlCheckBox) {
        if (repaint) win::SendMessageA(window, 0x00F1, static_cast<win::WPARAM>(state), 0);
        return;
    }
    if (!repaint) return;
    // A radio button that is off is cleared alone. One that is on goes through its group below,
    // since the others have to lose their mark.
    if (state != 1) {
        win::SendMessageA(window, 0x00F1, 0, 0);
        return;
    }
    // The group of a radio button: from the nearest group start before it to
    // the last directly following radio button without the group bit.
    Items items = items_of(*m.cell);
    // Also false for numbers before the first or after the last entry, which ends both searches at
    // the edges of the table.
    auto is_radio = [&](int n) {
        const panel::ControlEntry* e = entry_at(items, n);
        return e != nullptr && e->type.get() == panel::kControlRadio;
    };
    // Reads the entry without a null test, so it may be asked only about a number already known to
    // exist. That fixes the order of the two conditions in the second loop.
    auto starts_group = [&](int n) { return (static_cast<uint32_t>(entry_at(items, n)->style.get()) & kGroup) != 0; };
    // Example: radio buttons 4 to 7, with the group bit on 4 and 7. From 6 the search goes back
    // over 5 to 4 and stops there; forwards it stops at once, because 7 starts a new group. The
    // group is 4 to 6.
    int first = c.number;
    while (!starts_group(first) && is_radio(first - 1)) --first;
    int last = c.number;
    while (is_radio(last + 1) && !starts_group(last + 1)) ++last;
    // Marks the one button and clears the rest of the range on the screen. The value bytes of the
    // other buttons are not changed here.
    win::CheckRadioButton(m.window, first + kFirstId, last + kFirstId, c.number + kFirstId);
}

void note_marked_control(Message& m, const Control& c, win::HWND window, MarkedControls& marks) {
    if (c.attribute == nullptr || c.option(12) || window == 0) return;
    char action = c.action();
    if (action == 'E' && marks.error == 0) {
        marks.error = window;
        trace("HWNDACTIVECONTROL-E      (ID/hWnd)", {c.field(), static_cast<int32_t>(window)});
    } else if ((action == 'C' || action == 'I' || action == 'X') && marks.cursor == 0) {
        marks.cursor = window;
        trace("HWNDACTIVECONTROL-C      (ID/hWnd)", {c.field(), static_cast<int32_t>(window)});
        if (action == 'I' && is_edit_type(c.type())) {
            m.cell->insert_control.set(window);
            trace("WG-HWNDACTIVECONTROL-I   (ID/hWnd)", {c.field(), static_cast<int32_t>(window)});
        }
    }
}

// An error mark goes before a cursor mark, whichever control came first. Zero when neither was
// set.
win::HWND marked_active_control(const MarkedControls& marks) {
    if (marks.error == 0 && marks.cursor == 0) return 0;
    win::HWND active = marks.error != 0 ? marks.error : marks.cursor;
    trace(marks.error != 0 ? "WG-HWNDACTIVECONTROL-E      (hWnd)" : "WG-HWNDACTIVECONTROL-C      (hWnd)",
          {static_cast<int32_t>(active)});
    return active;
}

bool can_take_focus(win::HWND control) {
    // The control's own visible bit: the panel window itself may not be shown yet.
    const auto style = static_cast<uint32_t>(win::GetWindowLongA(control, win::GWL_STYLE));
    return win::IsWindowEnabled(control) && (style & win::WS_VISIBLE) != 0;
}

// Finds the direct child of the panel that has the focus: the focus window itself, or its parent
// when the focus sits one level deeper, as in the edit part of a combo box. Deeper nesting and
// windows of other panels give 0.
win::HWND control_holding(win::HWND panel, win::HWND focus) {
    if (focus == 0 || panel == 0) return 0;
    win::HWND parent = win::GetParent(focus);
    if (parent == panel) return focus;
    return parent != 0 && win::GetParent(parent) == panel ? parent : 0;
}

// Fills a packed nine-byte request: window at 0, mark at 4, the insert position at 5 and again at
// 7. The two offsets are not aligned, hence memcpy.
void caret_request(Message& m, win::HWND window, char mark) {
    int16_t offset = items_of(*m.cell).control_record().insert_position.get();
    unsigned char* request = m.global->insert_point;
    std::memcpy(request, &window, 4);
    request[4] = static_cast<unsigned char>(mark);
    std::memcpy(request + 5, &offset, 2);
    std::memcpy(request + 7, &offset, 2);
    trace("Set insert point-2   (hWnd/Offset)", {static_cast<int32_t>(window), offset});
}

// ---- the creation pass ------------------------------------------------------

namespace {

// What the controls of one pass share: the marks, where the first request wins, and the fill
// state, which can name a button that takes the focus.
struct CreationPass {
    MarkedControls marks;
    FillPass fill;
};

// Class, style and text of a control by its type; false when it makes no window.
bool control_class(Message& m, const Control& c, std::string& klass, uint32_t& style, uint32_t& ex_style,
                   std::string& text, const char*& name) {
    // The style arrives as designed and is adjusted in place; the text stays empty for types
    // without a label. For edit types the picker test comes before option 12, so an output-only
    // date field is still created as a picker.
    int16_t type = c.type();
    switch (type) {
        case panel::kControlEdit:
        case panel::kControlValidatedEdit:
            if (picker_kind(c.format_kind)) {
                klass = "SysDateTimePick32";
                style = date_picker_style(m, c, style);
                name = "Date Picker";
            } else if (c.option(12)) {
                klass = "Static";
                // The low half of a style means something different in each window class, so the
                // edit bits must not reach a Static. The mask keeps the upper half and the two
                // alignment bits: 0x50010881 becomes 0x50010001, then 0x50010081 with the added
                // bit.
                style = (style & 0xFFFF0003u) | 0x0080;
                name = "Static (EDIT)";
            } else {
                klass = "Edit";
                style &= ~0x0004u;
                name = "Edit Control";
            }
            return true;
        case panel::kControlMultiLine:
            klass = c.option(12) ? "Static" : "Edit";
            if (c.option(12)) style &= 0xFFFF0003u;
            name = c.option(12) ? "Static (multiline)" : "Multiline Edit";
            return true;
        case panel::kControlSelector:
            klass = "button";
            name = "Selector button";
            return true;
        case panel::kControlCheckBox:
        case panel::kControlRadio:
        case panel::kControlPushButton:
            klass = "button";
            text = panel_text(m, panel::kStringControlLabel, c.number);
            name = type == panel::kControlCheckBox ? "Check Box"
                   : type == panel::kControlRadio  ? "Radiobutton Control"
                                                   : "Pushbutton";
            return true;
        case panel::kControlStatic:
            klass = "Static";
            if (c.entry->colour1 == 0) ex_style |= win::WS_EX_TRANSPARENT;
            style |= 0x0080;
            text = panel_text(m, panel::kStringControlLabel, c.number);
            name = "Static Control";
            return true;
        case panel::kControlGroupBox:
            klass = "button";
            // A disabled group box would draw its caption greyed, so the bit is dropped.
            style &= ~kDisabled;
            text = panel_text(m, panel::kStringControlLabel, c.number);
            name = "Groupbox";
            return true;
        case panel::kControlLineH:
        case panel::kControlLineV:
            klass = "Static";
            name = type == panel::kControlLineH ? "Horizontal line" : "Vertical line";
            return true;
        case panel::kControlListBox:
            klass = "ListBox";
            name = "Listbox";
            return true;
        case panel::kControlComboBox:
            klass = "ComboBox";
            name = "Combobox";
            return true;
        case panel::kControlTreeView:
            klass = "SysTreeView32";
            name = "Treeview";
            return true;
        case panel::kControlListView:
            klass = "SysListView32";
            name = "Listview";
            return true;
        case panel::kControlProgress:
            klass = "msctls_progress32";
            name = "Progress bar";
            return true;
        default:
            return false;
    }
}

// Registers the control with the shared tooltip window, unless the string is empty or there is no
// such window. The text serves for this test and the trace; it is not placed in the block.
void register_tooltip(Message& m, int16_t type, int number, win::HWND control, const win::RECT& r) {
    std::string text = panel_text(m, type, number);
    if (text.empty() || m.global->tooltip.get() == 0) return;
    trace("Register tooltip       (Text/hWnd)", {text, static_cast<int32_t>(control)});
    // The structure is laid out by hand as four-byte fields at fixed offsets, beginning with its
    // own size of 44. Fields not set stay zero.
    unsigned char tool[44] = {};
    auto put = [&](int at, uint32_t v) { std::memcpy(tool + at, &v, 4); };
    put(0, 44);
    put(4, 0x0011);
    put(8, m.window);
    put(12, control);
    put(16, static_cast<uint32_t>(r.left.get()));
    put(20, static_cast<uint32_t>(r.top.get()));
    put(24, static_cast<uint32_t>(r.right.get()));
    put(28, static_cast<uint32_t>(r.bottom.get()));
    put(36, 0xFFFFFFFFu);
    win::SendMessageA(m.global->tooltip.get(), 0x0404, 0, static_cast<win::LPARAM>(low_copy(tool, sizeof tool)));
}

// Creates one control and brings it to its first state: window, font and limits first, then
// content, then attributes, and last the request for the cursor. The number must lie within
// control_count, as the entry is used without a null test.
void create_one(Message& m, int number, CreationPass& pass) {
    Cell& cell = *m.cell;
    Items items = items_of(cell);
    const panel::ControlEntry& e = *entry_at(items, number);
    int16_t type = e.type.get();
    int id = number + kFirstId;
    Control c = resolve(m, id);
    trace("Control:              (COT/PageID)", {number, e.page.get()});
    // The rectangle carries width and height in right and bottom, not edges. MapDialogRect scales
    // each member by itself, so sizes convert correctly too: with base units of 8 by 16, a width
    // of 40 becomes 80 pixels and a height of 14 becomes 28.
    win::RECT r{};
    r.left.set(e.x.get());
    r.top.set(e.y.get());
    r.right.set(e.width.get());
    r.bottom.set(e.height.get());
    win::MapDialogRect(m.window, &r);
    // The content grows to the farthest right and bottom edge: left 10 and width 80 reach 90. A
    // control that gets no window below has been counted by then.
    cell.content_width.set(std::max(cell.content_width.get(), r.left.get() + r.right.get()));
    cell.content_height.set(std::max(cell.content_height.get(), r.top.get() + r.bottom.get()));
    auto style = static_cast<uint32_t>(e.style.get());
    auto ex_style = static_cast<uint32_t>(e.ex_style.get());
    std::string klass, text;
    const char* name = "";
    bool line = type == panel::kControlLineH || type == panel::kControlLineV;
    win::HWND window = 0;
    // An image leaves the class name empty, so the later tests on the class do not apply to it.
    if (type == panel::kControlImage) {
        trace("Image", {r.left.get(), r.top.get(), r.right.get(), r.bottom.get()});
        window = create_image(m, c, r);
    } else {
        if (!control_class(m, c, klass, style, ex_style, text, name)) return;
        if (type == panel::kControlListView) {
            if (!lv::accept_definition(m, c)) return;
            style |= 0x1000;   // LVS_OWNERDATA: the items are the cache's records
        }
        trace(name, {r.left.get(), r.top.get(), r.right.get(), r.bottom.get()});
        style |= win::WS_CHILD | win::WS_VISIBLE;
        // Lines get identifier 0 and so cannot be found by control number; for the others the
        // identifier is what resolve later relies on.
        window = win::CreateWindowExA(ex_style, klass.c_str(), text.c_str(), style, r.left.get(), r.top.get(),
                                      r.right.get(), r.bottom.get(), m.window, static_cast<win::HMENU>(line ? 0 : id),
                                      m.global->instance.get(), nullptr);
    }
    if (window != 0) {
        // Font number 0, or one past the font table or not made: the panel font.
        win::HFONT font = cell.panel_font.get();
        const WindowState* state = find_window_state(m.window);
        if (e.font_number > 0 && state != nullptr && e.font_number <= state->fonts.size() &&
            state->fonts[e.font_number - 1u] != 0)
            font = state->fonts[e.font_number - 1u];
        // Setting a font can change the margins of an edit, so they are read before and put back
        // afterwards.
        if (is_edit_type(type)) {
            auto margins = static_cast<uint32_t>(win::SendMessageA(window, 0x00D4, 0, 0));
            win::SendMessageA(window, win::WM_SETFONT, font, 0);
            win::SendMessageA(window, 0x00D3, 3, static_cast<win::LPARAM>(margins));
        } else {
            win::SendMessageA(window, win::WM_SETFONT, font, 0);
        }
        // The person may type as far as the read-back takes a field's text
        // (an edit's own limit, and a combo box's edit's, is 30,000
        // characters).
        if (is_edit_type(type) && klass == "Edit")
            win::SendMessageA(window, win::EM_LIMITTEXT, kLongestFieldText, 0);
        else if (type == panel::kControlComboBox)
            win::SendMessageA(window, win::CB_LIMITTEXT, kLongestFieldText, 0);
        // A push button finds its tooltip by menu number, other controls use the help text of
        // their field. For an image the tip belongs to the picture window, not to the outer one.
        // Static texts, group boxes and lines have none.
        if (type == panel::kControlPushButton)
            register_tooltip(m, panel::kStringTooltip, e.menu_number.get(), window, r);
        else if (type != panel::kControlStatic && type != panel::kControlGroupBox && !line)
            register_tooltip(m, panel::kStringFieldHelp, e.field_number.get(),
                             type == panel::kControlImage ? image_picture(m, number) : window, r);
    }
    if (window != 0 && !line && type != panel::kControlStatic && type != panel::kControlGroupBox &&
        type != panel::kControlProgress)
        subclass_control(window);
    if (klass == "SysDateTimePick32") set_time_format(m, c, window);
    if (type == panel::kControlPushButton && (style & 0x0001)) {
        cell.default_button.set("Y");
        win::SendMessageA(m.window, 0x0401, static_cast<win::WPARAM>(id), 0);
    }
    if (type == panel::kControlListBox || type == panel::kControlComboBox) {
        // The list learns the number of items and their total size before it is filled: 200 items
        // of 40 bytes are announced as 8000.
        ListArea area = list_area(m, c, false);
        win::SendMessageA(window, type == panel::kControlListBox ? 0x01A8 : 0x0161,
                          static_cast<win::WPARAM>(area.count), area.count * area.item_length);
    }
    // Resolved a second time because the first call came before the window existed and could not
    // find it. Filling and attributes need the window.
    c = resolve(m, id);
    if (type == panel::kControlListView) lv::create(m, c, window);
    fill_control(m, c, pass.fill, true);
    bool with_attributes = type != panel::kControlPushButton && type != panel::kControlStatic &&
                           type != panel::kControlGroupBox && !line;
    if (with_attributes) {
        apply_attributes(m, c, &pass.fill.enabled_note);
        char protection = c.protection();
        bool read_only_edit = is_edit_type(type) && (static_cast<uint32_t>(e.style.get()) & kReadOnly);
        // The first control in table order that qualifies becomes the initial focus; protected and
        // invisible fields and edits designed as read-only are passed over. It depends on
        // create_controls having cleared the value.
        if (cell.initial_focus.get() == 0 && window != 0 && protection != 'P' && protection != 'I' &&
            !read_only_edit)
            cell.initial_focus.set(window);
    }
    if (e.field_number.get() > 0 && c.attribute != nullptr) {
        char action = c.action();
        trace("Current field:    (ID/Attrib)", {e.field_number.get(), std::string(1, action)});
        note_marked_control(m, c, window, pass.marks);
    }
}

// Step 2: the current field of Panel-1 gets the cursor mark unless a field
// already asks for the cursor.
void cursor_mark(Message& m) {
    Items items = items_of(*m.cell);
    int fields = items.header().field_count.get();
    for (int n = 1; n <= control_count(items); ++n) {
        const panel::ControlEntry* e = entry_at(items, n);
        unsigned char* a = attribute_record(items, e->field_number.get());
        if (a == nullptr) continue;
        if (a[0] == 'C' || a[0] == 'I' || a[0] == 'X') return;
        // On a page, a current field with code A that lives on another page also keeps the mark
        // from being set.
        if (m.cell->window_kind == wm::kind::kPage && a[0] == 'A' &&
            e->field_number.get() == items.control_record().field.get() && e->page.get() != m.cell->page_number.get())
            return;
    }
    int16_t current = items.control_record().field.get();
    // The mark is written into Panel-1, where note_marked_control meets it during creation, so
    // this step has to run before the controls are made.
    if (current >= 1 && current <= fields)
        if (unsigned char* a = attribute_record(items, current)) a[0] = 'C';
}

// The farthest end of any value: what the Panel-4 copy must hold.
int32_t panel4_length(const Items& items) {
    // Position 11 with length 5 ends at 15. Controls of all pages count, and the result never
    // exceeds the size of Panel-4. The 64-bit sum keeps large positions from overflowing.
    int64_t end = 0;
    for (int n = 1; n <= control_count(items); ++n) {
        const panel::ControlEntry* e = entry_at(items, n);
        if (e->data_position.get() > 0 && e->data_length.get() > 0)
            end = std::max<int64_t>(end, int64_t{e->data_position.get()} - 1 + e->data_length.get());
    }
    return static_cast<int32_t>(std::min<int64_t>(end, static_cast<int64_t>(items.size4)));
}

// Counts each block obtained in the global tally; a failed allocation returns 0 and is not
// counted.
win::HANDLE allocate_copy(Message& m, size_t length) {
    win::HANDLE block = win::GlobalAlloc(0, static_cast<win::DWORD>(length));
    if (block != 0) m.global->objects.memory_blocks.set(static_cast<int16_t>(m.global->objects.memory_blocks.get() + 1));
    return block;
}

}  // namespace

// Creates the controls of the cell's page, then makes the comparison copies and settles which
// control is active. The resets at the start are needed: sizes grow from zero, tab stops are added
// up, and the initial focus is taken only while it is still 0.
void create_controls(Message& m) {
    Cell& cell = *m.cell;
    Items items = items_of(cell);
    std::memset(m.global->insert_point, 0, sizeof m.global->insert_point);
    cell.insert_control.set(0);
    cell.focus_window.set(0);
    cell.initial_focus.set(0);
    cell.tab_stop_count.set(0);
    cell.validation_error.set(0);
    cell.content_width.set(0);
    cell.content_height.set(0);
    cell.default_button.bytes[0] = 0;
    int count = control_count(items);
    trace("Create controls:      (Count)", {count});
    cursor_mark(m);
    cell.panel4_copy_length.set(panel4_length(items));
    CreationPass pass;
    for (int n = 1; n <= count; ++n)
        if (entry_at(items, n)->page.get() == cell.page_number.get()) create_one(m, n, pass);
    int fields = std::max<int16_t>(items.header().field_count.get(), 0);
    // The copy areas are made only for page number 0 and only when the panel has fields. The
    // length for Panel-4 was computed over all pages beforehand.
    if (cell.page_number.get() == 0 && fields > 0) {
        trace("Allocate panel-4 copy area/Length", {name_of(cell), cell.panel4_copy_length.get()});
        if (cell.panel4_copy_length.get() > 0)
            cell.panel4_copy.set(allocate_copy(m, static_cast<size_t>(cell.panel4_copy_length.get())));
        size_t attributes = static_cast<size_t>(fields) * panel::kFieldAttributeSize;
        trace("Allocate attrib copy area (Length)", {static_cast<int32_t>(attributes)});
        cell.attribute_copy.set(allocate_copy(m, attributes));
        // The copy starts out as 0xFF bytes and is overwritten with the real records further down.
        // If the table does not fit in Panel-1, the 0xFF bytes remain.
        if (cell.attribute_copy.get() != 0)
            std::memset(qvplat::address_pointer(win::GlobalLock(cell.attribute_copy.get())), 0xFF, attributes);
    }
    // Done after the loop, when the content size is final.
    if (cell.panel_type.get() == panel::kPanelBase) {
        m.global->base_panel_width.set(cell.content_width.get());
        m.global->base_panel_height.set(cell.content_height.get());
    }
    trace("WG-HWNDACTIVECONTROL        (hWnd)", {static_cast<int32_t>(cell.focus_window.get())});
    win::HWND active = 0;
    // A button named while filling goes before the marks, and then neither the caret request nor
    // the focus message below is issued.
    if (pass.fill.focus_button != 0) {
        active = pass.fill.focus_button;
        trace("HWNDBUTTONSETFOCUS          (hWnd)", {static_cast<int32_t>(active)});
        cell.focus_window.set(active);
    } else if ((active = marked_active_control(pass.marks)) != 0) {
        trace("Set active control(1)       (hWnd)", {static_cast<int32_t>(active)});
        // A marked control that is disabled or hidden hands over to the next tab stop. The result
        // may be 0, which the test further down allows for.
        if (!can_take_focus(active)) {
            active = win::GetNextDlgTabItem(m.window, active, 0);
            trace("Find next active control    (hWnd)", {static_cast<int32_t>(active)});
        }
        cell.focus_window.set(active);
        int16_t action = items.control_record().action.get();
        if (action != panel::kActionDisplayReturn && action != panel::kActionWizardAsSheet && active != 0) {
            // The caret request is made only if the insert control really became active, not when
            // an error mark or the next tab stop took its place.
            if (active == cell.insert_control.get()) caret_request(m, active, 'C');
            if (cell.window_kind == wm::kind::kDialog) {
                // Posted rather than sent, so the dialog handles the change of focus from its
                // message queue, after the creation pass is over.
                win::PostMessageA(m.window, 0x0028, active, 1);
                trace("Set active control          (hWnd)", {static_cast<int32_t>(active)});
            }
        }
    }
    // Copied only now, because cursor_mark and apply_attributes may have changed the records in
    // Panel-1; the copy holds them as they stand after creation.
    if (cell.attribute_copy.get() != 0) {
        std::span<unsigned char> table = Items::slice(items.p1, items.size1, items.header().attribute_offset.get(),
                                                      int64_t{fields} * panel::kFieldAttributeSize);
        if (!table.empty())
            std::memcpy(qvplat::address_pointer(win::GlobalLock(cell.attribute_copy.get())), table.data(),
                        table.size());
    }
    cell.refresh_flag.set("C");
    trace("Field create     (Tabbable Fields)", {cell.tab_stop_count.get()});
}

}  // namespace qv::panelwnd
