// Helpers of the kernel-side wrapper families (see kernel_support.h).
#include "runtime/syscall/kernel_support.h"

#include "qvplat/last_error.h"
#include "runtime/trace/trace.h"

namespace qv::kernel {

void end_padded_name(const wrap::Items& items, int k) {
    size_t got = 0;
    unsigned char* p = items.bytes(k, 255, &got);
    if (!p) return;
    // The test comes before the decrement, so i runs from the last byte down to 1 and byte 0 is
    // never changed: an all-blank name keeps its first blank.
    for (size_t i = std::min<size_t>(got, 255); i-- > 1;) {
        if (p[i] == ' ') p[i] = '\0';
        else if (p[i] != '\0') break;
    }
}

void compose(wrap::Call& c, std::string_view text) {
    constexpr size_t kTextWidth = 35, kTotal = 115;
    text = text.substr(0, std::min(text.size(), kTotal));
    TraceLine& line = c.line();
    std::string_view head = text.substr(0, std::min(text.size(), kTextWidth));
    std::memcpy(line.text.bytes, head.data(), head.size());
    if (text.size() > kTextWidth) c.set_positions(1, text.substr(kTextWidth));
}

std::string nul_list(const wrap::Items& items, int k, size_t max) {
    size_t room = 0;
    const unsigned char* p = items.bytes(k, max, &room);
    std::string list;
    if (!p) return list;
    // n stops at a leading NUL or at the second NUL of a pair; if neither turns up it stops at
    // room, and the two NULs appended below still end the list.
    size_t n = 0;
    while (n < room && !(p[n] == 0 && (n == 0 || p[n - 1] == 0))) ++n;
    list.assign(reinterpret_cast<const char*>(p), n);
    list.append(2, '\0');
    return list;
}

int32_t keep_returned_code(int32_t code) {
    if (code != 0) win::SetLastError(static_cast<uint32_t>(code));
    return code;
}

bool OutArea::overflows(uint32_t result, uint32_t truncated_at) const {
    // With 260 bytes stated and an item of 100, a result of 150 looks like a success to the caller
    // but exceeds room, so it counts as an overflow.
    if (!cut || (result <= room && result < truncated_at)) return false;
    win::SetLastError(win::ERROR_INSUFFICIENT_BUFFER);
    return true;
}

}  // namespace qv::kernel
