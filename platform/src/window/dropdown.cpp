// The drop-down popup shared by the combo box's list and the date picker's
// calendar (see dropdown.h).
#include "dropdown.h"

#include "qvplat/window.h"

namespace qvplat::wnd {
namespace {

// Right and bottom edges are outside, so a client 100 wide takes x from 0 to 99.
bool inside(const RECT& r, int32_t x, int32_t y) {
    return x >= r.left.get() && x < r.right.get() && y >= r.top.get() && y < r.bottom.get();
}

POINT screen_point(HWND popup, LPARAM client_point) {
    POINT p{};
    // The cast keeps the sign: under capture a point left of the client arrives as 0xFFFB, meaning
    // -5.
    p.x.set(static_cast<int16_t>(client_point & 0xFFFF));
    p.y.set(static_cast<int16_t>((client_point >> 16) & 0xFFFF));
    win::ClientToScreen(popup, &p);
    return p;
}

}  // namespace

void drop_below(HWND popup, HWND control, int32_t cx, int32_t cy) {
    RECT r{};
    win::GetWindowRect(control, &r);
    const int32_t screen_cx = win::GetSystemMetrics(SM_CXSCREEN), screen_cy = win::GetSystemMetrics(SM_CYSCREEN);
    int32_t x = r.left.get(), y = r.bottom.get();
    // On a 600-high screen, a control at 560 to 580 with cy 100 would reach 680, so y becomes 460;
    // with room on neither side it stays below.
    if (y + cy > screen_cy && r.top.get() - cy >= 0) y = r.top.get() - cy;
    // The outer max wins, so a popup wider than the screen starts at 0.
    x = std::max(0, std::min(x, screen_cx - cx));
    win::SetWindowPos(popup, HWND_TOPMOST, x, y, cx, cy, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    win::SetCapture(popup);
}

PopupPart popup_part(HWND popup, LPARAM client_point) {
    RECT client{};
    win::GetClientRect(popup, &client);
    const int32_t x = static_cast<int16_t>(client_point & 0xFFFF), y = static_cast<int16_t>((client_point >> 16) & 0xFFFF);
    // The client goes first because the window rectangle tested next contains it too.
    if (inside(client, x, y)) return PopupPart::Client;
    RECT frame{};
    win::GetWindowRect(popup, &frame);
    POINT p = screen_point(popup, client_point);
    return inside(frame, p.x.get(), p.y.get()) ? PopupPart::Frame : PopupPart::Outside;
}

void press_on_frame(HWND popup, LPARAM client_point) {
    POINT p = screen_point(popup, client_point);
    const LPARAM at = client_lparam(p.x.get(), p.y.get());
    const LRESULT hit = send(popup, WM_NCHITTEST, 0, at);
    send(popup, WM_NCLBUTTONDOWN, static_cast<WPARAM>(hit), at);
    // The sends above may have destroyed or hidden the popup.
    if (peek_window(popup) && win::IsWindowVisible(popup)) win::SetCapture(popup);
}

void close_dropdown(HWND popup) {
    if (!peek_window(popup)) return;
    if (sys().capture == popup) win::ReleaseCapture();
    // Checked again because releasing the capture can run window code that destroys the popup.
    if (peek_window(popup)) win::DestroyWindow(popup);
}

}  // namespace qvplat::wnd
