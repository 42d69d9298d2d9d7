// Processes, modules, the command line, system information, the named
// mutex and sounds, on real Linux.
//
//  - A command line is split into arguments by the Windows rules (blanks
//    separate, double quotes group, backslashes escape quotes) and started
//    with posix_spawnp: never through a shell. The program is looked up on
//    PATH after the path policy (qvplat/paths.h).
//  - Process handles come from the handle table; GetExitCodeProcess reports
//    259 while the child runs. A process ended by TerminateProcess reports the
//    exit code it was given.
//  - The named mutex is a lock file in $QV_HOME/mutex: every process that
//    holds a handle keeps a shared lock on it; a creator that finds the lock
//    held by another process (or a handle of its own) learns that the mutex
//    exists already (last error 183).
//  - GetVersionExA reports Windows NT 6.1, build 7601 (fixed).
#pragma once

#include "qvplat/record.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace win {

using DWORD = uint32_t;
using BOOL = int32_t;
using HANDLE = uint32_t;
using UINT = uint32_t;

inline constexpr DWORD STILL_ACTIVE = 259;
inline constexpr DWORD ERROR_BUFFER_OVERFLOW = 111;
inline constexpr DWORD ERROR_BAD_EXE_FORMAT = 193;
inline constexpr DWORD ERROR_FILENAME_EXCED_RANGE = 206;
inline constexpr DWORD ERROR_DIRECTORY_NAME_INVALID = 267;

struct STARTUPINFOA {
    qv::U32 cb;
    qv::U32 reserved, desktop, title;
    qv::U32 x, y, x_size, y_size, x_count_chars, y_count_chars, fill_attribute, flags;
    qv::U16 show_window, reserved2_size;
    qv::U32 reserved2, std_input, std_output, std_error;
};
QV_RECORD_SIZE(STARTUPINFOA, 68);

struct PROCESS_INFORMATION {
    qv::U32 process, thread, process_id, thread_id;
};
QV_RECORD_SIZE(PROCESS_INFORMATION, 16);

struct OSVERSIONINFOA {
    qv::U32 size, major, minor, build, platform;
    qv::Text<128> service_pack;
};
QV_RECORD_SIZE(OSVERSIONINFOA, 148);

const char* GetCommandLineA();
BOOL CreateProcessA(const char* application, const char* command_line, const void* process_security,
                    const void* thread_security, BOOL inherit_handles, DWORD flags, const void* environment,
                    const char* current_directory, const STARTUPINFOA* startup, PROCESS_INFORMATION* information);
// Above 31 on success; 2 (file not found), 3 (path not found), 11 (bad
// format) or 0 (out of resources) on failure.
UINT WinExec(const char* command_line, UINT show);
BOOL GetExitCodeProcess(HANDLE process, DWORD* exit_code);
// The handle -1 that Windows programs use for their own process.
inline constexpr HANDLE kCurrentProcessPseudoHandle = 0xFFFFFFFFu;
// The pseudo handle ends the calling process with `exit_code`.
BOOL TerminateProcess(HANDLE process, UINT exit_code);
[[noreturn]] void ExitProcess(UINT exit_code);
HANDLE GetCurrentProcess();
DWORD GetCurrentProcessId();
// A null name is the program itself; otherwise a loaded module by file name
// (case ignored, ".dll" or ".exe" and a "lib" prefix optional).
HANDLE GetModuleHandleA(const char* name);
DWORD GetModuleFileNameA(HANDLE module, char* buffer, DWORD size);
void GetStartupInfoA(STARTUPINFOA* startup);
BOOL GetComputerNameA(char* buffer, DWORD* size);
BOOL GetUserNameA(char* buffer, DWORD* size);
BOOL GetVersionExA(OSVERSIONINFOA* version);
HANDLE CreateMutexA(const void* security, BOOL initial_owner, const char* name);
// Sounds are recorded in $QV_HOME/journal/sound.log, not played. A file
// sound (SND_FILENAME) that does not exist fails.
BOOL PlaySoundA(const char* sound, HANDLE module, DWORD flags);

}  // namespace win

namespace qvplat {

// The arguments of a Windows command line.
std::vector<std::string> split_command_line(std::string_view command_line);
// The command line of arguments, quoted as Windows programs expect.
std::string join_command_line(const std::vector<std::string>& arguments);

// The file of a module handle (0: the program itself); empty when the
// handle names no module.
std::string module_path(win::HANDLE module);

// The system's process id behind a process handle (GetCurrentProcess's
// included), or -1 when the handle is no process.
int process_id_of(win::HANDLE process);

}  // namespace qvplat
