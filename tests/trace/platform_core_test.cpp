// The platform core: handle table, per-thread last error and the message
// table, environment, home folder, message boxes with journal and script.
#include <algorithm>
#include <atomic>
#include <filesystem>
#include <set>
#include <thread>

#include "qvplat/environment.h"
#include "qvplat/handles.h"
#include "qvplat/home.h"
#include "qvplat/last_error.h"
#include "qvplat/message_box.h"
#include "qvplat/window.h"
#include "tests/trace/trace_fixture.h"

namespace qvtest {
namespace {

namespace fs = std::filesystem;

// A handle object with a value, so a lookup can be shown to return the very object that was
// inserted and not just one of the right type.
struct Thing : qvplat::HandleObject {
    explicit Thing(int v) : value(v) {}
    const char* kind() const override { return "thing"; }
    int value;
};
// Shares only the base class with Thing; looking up its handle as a Thing must give null instead
// of a miscast pointer.
struct Other : qvplat::HandleObject {
    const char* kind() const override { return "other"; }
};

TEST(Handles, TypedObjectsBehindValidValues) {
    qvplat::HandleTable table;
    qvplat::Handle a = table.insert(std::make_shared<Thing>(7));
    qvplat::Handle b = table.insert(std::make_shared<Other>());
    for (qvplat::Handle h : {a, b}) {
        EXPECT_NE(h, qvplat::kNoHandle);
        EXPECT_NE(h, qvplat::kInvalidHandle);
        // The top bit stays clear, so a handle keeps its value when it passes through a signed
        // 32-bit integer.
        EXPECT_GT(static_cast<int32_t>(h), 0);
    }
    EXPECT_NE(a, b);
    // ASSERT stops the test on null, since the next line dereferences the result.
    ASSERT_NE(table.find<Thing>(a), nullptr);
    EXPECT_EQ(table.find<Thing>(a)->value, 7);
    EXPECT_EQ(table.find<Thing>(b), nullptr);  // wrong kind
    EXPECT_EQ(table.find<Thing>(0), nullptr);
    EXPECT_EQ(table.find<Thing>(0xFFFFFFFFu), nullptr);
    // A null object takes no entry and yields the no-handle value.
    EXPECT_EQ(table.insert(nullptr), qvplat::kNoHandle);

    // Erasing hands the object back to the caller, who keeps it alive through `held` although the
    // table no longer knows the handle. A second erase finds nothing and returns null.
    auto held = table.erase(a);
    EXPECT_NE(held, nullptr);
    EXPECT_FALSE(table.contains(a));
    EXPECT_EQ(table.erase(a), nullptr);
    qvplat::Handle c = table.insert(std::make_shared<Thing>(8));
    EXPECT_NE(c, a);  // a freed value does not come straight back
}

TEST(Handles, ConcurrentInsertsGetDistinctHandles) {
    qvplat::HandleTable table;
    constexpr int kThreads = 8, kEach = 2000;
    // The outer vector gets its full size before the threads start, and each thread appends only
    // to its own inner list, so the test needs no lock of its own. The lambda copies t because the
    // loop goes on changing it.
    std::vector<std::vector<qvplat::Handle>> issued(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) {
                qvplat::Handle h = table.insert(std::make_shared<Thing>(i));
                issued[t].push_back(h);
                // Handles freed while other threads insert must not be issued again during the
                // run; a reused value would make the set below smaller than 16,000.
                if (i % 3 == 0) table.erase(h);
            }
        });
    for (auto& thread : threads) thread.join();
    std::set<qvplat::Handle> all;
    for (const auto& list : issued) all.insert(list.begin(), list.end());
    EXPECT_EQ(all.size(), static_cast<size_t>(kThreads * kEach));
    // Each thread erases i = 0, 3, ... 1998, which is (2000 + 2) / 3 = 667 handles. That leaves
    // 1,333 per thread and 10,664 in the table.
    EXPECT_EQ(table.size(), static_cast<size_t>(kThreads * (kEach - (kEach + 2) / 3)));
}

TEST(LastError, OneSlotPerThread) {
    win::SetLastError(5);
    // A new thread starts at 0 and not at its creator's 5, and the 87 it sets must not be visible
    // here after the join.
    std::thread other([] {
        EXPECT_EQ(win::GetLastError(), 0u);
        win::SetLastError(87);
    });
    other.join();
    EXPECT_EQ(win::GetLastError(), 5u);
}

TEST(LastError, SystemTexts) {
    const std::pair<uint32_t, const char*> cases[] = {
        {0, "The operation completed successfully."},
        {2, "The system cannot find the file specified."},
        {3, "The system cannot find the path specified."},
        {5, "Access is denied."},
        {6, "The handle is invalid."},
        {8, "Not enough storage is available to process this command."},
        {14, "Not enough storage is available to complete this operation."},
        {32, "The process cannot access the file because it is being used by another process."},
        {80, "The file exists."},
        {87, "The parameter is incorrect."},
        {122, "The data area passed to a system call is too small."},
        {123, "The filename, directory name, or volume label syntax is incorrect."},
        {183, "Cannot create a file when that file already exists."},
        {1400, "Invalid window handle."},
        // Codes the platform's own calls leave: an enumeration level refused,
        // an object still selected, a child window given a menu, a printer
        // document ended before it was started.
        {124, "The system call level is not correct."},
        {170, "The requested resource is in use."},
        {1436, "Child windows cannot have menus."},
        {3003, "A StartDocPrinter call was not issued."},
    };
    char buffer[256];
    for (const auto& [code, text] : cases) {
        // The table holds the bare sentences, while both ways of reading them add a carriage
        // return and line feed.
        std::string expected = std::string(text) + "\r\n";
        EXPECT_EQ(qvplat::system_error_text(code), expected);
        win::DWORD n = win::FormatMessageA(win::FORMAT_MESSAGE_FROM_SYSTEM | win::FORMAT_MESSAGE_IGNORE_INSERTS,
                                           nullptr, code, 0, buffer, sizeof buffer, nullptr);
        // The returned length excludes the terminating NUL, so it gives the string's size
        // directly.
        EXPECT_EQ(std::string(buffer, n), expected);
    }

    // Cleared first, so the error checked below must come from the failed lookup.
    win::SetLastError(0);
    EXPECT_EQ(win::FormatMessageA(win::FORMAT_MESSAGE_FROM_SYSTEM, nullptr, 99999, 0, buffer, sizeof buffer, nullptr),
              0u);
    EXPECT_EQ(win::GetLastError(), win::ERROR_MR_MID_NOT_FOUND);
    // The text of code 2 needs 44 characters with its line end, and the buffer holds 10: the call
    // fails instead of returning a shortened text.
    EXPECT_EQ(win::FormatMessageA(win::FORMAT_MESSAGE_FROM_SYSTEM, nullptr, 2, 0, buffer, 10, nullptr), 0u);
    EXPECT_EQ(win::GetLastError(), win::ERROR_INSUFFICIENT_BUFFER);

    qvplat::add_error_texts({{99998, "A code of our own."}});
    EXPECT_EQ(qvplat::system_error_text(99998), "A code of our own.\r\n");
}

TEST(LastError, PreservedErrorsPutsBothBack) {
    win::SetLastError(183);
    errno = EINTR;
    {
        // The inner block matters: the destructor restores both values at its closing brace,
        // before the checks run.
        qvplat::PreservedErrors keep;
        win::SetLastError(2);
        errno = ENOENT;
    }
    EXPECT_EQ(win::GetLastError(), 183u);
    EXPECT_EQ(errno, EINTR);
}

TEST(Environment, PlatformConventions) {
    ASSERT_TRUE(qvplat::set_env("QV_TEST_VAR", "value"));
    char buffer[16];
    // On success the result is the length without the NUL. When the buffer is too small it is the
    // size needed with the NUL, so "value" gives 5 here and 6 for a 5-byte buffer.
    EXPECT_EQ(win::GetEnvironmentVariableA("QV_TEST_VAR", buffer, sizeof buffer), 5u);
    EXPECT_STREQ(buffer, "value");
    EXPECT_EQ(win::GetEnvironmentVariableA("QV_TEST_VAR", buffer, 5), 6u);  // size needed with the NUL
    // A null value removes the variable, while the empty string used further down leaves it set
    // but empty. get_env tells the two apart as nullopt and "".
    EXPECT_EQ(win::SetEnvironmentVariableA("QV_TEST_VAR", nullptr), 1);
    EXPECT_EQ(qvplat::get_env("QV_TEST_VAR"), std::nullopt);
    win::SetLastError(0);
    EXPECT_EQ(win::GetEnvironmentVariableA("QV_TEST_VAR", buffer, sizeof buffer), 0u);
    EXPECT_EQ(win::GetLastError(), win::ERROR_ENVVAR_NOT_FOUND);
    // An equals sign cannot be part of a name, so the call is refused with the parameter error.
    EXPECT_EQ(win::SetEnvironmentVariableA("A=B", "x"), 0);
    EXPECT_EQ(win::GetLastError(), win::ERROR_INVALID_PARAMETER);
    EXPECT_EQ(win::SetEnvironmentVariableA("QV_TEST_VAR", ""), 1);
    EXPECT_EQ(qvplat::get_env("QV_TEST_VAR"), "");
    qvplat::unset_env("QV_TEST_VAR");
}

TEST(Home, FollowsQvHomeAndCreatesTheWindowsDirectory) {
    TempDir dir;
    // Taken before the first change and put back at the end, because the environment belongs to
    // the whole process and later tests read it.
    auto saved = qvplat::get_env("QV_HOME");
    qvplat::set_env("QV_HOME", (dir / "nested" / "home").string());
    // Neither "nested" nor "home" exists yet; asking for the Windows directory creates the whole
    // path, and the home folder is open to its owner alone.
    fs::path windows = qvplat::windows_dir();
    EXPECT_EQ(windows, dir / "nested" / "home" / "Windows");
    EXPECT_TRUE(fs::is_directory(windows));
    EXPECT_EQ(fs::status(dir / "nested" / "home").permissions(), fs::perms::owner_all);

    char buffer[512];
    win::UINT n = win::GetWindowsDirectoryA(buffer, sizeof buffer);
    EXPECT_EQ(std::string(buffer, n), windows.string());
    // With 3 bytes of room the result is the size needed, the path length plus one for the NUL.
    EXPECT_EQ(win::GetWindowsDirectoryA(buffer, 3), n + 1);

    // A home that cannot hold the folder: 0 and a last error that says why,
    // while errno stays the caller's.
    write_file(dir / "plain-file", "");
    qvplat::set_env("QV_HOME", (dir / "plain-file").string());
    win::SetLastError(1234);
    errno = 77;
    EXPECT_EQ(win::GetWindowsDirectoryA(buffer, sizeof buffer), 0u);
    EXPECT_EQ(win::GetLastError(), win::ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(errno, 77);

    qvplat::unset_env("QV_HOME");
    auto home = qvplat::get_env("HOME");
    qvplat::set_env("HOME", (dir / "user").string());
    // Without QV_HOME the home folder is derived from HOME.
    EXPECT_EQ(qvplat::home_dir(), dir / "user" / ".local" / "share" / "qv32");
    if (home) qvplat::set_env("HOME", *home);
    if (saved) qvplat::set_env("QV_HOME", *saved);
}

using MessageBoxTest = TraceTest;

TEST_F(MessageBoxTest, DefaultButtonWithoutScript) {
    // Without a script the answer is the default button of the style, so DEFBUTTON2 on OK/Cancel
    // gives IDCANCEL and DEFBUTTON3 on Cancel/Try/Continue gives IDCONTINUE.
    const std::pair<uint32_t, int> cases[] = {
        {win::MB_OK, win::IDOK},
        {win::MB_OKCANCEL | win::MB_DEFBUTTON2, win::IDCANCEL},
        {win::MB_YESNOCANCEL | win::MB_DEFBUTTON3 | win::MB_ICONQUESTION, win::IDCANCEL},
        {win::MB_YESNO | win::MB_DEFBUTTON3, win::IDYES},  // no third button: the first
        {win::MB_ABORTRETRYIGNORE | win::MB_DEFBUTTON2, win::IDRETRY},
        {win::MB_RETRYCANCEL, win::IDRETRY},
        {win::MB_CANCELTRYCONTINUE | win::MB_DEFBUTTON3, win::IDCONTINUE},
    };
    for (const auto& [style, answer] : cases)
        EXPECT_EQ(win::MessageBoxA(0, "text", "caption", style), answer) << std::hex << style;
    EXPECT_EQ(qvplat::message_box_journal().size(), std::size(cases));
    // No such button set: no box, and the call fails with the style error.
    EXPECT_EQ(win::MessageBoxA(0, "text", "caption", 0x0000000F), 0);
    EXPECT_EQ(win::GetLastError(), 1438u);
    EXPECT_EQ(qvplat::message_box_journal().size(), std::size(cases));
}

TEST_F(MessageBoxTest, ScriptedAnswersFromQueueThenFile) {
    // Answers may carry the ID prefix or not, in either case, with blanks around them, or be plain
    // numbers; the empty line is skipped and answers no box.
    write_file(qvplat::box_script_file(), "IDNO\n\n  retry \n7\nYES\n");
    qvplat::queue_box_answers({win::IDCANCEL});
    EXPECT_EQ(win::MessageBoxA(0, "q", "c", win::MB_YESNOCANCEL), win::IDCANCEL);  // the queue first
    EXPECT_EQ(win::MessageBoxA(0, "q", "c", win::MB_YESNO), win::IDNO);
    EXPECT_EQ(win::MessageBoxA(0, "q", "c", win::MB_RETRYCANCEL), win::IDRETRY);
    // 7 is IDNO, which an OK/Cancel box does not offer. The entry is used up all the same and the
    // box falls back to its default, the second button.
    EXPECT_EQ(win::MessageBoxA(0, "q", "c", win::MB_OKCANCEL | win::MB_DEFBUTTON2), win::IDCANCEL);  // 7 refused
    // Used entries are removed from the file itself, so it shows what is left for the next box.
    EXPECT_EQ(read_file(qvplat::box_script_file()), "YES\n");
    // No is the default here, so IDYES can only come from the script; the same box right after
    // gets IDNO because the script is empty.
    EXPECT_EQ(win::MessageBoxA(0, "q", "c", win::MB_YESNO | win::MB_DEFBUTTON2), win::IDYES);
    EXPECT_EQ(win::MessageBoxA(0, "q", "c", win::MB_YESNO | win::MB_DEFBUTTON2), win::IDNO);  // script used up
}

TEST_F(MessageBoxTest, JournalFileKeepsEveryBox) {
    // A real window, so the owner recorded in the journal is a nonzero handle that can be
    // compared.
    win::HWND owner = win::CreateWindowExA(0, "STATIC", "", 0, 0, 0, 10, 10, 0, 0, 0, nullptr);
    ASSERT_NE(owner, 0u);
    // Carriage return, tab and backslash are characters a text journal could confuse with its own
    // structure; all must read back unchanged.
    win::MessageBoxA(owner, "line one\rline\ttwo\\", "Caption", win::MB_OK | win::MB_ICONSTOP);
    // A null caption is recorded as "Error" and a null text as an empty string.
    win::MessageBoxA(0, nullptr, nullptr, win::MB_YESNO);
    auto boxes = qvplat::read_box_journal();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].owner, owner);
    EXPECT_EQ(boxes[0].text, "line one\rline\ttwo\\");
    EXPECT_EQ(boxes[0].caption, "Caption");
    EXPECT_EQ(boxes[0].style, win::MB_OK | win::MB_ICONSTOP);
    EXPECT_EQ(boxes[0].answer, win::IDOK);
    EXPECT_EQ(boxes[1].caption, "Error");
    EXPECT_EQ(boxes[1].text, "");
    EXPECT_EQ(boxes[1].answer, win::IDYES);
    // The list in memory must have as many boxes as were read back from the file above.
    EXPECT_EQ(qvplat::message_box_journal().size(), 2u);
}

}  // namespace
}  // namespace qvtest
