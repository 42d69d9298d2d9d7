// The path policy of the platform layer (see qvplat/paths.h).
#include "qvplat/paths.h"

#include "qvplat/environment.h"

#include <cctype>

namespace qvplat {

namespace {

bool has_drive(std::string_view path) {
    return path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':';
}

}  // namespace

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

bool is_bare_file_name(std::string_view name) {
    return !name.empty() && name.find_first_of("/\\") == std::string_view::npos && !has_drive(name);
}

}  // namespace qvplat
