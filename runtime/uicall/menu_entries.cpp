// Menu, help and drag-and-drop wrappers of QV_API: menus and their items,
// the window's menu bar and system menu, popup menus, WinHelp (journalled),
// and dropped files (wrappers without a trace control record).
#include "runtime/uicall/menu_entries.h"

#include <string>

#include "qvplat/last_error.h"
#include "qvplat/menu.h"
#include "qvplat/shell_ui.h"
#include "qvplat/utf8.h"
#include "qvplat/window.h"
#include "runtime/syscall/kernel_support.h"
#include "runtime/uicall/ui_support.h"

namespace {

using namespace qv::wrap;
using qv::kernel::TextArg;

using qv::ui::N;
using qv::ui::R;
using qv::ui::REC;

// Runs menu, help and dropped-file calls from numbered caller items. Menu and help layouts start
// with REC, so their arguments begin at item 2; the Drag layouts have no REC and begin at item 1.
// Where 0 can also be an ordinary answer, as in QX_GETMENU, the last error is cleared before the
// call. Most trace lines are described by data, but AppendMenu fills its columns by hand through
// append_values, while IsMenu and WinHelp add their own step after the call.
void append_values(Call& c) {
    const std::string_view given = c.items.text(5, 32767);
    std::string text(qvplat::utf8::whole_chars(given, 20));
    // A tab separates the caption from its shortcut text; in the trace "Open\tCtrl+O" becomes
    // "OpenTCtrl+O". Only the copy changes, so the menu keeps its tab.
    for (char& ch : text)
        if (ch == '\t') ch = 'T';
    // Blanks all 20 columns first, because a shorter text would leave older characters behind:
    // "Exit" covers 4 and the other 16 must be empty.
    c.set_positions(1, std::string(20, ' '));
    c.set_positions(1, text);
    c.set_number(2, c.items.i32(2), 'H');
    c.set_number(3, c.items.i32(3), 'H');
    c.set_number(4, c.items.i32(4), 'H');
}

constexpr Wrapper kAppendMenu{
    .name = "QX_APPENDMENU",
    .items = {REC, N, N, N, item::area(32767), R},
    .pre_text = "AppendMenu",
    .call = [](Call& c) {
        const Items& it = c.items;
        TextArg text(it, 5);
        // Holds the text for the duration of the call. Item 4 is a command number or, with the
        // popup flag in item 3, the handle of the submenu.
        int32_t r = win::AppendMenuA(it.u32(2), it.u32(3), it.u32(4), text.c_str());
        if (c.tracing) {
            // Keeps the error left by AppendMenuA from being disturbed while the trace values are
            // prepared.
            qvplat::PreservedErrors keep;
            append_values(c);
        }
        return r;
    },
    .ok = {"AppendMenu   (Text/hMenu/Flags/ID)", {}},
    .bad = {">AppendMenu  (Text/hMenu/Flags/ID)", {}},
};

// A menu that is never attached to a window must be released with QX_DESTROYMENU; one attached to
// a window is destroyed with it.
constexpr Wrapper kCreateMenu{
    .name = "QX_CREATEMENU",
    .items = {REC, R},
    .pre_text = "CreateMenu",
    .call = [](Call&) { return static_cast<int32_t>(win::CreateMenu()); },
    .ok = {"CreateMenu                 (hMenu)", {val::result(1, 'H')}},
    .bad = {">CreateMenu", {}},
};

constexpr Wrapper kCreatePopupMenu{
    .name = "QX_CREATEPOPUPMENU",
    .items = {REC, R},
    .pre_text = "CreatePopupMenu",
    .call = [](Call&) { return static_cast<int32_t>(win::CreatePopupMenu()); },
    .ok = {"CreatePopupMenu            (hMenu)", {val::result(1, 'H')}},
    .bad = {">CreatePupupMenu", {}},
};

// Submenus go with their parent, so their handles are dead after this call as well.
constexpr Wrapper kDestroyMenu{
    .name = "QX_DESTROYMENU",
    .items = {REC, N, R},
    .pre_text = "DestroyMenu",
    .call = [](Call& c) { return win::DestroyMenu(c.items.u32(2)); },
    .ok = {"DestroyMenu                (hMenu)", {val::hex(1, 2), val::result(2, 'H')}},
    .bad = {">DestroyMenu          (hMenu/Bool)", {val::hex(1, 2), val::result(2, 'H')}},
};

// Needed after a window's menu bar has changed, since the change is not drawn by itself.
constexpr Wrapper kDrawMenuBar{
    .name = "QX_DRAWMENUBAR",
    .items = {REC, N, R},
    .pre_text = "DrawMenuBar",
    .call = [](Call& c) { return win::DrawMenuBar(c.items.u32(2)); },
    .ok = {"DrawMenuBar                 (hWnd)", {val::hex(1, 2)}},
    .bad = {">DrawMenuBar                (hWnd)", {val::hex(1, 2)}},
};

// Returns the item's previous state, where 0 means it was enabled; only -1 says that the item does
// not exist, hence FailTest::MinusOne.
constexpr Wrapper kEnableMenuItem{
    .name = "QX_ENABLEMENUITEM",
    .items = {REC, N, N, N, R},
    .pre_text = "EnableMenuItem",
    .call = [](Call& c) { return win::EnableMenuItem(c.items.u32(2), c.items.u32(3), c.items.u32(4)); },
    .fail = FailTest::MinusOne,
    .ok = {"EnableMenuItem", {}},
    .bad = {">EnableMenuItem", {}},
};

// A window without a menu also gives 0, so the last error is cleared beforehand to keep an old
// code from being read as this call's.
constexpr Wrapper kGetMenu{
    .name = "QX_GETMENU",
    .module = &qv::ui::kKeepModule,
    .items = {REC, N, R},
    .pre_text = "GetMenu",
    .call = [](Call& c) { return static_cast<int32_t>(win::GetMenu(c.items.u32(2))); },
    .ok = {"GetMenu               (hWnd/hMenu)", {val::hex(1, 2), val::result(2, 'H')}},
    .bad = {">GetMenu                    (hWnd)", {val::hex(1, 2)}},
    .before = qv::ui::clear_last_error,
};

// A nonzero item 3 resets the window menu to its default and returns 0 by design, which is why the
// last error is cleared here too.
constexpr Wrapper kGetSystemMenu{
    .name = "QX_GETSYSTEMMENU",
    .module = &qv::ui::kKeepModule,
    .items = {REC, N, N, R},
    .pre_text = "GetSystemMenu",
    .call = [](Call& c) { return static_cast<int32_t>(win::GetSystemMenu(c.items.u32(2), c.items.i32(3))); },
    .ok = {"GetSystemMenu         (hWnd/hMenu)", {val::hex(1, 2), val::result(2, 'H')}},
    .bad = {">GetSystemMenu             (hMenu)", {val::hex(1, 2)}},
    .before = qv::ui::clear_last_error,
};

constexpr Wrapper kIsMenu{
    .name = "QX_ISMENU",
    .items = {REC, N, R},
    .pre_text = "IsMenu",
    .call = [](Call& c) { return win::IsMenu(c.items.u32(2)); },
    .capture = Capture::Never,
    .ok = {"IsMenu                (hMenu/Bool)", {val::hex(1, 2), val::result(2)}},
    .bad = {">IsMenu               (hMenu/Bool)", {val::hex(1, 2), val::result(2)}},
    .after = [](Call& c) {
        // Runs only for a traced call that counted as failed, and writes a line with an
        // explanation in place of the values.
        if (!c.tracing || !c.failure) return;
        c.set_text(">IsMenu");
        std::string area = "Menu handle is invalid!";
        // The message has 23 characters; padding it to 80 overwrites the handle and result columns
        // filled earlier.
        area.resize(80, ' ');
        c.set_positions(1, area);
        c.write();
    },
};

// The window's former menu is detached but not destroyed, so its handle must be kept or released
// by the caller. A 0 in item 3 removes the menu.
constexpr Wrapper kSetMenu{
    .name = "QX_SETMENU",
    .items = {REC, N, N, R},
    .pre_text = "SetMenu",
    .call = [](Call& c) { return win::SetMenu(c.items.u32(2), c.items.u32(3)); },
    .ok = {"SetMenu               (hwnd/hMenu)", {val::hex(1, 2), val::hex(2, 3)}},
    .bad = {">SetMenu              (hWnd/hMenu)", {val::hex(1, 2), val::hex(2, 3)}},
};

// Shared by the success and failure lines, so both show the same columns; the result in column 5
// is the chosen command when the flags ask for it to be returned.
constexpr Value kPopupValues[5] = {val::hex(1, 2), val::hex(2, 3), val::number(3, 4), val::number(4, 5),
                                   val::result(5)};

constexpr Wrapper kTrackPopupMenuEx{
    .name = "QX_TRACKPOPUPMENUEX",
    .module = &qv::ui::kKeepModule,
    .items = {REC, N, N, N, N, N, item::area(), R},
    .pre_text = "TrackPopupMenuEx",
    .call = [](Call& c) {
        const Items& it = c.items;
        // With the flag that returns the command, 0 can simply mean that the user picked nothing,
        // so the last error is cleared before the call. Item 7 goes on as an address.
        return win::TrackPopupMenuEx(it.u32(2), it.u32(3), it.i32(4), it.i32(5), it.u32(6), it.addr(7));
    },
    .ok = {"TrackPopupMenuEx  (hMnu/Flags/x/y)",
           {kPopupValues[0], kPopupValues[1], kPopupValues[2], kPopupValues[3], kPopupValues[4]}},
    .bad = {">TrackPopupMenuEx  (hMnu/Flags/xy)",
            {kPopupValues[0], kPopupValues[1], kPopupValues[2], kPopupValues[3], kPopupValues[4]}},
    .before = qv::ui::clear_last_error,
};

// The line is prepared at every level; the writer's own gate decides.
constexpr Line kWinHelpOk{"WinHelp  (HelpFile/Buf/Flags/hWnd)",
                          {val::text(1, 3, 20), val::text(21, 5, 15), val::hex(3, 4), val::hex(4, 2)}};

constexpr Wrapper kWinHelp{
    .name = "QX_WINHELP",
    .items = {REC, N, item::area(), N, item::area(), R},
    .pre_text = "WinHelp",
    .call = [](Call& c) {
        const Items& it = c.items;
        TextArg file(it, 3);
        // A null file name is replaced by an empty string. Item 5 is passed as its address in
        // integer form, because WinHelpA takes its data argument as a number.
        return win::WinHelpA(it.u32(2), file.c_str() ? file.c_str() : "", it.u32(4),
                             reinterpret_cast<uintptr_t>(it.addr(5)));
    },
    .capture = Capture::Always,
    .ok = kWinHelpOk,
    .bad = {">WinHelp (HelpFile/Buf/Flags/hWnd)",
            {val::text(1, 3, 20), val::text(21, 5, 15), val::hex(3, 4), val::hex(4, 2)}},
    .after = [](Call& c) {
        // Leaves unless the call succeeded with tracing off; in that case the line is filled and
        // offered to the writer here.
        if (c.failure || c.tracing) return;
        c.fill(kWinHelpOk);
        c.write();
    },
};

// With neither REC nor R, the window is item 1 and the accept flag item 2. The function returns
// nothing, so ResultMode::None goes with a dummy 0.
constexpr Wrapper kDragAcceptFiles{
    .name = "QX_DRAGACCEPTFILES",
    .items = {N, N},
    .pre_text = "DragAcceptFiles",
    .call = [](Call& c) {
        win::DragAcceptFiles(c.items.u32(1), c.items.i32(2));
        return 0;
    },
    .result = ResultMode::None,
    .fail = FailTest::Never,
};

// Frees the drop handle, so it must come after all point and file queries on that handle.
constexpr Wrapper kDragFinish{
    .name = "QX_DRAGFINISH",
    .items = {N},
    .pre_text = "DragFinish",
    .call = [](Call& c) {
        win::DragFinish(c.items.u32(1));
        return 0;
    },
    .result = ResultMode::None,
    .fail = FailTest::Never,
};

constexpr Wrapper kDragQueryPoint{
    .name = "QX_DRAGQUERYPOINT",
    .items = {N, item::area(8), R},
    .pre_text = "DragQueryPoint",
    .call = [](Call& c) {
        auto* p = qv::ui::record_of<win::POINT>(c.items, 2);
        // A missing record is refused before the call. A 0 from DragQueryPoint only means that the
        // drop was outside the client area, hence FailTest::Never.
        return p ? win::DragQueryPoint(c.items.u32(1), p) : qv::ui::invalid_parameter();
    },
    .fail = FailTest::Never,
};

constexpr Wrapper kDragQueryFile{
    .name = "QX_DRAGQUERYFILE",
    .items = {N, N, item::area(1024), N, R},
    .pre_text = "DragQueryFile",
    .call = [](Call& c) {
        const Items& it = c.items;
        // The name stops at the caller's area whatever size it claims.
        win::UINT size = it.u32(4);
        // With a 260-byte area, a claimed 1024 is cut to 260, while a claimed 100 stays 100.
        if (size > it.size(3)) size = static_cast<win::UINT>(it.size(3));
        return static_cast<int32_t>(win::DragQueryFileA(it.u32(1), it.u32(2), static_cast<char*>(it.addr(3)), size));
    },
    .fail = FailTest::Never,
};

}  // namespace

// Placed last so that each descriptor named in the list is already defined.
QV_MENU_ENTRIES(QV_DEFINE_ENTRY)
