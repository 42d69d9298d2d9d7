// The files the display side serves to the application side ("FI"): only
// regular files inside the folder the display user shared with --share.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "runtime/remote/transport.h"

namespace qv::display {

class FileShare {
public:
    // `folder` empty: nothing is shared.
    explicit FileShare(std::string folder);

    // The local path of the file the application side names, when it is a
    // regular file inside the shared folder. The name may use "\" or "/" and
    // a drive letter; it is taken inside the folder, and an absolute name
    // counts when it lies there. Symbolic links are followed before the
    // check, so none leads out.
    std::optional<std::string> resolve(std::string_view name) const;

    // Answers one "FI" on the block's connection: "FD" pieces and "FE" for
    // a shared file, else one "FE" of status "F". False when a record could
    // not be sent.
    bool serve(remote::NetworkRequestBlock& block, const unsigned char* body, size_t size) const;

private:
    std::string root_;  // the folder's real path, empty when nothing is shared
};

}  // namespace qv::display
