// Process, module, environment and system-information wrappers of QV_API:
// starting and ending processes (never through a shell), the command line,
// the module handle and path, names of the computer and the user, the system
// version, the named mutex of the single running copy, sounds.
#include "runtime/syscall/process.h"

#include "runtime/syscall/kernel_support.h"

#include "qvplat/environment.h"
#include "qvplat/last_error.h"
#include "qvplat/process.h"
#include "qvplat/utf8.h"

#include <string>

namespace {

using namespace qv::wrap;
using qv::kernel::compose;
using qv::kernel::OutArea;
using qv::kernel::OutNumber;
using qv::kernel::RecordArg;
using qv::kernel::TextArg;

constexpr int kName = 1024;
constexpr int kBig = 32767;

// The exit code of item k: 0 and 259 (the code of a running process) become
// 450, in the item too. An omitted item reads as 0 and so ends with 450 as
// well: these entries never end a process with 0, which would tell its parent
// that it succeeded.
uint32_t exit_code(const Items& it, int k) {
    int32_t code = it.i32(k);
    if (code == 0 || code == 259) {
        code = 450;
        it.set_i32(k, code);
    }
    return static_cast<uint32_t>(code);
}

// A name area and its room in characters, read and rewritten (computer and
// user names): the room never exceeds the caller's item.
template <typename F>
int32_t name_call(Call& c, F&& platform) {
    const Items& it = c.items;
    OutNumber room(it, 3);
    size_t got = 0;
    auto* buffer = reinterpret_cast<char*>(it.bytes(2, kBig, &got));
    uint32_t* r = room.get();
    if (r && *r > got) *r = static_cast<uint32_t>(got);
    return platform(buffer, r);
}

constexpr Wrapper kCreateMutex{
    .name = "QX_CREATEMUTEX",
    .items = {item::record(), item::area(12), item::number(), item::area(255), item::result()},
    .pre_text = "CreateMutex",
    .call = [](Call& c) {
        TextArg name(c.items, 4);
        auto h = static_cast<int32_t>(win::CreateMutexA(c.items.addr(2), c.items.i32(3), name.c_str()));
        // Whether the mutex existed is kept for QX_GETLASTERROR at every level.
        c.state.kept_last_error = static_cast<int32_t>(win::GetLastError());
        return h;
    },
    .ok = {"CreateMutex     (MutexName/hMutex)", {val::text(1, 4, 20), val::result(2, 'H')}},
    .bad = {">CreateMutex    (MutexName/hMutex)", {val::text(1, 4, 20), val::result(2, 'H')}},
};

constexpr Wrapper kCreateProcess{
    .name = "QX_CREATEPROCESS",
    .items = {item::record(), item::area(kName), item::area(kName), item::area(12), item::area(12), item::number(),
              item::number(), item::area(32000), item::area(kName), item::area(68), item::area(16), item::result()},
    .pre_text = "CreateProcess",
    .call = [](Call& c) {
        const Items& it = c.items;
        TextArg application(it, 2), command(it, 3), folder(it, 9);
        std::string environment = qv::kernel::nul_list(it, 8, 32000);
        RecordArg<win::STARTUPINFOA> startup(it, 10);
        RecordArg<win::PROCESS_INFORMATION> information(it, 11);
        return win::CreateProcessA(application.c_str(), command.c_str(), it.addr(4), it.addr(5), it.i32(6), it.u32(7),
                                   it.present(8) ? environment.data() : nullptr, folder.c_str(), startup.get(),
                                   information.get());
    },
    .ok = {"CreateProcess        (CmdLine/PID)", {val::text(1, 3, 20), val::field32(2, 11, 8, 'H')}},
    .bad = {">CreateProcess       (CmdLine/PID)", {val::text(1, 3, 20), val::field32(2, 11, 8, 'H')}},
};

constexpr Wrapper kExitProcess{
    .name = "QX_EXITPROCESS",
    .items = {item::record(), item::number()},
    .pre_text = "ExitProcess",
    .call = [](Call& c) -> int32_t { win::ExitProcess(exit_code(c.items, 2)); },
    .result = ResultMode::None,
    .fail = FailTest::Never,
    .capture = Capture::Never,
};

constexpr Wrapper kGetCommandLine{
    .name = "QX_GETCOMMANDLINE",
    .items = {item::record(), item::area(kName)},
    .pre_text = "GetCommandLine",
    .call = [](Call& c) {
        size_t got = 0;
        unsigned char* area = c.items.bytes(2, kName, &got);
        if (area) {
            // A line longer than the item ends before the character that does
            // not fit whole; NULs fill the rest.
            std::memset(area, 0, got);
            std::string_view line(win::GetCommandLineA());
            std::memcpy(area, line.data(), qvplat::utf8::whole_prefix(line, got));
        }
        return 0;
    },
    .result = ResultMode::None,
    .fail = FailTest::Never,
    .capture = Capture::Never,
    .after = [](Call& c) {
        if (!c.tracing) return;
        compose(c, "GetCommandLine " + std::string(c.items.text(2, 100)));
        c.write();
    },
};

constexpr Wrapper kGetComputerName{
    .name = "QX_GETCOMPUTERNAME",
    .items = {item::record(), item::area(kBig), item::number(), item::result()},
    .pre_text = "GetComputerName",
    .call = [](Call& c) { return name_call(c, win::GetComputerNameA); },
    .bad = {">GetComputerName", {}},
};

constexpr Wrapper kGetCurrentProcess{
    .name = "QX_GETCURRENTPROCESS",
    .items = {item::record(), item::result()},
    .pre_text = "GetCurrentProcess",
    .call = [](Call&) { return static_cast<int32_t>(win::GetCurrentProcess()); },
    .fail = FailTest::Never,
    .capture = Capture::Never,
    .ok = {"GetCurrentProcess       (hProcess)", {val::result(1, 'H')}},
};

constexpr Wrapper kGetCurrentProcessId{
    .name = "QX_GETCURRENTPROCESSID",
    .items = {item::record(), item::result()},
    .pre_text = "GetCurrentProcessId",
    .call = [](Call&) { return static_cast<int32_t>(win::GetCurrentProcessId()); },
    .fail = FailTest::Never,
    .capture = Capture::Never,
    .ok = {"GetCurrentProcessId    (ProcessID)", {val::result(1, 'H')}},
};

constexpr Wrapper kGetEnvironmentVariable{
    .name = "QX_GETENVIRONMENTVARIABLE",
    .items = {item::record(), item::area(kBig), item::area(65534), item::number(), item::result()},
    .pre_text = "GetEnvironmentVariable",
    .call = [](Call& c) {
        TextArg name(c.items, 2);
        OutArea value(c.items, 3, 4);
        auto rc = win::GetEnvironmentVariableA(name.c_str(), value.data, value.room);
        c.overflowed = value.overflows(rc);
        return static_cast<int32_t>(rc);
    },
    .bad = {">GetEnvironmentVariable", {}},
};

constexpr Wrapper kGetExitCodeProcess{
    .name = "QX_GETEXITCODEPROCESS",
    .items = {item::record(), item::number(), item::number(), item::result()},
    .pre_text = "GetExitCodeProcess",
    .call = [](Call& c) {
        OutNumber code(c.items, 3);
        return win::GetExitCodeProcess(c.items.u32(2), code.get());
    },
    .fail = FailTest::Never,
    .capture = Capture::Never,
    .before = [](Call& c) { c.items.set_i32(3, 0); },
};

constexpr Wrapper kGetModuleFileName{
    .name = "QX_GETMODULEFILENAME",
    .items = {item::record(), item::number(), item::area(kName), item::number(), item::result()},
    .pre_text = "GetModuleFileName",
    .call = [](Call& c) {
        OutArea file(c.items, 3, 4);
        auto rc = win::GetModuleFileNameA(c.items.u32(2), file.data, file.room);
        // A name cut to the room comes back as long as the room.
        c.overflowed = file.overflows(rc, file.room);
        return static_cast<int32_t>(rc);
    },
    .ok = {"GetModuleFileName       (Filename)", {val::text(1, 3, 80)}},
    .bad = {">GetModuleFileName", {}},
};

constexpr Wrapper kGetModuleHandle{
    .name = "QX_GETMODULEHANDLE",
    .items = {item::record(), item::area(kName), item::result()},
    .pre_text = "GetModuleHandle",
    .call = [](Call& c) {
        TextArg name(c.items, 2);
        // The name value shows "NULL" for the program's own module.
        if (c.tracing && !name.present()) c.set_positions(1, "NULL");
        return static_cast<int32_t>(win::GetModuleHandleA(name.c_str()));
    },
    .ok = {"GetModuleHandle       (Name/hInst)", {val::text(1, 2, 20), val::result(2, 'H')}},
    .bad = {">GetModuleHandle            (Name)", {val::text(1, 2, 20)}},
};

constexpr Wrapper kGetStartupInfo{
    .name = "QX_GETSTARTUPINFO",
    .items = {item::record(), item::area(68)},
    .pre_text = "GetStartupInfo",
    .call = [](Call& c) {
        RecordArg<win::STARTUPINFOA> startup(c.items, 2, false);
        win::GetStartupInfoA(startup.get());
        return 0;
    },
    .result = ResultMode::None,
    .fail = FailTest::Never,
    .capture = Capture::Never,
};

constexpr Wrapper kGetUserName{
    .name = "QX_GETUSERNAME",
    .items = {item::record(), item::area(kBig), item::number(), item::result()},
    .pre_text = "GetUserName",
    .call = [](Call& c) { return name_call(c, win::GetUserNameA); },
    .bad = {">GetUserName", {}},
};

constexpr Wrapper kGetVersionEx{
    .name = "QX_GETVERSIONEX",
    .items = {item::record(), item::area(148), item::result()},
    .pre_text = "GetVersionEx",
    .call = [](Call& c) {
        RecordArg<win::OSVERSIONINFOA> version(c.items, 2);
        return version.get() ? win::GetVersionExA(version.get()) : 0;
    },
    .capture = Capture::Always,
    .ok = {"GetVersionEx (Maj/Min/Bld/Plat/SP)",
           {val::field32(1, 2, 4), val::field32(2, 2, 8), val::field32(3, 2, 12), val::field32(4, 2, 16),
            val::text(66, 2, 15, 20)}},
    .bad = {">GetVersionEx", {}},
    .before = [](Call& c) { c.items.set_i32(2, 148); },
};

constexpr Wrapper kPlaySound{
    .name = "QX_PLAYSOUND",
    .items = {item::record(), item::area(kBig), item::number(), item::number(), item::result()},
    .pre_text = "PlaySound",
    .call = [](Call& c) {
        TextArg sound(c.items, 2);
        return win::PlaySoundA(sound.c_str(), c.items.u32(3), c.items.u32(4));
    },
    .ok = {"PlaySound    (Sound/hMod/Flags/RC)",
           {val::raw(1, 2, 20), val::hex(2, 3), val::hex(3, 4), val::result(5, 'H')}},
    .bad = {">PlaySound   (Sound/hMod/Flags/RC)",
            {val::raw(1, 2, 20), val::hex(2, 3), val::hex(3, 4), val::result(5, 'H')}},
};

constexpr Wrapper kSetEnvironmentVariable{
    .name = "QX_SETENVIRONMENTVARIABLE",
    .items = {item::record(), item::area(kBig), item::area(65534), item::result()},
    .pre_text = "SetEnvironmentVariable",
    .call = [](Call& c) {
        TextArg name(c.items, 2), value(c.items, 3);
        return win::SetEnvironmentVariableA(name.c_str(), value.c_str());
    },
    .bad = {">SetEnvironmentVariable", {}},
};

constexpr Wrapper kTerminateProcess{
    .name = "QX_TERMINATEPROCESS",
    .items = {item::record(), item::number(), item::number(), item::result()},
    .pre_text = "TerminateProcess",
    .call = [](Call& c) { return win::TerminateProcess(c.items.u32(2), exit_code(c.items, 3)); },
    .fail = FailTest::Never,
    .capture = Capture::Never,
};

// The twin QK_WINEXEC has no caller's record: none of its lines (the command
// line, the failure and the system's text) names the program of an earlier
// traced call. The copy's name is set aside for the call and put back after
// its lines, so that later twins name that program again. WinExec reaches no
// entry of the module while it runs.
thread_local qv::Text<8> t_earlier_caller;

// WinExec: the command line is ended in the caller's field, split by the
// Windows rules and started without a shell.
constexpr Wrapper kWinExec{
    .name = "QX_WINEXEC",
    .items = {item::record(), item::area(kName), item::number(), item::result()},
    .pre_text = "WinExec",
    .call = [](Call& c) {
        TextArg command(c.items, 2);
        return static_cast<int32_t>(win::WinExec(command.c_str(), c.items.u32(3)));
    },
    .fail = FailTest::Below32,
    .capture = Capture::Always,
    .bad = {">WinExec", {}},
    .before = [](Call& c) {
        qv::kernel::end_padded_name(c.items, 2);
        if (c.role == Role::Twin) {
            t_earlier_caller = c.state.caller.program;
            c.state.caller.program.fill(' ');
        }
        if (!c.tracing) return;
        compose(c, "WinExec " + std::string(c.items.text(2, 107)));
        c.write();
    },
    .after = [](Call& c) {
        if (c.role == Role::Twin) c.state.caller.program = t_earlier_caller;
    },
};

}  // namespace

QV_PROCESS_ENTRIES(QV_DEFINE_ENTRY)
