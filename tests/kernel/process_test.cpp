// Processes, command lines, module and system information, the named mutex
// across processes, and their wrappers.
#include "kernel_fixture.h"

#include "qvplat/last_error.h"
#include "qvplat/process.h"
#include "runtime/syscall/files.h"
#include "runtime/syscall/locale.h"
#include "runtime/syscall/process.h"
#include "tests/support/cobol.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <sched.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace qvtest {
namespace {

using namespace win;

std::string self_path() { return std::filesystem::read_symlink("/proc/self/exe").string(); }

// Re-runs this test program as a second process: it creates the named mutex
// (or finds the atom) and reports what it saw (see ChildProcess below).
RunResult run_child(const std::string& what, const std::string& name, const std::filesystem::path& home) {
    return run({self_path(), "--gtest_filter=ChildProcess.Report"},
               {{"QV_HOME", home.string()}, {"QV_CHILD_DO", what}, {"QV_CHILD_NAME", name}}, home);
}

TEST(ChildProcess, Report) {
    const char* what = getenv("QV_CHILD_DO");
    if (!what) GTEST_SKIP() << "runs only as the second process of a test";
    std::string name = getenv("QV_CHILD_NAME");
    if (std::string(what) == "mutex") {
        HANDLE h = CreateMutexA(nullptr, 0, name.c_str());
        std::printf("HANDLE=%d LASTERROR=%u\n", h != 0, GetLastError());
    }
    std::fflush(stdout);
}

class ProcessTest : public KernelTest {};

TEST_F(ProcessTest, CommandLinesSplitAndJoinByTheWindowsRules) {
    struct Case {
        const char* line;
        std::vector<std::string> args;
    } cases[] = {
        {"prog a b", {"prog", "a", "b"}},
        {"  \"C:\\Program Files\\x.exe\"  arg ", {"C:\\Program Files\\x.exe", "arg"}},
        {"a \"b c\" d\\\"e", {"a", "b c", "d\"e"}},
        {"x \"a\\\\\" y", {"x", "a\\", "y"}},
        {"x \"\"", {"x", ""}},
        {"x ; rm -rf /", {"x", ";", "rm", "-rf", "/"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(qvplat::split_command_line(c.line), c.args) << c.line;
        EXPECT_EQ(qvplat::split_command_line(qvplat::join_command_line(c.args)), c.args) << c.line;
    }
}

TEST_F(ProcessTest, ProgramsStartWithoutAShellAndReportTheirExitCode) {
    // Shell characters reach the program as plain arguments.
    std::filesystem::create_directory(home_.path() / "spawn");
    std::string target = (home_.path() / "spawn" / "a;b $(x)").string();
    std::string line = "/usr/bin/touch " + qvplat::join_command_line({target});
    EXPECT_GT(WinExec(line.c_str(), 1), 31u);
    for (int i = 0; i < 200 && !std::filesystem::exists(target); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(std::filesystem::exists(target));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(home_.path() / "spawn"), {}), 1);
    EXPECT_EQ(WinExec((home_.path() / "no-such-program").c_str(), 1), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(WinExec("/no/such/dir/program", 1), ERROR_PATH_NOT_FOUND);

    // Through the wrappers: start, poll the exit code, a bad handle.
    Field<1024> command("/bin/sh -c \"exit 7\""), no_name("");
    char startup[68] = {}, info[16] = {};
    int32_t zero = 0, rc = 0;
    qv::entry::QX_CREATEPROCESS(&record_, nullptr, command, nullptr, nullptr, &zero, &zero, nullptr, nullptr, startup,
                                info, &rc);
    ASSERT_EQ(rc, 1);
    int32_t process = 0, code = -1;
    std::memcpy(&process, info, 4);
    for (int i = 0; i < 400; ++i) {
        qv::entry::QX_GETEXITCODEPROCESS(&record_, &process, &code, &rc);
        if (code != 259) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(code, 7);
    int32_t bogus = 0x2220;
    code = 99;
    qv::entry::QX_GETEXITCODEPROCESS(&record_, &bogus, &code, &rc);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(code, 0);

    // TerminateProcess turns exit code 0 into 450 and reports it.
    Field<1024> sleeper("/bin/sleep 30");
    qv::entry::QX_CREATEPROCESS(&record_, nullptr, sleeper, nullptr, nullptr, &zero, &zero, nullptr, nullptr, startup,
                                info, &rc);
    std::memcpy(&process, info, 4);
    int32_t exit_code = 0;
    qv::entry::QX_TERMINATEPROCESS(&record_, &process, &exit_code, &rc);
    EXPECT_EQ(rc, 1);
    EXPECT_EQ(exit_code, 450);
    qv::entry::QX_GETEXITCODEPROCESS(&record_, &process, &code, &rc);
    EXPECT_EQ(code, 450);
}

// The own-process handle -1 (what GetCurrentProcess gives on Windows) ends
// this process with the code given, as Windows does.
TEST_F(ProcessTest, TerminatingTheOwnProcessHandleEndsTheProcessWithItsCode) {
    auto terminate_self = [this] {
        int32_t self = -1, code = 7, rc = -1;
        qv::entry::QX_TERMINATEPROCESS(&record_, &self, &code, &rc);
        std::fprintf(stderr, "went on with %d\n", rc);
        std::_Exit(99);
    };
    EXPECT_EXIT(terminate_self(), ::testing::ExitedWithCode(7), "");
}

// A program named without a folder is looked for as Windows looks for it:
// in the current folder before the PATH, so an application's helper next to
// it starts by its bare name; a name on the PATH still starts.
TEST_F(ProcessTest, BareProgramNameIsFoundInTheCurrentFolderThenOnThePath) {
    struct Cwd {
        std::filesystem::path saved = std::filesystem::current_path();
        ~Cwd() { std::filesystem::current_path(saved); }
    } cwd;
    std::filesystem::create_directory(home_.path() / "app");
    std::filesystem::path helper = home_.path() / "app" / "rptgen";
    write_file(helper, "#!/bin/sh\ntouch \"$1\"\n");
    std::filesystem::permissions(helper, std::filesystem::perms::owner_all);
    std::filesystem::current_path(home_.path() / "app");
    std::string marker = (home_.path() / "app" / "ran \xC3\xA9").string();
    EXPECT_GT(WinExec(("rptgen " + qvplat::join_command_line({marker})).c_str(), 1), 31u);
    for (int i = 0; i < 400 && !std::filesystem::exists(marker); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(std::filesystem::exists(marker));
    EXPECT_GT(WinExec("true", 1), 31u);
    EXPECT_EQ(WinExec("no-such-program-anywhere", 1), ERROR_FILE_NOT_FOUND);
    // An application name without a folder is completed with the current
    // folder, never looked for along the PATH.
    std::string second = (home_.path() / "app" / "second").string();
    std::string line = "rptgen " + qvplat::join_command_line({second});
    PROCESS_INFORMATION info{};
    EXPECT_TRUE(CreateProcessA("rptgen", line.c_str(), nullptr, nullptr, 0, 0, nullptr, nullptr, nullptr, &info));
    for (int i = 0; i < 400 && !std::filesystem::exists(second); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(std::filesystem::exists(second));
    EXPECT_FALSE(CreateProcessA("true", "true", nullptr, nullptr, 0, 0, nullptr, nullptr, nullptr, &info));
    // A relative program path is the caller's, also for a child that starts
    // in another folder.
    std::string third = (home_.path() / "app" / "third").string();
    line = ".\\rptgen " + qvplat::join_command_line({third});
    EXPECT_TRUE(CreateProcessA(nullptr, line.c_str(), nullptr, nullptr, 0, 0, nullptr, home_.path().c_str(), nullptr,
                               &info));
    for (int i = 0; i < 400 && !std::filesystem::exists(third); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(std::filesystem::exists(third));
}

// A program path holding blanks and not quoted is found as Windows finds it:
// the text up to each blank in turn, shortest first, the first that names a
// file being the program and the rest of the line its arguments.
TEST_F(ProcessTest, UnquotedProgramPathWithBlanksStartsWithTheRestAsArguments) {
    std::filesystem::path folder = home_.path() / "Program Files" / "My App";
    std::filesystem::create_directories(folder);
    write_file(folder / "mk touch", "#!/bin/sh\ntouch \"$1\"\n");
    std::filesystem::permissions(folder / "mk touch", std::filesystem::perms::owner_all);
    std::string marker = (home_.path() / "made").string();
    EXPECT_GT(WinExec(((folder / "mk touch").string() + " " + marker).c_str(), 1), 31u);
    for (int i = 0; i < 400 && !std::filesystem::exists(marker); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(std::filesystem::exists(marker));
    // A line in which no such text names a file fails as before.
    EXPECT_EQ(WinExec(((folder / "none").string() + " x").c_str(), 1), ERROR_FILE_NOT_FOUND);
}

TEST_F(ProcessTest, WinExecEndsItsCommandLineInTheFieldAndNeverUsesAShell) {
    std::filesystem::create_directory(home_.path() / "bin");
    std::string tool = (home_.path() / "bin" / "mktouch").string();
    write_file(tool, "#!/bin/sh\ntouch \"$1\"\n");
    std::filesystem::permissions(tool, std::filesystem::perms::owner_all);
    // A command of seven characters followed by blanks in a 1,024-byte field.
    Field<1024> seven("/bin/ls", ' ');
    int32_t show = 1, rc = 0;
    qv::entry::QX_WINEXEC(&record_, seven, &show, &rc);
    EXPECT_GT(rc, 31);
    EXPECT_EQ(seven.bytes[7], '\0');
    EXPECT_EQ(seven.bytes[254], '\0');
    EXPECT_EQ(seven.bytes[255], ' ');
    // The twin starts the same way; a missing program is captured at every level.
    std::string target = (home_.path() / "made by `id` $HOME").string();
    Field<1024> command(tool + " " + qvplat::join_command_line({target}));
    qv::entry::QK_WINEXEC(command, &show, &rc);
    EXPECT_GT(rc, 31);
    for (int i = 0; i < 200 && !std::filesystem::exists(target); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(std::filesystem::exists(target)) << "the argument reached the program as it was";
    Field<1024> missing((home_.path() / "bin" / "nothing").string());
    qv::entry::QK_WINEXEC(missing, &show, &rc);
    EXPECT_EQ(rc, 2);
    EXPECT_EQ(last_error(), 2);
}

// QK_WINEXEC has no caller's record: none of its lines (the command line, the
// failure and the system's text) names the program of an earlier traced
// call, while the next twin's lines name it again as every twin's do.
TEST_F(ProcessTest, WinExecTwinNamesNoEarlierCallerInAnyOfItsLines) {
    trace_on();
    qv::TraceControlRecord transfer = record_;
    transfer.program.set("QV_XFER");
    transfer.level.set("2");
    int32_t pid = 0;
    qv::entry::QX_GETCURRENTPROCESSID(&transfer, &pid);
    const size_t before = event_log().size();

    Field<1024> missing((home_.path() / "bin" / "nothing").string());
    int32_t show = 1, rc = 0;
    qv::entry::QK_WINEXEC(missing, &show, &rc);
    EXPECT_LT(rc, 32);
    Field<16> text("abc");
    int32_t count = 3;
    qv::entry::QK_CHARUPPERBUFF(text, &count, &rc);

    std::vector<std::string> lines;
    std::istringstream log(event_log().substr(before));
    for (std::string line; std::getline(log, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 3u) << event_log().substr(before);
    EXPECT_EQ(lines[0].substr(6, 36), "        |QV_API  |WinExec " + missing.str().substr(0, 10));
    EXPECT_EQ(lines[1].substr(6, 27), "        |QV_API  |>WinExec ");
    EXPECT_NE(lines[1].find("(Rc)"), std::string::npos) << lines[1];
    EXPECT_EQ(lines[2].substr(6, 32), "QV_XFER |QV_API  |CharUpperBuff ");
}

TEST_F(ProcessTest, ProcessIdIsTheChildsOwnAfterFork) {
    ASSERT_EQ(GetCurrentProcessId(), static_cast<DWORD>(::getpid()));
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) _exit(GetCurrentProcessId() == static_cast<DWORD>(::getpid()) ? 0 : 1);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(GetCurrentProcessId(), static_cast<DWORD>(::getpid()));
}

// The computer name is the host's name as Windows derives its NetBIOS name:
// its first label, upper-cased and cut to 15 characters, so that the rooms
// callers give (16, or the 32 of the computer-name function) always hold it.
// Run in a child with a host name of its own, where the system allows one.
TEST_F(ProcessTest, TheComputerNameFitsTheRoomWindowsGivesIt) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        const char host[] = "myapp-deployment-5d4f8b7c9-xkq2zq.example.com";
        if (::unshare(CLONE_NEWUTS) != 0 || ::sethostname(host, sizeof host - 1) != 0) _exit(77);
        char name[16];
        DWORD room = sizeof name;
        const bool ok = GetComputerNameA(name, &room) != 0;
        _exit(ok && room == 15 && std::string(name) == "MYAPP-DEPLOYMEN" ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no host name of its own may be set here";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(ProcessTest, ExitProcessEndsWithTheGivenCodeAndNeverWithZero) {
    // -1 stands for an omitted exit-code item, which reads as 0.
    for (int32_t asked : {0, 259, 111, -1}) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            int32_t code = asked;
            qv::entry::QX_EXITPROCESS(&record_, asked == -1 ? nullptr : &code);
            _exit(99);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        // Linux keeps the low eight bits of an exit code: 450 shows as 194.
        EXPECT_EQ(WEXITSTATUS(status), (asked == 111 ? 111 : 450) & 0xFF) << asked;
    }
}

TEST_F(ProcessTest, NamedMutexIsSeenByASecondProcess) {
    Field<255> name("QVTEST:app/MAIN");
    int32_t zero = 0, handle = 0;
    SetLastError(5);
    qv::entry::QX_CREATEMUTEX(&record_, nullptr, &zero, name, &handle);
    EXPECT_GT(handle, 0);
    EXPECT_EQ(last_error(), 0) << "a new mutex";

    RunResult second = run_child("mutex", "QVTEST:app/MAIN", home_.path());
    EXPECT_NE(second.out.find("HANDLE=1 LASTERROR=183"), std::string::npos) << second.out << second.err;

    int32_t again = 0;
    qv::entry::QX_CREATEMUTEX(&record_, nullptr, &zero, name, &again);
    EXPECT_EQ(last_error(), 183) << "a handle of this process holds it too";
    int32_t rc = 0;
    qv::entry::QX_CLOSEHANDLE(&record_, &again, &rc);
    qv::entry::QX_CLOSEHANDLE(&record_, &handle, &rc);
    RunResult after = run_child("mutex", "QVTEST:app/MAIN", home_.path());
    EXPECT_NE(after.out.find("HANDLE=1 LASTERROR=0"), std::string::npos) << after.out << after.err;
}

TEST_F(ProcessTest, InformationWrappersFillTheirItems) {
    // The command line: NUL-filled area, no NUL when it fills the item.
    Field<1024> line("", 'x');
    qv::entry::QX_GETCOMMANDLINE(&record_, line);
    EXPECT_EQ(line.str(), std::string(GetCommandLineA()).substr(0, 1024));
    EXPECT_EQ(line.bytes[1023], '\0');

    char version[148] = {};
    int32_t rc = 0, wrong = 5;
    std::memcpy(version, &wrong, 4);
    qv::entry::QX_GETVERSIONEX(&record_, version, &rc);
    EXPECT_EQ(rc, 1);
    int32_t fields[5];
    std::memcpy(fields, version, sizeof fields);
    EXPECT_EQ(fields[0], 148);
    EXPECT_EQ(fields[1], 6);
    EXPECT_EQ(fields[4], 2);

    int32_t module = 0;
    qv::entry::QX_GETMODULEHANDLE(&record_, nullptr, &module);
    EXPECT_GT(module, 0);
    Field<1024> path("");
    int32_t room = 1024;
    qv::entry::QX_GETMODULEFILENAME(&record_, &module, path, &room, &rc);
    EXPECT_EQ(path.str(), self_path());
    Field<1024> missing("nosuchmodule.dll");
    qv::entry::QX_GETMODULEHANDLE(&record_, missing, &module);
    EXPECT_EQ(module, 0);

    setenv("QVTEST_VAR", "value-1", 1);
    Field<32767> var("QVTEST_VAR");
    Field<65534> value("");
    room = 3;
    qv::entry::QX_GETENVIRONMENTVARIABLE(&record_, var, value, &room, &rc);
    EXPECT_EQ(rc, 8) << "the room needed";
    EXPECT_EQ(value.str(), "");
    room = 100;
    qv::entry::QX_GETENVIRONMENTVARIABLE(&record_, var, value, &room, &rc);
    EXPECT_EQ(rc, 7);
    EXPECT_EQ(value.str(), "value-1");
    unsetenv("QVTEST_VAR");

    Field<32767> user("");
    int32_t user_room = 2;
    qv::entry::QX_GETUSERNAME(&record_, user, &user_room, &rc);
    EXPECT_EQ(rc, 0);
    EXPECT_GT(user_room, 1);
    qv::entry::QX_GETUSERNAME(&record_, user, &user_room, &rc);
    EXPECT_EQ(rc, 1);
    EXPECT_FALSE(user.str().empty());
}

}  // namespace
}  // namespace qvtest
