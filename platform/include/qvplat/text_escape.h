// One-line text files of the platform (journals, desktop entries) keep any
// text on one line: backslash, tab, CR and LF are written as \\, \t, \r, \n.
#pragma once

#include <string>
#include <string_view>

namespace qvplat {

// `text` with backslash, tab, CR and LF escaped.
std::string escape_line(std::string_view text);
// The text escape_line wrote; "\s" is a blank (as desktop entries write
// one), an unknown escape stands for its character, a lone backslash at the
// end for itself.
std::string unescape_line(std::string_view text);

}  // namespace qvplat
