// Popups at the real display: windows that open over every other one for as
// long as the person works in them (popup menus, a combo box's dropped list,
// a date picker's month calendar).
//
// A popup is a top-level window, topmost, owned by the top-level window of
// the window it opens for and never activated (its owner keeps the
// activation and the focus; its procedure answers WM_MOUSEACTIVATE with
// kPopupNoActivate). While it is open a popup holds the mouse capture, so
// every mouse message comes to it wherever the pointer is and a press
// outside it can close it. Two ways use it: the menus run a modal loop
// (run_popup_loop) that takes the mouse and the keys first; a drop-down
// stays with the program's own loop, its procedure seeing the captured
// mouse (popup_part says where a press lies).
#pragma once

#include <memory>
#include <span>

#include "qvplat/paint.h"
#include "state.h"

namespace qvplat::wnd {

// What a popup's procedure answers to WM_MOUSEACTIVATE (MA_NOACTIVATE).
constexpr LRESULT kPopupNoActivate = 3;

// Makes a popup of class `cls` and `style` (WS_POPUP and any frame) for
// `owner`, not yet shown; 0 when it could not be made.
HWND make_popup(const char* cls, DWORD style, HWND owner);
// Places it at `rect` (screen coordinates) and shows it topmost without
// activating it.
void show_popup(HWND popup, const paint::Rect& rect);
// Where a popup of cx x cy pixels drops under `control`: below its window
// rectangle, or over it where the screen has no room below, kept on the
// screen sideways.
paint::Rect below(HWND control, int32_t cx, int32_t cy);
// Gives the popup the mouse capture.
void capture_for(HWND popup);
// Takes the mouse from the popup when it holds it, and destroys it.
void close_popup(HWND popup);

// Menus: makes and shows a popup of the menu class at `rect` for `owner`,
// with `content` painting it; 0 when it could not be made.
HWND open_popup(HWND owner, const paint::Rect& rect, std::unique_ptr<ControlState> content);
// The content a menu popup was made with (null for another window).
ControlState* popup_content(HWND popup);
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

// Drop-downs: where a mouse point that the open popup received (its client
// coordinates, as lParam) lies.
enum class PopupPart { Client, Frame, Outside };
PopupPart popup_part(HWND popup, LPARAM client_point);
// A press on the popup's own frame (its scroll bar): the frame's default
// handling, with its drag loop; the popup holds the mouse again after it.
void press_on_frame(HWND popup, LPARAM client_point);

}  // namespace qvplat::wnd
