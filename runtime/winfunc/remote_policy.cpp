// The functions run for a remote application: the display user's setting,
// else the functions that cannot start a program or change the machine,
// with their display-side files kept inside the shared folder.
#include "runtime/winfunc/remote_policy.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <iterator>
#include <mutex>

#include "qvplat/environment.h"

namespace qv::winfunc {

namespace {

// Functions that show, ask, read the machine's description, use the
// clipboard or print. 5 (INI read) and 1014 (print a file) name display-side
// files: those stay inside the shared folder (remote_file_path).
constexpr int16_t kHarmless[] = {5,   8,   53,  57,  58,  67,  80,  125,  126,  127,  128,  129,  130, 131,
                                 132, 133, 134, 135, 136, 139, 140, 1001, 1002, 1003, 1010, 1014, 1015};

std::optional<std::string> setting() { return qvplat::get_env(kRemoteFunctionsSetting); }

bool named(const std::string& list, int16_t code) {
    size_t at = 0;
    while (at < list.size()) {
        size_t end = list.find_first_of(", ", at);
        if (end == std::string::npos) end = list.size();
        std::string word = list.substr(at, end - at);
        if (!word.empty() && word.find_first_not_of("0123456789") == std::string::npos && word.size() < 6 &&
            std::stoi(word) == code)
            return true;
        at = end + 1;
    }
    return false;
}

struct SharedFolder {
    std::mutex mutex;
    std::string root;
};

SharedFolder& shared_folder() {
    static SharedFolder folder;
    return folder;
}

bool inside(const std::string& path, const std::string& root) {
    return path.size() > root.size() && path.compare(0, root.size(), root) == 0 && path[root.size()] == '/';
}

// The real path of `path`; for a last part that does not exist, the real
// path of its folder and that part (never a link that leads nowhere).
std::string resolved(const std::string& path) {
    std::string whole = real_path(path);
    if (!whole.empty()) return whole;
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return {};
    const std::string leaf = path.substr(slash + 1);
    struct stat st {};
    if (leaf.empty() || leaf == "." || leaf == ".." || ::lstat(path.c_str(), &st) == 0) return {};
    std::string folder = real_path(slash == 0 ? "/" : path.substr(0, slash));
    return folder.empty() ? std::string() : (folder == "/" ? "" : folder) + "/" + leaf;
}

}  // namespace

bool remote_function_allowed(int16_t code) {
    std::optional<std::string> list = setting();
    if (!list) return std::find(std::begin(kHarmless), std::end(kHarmless), code) != std::end(kHarmless);
    return named(*list, code);
}

void set_shared_folder(const std::string& folder) {
    SharedFolder& shared = shared_folder();
    std::lock_guard lock(shared.mutex);
    shared.root = folder.empty() ? std::string() : real_path(folder);
}

std::string real_path(const std::string& path) {
    char found[PATH_MAX];
    return ::realpath(path.c_str(), found) ? std::string(found) : std::string();
}

std::optional<std::string> path_inside(const std::string& root, std::string_view name) {
    if (root.empty()) return std::nullopt;
    std::string path(name.substr(0, name.find('\0')));
    std::replace(path.begin(), path.end(), '\\', '/');
    if (path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]))) path.erase(0, 2);
    const size_t first = path.find_first_not_of('/');
    if (first == std::string::npos) return std::nullopt;
    if (path[0] == '/') {
        if (std::string absolute = resolved(path); inside(absolute, root)) return absolute;
    }
    if (std::string within = resolved(root + "/" + path.substr(first)); inside(within, root)) return within;
    return std::nullopt;
}

std::optional<std::string> remote_file_path(int16_t code, std::string_view name) {
    if (std::optional<std::string> list = setting(); list && named(*list, code))
        return std::string(name.substr(0, name.find('\0')));
    SharedFolder& shared = shared_folder();
    std::lock_guard lock(shared.mutex);
    return path_inside(shared.root, name);
}

}  // namespace qv::winfunc
