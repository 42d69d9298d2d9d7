// The command line of qvdisplay.
#include "tools/qvdisplay/options.h"

#include <algorithm>
#include <filesystem>

namespace qv::display {

namespace {

// Turns the argument words into an Options value, or into nothing plus a message in `error`.
// parse_options walks the words in flag and value pairs and hands the --connect value to
// parse_endpoint, which fills host and port only after both have passed their checks. The first
// problem ends the parse.
bool all_digits(const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// HOST:PORT with a port from 1 to 65535.
bool parse_endpoint(const std::string& value, Options& options, std::string& error) {
    // Splitting at the last colon lets the host contain colons itself: "::1:7000" gives host "::1"
    // and port "7000".
    size_t colon = value.rfind(':');
    if (colon == std::string::npos || colon == 0) {
        error = "--connect needs HOST:PORT, not \"" + value + "\"";
        return false;
    }
    std::string port = value.substr(colon + 1);
    // The digit and length tests must come before std::stoi, which throws on an empty or oversized
    // number. Five digits fit an int, so "99999" converts and then fails the range test; "000080"
    // is refused for its length.
    if (!all_digits(port) || port.size() > 5 || std::stoi(port) < 1 || std::stoi(port) > 65535) {
        error = "the port of --connect must be a number from 1 to 65535, not \"" + port + "\"";
        return false;
    }
    options.host = value.substr(0, colon);
    options.port = static_cast<uint16_t>(std::stoi(port));
    return true;
}

}  // namespace

std::string usage() {
    return "usage: qvdisplay --connect HOST:PORT [--share DIR]\n"
           "  Shows the panels of a program that runs on another machine (or in another\n"
           "  process) and lets its user work with them.\n"
           "  --connect HOST:PORT  where the application side waits for its display\n"
           "  --share DIR          the folder whose regular files the application side may\n"
           "                       fetch; without it no file is served\n";
}

std::optional<Options> parse_options(const std::vector<std::string>& arguments, std::string& error) {
    Options options;
    bool connect = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& word = arguments[i];
        if (word != "--connect" && word != "--share") {
            error = "unknown argument \"" + word + "\"";
            return std::nullopt;
        }
        if (i + 1 >= arguments.size()) {
            error = word + " needs a value";
            return std::nullopt;
        }
        // Advancing `i` here consumes the value, so the loop continues at the next flag. A
        // repeated flag overwrites the earlier value.
        const std::string& value = arguments[++i];
        if (word == "--connect") {
            if (!parse_endpoint(value, options, error)) return std::nullopt;
            connect = true;
        } else {
            // With an error code, is_directory returns false instead of throwing when the path
            // cannot be examined.
            std::error_code ec;
            if (!std::filesystem::is_directory(value, ec)) {
                error = "--share needs a folder, and \"" + value + "\" is none";
                return std::nullopt;
            }
            options.share = value;
        }
    }
    if (!connect) {
        error = "--connect HOST:PORT is missing";
        return std::nullopt;
    }
    return options;
}

}  // namespace qv::display
