// The desktop shared by the processes of one $QV_HOME: EnumWindows sees the
// other process's top-level window (a process of another home does not), a
// value-only send reaches its procedure while it waits for input, and the
// answer comes back; the other process's input runs out with the diagnostic,
// a snapshot and its exit status.
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <future>
#include <thread>

#include "tests/support/cobol.h"
#include "window_fixture.h"

namespace qvtest {
namespace {

using namespace win;

std::vector<HWND>& found() {
    static std::vector<HWND> list;
    return list;
}

BOOL collect(HWND h, LPARAM) {
    char text[32] = {};
    GetWindowTextA(h, text, sizeof text);
    if (std::string(text) == "Receiver") found().push_back(h);
    return 1;
}

// A process that asked and stopped waiting for the answer (its wait is
// bounded while this one was busy) is gone when the answer is written: the
// answer is dropped, and this process goes on.
TEST_F(WindowTest, AnAnswerToAnAskerThatHasGoneIsDropped) {
    HWND own = CreateWindowExA(0, "Static", "Asked", WS_POPUP, 0, 0, 50, 20, 0, 0, 0, nullptr);
    ASSERT_NE(own, 0u);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const std::string path = (home_.path() / "desktop" / (std::to_string(::getpid()) + ".sock")).string();
    ASSERT_LT(path.size(), sizeof addr.sun_path);
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    // The request as the desktop carries it: magic, post, window, message, wparam, lparam.
    const uint32_t request[6] = {0x51564453, 2, own, WM_USER + 5, 0, 0};
    ASSERT_EQ(::write(fd, request, sizeof request), static_cast<ssize_t>(sizeof request));
    ::close(fd);
    MSG msg{};
    ASSERT_GT(GetMessageA(&msg, 0, 0, 0), 0);
    EXPECT_EQ(msg.message.get(), static_cast<UINT>(WM_USER + 5));
}

TEST_F(WindowTest, SendsReachAWindowOfAnotherProcessOfTheSameHome) {
    std::filesystem::path done = home_.path() / "done";
    std::filesystem::create_directories(home_.path() / "script");
    std::ofstream(home_.path() / "script" / "input") << "waitfile " << done.string() << "\n";
    auto child = std::async(std::launch::async, [&] {
        return run({(binary_dir() / "window_desktop_child").string()},
                   {{"QV_HOME", home_.path().string()}, {"QV_HEADLESS", "1"}}, home_.path());
    });
    found().clear();
    for (int i = 0; i < 500 && found().empty(); ++i) {
        EnumWindows(qvplat::enum_procedure_token(collect), 0);
        if (found().empty()) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_EQ(found().size(), 1u);
    HWND other = found()[0];
    DWORD pid = 0;
    GetWindowThreadProcessId(other, &pid);
    EXPECT_NE(pid, static_cast<DWORD>(::getpid()));
    EXPECT_TRUE(IsWindow(other));
    char cls[16] = {};
    EXPECT_EQ(GetClassNameA(other, cls, sizeof cls), 6);
    EXPECT_EQ(SendMessageA(other, 0x0625, 0, 7), 4242);
    // From another home the enquiry reaches nobody: its desktop is empty.
    {
        TempDir elsewhere;
        setenv("QV_HOME", elsewhere.path().c_str(), 1);
        found().clear();
        EnumWindows(qvplat::enum_procedure_token(collect), 0);
        setenv("QV_HOME", home_.path().c_str(), 1);
        EXPECT_TRUE(found().empty());
    }
    std::ofstream(done) << "";
    RunResult r = child.get();
    EXPECT_EQ(r.exit_code, qvplat::kInputExhaustedExit) << r.err;
    // Its input ran out: the diagnostic names the script line and the
    // window tree, and the screen is kept.
    EXPECT_NE(r.err.find("input exhausted"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("script/input:1"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("Receiver"), std::string::npos) << r.err;
    EXPECT_TRUE(std::filesystem::exists(home_.path() / "snapshots" / "input-exhausted.png"));
    EXPECT_NE(r.out.find("GOT 7"), std::string::npos) << r.out;
    // The process is gone: its window with it.
    EXPECT_FALSE(IsWindow(other));
    SetLastError(0);
    EXPECT_EQ(SendMessageA(other, 0x0625, 0, 7), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
}

}  // namespace
}  // namespace qvtest
