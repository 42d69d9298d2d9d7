// The property-sheet module QV_PS: panels of type 5 (property sheets and
// wizards) and 10 (the panel editor's sheets) shown as modeless sheets of
// the platform, one page cell per page, and the messages the window manager
// sends to every page of a sheet.
//
// Files: property_sheets.cpp (QV_PS: flags, start page, page template,
// pages, creation, position), property_sheet_pages.cpp (the page cell
// table, QV_PSSM, QV_PSUP, QV_PSCL). The sheet's window procedure QV_20M and
// callback QV_20MC are in runtime/frames/property_sheet_window.cpp; the
// pages run QV_20P (runtime/panelwnd/property_page.cpp).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "qvplat/window_types.h"
#include "runtime/common/panel_records.h"
#include "runtime/common/sheet_records.h"
#include "runtime/common/trace_records.h"

namespace qv::wm::sheets {

// The header flags of a sheet from the stored ones: PSH_MODELESS always (the
// event loop serves the sheet), the page array and the callback; the two
// context-help flags taken away.
uint32_t header_flags(int32_t stored);
// "W" when the stored flags ask for a wizard, else "P".
char sheet_style(int32_t stored);
// The page font's point size; a vertical resolution of 0 counts as 96.
int32_t point_size(int32_t height, int32_t internal_leading, int32_t vertical_resolution, int32_t scale);

// The start page of a type-5 sheet (1-based): the page of the first field in
// error, else of the first activated field, else 1; locked pages and
// protected or invisible fields are skipped. With no activated field,
// Panel-1's field number gets "C" first (when it names a field).
int start_page(std::span<unsigned char> panel1, std::span<const unsigned char> panel2);

// The first of `pages` pages whose page state in Panel-1 is "A" (1-based),
// or 0 when none is.
int active_page(std::span<const unsigned char> panel1, int pages);

// QV_PS on the cell's items: the sheet window, or 0 (nothing reserved).
win::HWND create_sheet(Cell& sheet, GlobalArea& global, uint32_t panel4_size);

// QV_PSSM: `message` to every page of `sheet`, lParam the address of
// `lparam_data`; QV_PSUP: WM_USER_PANEL_UPDATE to every page; QV_PSCL: the
// page cells of `sheet` freed.
void send_to_pages(win::HWND sheet, uint32_t message, win::WPARAM wparam, void* lparam_data);
void update_pages(win::HWND sheet);
void free_page_cells(win::HWND sheet);

// Reserves `count` free page cells (lowest numbers first): their numbers,
// or none when fewer are free.
std::vector<int> reserve_page_cells(int count);
// Frees the cells of a sheet that could not be made.
void release_page_cells(std::span<const int> numbers);

// The trace lines of QV_PS, a module with its own trace record.
class ModuleTrace {
public:
    ModuleTrace(std::string_view program, std::string_view code);
    struct Value {
        Value(int32_t number, bool hex = false) : number(number), hex(hex) {}
        Value(std::string_view text) : text(text), is_text(true) {}
        Value(const char* text) : text(text), is_text(true) {}
        Value(const std::string& text) : text(text), is_text(true) {}
        int32_t number = 0;
        bool hex = false;
        std::string_view text;
        bool is_text = false;
    };
    static Value hex(uint32_t value) { return Value(static_cast<int32_t>(value), true); }
    bool on();
    void line(std::string_view text, std::initializer_list<Value> values = {});

private:
    void register_once();
    TraceControlRecord record_{};
    TraceLine line_{};
    bool registered_ = false;
    std::string_view program_, code_;
};

}  // namespace qv::wm::sheets

// The sheet window procedure QV_20M and the sheet callback QV_20MC of type-5
// sheets (runtime/frames/property_sheet_window.cpp).
namespace qv::frames {
win::LRESULT sheet_window_procedure(win::HWND window, win::UINT message, win::WPARAM wparam, win::LPARAM lparam);
win::LRESULT sheet_callback(win::HWND window, win::UINT message, win::WPARAM wparam, win::LPARAM lparam);
}  // namespace qv::frames

// The entries (items as their files say).
extern "C" {
int QV_PS(void* panel1, void* panel2, void* panel3, void* panel4, void* cell, void* window, void* global);
int QV_PSSM(void* request);
int QV_PSUP(void* sheet);
int QV_PSCL(void* sheet);
win::LRESULT QV_20M(win::HWND window, win::UINT message, win::WPARAM wparam, win::LPARAM lparam);
win::LRESULT QV_20MC(win::HWND window, win::UINT message, win::LPARAM lparam);
}
