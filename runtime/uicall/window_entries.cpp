// Window wrappers of QV_API: creation and destruction, the hierarchy and
// lookup, enabled/visible/active/focus/foreground state, texts and window
// data. Each is one descriptor on the wrapper engine.
#include "runtime/uicall/window_entries.h"

#include <string>

#include "qvplat/controls.h"
#include "qvplat/last_error.h"
#include "qvplat/window.h"
#include "runtime/syscall/kernel_support.h"
#include "runtime/uicall/ui_support.h"

namespace {

using namespace qv::wrap;
using qv::kernel::TextArg;

using qv::ui::LowItem;
using qv::ui::N;
using qv::ui::R;
using qv::ui::REC;

// Describes each window wrapper as a constant: the items it takes, its trace wording, and a lambda
// that unpacks the items and calls the platform. Items count from 1, with the call record first
// and the result last, so a function's own arguments start at item 2. Where 0 is an ordinary
// answer, a descriptor may carry FailTest::Never, and then it has no .bad line. The macro at the
// end turns the rows of the header's list into entries, so a descriptor and its row must agree in
// name and number of items.
constexpr Wrapper kCreateWindowEx{
    .name = "QX_CREATEWINDOWEX",
    .items = {REC, N, item::area(), item::area(), N, N, N, N, N, N, N, N, item::area(4), R},
    .pre_text = "CreateWindowEx",
    .args = {{"CreateWindowEx (Cl/hPar/Sty/StyEx)", {val::text(1, 3, 20), val::hex(2, 10), val::hex(3, 5), val::hex(4, 2)}},
             {"CreateWindowEx      (x/y/cX/cY/ID)",
              {val::number(1, 6), val::number(2, 7), val::number(3, 8), val::number(4, 9), val::number(5, 11)}}},
    .call = [](Call& c) {
        // Items 2 to 13 stand in the parameter order of CreateWindowExA: extended style, class,
        // title, style, position and size (6 to 9), parent, menu or child identifier, instance,
        // creation data. The trace fields above use the same numbers, so moving an item means
        // changing both.
        const Items& it = c.items;
        // Named locals keep the c_str() pointers valid until the platform call has returned.
        TextArg cls(it, 3), title(it, 4);
        // Lives to the end of the lambda, so the copy back into item 13 happens after creation and
        // includes what the window procedure wrote meanwhile. A window procedure must not keep
        // this pointer after creation, because a low copy is freed here.
        const LowItem data(it, 13);
        // Without a copy below the 32-bit limit no window is created, and the last error is the
        // one the allocation left.
        if (data.failed()) return 0;
        return static_cast<int32_t>(win::CreateWindowExA(it.u32(2), cls.c_str(), title.c_str(), it.u32(5), it.i32(6),
                                                         it.i32(7), it.i32(8), it.i32(9), it.u32(10), it.u32(11),
                                                         it.u32(12), data.get()));
    },
    .ok = {"CreateWindowEx--------(Class/hWnd)", {val::text(1, 3, 20), val::result(2, 'H')}},
    .bad = {">CreateWindowEx       (Class/hWnd)", {val::text(1, 3, 20), val::result(2, 'H')}},
};

// There is no extended style here, so class and title move up to items 2 and 3, and style,
// position and size take 4 to 8. Item 9 is the MDI client window that becomes the parent, and item
// 10 is the instance.
constexpr Wrapper kCreateMDIWindow{
    .name = "QX_CREATEMDIWINDOW",
    .items = {REC, item::area(), item::area(), N, N, N, N, N, N, N, item::area(4), R},
    .pre_text = "CreateMDIWindow",
    .args = {{"CreateMDIWindow      (Cl/hPar/Sty)", {val::text(1, 2, 20), val::hex(2, 9), val::hex(3, 4)}},
             {"                (x/y/Width/Height)",
              {val::number(1, 5), val::number(2, 6), val::number(3, 7), val::number(4, 8)}}},
    .call = [](Call& c) {
        const Items& it = c.items;
        TextArg cls(it, 2), title(it, 3);
        // Same rule as for CreateWindowEx: the copy, if one is needed, exists only until the
        // lambda returns.
        const LowItem data(it, 11);
        if (data.failed()) return 0;
        return static_cast<int32_t>(win::CreateMDIWindowA(cls.c_str(), title.c_str(), it.u32(4), it.i32(5), it.i32(6),
                                                          it.i32(7), it.i32(8), it.u32(9), it.u32(10), data.get()));
    },
    .ok = {"CreateMDIWindow-------(Class/hWnd)", {val::text(1, 2, 20), val::result(2, 'H')}},
    .bad = {">CreateMDIWindow      (Class/hWnd)", {val::text(1, 2, 20), val::result(2, 'H')}},
};

constexpr Wrapper kDestroyWindow{
    .name = "QX_DESTROYWINDOW",
    .items = {REC, N, R},
    .pre_text = "DestroyWindow",
    .call = [](Call& c) { return win::DestroyWindow(c.items.u32(2)); },
    .ok = {"DestroyWindow          (hWnd/Bool)", {val::hex(1, 2), val::result(2, 'H')}},
    .bad = {">DestroyWindow         (hWnd/Bool)", {val::hex(1, 2), val::result(2, 'H')}},
};

// The platform returns whether the window was disabled before, not whether the call worked.
// Enabling a window that is already enabled gives 0, hence FailTest::Never.
constexpr Wrapper kEnableWindow{
    .name = "QX_ENABLEWINDOW",
    .items = {REC, N, N, R},
    .pre_text = "EnableWindow",
    .call = [](Call& c) { return win::EnableWindow(c.items.u32(2), c.items.i32(3)); },
    .fail = FailTest::Never,
    .ok = {"EnableWindow      (hWnd/Flag/Bool)", {val::hex(1, 2), val::hex(2, 3), val::result(3, 'H')}},
};

constexpr Wrapper kBringWindowToTop{
    .name = "QX_BRINGWINDOWTOTOP",
    .items = {REC, N, R},
    .pre_text = "BringWindowToTop",
    .call = [](Call& c) { return win::BringWindowToTop(c.items.u32(2)); },
    .ok = {"BringWindowToTop            (hWnd)", {val::hex(1, 2)}},
    .bad = {">BringWindowToTop           (hWnd)", {val::hex(1, 2)}},
};

constexpr Wrapper kEnumChildWindows{
    .name = "QX_ENUMCHILDWINDOWS",
    .items = {REC, N, N, item::area(4), R},
    .pre_text = "EnumChildWindows",
    .call = [](Call& c) {
        // The callback receives the address of item 4, not its value, so it can read and write the
        // caller's item while the enumeration runs. Item 3 is the callback's own address.
        return win::EnumChildWindows(c.items.u32(2), c.items.u32(3), qv::ui::address_of(c.items, 4));
    },
    .ok = {"EnumChildWindows", {}},
    .bad = {">EnumChildWindows", {}},
};

constexpr Wrapper kEnumWindows{
    .name = "QX_ENUMWINDOWS",
    .items = {REC, N, item::area(4), R},
    .pre_text = "EnumWindows",
    .call = [](Call& c) { return win::EnumWindows(c.items.u32(2), qv::ui::address_of(c.items, 3)); },
    .ok = {"EnumWindows               (lParam)", {val::hex(1, 3)}},
    .bad = {">EnumWindows              (lParam)", {val::hex(1, 3)}},
};

// Only the class and the handle found are traced; the title searched for does not appear in the
// line.
constexpr Wrapper kFindWindow{
    .name = "QX_FINDWINDOW",
    .items = {REC, item::area(1024), item::area(1024), R},
    .pre_text = "FindWindow",
    .call = [](Call& c) {
        TextArg cls(c.items, 2), title(c.items, 3);
        return static_cast<int32_t>(win::FindWindowA(cls.c_str(), title.c_str()));
    },
    .ok = {"FindWindow            (Class/hWnd)", {val::text(1, 2, 20), val::result(2, 'H')}},
    .bad = {">FindWindow           (Class/hWnd)", {val::text(1, 2, 20), val::result(2, 'H')}},
};

constexpr Wrapper kGetActiveWindow{
    .name = "QX_GETACTIVEWINDOW",
    .items = {REC, R},
    .pre_text = "GetActiveWindow",
    .call = [](Call&) { return static_cast<int32_t>(win::GetActiveWindow()); },
    .ok = {"GetActiveWindow             (hWnd)", {val::result(1, 'H')}},
    .bad = {">GetActiveWindow            (hWnd)", {val::result(1, 'H')}},
};

constexpr Wrapper kGetDesktopWindow{
    .name = "QX_GETDESKTOPWINDOW",
    .items = {REC, R},
    .pre_text = "GetDesktopWindow",
    .call = [](Call&) { return static_cast<int32_t>(win::GetDesktopWindow()); },
    .ok = {"GetDesktopWindow            (hWnd)", {val::result(1, 'H')}},
    .bad = {">GetDesktopWindow", {}},
};

// The answer covers the calling thread's own message queue. When the focus belongs to a window of
// another thread, the result is 0.
constexpr Wrapper kGetFocus{
    .name = "QX_GETFOCUS",
    .items = {REC, R},
    .pre_text = "GetFocus",
    .call = [](Call&) { return static_cast<int32_t>(win::GetFocus()); },
    .ok = {"GetFocus                    (hWnd)", {val::result(1, 'H')}},
    .bad = {">GetFocus                   (hWnd)", {val::result(1, 'H')}},
};

constexpr Wrapper kGetForegroundWindow{
    .name = "QX_GETFOREGROUNDWINDOW",
    .items = {REC, R},
    .pre_text = "GetForegroundWindow",
    .call = [](Call&) { return static_cast<int32_t>(win::GetForegroundWindow()); },
    .ok = {"GetForegroundWindow         (hWnd)", {val::result(1, 'H')}},
    .bad = {">GetForegroundWindow", {}},
};

// For a popup window the platform returns the owner instead of a parent, and a top-level window
// without an owner gives 0.
constexpr Wrapper kGetParent{
    .name = "QX_GETPARENT",
    .items = {REC, N, R},
    .pre_text = "GetParent",
    .call = [](Call& c) { return static_cast<int32_t>(win::GetParent(c.items.u32(2))); },
    .ok = {"GetParent           (Child/Parent)", {val::hex(1, 2), val::result(2, 'H')}},
    .bad = {">GetParent             (hWndChild)", {val::hex(1, 2)}},
};

// Item 3 selects the relation to follow from the window in item 2; the value 5 (GW_CHILD), for
// example, asks for its first child.
constexpr Wrapper kGetWindow{
    .name = "QX_GETWINDOW",
    .items = {REC, N, N, R},
    .pre_text = "GetWindow",
    .call = [](Call& c) { return static_cast<int32_t>(win::GetWindow(c.items.u32(2), c.items.u32(3))); },
    .ok = {"GetWindow              (hWndChild)", {val::hex(1, 2), val::hex(2, 3), val::result(3, 'H')}},
    .bad = {">GetWindow    (hWndMDI/uCmd/Child)", {val::hex(1, 2), val::hex(2, 3), val::result(3, 'H')}},
};

constexpr Wrapper kGetWindowThreadProcessId{
    .name = "QX_GETWINDOWTHREADPROCESSID",
    .items = {REC, N, item::area(4), R},
    .pre_text = "GetWindowThreadProcessID",
    .call = [](Call& c) {
        win::DWORD pid = 0;
        auto r = static_cast<int32_t>(win::GetWindowThreadProcessId(c.items.u32(2), &pid));
        // The result is the thread identifier, while the process identifier goes back through item
        // 3. It is stored only when the call succeeded, so an invalid handle leaves the caller's
        // item as it was.
        if (r) c.items.set_i32(3, static_cast<int32_t>(pid));
        return r;
    },
    .fail = FailTest::Never,
    .ok = {"GetWindowThreadProcID (hW/pID/tID)", {val::hex(1, 2), val::hex(2, 3), val::result(3, 'H')}},
};

// A 0 simply means that the window is no descendant of the parent, so it is never treated as a
// failure. Deeper descendants count as well as direct children.
constexpr Wrapper kIsChild{
    .name = "QX_ISCHILD",
    .items = {REC, N, N, R},
    .pre_text = "IsChild",
    .call = [](Call& c) { return win::IsChild(c.items.u32(2), c.items.u32(3)); },
    .fail = FailTest::Never,
    .ok = {"IsChild        (hParent/hWnd/BOOL)", {val::hex(1, 2), val::hex(2, 3), val::result(3)}},
};

// Writes an extra line after a failed call, and nothing unless tracing is on. The area text may
// have at most 80 characters, because the padding length is computed as 80 minus its length in an
// unsigned type.
void invalid_handle_line(Call& c, const char* text, const char* area) {
    if (!c.tracing || !c.failure) return;
    c.set_text(text);
    // Padding to 80 overwrites the values left by the line before: "Window handle is invalid!" has
    // 25 characters and gets 55 blanks.
    c.set_positions(1, std::string(area) + std::string(80 - std::char_traits<char>::length(area), ' '));
    c.write();
}

// A 0 answers the question and brings no error code worth recording, so Capture::Never keeps it
// out of the error capture. The `after` hook then adds a plain-language line to the trace for an
// invalid handle.
constexpr Wrapper kIsWindow{
    .name = "QX_ISWINDOW",
    .items = {REC, N, R},
    .pre_text = "IsWindow",
    .call = [](Call& c) { return win::IsWindow(c.items.u32(2)); },
    .capture = Capture::Never,
    .ok = {"IsWindow               (hWnd/Bool)", {val::hex(1, 2), val::result(2)}},
    .bad = {">IsWindow              (hWnd/Bool)", {val::hex(1, 2), val::result(2)}},
    .after = [](Call& c) { invalid_handle_line(c, ">IsWindow", "Window handle is invalid!"); },
};

// As with IsWindow, a disabled window is an answer and not an error to capture, but here no extra
// line follows.
constexpr Wrapper kIsWindowEnabled{
    .name = "QX_ISWINDOWENABLED",
    .items = {REC, N, R},
    .pre_text = "IsWindowEnabled",
    .call = [](Call& c) { return win::IsWindowEnabled(c.items.u32(2)); },
    .capture = Capture::Never,
    .ok = {"IsWindowEnabled        (hWnd/Bool)", {val::hex(1, 2), val::result(2)}},
    .bad = {">IsWindowEnabled       (hWnd/Bool)", {val::hex(1, 2), val::result(2)}},
};

// A window whose own visible style is set still gives 0 while one of its parents is hidden.
constexpr Wrapper kIsWindowVisible{
    .name = "QX_ISWINDOWVISIBLE",
    .items = {REC, N, R},
    .pre_text = "IsWindowVisible",
    .call = [](Call& c) { return win::IsWindowVisible(c.items.u32(2)); },
    .fail = FailTest::Never,
    .ok = {"IsWindowVisible        (hWnd/Bool)", {val::hex(1, 2), val::result(2)}},
};

constexpr Wrapper kSetActiveWindow{
    .name = "QX_SETACTIVEWINDOW",
    .items = {REC, N, R},
    .pre_text = "SetActiveWindow",
    .call = [](Call& c) { return static_cast<int32_t>(win::SetActiveWindow(c.items.u32(2))); },
    .ok = {"SetActiveWindow    (hWnd/hPrevWnd)", {val::hex(1, 2), val::result(2, 'H')}},
    .bad = {">SetActiveWindow   (hWnd/hPrevWnd)", {val::hex(1, 2), val::result(2, 'H')}},
};

// The result is the window that had the focus before, not the one that has it now. Passing 0 as
// the window leaves the keyboard input without a target.
constexpr Wrapper kSetFocus{
    .name = "QX_SETFOCUS",
    .items = {REC, N, R},
    .pre_text = "SetFocus",
    .call = [](Call& c) { return static_cast<int32_t>(win::SetFocus(c.items.u32(2))); },
    .ok = {"SetFocus           (hWnd/hPrevWnd)", {val::hex(1, 2), val::result(2, 'H')}},
    .bad = {">SetFocus          (hWnd/hPrevWnd)", {val::hex(1, 2), val::result(2, 'H')}},
};

// Unlike SetActiveWindow and SetFocus, this returns a yes or no and not the previous window; the
// platform may decline the request.
constexpr Wrapper kSetForegroundWindow{
    .name = "QX_SETFOREGROUNDWINDOW",
    .items = {REC, N, R},
    .pre_text = "SetForegroundWindow",
    .call = [](Call& c) { return win::SetForegroundWindow(c.items.u32(2)); },
    .ok = {"SetForegroundWindow    (hWnd/BOOL)", {val::hex(1, 2), val::result(2, 'H')}},
    .bad = {">SetForegroundWindow   (hWnd/BOOL)", {val::hex(1, 2), val::result(2, 'H')}},
};

// A new parent of 0 makes the desktop the parent. The result is the previous parent.
constexpr Wrapper kSetParent{
    .name = "QX_SETPARENT",
    .items = {REC, N, N, R},
    .pre_text = "SetParent",
    .call = [](Call& c) { return static_cast<int32_t>(win::SetParent(c.items.u32(2), c.items.u32(3))); },
    .ok = {"SetParent   (hWnd/NewParent/hPrev)", {val::hex(1, 2), val::hex(2, 3), val::result(3, 'H')}},
    .bad = {">SetParent        (hWnd/NewParent)", {val::hex(1, 2), val::hex(2, 3)}},
};

// The result is the previous value, which may well be 0, so it cannot serve as a failure test. The
// index in item 3 is read as signed because the platform's own offsets are negative, such as -16
// for GWL_STYLE. No trace wording is given here.
constexpr Wrapper kSetWindowLong{
    .name = "QX_SETWINDOWLONG",
    .items = {REC, N, N, N, R},
    .call = [](Call& c) { return win::SetWindowLongA(c.items.u32(2), c.items.i32(3), c.items.i32(4)); },
    .fail = FailTest::Never,
};

// The text over the value area (80 characters; a password edit's text is not
// logged), then the result in value field 5. The window is left out: a
// hexadecimal field under the text would show the text's first bytes as a
// number.
void set_window_text_values(Call& c) {
    {
        qvplat::PreservedErrors keep;
        // The check must come before item 3 is read into the line, otherwise a password would
        // reach the trace.
        if (qv::ui::is_password_edit(c.items.u32(2))) c.set_positions(1, qv::ui::kTextNotLogged);
        else c.set_positions(1, c.items.text(3, 80));
    }
    // Reads c.result, so the caller has to store the platform's result there first.
    c.set_number(5, c.result);
}

// The .ok and .bad lines list no values because the lambda fills the value area itself, which lets
// it hide a password.
constexpr Wrapper kSetWindowText{
    .name = "QX_SETWINDOWTEXT",
    .items = {REC, N, item::area(), R},
    .pre_text = "SetWindowText",
    .call = [](Call& c) {
        TextArg text(c.items, 3);
        int32_t r = win::SetWindowTextA(c.items.u32(2), text.c_str());
        if (c.tracing) {
            // Held around the trace work because the password check makes platform calls between
            // SetWindowTextA and the point where its error is examined.
            qvplat::PreservedErrors keep;
            // Stored ahead of the return, since set_window_text_values needs it while the lambda
            // is still running.
            c.result = r;
            set_window_text_values(c);
        }
        return r;
    },
    .ok = {"SetWindowText    (hWnd/Title/Bool)", {}},
    .bad = {">SetWindowText   (hWnd/Title/Bool)", {}},
};

// The result says whether the window was visible before, so showing a hidden window gives 0 on
// success. It is not traced.
constexpr Wrapper kShowWindow{
    .name = "QX_SHOWWINDOW",
    .items = {REC, N, N, R},
    .pre_text = "ShowWindow",
    .call = [](Call& c) { return win::ShowWindow(c.items.u32(2), c.items.i32(3)); },
    .fail = FailTest::Never,
    .ok = {"ShowWindow         (hWnd/nCmdShow)", {val::hex(1, 2), val::number(2, 3)}},
};

// A pending paint is sent straight to the window procedure, so the application's code can run, and
// call other entries, before this returns.
constexpr Wrapper kUpdateWindow{
    .name = "QX_UPDATEWINDOW",
    .items = {REC, N, R},
    .pre_text = "UpdateWindow",
    .call = [](Call& c) { return win::UpdateWindow(c.items.u32(2)); },
    .ok = {"UpdateWindow                (hWnd)", {val::hex(1, 2)}},
    .bad = {">UpdateWindow               (hWnd)", {val::hex(1, 2)}},
};

constexpr Wrapper kValidateRect{
    .name = "QX_VALIDATERECT",
    .items = {REC, N, item::area(16), R},
    .pre_text = "ValidateRect",
    .call = [](Call& c) {
        auto area = qv::ui::optional_record<win::RECT>(c.items, 3);
        // An omitted item passes null, which validates the whole client area. An item of, say, 12
        // bytes is shorter than the 16-byte RECT, so it is refused with 0 and
        // ERROR_INVALID_PARAMETER before the platform is called.
        return area.short_item ? qv::ui::invalid_parameter() : win::ValidateRect(c.items.u32(2), area.record);
    },
    .ok = {"ValidateRect                (hWnd)", {val::hex(1, 2)}},
    .bad = {">ValidateRect               (hWnd)", {val::hex(1, 2)}},
};

}  // namespace

// Must stay in this file and below the descriptors, because they sit in the unnamed namespace and
// are visible only here.
QV_WINDOW_ENTRIES(QV_DEFINE_ENTRY)
