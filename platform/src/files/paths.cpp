// The path policy of the platform layer (see qvplat/paths.h).
#include "qvplat/paths.h"

#include "qvplat/environment.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>

namespace qvplat {

namespace {

bool has_drive(std::string_view path) {
    return path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':';
}

bool same_ignoring_case(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
           });
}

}  // namespace

std::string find_ignoring_case(std::string_view path) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path wanted(path);
    if (fs::exists(wanted, error)) return std::string(path);
    fs::path found = wanted.root_path();
    for (const fs::path& part : wanted.relative_path()) {
        if (part.empty() || part == "." || part == ".." || fs::exists(found / part, error)) {
            found /= part;
            continue;
        }
        const std::string name = part.string();
        bool matched = false;
        for (fs::directory_iterator it(found.empty() ? fs::path(".") : found, error), end; !error && it != end;
             it.increment(error)) {
            if (same_ignoring_case(it->path().filename().string(), name)) {
                found /= it->path().filename();
                matched = true;
                break;
            }
        }
        if (!matched) return {};
    }
    return found.string();
}

std::string native_path(std::string_view windows_path) {
    std::string out;
    std::string_view rest = windows_path;
    if (has_drive(rest)) {
        char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(rest[0])));
        std::string variable = "QV_DRIVE_";
        variable += letter;
        std::optional<std::string> root = get_env(variable);
        rest.remove_prefix(2);
        if (root && !root->empty()) {
            out = *root;
            while (out.size() > 1 && out.back() == '/') out.pop_back();
        }
        if (rest.empty() || (rest[0] != '\\' && rest[0] != '/')) out += '/';
    }
    out.reserve(out.size() + rest.size());
    for (char c : rest) out += c == '\\' ? '/' : c;
    return out;
}

std::string safe_file_name(std::string_view name) {
    std::string file;
    for (unsigned char c : name) {
        if (std::isalnum(c) || c == '_' || c == '-' || c == '.') {
            file += static_cast<char>(c);
        } else {
            static const char kHex[] = "0123456789ABCDEF";
            file += '%';
            file += kHex[c >> 4];
            file += kHex[c & 15];
        }
    }
    if (file.empty() || file[0] == '.') file.insert(0, 1, '%');
    if (file.size() > 200) file = file.substr(0, 150) + "~" + std::to_string(std::hash<std::string_view>{}(name));
    return file;
}

bool is_bare_file_name(std::string_view name) {
    return !name.empty() && name.find_first_of("/\\") == std::string_view::npos && !has_drive(name);
}

}  // namespace qvplat
