// How a value's bytes read in EVENT.LOG: every control byte (NULs of a wide
// name, a binary number, a caller's line end) shows as ".", so that nothing
// a caller or peer passes can split a line of the log.
#pragma once

#include <string>

namespace qvtest {

inline std::string as_logged(std::string bytes) {
    for (char& c : bytes)
        if (static_cast<unsigned char>(c) < 0x20) c = '.';
    return bytes;
}

}  // namespace qvtest
