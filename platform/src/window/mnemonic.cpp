#include "mnemonic.h"

#include <string>

#include "qvplat/locale.h"
#include "qvplat/utf8.h"

namespace qvplat::wnd {
namespace {

char32_t capital(char32_t code) {
    std::string text = utf8::encode(code);
    if (text.empty()) return code;
    win::CharUpperBuffA(text.data(), static_cast<win::DWORD>(text.size()));
    return utf8::decode(text, 0).code;
}

}  // namespace

char32_t mnemonic_of(std::string_view text) {
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&') continue;
        if (text[i + 1] == '&') {
            ++i;
            continue;
        }
        // A byte that starts no UTF-8 character (a text in code page 1252)
        // stands for the character of that code.
        const utf8::Decoded c = utf8::decode(text, i + 1);
        return capital(c.valid ? c.code : static_cast<unsigned char>(text[i + 1]));
    }
    return 0;
}

bool is_mnemonic(std::string_view text, char32_t typed) {
    const char32_t marked = mnemonic_of(text);
    return marked != 0 && typed > ' ' && marked == capital(typed);
}

}  // namespace qvplat::wnd
