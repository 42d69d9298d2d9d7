// The display side's file service: a requested name is mapped into the
// shared folder and served through the transport's serving end.
#include "tools/qvdisplay/file_share.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>

#include "runtime/winfunc/remote_policy.h"

namespace qv::display {

FileShare::FileShare(std::string folder) {
    if (!folder.empty()) root_ = winfunc::real_path(folder);
}

std::optional<std::string> FileShare::resolve(std::string_view name) const {
    std::optional<std::string> found = winfunc::path_inside(root_, name);
    struct stat st {};
    if (!found || ::stat(found->c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return found;
}

bool FileShare::serve(remote::NetworkRequestBlock& block, const unsigned char* body, size_t size) const {
    remote::FileHeader request{};
    std::memcpy(&request, body, std::min(size, sizeof request));
    remote::OfferedFiles offered;
    std::string_view name(request.file_name.bytes, ::strnlen(request.file_name.bytes, request.file_name.size()));
    // The file opened is the name mapped into the folder; the answer keeps
    // the name as the request gave it.
    std::optional<std::string> local = resolve(name);
    if (local) offered.add(*local);
    return remote::serve_file_request(block, reinterpret_cast<const unsigned char*>(&request), sizeof request,
                                       offered, {}, local ? std::string_view(*local) : std::string_view());
}

}  // namespace qv::display
