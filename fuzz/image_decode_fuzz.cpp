// Picture decoders over any bytes: BMP, packed DIB, ICO/CUR, PNG, JPEG and
// GIF must answer a status without reading past the data or allocating
// beyond the documented picture size.
#include <cstddef>
#include <cstdint>

#include "qvplat/image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace qvplat::image;
    std::span<const unsigned char> bytes(data, size);
    Image out;
    decode_any(bytes, out);
    if (out.argb.size() != size_t(out.width) * size_t(out.height) && !out.argb.empty()) __builtin_trap();
    Image dib;
    decode_dib(bytes, dib);
    Image icon;
    decode_ico(bytes, size % 64, icon);
    return 0;
}
