// The command line of qvdisplay: where the application side listens and the
// folder whose files the application side may fetch.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qv::display {

struct Options {
    std::string host;    // a name or a dotted address
    uint16_t port = 0;   // 1 to 65535
    std::string share;   // empty: no file is served
};

// The usage text for --help and for a bad command line.
std::string usage();

// Reads `--connect HOST:PORT [--share DIR]` (arguments after the program's
// name). Nothing on a bad command line; `error` then says what is wrong.
std::optional<Options> parse_options(const std::vector<std::string>& arguments, std::string& error);

}  // namespace qv::display
