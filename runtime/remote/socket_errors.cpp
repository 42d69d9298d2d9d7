// The socket error-text table (socket_errors.def) and its lookup. The table
// is constant; the lookup is a linear search over 98 entries, made only on
// the error paths.
#include "runtime/remote/socket_errors.h"

namespace qv::remote {

namespace {

struct Entry {
    int32_t code;
    std::string_view text;
};

constexpr Entry kTable[] = {
#define SOCKET_ERROR_TEXT(code, text) {code, text},
#include "runtime/remote/socket_errors.def"
#undef SOCKET_ERROR_TEXT
};

constexpr std::string_view kUnknown = "Unknown Windows Sockets error";

constexpr bool codes_unique() {
    for (size_t i = 0; i < std::size(kTable); ++i)
        for (size_t j = i + 1; j < std::size(kTable); ++j)
            if (kTable[i].code == kTable[j].code) return false;
    return true;
}
static_assert(std::size(kTable) == 98 && codes_unique(), "98 codes, each once");

}  // namespace

std::string_view socket_error_text(int32_t code) {
    for (const Entry& e : kTable)
        if (e.code == code) return e.text;
    return kUnknown;
}

size_t socket_error_text_count() { return std::size(kTable); }

}  // namespace qv::remote
