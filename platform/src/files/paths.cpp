// The path policy of the platform layer (see qvplat/paths.h).
#include "qvplat/paths.h"

#include "qvplat/environment.h"
#include "qvplat/locale.h"
#include "qvplat/utf8.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <vector>

namespace qvplat {

namespace {

bool has_drive(std::string_view path) {
    return path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':';
}

// The characters of a name in lower case by the platform's one case
// mapping (CharLowerBuff). A byte that starts no UTF-8 character stays a
// character of its own, unlike any real one.
std::vector<char32_t> folded(std::string_view text) {
    std::string lower(text);
    if (!lower.empty()) win::CharLowerBuffA(lower.data(), static_cast<win::DWORD>(lower.size()));
    std::vector<char32_t> out;
    for (size_t at = 0; at < lower.size();) {
        const utf8::Decoded c = utf8::decode(lower, at);
        out.push_back(c.valid ? c.code : 0x110000 + static_cast<unsigned char>(lower[at]));
        at += c.length;
    }
    return out;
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
            if (same_name_ignoring_case(it->path().filename().string(), name)) {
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
    // The last name loses its trailing blanks and dots, as Windows drops
    // them: a name blank-padded in its field names the file without the
    // padding. "." and ".." stay, so does a name of dots and blanks, and so
    // does a Linux file whose name really ends so.
    const size_t name_start = out.find_last_of('/') + 1;
    // A last name of blanks alone is no name at all once Windows drops them:
    // the path names its folder (a bare one names nothing), so a copy, move
    // or create onto it fails rather than making a file called " ".
    if (out.size() > name_start && out.find_first_not_of(' ', name_start) == std::string::npos) {
        out.resize(name_start);
        return out;
    }
    size_t end = out.size();
    while (end > name_start && (out[end - 1] == ' ' || out[end - 1] == '.')) --end;
    const std::string_view name = std::string_view(out).substr(name_start);
    struct stat st {};
    if (end < out.size() && end > name_start && name != "." && name != ".." && ::lstat(out.c_str(), &st) != 0)
        out.resize(end);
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

namespace {

// "*" and "?" matching of folded texts: one pass that goes back to the last
// "*" on a mismatch.
bool folded_match(const std::vector<char32_t>& p, const std::vector<char32_t>& n) {
    size_t pi = 0, ni = 0, star = p.size(), star_ni = 0;
    while (ni < n.size()) {
        if (pi < p.size() && p[pi] == U'*') {
            star = pi++;
            star_ni = ni;
        } else if (pi < p.size() && (p[pi] == U'?' || p[pi] == n[ni])) {
            ++pi;
            ++ni;
        } else if (star < p.size()) {
            pi = star + 1;
            ni = ++star_ni;
        } else {
            return false;
        }
    }
    while (pi < p.size() && p[pi] == U'*') ++pi;
    return pi == p.size();
}

}  // namespace

bool wildcard_match(std::string_view pattern, std::string_view name) {
    const std::vector<char32_t> p = folded(pattern), n = folded(name);
    if (folded_match(p, n)) return true;
    // The DOS rules for a name without an extension: a pattern ending in ".*"
    // also matches it without the ".*" (so "*.*" is every file), and a final
    // "." matches the end of a name that holds no dot.
    const size_t size = p.size();
    if (size >= 2 && p[size - 2] == U'.' && p[size - 1] == U'*')
        return folded_match(std::vector<char32_t>(p.begin(), p.end() - 2), n);
    if (size >= 1 && p[size - 1] == U'.' && std::find(n.begin(), n.end(), U'.') == n.end())
        return folded_match(std::vector<char32_t>(p.begin(), p.end() - 1), n);
    return false;
}

bool same_name_ignoring_case(std::string_view a, std::string_view b) { return folded(a) == folded(b); }

}  // namespace qvplat
