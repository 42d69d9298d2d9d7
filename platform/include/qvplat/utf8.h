// UTF-8, the encoding of every text the platform and the run time take from
// or give to a program: typed, pasted, shown and file names. A character is
// never split: a text cut to a number of bytes keeps whole characters only,
// and a caret steps over a character's bytes at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace qvplat::utf8 {

// A byte that continues a character (10xxxxxx).
inline bool continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The character at `at` and the bytes it takes; a byte that starts no valid
// character is one character of its own with `code` 0xFFFD.
struct Decoded {
    char32_t code = 0;
    size_t length = 1;
    bool valid = true;
};

inline Decoded decode(std::string_view text, size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) return {lead, 1, true};
    size_t extra = lead >= 0xC2 && lead <= 0xDF ? 1 : lead >= 0xE0 && lead <= 0xEF ? 2 : lead >= 0xF0 && lead <= 0xF4 ? 3 : 0;
    if (extra == 0 || at + extra >= text.size()) return {0xFFFD, 1, false};
    char32_t code = lead & (0x3F >> extra);
    for (size_t i = 1; i <= extra; ++i) {
        const auto byte = static_cast<unsigned char>(text[at + i]);
        if (!continuation(byte)) return {0xFFFD, 1, false};
        code = code << 6 | (byte & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are no characters.
    const char32_t least[4] = {0, 0x80, 0x800, 0x10000};
    if (code < least[extra] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return {0xFFFD, 1, false};
    return {code, extra + 1, true};
}

// The UTF-8 bytes of `code` (nothing for a surrogate or a value past U+10FFFF).
inline std::string encode(char32_t code) {
    std::string out;
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        if (code >= 0xD800 && code <= 0xDFFF) return out;
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code <= 0x10FFFF) {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
    return out;
}

// The start of the character before `at` (0 at the start).
inline size_t previous(std::string_view text, size_t at) {
    if (at == 0) return 0;
    size_t from = at - 1;
    while (from > 0 && at - from < 4 && continuation(static_cast<unsigned char>(text[from]))) --from;
    return decode(text, from).length == at - from ? from : at - 1;
}

// The end of the character that starts at `at` (the text's size at its end).
inline size_t next(std::string_view text, size_t at) {
    return at >= text.size() ? text.size() : at + decode(text, at).length;
}

// The number of characters in `text` (a byte that starts none counts as one).
inline size_t characters(std::string_view text) {
    size_t count = 0;
    for (size_t at = 0; at < text.size(); at = next(text, at)) ++count;
    return count;
}

// The longest start of `text` of `bytes` at most that ends between two
// characters.
inline size_t whole_prefix(std::string_view text, size_t bytes) {
    if (bytes >= text.size()) return text.size();
    size_t start = bytes;
    while (start > 0 && bytes - start < 3 && continuation(static_cast<unsigned char>(text[start]))) --start;
    const Decoded d = decode(text, start);
    return d.valid && start < bytes && start + d.length > bytes ? start : bytes;
}

// That start of `text` itself: a text cut to `bytes` between characters.
inline std::string_view whole_chars(std::string_view text, size_t bytes) {
    return text.substr(0, whole_prefix(text, bytes));
}

// The capital of a letter that has one in ASCII or code page 1252 (à to þ
// but ÷, ÿ, š, œ and ž and their capitals); every other character as it is.
// Each pair takes the same number of bytes.
inline char32_t upper(char32_t c) {
    if ((c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7)) return c - 0x20;
    switch (c) {
        case 0xFF: return 0x178;
        case 0x153: return 0x152;
        case 0x161: return 0x160;
        case 0x17E: return 0x17D;
        default: return c;
    }
}

}  // namespace qvplat::utf8
