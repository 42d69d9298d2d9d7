// The panel generator's kinds of panel beyond the popup: a Base panel shown
// in the MAIN window, a property sheet of several pages and a wizard. The
// same controls stand on them; what differs is where they are shown, which
// page holds each, and the buttons, tabs and keys of the sheet.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "qvplat/window.h"
#include "tests/panel_gen/gen_model.h"

namespace qvtest::panel_gen {

// The table's name of a panel kind.
const char* shape_name(Shape shape);
// The kind of program `seed` is and its number of pages (1 for a popup or a
// MAIN panel), at the display as headless.
Shape draw_shape(uint64_t seed, bool at_display);
int draw_pages(uint64_t seed, Shape shape);
// Puts each control on a page (a radio group on one page), from the seed.
void place_on_pages(std::vector<Control>& controls, int pages, uint64_t seed);

// The row as the long run's table shows it: the panel kind in front of the
// control (the panel's and the program's own rows name it as their style).
Row in_shape(Shape shape, Row row);
// The row without its panel kind (for the pending rows).
Row without_shape(const Row& row);

// The panel builder of the program's kind, and its size once the controls
// are laid out (`width` and `height` in dialog units).
PanelBuilder shape_builder(const Program& program);
void size_panel(PanelBuilder& b, const Program& program, int width, int height);

// The window of control `id` in the panel shown as `panel`: a child of the
// panel window, or of one of a sheet's pages.
win::HWND control_window(win::HWND panel, int id);

// What a person does to a sheet or wizard besides its controls: its tabs,
// buttons, close box, Enter and Esc, and what each gives.
struct SheetMove {
    std::string steps;
    std::string action;
    int16_t event = 0;
    int to_page = 0;       // the page shown afterwards; 0: unchanged; -1: unknown
    bool focus_lost = true;
    bool closes = false;   // the window manager closes the sheet (Finish)
    bool on_tab = false;   // the sheet's tab control has the focus afterwards
};
// `page`: the page shown (0 unknown); `enter_to_sheet`: Enter reaches the
// sheet's default button (the focus is on a control that leaves Enter to
// the dialog); `untouched`: no control changed since the sheet was made;
// `on_tab`: the tab control has the focus; `esc_to_sheet`: Esc reaches the
// sheet's Cancel (no combo box's list may be open).
std::vector<SheetMove> sheet_moves(Shape shape, int page, int pages, bool enter_to_sheet, bool untouched,
                                   bool on_tab, bool esc_to_sheet);
// What a person does to the MAIN window around a Base panel.
std::vector<SheetMove> main_moves();
// The person's last step, its action and the event it gives.
SheetMove closing_move(Shape shape, const std::string& ok_button_id);

}  // namespace qvtest::panel_gen
