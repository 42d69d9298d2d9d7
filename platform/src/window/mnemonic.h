// Mnemonics: the character that "&" marks in a menu item's or a control's
// text, and whether a typed character is it. A character beyond ASCII is one
// whole UTF-8 character, and case is ignored by the platform's one case
// mapping (CharUpperBuff), as the system ignores it for every letter.
#pragma once

#include <string_view>

namespace qvplat::wnd {

// The character that the first "&" not doubled marks, in capitals; 0 when
// none is marked.
char32_t mnemonic_of(std::string_view text);

// True when `typed` (a character message's code) is the mnemonic of `text`.
bool is_mnemonic(std::string_view text, char32_t typed);

}  // namespace qvplat::wnd
