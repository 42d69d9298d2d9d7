// The files a run writes never stand on the source it reads, nor on each
// other: `ybrw REP.COB,REP.COB` would otherwise replace the person's program
// with the generated one. Files are told apart by device and inode, so two
// spellings of one name (REP.COB and ./REP.COB, a link) are one file.
#include <sys/stat.h>

#include "precompiler/rtlib/library.h"

namespace zeltq2rt {
namespace detail {

FileIdentity identity_of(const std::string& path) {
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0) return {};
    return {st.st_dev, st.st_ino, true};
}

FileIdentity identity_of(std::FILE* file) {
    struct stat st {};
    if (file == nullptr || ::fstat(fileno(file), &st) != 0) return {};
    return {st.st_dev, st.st_ino, true};
}

bool same_file(const FileIdentity& a, const FileIdentity& b) {
    return a.known && b.known && a.device == b.device && a.inode == b.inode;
}

std::string clash_with_input(const std::string& path, const std::string& input_slot) {
    const FileIdentity written = identity_of(path);
    if (same_file(written, lib().input) || same_file(written, identity_of(input_slot)))
        return "it is the input source";
    return "";
}

}  // namespace detail

void main_source_opened(const std::string& path) { detail::lib().input = detail::identity_of(path); }

}  // namespace zeltq2rt
