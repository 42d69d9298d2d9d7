// Popups at the real display: windows that open over every other one for as
// long as the person works in them (popup menus; drop-down lists and
// calendars may use the same), and the modal loop that runs meanwhile.
//
// A popup is a top-level window of the system class "#32768", topmost,
// owned by the top-level window of the window it opens for, never activated
// (its owner keeps the activation and the focus). Its content, a
// ControlState, paints the client area. The loop holds the mouse capture,
// so every mouse message comes to it wherever the pointer is (a press
// outside the popups is the usual way to close them), and takes the keys
// before the focus window sees them.
#pragma once

#include <memory>
#include <span>

#include "qvplat/paint.h"
#include "state.h"

namespace qvplat::wnd {

// Makes and shows a popup at `rect` (screen coordinates) for `owner`, with
// `content` painting it; 0 when it could not be made.
HWND open_popup(HWND owner, const paint::Rect& rect, std::unique_ptr<ControlState> content);
// The content a popup was made with (null for another window).
ControlState* popup_content(HWND popup);
// Closes (destroys) a popup.
void close_popup(HWND popup);
// True when `screen` lies inside none of `popups`.
bool outside_popups(std::span<const HWND> popups, paint::Point screen);

// What a popup's modal loop hands on; each answers true when the loop is over.
struct PopupInput {
    virtual ~PopupInput() = default;
    // A mouse message (WM_MOUSEMOVE, button downs, ups and double clicks,
    // client or non-client) with its point on the screen.
    virtual bool mouse(UINT message, paint::Point screen) = 0;
    // A key message: WM_KEYDOWN, WM_SYSKEYDOWN, their ups, and the WM_CHAR or
    // WM_SYSCHAR a key down makes (they follow it).
    virtual bool key(UINT message, WPARAM wparam, LPARAM lparam) = 0;
    // Nothing is waiting for the loop (the menu loop sends WM_ENTERIDLE).
    virtual void idle() {}
};

// Runs the loop on the calling thread with the mouse captured by `capture`
// until `input` says it is over (true), or the capture goes to another
// window, `capture` or `owner` is destroyed or WM_QUIT comes (put back for
// the caller's loop) (false). Other messages are dispatched meanwhile.
bool run_popup_loop(HWND capture, HWND owner, PopupInput& input);

}  // namespace qvplat::wnd
