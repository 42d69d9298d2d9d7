// The user-interface wrappers' trace lines and kept failures: messages named
// through the message-name table, the retrieval entries' quit line, the
// untraced loop's omitted filters, posts to dead windows captured at every
// level, failed system parameters captured at every level, other failures
// below trace level 2 leaving the kept failure alone, the two-line
// window check, and results of 0 that are successes
// keeping the earlier failure, password edits' texts kept out of the log,
// null items traced as empty, WinHelp journalled, creation cells passed by
// address, class atoms.
#include <cstdio>
#include <functional>

#include "dialog_template.h"
#include "qvplat/controls.h"
#include "qvplat/last_error.h"
#include "qvplat/memory.h"
#include "qvplat/menu.h"
#include "qvplat/ui_journal.h"
#include "qvplat/window.h"
#include "runtime/syscall/api.h"
#include "runtime/uicall/class_entries.h"
#include "runtime/uicall/dialog_entries.h"
#include "runtime/uicall/drawing_entries.h"
#include "runtime/uicall/geometry_entries.h"
#include "runtime/uicall/image_entries.h"
#include "runtime/uicall/input_entries.h"
#include "runtime/uicall/menu_entries.h"
#include "runtime/uicall/messages.h"
#include "runtime/uicall/window_entries.h"
#include "tests/syscall/trace_fixture.h"

namespace qvtest {
namespace {

using namespace win;

class UiWrapperTest : public WrapperTest {
protected:
    void SetUp() override {
        WrapperTest::SetUp();
        setenv("QV_HEADLESS", "1", 1);
        qvplat::reset_window_system_for_testing();
        qvplat::set_input_exhausted_handler([](const std::string&) {});
        record_ = caller_record("QV_20P", '5');
    }
    void TearDown() override {
        qvplat::reset_window_system_for_testing();
        WrapperTest::TearDown();
    }
    // The trace texts (35 characters, trailing blanks cut) of QV_API's lines.
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const std::string& line : api_lines()) {
            std::string t = line.substr(18, 35);
            out.push_back(t.substr(0, t.find_last_not_of(' ') + 1));
        }
        return out;
    }
    int32_t last_error() {
        int32_t code = 0;
        qv::entry::QX_GETLASTERROR(&record_, &code);
        return code;
    }
    // A captured failure to keep: 1400 from destroying a dead window.
    void fail_with_1400() {
        int32_t dead = 0x7777770, result = 0;
        qv::entry::QX_DESTROYWINDOW(&record_, &dead, &result);
        ASSERT_EQ(last_error(), 1400);
    }
    // The value area (80 characters) of the last line.
    std::string last_values() const {
        std::vector<std::string> lines = api_lines();
        return lines.empty() ? std::string() : lines.back().substr(53, 80);
    }
    qv::TraceControlRecord record_;
};

HWND plain_window() { return CreateWindowExA(0, "Static", "x", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr); }

TEST_F(UiWrapperTest, DispatchNamesTheMessageAndLeavesOutThoseAfterFrequentOnes) {
    api_level("2F");
    HWND h = plain_window();
    auto dispatch = [&](UINT message) {
        MSG m{};
        m.hwnd.set(h);
        m.message.set(message);
        int32_t result = -1;
        qv::entry::QX_DISPATCHMESSAGE(&record_, &m, &result);
    };
    dispatch(WM_PAINT);
    dispatch(WM_MOUSEMOVE);
    dispatch(0x8001);  // unnamed, after a level "1" message: left out too
    dispatch(0x00A3);  // WM_NCLBUTTONDBLCLK, cut by the label
    EXPECT_EQ(texts(), (std::vector<std::string>{"DispatchMessage", "DispatchMessage WM_PAINT        hW!",
                                                 "DispatchMessage", "DispatchMessage", "DispatchMessage",
                                                 "DispatchMessage WM_NCLBUTTONDBL hW!"}));
    std::string line = api_lines()[1];
    EXPECT_EQ(line.substr(53 + 20 - 3, 3), "Ms!");
    EXPECT_EQ(line.substr(53 + 20, 11), " 0000 000Fh");
}

TEST_F(UiWrapperTest, GetMessageWritesTheQuitMessageThenTheQuitLine) {
    api_level("2F");
    PostQuitMessage(0);
    MSG m{};
    int32_t zero = 0, result = 7;
    qv::entry::QX_GETMESSAGE(&record_, &m, &zero, &zero, &zero, &result);
    EXPECT_EQ(result, 0);
    ASSERT_EQ(texts(), (std::vector<std::string>{"GetMessage     WM_QUIT          hW_", ">GetMessage    0 (QUIT)"}));
    EXPECT_EQ(api_lines()[1].substr(53), std::string(80, ' '));
}

// The peek names what it found, leaves out frequent input and writes nothing
// for an empty queue; the send by content shows the value it sent; the quit
// post and the frame's default processing write their pre-call line alone;
// the window-data read never writes.
TEST_F(UiWrapperTest, PeekSendByContentQuitPostAndWindowDataLines) {
    api_level("2F");
    HWND h = plain_window();
    auto peek = [&]() {
        MSG m{};
        int32_t zero = 0, remove = PM_REMOVE, result = -1;
        qv::entry::QX_PEEKMESSAGE(&record_, &m, &zero, &zero, &zero, &remove, &result);
        return result;
    };
    PostMessageA(h, 0x0618, 3, 4);
    EXPECT_NE(peek(), 0);
    PostMessageA(h, WM_MOUSEMOVE, 0, 0);
    EXPECT_NE(peek(), 0);
    EXPECT_EQ(peek(), 0);
    int32_t window = static_cast<int32_t>(h), null_message = WM_NULL, zero = 0, five = 5, result = -1;
    qv::entry::QX_SENDMESSAGEBYCONTENT(&record_, &window, &null_message, &zero, &five, &result);
    int32_t index = GWL_STYLE;
    qv::entry::QX_GETWINDOWLONG(&record_, &window, &index, &result);
    qv::entry::QX_DEFFRAMEPROC(&record_, &window, &zero, &null_message, &zero, &zero, &result);
    int32_t code = 0;
    qv::entry::QX_POSTQUITMESSAGE(&record_, &code);
    std::vector<std::string> lines = api_lines();
    EXPECT_EQ(texts(), (std::vector<std::string>{"PeekMessage WM_USER_MENU_UPDATE hW_", "SendMessageByContent",
                                                 "SendMessageByC WM_NULL          hW-", "DefFrameProc",
                                                 "PostQuitMessage"}));
    ASSERT_EQ(lines.size(), 5u);
    char window_hex[16];
    std::snprintf(window_hex, sizeof window_hex, " %04X %04Xh", static_cast<unsigned>(window) >> 16,
                  static_cast<unsigned>(window) & 0xFFFF);
    // Each label stands right before the value it names (value fields at 1, 21, 36, 51 and 66).
    EXPECT_EQ(lines[0].substr(53), std::string(window_hex) + "      Ms_ 0000 0618h wP_ 0000 0003h lP_ 0000 0004h" +
                                       std::string(19, ' '));
    EXPECT_EQ(lines[2].substr(53 + 47), "lP- 0000 0005h Rc: 0000 0000h    ");
}

// Untraced, the loop's entries run inline: omitted filter items count as
// none, given ones as their values, and each message reaches its window.
TEST_F(UiWrapperTest, UntracedLoopTakesOmittedFiltersAsNone) {
    HWND h = plain_window();
    for (WPARAM k = 1; k <= 3; ++k) PostMessageA(h, WM_USER, k, 0);
    int32_t zero = 0, result = -1;
    MSG m{};
    for (WPARAM k = 1; k <= 3; ++k) {
        if (k == 2) qv::entry::QX_GETMESSAGE(&record_, &m, nullptr, &zero, nullptr, &result);
        else qv::entry::QX_GETMESSAGE(&record_, &m, &zero, &zero, &zero, &result);
        EXPECT_EQ(result, 1);
        EXPECT_EQ(m.hwnd.get(), h);
        EXPECT_EQ(m.wParam.get(), k);
        qv::entry::QX_DISPATCHMESSAGE(&record_, &m, &result);
    }
    EXPECT_TRUE(api_lines().empty());
}

TEST_F(UiWrapperTest, FailedPostIsCapturedAtEveryLevelAndNothingIsWritten) {
    HWND h = plain_window();
    DestroyWindow(h);
    int32_t window = static_cast<int32_t>(h), message = WM_USER, zero = 0, result = 5;
    qv::entry::QX_POSTMESSAGE(&record_, &window, &message, &zero, &zero, &result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(last_error(), 1400);
    EXPECT_TRUE(api_lines().empty());
}

TEST_F(UiWrapperTest, FailedSystemParametersAreCapturedAtEveryLevelAndNothingIsWritten) {
    int32_t unknown = 0x7FFF, zero = 0, result = 5;
    char area[16] = {};
    qv::entry::QX_SYSTEMPARAMETERSINFO(&record_, &unknown, &zero, area, &zero, &result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(last_error(), 87);
    EXPECT_TRUE(api_lines().empty());
}

TEST_F(UiWrapperTest, DeadWindowCheckWritesTwoLinesAndCapturesNothing) {
    api_level("2F");
    HWND h = plain_window();
    DestroyWindow(h);
    int32_t window = static_cast<int32_t>(h), result = 9;
    qv::entry::QX_ISWINDOW(&record_, &window, &result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(texts(), (std::vector<std::string>{"IsWindow", ">IsWindow              (hWnd/Bool)", ">IsWindow"}));
    EXPECT_EQ(api_lines()[2].substr(53), pad("Window handle is invalid!", 80));
    EXPECT_EQ(last_error(), 0);
}

TEST_F(UiWrapperTest, ZeroThatIsASuccessKeepsTheEarlierFailure) {
    api_level("2F");
    HWND h = plain_window();
    int32_t bad = 0x7777770, message = WM_USER, zero = 0, result = 0;
    qv::entry::QX_POSTMESSAGE(&record_, &bad, &message, &zero, &zero, &result);
    ASSERT_EQ(last_error(), 1400);
    int32_t window = static_cast<int32_t>(h), bar = SB_VERT, position = 5, redraw = 1;
    qv::entry::QX_SETSCROLLPOS(&record_, &window, &bar, &position, &redraw, &result);
    EXPECT_EQ(result, 0);  // the previous position
    std::vector<std::string> t = texts();
    std::vector<std::string> lines = api_lines();
    EXPECT_EQ(last_error(), 1400);
    ASSERT_GE(t.size(), 3u);
    EXPECT_EQ(t[t.size() - 3], "SetScrollPos");
    EXPECT_EQ(t[t.size() - 2], "SetScrollPos");
    EXPECT_EQ(t.back(), ">SetScrollPos");
    EXPECT_EQ(lines[lines.size() - 2].substr(53, 8), "Vertical");
}

TEST_F(UiWrapperTest, SendMessageNamesEveryMessageAndCreationShowsTheClass) {
    api_level("2F");
    char cls[8] = "Edit", title[16] = "abc";
    int32_t zero = 0, style = 0, x = 1, y = 2, cx = 100, cy = 20, id = 0, hwnd = 0;
    qv::entry::QX_CREATEWINDOWEX(&record_, &zero, cls, title, &style, &x, &y, &cx, &cy, &zero, &id, &zero, nullptr,
                                 &hwnd);
    ASSERT_NE(hwnd, 0);
    int32_t check = 0x00F1, result = 0;
    char area[4] = {};
    qv::entry::QX_SENDMESSAGE(&record_, &hwnd, &check, &zero, area, &result);
    std::vector<std::string> t = texts();
    EXPECT_EQ(t[0], "CreateWindowEx");
    EXPECT_EQ(t[1], "CreateWindowEx (Cl/hPar/Sty/StyEx)");
    EXPECT_EQ(t[3], "CreateWindowEx--------(Class/hWnd)");
    EXPECT_EQ(api_lines()[3].substr(53, 20), pad("Edit", 20));
    EXPECT_EQ(t.back(), "SendMessage BM_SETCHECK         hW-");
}


LRESULT ends_with_zero(HWND h, UINT m, WPARAM, LPARAM) {
    if (m == WM_INITDIALOG) EndDialog(h, 0);
    return m == WM_INITDIALOG;
}

// Each entry whose 0 may be a success: the earlier failure stays for
// QX_GETLASTERROR, the failure text is traced all the same; a real failure
// of the same entry still replaces the code.
TEST_F(UiWrapperTest, ZeroSuccessesOfEveryKeepingEntryLeaveTheEarlierFailure) {
    api_level("2F");
    HWND top = CreateWindowExA(0, "Static", "T", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, 0, 0, 0, nullptr);
    CreateWindowExA(0, "Edit", "", WS_CHILD, 0, 0, 50, 20, top, 5, 0, nullptr);
    HMENU popup = CreatePopupMenu();
    AppendMenuA(popup, MF_STRING, 100, "One");
    ShowCursor(0);  // the display counter is -1, so showing gives 0
    DialogTemplate t(WS_POPUP, 0, 0, 50, 30, "Z", 0);
    std::vector<unsigned char>& bytes = t.bytes();
    bytes.resize(1052, 0);
    int32_t window = static_cast<int32_t>(top), id = 5, size = 16, one = 1, zero = 0, x = 5,
            flags = 0x0100 /* TPM_RETURNCMD */, menu = static_cast<int32_t>(popup),
            proc = static_cast<int32_t>(qvplat::procedure_token(ends_with_zero)), cell = 0;
    char text[16] = "old";
    struct Case {
        const char* text;  // the failure text's entry name
        std::function<int32_t()> call;
    };
    const Case cases[] = {
        {"ShowCursor", [&] { int32_t r = 9; qv::entry::QX_SHOWCURSOR(&record_, &one, &r); return r; }},
        {"GetDlgItemText", [&] {
             int32_t r = 9;
             qv::entry::QX_GETDLGITEMTEXT(&record_, &window, &id, text, &size, &r);
             return r;
         }},
        {"GetMenu", [&] { int32_t r = 9; qv::entry::QX_GETMENU(&record_, &window, &r); return r; }},
        {"TrackPopupMenuEx", [&] {
             int32_t r = 9;
             qv::entry::QX_TRACKPOPUPMENUEX(&record_, &menu, &flags, &x, &x, &window, nullptr, &r);
             return r;
         }},
        {"DialogBoxIndirectParam", [&] {
             int32_t r = 9;
             qv::entry::QX_DIALOGBOXINDIRECTPARAM(&record_, &zero, bytes.data(), &window, &proc, &cell, &r);
             return r;
         }},
    };
    for (const Case& c : cases) {
        fail_with_1400();
        EXPECT_EQ(c.call(), 0) << c.text;
        std::string text = texts().back();
        EXPECT_EQ(text.rfind(std::string(">") + c.text, 0), 0u) << c.text << ": " << text;
        EXPECT_EQ(last_error(), 1400) << c.text;
    }
    EXPECT_EQ(text[0], '\0');
    // A menu handle that is none: a real failure, captured.
    menu = 0x7777771;
    EXPECT_EQ(cases[3].call(), 0);
    EXPECT_EQ(last_error(), 1401);
}

TEST_F(UiWrapperTest, TracedPostAndGetKeepTheFailureTheyLog) {
    HWND h = plain_window();
    DestroyWindow(h);
    for (const char* level : {"2F", "0"}) {
        api_level(level);
        int32_t window = static_cast<int32_t>(h), message = WM_USER, zero = 0, result = 5;
        qv::entry::QX_POSTMESSAGE(&record_, &window, &message, &zero, &zero, &result);
        EXPECT_EQ(result, 0) << level;
        EXPECT_EQ(last_error(), 1400) << level;
    }
    // GetMessage filtered on the dead window fails with -1 and captures
    // 1400 with its error line; the quit message answers 0, and its lines
    // leave the captured failure as it was.
    api_level("2F");
    PostQuitMessage(0);
    MSG m{};
    int32_t dead = static_cast<int32_t>(h), zero = 0, got = 7;
    qv::entry::QX_GETMESSAGE(&record_, &m, &dead, &zero, &zero, &got);
    EXPECT_EQ(got, -1);
    EXPECT_EQ(texts().back(), ">GetMessage   -1 (ERROR)");
    EXPECT_EQ(last_error(), 1400);
    qv::entry::QX_GETMESSAGE(&record_, &m, &zero, &zero, &zero, &got);
    EXPECT_EQ(got, 0);
    EXPECT_EQ(last_error(), 1400);
}

// Below trace level 2 a failing lookup, timer, cursor, fill or image load
// writes nothing and leaves the captured failure as it was (a post to a dead
// window captures at every level).
TEST_F(UiWrapperTest, UntracedFailuresLeaveTheCapturedFailure) {
    api_level("0");
    HWND h = plain_window();
    int32_t dead = 0x7777770, message = WM_USER, zero = 0, result = -1;
    qv::entry::QX_POSTMESSAGE(&record_, &dead, &message, &zero, &zero, &result);
    ASSERT_EQ(last_error(), 1400);
    char name[1024] = "NoSuchClassAnywhere", title[1024] = "x";
    int32_t window = static_cast<int32_t>(h), id = 9, cursor = 4242;
    qv::entry::QX_FINDWINDOW(&record_, name, title, &result);
    EXPECT_EQ(result, 0);
    qv::entry::QX_GETPARENT(&record_, &window, &result);
    EXPECT_EQ(result, 0);
    qv::entry::QX_KILLTIMER(&record_, &window, &id, &result);
    EXPECT_EQ(result, 0);
    qv::entry::QX_LOADCURSOR(&record_, &zero, &cursor, &result);
    EXPECT_EQ(result, 0);
    int32_t type = 0, flags = 0x10 /* from a file */;
    qv::entry::QX_LOADIMAGE(&record_, &zero, name, &type, &zero, &zero, &flags, &result);
    EXPECT_EQ(result, 0);
    int32_t rect[4] = {0, 0, 1, 1};
    qv::entry::QX_FILLRECT(&record_, &dead, rect, &dead, &result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(last_error(), 1400);
    EXPECT_EQ(api_lines(), std::vector<std::string>{});
}

// Password edits never show their text; other texts are cut to the room
// their line gives them (80 characters for the window text, 20 for item
// texts).
TEST_F(UiWrapperTest, PasswordEditsTraceTheirTextAsNotLogged) {
    api_level("2F");
    HWND dlg = CreateWindowExA(0, "Static", "D", WS_POPUP, 0, 0, 200, 100, 0, 0, 0, nullptr);
    HWND plain = CreateWindowExA(0, "Edit", "", WS_CHILD, 0, 0, 50, 20, dlg, 7, 0, nullptr);
    HWND secret = CreateWindowExA(0, "Edit", "", WS_CHILD | ES_PASSWORD, 0, 30, 50, 20, dlg, 8, 0, nullptr);
    const std::string long_text = "Sesame-0123456789-abcdefghijklmnopqrstuvwxyz-ABCDEFGHIJKLMNOPQRSTUVWXYZ-9876543210-END";
    std::vector<char> item(long_text.begin(), long_text.end());
    item.push_back('\0');
    item.resize(32767, '\0');
    int32_t dialog = static_cast<int32_t>(dlg), size = 32767, r = 0;
    struct Case {
        HWND edit;
        const char* entry;
        size_t shown;  // characters of the text in the line
    };
    for (const Case& c : {Case{plain, "SetWindowText", 65}, Case{plain, "SetDlgItemText", 20},
                          Case{plain, "GetDlgItemText", 20}, Case{secret, "SetWindowText", 0},
                          Case{secret, "SetDlgItemText", 0}, Case{secret, "GetDlgItemText", 0}}) {
        int32_t window = static_cast<int32_t>(c.edit), id = GetDlgCtrlID(c.edit);
        std::string entry = c.entry;
        if (entry == "SetWindowText") qv::entry::QX_SETWINDOWTEXT(&record_, &window, item.data(), &r);
        if (entry == "SetDlgItemText") qv::entry::QX_SETDLGITEMTEXT(&record_, &dialog, &id, item.data(), &r);
        if (entry == "GetDlgItemText") qv::entry::QX_GETDLGITEMTEXT(&record_, &dialog, &id, item.data(), &size, &r);
        EXPECT_NE(r, 0) << entry;
        EXPECT_EQ(texts().back().rfind(entry, 0), 0u) << texts().back();
        std::string values = last_values();
        if (c.shown == 0) {
            EXPECT_EQ(values.rfind("<text not logged>", 0), 0u) << entry << ": " << values;
            EXPECT_EQ(values.find("Sesame"), std::string::npos) << entry << ": " << values;
        } else {
            EXPECT_EQ(values.substr(0, c.shown), long_text.substr(0, c.shown)) << entry << ": " << values;
            EXPECT_NE(values.substr(c.shown, 4), long_text.substr(c.shown, 4)) << entry << ": " << values;
        }
    }
    // Nor does the journal show a password edit's text: set, created with
    // it, or shown.
    ShowWindow(secret, SW_SHOW);
    HWND born = CreateWindowExA(0, "Edit", "Sesame-at-birth", WS_CHILD | ES_PASSWORD, 0, 60, 50, 20, dlg, 9, 0, nullptr);
    ShowWindow(born, SW_SHOW);
    int lines = 0;
    for (const std::string& line : qvplat::read_ui_journal())
        if (line.find(qvplat::hex_field(secret)) != std::string::npos ||
            line.find(qvplat::hex_field(born)) != std::string::npos) {
            ++lines;
            EXPECT_EQ(line.find("Sesame"), std::string::npos) << line;
        }
    EXPECT_GE(lines, 6);  // created, texts set, shown
}

// Items the trace line reads that the caller left out count as empty.
TEST_F(UiWrapperTest, NullTextItemsAreEmptyAndWinHelpIsJournalled) {
    api_level("2F");
    HWND dlg = CreateWindowExA(0, "Static", "D", WS_POPUP, 0, 0, 200, 100, 0, 0, 0, nullptr);
    HWND edit = CreateWindowExA(0, "Edit", "abc", WS_CHILD, 0, 0, 50, 20, dlg, 7, 0, nullptr);
    int32_t window = static_cast<int32_t>(edit), dialog = static_cast<int32_t>(dlg), id = 7, r = 0;
    qv::entry::QX_SETWINDOWTEXT(&record_, &window, nullptr, &r);
    EXPECT_EQ(r, 1);
    EXPECT_EQ(GetWindowTextLengthA(edit), 0);
    SetWindowTextA(edit, "abc");
    qv::entry::QX_SETDLGITEMTEXT(&record_, &dialog, &id, nullptr, &r);
    EXPECT_EQ(r, 1);
    EXPECT_EQ(GetWindowTextLengthA(edit), 0);
    int32_t size = 10;
    qv::entry::QX_GETDLGITEMTEXT(&record_, &dialog, &id, nullptr, &size, &r);
    EXPECT_EQ(r, 0);

    // WinHelp: no viewer; the call is journalled and answers TRUE, with the
    // file name (20 characters) and the command data (15) in the line.
    int32_t command = 0x0003 /* HELP_CONTENTS */;
    qv::entry::QX_WINHELP(&record_, &dialog, nullptr, &command, nullptr, &r);
    EXPECT_EQ(r, 1);
    EXPECT_EQ(texts().back(), "WinHelp  (HelpFile/Buf/Flags/hWnd)");
    EXPECT_EQ(last_values().substr(0, 35), std::string(35, ' '));
    char file[40] = "ORDERS-AND-INVOICES-HELP.HLP";
    char key[32] = "customer number and more";
    command = 0x0105;  // HELP_PARTIALKEY
    qv::entry::QX_WINHELP(&record_, &dialog, file, &command, key, &r);
    EXPECT_EQ(r, 1);
    EXPECT_EQ(last_values().substr(0, 35), std::string(file, 20) + std::string(key, 15));
    std::vector<std::string> journal = qvplat::read_ui_journal();
    ASSERT_GE(journal.size(), 2u);
    EXPECT_NE(journal[journal.size() - 2].find("\thelp\t" + qvplat::hex_field(dlg) + "\t\t"), std::string::npos)
        << journal[journal.size() - 2];
    EXPECT_NE(journal.back().find(file), std::string::npos) << journal.back();
    // Tracing off: still TRUE, still journalled.
    api_level("0");
    qv::entry::QX_WINHELP(&record_, &dialog, nullptr, &command, nullptr, &r);
    EXPECT_EQ(r, 1);
    EXPECT_EQ(qvplat::read_ui_journal().size(), journal.size() + 1);
}

LPARAM g_init_param = 0;
uint32_t g_mdi_param = 0;
LRESULT remember_init(HWND, UINT m, WPARAM, LPARAM l) {
    if (m == WM_INITDIALOG) g_init_param = l;
    return m == WM_INITDIALOG;
}
LRESULT remember_mdi(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_CREATE) {
        auto* cs = reinterpret_cast<const CREATESTRUCT*>(l);
        g_mdi_param = reinterpret_cast<const MDICREATESTRUCT*>(static_cast<uintptr_t>(cs->lpCreateParams.get()))->lParam.get();
    }
    return DefMDIChildProcA(h, m, w, l);
}

// The creation item is a 4-byte cell; the procedures get its address, which
// fits 32 bits because the run time's cells live in the low arena.
TEST_F(UiWrapperTest, CreationCellsArriveByAddressInDialogsAndMdiChildren) {
    auto* cell = reinterpret_cast<int32_t*>(static_cast<uintptr_t>(GlobalAlloc(0x40, 4)));
    *cell = 0x1234;
    DialogTemplate t(WS_POPUP, 0, 0, 50, 30, "C", 0);
    std::vector<unsigned char>& bytes = t.bytes();
    bytes.resize(1052, 0);
    int32_t zero = 0, proc = static_cast<int32_t>(qvplat::procedure_token(remember_init)), dialog = 0;
    g_init_param = 0;
    qv::entry::QX_CREATEDIALOGINDIRECTPARAM(&record_, &zero, bytes.data(), &zero, &proc, cell, &dialog);
    ASSERT_NE(dialog, 0);
    EXPECT_EQ(g_init_param, reinterpret_cast<LPARAM>(cell));

    WNDCLASSEX d{};
    d.cbSize.set(sizeof d);
    d.lpfnWndProc.set(qvplat::procedure_token(remember_mdi));
    char* name = reinterpret_cast<char*>(static_cast<uintptr_t>(GlobalAlloc(0x40, 16)));
    std::strcpy(name, "CellChild");
    d.lpszClassName.set(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(name)));
    ASSERT_NE(RegisterClassExA(&d), 0);
    HWND frame = CreateWindowExA(0, "Static", "F", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, 0, 0, 0, nullptr);
    auto* ccs = reinterpret_cast<CLIENTCREATESTRUCT*>(static_cast<uintptr_t>(GlobalAlloc(0x40, 8)));
    ccs->idFirstChild.set(100);
    HWND client = CreateWindowExA(0, "MDICLIENT", "", WS_CHILD | WS_VISIBLE, 0, 0, 400, 300, frame, 1, 0, ccs);
    ASSERT_NE(client, 0u);
    char cls[16] = "CellChild", title[8] = "A";
    int32_t style = 0, x = 0, cx = 100, parent = static_cast<int32_t>(client), child = 0;
    g_mdi_param = 0;
    qv::entry::QX_CREATEMDIWINDOW(&record_, cls, title, &style, &x, &x, &cx, &cx, &parent, &zero, cell, &child);
    ASSERT_NE(child, 0);
    EXPECT_EQ(g_mdi_param, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(cell)));
    // WM_INITDIALOG's lParam is as wide as an address and takes any cell
    // whole; MDICREATESTRUCT's field is 32 bits, so a cell above them
    // arrives as a copy in the low arena, never cut.
    int32_t high_cell = 0, made = 0;
    qv::entry::QX_CREATEDIALOGINDIRECTPARAM(&record_, &zero, bytes.data(), &zero, &proc, &high_cell, &dialog);
    ASSERT_NE(dialog, 0);
    EXPECT_EQ(g_init_param, reinterpret_cast<LPARAM>(&high_cell));
    g_mdi_param = 0;
    qv::entry::QX_CREATEMDIWINDOW(&record_, cls, title, &style, &x, &x, &cx, &cx, &parent, &zero, &high_cell, &made);
    EXPECT_NE(made, 0);
    EXPECT_NE(g_mdi_param, 0u);
    EXPECT_LE(g_mdi_param, 0x7FFFFFFFu);
}

// DefMDIChildProc's line comes after the call with the result; a class
// found by its atom shows the atom as a number.
TEST_F(UiWrapperTest, MdiChildLineCarriesTheResultAndAtomsShowAsNumbers) {
    api_level("2F");
    auto* d = reinterpret_cast<WNDCLASSEX*>(static_cast<uintptr_t>(GlobalAlloc(0x40, sizeof(WNDCLASSEX))));
    d->cbSize.set(sizeof(WNDCLASSEX));
    d->lpfnWndProc.set(qvplat::procedure_token(remember_mdi));
    d->cbWndExtra.set(4);
    char* name = reinterpret_cast<char*>(static_cast<uintptr_t>(GlobalAlloc(0x40, 16)));
    std::strcpy(name, "AtomClass");
    d->lpszClassName.set(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(name)));
    int16_t atom = 0;
    qv::entry::QX_REGISTERCLASSEX(&record_, d, &atom);
    ASSERT_NE(atom, 0);
    EXPECT_EQ(texts().back(), "RegisterClassEx       (Class/Atom)");
    EXPECT_EQ(last_values().substr(0, 20), pad("AtomClass", 20));
    WNDCLASSEX info{};
    int32_t zero = 0, r = 0;
    qv::entry::QX_GETCLASSINFOEXBYATOM(&record_, &zero, &atom, &info, &r);
    EXPECT_NE(r, 0);
    EXPECT_EQ(info.cbWndExtra.get(), 4);
    EXPECT_EQ(texts().back(), "GetClassInfoEx    (Atom/Sty/Ce/We)");
    EXPECT_EQ(info.lpszClassName.get(), static_cast<uint16_t>(atom));
    EXPECT_EQ(last_values().substr(65, 5), std::to_string(static_cast<uint16_t>(atom)));  // value field 5
    // Field 1: the class-name argument, the atom widened with its high half zero.
    char argument[12];
    std::snprintf(argument, sizeof argument, " 0000 %04Xh", static_cast<uint16_t>(atom));
    EXPECT_EQ(last_values().substr(0, 11), argument);
    // Asked by name, the name field holds an address a 32-bit field can carry
    // (the caller's item lies above 4 GiB) of the class's name.
    char by_name[16] = "AtomClass";
    info = WNDCLASSEX{};
    qv::entry::QX_GETCLASSINFOEX(&record_, &zero, by_name, &info, &r);
    EXPECT_NE(r, 0);
    ASSERT_NE(info.lpszClassName.get(), 0u);
    EXPECT_STREQ(reinterpret_cast<const char*>(static_cast<uintptr_t>(info.lpszClassName.get())), "AtomClass");
    EXPECT_EQ(last_values().substr(65, 9), "AtomClass");
    // A class whose procedure is no token of the system is refused.
    d->lpfnWndProc.set(0x1234567);
    std::strcpy(name, "NoToken");
    qv::entry::QX_REGISTERCLASSEX(&record_, d, &atom);
    EXPECT_EQ(atom, 0);
    EXPECT_EQ(last_error(), 87);

    HWND child = CreateWindowExA(0, "Static", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
    int32_t window = static_cast<int32_t>(child), message = 0x0084 /* WM_NCHITTEST */, result = 0;
    size_t before = api_lines().size();
    qv::entry::QX_DEFMDICHILDPROC(&record_, &window, &message, &zero, &zero, &result);
    std::vector<std::string> t = texts();
    ASSERT_EQ(t.size(), before + 2);
    EXPECT_EQ(t[before], "DefMDIChildProc");
    EXPECT_EQ(t.back(), "DefMDIChildProc  (hWnd/Msg/Result)");
    EXPECT_NE(last_values().substr(35, 15).find_first_not_of(' '), std::string::npos) << last_values();  // the result
}
}  // namespace
}  // namespace qvtest
