// The system's 8-bit code page (1252) against Unicode, for glyph lookup and
// for the characters typed on a real keyboard.
#pragma once

#include <cstdint>

namespace qvplat::paint {

// The character of byte `byte`; 0 for control bytes and unassigned ones.
char32_t code_page_to_unicode(uint8_t byte);
// The byte of character `cp`; -1 when the code page has none.
int unicode_to_code_page(char32_t cp);

}  // namespace qvplat::paint
