// The control-colour messages: text colour, background colour and brush of a
// control from its field's colour (text-mode colours or the panel's colour
// table), else its designed colours, else the system look.
#include <cstring>
#include <optional>

#include "qvplat/controls.h"
#include "qvplat/gdi.h"
#include "qvplat/memory.h"
#include "qvplat/window.h"
#include "runtime/common/palette.h"
#include "runtime/panelwnd/panel_window.h"
#include "runtime/panelwnd/window_state.h"

namespace qv::panelwnd {

namespace {

constexpr int kTransparent = 1;
constexpr int kHollowBrush = 5;

// An empty text or background means that no colour was chosen, which is not the same as black,
// whose value is 0; control_colour branches on that difference.
struct Colours {
    std::optional<uint32_t> text, background;
    uint32_t brush = 0;
};

// The panel's colour table: base value, colours, and the window's brushes.
struct ColourTable {
    // Added to background numbers before they index the table, but not to text numbers.
    int16_t base = 0;
    std::span<const unsigned char> rgb;
    const std::vector<win::HBRUSH>* brushes = nullptr;
    // 0 stands for a panel without a colour table and makes resolve_colours take designed colours
    // from the palette.
    int count() const { return static_cast<int>(rgb.size() / 3); }
    // Positions count from 1 and one outside the table gives no colour. Position 2 reads bytes 3
    // to 5; bytes 10, 20, 30 (hex) become 0x302010, red lowest as in a COLORREF.
    std::optional<uint32_t> colour(int position) const {
        if (position < 1 || position > count()) return std::nullopt;
        const unsigned char* c = rgb.data() + 3 * (position - 1);
        return static_cast<uint32_t>(c[0] | (c[1] << 8) | (c[2] << 16));
    }
    uint32_t brush(int position) const {
        return brushes != nullptr && position >= 1 && position <= static_cast<int>(brushes->size())
                   ? (*brushes)[static_cast<size_t>(position - 1)]
                   : 0;
    }
};

// The result borrows: rgb points into the Panel-2 item and brushes into the window's state, so use
// it only while both live. Every early return leaves the table without colours.
ColourTable colour_table(const Message& m) {
    ColourTable t;
    Items items = items_of(*m.cell);
    int16_t count = items.header().colour_count.get();
    if (count <= 0 || items.header().colour_table.get() <= 0) return t;
    // Two bytes of base and three per colour: 16 colours take 50 bytes.
    std::span<unsigned char> bytes =
        Items::slice(items.p2, items.size2, items.header().colour_table.get(), 2 + 3 * int64_t{count});
    if (bytes.empty()) return t;
    std::memcpy(&t.base, bytes.data(), 2);
    t.rgb = bytes.subspan(2);
    if (const WindowState* state = find_window_state(m.window)) t.brushes = &state->brushes;
    return t;
}

uint32_t palette_brush(const Message& m, int number) {
    return number >= 1 && number <= kPaletteSize ? m.global->colour_brushes[number - 1].get() : 0;
}

// Picks the colours from the two bytes after the attribute record's first; a control without a
// record counts as field 0 and gets its designed colours. The given brush stays unless a
// background is looked up.
Colours resolve_colours(const Message& m, const Control& c, const ColourTable& table, uint32_t brush) {
    Colours out;
    out.brush = brush;
    int16_t field = 0;
    if (c.attribute != nullptr) std::memcpy(&field, c.attribute + 1, 2);
    if (field == 0) {
        int first = c.entry->colour1, second = c.entry->colour2;
        // The designed pair changes roles: without a table colour1 is the text and colour2 the
        // background, with one colour2 is the text and colour1 plus base the background.
        if (table.count() == 0) {
            if (first > 0) out.text = palette_colour(first).colorref();
            if (second > 0) {
                out.background = palette_colour(second).colorref();
                out.brush = palette_brush(m, second);
            }
        } else {
            if (second > 0) out.text = table.colour(second);
            if (first + table.base > 0) {
                out.background = table.colour(first + table.base);
                out.brush = table.brush(first + table.base);
            }
        }
    } else if (field >= 1 && field <= 255) {
        // High four bits are the background, low four the text: 0x1E gives background 1 and text
        // 14.
        int background = text_mode_colour(field / 16);
        out.text = palette_colour(text_mode_colour(field % 16)).colorref();
        out.background = palette_colour(background).colorref();
        out.brush = palette_brush(m, background);
    } else {
        // High byte is the text, low byte the background before base: 0x0302 gives text 3 and,
        // with base 16, background 18. The unsigned cast keeps a high byte of 0x80 or more from
        // turning negative.
        int high = (static_cast<uint16_t>(field) >> 8) & 0xFF, low = field & 0xFF;
        out.text = table.colour(high);
        if (low + table.base > 0) {
            out.background = table.colour(low + table.base);
            out.brush = table.brush(low + table.base);
        }
    }
    return out;
}

bool is_edit(int16_t type) {
    return type == panel::kControlEdit || type == panel::kControlMultiLine || type == panel::kControlValidatedEdit;
}

}  // namespace

// Answers through m.result, the brush Windows fills the control's background with, while colours
// and mode go straight into the device context. The cases are tried in order, and the later ones
// rely on the earlier returns.
void control_colour(Message& m, uint32_t default_brush, int system_colour) {
    Items items = items_of(*m.cell);
    if (items.header().layout_version.get() == 1) return default_processing(m);
    auto control = static_cast<win::HWND>(m.lparam);
    int id = win::GetDlgCtrlID(control);
    // Control ids run from kFirstId + 1 to kFirstId + count; for another id m.result stays as it
    // came.
    if (id - kFirstId < 1 || id - kFirstId > control_count(items)) return;
    Control c = resolve(m, id);
    auto dc = static_cast<win::HDC>(m.wparam);
    ColourTable table = colour_table(m);
    Colours colours = resolve_colours(m, c, table, default_brush);
    int16_t type = c.type();
    unsigned char panel_background = items.header().background_colour;
    // The flags F and B tell a chosen black from no colour, since both trace as 0.
    trace("Control colors (CtrlID/FG/BG/Flag) ",
          {id, static_cast<int32_t>(colours.text.value_or(0)), static_cast<int32_t>(colours.background.value_or(0)),
           colours.text ? "F" : "", colours.background ? "B" : ""});
    // Check boxes, radio buttons, statics and group boxes have no input
    // field's look to keep: output only, they are drawn as any of them.
    const bool field_look = type != panel::kControlCheckBox && type != panel::kControlRadio &&
                            type != panel::kControlStatic && type != panel::kControlGroupBox;
    if (c.option(12) && !colours.background && field_look) {
        // Output only: the look of an input field, in its text colour.
        win::SetBkColor(dc, win::GetSysColor(5));
        if (colours.text) win::SetTextColor(dc, *colours.text);
        m.result = static_cast<win::LRESULT>(m.global->edit_brush.get());
        return;
    }
    // Neither control nor panel has a colour: a static lets what lies beneath show through, other
    // types get the default processing.
    if (!colours.text && !colours.background && panel_background == 0) {
        if (type == panel::kControlStatic) {
            win::SetBkMode(dc, kTransparent);
            m.result = static_cast<win::LRESULT>(win::GetStockObject(kHollowBrush));
        } else {
            default_processing(m);
        }
        return;
    }
    if (colours.background) {
        win::SetBkColor(dc, *colours.background);
        // In transparent mode the brush alone paints the background; edit controls keep their
        // mode, so the colour set above also fills behind their characters.
        if (!is_edit(type)) win::SetBkMode(dc, kTransparent);
        m.result = static_cast<win::LRESULT>(colours.brush);
    } else if (type == panel::kControlGroupBox) {
        // Only a group box with a text colour gets here, as one without has already returned.
        if (panel_background == 0) {
            win::SetBkColor(dc, win::GetSysColor(15));
            m.result = static_cast<win::LRESULT>(win::GetStockObject(kHollowBrush));
        } else if (table.count() > 0) {
            win::SetBkColor(dc, table.colour(panel_background + table.base).value_or(win::GetSysColor(15)));
            m.result = static_cast<win::LRESULT>(table.brush(panel_background + table.base));
        } else {
            win::SetBkColor(dc, palette_colour(panel_background).colorref());
            m.result = static_cast<win::LRESULT>(palette_brush(m, panel_background));
        }
    } else if (type == panel::kControlCheckBox || type == panel::kControlRadio || type == panel::kControlStatic) {
        win::SetBkMode(dc, kTransparent);
        m.result = static_cast<win::LRESULT>(win::GetStockObject(kHollowBrush));
    } else {
        win::SetBkColor(dc, win::GetSysColor(system_colour));
        m.result = static_cast<win::LRESULT>(colours.brush);
    }
    // Shared by all the branches above that have not returned. A group box without its own
    // background keeps its mode, so the colour set for it still fills behind its caption.
    if (colours.text) {
        if (type != panel::kControlGroupBox && !is_edit(type)) win::SetBkMode(dc, kTransparent);
        win::SetTextColor(dc, *colours.text);
    }
}

void field_colours(const Message& m, const Control& c, std::optional<uint32_t>& text,
                   std::optional<uint32_t>& background) {
    // The brush is dropped, so 0 will do as the default.
    Colours colours = resolve_colours(m, c, colour_table(m), 0);
    text = colours.text;
    background = colours.background;
}

std::optional<uint32_t> table_colour(const Message& m, int number, bool background) {
    ColourTable t = colour_table(m);
    // Tested before base is added, otherwise background number 0 with base 16 would pick colour
    // 16.
    if (number <= 0) return std::nullopt;
    return t.colour(background ? number + t.base : number);
}

// Has a control redrawn if it is on the page shown and its colour bytes differ from the saved
// attribute copy; without a copy it is redrawn regardless. Changes to other attribute bytes cause
// no redraw here.
void paint_test(Message& m, const Control& c) {
    const Cell& cell = *m.cell;
    int32_t page = c.entry != nullptr ? c.entry->page.get() : 0;
    trace("PAINT-FIELD-TEST (WG-Page/WA-Page) ", {cell.page_number.get(), page});
    if (cell.page_number.get() != page) return;
    if (cell.attribute_copy.get() == 0) {
        trace("PAINT-FIELD-TEST (1)");
    } else {
        if (c.attribute == nullptr) return;
        auto* copy = static_cast<const unsigned char*>(qvplat::address_pointer(win::GlobalLock(cell.attribute_copy.get())));
        // Fields count from 1, so field 3 starts two records into the copy.
        size_t at = static_cast<size_t>(c.field() - 1) * panel::kFieldAttributeSize;
        // Bytes 1 and 2 of the attribute record are the field's colour.
        if (copy == nullptr || std::memcmp(copy + at + 1, c.attribute + 1, 2) == 0) return;
        trace("PAINT-FIELD-TEST (2)");
    }
    trace("INVALIDATE-CONTROL");
    win::HWND window = c.window != 0 ? c.window : win::GetDlgItem(m.window, c.number + kFirstId);
    // The 0 test matters: InvalidateRect on a null window would redraw every window on the screen.
    // The last argument has the background erased too.
    if (window != 0) win::InvalidateRect(window, nullptr, 1);
}

}  // namespace qv::panelwnd
