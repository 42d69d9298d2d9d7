// Keyboard, mouse, caret, cursor, timer and metrics wrappers of QV_API.
#include "runtime/uicall/input_entries.h"

#include "qvplat/last_error.h"
#include "qvplat/window.h"
#include "runtime/uicall/ui_support.h"

namespace {

using namespace qv::wrap;

using qv::ui::N;
using qv::ui::R;
using qv::ui::REC;

// An omitted point item goes to the function as no address, which it
// refuses (ERROR_NOACCESS); a point item too short for the point is refused
// here, before anything is written past it.
int32_t with_point(Call& c, win::BOOL (*fn)(win::POINT*)) {
    // A POINT is two 32-bit coordinates, 8 bytes, so a 4-byte item takes the invalid_parameter
    // path and fn does not run.
    auto point = qv::ui::optional_record<win::POINT>(c.items, 2);
    return point.short_item ? qv::ui::invalid_parameter() : fn(point.record);
}

// The 16-bit state is sign-extended by the cast: a key held down sets the top bit, so 0x8000
// appears as 0xFFFF8000 and the result is negative. Zero just means the key is up, hence
// FailTest::Never.
constexpr Wrapper kGetAsyncKeyState{
    .name = "QX_GETASYNCKEYSTATE",
    .items = {REC, N, R},
    .pre_text = "GetAsynchKeyState",
    .call = [](Call& c) { return static_cast<int32_t>(win::GetAsyncKeyState(c.items.i32(2))); },
    .fail = FailTest::Never,
    .ok = {"GetAsyncKeyState      (Vkey/State)", {val::number(1, 2), val::result(2, 'H')}},
};

// Widened in the same way as QX_GETASYNCKEYSTATE, but the state follows the messages this thread
// has taken from its queue, not the key at this instant.
constexpr Wrapper kGetKeyState{
    .name = "QX_GETKEYSTATE",
    .items = {REC, N, R},
    .pre_text = "GetKeyState",
    .call = [](Call& c) { return static_cast<int32_t>(win::GetKeyState(c.items.i32(2))); },
    .fail = FailTest::Never,
    .ok = {"GetKeyState           (Vkey/State)", {val::number(1, 2), val::result(2, 'H')}},
};

// The trace reads the point back from item 2: x at offset 0 and y at offset 4. Caret coordinates
// are relative to the client area.
constexpr Wrapper kGetCaretPos{
    .name = "QX_GETCARETPOS",
    .items = {REC, item::area(8), R},
    .pre_text = "GetCaretPos",
    .call = [](Call& c) { return with_point(c, win::GetCaretPos); },
    .ok = {"GetCaretPos                 (x/y)", {val::field32(1, 2, 0), val::field32(2, 2, 4)}},
    .bad = {">GetCaretPos                 (x,y)", {val::field32(1, 2, 0), val::field32(2, 2, 4)}},
};

// Hiding is cumulative: two successful calls need two QX_SHOWCARET calls before the caret is
// visible again.
constexpr Wrapper kHideCaret{
    .name = "QX_HIDECARET",
    .items = {REC, N, R},
    .pre_text = "HideCaret",
    .call = [](Call& c) { return win::HideCaret(c.items.u32(2)); },
    .bad = {">HideCaret", {}},
};

constexpr Wrapper kSetCaretPos{
    .name = "QX_SETCARETPOS",
    .items = {REC, N, N, R},
    .pre_text = "SetCaretPos",
    .call = [](Call& c) { return win::SetCaretPos(c.items.i32(2), c.items.i32(3)); },
    .bad = {">SetCaretPos", {}},
};

// Same layout as QX_GETCARETPOS, but the point is in screen coordinates.
constexpr Wrapper kGetCursorPos{
    .name = "QX_GETCURSORPOS",
    .items = {REC, item::area(8), R},
    .pre_text = "GetCursorPos",
    .call = [](Call& c) { return with_point(c, win::GetCursorPos); },
    .ok = {"GetCursorPos                 (x/y)", {val::field32(1, 2, 0), val::field32(2, 2, 4)}},
    .bad = {">GetCursorPos                (x,y)", {val::field32(1, 2, 0), val::field32(2, 2, 4)}},
};

// The result is the previous cursor, and 0 only says that there was none, so it cannot serve as a
// failure test.
constexpr Wrapper kSetCursor{
    .name = "QX_SETCURSOR",
    .items = {REC, N, R},
    .pre_text = "SetCursor",
    .call = [](Call& c) { return static_cast<int32_t>(win::SetCursor(c.items.u32(2))); },
    .fail = FailTest::Never,
    .ok = {"SetCursor          (hCursor/hPrev)", {val::hex(1, 2), val::result(2, 'H')}},
};

// Coordinates are read signed, because a monitor to the left of or above the primary one has
// negative positions.
constexpr Wrapper kSetCursorPos{
    .name = "QX_SETCURSORPOS",
    .items = {REC, N, N, R},
    .pre_text = "SetCursorPos",
    .args = {{"SetCursorPos                 (x/y)", {val::number(1, 2), val::number(2, 3)}}},
    .call = [](Call& c) { return win::SetCursorPos(c.items.i32(2), c.items.i32(3)); },
    .bad = {">SetCursorPos", {}},
};

// Item 3 is a 4-byte area whose content is read as a number and passed on as one; the item itself
// does not hold a cursor name.
constexpr Wrapper kLoadCursor{
    .name = "QX_LOADCURSOR",
    .items = {REC, N, item::area(4), R},
    .pre_text = "LoadCursor",
    .call = [](Call& c) { return static_cast<int32_t>(win::LoadCursorA(c.items.u32(2), c.items.u32(3))); },
    .ok = {"LoadCursor        (hInst/hCursor)", {val::hex(1, 2), val::result(2, 'H')}},
    .bad = {">LoadCursor        (hInst/hCursor)", {val::hex(1, 2), val::result(2, 'H')}},
};

constexpr Wrapper kReleaseCapture{
    .name = "QX_RELEASECAPTURE",
    .items = {REC, R},
    .pre_text = "ReleaseCapture",
    .call = [](Call&) { return win::ReleaseCapture(); },
    .fail = FailTest::Never,
};

// Returns the window that had the capture before; 0 is the normal answer when none had it.
constexpr Wrapper kSetCapture{
    .name = "QX_SETCAPTURE",
    .items = {REC, N, R},
    .pre_text = "SetCapture",
    .call = [](Call& c) { return static_cast<int32_t>(win::SetCapture(c.items.u32(2))); },
    .fail = FailTest::Never,
    .ok = {"SetCapture         (hWnd/hPrevwnd)", {val::hex(1, 2), val::result(2, 'H')}},
};

// Window and timer number together identify the timer, so both must match the ones it was set
// with.
constexpr Wrapper kKillTimer{
    .name = "QX_KILLTIMER",
    .items = {REC, N, N, R},
    .pre_text = "KillTimer",
    .call = [](Call& c) { return win::KillTimer(c.items.u32(2), c.items.u32(3)); },
    .ok = {"KillTimer           (hWnd/TimerID)", {val::hex(1, 2), val::number(2, 3)}},
    .bad = {">KillTimer", {}},
};

constexpr Wrapper kMessageBeep{
    .name = "QX_MESSAGEBEEP",
    .items = {REC, N, R},
    .pre_text = "MessageBeep",
    .call = [](Call& c) { return win::MessageBeep(c.items.u32(2)); },
    .fail = FailTest::Never,
};

// Zero is a valid metric as well as the failure value, and the function sets no error code to tell
// them apart, so no result is treated as a failure.
constexpr Wrapper kGetSystemMetrics{
    .name = "QX_GETSYSTEMMETRICS",
    .items = {REC, N, R},
    .pre_text = "GetSystemMetrics",
    .call = [](Call& c) { return win::GetSystemMetrics(c.items.i32(2)); },
    .fail = FailTest::Never,
};

// Item 3 is the caret's bitmap handle, items 4 and 5 its width and height. A new caret starts
// hidden and needs QX_SHOWCARET.
constexpr Wrapper kCreateCaret{
    .name = "QX_CREATECARET",
    .items = {REC, N, N, N, N, R},
    .pre_text = "CreateCaret",
    .call = [](Call& c) {
        const Items& it = c.items;
        return win::CreateCaret(it.u32(2), it.u32(3), it.i32(4), it.i32(5));
    },
    .ok = {"CreateCaret", {}},
    .bad = {">CreateCaret", {}},
};

constexpr Wrapper kDestroyCaret{
    .name = "QX_DESTROYCARET",
    .items = {REC, R},
    .pre_text = "DestroyCaret",
    .call = [](Call&) { return win::DestroyCaret(); },
    .fail = FailTest::Never,
};

// The timer procedure item holds a procedure token (or is omitted: the
// timer posts WM_TIMER to the window).
constexpr Wrapper kSetTimer{
    .name = "QX_SETTIMER",
    .items = {REC, N, N, N, item::area(4), R},
    .pre_text = "SetTimer",
    .call = [](Call& c) {
        const Items& it = c.items;
        // An omitted item is not read and becomes a null procedure. When item 2 is also 0, the
        // system picks the timer number, so the result, not item 3, is what QX_KILLTIMER needs.
        win::WNDPROC proc = it.present(5) ? it.u32(5) : 0;
        return static_cast<int32_t>(win::SetTimer(it.u32(2), it.u32(3), it.u32(4), proc));
    },
    .ok = {"SetTimer (hWnd/idEvent/Ms/TimerID)",
           {val::hex(1, 2), val::number(2, 3), val::number(3, 4), val::result(4, 'H')}},
    .bad = {">SetTimer           (hWnd/idEvent)", {val::hex(1, 2), val::number(2, 3)}},
};

// Undoes one QX_HIDECARET; the caret appears only when every hide has been matched.
constexpr Wrapper kShowCaret{
    .name = "QX_SHOWCARET",
    .items = {REC, N, R},
    .pre_text = "ShowCaret",
    .call = [](Call& c) { return win::ShowCaret(c.items.u32(2)); },
    .ok = {"ShowCaret", {}},
    .bad = {">ShowCaret", {}},
};

// The result is the new display counter, not a success flag: showing from -1 gives 0, a valid
// count. Clearing the last error first keeps an older code from being taken for this call's.
constexpr Wrapper kShowCursor{
    .name = "QX_SHOWCURSOR",
    .module = &qv::ui::kKeepModule,
    .items = {REC, N, R},
    .pre_text = "ShowCursor",
    .call = [](Call& c) { return win::ShowCursor(c.items.i32(2)); },
    .ok = {"ShowCursor", {}},
    .bad = {">ShowCursor", {}},
    .before = qv::ui::clear_last_error,
};

// There is no .call: the platform function is not invoked, and the trace line says so.
constexpr Wrapper kTrackMouseEvent{
    .name = "QX_TRACKMOUSEEVENT",
    .items = {REC, item::area(), R},
    .pre_text = "TrackMouseEvent",
    .fail = FailTest::Never,
    .ok = {"TrackMouseEvent  Unavailable", {}},
};

}  // namespace

// Each row needs a descriptor of that name above this point.
QV_INPUT_ENTRIES(QV_DEFINE_ENTRY)
