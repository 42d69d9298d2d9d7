// The user-interface call layer's trace lines column by column, for the
// entries whose lines follow fixed rules: window procedures that trace only
// their pre-call line (or nothing), enabling and geometry, carets, key
// states, the cursor, capture, timers, beeps and metrics, class values,
// button states, common-control start-up, message boxes, menus, drawing,
// GDI objects, scroll bars, the paint-mode entries, WinHelp and the print
// job's failure lines. Each case gives the lines the entry must write at
// trace level 2 and the error line of a captured failure.
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "qvplat/common_dialogs.h"
#include "qvplat/controls.h"
#include "qvplat/gdi.h"
#include "qvplat/home.h"
#include "qvplat/memory.h"
#include "qvplat/menu.h"
#include "qvplat/scripted_user.h"
#include "qvplat/shell_ui.h"
#include "qvplat/window.h"
#include "runtime/common/api_control_block.h"
#include "runtime/syscall/api.h"
#include "runtime/uicall/class_entries.h"
#include "runtime/uicall/common_dialog_entries.h"
#include "runtime/uicall/dialog_entries.h"
#include "runtime/uicall/drawing_entries.h"
#include "runtime/uicall/gdi_entries.h"
#include "runtime/uicall/geometry_entries.h"
#include "runtime/uicall/input_entries.h"
#include "runtime/uicall/menu_entries.h"
#include "runtime/uicall/messages.h"
#include "runtime/uicall/print_entries.h"
#include "runtime/uicall/window_entries.h"
#include "dialog_template.h"
#include "wrapper_lines.h"

namespace qvtest {
namespace {

using namespace win;

// These globals carry values from a row's call lambda to its expected-lines lambda. Both are
// written without captures, so handles and records that are known only after the call have to pass
// through here. A row sets the ones it reads back, because an earlier row may have left other
// values. g_window holds the window or dialog most recently made by the helpers, or one that a row
// stores itself.
HWND g_window = 0;
// Holds whichever 32-bit value a row needs to show again: a menu or brush handle, the previous
// parent, a whole key state or a count of bytes written. Some rows pass its address straight to
// the entry, so what the call leaves in it is what the expected line prints.
int32_t g_handle = 0;
// Passed by address as the rectangle item. Rows that set only some sides first assign RECT{},
// since DrawFocusRect's row, for one, leaves 2, 3, 40 and 12 behind. The SetParent row uses only
// the left field, as a spare place for a child window's handle.
RECT g_rect{};
POINT g_point{};
WINDOWPLACEMENT g_placement{};

// Makes a 100 by 80 Static window at the screen origin and remembers it in g_window. The default
// style has no WS_VISIBLE, so rows that need focus or the foreground pass it. Calling this twice
// in one row leaves only the second window in g_window, so the first handle must be saved before
// the second call.
HWND make_window(DWORD style = WS_POPUP) {
    g_window = CreateWindowExA(0, "Static", "x", style, 0, 0, 100, 80, 0, 0, 0, nullptr);
    return g_window;
}

// The entries take handles as 32-bit items by address, so a handle is narrowed into a local
// variable whose address can be passed. Rows cast it back to HWND when they call the platform
// directly.
int32_t w32(HWND h) { return static_cast<int32_t>(h); }

// Answers any message with 7, a value that neither the starting -1 nor a default answer of 0 could
// imitate. A result of 7 therefore shows that CallWindowProc reached this procedure.
LRESULT answer_seven(HWND, UINT, WPARAM, LPARAM) { return 7; }
// Returning 1 for WM_INITDIALOG lets the dialog manager set the initial focus. Returning 0 for
// anything else leaves the message to the default dialog handling, which is what the DefDlgProc
// row measures.
LRESULT plain_dialog(HWND, UINT m, WPARAM, LPARAM) { return m == WM_INITDIALOG ? 1 : 0; }

// Ends the modal dialog with the low word of a WM_COMMAND's wParam, which is the control's
// identifier, so the identifier becomes the dialog's result. A command from control 7 makes the
// modal call return 7. The high word holds the notification code and has to be masked off.
LRESULT ending_dialog(HWND h, UINT m, WPARAM wp, LPARAM) {
    if (m == WM_INITDIALOG) return 1;
    if (m == WM_COMMAND) EndDialog(h, static_cast<intptr_t>(wp & 0xFFFF));
    return 0;
}

// A modal dialog template of 1,052 bytes at (-3, 5), and one of letters
// without any NUL.
std::vector<unsigned char> g_template;

// Runs the modal entry on g_template and returns its result. The template is kept in the global
// because the expected lines read its bytes after the call. The same zero variable serves as
// instance and owner, so the dialog has no owner window. The procedure passes as a 32-bit token.
int32_t modal_dialog(qv::TraceControlRecord& r, bool letters) {
    if (letters) {
        // With the letter A, 0x41, in each byte, any field read from the template is predictable
        // wherever it lies: a four-byte style reads 0x41414141 and a two-byte coordinate reads
        // 0x4141.
        g_template.assign(1052, 'A');
    } else {
        DialogTemplate t(WS_POPUP, -3, 5, 50, 30, "M", 0);
        g_template = t.bytes();
        g_template.resize(1052, 0);
    }
    int32_t zero = 0, proc = static_cast<int32_t>(qvplat::procedure_token(ending_dialog)), param = 0, result = -1;
    qv::entry::QX_DIALOGBOXINDIRECTPARAM(&r, &zero, g_template.data(), &zero, &proc, &param, &result);
    return result;
}

// Makes a modeless dialog without controls, so a search for any control identifier in it fails;
// the rows asking for button 77 and combo box 9 depend on that. It is created without WS_VISIBLE,
// and its handle goes into g_window like that of a plain window.
HWND make_dialog() {
    DialogTemplate t(WS_POPUP, 0, 0, 100, 60, "D", 0);
    g_window = CreateDialogIndirectParamA(0, t.bytes().data(), 0, qvplat::procedure_token(plain_dialog), 0);
    return g_window;
}

// Formats the four edges as they stand. The headings used with it say cx/cy, but the last two
// numbers are the right and bottom edges and not a width and height; the two agree only when left
// and top are 0.
std::string rect_line(std::string_view text, const RECT& r) {
    return line(text, {num(r.left.get()), num(r.top.get()), num(r.right.get()), num(r.bottom.get())});
}

// QX_GETKEYSTATE of `vk` once the thread has taken the first input of a
// person's Ctrl+A: Ctrl going down.
int32_t key_state(qv::TraceControlRecord& r, int32_t vk) {
    // Keyboard input goes to the focus window of the active thread, so a visible window must be
    // active and focused before the scripted key is played. Otherwise the WM_KEYDOWN expected
    // below would have no window to go to.
    SetActiveWindow(make_window(WS_POPUP | WS_VISIBLE));
    SetFocus(g_window);
    std::filesystem::path script = std::filesystem::path(std::getenv("QV_HOME")) / "script";
    // An ofstream creates a file but no directories, so the script folder has to exist first. The
    // unnamed stream on the next line is destroyed at the end of its statement, which flushes and
    // closes the file before the scripted user reads it.
    std::filesystem::create_directories(script);
    std::ofstream(script / "input") << "key Ctrl+A\n";
    // One step only: the state is wanted while Ctrl is down, before the rest of the key
    // combination is played and Ctrl is released again.
    EXPECT_TRUE(qvplat::scripted_user_step());
    MSG m{};
    // GetKeyState reports the state as of the last input message the thread has taken from its
    // queue, not the state of the keyboard at this moment. Without removing the message, Ctrl
    // would still read as up.
    EXPECT_TRUE(PeekMessageA(&m, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message.get(), static_cast<uint32_t>(WM_KEYDOWN));
    // The starting value fits neither row that uses this helper. It is not the 0 expected for a
    // key that is up, and 0x5555 masked with 0xFFFF8080 gives 0, so it cannot pass for a key that
    // is down.
    int32_t result = 0x5555;
    qv::entry::QX_GETKEYSTATE(&r, &vk, &result);
    return result;
}

// A memory device context needs no window and starts with default attributes, among them black
// text. The SetTextColor row relies on that default when it expects an old colour of 0.
int32_t memory_dc() { return static_cast<int32_t>(CreateCompatibleDC(0)); }

// A row holds the test's name, the call, the expected answer, a lambda giving the expected lines,
// and the name and code of the captured failure, or nullptr and 0. The lines come from a lambda
// because many contain handles that exist only after the call. Set-up calls the platform directly,
// not through the QX entries, so it adds no lines of its own. Where a result starts at -1 and 0 or
// 1 is expected, a pass also shows that the entry stored its answer.
const Case kCases[] = {
    // ---- window procedures --------------------------------------------------
    {"DefWindowProcWritesNothingWhenTracing",
     [](qv::TraceControlRecord& r) {
         // Nothing handles WM_USER by default, so the answer is 0. Since the result starts at -1,
         // the 0 must have been stored by the entry even though no line is written.
         int32_t h = w32(make_window()), message = WM_USER, zero = 0, result = -1;
         qv::entry::QX_DEFWINDOWPROC(&r, &h, &message, &zero, &zero, &result);
         return result;
     },
     0, [] { return std::vector<std::string>{}; }, nullptr, 0},
    {"CallWindowProcWritesThePreCallLineOnly",
     [](qv::TraceControlRecord& r) {
         // The entry takes the procedure as a 32-bit item, so the function pointer is first turned
         // into a token. The window's own Static procedure is not involved: the token alone
         // decides who answers.
         int32_t proc = static_cast<int32_t>(qvplat::procedure_token(answer_seven));
         int32_t h = w32(make_window()), message = WM_USER, zero = 0, result = -1;
         qv::entry::QX_CALLWINDOWPROC(&r, &proc, &h, &message, &zero, &zero, &result);
         return result;
     },
     7, [] { return std::vector<std::string>{line("CallWindowProc", {kPreCall})}; }, nullptr, 0},
    {"DefDlgProcWritesThePreCallLineOnly",
     [](qv::TraceControlRecord& r) {
         // The first values from WM_USER upwards are the dialog manager's own messages, such as
         // DM_GETDEFID at WM_USER itself. Adding 100 gets past them, so the message has no meaning
         // to the dialog and is answered with 0.
         int32_t h = w32(make_dialog()), message = WM_USER + 100, zero = 0, result = -1;
         qv::entry::QX_DEFDLGPROC(&r, &h, &message, &zero, &zero, &result);
         return result;
     },
     0, [] { return std::vector<std::string>{line("DefDlgProc", {kPreCall})}; }, nullptr, 0},

    // ---- window state and geometry -----------------------------------------
    {"EnableWindowOnAnEnabledWindowIsNoFailure",
     [](qv::TraceControlRecord& r) {
         // EnableWindow answers whether the window was disabled before, not whether the call
         // worked. Disabling an enabled window therefore gives 0, and the row fixes that this 0
         // leads neither to a line marked with > nor to a captured error.
         int32_t h = w32(make_window()), flag = 0, result = -1;
         qv::entry::QX_ENABLEWINDOW(&r, &h, &flag, &result);
         return result;
     },
     0,
     [] {
         return std::vector<std::string>{line("EnableWindow", {kPreCall}),
                                         line("EnableWindow      (hWnd/Flag/Bool)", {hex(g_window), hex(0), hex(0)})};
     },
     nullptr, 0},
    {"AdjustWindowRectExShowsTheRectangleInAndOut",
     [](qv::TraceControlRecord& r) {
         g_rect = RECT{};
         g_rect.right.set(100);
         g_rect.bottom.set(100);
         // The same zero is passed as the menu flag and the extended style, so only the caption
         // style widens the rectangle. The entry writes the outcome over g_rect, which is why the
         // In line below uses the literal 0, 0, 100, 100 while the Out line reads g_rect.
         int32_t style = static_cast<int32_t>(WS_CAPTION), zero = 0, result = -1;
         qv::entry::QX_ADJUSTWINDOWRECTEX(&r, &g_rect, &style, &zero, &zero, &result);
         return result;
     },
     1,
     [] {
         // The caption enlarges the rectangle upwards, left in the item.
         EXPECT_LT(g_rect.top.get(), 0);
         // Only the direction of the change is checked, because caption and border sizes belong to
         // the platform's metrics. The Out line then repeats the exact numbers found in the item.
         EXPECT_GT(g_rect.bottom.get(), 99);
         return std::vector<std::string>{
             line("AdjustWindowRectEx", {kPreCall}),
             line("AdjustWindowRectEx  In:(x/y/cx/cy)", {num(0), num(0), num(100), num(100)}),
             rect_line("AdjustWindowRectEx Out:(x/y/cx/cy)", g_rect)};
     },
     nullptr, 0},
    {"ClientToScreenShowsBothPoints",
     [](qv::TraceControlRecord& r) {
         // A popup without a border has its client area at the window's own corner, so the offset
         // is exactly the window position: 30 + 10 = 40 and 40 + 20 = 60. The window is created
         // here and not by make_window, which would place it at the origin, where both points
         // would be equal.
         int32_t h = w32(CreateWindowExA(0, "Static", "x", WS_POPUP, 30, 40, 100, 80, 0, 0, 0, nullptr));
         g_window = static_cast<HWND>(h);
         g_point.x.set(10);
         g_point.y.set(20);
         int32_t result = -1;
         qv::entry::QX_CLIENTTOSCREEN(&r, &h, &g_point, &result);
         return result;
     },
     1,
     [] {
         // The point was converted in place, so the values passed in are gone by now. The line's
         // first pair is therefore written as the literals 10 and 20, and only the second pair
         // could be read from g_point.
         EXPECT_EQ(g_point.x.get(), 40);
         EXPECT_EQ(g_point.y.get(), 60);
         return std::vector<std::string>{
             line("ClientToScreen", {kPreCall}),
             line("ClientToScreen       (cx/cy/sx/sy)", {num(10), num(20), num(40), num(60)})};
     },
     nullptr, 0},
    {"BringWindowToTopOfADeadWindow",
     [](qv::TraceControlRecord& r) {
         // kDead stands for a handle that names no window. Two things are expected of the failure:
         // a value line whose name begins with >, and a captured error with code 1400, the code
         // for an invalid window handle.
         int32_t h = kDead, result = -1;
         qv::entry::QX_BRINGWINDOWTOTOP(&r, &h, &result);
         return result;
     },
     0,
     [] {
         return std::vector<std::string>{line("BringWindowToTop", {kPreCall}),
                                         line(">BringWindowToTop           (hWnd)", {hex(kDead)})};
     },
     ">BringWindowToTop", 1400},
    {"CreateCaretWritesItsNameAfterTheCall",
     [](qv::TraceControlRecord& r) {
         // With no bitmap the caret is a solid block, here 2 wide and 12 high. The line after the
         // call carries the name alone: neither the size nor the window is shown.
         int32_t h = w32(make_window()), bitmap = 0, width = 2, height = 12, result = -1;
         qv::entry::QX_CREATECARET(&r, &h, &bitmap, &width, &height, &result);
         return result;
     },
     1, [] { return std::vector<std::string>{line("CreateCaret", {kPreCall}), line("CreateCaret")}; }, nullptr, 0},
    {"DestroyCaretWithoutACaretWritesThePreCallLineOnly",
     [](qv::TraceControlRecord& r) {
         // With no caret to destroy the answer is 0, yet no error is expected. SetCaretPos,
         // ShowCaret and HideCaret differ here: without a caret their rows do expect a captured
         // failure.
         int32_t result = -1;
         qv::entry::QX_DESTROYCARET(&r, &result);
         return result;
     },
     0, [] { return std::vector<std::string>{line("DestroyCaret", {kPreCall})}; }, nullptr, 0},
    {"GetCaretPosShowsTheCaretsPoint",
     [](qv::TraceControlRecord& r) {
         // The caret is placed with a negative x so that the signed value is seen to survive both
         // in the point item and in the traced number. The point is a local array and is checked
         // here, before the lambda returns.
         CreateCaret(make_window(), 0, 2, 12);
         SetCaretPos(-7, 9);
         int32_t point[2] = {kDead, kDead}, result = -1;
         qv::entry::QX_GETCARETPOS(&r, point, &result);
         EXPECT_EQ(point[0], -7);
         EXPECT_EQ(point[1], 9);
         return result;
     },
     1,
     [] {
         return std::vector<std::string>{line("GetCaretPos", {kPreCall}),
                                         line("GetCaretPos                 (x/y)", {num(-7), num(9)})};
     },
     nullptr, 0},
    {"GetCaretPosWithoutAPointItemFailsWithNoAccess",
     [](qv::TraceControlRecord& r) {
         // The point item is absent, not merely wrong, so the entry has nowhere to store
         // coordinates. It must answer 0 with a captured error, and it must still write a value
         // line without reading through the null pointer.
         int32_t result = -1;
         qv::entry::QX_GETCARETPOS(&r, nullptr, &result);
         return result;
     },
     0,
     [] {
         // No item holds a point: x and y show as 0 in the failure's value line.
         return std::vector<std::string>{line("GetCaretPos", {kPreCall}), line(">GetCaretPos                 (x,y)", {num(0), num(0)})};
     },
     ">GetCaretPos", 998},
    {"GetCursorPosWithoutAPointItemFailsWithNoAccess",
     [](qv::TraceControlRecord& r) {
         int32_t result = -1;
         qv::entry::QX_GETCURSORPOS(&r, nullptr, &result);
         return result;
     },
     0,
     [] {
         // No item holds a point: x and y show as 0 in the failure's value line.
         return std::vector<std::string>{line("GetCursorPos", {kPreCall}), line(">GetCursorPos                (x,y)", {num(0), num(0)})};
     },
     ">GetCursorPos", 998},
    {"GetKeyStateOfAKeyThatIsUp",
     [](qv::TraceControlRecord& r) { return key_state(r, VK_SHIFT); },
     0,
     [] {
         // Only Ctrl has been pressed, so Shift is up and its state is 0. The key code is printed
         // in decimal and the state in hexadecimal.
         return std::vector<std::string>{line("GetKeyState", {kPreCall}),
                                         line("GetKeyState           (Vkey/State)", {num(VK_SHIFT), hex(0)})};
     },
     nullptr, 0},
    {"GetKeyStateOfAKeyThatIsDownShowsTheWholeItem",
     [](qv::TraceControlRecord& r) {
         // The whole item is kept for the expected line, while the answer is reduced to the bits
         // that are certain. A 16-bit state of 0xFF80 widens to 0xFFFFFF80, and masked with
         // 0xFFFF8080 that gives 0xFFFF8080. The lowest bit, which toggles with each press, is
         // outside the mask and may be either value.
         g_handle = key_state(r, VK_CONTROL);
         // Down: bit 15 and the bit 0x80 the callers test, widened with the
         // key state's sign.
         return (static_cast<uint32_t>(g_handle) & 0xFFFF8080u) == 0xFFFF8080u ? 1 : 0;
     },
     1,
     [] {
         return std::vector<std::string>{
             line("GetKeyState", {kPreCall}),
             line("GetKeyState           (Vkey/State)", {num(VK_CONTROL), hex(g_handle)})};
     },
     nullptr, 0},
    {"GetAsyncKeyStateNamesItselfAsynchBeforeTheCall",
     [](qv::TraceControlRecord& r) { return value_call(r, qv::entry::QX_GETASYNCKEYSTATE, VK_SHIFT); },
     0,
     [] {
         return std::vector<std::string>{line("GetAsynchKeyState", {kPreCall}),
                                         line("GetAsyncKeyState      (Vkey/State)", {num(VK_SHIFT), hex(0)})};
     },
     nullptr, 0},
    {"GetCursorPosShowsThePoint",
     [](qv::TraceControlRecord& r) {
         // The cursor is put at a known point first, so that the literals 12 and 34 in the
         // expected line do not depend on where an earlier test left it.
         SetCursorPos(12, 34);
         int32_t point[2] = {kDead, kDead}, result = -1;
         qv::entry::QX_GETCURSORPOS(&r, point, &result);
         return result;
     },
     1,
     [] {
         return std::vector<std::string>{line("GetCursorPos", {kPreCall}),
                                         line("GetCursorPos                 (x/y)", {num(12), num(34)})};
     },
     nullptr, 0},
    {"SetCursorPosWritesItsArgumentLineBeforeTheCall",
     [](qv::TraceControlRecord& r) { return pair_call(r, qv::entry::QX_SETCURSORPOS, 40, -50); },
     1,
     [] {
         // The argument line has no column for the result, since it is written before the outcome
         // is known. The y of -50 lies off the screen, and the line shows the number as passed,
         // not the place where the cursor ended up.
         return std::vector<std::string>{line("SetCursorPos", {kPreCall}),
                                         line("SetCursorPos                 (x/y)", {num(40), num(-50)})};
     },
     nullptr, 0},
    {"SetCaretPosWithACaretWritesThePreCallLineAlone",
     [](qv::TraceControlRecord& r) {
         // The caret belongs to the thread's queue and has to exist before its position can be
         // set. The next row makes the same call without this step and gets 0 and error 5.
         CreateCaret(make_window(), 0, 2, 12);
         return pair_call(r, qv::entry::QX_SETCARETPOS, 3, 4);
     },
     1, [] { return std::vector<std::string>{line("SetCaretPos", {kPreCall})}; }, nullptr, 0},
    {"SetCaretPosWithoutACaret",
     [](qv::TraceControlRecord& r) { return pair_call(r, qv::entry::QX_SETCARETPOS, 3, 4); },
     0, [] { return std::vector<std::string>{line("SetCaretPos", {kPreCall})}; }, ">SetCaretPos", 5},
    {"HideCaretWithACaretWritesThePreCallLineAlone",
     [](qv::TraceControlRecord& r) {
         // A new caret starts hidden, so it is shown before being hidden. HideCaret also needs the
         // window that owns the caret, hence g_window, which make_window has just set.
         CreateCaret(make_window(), 0, 2, 12);
         ShowCaret(g_window);
         return value_call(r, qv::entry::QX_HIDECARET, w32(g_window));
     },
     1, [] { return std::vector<std::string>{line("HideCaret", {kPreCall})}; }, nullptr, 0},
    {"HideCaretWithoutACaret",
     [](qv::TraceControlRecord& r) { return value_call(r, qv::entry::QX_HIDECARET, w32(make_window())); },
     0, [] { return std::vector<std::string>{line("HideCaret", {kPreCall})}; }, ">HideCaret", 5},
    {"SetCursorWithNoPreviousCursorIsNoFailure",
     [](qv::TraceControlRecord& r) {
         // SetCursor answers with the cursor in use before the call. Clearing it first makes that
         // answer 0, a case that must be told apart from a failure: the line appears without the >
         // and nothing is captured.
         SetCursor(0);
         g_handle = static_cast<int32_t>(LoadCursorA(0, 32512));
         return value_call(r, qv::entry::QX_SETCURSOR, g_handle);
     },
     0,
     [] {
         return std::vector<std::string>{line("SetCursor", {kPreCall}),
                                         line("SetCursor          (hCursor/hPrev)", {hex(g_handle), hex(0)})};
     },
     nullptr, 0},
    {"LoadCursorShowsInstanceAndCursor",
     [](qv::TraceControlRecord& r) {
         // A cursor handle has no fixed value, so the call lambda reports only whether one came
         // back. The handle itself goes into g_handle for the line. With instance 0 the identifier
         // names one of the system's own cursors.
         g_handle = pair_call(r, qv::entry::QX_LOADCURSOR, 0, 32512);
         return g_handle != 0 ? 1 : 0;
     },
     1,
     [] {
         return std::vector<std::string>{line("LoadCursor", {kPreCall}),
                                         line("LoadCursor        (hInst/hCursor)", {hex(0), hex(g_handle)})};
     },
     nullptr, 0},
    {"LoadCursorOfAnUnknownIdentifier",
     [](qv::TraceControlRecord& r) { return pair_call(r, qv::entry::QX_LOADCURSOR, 0, 4242); },
     0,
     [] {
         // The failure line shows the instance and the null cursor handle; the identifier 4242
         // that could not be found does not appear in it.
         return std::vector<std::string>{line("LoadCursor", {kPreCall}),
                                         line(">LoadCursor        (hInst/hCursor)", {hex(0), hex(0)})};
     },
     ">LoadCursor", 1814},
    {"SetCaptureWithNoPreviousCaptureIsNoFailure",
     [](qv::TraceControlRecord& r) { return value_call(r, qv::entry::QX_SETCAPTURE, w32(make_window())); },
     0,
     [] {
         // The second value is the window that held the capture before. Nothing held it, so it is
         // 0, and that 0 is an ordinary answer.
         return std::vector<std::string>{line("SetCapture", {kPreCall}),
                                         line("SetCapture         (hWnd/hPrevwnd)", {hex(g_window), hex(0)})};
     },
     nullptr, 0},
    {"ReleaseCaptureWithNoCaptureWritesThePreCallLineAlone",
     [](qv::TraceControlRecord& r) {
         // Either answer to releasing a capture that nobody holds is accepted. The row asks only
         // that the item no longer contains -1, so that an answer was stored, and that no value
         // line or error follows.
         int32_t result = -1;
         qv::entry::QX_RELEASECAPTURE(&r, &result);
         return result != -1 ? 1 : 0;
     },
     1, [] { return std::vector<std::string>{line("ReleaseCapture", {kPreCall})}; }, nullptr, 0},
    {"KillTimerShowsWindowAndIdentifier",
     [](qv::TraceControlRecord& r) {
         // The timer is set by a direct call so that there is something to kill. KillTimer must be
         // given the same window and identifier: 7 on g_window, which make_window fills in while
         // SetTimer's arguments are evaluated. The next row leaves this step out and expects error
         // 87.
         SetTimer(make_window(), 7, 1000, 0);
         return pair_call(r, qv::entry::QX_KILLTIMER, w32(g_window), 7);
     },
     1,
     [] {
         return std::vector<std::string>{line("KillTimer", {kPreCall}),
                                         line("KillTimer           (hWnd/TimerID)", {hex(g_window), num(7)})};
     },
     nullptr, 0},
    {"KillTimerOfAnUnknownTimerWritesTheErrorLineAlone",
     [](qv::TraceControlRecord& r) { return pair_call(r, qv::entry::QX_KILLTIMER, w32(make_window()), 7); },
     0, [] { return std::vector<std::string>{line("KillTimer", {kPreCall})}; }, ">KillTimer", 87},
    {"MessageBeepWritesThePreCallLineAlone",
     [](qv::TraceControlRecord& r) { return value_call(r, qv::entry::QX_MESSAGEBEEP, 0); },
     1, [] { return std::vector<std::string>{line("MessageBeep", {kPreCall})}; }, nullptr, 0},
    {"GetSystemMetricsOfAnUnknownIndexWritesThePreCallLineAlone",
     [](qv::TraceControlRecord& r) { return value_call(r, qv::entry::QX_GETSYSTEMMETRICS, 4242); },
     0, [] { return std::vector<std::string>{line("GetSystemMetrics", {kPreCall})}; }, nullptr, 0},
    {"GetClassLongWritesThePreCallLineAlone",
     [](qv::TraceControlRecord& r) { return pair_call(r, qv::entry::QX_GETCLASSLONG, w32(make_window()), -26) >= 0; },
     1, [] { return std::vector<std::string>{line("GetClassLong", {kPreCall})}; }, nullptr, 0},
    {"SetClassLongWritesThePreCallLineAlone",
     [](qv::TraceControlRecord& r) {
         // The old class value is the platform's business, so any answer but the starting -1
         // passes. What the row fixes is the trace: the pre-call line and nothing else.
         int32_t h = w32(make_window()), index = -26, value = 0, result = -1;
         qv::entry::QX_SETCLASSLONG(&r, &h, &index, &value, &result);
         return result != -1 ? 1 : 0;
     },
     1, [] { return std::vector<std::string>{line("SetClassLong", {kPreCall})}; }, nullptr, 0},
    {"IsDlgButtonCheckedWritesThePreCallLineAlone",
     [](qv::TraceControlRecord& r) { return pair_call(r, qv::entry::QX_ISDLGBUTTONCHECKED, w32(make_dialog()), 77); },
     0, [] { return std::vector<std::string>{line("IsDlgButtonChecked", {kPreCall})}; }, nullptr, 0},
    {"InitCommonControlsWritesThePreCallLineAlone",
     [](qv::TraceControlRecord& r) {
         // This entry has no result item at all, so the lambda supplies the 0 that the row
         // expects. Only the trace line and the lack of an error are tested.
         qv::entry::QX_INITCOMMONCONTROLS(&r);
         return 0;
     },
     0, [] { return std::vector<std::string>{line("InitCommonControls", {kPreCall})}; }, nullptr, 0},
    {"InitCommonControlsExWritesThePreCallLineAlone",
     [](qv::TraceControlRecord& r) {
         // The record is two 32-bit fields: its own size, 8 bytes, then a mask of the control
         // classes to register, here with the low eight bits set.
         int32_t record[2] = {8, 0xFF}, result = -1;
         qv::entry::QX_INITCOMMONCONTROLSEX(&r, record, &result);
         return result;
     },
     1, [] { return std::vector<std::string>{line("InitCommonControlsEx", {kPreCall})}; }, nullptr, 0},
    {"MessageBoxAnsweredWritesThePreCallLineAlone",
     [](qv::TraceControlRecord& r) {
         // The texts are writable arrays because the entry takes its string items as plain
         // character pointers. With only an OK button in the box, the answer expected is IDOK,
         // which is 1.
         char text[] = "Saved", caption[] = "Orders";
         int32_t owner = 0, style = 0 /* MB_OK */, result = -1;
         qv::entry::QX_MESSAGEBOX(&r, &owner, text, caption, &style, &result);
         return result;
     },
     1 /* IDOK */, [] { return std::vector<std::string>{line("MessageBox", {kPreCall})}; }, nullptr, 0},
    // A failed box: the captured failure's line, then the failure line with
    // the owner in value field 1.
    {"MessageBoxOfADeadOwnerFailsAndNamesTheOwner",
     [](qv::TraceControlRecord& r) {
         char text[] = "Saved", caption[] = "Orders";
         int32_t owner = kDead, style = 0 /* MB_OK */, result = -1;
         qv::entry::QX_MESSAGEBOX(&r, &owner, text, caption, &style, &result);
         return result;
     },
     0,
     [] {
         // The captured error's line is written out by hand here, and the row's last two fields
         // stay nullptr and 0, because a further line follows the error. Its layout is the name
         // padded to 35 columns, the message text padded to 65, then the code and (Rc), so the
         // code starts at column 100 counted from 0.
         return std::vector<std::string>{
             line("MessageBox", {kPreCall}),
             pad(">MessageBox", 35) + pad("Invalid window handle. ", 65) + num(1400) + "(Rc)",
             line(">MessageBox                 (hWnd)", {hex(kDead)})};
     },
     nullptr, 0},
    {"MessageBoxOfAnUnknownButtonSetFails",
     [](qv::TraceControlRecord& r) {
         // The low bits of the style choose the button set, and 7 names none of them. The owner is
         // 0, which is valid, so the refusal comes from the style alone and the failure line shows
         // an owner of 0.
         char text[] = "Saved", caption[] = "Orders";
         int32_t owner = 0, style = 7, result = -1;
         qv::entry::QX_MESSAGEBOX(&r, &owner, text, caption, &style, &result);
         return result;
     },
     0,
     [] {
         return std::vector<std::string>{
             line("MessageBox", {kPreCall}),
             pad(">MessageBox", 35) + pad("Invalid message box style. ", 65) + num(1438) + "(Rc)",
             line(">MessageBox                 (hWnd)", {hex(0)})};
     },
     nullptr, 0},
    {"SetWindowPosOfADeadWindowCarriesNoValues",
     [](qv::TraceControlRecord& r) {
         // No value line is expected after the pre-call line. The column heading
         // (hWnd/hAfter/Flags) is part of the captured error's name instead, so it appears
         // although none of the three values is printed.
         int32_t h = kDead, after = 0, x = 1, y = 2, cx = 3, cy = 4, flags = 4, result = -1;
         qv::entry::QX_SETWINDOWPOS(&r, &h, &after, &x, &y, &cx, &cy, &flags, &result);
         return result;
     },
     0, [] { return std::vector<std::string>{line("SetWindowPos", {kPreCall})}; }, ">SetWindowPos  (hWnd/hAfter/Flags)",
     1400},
    {"SetWindowLongWritesNothing",
     [](qv::TraceControlRecord& r) {
         // SetWindowLong answers with the previous value. A new window's user data is 0, so 0 is
         // the right answer and no failure, and not even a pre-call line is expected.
         int32_t h = w32(make_window()), index = GWL_USERDATA, value = 5, result = -1;
         qv::entry::QX_SETWINDOWLONG(&r, &h, &index, &value, &result);
         return result;
     },
     0, [] { return std::vector<std::string>{}; }, nullptr, 0},
    {"SetParentShowsThePreviousParent",
     [](qv::TraceControlRecord& r) {
         // Three windows are involved and make_window is called twice, so g_window is assigned
         // afterwards by hand. g_handle keeps the old parent, g_window the new one and g_rect.left
         // the child. The answer to compare with is the old parent, which the line shows last.
         int32_t parent = w32(make_window());
         int32_t child = w32(CreateWindowExA(0, "Static", "c", WS_CHILD, 0, 0, 5, 5, static_cast<HWND>(parent), 0, 0,
                                             nullptr));
         int32_t other = w32(make_window()), result = -1;
         g_handle = parent;
         g_window = static_cast<HWND>(other);
         g_rect.left.set(child);
         qv::entry::QX_SETPARENT(&r, &child, &other, &result);
         return result == parent ? 1 : 0;
     },
     1,
     [] {
         return std::vector<std::string>{
             line("SetParent", {kPreCall}),
             line("SetParent   (hWnd/NewParent/hPrev)",
                  {hex(static_cast<uint32_t>(g_rect.left.get())), hex(g_window), hex(static_cast<uint32_t>(g_handle))})};
     },
     nullptr, 0},

    {"SetWindowPlacementWritesBothRecordLinesBeforeTheCall",
     [](qv::TraceControlRecord& r) {
         int32_t h = w32(make_window(WS_OVERLAPPEDWINDOW)), result = -1;
         g_placement = WINDOWPLACEMENT{};
         // The length must be the record's full size: three 32-bit fields make 12 bytes, two
         // points 16 and the rectangle 16, together 44.
         g_placement.length.set(44);
         g_placement.flags.set(1);
         g_placement.showCmd.set(SW_SHOWNORMAL);
         g_placement.ptMinPosition.x.set(-1);
         g_placement.ptMinPosition.y.set(-2);
         g_placement.ptMaxPosition.x.set(3);
         g_placement.ptMaxPosition.y.set(4);
         g_placement.rcNormalPosition.left.set(10);
         g_placement.rcNormalPosition.top.set(20);
         g_placement.rcNormalPosition.right.set(310);
         g_placement.rcNormalPosition.bottom.set(220);
         qv::entry::QX_SETWINDOWPLACEMENT(&r, &h, &g_placement, &result);
         return result;
     },
     1,
     [] {
         // The first line shows the two points and the flags, the second the normal rectangle and
         // the show command. Under Cx/Cy stand the edges 310 and 220 as stored, not the width and
         // height of 300 and 200. Neither line shows a result, as both are written before the
         // call.
         return std::vector<std::string>{
             line("SetWindowPlacement", {kPreCall}),
             line("SetWindowPlacement (xyMin/xyMax/F)", {num(-1), num(-2), num(3), num(4), num(1)}),
             line("SetWindowPlacement (x/y/Cx/Cy/Sho)", {num(10), num(20), num(310), num(220), num(SW_SHOWNORMAL)})};
     },
     nullptr, 0},
    {"SetFocusToADeadWindowShowsWindowAndResult",
     [](qv::TraceControlRecord& r) {
         // The second value is the window that had the focus before, and on failure it is 0. The
         // heading differs from SetCursor's and SetParent's: the name begins with > and one blank
         // fewer keeps the columns in place.
         int32_t h = kDead, result = -1;
         qv::entry::QX_SETFOCUS(&r, &h, &result);
         return result;
     },
     0,
     [] {
         return std::vector<std::string>{line("SetFocus", {kPreCall}),
                                         line(">SetFocus          (hWnd/hPrevWnd)", {hex(kDead), hex(0)})};
     },
     ">SetFocus", 1400},
    {"SetForegroundWindowShowsWindowAndResult",
     [](qv::TraceControlRecord& r) {
         int32_t h = w32(make_window(WS_POPUP | WS_VISIBLE)), result = -1;
         qv::entry::QX_SETFOREGROUNDWINDOW(&r, &h, &result);
         return result;
     },
     1,
     [] {
         return std::vector<std::string>{line("SetForegroundWindow", {kPreCall}),
                                         line("SetForegroundWindow    (hWnd/BOOL)", {hex(g_window), hex(1)})};
     },
     nullptr, 0},
    {"ShowCaretWithoutACaret",
     [](qv::TraceControlRecord& r) {
         int32_t h = w32(make_window()), result = -1;
         qv::entry::QX_SHOWCARET(&r, &h, &result);
         return result;
     },
     0, [] { return std::vector<std::string>{line("ShowCaret", {kPreCall})}; }, ">ShowCaret", 5},
    {"ValidateRectShowsTheWindow",
     [](qv::TraceControlRecord& r) {
         int32_t h = w32(make_window()), result = -1;
         // An empty rectangle is still a valid argument, so the call succeeds. The line names only
         // the window and leaves the rectangle out.
         g_rect = RECT{};
         qv::entry::QX_VALIDATERECT(&r, &h, &g_rect, &result);
         return result;
     },
     1,
     [] {
         return std::vector<std::string>{line("ValidateRect", {kPreCall}),
                                         line("ValidateRect                (hWnd)", {hex(g_window)})};
     },
     nullptr, 0},

    {"DialogBoxIndirectParamShowsTheTemplateAndTheEndValue",
     [](qv::TraceControlRecord& r) {
         // A modal call does not return until its dialog has ended, so the scripted answer must be
         // on disk beforehand. The 7 written here is the control identifier that ending_dialog
         // turns into the result.
         std::ofstream(qvplat::home_subdir("script") / "dialog") << "7\n";
         return modal_dialog(r, false);
     },
     7,
     [] {
         // The style is read back from the template instead of being repeated as a constant, so
         // the line follows whatever bytes were passed. In an extended template it stands at
         // offset 12, after the version, signature, help identifier and extended style. memcpy
         // avoids depending on the alignment of the byte buffer.
         uint32_t style = 0;
         std::memcpy(&style, g_template.data() + 12, 4);
         return std::vector<std::string>{
             line("DialogBoxIndirectParam", {kPreCall}),
             line("DialogBoxIndirectParam (hP/St/x/y)", {"", hex(0), hex(style), num(-3), num(5)}),
             line("DialogBoxIndirectParam      (hDlg)", {hex(7)})};
     },
     nullptr, 0},
    {"DialogBoxIndirectParamOfATemplateWithoutANul",
     [](qv::TraceControlRecord& r) { return modal_dialog(r, true); },
     -1,
     [] {
         // The text column is cut at 20 letters, since no NUL ends it sooner. Style and
         // coordinates are the same letters read as numbers. The refused call's -1 is printed in
         // hexadecimal as 0xFFFFFFFF.
         return std::vector<std::string>{
             line("DialogBoxIndirectParam", {kPreCall}),
             line("DialogBoxIndirectParam (hP/St/x/y)",
                  {"AAAAAAAAAAAAAAAAAAAA", hex(0), hex(0x41414141), num(0x4141), num(0x4141)}),
             line(">DialogBoxIndirectParam     (hDlg)", {hex(0xFFFFFFFFu)})};
     },
     ">DialogBoxIndirectParam", 13},
    {"CreateMDIWindowShowsClassParentStyleAndGeometry",
     [](qv::TraceControlRecord& r) {
         // An MDI child needs an MDICLIENT window as its parent, and that in turn needs a frame,
         // so both are made first by direct calls. g_window then refers to the client and not to
         // the frame, because the client is the parent shown in the trace.
         HWND frame = CreateWindowExA(0, "Static", "F", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, 0, 0, 0, nullptr);
         // The flag 0x40 asks for zeroed, fixed memory, whose handle is its address and can be
         // used as a pointer. The 8 bytes hold the record's two 32-bit fields; only the first
         // child identifier is set, so the window-menu field stays 0.
         auto* ccs = reinterpret_cast<CLIENTCREATESTRUCT*>(static_cast<uintptr_t>(GlobalAlloc(0x40, 8)));
         ccs->idFirstChild.set(100);
         HWND client = CreateWindowExA(0, "MDICLIENT", "", WS_CHILD | WS_VISIBLE, 0, 0, 400, 300, frame, 1, 0, ccs);
         g_window = client;
         char cls[8] = "Static", title[4] = "A";
         int32_t style = 0x10000, x = 5, y = 6, cx = 120, cy = 90, parent = w32(client), zero = 0, result = 0;
         qv::entry::QX_CREATEMDIWINDOW(&r, cls, title, &style, &x, &y, &cx, &cy, &parent, &zero, &zero, &result);
         g_handle = result;
         return result != 0 ? 1 : 0;
     },
     1,
     [] {
         // Two argument lines are expected before the call, the second with blanks where the
         // entry's name would stand. The line after the call repeats the class beside the new
         // handle, and its heading is filled with hyphens.
         return std::vector<std::string>{
             line("CreateMDIWindow", {kPreCall}),
             line("CreateMDIWindow      (Cl/hPar/Sty)", {"Static", hex(g_window), hex(0x10000)}),
             line("                (x/y/Width/Height)", {num(5), num(6), num(120), num(90)}),
             line("CreateMDIWindow-------(Class/hWnd)", {"Static", hex(static_cast<uint32_t>(g_handle))})};
     },
     nullptr, 0},

    // ---- dialog items ---------------------------------------------------------
    {"DlgDirListComboBoxWritesItsArgumentLineAndNothingAfter",
     [](qv::TraceControlRecord& r) {
         // The template has a single control, a combo box with identifier 7; 0x85 is the class
         // number that dialog templates use for combo boxes. The static-text control is given as
         // 0, meaning there is none to receive the directory's name.
         DialogTemplate t(WS_POPUP, 0, 0, 100, 60, "D", 1);
         t.item(0x85, WS_VISIBLE | 3 /* CBS_DROPDOWNLIST */, 5, 5, 90, 40, 7, "");
         g_window = CreateDialogIndirectParamA(0, t.bytes().data(), 0, qvplat::procedure_token(plain_dialog), 0);
         int32_t h = w32(g_window), combo = 7, shown = 0, flags = DDL_DIRECTORY, result = -1;
         // The buffer has to be writable, because the entry replaces the full path with its file
         // pattern. The trace line still shows the original, cut to the 15 characters
         // /tmp/no-such-na, so it must have been taken before the rewrite.
         char path[64] = "/tmp/no-such-name-at-all*.txt";
         qv::entry::QX_DLGDIRLISTCOMBOBOX(&r, &h, path, &combo, &shown, &flags, &result);
         EXPECT_STREQ(path, "no-such-name-at-all*.txt");  // rewritten to the pattern
         return result;
     },
     1,
     [] {
         return std::vector<std::string>{
             line("DlgDirListComboBox", {kPreCall}),
             line("DlgDirListComboBox (Hwnd/P/CB/S/F)", {hex(g_window), "/tmp/no-such-na", num(7), num(0), hex(0x10)})};
     },
     nullptr, 0},
    {"DlgDirListComboBoxWithoutTheComboBox",
     [](qv::TraceControlRecord& r) {
         // make_dialog's dialog has no controls, so combo box 9 is missing and the call fails with
         // 1421. The argument line is the same as for a success, since it is written before the
         // lookup.
         int32_t h = w32(make_dialog()), combo = 9, shown = 0, flags = 0, result = -1;
         char path[8] = "";
         qv::entry::QX_DLGDIRLISTCOMBOBOX(&r, &h, path, &combo, &shown, &flags, &result);
         return result;
     },
     0,
     [] {
         return std::vector<std::string>{
             line("DlgDirListComboBox", {kPreCall}),
             line("DlgDirListComboBox (Hwnd/P/CB/S/F)", {hex(g_window), "", num(9), num(0), hex(0)})};
     },
     ">DlgDirListComboBox", 1421},

    {"WaitMessageWithAMessageQueuedWritesThePreCallLineOnly",
     [](qv::TraceControlRecord& r) {
         // WaitMessage blocks until the queue has something new. Without this posted message the
         // test would hang rather than fail.
         PostMessageA(make_window(), WM_USER, 0, 0);
         int32_t result = -1;
         qv::entry::QX_WAITMESSAGE(&r, &result);
         return result;
     },
     1, [] { return std::vector<std::string>{line("WaitMessage", {kPreCall})}; }, nullptr, 0},
    {"TranslateMDISysAccelWritesNothing",
     [](qv::TraceControlRecord& r) {
         // WM_USER is not a system key message, so there is nothing to translate and the answer is
         // 0. As in DefWindowProc's row, silence is expected even while tracing.
         MSG m{};
         m.hwnd.set(make_window());
         m.message.set(WM_USER);
         int32_t client = 0, result = -1;
         qv::entry::QX_TRANSLATEMDISYSACCEL(&r, &client, &m, &result);
         return result;
     },
     0, [] { return std::vector<std::string>{}; }, nullptr, 0},

    // ---- scroll bars ----------------------------------------------------------
    {"SetScrollPosFromAPositionOfFiveIsNoFailure",
     [](qv::TraceControlRecord& r) {
         int32_t h = w32(make_window(WS_POPUP | WS_VSCROLL)), bar = SB_VERT, pos = 9, redraw = 1, result = -1;
         // The range is set first so that both the old position 5 and the new position 9 lie
         // inside it. The answer is the old position, not a success flag, so 5 is expected here
         // and nothing may treat it as an error.
         SetScrollRange(static_cast<HWND>(h), SB_VERT, 0, 50, 0);
         SetScrollPos(static_cast<HWND>(h), SB_VERT, 5, 0);
         qv::entry::QX_SETSCROLLPOS(&r, &h, &bar, &pos, &redraw, &result);
         return result;
     },
     5,
     [] {
         return std::vector<std::string>{line("SetScrollPos", {kPreCall}),
                                         line("SetScrollPos", {"Vertical", num(9), num(1)})};
     },
     nullptr, 0},
    {"SetScrollRangeNamesTheBarAndFlagsTheRedraw",
     [](qv::TraceControlRecord& r) {
         int32_t h = w32(make_window(WS_POPUP | WS_HSCROLL)), bar = SB_HORZ, low = 0, high = 40, redraw = 1,
                 result = -1;
         qv::entry::QX_SETSCROLLRANGE(&r, &h, &bar, &low, &high, &redraw, &result);
         return result;
     },
     1,
     [] {
         // The redraw flag is expected in hexadecimal, whereas SetScrollPos shows its own in
         // decimal. The bar's number is replaced by a word in both.
         return std::vector<std::string>{line("SetScrollRange", {kPreCall}),
                                         line("SetScrollRange", {"Horizontal", num(0), num(40), hex(1)})};
     },
     nullptr, 0},

    // ---- menus ----------------------------------------------------------------
    {"AppendMenuShowsTheTabAsTAndCutsTheText",
     [](qv::TraceControlRecord& r) {
         int32_t menu = static_cast<int32_t>(CreatePopupMenu()), flags = MF_STRING, id = 0x1234, result = -1;
         g_handle = menu;
         // The text column holds 20 characters: the 13 of Open the file, one T in place of the
         // tab, and the first six of the shortcut, Ctrl+S. The menu itself gets the text uncut,
         // tab included, through the text item.
         char text[40] = "Open the file\tCtrl+Shift+O";
         qv::entry::QX_APPENDMENU(&r, &menu, &flags, &id, text, &result);
         return result;
     },
     1,
     [] {
         return std::vector<std::string>{
             line("AppendMenu", {kPreCall}),
             line("AppendMenu   (Text/hMenu/Flags/ID)",
                  {"Open the fileTCtrl+S", hex(static_cast<uint32_t>(g_handle)), hex(0), hex(0x1234)})};
     },
     nullptr, 0},
    {"AppendMenuWithAnEmptyTextToNoMenu",
     [](qv::TraceControlRecord& r) {
         int32_t menu = kDead, flags = MF_STRING, id = 5, result = -1;
         char text[4] = "";
         qv::entry::QX_APPENDMENU(&r, &menu, &flags, &id, text, &result);
         return result;
     },
     0,
     [] {
         return std::vector<std::string>{
             line("AppendMenu", {kPreCall}),
             line(">AppendMenu  (Text/hMenu/Flags/ID)", {"", hex(kDead), hex(0), hex(5)})};
     },
     ">AppendMenu", 1401},
    {"CreateMenuShowsTheNewMenu",
     [](qv::TraceControlRecord& r) {
         int32_t result = 0;
         qv::entry::QX_CREATEMENU(&r, &result);
         g_handle = result;
         return result != 0 ? 1 : 0;
     },
     1,
     [] {
         return std::vector<std::string>{
             line("CreateMenu", {kPreCall}),
             line("CreateMenu                 (hMenu)", {hex(static_cast<uint32_t>(g_handle))})};
     },
     nullptr, 0},
    {"CreatePopupMenuShowsTheNewMenu",
     [](qv::TraceControlRecord& r) {
         int32_t result = 0;
         qv::entry::QX_CREATEPOPUPMENU(&r, &result);
         g_handle = result;
         return result != 0 ? 1 : 0;
     },
     1,
     [] {
         return std::vector<std::string>{
             line("CreatePopupMenu", {kPreCall}),
             line("CreatePopupMenu            (hMenu)", {hex(static_cast<uint32_t>(g_handle))})};
     },
     nullptr, 0},
    {"DestroyMenuShowsHandleAndResult",
     [](qv::TraceControlRecord& r) {
         // The menu is made by calling the platform, not through QX_CREATEMENU, so the trace
         // contains only DestroyMenu's lines. The handle is copied to g_handle, as it must still
         // be printed after the menu has gone.
         int32_t menu = static_cast<int32_t>(CreateMenu()), result = 0;
         g_handle = menu;
         qv::entry::QX_DESTROYMENU(&r, &menu, &result);
         return result != 0 ? 1 : 0;
     },
     1,
     [] {
         // The success line prints the result after the handle although its heading names only
         // hMenu. The failure line in the next row has the longer heading hMenu/Bool for the same
         // two values.
         return std::vector<std::string>{
             line("DestroyMenu", {kPreCall}),
             line("DestroyMenu                (hMenu)", {hex(static_cast<uint32_t>(g_handle)), hex(1)})};
     },
     nullptr, 0},
    {"DestroyMenuOfNoMenu",
     [](qv::TraceControlRecord& r) {
         int32_t menu = kDead, result = -1;
         qv::entry::QX_DESTROYMENU(&r, &menu, &result);
         return result;
     },
     0,
     [] {
         return std::vector<std::string>{line("DestroyMenu", {kPreCall}),
                                         line(">DestroyMenu          (hMenu/Bool)", {hex(kDead), hex(0)})};
     },
     ">DestroyMenu", 1401},
    {"DrawMenuBarOfADeadWindow",
     [](qv::TraceControlRecord& r) {
         int32_t h = kDead, result = -1;
         qv::entry::QX_DRAWMENUBAR(&r, &h, &result);
         return result;
     },
     0,
     [] {
         return std::vector<std::string>{line("DrawMenuBar", {kPreCall}),
                                         line(">DrawMenuBar                (hWnd)", {hex(kDead)})};
     },
     ">DrawMenuBar", 1400},
    {"EnableMenuItemOfAnEnabledItemReturnsZero",
     [](qv::TraceControlRecord& r) {
         // EnableMenuItem answers with the item's previous state, and an enabled item's state is
         // 0. The item must really exist for that: a missing one gives -1, as the next row shows.
         HMENU menu = CreatePopupMenu();
         AppendMenuA(menu, MF_STRING, 11, "Item");
         int32_t m = static_cast<int32_t>(menu), id = 11, flags = MF_GRAYED, result = -1;
         qv::entry::QX_ENABLEMENUITEM(&r, &m, &id, &flags, &result);
         return result;
     },
     0, [] { return std::vector<std::string>{line("EnableMenuItem", {kPreCall}), line("EnableMenuItem")}; }, nullptr,
     0},
    {"EnableMenuItemOfAMissingItemCaptures",
     [](qv::TraceControlRecord& r) {
         // Here the failure answer is -1, so the result starts at 0 instead of the usual -1.
         // Otherwise an entry that stored nothing would look like one that reported the missing
         // item.
         int32_t m = static_cast<int32_t>(CreatePopupMenu()), id = 99, flags = MF_GRAYED, result = 0;
         qv::entry::QX_ENABLEMENUITEM(&r, &m, &id, &flags, &result);
         return result;
     },
     -1, [] { return std::vector<std::string>{line("EnableMenuItem", {kPreCall})}; }, ">EnableMenuItem", 1456},
    // WinHelp shows the help file's first 20 characters and the command
    // data's text, here empty, beside the command and the window.
    {"WinHelpCutsTheFileNameAndShowsAnEmptyKeyBlank",
     [](qv::TraceControlRecord& r) {
         int32_t h = w32(make_window()), command = HELP_CONTENTS, result = -1;
         // The name has 26 letters and 4 digits, 30 characters, and fills the array of 31 with its
         // NUL. The traced part ends at T, the twentieth letter. The key is four zero bytes, so
         // its column stays blank.
         char file[31] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123", key[4] = {};
         qv::entry::QX_WINHELP(&r, &h, file, &command, key, &result);
         return result;
     },
     1,
     [] {
         return std::vector<std::string>{
             line("WinHelp", {kPreCall}),
             line("WinHelp  (HelpFile/Buf/Flags/hWnd)", {"ABCDEFGHIJKLMNOPQRST", "", hex(HELP_CONTENTS), hex(g_window)})};
     },
     nullptr, 0},
    {"SetMenuWithNoMenuShowsZero",
     [](qv::TraceControlRecord& r) {
         // A menu of 0 is a valid request meaning that the window shall have no menu, so the call
         // succeeds and the line has no > although the handle shown is 0.
         int32_t h = w32(make_window()), menu = 0, result = -1;
         qv::entry::QX_SETMENU(&r, &h, &menu, &result);
         return result;
     },
     1,
     [] {
         return std::vector<std::string>{line("SetMenu", {kPreCall}),
                                         line("SetMenu               (hwnd/hMenu)", {hex(g_window), hex(0)})};
     },
     nullptr, 0},

    // ---- device contexts and drawing -----------------------------------------
    {"DeleteDCThatFailsWritesItsLineAndCapturesNothing",
     [](qv::TraceControlRecord& r) {
         int32_t dc = kDead, result = -1;
         qv::entry::QX_DELETEDC(&r, &dc, &result);
         return result;
     },
     0,
     [] {
         // A refused handle still gives an ordinary line without the >, with the result 0 in its
         // second value. This sets DeleteDC apart from DeleteObject, whose row expects a marked
         // line and error 6.
         return std::vector<std::string>{line("DeleteDC", {kPreCall}),
                                         line("DeleteDC                (hDC/BOOL)", {hex(kDead), hex(0)})};
     },
     nullptr, 0},
    {"CreateCompatibleDCWritesThePreCallLineOnly",
     [](qv::TraceControlRecord& r) {
         int32_t zero = 0, result = 0;
         qv::entry::QX_CREATECOMPATIBLEDC(&r, &zero, &result);
         return result != 0 ? 1 : 0;
     },
     1, [] { return std::vector<std::string>{line("CreateCompatibleDC", {kPreCall})}; }, nullptr, 0},
    {"CopyImageOfNoImageShowsZero",
     [](qv::TraceControlRecord& r) {
         int32_t image = kDead, type = 0, cx = 10, cy = 10, flags = 0, result = -1;
         qv::entry::QX_COPYIMAGE(&r, &image, &type, &cx, &cy, &flags, &result);
         return result;
     },
     0,
     [] {
         return std::vector<std::string>{line("CopyImage", {kPreCall}),
                                         line(">CopyImage              (hIn/hOut)", {hex(kDead), hex(0)})};
     },
     ">CopyImage", 6},
    {"EllipseWritesItsCoordinatesBeforeTheCallOnly",
     [](qv::TraceControlRecord& r) {
         int32_t dc = memory_dc(), left = 1, top = 2, right = 30, bottom = 20, result = -1;
         qv::entry::QX_ELLIPSE(&r, &dc, &left, &top, &right, &bottom, &result);
         return result;
     },
     1,
     [] {
         // The pre-call line calls the entry DrawEllipse, while the value line and the error use
         // Ellipse. The coordinates are written before the drawing, so these two lines are the
         // same in the next row, where the call fails and only the captured error tells the
         // difference.
         return std::vector<std::string>{line("DrawEllipse", {kPreCall}),
                                         line("Ellipse                  (x,y,X,Y)", {num(1), num(2), num(30), num(20)})};
     },
     nullptr, 0},
    {"EllipseOnNoDCCapturesFromTheNameAlone",
     [](qv::TraceControlRecord& r) {
         int32_t dc = kDead, left = 1, top = 2, right = 30, bottom = 20, result = -1;
         qv::entry::QX_ELLIPSE(&r, &dc, &left, &top, &right, &bottom, &result);
         return result;
     },
     0,
     [] {
         return std::vector<std::string>{line("DrawEllipse", {kPreCall}),
                                         line("Ellipse                  (x,y,X,Y)", {num(1), num(2), num(30), num(20)})};
     },
     ">Ellipse", 6},
    {"DrawFocusRectShowsTheDCInHexAndTheRectangleInDecimal",
     [](qv::TraceControlRecord& r) {
         // The device context lives in the global itself, whose address is passed to the entry, so
         // the expected line reads the same item that the call used.
         g_handle = memory_dc();
         g_rect.left.set(2);
         g_rect.top.set(3);
         g_rect.right.set(40);
         g_rect.bottom.set(12);
         int32_t result = -1;
         qv::entry::QX_DRAWFOCUSRECT(&r, &g_handle, &g_rect, &result);
         return result;
     },
     1,
     [] {
         return std::vector<std::string>{
             line("DrawFocusRect", {kPreCall}),
             line("DrawFocusRect      (hDC/x/y/cx/cy)",
                  {hex(static_cast<uint32_t>(g_handle)), num(2), num(3), num(40), num(12)})};
     },
     nullptr, 0},
    {"DrawTextTracesNoValue",
     [](qv::TraceControlRecord& r) {
         // A count of -1 tells DrawText to measure the string up to its NUL. The answer is the
         // height of the text, which depends on the font, so the row accepts any positive number.
         int32_t dc = memory_dc(), count = -1, format = 0, result = 0;
         g_rect = RECT{};
         g_rect.right.set(200);
         g_rect.bottom.set(40);
         char text[8] = "Hello";
         qv::entry::QX_DRAWTEXT(&r, &dc, text, &count, &g_rect, &format, &result);
         return result > 0 ? 1 : 0;
     },
     1, [] { return std::vector<std::string>{line("DrawText", {kPreCall}), line("DrawText")}; }, nullptr, 0},

    // ---- GDI objects ------------------------------------------------------------
    {"CreatePaletteSucceedsWithThePreCallLineOnly",
     [](qv::TraceControlRecord& r) {
         // The record is laid out byte by byte with the low byte first: version 0x0300, then 2
         // entries, then red, green, blue and flags for each. The entries are pure red and pure
         // blue. Byte 4 is the red part of the first entry, the value checked after the call.
         alignas(4) unsigned char palette[4 + 4 * 2] = {0x00, 0x03, 2, 0, 255, 0, 0, 0, 0, 0, 255, 0};
         int32_t result = 0;
         qv::entry::QX_CREATEPALETTE(&r, palette, &result);
         EXPECT_EQ(palette[4], 255);  // the caller's record is left as it was
         return result != 0 ? 1 : 0;
     },
     1, [] { return std::vector<std::string>{line("CreatePalette", {kPreCall})}; }, nullptr, 0},
    {"CreateHalftonePaletteSucceedsWithThePreCallLineOnly",
     [](qv::TraceControlRecord& r) {
         int32_t dc = memory_dc(), result = 0;
         qv::entry::QX_CREATEHALFTONEPALETTE(&r, &dc, &result);
         return result != 0 ? 1 : 0;
     },
     1, [] { return std::vector<std::string>{line("CreateHalftonePalette", {kPreCall})}; }, nullptr, 0},
    {"CreateRectRgnWritesItsNameWithoutValues",
     [](qv::TraceControlRecord& r) {
         int32_t left = 0, top = 0, right = 10, bottom = 10, result = 0;
         qv::entry::QX_CREATERECTRGN(&r, &left, &top, &right, &bottom, &result);
         return result != 0 ? 1 : 0;
     },
     1, [] { return std::vector<std::string>{line("CreateRectRgn", {kPreCall}), line("CreateRectRgn")}; }, nullptr,
     0},
    {"CreateRectRgnIndirectWritesItsNameWithoutValues",
     [](qv::TraceControlRecord& r) {
         g_rect = RECT{};
         g_rect.right.set(5);
         g_rect.bottom.set(5);
         int32_t result = 0;
         qv::entry::QX_CREATERECTRGNINDIRECT(&r, &g_rect, &result);
         return result != 0 ? 1 : 0;
     },
     1,
     [] {
         return std::vector<std::string>{line("CreateRectRgnIndirect", {kPreCall}), line("CreateRectRgnIndirect")};
     },
     nullptr, 0},
    {"CreateSolidBrushShowsTheColourInHex",
     [](qv::TraceControlRecord& r) {
         // A colour value holds red in the lowest byte, so 0x00102030 means red 0x30, green 0x20
         // and blue 0x10. The trace prints the number as it was passed, without splitting it.
         int32_t colour = 0x00102030, result = 0;
         qv::entry::QX_CREATESOLIDBRUSH(&r, &colour, &result);
         g_handle = result;
         return result != 0 ? 1 : 0;
     },
     1,
     [] {
         return std::vector<std::string>{
             line("CreateSolidBrush", {kPreCall}),
             line("CreateSolidBrush    (Color/hBrush)", {hex(0x00102030), hex(static_cast<uint32_t>(g_handle))})};
     },
     nullptr, 0},
    {"DeleteObjectOfARejectedHandle",
     [](qv::TraceControlRecord& r) {
         int32_t object = kDead, result = -1;
         qv::entry::QX_DELETEOBJECT(&r, &object, &result);
         return result;
     },
     0,
     [] {
         return std::vector<std::string>{line("DeleteObject", {kPreCall}),
                                         line(">DeleteObject          (hObj/BOOL)", {hex(kDead), hex(0)})};
     },
     ">DeleteObject", 6},

    // ---- paint modes and colours ------------------------------------------------
    {"SetTextColorFromBlackIsASuccess",
     [](qv::TraceControlRecord& r) {
         // The answer is the previous text colour. A new memory context starts with black, which
         // is 0, so a 0 here means success; failure is reported as -1.
         int32_t dc = memory_dc(), colour = 0x0000FF, result = -1;
         qv::entry::QX_SETTEXTCOLOR(&r, &dc, &colour, &result);
         return result;
     },
     0,
     [] {
         return std::vector<std::string>{line("SetTextColor", {kPreCall}),
                                         line("SetTextColor             (New/Old)", {hex(0x0000FF), hex(0)})};
     },
     nullptr, 0},
    {"SetTextColorOfNoDCFailsWithoutValues",
     [](qv::TraceControlRecord& r) {
         // The failure answer is -1, so the result starts at 0 to make the change visible. No
         // value line is expected, only the pre-call line and the captured error.
         int32_t dc = kDead, colour = 0x0000FF, result = 0;
         qv::entry::QX_SETTEXTCOLOR(&r, &dc, &colour, &result);
         return result;
     },
     -1, [] { return std::vector<std::string>{line("SetTextColor", {kPreCall})}; }, ">SetTextColor", 6},
    {"SetROP2WritesThePreCallLineOnly",
     [](qv::TraceControlRecord& r) {
         // The device context is not valid and the answer is 0, yet the row expects no failure
         // line and no captured error. SetROP2 leaves it to the caller to notice the 0.
         int32_t dc = kDead, mode = R2_NOT, result = -1;
         qv::entry::QX_SETROP2(&r, &dc, &mode, &result);
         return result;
     },
     0, [] { return std::vector<std::string>{line("SetROP2", {kPreCall})}; }, nullptr, 0},
    {"SetStretchBltModeWritesOneLineWithoutAPreCallLine",
     [](qv::TraceControlRecord& r) {
         // The answer is the stretch mode in force before, which is not 0 for a valid context, so
         // any value but 0 counts as success. The single line expected bears the name without the
         // pre-call text.
         int32_t dc = memory_dc(), mode = HALFTONE, result = 0;
         qv::entry::QX_SETSTRETCHBLEMODE(&r, &dc, &mode, &result);
         return result != 0 ? 1 : 0;
     },
     1, [] { return std::vector<std::string>{line("SetStretchBltMode")}; }, nullptr, 0},
    {"StretchBltShowsTheDestinationInThePreCallLine",
     [](qv::TraceControlRecord& r) {
         // The destination goes into g_handle because the pre-call line prints it as a second
         // value. The source handle is not traced, although the heading mentions it. One zero and
         // one size variable serve for several items, giving a copy of 4 by 4 from corner to
         // corner.
         g_handle = memory_dc();
         int32_t source = memory_dc(), zero = 0, size = 4, rop = static_cast<int32_t>(SRCCOPY), result = 0;
         qv::entry::QX_STRETCHBLT(&r, &g_handle, &zero, &zero, &size, &size, &source, &zero, &zero, &size, &size, &rop,
                                  &result);
         return result != 0 ? 1 : 0;
     },
     1,
     [] {
         return std::vector<std::string>{
             line("StretchBlt src/dest/", {kPreCall, hex(static_cast<uint32_t>(g_handle))}), line("StretchBlt")};
     },
     nullptr, 0},

    // ---- printing ------------------------------------------------------------------
    // A job number below 1 fails StartDoc, and the failure line shows it.
    {"StartDocOfNoDCShowsTheJobNumberInItsFailureLine",
     [](qv::TraceControlRecord& r) {
         // The job number starts at 99 so that the 0 in the failure line can only have come from
         // the call. The document record's first field is its size: 20 in the low byte, followed
         // by zeros, with no names given.
         int32_t dc = kDead, job = 99;
         char docinfo[20] = {20};
         qv::entry::QX_STARTDOC(&r, &dc, docinfo, &job);
         return job;
     },
     0,
     [] {
         return std::vector<std::string>{line("StartDoc", {kPreCall}),
                                         line(">StartDoc   (Jobnum)               ", {num(0)})};
     },
     ">StartDoc", 6},
    {"StartDocPrinterOfNoPrinterShowsTheJobNumberInItsFailureLine",
     [](qv::TraceControlRecord& r) {
         // As with StartDoc, 99 is a marker that the call must replace with 0. The document record
         // at level 1 is three 32-bit fields, left at zero here.
         int32_t printer = kDead, level = 1, job = 99;
         char info[12] = {};
         qv::entry::QX_STARTDOCPRINTER(&r, &printer, &level, info, &job);
         return job;
     },
     0,
     [] {
         return std::vector<std::string>{line("StartDocPrinter", {kPreCall}),
                                         line(">StartDocPrinter   (Jobnum)        ", {num(0)})};
     },
     ">StartDocPrinter", 6},
    // The failure line shows the bytes written as the call left them in item 5.
    {"WritePrinterOfNoPrinterShowsHandleSizeAndBytesWritten",
     [](qv::TraceControlRecord& r) {
         int32_t printer = kDead, count = 3, result = -1;
         // The count of bytes written starts at 55, and the expected line prints whatever the
         // global holds after the call. The row therefore shows that line and item agree, without
         // fixing which number a refused write leaves there.
         g_handle = 55;
         char data[4] = "abc";
         qv::entry::QX_WRITEPRINTER(&r, &printer, data, &count, &g_handle, &result);
         return result;
     },
     0,
     [] {
         return std::vector<std::string>{
             line("WritePrinter", {kPreCall}),
             line(">WritePrinter(hPrt/Bufsize/BytesOut", {hex(kDead), num(3), num(g_handle)})};
     },
     ">WritePrinter(hPrt/Bufsize/BytesOut", 6},
};

// One fixture serves both the table and the longer tests below. Only LineByLine is instantiated
// with a parameter, so GetParam must not be called from the TEST_F bodies.
class CallLayerLines : public WrapperLinesTest {};

// The colour dialog: a confirmed colour writes its name alone; a cancel goes
// through the common-dialog decoder, whose error line carries code 0 and
// the cancel text, written only when the caller traces too.
TEST_F(CallLayerLines, ColourDialogConfirmedAndCancelled) {
    std::filesystem::create_directories(home_.path() / "script");
    // Three answers, one per line, for the three calls that follow: a colour, a cancel seen by a
    // tracing caller and a cancel seen by a quiet one. The order of the lines must match the order
    // of the calls.
    std::ofstream(home_.path() / "script" / "color") << "#102030\nCANCEL\nCANCEL\n";
    qv::TraceControlRecord tracing = caller_record("QV_20P", '5'), quiet = caller_record("QVWAPI", '0');
    CHOOSECOLORA cc{};
    // The record's size is nine 32-bit fields, 36 bytes. The same record is used for the three
    // calls.
    cc.lStructSize.set(36);
    int32_t result = -1;
    qv::entry::QX_CHOOSECOLOR(&tracing, &cc, &result);
    EXPECT_NE(result, 0);
    // The script names the colour as red 10, green 20, blue 30, but the stored value keeps red in
    // its lowest byte, so the digits come back in reverse order as 0x302010.
    EXPECT_EQ(cc.rgbResult.get(), 0x302010u);
    qv::entry::QX_CHOOSECOLOR(&tracing, &cc, &result);
    EXPECT_EQ(result, 0);
    qv::entry::QX_CHOOSECOLOR(&quiet, &cc, &result);
    EXPECT_EQ(result, 0);
    // Read after the quiet call, this shows that the cancel text is kept for a caller that asks
    // for it even when it was not traced. The status is 0, so only the message distinguishes the
    // cancel.
    qv::ApiControlBlock cb{};
    qv::entry::QK_GET_RC_INFO(&cb);
    const std::string cancel = "CDERR-GENERALCODES: User selected Cancel or other unclassified error.";
    EXPECT_EQ(cb.status.get(), 0);
    EXPECT_EQ(std::string(cb.message.view()).substr(0, cancel.size()), cancel);

    std::vector<std::string> got;
    // The first 18 columns of a line hold its header, which includes the caller's name. The 115
    // after them are the part compared here.
    for (const std::string& l : api_lines()) got.push_back(l.substr(18, 115));
    // Five lines for three calls: two for the colour, two for the traced cancel and the pre-call
    // line alone for the quiet one. The cancel line adds up to the compared width: 35 for the
    // name, 10 for the code, 13 blanks and 57 characters of text.
    EXPECT_EQ(got, (std::vector<std::string>{
                       line("ChooseColor", {kPreCall}), line("ChooseColor"), line("ChooseColor", {kPreCall}),
                       pad(">ChooseColor", 35) + "+000000000" + std::string(13, ' ') + pad(cancel.substr(0, 57), 57),
                       line("ChooseColor", {kPreCall})}));
}

// Untraced, only SystemParametersInfo of these entries keeps its failure:
// a failing SetScrollRange leaves the earlier one in place.
TEST_F(CallLayerLines, OnlySystemParametersInfoCapturesWhenNotTracing) {
    // Both the level and the caller are set to 0, so neither can cause a line. Failures are then
    // observed only through QX_GETLASTERROR.
    api_level("0");
    qv::TraceControlRecord r = caller_record("QV_20P", '0');
    int32_t h = kDead, bar = SB_VERT, low = 0, high = 5, redraw = 0, result = -1, code = 0;
    // Destroying a window that does not exist fails, but the code read next is still 0: an
    // untraced failure of this entry is not kept.
    qv::entry::QX_DESTROYWINDOW(&r, &h, &result);
    qv::entry::QX_GETLASTERROR(&r, &code);
    EXPECT_EQ(code, 0);
    // The action number is one that the platform does not know, so the call fails with 87. That is
    // the value the next failure must not replace.
    int32_t action = 0x7777, parameter = 0, flags = 0;
    RECT area{};
    qv::entry::QX_SYSTEMPARAMETERSINFO(&r, &action, &parameter, &area, &flags, &result);
    EXPECT_EQ(result, 0);
    qv::entry::QX_GETLASTERROR(&r, &code);
    EXPECT_EQ(code, 87);
    // This call fails on the dead window too. Had the failure been kept, the code would have
    // changed from 87 to that of an invalid window handle.
    qv::entry::QX_SETSCROLLRANGE(&r, &h, &bar, &low, &high, &redraw, &result);
    EXPECT_EQ(result, 0);
    qv::entry::QX_GETLASTERROR(&r, &code);
    EXPECT_EQ(code, 87);
    // An action that succeeds fills the rectangle, which started at zero, so a right edge above 0
    // shows that the caller's own record was written. It also shows that the earlier refusal came
    // from the action number and not from the other items.
    action = 0x0030;
    qv::entry::QX_SYSTEMPARAMETERSINFO(&r, &action, &parameter, &area, &flags, &result);
    EXPECT_EQ(result, 1);
    EXPECT_GT(area.right.get(), 0);
    EXPECT_TRUE(api_lines().empty());
}

// A caller that does not trace gets no line of the capture, but the failure
// line that the layer writes keeps the captured text and code.
TEST_F(CallLayerLines, MessageBoxFailureLineKeepsTheCaptureForACallerAtLevelZero) {
    qv::TraceControlRecord r = caller_record("QV_20P", '0');
    char text[] = "Saved", caption[] = "Orders";
    int32_t owner = kDead, style = 0 /* MB_OK */, result = -1;
    qv::entry::QX_MESSAGEBOX(&r, &owner, text, caption, &style, &result);
    EXPECT_EQ(result, 0);
    std::vector<std::string> got;
    for (const std::string& l : api_lines()) got.push_back(l.substr(18, 115));
    // The pre-call line appears even for this caller. In the failure line the owner's value covers
    // the first eleven characters of Invalid window handle, so the text goes on with dow handle.
    // The code and (Rc) keep the columns they have in a captured error's line.
    EXPECT_EQ(got, (std::vector<std::string>{line("MessageBox", {kPreCall}),
                                             pad(">MessageBox                 (hWnd)", 35) +
                                                 pad(hex(kDead) + "dow handle. ", 65) + num(1400) + "(Rc)"}));
}

// The drag-and-drop entries take no trace control record: each writes its
// pre-call line under the caller of the module's last traced call (blank
// before any), whatever Windows answers.
TEST_F(CallLayerLines, DroppedFilesAreCountedNamedAndPlaced) {
    // The child lies at 20, 10 inside the parent, so a point in the child's client area becomes
    // one in the parent's by adding those numbers. The drop positions below are given relative to
    // the child, but the answers are relative to the parent.
    HWND parent = CreateWindowExA(0, "Static", "p", WS_POPUP | WS_VISIBLE, 50, 50, 200, 100, 0, 0, 0, nullptr);
    HWND child = CreateWindowExA(0, "Static", "c", WS_CHILD | WS_VISIBLE, 20, 10, 50, 40, parent, 0, 0, nullptr);
    int32_t window = static_cast<int32_t>(parent), accept = 0;
    qv::entry::QX_DRAGACCEPTFILES(&window, &accept);
    // The parent has just refused files and the child never asked for them, so the drop finds no
    // taker. Once the parent accepts, drops on the child succeed and their messages arrive at the
    // parent.
    EXPECT_FALSE(qvplat::drop_files(child, {"/tmp/a.txt"}, 5, 5));
    accept = 1;
    qv::entry::QX_DRAGACCEPTFILES(&window, &accept);
    EXPECT_EQ(accept, 1);
    // A point of the child's client area, then one left of the parent's.
    ASSERT_TRUE(qvplat::drop_files(child, {"/tmp/first.txt", "/tmp/second.txt"}, 5, 6));
    // The second drop lies at 20 - 40 = -20 across and 10 + 6 = 16 down in the parent's terms,
    // outside its client area to the left. It is still delivered; only QX_DRAGQUERYPOINT tells the
    // two apart.
    ASSERT_TRUE(qvplat::drop_files(child, {"/tmp/x"}, -40, 6));
    HDROP drops[2] = {};
    for (HDROP& drop : drops) {
        MSG m{};
        // The filter takes nothing but WM_DROPFILES for the parent, so other queued messages do
        // not disturb the order. drops[0] is the drop of two files and drops[1] the one outside.
        ASSERT_TRUE(PeekMessageA(&m, parent, WM_DROPFILES, WM_DROPFILES, PM_REMOVE));
        drop = static_cast<HDROP>(m.wParam.get());
    }

    qv::TraceControlRecord r = caller_record("QV_20P", '5');
    // An index of -1 asks for the number of files instead of a name. The buffer is filled with
    // asterisks first, so the check on its first character shows that counting leaves it alone.
    int32_t drop = static_cast<int32_t>(drops[0]), index = -1, size = 1024, result = -1;
    char name[1024];
    std::memset(name, '*', sizeof name);
    qv::entry::QX_DRAGQUERYFILE(&drop, &index, name, &size, &result);
    EXPECT_EQ(result, 2);
    EXPECT_EQ(name[0], '*');
    index = 1;
    qv::entry::QX_DRAGQUERYFILE(&drop, &index, name, &size, &result);
    // The answer is the length without the NUL: 5 for /tmp/ and 10 for second.txt. Index 1 is the
    // second file, as counting starts at 0.
    EXPECT_EQ(result, 15);
    EXPECT_STREQ(name, "/tmp/second.txt");
    POINT point{};
    qv::entry::QX_DRAGQUERYPOINT(&drop, &point, &result);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(point.x.get(), 25);
    EXPECT_EQ(point.y.get(), 16);
    int32_t outside = static_cast<int32_t>(drops[1]);
    qv::entry::QX_DRAGQUERYPOINT(&outside, &point, &result);
    // A 0 here means that the point lies outside the client area, not that the call failed. The
    // coordinates are filled in all the same, with a negative x.
    EXPECT_EQ(result, 0);
    EXPECT_EQ(point.x.get(), -20);
    EXPECT_EQ(point.y.get(), 16);
    int32_t h = static_cast<int32_t>(parent);
    // This is the only traced call with a control record in the test, and its place matters. Lines
    // written before it have a blank caller, while the two DragFinish lines after it carry QV_20P
    // although DragFinish is given no record.
    qv::entry::QX_UPDATEWINDOW(&r, &h, &result);
    qv::entry::QX_DRAGFINISH(&drop);
    qv::entry::QX_DRAGFINISH(&outside);

    std::vector<std::string> got;
    // The first nine characters are the eight-column caller and its bar. Columns 9 to 17 are
    // skipped, and the next 55 are the 35-column name and the first 20-column value.
    for (const std::string& l : api_lines()) got.push_back(l.substr(0, 9) + l.substr(18, 35 + 20));
    const std::string pre = pad(kPreCall, 20);
    // Ten lines in call order: six with a blank caller for the accept and query calls, two for
    // UpdateWindow and two for DragFinish. The drag-and-drop entries never add a value line, not
    // even for the point outside the window.
    EXPECT_EQ(got, (std::vector<std::string>{
                       "        |" + pad("DragAcceptFiles", 35) + pre, "        |" + pad("DragAcceptFiles", 35) + pre,
                       "        |" + pad("DragQueryFile", 35) + pre, "        |" + pad("DragQueryFile", 35) + pre,
                       "        |" + pad("DragQueryPoint", 35) + pre, "        |" + pad("DragQueryPoint", 35) + pre,
                       "QV_20P  |" + pad("UpdateWindow", 35) + pre,
                       "QV_20P  |" + pad("UpdateWindow                (hWnd)", 35) + pad(hex(parent), 20),
                       "QV_20P  |" + pad("DragFinish", 35) + pre, "QV_20P  |" + pad("DragFinish", 35) + pre}));
}

// Runs one test per row of kCases. New cases belong in the table as long as a call, an answer and
// a list of lines describe them; what needs several callers or several steps gets its own TEST_F
// above.
TEST_P(CallLayerLines, LineByLine) { check(GetParam()); }

// The row's name becomes the end of the test's name, so it may contain only letters, digits and
// underscores and must be unique in the table; GoogleTest rejects duplicates and other characters.
INSTANTIATE_TEST_SUITE_P(Wrappers, CallLayerLines, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qvtest
