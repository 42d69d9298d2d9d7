// The clipboard's text formats against the desktop's clipboard text.
//
// CF_TEXT and CF_OEMTEXT hold NUL-terminated text of the system's code
// pages, CF_UNICODETEXT NUL-terminated UTF-16; lines end in CR LF. The
// desktop holds UTF-8 text whose lines end in LF.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qvplat::clipboard {

// True for the three text formats.
bool is_text_format(uint32_t format);
// The text of a clipboard block of `format` (up to its NUL or its end) for
// the desktop: UTF-8, CR LF as LF.
std::string desktop_text_of(uint32_t format, std::string_view block);
// The desktop's text as a block of `format`: CR LF line ends, NUL-terminated;
// characters the code page lacks become '?'.
std::string block_of(uint32_t format, std::string_view utf8);

}  // namespace qvplat::clipboard
