// The painting seam of the window system: the window system decides WHAT a
// window looks like (frame, caption, menu bar, each standard control's rect,
// style bits, text, state and colours, with the WM_CTLCOLOR* answers
// applied) and hands that description to the installed painter, which
// draws it into the top-level window's surface. Without a painter nothing
// is drawn and the window system runs the same.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "qvplat/window_types.h"

namespace qvplat {

enum class PaintKind : uint8_t {
    Frame,      // non-client area of a window: border, caption, menu bar, scroll bars
    Client,     // a window's client background (class brush or WM_CTLCOLOR* brush)
    Button,     // push / default push button
    CheckBox,   // check box, 3-state
    Radio,      // radio button
    GroupBox,
    Static,     // static text (SS_LEFT/CENTER/RIGHT), frames and lines
    Edit,       // edit field (single or multi-line)
    ListBox,
    ComboBox,   // the combo's own face (the edit child paints itself)
};

// What a window looks like now. Rectangles are in the top-level window's
// coordinates (its window rectangle's origin at 0,0).
struct PaintDescription {
    PaintKind kind = PaintKind::Client;
    win::HWND window = 0;
    win::HWND top_level = 0;
    int32_t left = 0, top = 0, right = 0, bottom = 0;              // window rectangle
    int32_t client_left = 0, client_top = 0, client_right = 0, client_bottom = 0;
    uint32_t style = 0, ex_style = 0;
    std::string text;           // the text as shown (password edits: the mask characters)
    std::string caption;        // Frame: caption text
    std::vector<std::string> menu_bar;  // Frame: the menu bar's item texts
    std::vector<std::string> items;     // ListBox / ComboBox lists
    int32_t selected = -1;      // ListBox / ComboBox current item
    int32_t top_index = 0;
    int32_t check = 0;          // buttons: 0, 1 or 2
    bool focused = false, pushed = false, disabled = false, is_default = false, active = false;
    int32_t sel_start = 0, sel_end = 0;  // edits
    uint32_t text_color = 0x000000;      // COLORREF
    uint32_t back_color = 0xFFFFFF;
    bool transparent = false;            // background mode TRANSPARENT
    win::HBRUSH brush = 0;               // the WM_CTLCOLOR* / class brush as answered
    win::HFONT font = 0;
    int32_t scroll_pos[2] = {0, 0}, scroll_min[2] = {0, 0}, scroll_max[2] = {0, 0};
};

class WindowPainter {
public:
    virtual ~WindowPainter() = default;
    // Draws one description into the top-level window's surface.
    virtual void paint(const PaintDescription& description) = 0;
    // A top-level window was created, resized or destroyed (its surface follows).
    virtual void surface_changed(win::HWND top_level, int32_t width, int32_t height) = 0;
    virtual void surface_destroyed(win::HWND top_level) = 0;
    // Saves the screen (window 0) or one top-level window as PNG; false on failure.
    virtual bool save_png(win::HWND top_level, const std::string& path) = 0;
    // A system colour (COLORREF) and its brush.
    virtual uint32_t system_color(int index) = 0;
    virtual win::HBRUSH system_brush(int index) = 0;
};

// Installs the painter (null: none). The window system owns it.
void set_window_painter(std::unique_ptr<WindowPainter> painter);
WindowPainter* window_painter();

// Repaints every visible window now (what a snapshot does before saving).
void paint_all_windows();

}  // namespace qvplat
