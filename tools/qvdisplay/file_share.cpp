// The display side's file service: a requested name is mapped into the
// shared folder and served through the transport's serving end.
#include "tools/qvdisplay/file_share.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace qv::display {

namespace {

// The real path of `path`, empty when it does not exist.
std::string real_path(const std::string& path) {
    char resolved[PATH_MAX];
    return ::realpath(path.c_str(), resolved) ? std::string(resolved) : std::string();
}

bool inside(const std::string& path, const std::string& root) {
    return path.size() > root.size() && path.compare(0, root.size(), root) == 0 && path[root.size()] == '/';
}

}  // namespace

FileShare::FileShare(std::string folder) {
    if (!folder.empty()) root_ = real_path(folder);
}

std::optional<std::string> FileShare::resolve(std::string_view name) const {
    if (root_.empty()) return std::nullopt;
    std::string path(name.substr(0, name.find('\0')));
    std::replace(path.begin(), path.end(), '\\', '/');
    if (path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]))) path.erase(0, 2);
    if (path.find_first_not_of('/') == std::string::npos) return std::nullopt;
    std::string found;
    if (path[0] == '/') {
        std::string absolute = real_path(path);
        if (inside(absolute, root_)) found = absolute;
    }
    if (found.empty()) {
        std::string within = real_path(root_ + "/" + path.substr(path.find_first_not_of('/')));
        if (inside(within, root_)) found = within;
    }
    struct stat st {};
    if (found.empty() || ::stat(found.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return found;
}

bool FileShare::serve(remote::NetworkRequestBlock& block, const unsigned char* body, size_t size) const {
    remote::FileHeader request{};
    std::memcpy(&request, body, std::min(size, sizeof request));
    remote::OfferedFiles offered;
    std::string_view name(request.file_name.bytes, ::strnlen(request.file_name.bytes, request.file_name.size()));
    if (std::optional<std::string> local = resolve(name); local && local->size() < request.file_name.size()) {
        // The serving end opens the name the request carries: the local path.
        request.file_name.set(*local, '\0');
        offered.add(*local);
    }
    return remote::serve_file_request(block, reinterpret_cast<const unsigned char*>(&request), sizeof request,
                                       offered);
}

}  // namespace qv::display
