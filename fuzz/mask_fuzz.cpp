// The edit masks on any items: kind, field length, text area, locale block
// and mask record all come from the input, each item in a heap block of
// exactly its size, formatted and parsed. Any read or write past an item
// is a finding.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "runtime/masks/masks.h"

namespace {

struct Reader {
    const uint8_t* data;
    size_t size;
    size_t take(size_t n) {
        n = std::min(n, size);
        data += n;
        size -= n;
        return n;
    }
    unsigned byte() {
        if (size == 0) return 0;
        unsigned b = *data;
        take(1);
        return b;
    }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Boxes of the invalid-definition case go into a journal of a home of our own.
    const auto home = std::filesystem::temp_directory_path() / "qv-fuzz-masks";
    std::filesystem::create_directories(home);
    setenv("QV_HOME", home.c_str(), 1);
    unsetenv("QV");
    unsetenv("QV_MASK");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Reader in{data, size};
    const auto kind = static_cast<uint8_t>(in.byte());
    const auto length = static_cast<int16_t>(in.byte() | (in.byte() << 8));
    const size_t area_size = 1 + ((in.byte() | (in.byte() << 8)) % 6000);
    const size_t locale_size = in.byte() % 61;
    const size_t mask_size = (in.byte() | (in.byte() << 8)) % 1025;
    if (in.byte() & 1) qv::masks::reset_settings();

    std::vector<unsigned char> locale(locale_size);
    const size_t got_locale = in.take(locale_size);
    std::memcpy(locale.data(), in.data - got_locale, got_locale);
    std::vector<unsigned char> mask(mask_size);
    const size_t got_mask = in.take(mask_size);
    std::memcpy(mask.data(), in.data - got_mask, got_mask);
    std::vector<char> text(area_size);
    std::memcpy(text.data(), in.data, std::min(in.size, area_size));

    std::vector<char> typed = text;
    qv::masks::MaskItems items{text, kind, length, locale, mask};
    qv::masks::format(items);
    items.text = typed;
    qv::masks::parse(items);
    return 0;
}
