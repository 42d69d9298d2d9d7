// The window functions' trace lines column by column: the pre-call line, the
// argument lines written before the call, the success line with its values
// (hexadecimal where the field is flagged), the failure line and the stored
// result, for window lookup and enumeration, the window hierarchy, the
// active, focus and foreground windows, enabled and visible states,
// rectangles, placement, point conversion, moving, scrolling, timers,
// parents, scroll bars, placement, showing, updating, validation, system
// parameters, waiting, window positions, class removal and mouse tracking.
#include <algorithm>
#include <cstring>

#include "qvplat/last_error.h"
#include "qvplat/memory.h"
#include "qvplat/window.h"
#include "runtime/uicall/class_entries.h"
#include "runtime/uicall/geometry_entries.h"
#include "runtime/uicall/input_entries.h"
#include "runtime/uicall/messages.h"
#include "runtime/uicall/window_entries.h"
#include "wrapper_lines.h"

namespace qvtest {
namespace {

using namespace win;

// Handles shared by the two lambdas of a table row. The lambdas capture nothing and the table is
// built before a test has created a window, so the call lambda leaves its handles here and the
// lines lambda formats them later. The lines lambda therefore has to run after the call. A row
// that creates no window must not read these, since they may still hold an earlier row's handles.
HWND g_window = 0, g_other = 0, g_parent = 0;

// Stores the handle as well as returning it, so a row can write w32(make_window()) as an argument
// and its lines lambda still finds the window in g_window. The default style lacks WS_VISIBLE, and
// the rows for IsWindowVisible and ShowWindow count on that: both expect 0 from a window that
// starts hidden.
HWND make_window(DWORD style = WS_POPUP) {
    g_window = CreateWindowExA(0, "Static", "x", style, 0, 0, 10, 10, 0, 0, 0, nullptr);
    return g_window;
}

// g_window, a child of g_parent, and g_other, a second top-level window.
void make_family() {
    // The parent comes first because its handle is an argument of the child's creation. g_other
    // has no tie to either window, which makes it the negative answer for IsChild and the new
    // parent for SetParent.
    g_parent = CreateWindowExA(0, "Static", "p", WS_POPUP, 0, 0, 50, 50, 0, 0, 0, nullptr);
    g_other = CreateWindowExA(0, "Static", "o", WS_POPUP, 0, 0, 50, 50, 0, 0, 0, nullptr);
    g_window = CreateWindowExA(0, "Static", "c", WS_CHILD, 0, 0, 10, 10, g_parent, 0, 0, nullptr);
}

// The result item starts at -1, which is neither a handle the rows expect nor 0 or 1. An entry
// that returns without storing its result therefore fails the row's comparison instead of passing
// by accident. The other helpers here start their result the same way.
int32_t set_focus(qv::TraceControlRecord& r, int32_t window) {
    int32_t result = -1;
    qv::entry::QX_SETFOCUS(&r, &window, &result);
    return result;
}

// Returns what the entry stored, which on success is the previous parent and not a yes or no. A
// row has to compare it with the old parent's handle itself.
int32_t set_parent(qv::TraceControlRecord& r, int32_t child, int32_t parent) {
    int32_t result = -1;
    qv::entry::QX_SETPARENT(&r, &child, &parent, &result);
    return result;
}

// A window with a vertical bar over 0-100 at `from`, then QX_SETSCROLLPOS.
int32_t set_scroll_pos(qv::TraceControlRecord& r, int32_t bar, int32_t from) {
    // `from` and the new position 30 must differ, because the entry answers with the old position.
    // With from = 5 a result of 5 shows that the previous value came back; 30 would mean the new
    // one did.
    int32_t h = static_cast<int32_t>(make_window(WS_POPUP | WS_VSCROLL)), position = 30, redraw = 1, result = -1;
    // The setup goes to SB_VERT whatever `bar` says. A row can then hand the entry a bar number
    // that does not exist while the window itself is still set up correctly, so the failure comes
    // from the entry's call alone.
    SetScrollRange(g_window, SB_VERT, 0, 100, 0);
    SetScrollPos(g_window, SB_VERT, from, 0);
    qv::entry::QX_SETSCROLLPOS(&r, &h, &bar, &position, &redraw, &result);
    return result;
}

// The four points of the record and the edges of its rectangle all have different values, so two
// swapped fields change the trace. placement_lines() repeats these numbers as literals, and the
// GetWindowPlacement row expects the same rectangle; a change here has to be made in those places
// too.
WINDOWPLACEMENT placement() {
    WINDOWPLACEMENT p{};
    // The Win32 placement calls check this length, so it has to be filled in before the record is
    // passed on.
    p.length.set(sizeof p);
    p.flags.set(1);
    p.showCmd.set(SW_SHOWNORMAL);
    p.ptMinPosition.x.set(-1);
    p.ptMinPosition.y.set(-2);
    p.ptMaxPosition.x.set(3);
    p.ptMaxPosition.y.set(4);
    p.rcNormalPosition.left.set(10);
    p.rcNormalPosition.top.set(20);
    p.rcNormalPosition.right.set(110);
    p.rcNormalPosition.bottom.set(220);
    return p;
}

int32_t set_placement(qv::TraceControlRecord& r, int32_t window) {
    WINDOWPLACEMENT p = placement();
    int32_t result = -1;
    qv::entry::QX_SETWINDOWPLACEMENT(&r, &window, &p, &result);
    return result;
}

// One list serves both the successful and the failing row, because these lines are written before
// the outcome is known. No line starts with '>', and the failure shows in the stored name and
// error alone. The Cx and Cy columns carry the right and bottom edges as they stand in the record,
// 110 and 220, not the width 100 and height 200.
std::vector<std::string> placement_lines() {
    return {line("SetWindowPlacement", {kPreCall}),
            line("SetWindowPlacement (xyMin/xyMax/F)", {num(-1), num(-2), num(3), num(4), num(1)}),
            line("SetWindowPlacement (x/y/Cx/Cy/Sho)", {num(10), num(20), num(110), num(220), num(SW_SHOWNORMAL)})};
}

// Takes the window as a 32-bit item, so kDead can be passed directly. Unlike window_call it leaves
// the last error as it was, so a row using it must expect an error that the call itself sets.
int32_t one_window_call(qv::TraceControlRecord& r, int (*entry)(void*, void*, void*),
                        int32_t window) {
    int32_t result = -1;
    entry(&r, &window, &result);
    return result;
}

// Passes a rectangle of zeros rather than a null pointer. The rectangle has no column in the
// trace, so the rows check the window handle and the result.
int32_t validate(qv::TraceControlRecord& r, int32_t window) {
    RECT rect{};
    int32_t result = -1;
    qv::entry::QX_VALIDATERECT(&r, &window, &rect, &result);
    return result;
}

// `area` gives the work-area query somewhere to write its rectangle; the content is dropped
// because the trace line shows no values. An unknown action gets the same items, so the action
// number is the sole difference between the two rows.
int32_t system_parameters(qv::TraceControlRecord& r, int32_t action) {
    RECT area{};
    int32_t param = 0, ini = 0, result = -1;
    qv::entry::QX_SYSTEMPARAMETERSINFO(&r, &action, &param, &area, &ini, &result);
    return result;
}

// Registers a class under an 18-character name.
void register_long_class() {
    WNDCLASSEX d{};
    d.cbSize.set(sizeof d);
    d.lpfnWndProc.set(qvplat::procedure_token(DefWindowProcA));
    // The description's name field takes a 32-bit address, and a string literal or a local array
    // may lie above that range in a 64-bit process. The block from GlobalAlloc has a 32-bit
    // address, so the cast below loses nothing. Its 32 bytes hold the 18 characters and the NUL.
    char* name = reinterpret_cast<char*>(static_cast<uintptr_t>(GlobalAlloc(0x40, 32)));
    std::strcpy(name, "WrapperLineClass18");
    d.lpszClassName.set(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(name)));
    // ASSERT_NE needs a function returning void, which is why this is a helper and not code inside
    // the row's lambda. A failed assertion leaves this function alone: the calling lambda carries
    // on and its own result check fails as well.
    ASSERT_NE(RegisterClassExA(&d), 0);
}


// QX_FINDWINDOW with a class-name item holding `name` (NUL-terminated when it
// is shorter than the item) and the window name "x".
int32_t find_window(qv::TraceControlRecord& r, const std::string& name) {
    // Both buffers are static and keep their bytes from one row to the next, so the class item is
    // cleared before each use. Without that, a short name would be followed by the remains of a
    // longer one.
    static char cls[1024], title[1024];
    std::memset(cls, 0, sizeof cls);
    // memcpy with a cap, not strcpy, so that a name can fill the item to its last byte. "Static"
    // copies 6 bytes and leaves 1018 zeros behind it; a name of 1024 characters leaves no NUL at
    // all, and a longer one is cut at 1024.
    std::memcpy(cls, name.data(), std::min(name.size(), sizeof cls));
    // The same title that make_window gives its window. A row that searches for "Static" finds
    // g_window because both the class and the title match.
    std::strcpy(title, "x");
    int32_t result = -1;
    qv::entry::QX_FINDWINDOW(&r, cls, title, &result);
    return result;
}

// Enumeration callbacks: one writes 0x00AB00CD into its lParam item and goes
// on; one stops at once with an error of its own.
BOOL answer_in_lparam(HWND, LPARAM lp) {
    *reinterpret_cast<int32_t*>(lp) = 0x00AB00CD;
    // A nonzero return keeps the enumeration going. With several windows the same value is simply
    // written again, so the outcome does not depend on how many there are.
    return 1;
}
// Sets the error before returning 0, because the stop itself says nothing about the reason. The
// row expects this code, 13, as the stored error. The lParam item is left untouched, so the trace
// shows its starting value.
BOOL stop_with_error(HWND, LPARAM) {
    SetLastError(ERROR_INVALID_DATA);
    return 0;
}

int32_t enum_windows(qv::TraceControlRecord& r, EnumProcedure callback) {
    // The callback's address may not fit a 32-bit item, so a token is passed in its place. `param`
    // reaches the callback by address, and the trace shows what it holds after the enumeration:
    // 0x00AB00CD when the callback wrote to it, 5 when the callback stopped first.
    int32_t proc = static_cast<int32_t>(qvplat::enum_procedure_token(callback)), param = 5, result = -1;
    qv::entry::QX_ENUMWINDOWS(&r, &proc, &param, &result);
    return result;
}

int32_t enum_children(qv::TraceControlRecord& r, int32_t parent) {
    int32_t proc = static_cast<int32_t>(qvplat::enum_procedure_token(answer_in_lparam)), param = 5, result = -1;
    qv::entry::QX_ENUMCHILDWINDOWS(&r, &parent, &proc, &param, &result);
    // The trace line of this entry carries no value, so the check that the callback ran and
    // reached the item has to be made here. The answer -2 stands apart from -1, which means that
    // no result was stored.
    return param == 0x00AB00CD ? result : -2;
}

// An entry whose only item after the record is its result, called with a
// stale last error, so that a captured failure shows what the call left.
int32_t result_only_call(qv::TraceControlRecord& r, int (*entry)(void*, void*)) {
    int32_t result = -1;
    // The rows that find no window expect a stored error of 0. With 13 left over from here, an
    // entry that reported the old error instead of the call's own would fail them.
    SetLastError(ERROR_INVALID_DATA);
    entry(&r, &result);
    return result;
}

// An entry of one window item and a result item.
int32_t window_call(qv::TraceControlRecord& r, int (*entry)(void*, void*, void*), HWND window) {
    int32_t h = static_cast<int32_t>(window), result = -1;
    // Serves the rows where a zero answer comes without an error, such as the parent of a
    // top-level window or the first activation. They expect 0 to be stored, so this leftover value
    // must not show up.
    SetLastError(ERROR_INVALID_DATA);
    entry(&r, &h, &result);
    return result;
}

// Carries a call's second answer to the lines lambda: the related window for GetWindow, the thread
// identifier for GetWindowThreadProcessId.
int32_t g_related = 0;

int32_t get_window(qv::TraceControlRecord& r, HWND window, int32_t command) {
    int32_t h = static_cast<int32_t>(window);
    // Handles differ from run to run, so the row's fixed result can say no more than found or not
    // found. The exact handle stays in g_related for the lines lambda. An entry that stores
    // nothing leaves -1, which counts as found here but does not match the handle in the expected
    // line.
    g_related = -1;
    qv::entry::QX_GETWINDOW(&r, &h, &command, &g_related);
    return g_related != 0 ? 1 : 0;
}

int32_t w32(HWND h) { return static_cast<int32_t>(h); }

// A window at (5, 6) of 300 x 200 without a frame, so its client area is
// the whole window.
HWND frameless() {
    // Position and size are four different numbers, so swapped columns show. The rectangle and
    // point rows are worked out from them: the right edge is 5 + 300 = 305 and the bottom edge 6 +
    // 200 = 206.
    g_window = CreateWindowExA(0, "Static", "x", WS_POPUP, 5, 6, 300, 200, 0, 0, 0, nullptr);
    return g_window;
}

int32_t g_rect[4] = {};
// Kept outside the rows because the lines lambda formats the fields that the call returned. A row
// has to reset it first, since an earlier row may have filled it.
WINDOWPLACEMENT g_placement{};

// An entry of a window item, a rectangle or placement item and a result item.
int32_t record_call(qv::TraceControlRecord& r, int (*entry)(void*, void*, void*, void*), int32_t window,
                    void* record) {
    // `record` can be input as well as output. A point is converted in place, and a placement must
    // arrive with its length set, so the caller prepares it before coming here.
    int32_t result = -1;
    entry(&r, &window, record, &result);
    return result;
}

int32_t move_window(qv::TraceControlRecord& r, int32_t window) {
    // The negative x shows that the column is printed as a signed decimal. The repaint flag is
    // passed on but has no column in the expected lines.
    int32_t x = -3, y = 4, cx = 50, cy = 60, repaint = 1, result = -1;
    qv::entry::QX_MOVEWINDOW(&r, &window, &x, &y, &cx, &cy, &repaint, &result);
    return result;
}

int32_t scroll_window(qv::TraceControlRecord& r, int32_t window) {
    // The two null pointers stand for the scroll and clip rectangles; without them the whole
    // client area is scrolled.
    int32_t dx = 0, dy = 10, result = -1;
    qv::entry::QX_SCROLLWINDOW(&r, &window, &dx, &dy, nullptr, nullptr, &result);
    return result;
}

// A row holds the test's name, the call, the value it must return, the expected trace lines, and
// then the failure's stored function name and error code. nullptr and 0 mean that no failure is
// stored. The result column is fixed when the table is built, so a row whose call yields a handle
// compares it inside the lambda and returns 1 or 0. The lines are produced by a lambda for the
// same reason, as most contain a handle.
const Case kCases[] = {
    {"FindWindowShowsTheClassAndTheWindowFound",
     [](qv::TraceControlRecord& r) {
         make_window();
         return find_window(r, "Static") == static_cast<int32_t>(g_window) ? 1 : 0;
     },
     1,
     [] {
         return std::vector<std::string>{line("FindWindow", {kPreCall}),
                                         line("FindWindow            (Class/hWnd)", {"Static", hex(g_window)})};
     },
     nullptr, 0},
    {"FindWindowOfAnUnknownClassShowsItsFirstTwenty",
     [](qv::TraceControlRecord& r) { return find_window(r, "TwentyFiveCharacterClass!"); },
     0,
     [] {
         // The 25 characters are cut to the first 20, so "lass!" is dropped. The '>' of a failure
         // line takes the place of one blank before the bracket, which keeps the values in the
         // same columns as on success. 1411 is the Win32 code for a class that does not exist.
         return std::vector<std::string>{
             line("FindWindow", {kPreCall}),
             line(">FindWindow           (Class/hWnd)", {"TwentyFiveCharacterC", hex(0)})};
     },
     ">FindWindow", 1411},
    {"FindWindowOfAClassNameWithoutANul",
     [](qv::TraceControlRecord& r) { return find_window(r, std::string(1024, 'B')); },
     0,
     [] {
         // The item has no NUL in its 1024 bytes, so reading the name must stop at the end of the
         // item. The shown part is still the first 20 characters, and the search fails as for an
         // unknown class.
         return std::vector<std::string>{line("FindWindow", {kPreCall}),
                                         line(">FindWindow           (Class/hWnd)", {std::string(20, 'B'), hex(0)})};
     },
     ">FindWindow", 1411},
    {"FindWindowOfAnyClassWithoutTheTitleShowsTwentyBlanks",
     [](qv::TraceControlRecord& r) { return find_window(r, ""); },
     0,
     [] {
         // No window is created in this row, so nothing carries the title "x". The search fails
         // with error 0 and not 1411, which separates a missing window from a missing class.
         return std::vector<std::string>{line("FindWindow", {kPreCall}),
                                         line(">FindWindow           (Class/hWnd)", {"", hex(0)})};
     },
     ">FindWindow", 0},
    {"EnumWindowsShowsTheLParamTheCallbackWrote",
     [](qv::TraceControlRecord& r) {
         // Without a window the callback would not run and the trace would show 5 instead of
         // 0x00AB00CD.
         make_window();
         return enum_windows(r, answer_in_lparam);
     },
     1,
     [] {
         return std::vector<std::string>{line("EnumWindows", {kPreCall}),
                                         line("EnumWindows               (lParam)", {hex(0x00AB00CD)})};
     },
     nullptr, 0},
    {"EnumWindowsStoppedByTheCallbackCapturesItsError",
     [](qv::TraceControlRecord& r) {
         // The window is what gets the callback called at all. Without it nothing would stop the
         // enumeration or set error 13.
         make_window();
         return enum_windows(r, stop_with_error);
     },
     0,
     [] {
         return std::vector<std::string>{line("EnumWindows", {kPreCall}),
                                         line(">EnumWindows              (lParam)", {hex(5)})};
     },
     ">EnumWindows", 13},
    {"EnumChildWindowsShowsNoValue",
     [](qv::TraceControlRecord& r) {
         // The child of g_parent gives the callback something to run for. With a childless parent
         // the item would stay 5 and enum_children would answer -2.
         make_family();
         return enum_children(r, static_cast<int32_t>(g_parent));
     },
     1, [] { return std::vector<std::string>{line("EnumChildWindows", {kPreCall}), line("EnumChildWindows")}; },
     nullptr, 0},
    {"EnumChildWindowsOfADeadWindowWritesTheErrorLineAlone",
     [](qv::TraceControlRecord& r) {
         // Spelled out instead of using enum_children, because the callback does not run for a
         // dead parent. That helper would see the item still at 5 and return -2, hiding the
         // entry's own result of 0.
         int32_t proc = static_cast<int32_t>(qvplat::enum_procedure_token(answer_in_lparam)), param = 5;
         int32_t parent = kDead, result = -1;
         qv::entry::QX_ENUMCHILDWINDOWS(&r, &parent, &proc, &param, &result);
         return result;
     },
     0, [] { return std::vector<std::string>{line("EnumChildWindows", {kPreCall})}; }, ">EnumChildWindows", 1400},
    {"GetParentShowsChildAndParent",
     [](qv::TraceControlRecord& r) {
         make_family();
         return window_call(r, qv::entry::QX_GETPARENT, g_window) == w32(g_parent) ? 1 : 0;
     },
     1,
     [] {
         return std::vector<std::string>{line("GetParent", {kPreCall}),
                                         line("GetParent           (Child/Parent)", {hex(g_window), hex(g_parent)})};
     },
     nullptr, 0},
    {"GetParentOfATopLevelWindowShowsTheWindowAlone",
     [](qv::TraceControlRecord& r) { return window_call(r, qv::entry::QX_GETPARENT, make_window()); },
     0,
     [] {
         // A null answer counts as a failure here even though the call set no error, so the line
         // gets its '>' and the stored code is 0. With no parent to show, the label and the values
         // shrink to the window.
         return std::vector<std::string>{line("GetParent", {kPreCall}),
                                         line(">GetParent             (hWndChild)", {hex(g_window)})};
     },
     ">GetParent", 0},
    {"GetWindowShowsWindowCommandAndRelated",
     [](qv::TraceControlRecord& r) {
         make_family();
         return get_window(r, g_parent, GW_CHILD);
     },
     1,
     [] {
         // get_window reported merely that something was found; this checks that it was the child.
         // It can stand here because the lines are produced after the call.
         EXPECT_EQ(g_related, w32(g_window));
         return std::vector<std::string>{
             line("GetWindow", {kPreCall}),
             line("GetWindow              (hWndChild)", {hex(g_parent), hex(GW_CHILD), hex(g_window)})};
     },
     nullptr, 0},
    {"GetWindowOfAWindowWithoutChildren",
     [](qv::TraceControlRecord& r) { return get_window(r, make_window(), GW_CHILD); },
     0,
     [] {
         // Both outcomes print the same three values, window, command and related window, but
         // under different labels. The two texts have to be kept separately and cannot be derived
         // from one another by adding the '>'.
         return std::vector<std::string>{
             line("GetWindow", {kPreCall}),
             line(">GetWindow    (hWndMDI/uCmd/Child)", {hex(g_window), hex(GW_CHILD), hex(0)})};
     },
     ">GetWindow", 0},
    {"GetDesktopWindowShowsTheDesktop",
     [](qv::TraceControlRecord& r) {
         return result_only_call(r, qv::entry::QX_GETDESKTOPWINDOW) == w32(GetDesktopWindow()) ? 1 : 0;
     },
     1,
     [] {
         return std::vector<std::string>{line("GetDesktopWindow", {kPreCall}),
                                         line("GetDesktopWindow            (hWnd)", {hex(GetDesktopWindow())})};
     },
     nullptr, 0},
    {"GetForegroundWindowShowsTheWindow",
     [](qv::TraceControlRecord& r) {
         // The foreground window is set explicitly because a test starts with none, which is what
         // the next row relies on. In that row the failure writes no line of its own, so the
         // pre-call line stands alone.
         SetForegroundWindow(make_window(WS_POPUP | WS_VISIBLE));
         return result_only_call(r, qv::entry::QX_GETFOREGROUNDWINDOW) == w32(g_window) ? 1 : 0;
     },
     1,
     [] {
         return std::vector<std::string>{line("GetForegroundWindow", {kPreCall}),
                                         line("GetForegroundWindow         (hWnd)", {hex(g_window)})};
     },
     nullptr, 0},
    {"GetForegroundWindowWithNoneWritesTheErrorLineAlone",
     [](qv::TraceControlRecord& r) { return result_only_call(r, qv::entry::QX_GETFOREGROUNDWINDOW); },
     0, [] { return std::vector<std::string>{line("GetForegroundWindow", {kPreCall})}; }, ">GetForegroundWindow", 0},
    {"GetWindowThreadProcessIdShowsAllThree",
     [](qv::TraceControlRecord& r) {
         int32_t h = w32(make_window()), process = 0;
         // Both identifiers start at 0, so nonzero values afterwards prove that the entry stored
         // them. They vary from run to run, which is why the row returns 1 or 0.
         g_related = 0;
         qv::entry::QX_GETWINDOWTHREADPROCESSID(&r, &h, &process, &g_related);
         // g_parent holds no window here: it is borrowed to carry the process identifier to the
         // lines lambda.
         g_parent = static_cast<HWND>(process);
         return process != 0 && g_related != 0 ? 1 : 0;
     },
     1,
     [] {
         // The second line shortens the function name to "ProcID". With the three-part label that
         // makes 34 characters, the same width as the FindWindow lines; the pre-call line uses the
         // longer form.
         return std::vector<std::string>{
             line("GetWindowThreadProcessID", {kPreCall}),
             line("GetWindowThreadProcID (hW/pID/tID)", {hex(g_window), hex(g_parent), hex(g_related)})};
     },
     nullptr, 0},
    {"IsChildOfAnotherWindowIsNoFailure",
     [](qv::TraceControlRecord& r) {
         make_family();
         // g_other has no children, so the answer is 0. That is a valid answer and not an error,
         // so the line has no '>' and nothing is stored.
         int32_t parent = w32(g_other), child = w32(g_window), result = -1;
         qv::entry::QX_ISCHILD(&r, &parent, &child, &result);
         return result;
     },
     0,
     [] {
         return std::vector<std::string>{
             line("IsChild", {kPreCall}),
             line("IsChild        (hParent/hWnd/BOOL)", {hex(g_other), hex(g_window), num(0)})};
     },
     nullptr, 0},
    {"IsWindowEnabledOfADisabledWindowCapturesNothing",
     [](qv::TraceControlRecord& r) {
         EnableWindow(make_window(), 0);
         return window_call(r, qv::entry::QX_ISWINDOWENABLED, g_window);
     },
     0,
     [] {
         // The zero answer gets a '>' line, yet no failure is stored. IsWindowVisible differs: its
         // zero is traced with the plain line. A change that unifies the two would break one of
         // the rows.
         return std::vector<std::string>{line("IsWindowEnabled", {kPreCall}),
                                         line(">IsWindowEnabled       (hWnd/Bool)", {hex(g_window), num(0)})};
     },
     nullptr, 0},
    {"IsWindowEnabledOfAnEnabledWindow",
     [](qv::TraceControlRecord& r) { return window_call(r, qv::entry::QX_ISWINDOWENABLED, make_window()) != 0; },
     1,
     [] {
         return std::vector<std::string>{line("IsWindowEnabled", {kPreCall}),
                                         line("IsWindowEnabled        (hWnd/Bool)", {hex(g_window), num(1)})};
     },
     nullptr, 0},
    {"IsWindowVisibleOfAHiddenWindowIsNoFailure",
     [](qv::TraceControlRecord& r) { return window_call(r, qv::entry::QX_ISWINDOWVISIBLE, make_window()); },
     0,
     [] {
         return std::vector<std::string>{line("IsWindowVisible", {kPreCall}),
                                         line("IsWindowVisible        (hWnd/Bool)", {hex(g_window), num(0)})};
     },
     nullptr, 0},
    {"SetActiveWindowShowsThePreviousWindow",
     [](qv::TraceControlRecord& r) {
         make_family();
         // Activating g_parent first gives the traced call a previous window to report. Without it
         // the answer would be 0, which the next row shows being traced as a failure.
         SetActiveWindow(g_parent);
         return window_call(r, qv::entry::QX_SETACTIVEWINDOW, g_other) == w32(g_parent) ? 1 : 0;
     },
     1,
     [] {
         return std::vector<std::string>{line("SetActiveWindow", {kPreCall}),
                                         line("SetActiveWindow    (hWnd/hPrevWnd)", {hex(g_other), hex(g_parent)})};
     },
     nullptr, 0},
    {"SetActiveWindowWithNonePreviouslyActive",
     [](qv::TraceControlRecord& r) { return window_call(r, qv::entry::QX_SETACTIVEWINDOW, make_window()); },
     0,
     [] {
         return std::vector<std::string>{line("SetActiveWindow", {kPreCall}),
                                         line(">SetActiveWindow   (hWnd/hPrevWnd)", {hex(g_window), hex(0)})};
     },
     ">SetActiveWindow", 0},
    {"GetClientRectShowsTheWindowAndTheArea",
     [](qv::TraceControlRecord& r) { return record_call(r, qv::entry::QX_GETCLIENTRECT, w32(frameless()), g_rect); },
     1,
     [] {
         // Client coordinates start at the window's own corner, so the position (5, 6) does not
         // appear and the last two values equal the size.
         return std::vector<std::string>{
             line("GetClientRect", {kPreCall}),
             line("GetClientRect     (hWnd/X/Y/cX/cY)", {hex(g_window), num(0), num(0), num(300), num(200)})};
     },
     nullptr, 0},
    {"GetClientRectOfADeadWindowShowsTheHandle",
     [](qv::TraceControlRecord& r) { return record_call(r, qv::entry::QX_GETCLIENTRECT, kDead, g_rect); },
     0,
     [] {
         // A failed call has no rectangle to show, so the line is reduced to the handle. 1400 is
         // the Win32 code for an invalid window handle; the other rows that use kDead and store a
         // failure expect it too.
         return std::vector<std::string>{line("GetClientRect", {kPreCall}),
                                         line(">GetClientRect              (hWnd)", {hex(kDead)})};
     },
     ">GetClientRect", 1400},
    {"GetWindowRectShowsTheRectangleThenTheWindow",
     [](qv::TraceControlRecord& r) { return record_call(r, qv::entry::QX_GETWINDOWRECT, w32(frameless()), g_rect); },
     1,
     [] {
         // Screen coordinates this time: 5 and 6, then the edges 305 and 206. The columns labelled
         // cX and cY hold these edges and not the size 300 by 200. The handle comes last, where
         // GetClientRect puts it first.
         return std::vector<std::string>{
             line("GetWindowRect", {kPreCall}),
             line("GetWindowRect     (X/Y/cX/cY/hWnd)", {num(5), num(6), num(305), num(206), hex(g_window)})};
     },
     nullptr, 0},
    {"GetWindowRectOfADeadWindowShowsTheHandleFirst",
     [](qv::TraceControlRecord& r) { return record_call(r, qv::entry::QX_GETWINDOWRECT, kDead, g_rect); },
     0,
     [] {
         return std::vector<std::string>{line("GetWindowRect", {kPreCall}),
                                         line(">GetWindowRect              (hWnd)", {hex(kDead)})};
     },
     ">GetWindowRect", 1400},
    {"GetWindowPlacementWritesTwoLines",
     [](qv::TraceControlRecord& r) {
         make_window();
         g_placement = placement();
         SetWindowPlacement(g_window, &g_placement);
         // Cleared after it has been applied to the window, so the numbers found later must come
         // from the entry and not from the setup. Clearing also wipes the length, which is set
         // again before the call.
         g_placement = WINDOWPLACEMENT{};
         g_placement.length.set(sizeof g_placement);
         return record_call(r, qv::entry::QX_GETWINDOWPLACEMENT, w32(g_window), &g_placement);
     },
     1,
     [] {
         // The minimized and maximized points, the flags and the show command are taken from the
         // returned record, so this row checks that the trace agrees with the record. The normal
         // rectangle is held to fixed numbers, and the check of 110 rules out a record that stayed
         // empty.
         const WINDOWPLACEMENT& p = g_placement;
         EXPECT_EQ(p.rcNormalPosition.right.get(), 110);
         return std::vector<std::string>{
             line("GetWindowPlacement", {kPreCall}),
             line("GetWindowPlacement (xyMin/xyMax/F)",
                  {num(p.ptMinPosition.x.get()), num(p.ptMinPosition.y.get()), num(p.ptMaxPosition.x.get()),
                   num(p.ptMaxPosition.y.get()), num(p.flags.get())}),
             line("GetWindowPlacement (x/y/Cx/Cy/Sho)", {num(10), num(20), num(110), num(220), num(p.showCmd.get())})};
     },
     nullptr, 0},
    {"GetWindowPlacementOfADeadWindowWritesTheErrorLineAlone",
     [](qv::TraceControlRecord& r) {
         g_placement = WINDOWPLACEMENT{};
         g_placement.length.set(sizeof g_placement);
         return record_call(r, qv::entry::QX_GETWINDOWPLACEMENT, kDead, &g_placement);
     },
     0, [] { return std::vector<std::string>{line("GetWindowPlacement", {kPreCall})}; }, ">GetWindowPlacement", 1400},
    {"ScreenToClientKeepsTheScreenPointBesideTheConvertedOne",
     [](qv::TraceControlRecord& r) {
         int32_t point[2] = {15, 27};
         int32_t result = record_call(r, qv::entry::QX_SCREENTOCLIENT, w32(frameless()), point);
         // The window's corner is at (5, 6), so (15, 27) becomes 15 - 5 = 10 and 27 - 6 = 21. The
         // answer -2 marks a point that was not converted in place.
         return point[0] == 10 && point[1] == 21 ? result : -2;
     },
     1,
     [] {
         // The conversion overwrites the item, so the entry has to keep the screen point from
         // before the call to print both pairs.
         return std::vector<std::string>{line("ScreenToClient", {kPreCall}),
                                         line("ScreenToClient       (sx/sy/cx/cy)", {num(15), num(27), num(10), num(21)})};
     },
     nullptr, 0},
    {"ScreenToClientOfADeadWindow",
     [](qv::TraceControlRecord& r) {
         int32_t point[2] = {15, 27};
         return record_call(r, qv::entry::QX_SCREENTOCLIENT, kDead, point);
     },
     0,
     [] {
         // A failed conversion leaves the point as it was, so the same pair appears twice.
         return std::vector<std::string>{line("ScreenToClient", {kPreCall}),
                                         line(">ScreenToClient      (sx/sy/cx/cy)", {num(15), num(27), num(15), num(27)})};
     },
     ">ScreenToClient", 1400},
    {"MoveWindowShowsTheArguments",
     [](qv::TraceControlRecord& r) { return move_window(r, w32(make_window())); },
     1,
     [] {
         return std::vector<std::string>{
             line("MoveWindow", {kPreCall}),
             line("MoveWindow        (hWnd/x/y/cx/cy)", {hex(g_window), num(-3), num(4), num(50), num(60)})};
     },
     nullptr, 0},
    {"MoveWindowOfADeadWindow",
     [](qv::TraceControlRecord& r) { return move_window(r, kDead); },
     0,
     [] {
         return std::vector<std::string>{
             line("MoveWindow", {kPreCall}),
             line(">MoveWindow       (hWnd/x/y/cx/cy)", {hex(kDead), num(-3), num(4), num(50), num(60)})};
     },
     ">MoveWindow", 1400},
    {"CountedMoveWindowAsTheFirstCallWritesNothing",
     [](qv::TraceControlRecord&) {
         // This entry takes no trace record, so the lambda's parameter stays unnamed. With no
         // traced call before it, the move succeeds and no line is written.
         int32_t h = w32(make_window()), x = 1, y = 2, cx = 3, cy = 4, repaint = 0, result = -1;
         qv::entry::QK_MOVEWINDOW(&h, &x, &y, &cx, &cy, &repaint, &result);
         return result;
     },
     1, [] { return std::vector<std::string>{}; }, nullptr, 0},
    {"CountedMoveWindowAfterATracedCallWritesItsLineAlone",
     [](qv::TraceControlRecord& r) {
         // The traced call has to come first: it is what separates this row from the one above,
         // where the same entry writes nothing. The repeated call uses g_window, already set by
         // frameless().
         record_call(r, qv::entry::QX_GETCLIENTRECT, w32(frameless()), g_rect);
         int32_t h = w32(g_window), x = 1, y = 2, cx = 3, cy = 4, repaint = 0, result = -1;
         qv::entry::QK_MOVEWINDOW(&h, &x, &y, &cx, &cy, &repaint, &result);
         return result;
     },
     1,
     [] {
         // The counted entry adds one line and no pre-call line, so the list has three lines for
         // two calls.
         return std::vector<std::string>{
             line("GetClientRect", {kPreCall}),
             line("GetClientRect     (hWnd/X/Y/cX/cY)", {hex(g_window), num(0), num(0), num(300), num(200)}),
             line("MoveWindow        (hWnd/x/y/cx/cy)", {hex(g_window), num(1), num(2), num(3), num(4)})};
     },
     nullptr, 0},
    {"ScrollWindowWritesBothLinesBeforeTheCall",
     [](qv::TraceControlRecord& r) { return scroll_window(r, w32(make_window())); },
     1, [] { return std::vector<std::string>{line("ScrollWindow", {kPreCall}), line("ScrollWindow")}; }, nullptr, 0},
    {"ScrollWindowOfADeadWindow",
     [](qv::TraceControlRecord& r) { return scroll_window(r, kDead); },
     0, [] { return std::vector<std::string>{line("ScrollWindow", {kPreCall}), line("ScrollWindow")}; },
     ">ScrollWindow", 1400},
    {"InvalidateRectOfTheWholeAreaShowsTheWindow",
     [](qv::TraceControlRecord& r) {
         // A null rectangle marks the whole client area for repainting. The erase flag has no
         // column in the trace.
         int32_t h = w32(make_window()), erase = 1, result = -1;
         qv::entry::QX_INVALIDATERECT(&r, &h, nullptr, &erase, &result);
         return result;
     },
     1,
     [] {
         return std::vector<std::string>{line("InvalidateRect", {kPreCall}),
                                         line("InvalidateRect              (hWnd)", {hex(g_window)})};
     },
     nullptr, 0},
    {"InvalidateRectOfADeadWindow",
     [](qv::TraceControlRecord& r) {
         int32_t h = kDead, erase = 1, result = -1;
         qv::entry::QX_INVALIDATERECT(&r, &h, nullptr, &erase, &result);
         return result;
     },
     0,
     [] {
         return std::vector<std::string>{line("InvalidateRect", {kPreCall}),
                                         line(">InvalidateRect             (hWnd)", {hex(kDead)})};
     },
     ">InvalidateRect", 1400},
    {"GetActiveWindowShowsTheWindow",
     [](qv::TraceControlRecord& r) {
         SetActiveWindow(make_window());
         return result_only_call(r, qv::entry::QX_GETACTIVEWINDOW) == static_cast<int32_t>(g_window) ? 1 : 0;
     },
     1,
     [] {
         return std::vector<std::string>{line("GetActiveWindow", {kPreCall}),
                                         line("GetActiveWindow             (hWnd)", {hex(g_window)})};
     },
     nullptr, 0},
    {"GetActiveWindowWithNoneActive",
     [](qv::TraceControlRecord& r) { return result_only_call(r, qv::entry::QX_GETACTIVEWINDOW); },
     0,
     [] {
         // Here the failure line is written with a zero handle. GetForegroundWindow, which also
         // answers with a window or none, writes no such line.
         return std::vector<std::string>{line("GetActiveWindow", {kPreCall}),
                                         line(">GetActiveWindow            (hWnd)", {hex(0)})};
     },
     ">GetActiveWindow", 0},
    {"GetFocusShowsTheWindow",
     [](qv::TraceControlRecord& r) {
         make_family();
         SetFocus(g_window);
         return result_only_call(r, qv::entry::QX_GETFOCUS) == static_cast<int32_t>(g_window) ? 1 : 0;
     },
     1,
     [] {
         return std::vector<std::string>{line("GetFocus", {kPreCall}),
                                         line("GetFocus                    (hWnd)", {hex(g_window)})};
     },
     nullptr, 0},
    {"GetFocusWithNoFocusWindow",
     [](qv::TraceControlRecord& r) { return result_only_call(r, qv::entry::QX_GETFOCUS); },
     0,
     [] {
         return std::vector<std::string>{line("GetFocus", {kPreCall}),
                                         line(">GetFocus                   (hWnd)", {hex(0)})};
     },
     ">GetFocus", 0},
    {"SetTimerOnAWindow",
     [](qv::TraceControlRecord& r) {
         int32_t h = static_cast<int32_t>(make_window()), id = 7, ms = 250, result = -1;
         qv::entry::QX_SETTIMER(&r, &h, &id, &ms, nullptr, &result);
         return result;
     },
     7,
     [] {
         // The 7 appears twice: the requested identifier in decimal and the returned timer
         // identifier in hexadecimal. The row's result of 7 is that returned value.
         return std::vector<std::string>{
             line("SetTimer", {kPreCall}),
             line("SetTimer (hWnd/idEvent/Ms/TimerID)", {hex(g_window), num(7), num(250), hex(7)})};
     },
     nullptr, 0},
    {"SetTimerOnADeadWindow",
     [](qv::TraceControlRecord& r) {
         int32_t h = kDead, id = 7, ms = 250, result = -1;
         qv::entry::QX_SETTIMER(&r, &h, &id, &ms, nullptr, &result);
         return result;
     },
     0,
     [] {
         // The failure line stops after the identifier and leaves out the interval and the timer.
         return std::vector<std::string>{line("SetTimer", {kPreCall}),
                                         line(">SetTimer           (hWnd/idEvent)", {hex(kDead), num(7)})};
     },
     ">SetTimer", 1400},
    {"SetWindowPosWritesTwoLines",
     [](qv::TraceControlRecord& r) {
         int32_t h = static_cast<int32_t>(make_window()), after = 0, x = 3, y = -4, cx = 50, cy = 60;
         int32_t flags = SWP_NOZORDER, result = -1;
         qv::entry::QX_SETWINDOWPOS(&r, &h, &after, &x, &y, &cx, &cy, &flags, &result);
         return result;
     },
     1,
     [] {
         // A success writes two lines, and the second starts with blanks where the function name
         // would be. With SWP_NOZORDER the insert-after window is ignored, but its 0 is still
         // shown.
         return std::vector<std::string>{
             line("SetWindowPos", {kPreCall}),
             line("SetWindowPos   (hWnd/hAfter/Flags)", {hex(g_window), hex(0), hex(SWP_NOZORDER)}),
             line("          (xPos/yPos/Width/Height)", {num(3), num(-4), num(50), num(60)})};
     },
     nullptr, 0},
    {"SetWindowPosFailsWithoutValues",
     [](qv::TraceControlRecord& r) {
         int32_t h = kDead, after = 0, x = 3, y = 4, cx = 50, cy = 60, flags = 0, result = -1;
         qv::entry::QX_SETWINDOWPOS(&r, &h, &after, &x, &y, &cx, &cy, &flags, &result);
         return result;
     },
     0,
     [] {
         // On failure neither of the argument lines appears. The stored function name carries the
         // label of the first one instead, so the text in the next column is longer than the bare
         // name other rows expect.
         return std::vector<std::string>{line("SetWindowPos", {kPreCall})};
     },
     ">SetWindowPos  (hWnd/hAfter/Flags)", 1400},
    {"UnregisterClassCutsTheNameTo15",
     [](qv::TraceControlRecord& r) {
         register_long_class();
         char name[] = "WrapperLineClass18";
         int32_t instance = 0, result = -1;
         qv::entry::QX_UNREGISTERCLASS(&r, name, &instance, &result);
         return result;
     },
     1,
     [] {
         // The cut to 15 characters affects the trace alone: "WrapperLineClass18" loses "s18". The
         // class is still removed under its full name, or the result would not be 1.
         return std::vector<std::string>{line("UnregisterClass", {kPreCall}),
                                         line("UnregisterClass      (hInst/Class)", {hex(0), "WrapperLineClas"})};
     },
     nullptr, 0},
    {"UnregisterClassOfAnUnknownName",
     [](qv::TraceControlRecord& r) {
         // The bytes after the inner NUL check that the name ends there; "tail" must not reach the
         // trace.
         char name[] = "Nope\0tail";
         int32_t instance = 0x400000, result = -1;
         qv::entry::QX_UNREGISTERCLASS(&r, name, &instance, &result);
         return result;
     },
     0,
     [] {
         return std::vector<std::string>{line("UnregisterClass", {kPreCall}),
                                         line(">UnregisterClass     (hInst/Class)", {hex(0x400000), "Nope"})};
     },
     ">UnregisterClass", 1411},
    {"SetFocusShowsTheWindowThatHadIt",
     [](qv::TraceControlRecord& r) {
         make_family();
         SetFocus(g_parent);
         return set_focus(r, static_cast<int32_t>(g_other)) == static_cast<int32_t>(g_parent) ? 1 : 0;
     },
     1,
     [] {
         return std::vector<std::string>{line("SetFocus", {kPreCall}),
                                         line("SetFocus           (hWnd/hPrevWnd)", {hex(g_other), hex(g_parent)})};
     },
     nullptr, 0},
    {"SetFocusOnADeadWindow",
     [](qv::TraceControlRecord& r) { return set_focus(r, kDead); },
     0,
     [] {
         // Unlike SetParent, a failed SetFocus keeps the label and the column for the previous
         // window, which then shows 0.
         return std::vector<std::string>{line("SetFocus", {kPreCall}),
                                         line(">SetFocus          (hWnd/hPrevWnd)", {hex(kDead), hex(0)})};
     },
     ">SetFocus", 1400},
    {"SetParentShowsThePreviousParent",
     [](qv::TraceControlRecord& r) {
         make_family();
         return set_parent(r, static_cast<int32_t>(g_window), static_cast<int32_t>(g_other)) ==
                        static_cast<int32_t>(g_parent)
                    ? 1
                    : 0;
     },
     1,
     [] {
         return std::vector<std::string>{
             line("SetParent", {kPreCall}),
             line("SetParent   (hWnd/NewParent/hPrev)", {hex(g_window), hex(g_other), hex(g_parent)})};
     },
     nullptr, 0},
    {"SetParentOfADeadWindow",
     [](qv::TraceControlRecord& r) { return set_parent(r, kDead, 0); },
     0,
     [] {
         return std::vector<std::string>{line("SetParent", {kPreCall}),
                                         line(">SetParent        (hWnd/NewParent)", {hex(kDead), hex(0)})};
     },
     ">SetParent", 1400},
    {"SetScrollPosNamesTheBarBeforeTheCall",
     [](qv::TraceControlRecord& r) { return set_scroll_pos(r, SB_VERT, 5); },
     5,
     [] {
         // The line is written before the call, so it shows the requested position 30 and the
         // redraw flag. The old position 5 appears nowhere in it and is checked through the
         // result.
         return std::vector<std::string>{line("SetScrollPos", {kPreCall}),
                                         line("SetScrollPos", {"Vertical", num(30), num(1)})};
     },
     nullptr, 0},
    {"SetScrollPosOfAnUnknownBar",
     [](qv::TraceControlRecord& r) { return set_scroll_pos(r, 7, 5); },
     0,
     [] {
         // 7 is none of the bar constants, so the name column falls back to a fixed word. The line
         // still has no '>', as it was written before the call failed with 87, the Win32 code for
         // an invalid parameter.
         return std::vector<std::string>{line("SetScrollPos", {kPreCall}),
                                         line("SetScrollPos", {"UNKNOWN!", num(30), num(1)})};
     },
     ">SetScrollPos", 87},
    {"SetScrollRangeShowsTheRedrawFlagInHexadecimal",
     [](qv::TraceControlRecord& r) {
         int32_t h = static_cast<int32_t>(make_window(WS_POPUP | WS_HSCROLL)), bar = SB_HORZ, low = -5, high = 50;
         int32_t redraw = 1, result = -1;
         qv::entry::QX_SETSCROLLRANGE(&r, &h, &bar, &low, &high, &redraw, &result);
         return result;
     },
     1,
     [] {
         // The last column is hexadecimal, while SetScrollPos prints the same kind of flag in
         // decimal. With a value of 1 the difference lies in the formatting alone.
         return std::vector<std::string>{line("SetScrollRange", {kPreCall}),
                                         line("SetScrollRange", {"Horizontal", num(-5), num(50), hex(1)})};
     },
     nullptr, 0},
    {"SetScrollRangeOfBothBarsOnADeadWindow",
     [](qv::TraceControlRecord& r) {
         int32_t h = kDead, bar = SB_BOTH, low = 0, high = 9, redraw = 0, result = -1;
         qv::entry::QX_SETSCROLLRANGE(&r, &h, &bar, &low, &high, &redraw, &result);
         return result;
     },
     0,
     [] {
         return std::vector<std::string>{line("SetScrollRange", {kPreCall}),
                                         line("SetScrollRange", {"BOTH", num(0), num(9), hex(0)})};
     },
     ">SetScrollRange", 1400},
    {"SetWindowPlacementShowsTheRecordBeforeTheCall",
     [](qv::TraceControlRecord& r) { return set_placement(r, static_cast<int32_t>(make_window())); },
     1,
     [] { return placement_lines(); },
     nullptr, 0},
    {"SetWindowPlacementOfADeadWindow",
     [](qv::TraceControlRecord& r) { return set_placement(r, kDead); },
     0,
     [] { return placement_lines(); },
     ">SetWindowPlacement", 1400},
    {"ShowWindowShowsTheCommand",
     [](qv::TraceControlRecord& r) {
         int32_t h = static_cast<int32_t>(make_window()), command = SW_SHOW, result = -1;
         qv::entry::QX_SHOWWINDOW(&r, &h, &command, &result);
         return result;
     },
     0,  // it was hidden
     [] {
         return std::vector<std::string>{line("ShowWindow", {kPreCall}),
                                         line("ShowWindow         (hWnd/nCmdShow)", {hex(g_window), num(SW_SHOW)})};
     },
     nullptr, 0},
    {"ShowWindowOfADeadWindowIsNoFailure",
     [](qv::TraceControlRecord& r) {
         // The call returns whether the window was visible before, so 0 is also the normal answer
         // for a hidden window. A dead handle gives the same 0, and the entry traces it as a
         // normal call with nothing stored.
         int32_t h = kDead, command = SW_HIDE, result = -1;
         qv::entry::QX_SHOWWINDOW(&r, &h, &command, &result);
         return result;
     },
     0,
     [] {
         return std::vector<std::string>{line("ShowWindow", {kPreCall}),
                                         line("ShowWindow         (hWnd/nCmdShow)", {hex(kDead), num(SW_HIDE)})};
     },
     nullptr, 0},
    {"UpdateWindowShowsTheWindow",
     [](qv::TraceControlRecord& r) {
         return one_window_call(r, qv::entry::QX_UPDATEWINDOW, static_cast<int32_t>(make_window()));
     },
     1,
     [] {
         return std::vector<std::string>{line("UpdateWindow", {kPreCall}),
                                         line("UpdateWindow                (hWnd)", {hex(g_window)})};
     },
     nullptr, 0},
    {"UpdateWindowOfADeadWindow",
     [](qv::TraceControlRecord& r) { return one_window_call(r, qv::entry::QX_UPDATEWINDOW, kDead); },
     0,
     [] {
         return std::vector<std::string>{line("UpdateWindow", {kPreCall}),
                                         line(">UpdateWindow               (hWnd)", {hex(kDead)})};
     },
     ">UpdateWindow", 1400},
    {"ValidateRectShowsTheWindow",
     [](qv::TraceControlRecord& r) { return validate(r, static_cast<int32_t>(make_window())); },
     1,
     [] {
         return std::vector<std::string>{line("ValidateRect", {kPreCall}),
                                         line("ValidateRect                (hWnd)", {hex(g_window)})};
     },
     nullptr, 0},
    {"ValidateRectOfADeadWindow",
     [](qv::TraceControlRecord& r) { return validate(r, kDead); },
     0,
     [] {
         return std::vector<std::string>{line("ValidateRect", {kPreCall}),
                                         line(">ValidateRect               (hWnd)", {hex(kDead)})};
     },
     ">ValidateRect", 1400},
    {"SystemParametersInfoOfTheWorkArea",
     [](qv::TraceControlRecord& r) { return system_parameters(r, 0x0030 /* SPI_GETWORKAREA */); },
     1,
     [] {
         // The second line repeats the bare name without values. For an unknown action it is
         // missing, and the failure is visible only in the stored name and error 87.
         return std::vector<std::string>{line("SystemParametersInfo", {kPreCall}), line("SystemParametersInfo")};
     },
     nullptr, 0},
    {"SystemParametersInfoOfAnUnknownAction",
     [](qv::TraceControlRecord& r) { return system_parameters(r, 0x7FFF); },
     0,
     [] { return std::vector<std::string>{line("SystemParametersInfo", {kPreCall})}; },
     ">SystemParametersInfo", 87},
    {"WaitMessageWithAMessageWaitingWritesThePreCallLineAlone",
     [](qv::TraceControlRecord& r) {
         // The message has to be queued before the wait, because WaitMessage returns once there is
         // input to take. With an empty queue this row would not test a normal return.
         PostMessageA(make_window(), WM_USER, 0, 0);
         int32_t result = -1;
         qv::entry::QX_WAITMESSAGE(&r, &result);
         return result;
     },
     1,
     [] { return std::vector<std::string>{line("WaitMessage", {kPreCall})}; },
     nullptr, 0},
    {"TrackMouseEventIsUnavailable",
     [](qv::TraceControlRecord& r) {
         // The record stays zeroed because its content does not matter to the expected outcome: a
         // fixed text, a result of 0 and no stored failure.
         char record[16] = {};
         int32_t result = -1;
         qv::entry::QX_TRACKMOUSEEVENT(&r, record, &result);
         return result;
     },
     0,
     [] {
         return std::vector<std::string>{line("TrackMouseEvent", {kPreCall}), line("TrackMouseEvent  Unavailable")};
     },
     nullptr, 0},
};

// A class of its own gives these rows their own suite name, separate from other suites that may
// build on the same base.
class WindowFunctionLines : public WrapperLinesTest {};

// One body runs for each row of the table, so a new case needs a new row and no new test function.
TEST_P(WindowFunctionLines, LineByLine) { check(GetParam()); }

// The row's name becomes the last part of the test's name, as in
// Wrappers/WindowFunctionLines.LineByLine/GetFocusShowsTheWindow. GoogleTest requires these names
// to be unique within the suite and made of letters, digits and underscores, so a new row must
// follow that.
INSTANTIATE_TEST_SUITE_P(Wrappers, WindowFunctionLines, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qvtest
