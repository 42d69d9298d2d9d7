// The panel generator's kinds of panel beyond the popup: a Base panel in the
// MAIN window, a property sheet and a wizard, and what a person does to a
// sheet besides its controls.
#include "tests/panel_gen/gen_panels.h"

#include <algorithm>
#include <functional>
#include <random>

#include "qvplat/controls.h"
#include "qvplat/property_sheet.h"
#include "runtime/common/panel_records.h"

namespace qvtest::panel_gen {

using namespace qv::panel;

namespace {

// The kinds draw their own numbers, so that a popup's program is the same
// whatever kind the others are.
std::mt19937_64 shape_rng(uint64_t seed, uint64_t salt) { return std::mt19937_64(seed * 0xD1B54A32D192ED03ull + salt); }

}  // namespace

const char* shape_name(Shape shape) {
    switch (shape) {
        case Shape::main: return "MAIN";
        case Shape::sheet: return "property sheet";
        case Shape::wizard: return "wizard";
        default: return "popup";
    }
}

Shape draw_shape(uint64_t seed, bool /*at_display*/) {
    const int r = static_cast<int>(shape_rng(seed, 1)() % 100);
    return r < 55 ? Shape::popup : r < 70 ? Shape::main : r < 85 ? Shape::sheet : Shape::wizard;
}

int draw_pages(uint64_t seed, Shape shape) {
    if (shape != Shape::sheet && shape != Shape::wizard) return 1;
    return 2 + static_cast<int>(shape_rng(seed, 2)() % 2);
}

void place_on_pages(std::vector<Control>& controls, int pages, uint64_t seed) {
    auto rng = shape_rng(seed, 3);
    for (Control& c : controls) {
        if (c.kind == Kind::radio && c.group != c.entry) {
            c.page = controls[static_cast<size_t>(c.group - 1)].page;
            continue;
        }
        c.page = 1 + static_cast<int>(rng() % static_cast<uint64_t>(pages));
    }
}

Row in_shape(Shape shape, Row row) {
    if (row.control == "panel" || row.control == "program") {
        if (row.style == "popup") row.style = shape_name(shape);
        return row;
    }
    if (shape != Shape::popup) row.control = std::string(shape_name(shape)) + ": " + row.control;
    return row;
}

Row without_shape(const Row& row) {
    Row out = row;
    for (Shape s : {Shape::main, Shape::sheet, Shape::wizard}) {
        const std::string prefix = std::string(shape_name(s)) + ": ";
        if (out.control.rfind(prefix, 0) == 0) out.control.erase(0, prefix.size());
    }
    return out;
}

PanelBuilder shape_builder(const Program& program) {
    switch (program.shape) {
        case Shape::main: return PanelBuilder("GENP", kPanelBase);
        case Shape::sheet:
        case Shape::wizard: {
            PanelBuilder b("GENP", kPanelSheet);
            // A sheet's style is its header's flags: 0 a modeless property sheet.
            b.style(program.shape == Shape::wizard ? win::PSH_WIZARD : 0).pages(static_cast<int16_t>(program.pages));
            for (int page = 1; page <= program.pages; ++page)
                b.add_string(kStringPageTitle, {"Page " + std::to_string(page)});
            return b;
        }
        default: return PanelBuilder("GENP", kPanelPopup);
    }
}

void size_panel(PanelBuilder& b, const Program& program, int width, int height) {
    if (program.shape == Shape::sheet || program.shape == Shape::wizard) b.max_size(width, height);
    else if (program.shape == Shape::main) b.window(0, 0, width, height);
    else b.window(10, 10, width, height);
}

win::HWND control_window(win::HWND panel, int id) {
    if (win::HWND direct = win::GetDlgItem(panel, id)) return direct;
    // A sheet's controls stand in its pages, children of the sheet.
    for (win::HWND child = win::GetWindow(panel, win::GW_CHILD); child; child = win::GetWindow(child, win::GW_HWNDNEXT))
        if (win::HWND inner = win::GetDlgItem(child, id)) return inner;
    return 0;
}

std::vector<SheetMove> sheet_moves(Shape shape, int page, int pages, bool enter_to_sheet, bool untouched,
                                   bool on_tab, bool esc_to_sheet) {
    std::vector<SheetMove> out;
    // The sheet's own moves are few beside its controls' actions: the pages'
    // turns are drawn twice as often as the rest.
    auto move = [&](std::string steps, std::string action, int16_t event, int to_page, bool closes = false) {
        if (to_page || closes) out.push_back(SheetMove{steps, action, event, to_page, true, closes, false});
        SheetMove m;
        m.steps = std::move(steps);
        m.action = std::move(action);
        m.event = event;
        m.to_page = to_page;
        m.closes = closes;
        out.push_back(m);
    };
    // Cancel, Esc and the close box end the sheet with their events; the
    // sheet keeps showing its page for the program's next Display.
    move("sheet cancel\n", "Cancel", 8021, 0);
    if (esc_to_sheet) move("key Esc\n", "Esc", 8021, 0);
    move("syscommand close\n", "close box", 8003, 0);
    if (shape == Shape::sheet) {
        // A click on a tab leaves the focus on the tab control, whose arrows
        // turn the pages on; Ctrl+Tab and Ctrl+Shift+Tab turn them from
        // anywhere, round from the last page to the first.
        for (int to = 1; to <= pages; ++to) {
            move("tab " + std::to_string(to - 1) + "\n", "tab clicked", 0, to);
            out.back().on_tab = true;
        }
        if (page > 0) {
            move("key Ctrl+Tab\n", "Ctrl+Tab", 0, page % pages + 1);
            move("key Ctrl+Shift+Tab\n", "Ctrl+Shift+Tab", 0, (page + pages - 2) % pages + 1);
        }
        if (on_tab && page > 1) {
            move("key Left\n", "Left on the tabs", 0, page - 1);
            out.back().on_tab = true;
        }
        if (on_tab && page > 0 && page < pages) {
            move("key Right\n", "Right on the tabs", 0, page + 1);
            out.back().on_tab = true;
        }
        move("sheet ok\n", "OK", 8020, 0);
        if (enter_to_sheet) move("key Enter\n", "Enter", 8020, 0);
        // Apply stays disabled until a page reports a change.
        if (untouched) move("sheet apply\n", "Apply unchanged", 0, 0);
        return out;
    }
    if (page <= 0) return out;
    // A wizard: Back and Next turn the pages (no event: the program reads
    // the page states with its next event); Finish on the last page, which
    // the window manager answers by closing the wizard and returning 8020.
    if (page > 1) move("sheet back\n", "Back", 0, page - 1);
    // Back is disabled on the first page: a click there is none.
    if (page == 1) move("sheet back\n", "Back on the first page", 0, 0);
    if (page < pages) move("sheet next\n", "Next", 0, page + 1);
    if (page == pages) move("sheet finish\n", "Finish", 8020, 0, true);
    if (enter_to_sheet) {
        if (page < pages) move("key Enter\n", "Enter (Next)", 0, page + 1);
        else move("key Enter\n", "Enter (Finish)", 8020, 0, true);
    }
    return out;
}

std::vector<SheetMove> main_moves() {
    // The main window's close box is the application's close event; the
    // window stays until the program closes it.
    SheetMove close;
    close.steps = "syscommand close\n";
    close.action = "main window's close box";
    close.event = 8010;
    return {close};
}

SheetMove closing_move(Shape shape, const std::string& ok_button_id) {
    SheetMove m;
    if (shape == Shape::sheet) {
        m.steps = "sheet ok\n";
        m.action = "OK";
        m.event = 8020;
    } else if (shape == Shape::wizard) {
        m.steps = "sheet cancel\n";
        m.action = "Cancel";
        m.event = 8021;
    } else {
        m.steps = "click " + ok_button_id + "\n";
        m.action = "OK";
        m.event = 77;
    }
    return m;
}

}  // namespace qvtest::panel_gen
