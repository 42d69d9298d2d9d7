// What the panel window keeps per window that is the run time's and not the
// application's: the brushes made from the colour table, the sizing-border
// mark, the update deferral state and the values of the pass in hand.
// Panel-2 stays read-only after intake (two windows may share one
// definition), so none of this is written into it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "qvplat/window_types.h"
#include "runtime/masks/masks.h"

namespace qv::panelwnd {

// The keyboard state of a list view: its last input ('K' keyboard, 0 the
// mouse) and the selection event held back until the key is released.
struct ListViewKeys {
    char input = 0;
    int16_t deferred_selection = 0;
};

// An image control: the bitmap it shows, its scrolling image window and the
// picture static inside it.
struct ImageRecord {
    uint32_t bitmap = 0;   // HBITMAP, 0 none
    win::HWND image_window = 0;
    win::HWND picture = 0;
};

// The field the person was typing in when the panel timer's event returned
// (kept_typing.cpp): its selection, and whether its text holds typing not
// yet read back.
struct KeptTyping {
    win::HWND control = 0;   // 0 none
    int16_t start = 0, end = 0;
    bool typed = false;
};

struct WindowState {
    std::vector<win::HBRUSH> brushes;   // one per colour of the colour table, 0 when not made
    std::vector<win::HFONT> fonts;      // one per entry of the font table, 0 when not made
    char sizing_border = 'F';           // "R" the window has a sizing border
    // The list-view deferral of the update pass: 0 none, 'L' the pass's
    // list views are being updated, '1' one of them asked for records there,
    // '2' the pass after it repaints every control, '3' that pass has run.
    char deferral = 0;
    std::map<int, ListViewKeys> list_view_keys;   // by entry number
    std::map<int, ImageRecord> images;            // by entry number
    // The field a warning or refusal sends the focus back to, until the
    // posted move arrives (0 none).
    win::HWND focus_returning = 0;
    // While that move is carried out: the control it takes the focus from.
    win::HWND focus_undone = 0;
    // While that move is carried out: the field it gives the focus back to.
    win::HWND focus_coming_back = 0;
    // The field a typed character filled, until the field move its autoskip
    // posted arrives (0 none).
    win::HWND autoskip_from = 0;
    KeptTyping kept_typing;
    // Each list box's and tree's area and value as its last fill or the
    // person's last change left them, by entry number: an update that finds
    // them so refills nothing.
    std::map<int, std::vector<unsigned char>> areas_shown;
    // The masks of the mask table made ready for the fields' displays and
    // parses, by mask number (each checks the definition in use per call).
    masks::PreparedMask prepared_masks[256];
};

// The state of `window`, made on first use.
WindowState& window_state(win::HWND window);
// The state of `window`, or null when it has none.
WindowState* find_window_state(win::HWND window);
void forget_window_state(win::HWND window);

// The procedure's text buffer (32,767 characters and a NUL) in the low arena,
// so that its 32-bit address can go into the records that controls and
// tooltips read (item texts, tooltip texts). One per thread, kept for the
// thread's life.
inline constexpr size_t kSharedTextSize = 32768;
char* shared_text_buffer();
// Its 32-bit address.
uint32_t shared_text_address();
// Copies `size` bytes (at most the buffer) into the text buffer and returns
// its 32-bit address: records and texts sent to the common controls.
uint32_t low_copy(const void* data, size_t size);
// The procedure's system-time record (16 bytes, a SYSTEMTIME) in the low
// arena beside the text buffer, for the date pickers.
uint32_t shared_time_address();

}  // namespace qv::panelwnd
