// Conversions between the clipboard's text formats and the desktop's text.
#include "desktop_text.h"

#include "qvplat/clipboard.h"
#include "qvplat/locale.h"

#include <cstring>
#include <vector>

namespace qvplat::clipboard {
namespace {

using win::WCHAR;

// The 8-bit text formats hold UTF-8, as every text of a program does.
constexpr win::UINT kTextCodePage = win::CP_UTF8;

// UTF-16 of the block up to its first NUL.
std::u16string wide_of(uint32_t format, std::string_view block) {
    std::u16string wide;
    if (format == win::CF_UNICODETEXT) {
        // A unit is read low byte first, so 0x41 0x00 gives "A". The bound i + 1 drops an odd last
        // byte, and a block without a zero unit is read to its end.
        for (size_t i = 0; i + 1 < block.size(); i += 2) {
            auto unit = static_cast<char16_t>(static_cast<uint8_t>(block[i]) | static_cast<uint8_t>(block[i + 1]) << 8);
            if (unit == 0) break;
            wide += unit;
        }
        return wide;
    }
    // Without a NUL, find returns npos and substr keeps the whole block. A block that starts with
    // a NUL is empty text and skips the conversion.
    block = block.substr(0, block.find('\0'));
    if (block.empty()) return wide;
    // One unit for each byte is always enough: one to three UTF-8 bytes make one unit, four make a
    // surrogate pair.
    std::vector<WCHAR> out(block.size());
    int n = win::MultiByteToWideChar(kTextCodePage, 0, block.data(), static_cast<int>(block.size()),
                                     out.data(), static_cast<int>(out.size()));
    wide.assign(out.begin(), out.begin() + std::max(n, 0));
    return wide;
}

// The UTF-16 as text of `code_page`, `per_unit` bytes at most for each unit.
std::string narrow_of(const std::u16string& wide, win::UINT code_page, size_t per_unit) {
    if (wide.empty()) return {};
    // Three bytes for each unit cover UTF-8: a lone unit needs at most three, and a surrogate pair
    // needs four for its two units.
    std::string out(wide.size() * per_unit, '\0');
    int n = win::WideCharToMultiByte(code_page, 0, reinterpret_cast<const WCHAR*>(wide.data()),
                                     static_cast<int>(wide.size()), out.data(), static_cast<int>(out.size()),
                                     nullptr, nullptr);
    out.resize(static_cast<size_t>(std::max(n, 0)));
    return out;
}

std::u16string utf16_of(std::string_view utf8) {
    if (utf8.empty()) return {};
    std::vector<WCHAR> out(utf8.size());
    int n = win::MultiByteToWideChar(win::CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(),
                                     static_cast<int>(out.size()));
    return std::u16string(out.begin(), out.begin() + std::max(n, 0));
}

}  // namespace

bool is_text_format(uint32_t format) {
    return format == win::CF_TEXT || format == win::CF_OEMTEXT || format == win::CF_UNICODETEXT;
}

std::string desktop_text_of(uint32_t format, std::string_view block) {
    std::u16string wide = wide_of(format, block);
    std::u16string lines;
    // A CR is dropped only when an LF follows, so "a\r\nb" becomes "a\nb" while a lone CR stays.
    for (size_t i = 0; i < wide.size(); ++i)
        if (!(wide[i] == u'\r' && i + 1 < wide.size() && wide[i + 1] == u'\n')) lines += wide[i];
    return narrow_of(lines, win::CP_UTF8, 3);
}

std::string block_of(uint32_t format, std::string_view utf8) {
    std::u16string wide = utf16_of(utf8);
    std::u16string lines;
    for (size_t i = 0; i < wide.size(); ++i) {
        // An LF that already follows a CR gets no second one: "a\nb" becomes "a\r\nb", and
        // "a\r\nb" stays as it is.
        if (wide[i] == u'\n' && (i == 0 || wide[i - 1] != u'\r')) lines += u'\r';
        lines += wide[i];
    }
    // The NUL is part of the returned size, so empty text gives a block of one byte, not of none.
    if (format != win::CF_UNICODETEXT) return narrow_of(lines, kTextCodePage, 3) + '\0';
    std::string out;
    // Low byte first, the order in which wide_of reads the units back.
    for (char16_t unit : lines) {
        out += static_cast<char>(unit & 0xFF);
        out += static_cast<char>(unit >> 8);
    }
    return out.append(2, '\0');
}

}  // namespace qvplat::clipboard
