// Geometry wrappers of QV_API: window and client rectangles, placement,
// point conversion, moving and sizing (QX_MOVEWINDOW and its twin), scroll
// bars, scrolling, invalidation and the system parameters.
#include "runtime/uicall/geometry_entries.h"

#include "qvplat/last_error.h"
#include "qvplat/window.h"
#include "runtime/uicall/ui_support.h"

namespace {

using namespace qv::wrap;

using qv::ui::N;
using qv::ui::R;
using qv::ui::REC;

using qv::ui::record_of;

// Maps window geometry calls onto Win32: a descriptor picks the numbers and records out of the
// one-based items, calls the platform and names the values to trace. Records are used in place, so
// the platform reads from and writes to the caller's own item. Where a required record cannot be
// had, the call is skipped and the shared refusal sets the invalid-parameter error and returns 0,
// the value these calls use for failure. Calls that overwrite their input, or have more values
// than one line takes, add lines through hooks before and after the call.
int32_t bad_record() {
    win::SetLastError(win::ERROR_INVALID_PARAMETER);
    return 0;
}

// The rectangle is input and output in one, so it is traced twice with the same offsets, before
// and after the call. The fields are edges: 100, 100, 300, 200 shows 300 and 200 under cx and cy,
// though the rectangle is 200 wide and 100 high.
constexpr Wrapper kAdjustWindowRectEx{
    .name = "QX_ADJUSTWINDOWRECTEX",
    .items = {REC, item::area(16), N, N, N, R},
    .pre_text = "AdjustWindowRectEx",
    .args = {{"AdjustWindowRectEx  In:(x/y/cx/cy)",
              {val::field32(1, 2, 0), val::field32(2, 2, 4), val::field32(3, 2, 8), val::field32(4, 2, 12)}}},
    .call = [](Call& c) {
        auto* r = record_of<win::RECT>(c.items, 2);
        return r ? win::AdjustWindowRectEx(r, c.items.u32(3), c.items.i32(4), c.items.u32(5)) : bad_record();
    },
    .ok = {"AdjustWindowRectEx Out:(x/y/cx/cy)",
           {val::field32(1, 2, 0), val::field32(2, 2, 4), val::field32(3, 2, 8), val::field32(4, 2, 12)}},
    .bad = {">AdjustWindowRectEx", {}},
};

// Keeps the original point in value fields 1 and 2, because the call overwrites the record in
// place. The line written afterwards adds the converted point in fields 3 and 4. For a client area
// that starts at 100, 200, the client point 10, 20 gives 10, 20, 110, 220. Nothing is written
// here, as the line is only half filled.
void point_before(Call& c) {
    if (!c.tracing) return;
    c.set_number(1, c.items.i32_at(3, 0));
    c.set_number(2, c.items.i32_at(3, 4));
}

constexpr Wrapper kClientToScreen{
    .name = "QX_CLIENTTOSCREEN",
    .items = {REC, N, item::area(8), R},
    .pre_text = "ClientToScreen",
    .call = [](Call& c) {
        auto* p = record_of<win::POINT>(c.items, 3);
        return p ? win::ClientToScreen(c.items.u32(2), p) : bad_record();
    },
    .ok = {"ClientToScreen       (cx/cy/sx/sy)", {val::field32(3, 3, 0), val::field32(4, 3, 4)}},
    .bad = {">ClientToScreen      (cx/cy/sx/sy)", {val::field32(3, 3, 0), val::field32(4, 3, 4)}},
    .before = point_before,
};

// The reverse of ClientToScreen with the same item layout and hook; here fields 1 and 2 hold the
// screen point and 3 and 4 the client point.
constexpr Wrapper kScreenToClient{
    .name = "QX_SCREENTOCLIENT",
    .items = {REC, N, item::area(8), R},
    .pre_text = "ScreenToClient",
    .call = [](Call& c) {
        auto* p = record_of<win::POINT>(c.items, 3);
        return p ? win::ScreenToClient(c.items.u32(2), p) : bad_record();
    },
    .ok = {"ScreenToClient       (sx/sy/cx/cy)", {val::field32(3, 3, 0), val::field32(4, 3, 4)}},
    .bad = {">ScreenToClient      (sx/sy/cx/cy)", {val::field32(3, 3, 0), val::field32(4, 3, 4)}},
    .before = point_before,
};

// The platform reports client rectangles with left and top at zero, so right and bottom are also
// the width and height.
constexpr Wrapper kGetClientRect{
    .name = "QX_GETCLIENTRECT",
    .items = {REC, N, item::area(16), R},
    .pre_text = "GetClientRect",
    .call = [](Call& c) {
        auto* r = record_of<win::RECT>(c.items, 3);
        return r ? win::GetClientRect(c.items.u32(2), r) : bad_record();
    },
    .ok = {"GetClientRect     (hWnd/X/Y/cX/cY)",
           {val::hex(1, 2), val::field32(2, 3, 0), val::field32(3, 3, 4), val::field32(4, 3, 8),
            val::field32(5, 3, 12)}},
    .bad = {">GetClientRect              (hWnd)", {val::hex(1, 2)}},
};

// Unlike the client rectangle, this one is in screen coordinates, and its last two values are
// edges. A window at 100, 50 that is 300 wide and 200 high is traced as 100, 50, 400, 250.
constexpr Wrapper kGetWindowRect{
    .name = "QX_GETWINDOWRECT",
    .items = {REC, N, item::area(16), R},
    .pre_text = "GetWindowRect",
    .call = [](Call& c) {
        auto* r = record_of<win::RECT>(c.items, 3);
        return r ? win::GetWindowRect(c.items.u32(2), r) : bad_record();
    },
    .ok = {"GetWindowRect     (X/Y/cX/cY/hWnd)",
           {val::field32(1, 3, 0), val::field32(2, 3, 4), val::field32(3, 3, 8), val::field32(4, 3, 12),
            val::hex(5, 2)}},
    .bad = {">GetWindowRect              (hWnd)", {val::hex(1, 2)}},
};

// The 44 bytes are length, flags and show command at 0, 4 and 8, the minimised and maximised
// positions at 12 to 27, and the normal rectangle at 28 to 43. The first line takes the two
// positions and the flags.
constexpr Wrapper kGetWindowPlacement{
    .name = "QX_GETWINDOWPLACEMENT",
    .items = {REC, N, item::area(44), R},
    .pre_text = "GetWindowPlacement",
    .call = [](Call& c) {
        auto* p = record_of<win::WINDOWPLACEMENT>(c.items, 3);
        return p ? win::GetWindowPlacement(c.items.u32(2), p) : bad_record();
    },
    .ok = {"GetWindowPlacement (xyMin/xyMax/F)",
           {val::field32(1, 3, 12), val::field32(2, 3, 16), val::field32(3, 3, 20), val::field32(4, 3, 24),
            val::field32(5, 3, 4)}},
    .bad = {">GetWindowPlacement", {}},
    .after = [](Call& c) {
        // The normal rectangle and show command need a second line. It is left out after a
        // failure, when the record holds no placement worth showing.
        if (!c.tracing || c.failure) return;
        c.fill({"GetWindowPlacement (x/y/Cx/Cy/Sho)",
                {val::field32(1, 3, 28), val::field32(2, 3, 32), val::field32(3, 3, 36), val::field32(4, 3, 40),
                 val::field32(5, 3, 8)}});
        c.write();
    },
};

// Item 7, the repaint flag, is passed to the platform but does not appear in either trace line.
constexpr Wrapper kMoveWindow{
    .name = "QX_MOVEWINDOW",
    .items = {REC, N, N, N, N, N, N, R},
    .pre_text = "MoveWindow",
    .call = [](Call& c) {
        const Items& it = c.items;
        return win::MoveWindow(it.u32(2), it.i32(3), it.i32(4), it.i32(5), it.i32(6), it.i32(7));
    },
    .ok = {"MoveWindow        (hWnd/x/y/cx/cy)",
           {val::hex(1, 2), val::number(2, 3), val::number(3, 4), val::number(4, 5), val::number(5, 6)}},
    .bad = {">MoveWindow       (hWnd/x/y/cx/cy)",
            {val::hex(1, 2), val::number(2, 3), val::number(3, 4), val::number(4, 5), val::number(5, 6)}},
};

constexpr Wrapper kScrollWindow{
    .name = "QX_SCROLLWINDOW",
    .items = {REC, N, N, N, item::area(16), item::area(16), R},
    .pre_text = "ScrollWindow",
    .args = {{"ScrollWindow", {}}},
    .call = [](Call& c) {
        const Items& it = c.items;
        auto scrolled = qv::ui::optional_record<win::RECT>(it, 5), clip = qv::ui::optional_record<win::RECT>(it, 6);
        // A rectangle that is left out and one that is too short must be told apart. Left out
        // means a null pointer, which the platform takes as the whole client area; a short one
        // treated the same way would scroll more than the caller asked for. Both are checked
        // before anything moves.
        if (scrolled.short_item || clip.short_item) return bad_record();
        return win::ScrollWindow(it.u32(2), it.i32(3), it.i32(4), scrolled.record, clip.record);
    },
    .bad = {">ScrollWindow", {}},
};

// A null rectangle invalidates the whole client area, so a missing item 3 is a valid request,
// while a short one is refused. Item 4 tells whether the background is erased on the next paint.
constexpr Wrapper kInvalidateRect{
    .name = "QX_INVALIDATERECT",
    .items = {REC, N, item::area(16), N, R},
    .pre_text = "InvalidateRect",
    .call = [](Call& c) {
        auto area = qv::ui::optional_record<win::RECT>(c.items, 3);
        return area.short_item ? bad_record() : win::InvalidateRect(c.items.u32(2), area.record, c.items.i32(4));
    },
    .ok = {"InvalidateRect              (hWnd)", {val::hex(1, 2)}},
    .bad = {">InvalidateRect             (hWnd)", {val::hex(1, 2)}},
};

// The line before a scroll-bar call: the bar by name in value field 1's room.
void scroll_bar_line(Call& c, const char* text, int last_value_item, bool hex_last) {
    // Comes before the tracing test because it is needed on untraced calls as well: SetScrollPos
    // returns the previous position, and a zero there is a failure only if the last error says so.
    qv::ui::clear_last_error(c);
    if (!c.tracing) return;
    c.set_text(text);
    c.set_positions(1, qv::ui::scroll_bar_name(c.items.i32(3)));
    // Field 1 is taken by the bar name, so item 4 goes to field 2, item 5 to field 3 and so on.
    // With 6 as the last item, as for SetScrollRange, fields 2 to 4 are filled, and the last one,
    // the redraw flag, is shown in hex.
    for (int k = 4; k <= last_value_item; ++k)
        c.set_number(k - 2, c.items.i32(k), (hex_last && k == last_value_item) ? 'H' : ' ');
    c.write();
}

constexpr Wrapper kSetScrollPos{
    .name = "QX_SETSCROLLPOS",
    .module = &qv::ui::kKeepModule,
    .items = {REC, N, N, N, N, R},
    .pre_text = "SetScrollPos",
    .call = [](Call& c) {
        const Items& it = c.items;
        return win::SetScrollPos(it.u32(2), it.i32(3), it.i32(4), it.i32(5));
    },
    .bad = {">SetScrollPos", {}},
    .before = [](Call& c) { scroll_bar_line(c, "SetScrollPos", 5, false); },
};

constexpr Wrapper kSetScrollRange{
    .name = "QX_SETSCROLLRANGE",
    .items = {REC, N, N, N, N, N, R},
    .pre_text = "SetScrollRange",
    .call = [](Call& c) {
        const Items& it = c.items;
        return win::SetScrollRange(it.u32(2), it.i32(3), it.i32(4), it.i32(5), it.i32(6));
    },
    .bad = {">SetScrollRange", {}},
    .before = [](Call& c) { scroll_bar_line(c, "SetScrollRange", 6, true); },
};

// Both lines are written from the caller's record, with the same offsets and order as for
// GetWindowPlacement, so a placement that was read and later restored can be compared line by line
// in a trace.
constexpr Wrapper kSetWindowPlacement{
    .name = "QX_SETWINDOWPLACEMENT",
    .items = {REC, N, item::area(44), R},
    .pre_text = "SetWindowPlacement",
    .args = {{"SetWindowPlacement (xyMin/xyMax/F)",
              {val::field32(1, 3, 12), val::field32(2, 3, 16), val::field32(3, 3, 20), val::field32(4, 3, 24),
               val::field32(5, 3, 4)}},
             {"SetWindowPlacement (x/y/Cx/Cy/Sho)",
              {val::field32(1, 3, 28), val::field32(2, 3, 32), val::field32(3, 3, 36), val::field32(4, 3, 40),
               val::field32(5, 3, 8)}}},
    .call = [](Call& c) {
        auto* p = record_of<win::WINDOWPLACEMENT>(c.items, 3);
        return p ? win::SetWindowPlacement(c.items.u32(2), p) : bad_record();
    },
    .bad = {">SetWindowPlacement", {}},
};

// Item 3 may be a window handle or one of the platform's special values; topmost is -1 and shows
// as FFFFFFFF in hex. The flags in item 8 can tell the platform to ignore the position, the size
// or the order.
constexpr Wrapper kSetWindowPos{
    .name = "QX_SETWINDOWPOS",
    .items = {REC, N, N, N, N, N, N, N, R},
    .pre_text = "SetWindowPos",
    .call = [](Call& c) {
        const Items& it = c.items;
        return win::SetWindowPos(it.u32(2), it.u32(3), it.i32(4), it.i32(5), it.i32(6), it.i32(7), it.u32(8));
    },
    .ok = {"SetWindowPos   (hWnd/hAfter/Flags)", {val::hex(1, 2), val::hex(2, 3), val::hex(3, 8)}},
    .bad = {">SetWindowPos  (hWnd/hAfter/Flags)", {}},
    .after = [](Call& c) {
        // Adds the position and size that were asked for, read from the items. With flags that
        // suppress moving or sizing, these are not the window's real values.
        if (!c.tracing || c.failure) return;
        c.fill({"          (xPos/yPos/Width/Height)",
                {val::number(1, 4), val::number(2, 5), val::number(3, 6), val::number(4, 7)}});
        c.write();
    },
};

// The action code in item 2 decides what items 3 and 4 mean and whether the data area is read or
// written, and item 5 tells whether a change is stored in the user profile and announced to other
// windows.
constexpr Wrapper kSystemParametersInfo{
    .name = "QX_SYSTEMPARAMETERSINFO",
    .items = {REC, N, N, item::area(), N, R},
    .pre_text = "SystemParametersInfo",
    .call = [](Call& c) {
        const Items& it = c.items;
        // The data area reaches the platform only when it can take a rectangle,
        // the largest record the platform writes.
        return win::SystemParametersInfoA(it.u32(2), it.u32(3), it.size(4) >= 16 ? it.addr(4) : nullptr, it.u32(5));
    },
    .capture = Capture::Always,
    .ok = {"SystemParametersInfo", {}},
    .bad = {">SystemParametersInfo", {}},
};

}  // namespace

// Expanded after the unnamed namespace closes, so the entries themselves are defined outside it
// while the descriptors they use stay private to this source file.
QV_GEOMETRY_ENTRIES(QV_DEFINE_ENTRY)
