// The 8-byte key under which a keyword is filed in the run-time library's
// keyed tables. The keyword table service computes it for every entry it
// hands out, and the library's keyed search derives it from a source word by
// the same rule, or the filed words would never be found.
//
// From the word's first 16 characters w1..w16 (blank-padded); K1 stands for
// the first four key bytes and K2 for the last four, each a big-endian 32-bit
// signed number:
//   - 1 to 7 characters (w8 blank): 0x00, w2..w7, w1;
//   - exactly 8 characters: w1..w8, a negative K1 negated;
//   - longer: K2 = w5..w8 plus, for each character from w9 up to the first
//     blank, the four characters that write its code as a four-digit decimal
//     number, read big-endian (modulo 2^32); K1 = w1..w4, negated when
//     positive. Such a word is a "long word": its key is not unique to it, so
//     the full text is stored beside the entry.
#pragma once

#include <cstdint>
#include <string_view>

namespace ybrw {

struct KeywordKey {
    unsigned char bytes[8];
    bool long_word;
};

inline KeywordKey keyword_key(std::string_view word) {
    unsigned char w[16];
    for (size_t i = 0; i < 16; ++i)
        w[i] = static_cast<unsigned char>(i < word.size() ? word[i] : ' ');

    auto be32 = [](const unsigned char* p) {
        return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
    };
    auto put32 = [](unsigned char* p, uint32_t v) {
        p[0] = static_cast<unsigned char>(v >> 24);
        p[1] = static_cast<unsigned char>(v >> 16);
        p[2] = static_cast<unsigned char>(v >> 8);
        p[3] = static_cast<unsigned char>(v);
    };
    // Two's-complement negation of a 32-bit value.
    auto negate = [](uint32_t v) { return ~v + 1u; };

    KeywordKey key{};
    if (w[7] == ' ') {
        key.bytes[0] = 0x00;
        for (size_t i = 1; i < 7; ++i) key.bytes[i] = w[i];
        key.bytes[7] = w[0];
        return key;
    }
    uint32_t k1 = be32(w);
    uint32_t k2 = be32(w + 4);
    if (w[8] == ' ') {
        if (k1 & 0x80000000u) k1 = negate(k1);
    } else {
        key.long_word = true;
        for (size_t i = 8; i < 16 && w[i] != ' '; ++i) {
            unsigned code = w[i];
            unsigned char digits[4] = {
                static_cast<unsigned char>('0' + code / 1000 % 10), static_cast<unsigned char>('0' + code / 100 % 10),
                static_cast<unsigned char>('0' + code / 10 % 10), static_cast<unsigned char>('0' + code % 10)};
            k2 += be32(digits);
        }
        if (k1 != 0 && !(k1 & 0x80000000u)) k1 = negate(k1);
    }
    put32(key.bytes, k1);
    put32(key.bytes + 4, k2);
    return key;
}

}  // namespace ybrw
