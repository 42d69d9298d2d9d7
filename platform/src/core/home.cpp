// The platform's home folder ($QV_HOME, default ~/.local/share/qv32) and the
// Windows directory under it.
#include "qvplat/home.h"

#include <pwd.h>
#include <unistd.h>

#include <cstring>
#include <system_error>

#include "qvplat/environment.h"
#include "qvplat/last_error.h"

namespace fs = std::filesystem;

namespace qvplat {

fs::path user_home() {
    if (auto home = get_env("HOME"); home && !home->empty()) return *home;
    if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_dir != nullptr)
        return entry->pw_dir;
    return "/tmp";
}

std::string xdg_base_folder(const char* variable, const char* fallback) {
    if (auto value = get_env(variable); value && !value->empty() && (*value)[0] == '/') return *value;
    return (user_home() / fallback).string();
}

namespace {

// Creates `dir` (and its parents) when missing; the folders it creates are
// private to the user. Failures are left for the first use to report.
void ensure_dir(const fs::path& dir) {
    std::error_code ec;
    if (fs::is_directory(dir, ec)) return;
    fs::create_directories(dir, ec);
    if (!ec) fs::permissions(dir, fs::perms::owner_all, fs::perm_options::replace, ec);
}

}  // namespace

fs::path home_path() {
    if (auto value = get_env("QV_HOME"); value && !value->empty()) return *value;
    return user_home() / ".local" / "share" / "qv32";
}

std::string home_path_key() {
    if (auto value = get_env("QV_HOME"); value && !value->empty()) return "Q" + *value;
    return "H" + get_env("HOME").value_or("");
}

fs::path home_dir() {
    fs::path home = home_path();
    ensure_dir(home);
    return home;
}

fs::path home_subdir(const fs::path& name) {
    fs::path dir = home_dir() / name;
    ensure_dir(dir);
    return dir;
}

fs::path windows_dir() { return home_subdir("Windows"); }

}  // namespace qvplat

namespace win {

UINT GetWindowsDirectoryA(char* buffer, UINT size) {
    fs::path dir;
    bool usable = false;
    {
        qvplat::PreservedErrors keep;  // errno of the folder checks stays the caller's
        dir = qvplat::windows_dir();
        std::error_code ec;
        usable = fs::is_directory(dir, ec);
    }
    // A failure names its cause, as the callers capture the last error.
    if (!usable) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return 0;
    }
    std::string text = dir.string();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    if (buffer == nullptr || text.size() + 1 > size) return static_cast<UINT>(text.size() + 1);
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return static_cast<UINT>(text.size());
}

}  // namespace win
