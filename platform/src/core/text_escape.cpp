// Escaping texts for one-line records of the platform's files.
#include "qvplat/text_escape.h"

namespace qvplat {

// Puts a backslash before each backslash and turns tab, CR and LF into two-character codes, so the
// result stays on one line and tabs can separate fields.
std::string escape_line(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '\t': out += "\\t"; break;
            case '\r': out += "\\r"; break;
            case '\n': out += "\\n"; break;
            default: out += c;
        }
    }
    return out;
}

std::string unescape_line(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // A lone backslash at the very end has nothing to escape and is kept as it is.
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        switch (text[++i]) {
            case 't': out += '\t'; break;
            case 'r': out += '\r'; break;
            case 'n': out += '\n'; break;
            // Accepted on reading, although escape_line leaves spaces alone.
            case 's': out += ' '; break;
            // Covers the doubled backslash; an unknown code such as \x gives just x.
            default: out += text[i];
        }
    }
    return out;
}

}  // namespace qvplat
