// The user-interface wrappers' trace lines and kept failures: messages named
// through the message-name table, the retrieval entries' quit line, posts to
// dead windows captured at every level, the two-line window check, and
// results of 0 that are successes keeping the earlier failure.
#include "qvplat/window.h"
#include "runtime/syscall/api.h"
#include "runtime/uicall/geometry_entries.h"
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

TEST_F(UiWrapperTest, FailedPostIsCapturedAtEveryLevelAndNothingIsWritten) {
    HWND h = plain_window();
    DestroyWindow(h);
    int32_t window = static_cast<int32_t>(h), message = WM_USER, zero = 0, result = 5;
    qv::entry::QX_POSTMESSAGE(&record_, &window, &message, &zero, &zero, &result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(last_error(), 1400);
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

}  // namespace
}  // namespace qvtest
