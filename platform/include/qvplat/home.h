// The platform's home folder and its Windows directory.
//
// All state of the platform lives under one folder: $QV_HOME, or
// ~/.local/share/qv32 when QV_HOME is not set (or empty). It holds the
// Windows directory ("Windows": EVENT.LOG, INI files), the registry
// database, the spool folder and the journals of the simulated user
// interface. Folders are created on demand, with mode 0700 for the home
// itself. The environment is read on every call, so a test that points
// QV_HOME elsewhere is followed at once.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace qvplat {

// The home folder, created when missing.
std::filesystem::path home_dir();
// The home folder's path as the environment names it now, nothing created.
std::filesystem::path home_path();
// The environment values home_path() is made from, as one text: equal texts
// give equal paths, so a caller may keep a path built from the home while
// this text stays the same (cheaper than building the path again).
std::string home_path_key();
// A folder under the home (created when missing), e.g. home_subdir("spool").
std::filesystem::path home_subdir(const std::filesystem::path& name);
// The Windows directory: home_dir() / "Windows", created when missing.
std::filesystem::path windows_dir();

// The user's own home folder: $HOME, else the password entry's, else /tmp.
std::filesystem::path user_home();
// An XDG base folder: the variable's value when it is an absolute path,
// else `fallback` under the user's home (".config", ".local/share", ...).
std::string xdg_base_folder(const char* variable, const char* fallback);

}  // namespace qvplat

namespace win {

using UINT = uint32_t;

// Copies the Windows directory (a Linux path, NUL-terminated, no trailing
// separator) into `buffer` and returns its length; when `size` is too small
// returns the size needed including the NUL. Returns 0 when the folder
// cannot be created, with last error ERROR_PATH_NOT_FOUND.
UINT GetWindowsDirectoryA(char* buffer, UINT size);

}  // namespace win
