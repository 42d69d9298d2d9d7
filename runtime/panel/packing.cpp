// QK_PACK: zero-run packing of panel definitions, and the header readers
// shared by the definition services.
//
// Packed body records, each opened by a code byte c:
//   0x81-0xFF  literal: the c - 0x80 bytes that follow, unchanged
//   0x00-0x80  NUL run: c NUL bytes (the packer writes only 3 to 127)
// The header (12 bytes, or 24 from layout 8 on) is carried unchanged but for
// its packed-length field, which is 0 in the plain form.
#include <cstring>
#include <vector>

#include "runtime/common/export.h"
#include "runtime/panel/byte_access.h"
#include "runtime/common/cobol_items.h"
#include "runtime/panel/panel_definition.h"

namespace qv::panel {
namespace {

constexpr size_t kMaxLiteral = 127;
constexpr size_t kMaxRun = 127;
constexpr unsigned char kLiteralBase = 0x80;

// The number of bytes before the first run of three NUL bytes that starts at
// window place 1 to w - 3 (0-based), or w when there is none.
size_t literal_length(const unsigned char* window, size_t w) {
    for (size_t j = 1; j + 2 < w; ++j) {
        if (window[j + 2] != 0) {
            j += 2;  // no run of three can start at j, j + 1 or j + 2
            continue;
        }
        if (window[j] == 0 && window[j + 1] == 0) return j;
    }
    return w;
}

}  // namespace

const char* describe(DefStatus status) {
    switch (status) {
        case DefStatus::kOk: return "ok";
        case DefStatus::kNewerLayout: return "the panel definition has a layout newer than this run time";
        case DefStatus::kMalformed: return "the panel definition's header lengths are invalid";
        case DefStatus::kCorrupt: return "the panel definition reaches outside its own length";
        case DefStatus::kAreaTooSmall: return "the target area is too small for the panel definition";
    }
    return "unknown status";
}

int32_t header_length(int16_t first_word) { return first_word < -7 ? kLongHeaderLength : kShortHeaderLength; }

int layout_version(int16_t first_word) {
    if (first_word > -7) return 6;
    return -first_word;
}

int16_t first_word(ByteView definition) {
    if (definition.size() < 2) return 0;
    return load<int16_t>(definition.data());
}
uint32_t total_length(ByteView definition) {
    return definition.size() < 6 ? 0 : load<uint32_t>(definition.data() + 2);
}
uint32_t packed_length(ByteView definition) {
    return definition.size() < 10 ? 0 : load<uint32_t>(definition.data() + 6);
}

size_t packed_size_bound(uint32_t total, int16_t word) {
    const size_t header = static_cast<size_t>(header_length(word));
    const size_t body = total > header ? total - header : 0;
    if (body == 0) return header;
    // One code byte per full literal record of 127 bytes, and two for a
    // short literal ended by a run of three NULs that is then too short for
    // a run record. (One code byte per started 127 bytes is one short: a body
    // "AB" + three NULs packs to 7 bytes.)
    return header + body + body / kMaxLiteral + 2;
}

size_t classic_packed_size_bound(uint32_t total, int16_t word) {
    const size_t header = static_cast<size_t>(header_length(word));
    const size_t body = total > header ? total - header : 0;
    return header + body + (body + kMaxLiteral - 1) / kMaxLiteral;
}

namespace {

// Packs the `total` bytes at `in` (a header of `header` bytes) into `o`, which
// holds `room` bytes; returns the packed length, or 0 when it does not fit.
size_t encode(const unsigned char* in, size_t header, size_t total, unsigned char* o, size_t room) {
    if (room < header) return 0;
    std::memcpy(o, in, header);
    size_t p = header;
    size_t q = header;
    auto put_literal = [&](size_t n) {
        if (q + 1 + n > room) return false;
        o[q++] = static_cast<unsigned char>(kLiteralBase + n);
        std::memcpy(o + q, in + p, n);
        q += n;
        p += n;
        return true;
    };
    while (true) {
        const size_t r = total - p;
        if (r <= 3) {
            if (r > 0 && !put_literal(r)) return 0;
            break;
        }
        const size_t w = r > kMaxLiteral ? kMaxLiteral : r;
        const unsigned char* window = in + p;
        if (window[0] == 0 && window[1] == 0 && window[2] == 0) {
            size_t n = 3;
            while (n < w && n < kMaxRun && window[n] == 0) ++n;
            if (q + 1 > room) return 0;
            o[q++] = static_cast<unsigned char>(n);
            p += n;
        } else if (!put_literal(literal_length(window, w))) {
            return 0;
        }
    }
    store<uint32_t>(o + 6, static_cast<uint32_t>(q));
    return q;
}

}  // namespace

PackResult pack(ByteView plain, MutableBytes out) {
    if (plain.size() < static_cast<size_t>(kShortHeaderLength)) return {DefStatus::kMalformed, 0};
    const int16_t word = first_word(plain);
    const size_t header = static_cast<size_t>(header_length(word));
    const uint32_t total = total_length(plain);
    if (total < header || total > plain.size() || total > kMaxDefinitionLength) return {DefStatus::kMalformed, 0};
    // An area that holds the bound cannot run out: pack in place. A smaller
    // one may, so the packing goes to scratch space and reaches the caller's
    // area only once it fits: a refusal leaves the area as it was.
    if (out.size() >= packed_size_bound(total, word)) {
        return {DefStatus::kOk, encode(plain.data(), header, total, out.data(), out.size())};
    }
    std::vector<unsigned char> scratch(out.size());
    const size_t q = encode(plain.data(), header, total, scratch.data(), scratch.size());
    if (q == 0) return {DefStatus::kAreaTooSmall, 0};
    std::memcpy(out.data(), scratch.data(), q);
    return {DefStatus::kOk, q};
}

PackResult unpack(ByteView packed, MutableBytes out) {
    if (packed.size() < static_cast<size_t>(kShortHeaderLength)) return {DefStatus::kMalformed, 0};
    const int16_t word = first_word(packed);
    const size_t header = static_cast<size_t>(header_length(word));
    const uint32_t total = total_length(packed);
    const uint32_t packed_len = packed_length(packed);
    if (packed.size() < header || total < header || total > kMaxDefinitionLength) return {DefStatus::kMalformed, 0};
    if (out.size() < total) return {DefStatus::kAreaTooSmall, 0};
    if (packed_len == 0) {
        // Already plain: its plain form is itself.
        if (packed.size() < total) return {DefStatus::kMalformed, 0};
        std::memmove(out.data(), packed.data(), total);
        return {DefStatus::kOk, total};
    }
    if (packed_len < header || packed_len > packed.size()) return {DefStatus::kMalformed, 0};

    const unsigned char* in = packed.data();
    unsigned char* o = out.data();
    std::memcpy(o, in, header);
    size_t i = header;
    size_t q = header;
    const size_t in_end = packed_len;
    const size_t out_end = total;
    // Fast part: while a whole record of the largest kind fits in both areas,
    // no record needs a bound check, and every record writes a fixed block
    // (32 bytes, or 128 for a long one; NUL runs from a block of zeros) that
    // the next record overwrites in part. Fixed-size copies compile to a few
    // moves and no branch on the record's kind, where calls for the exact
    // lengths would cost more than the records themselves.
    constexpr size_t kBlock = 128;
    constexpr size_t kShort = 32;
    alignas(16) static const unsigned char kZeros[kBlock] = {};
    while (in_end - i > kBlock && out_end - q >= kBlock) {
        const unsigned c = in[i];
        const bool literal = c > kLiteralBase;
        const size_t n = literal ? c - kLiteralBase : c;
        const unsigned char* from = literal ? in + i + 1 : kZeros;
        std::memcpy(o + q, from, kShort);
        if (n > kShort) std::memcpy(o + q + kShort, from + kShort, kBlock - kShort);
        i += literal ? 1 + n : 1;
        q += n;
    }
    // The rest, record by record with its bounds checked.
    while (i < in_end) {
        const unsigned c = in[i++];
        if (c > kLiteralBase) {
            const size_t n = c - kLiteralBase;
            if (n > in_end - i || n > out_end - q) {
                store<uint32_t>(o + 2, 0);
                return {DefStatus::kCorrupt, 0};
            }
            std::memcpy(o + q, in + i, n);
            i += n;
            q += n;
        } else {
            if (c > out_end - q) {
                store<uint32_t>(o + 2, 0);
                return {DefStatus::kCorrupt, 0};
            }
            std::memset(o + q, 0, c);
            q += c;
        }
    }
    if (q < out_end) std::memset(o + q, 0, out_end - q);
    store<uint32_t>(o + 6, 0);
    return {DefStatus::kOk, total};
}

}  // namespace qv::panel

using namespace qv::panel;

// QK_PACK (item 1: output area, item 2: plain definition). The areas' sizes
// come from the COBOL caller when it can be asked; else the plain
// definition's total length and the packed-size bound stand for them.
extern "C" QV_EXPORT int QK_PACK(void* output, void* plain) {
    output = qv::passed_item(1, output);
    plain = qv::passed_item(2, plain);
    if (output == nullptr || plain == nullptr) return static_cast<int>(DefStatus::kMalformed);
    auto* in = static_cast<const unsigned char*>(plain);
    size_t in_size = qv::cobol_item_size(2, plain);
    ByteView header(in, qv::size_or(in_size, kShortHeaderLength));
    if (header.size() < static_cast<size_t>(kShortHeaderLength)) return static_cast<int>(DefStatus::kMalformed);
    const uint32_t total = total_length(header);
    if (total > kMaxDefinitionLength) return static_cast<int>(DefStatus::kMalformed);
    // A caller that cannot be asked was told to provide the classic bound.
    size_t out_size = qv::size_or(qv::cobol_item_size(1, output), classic_packed_size_bound(total, first_word(header)));
    PackResult r = pack(ByteView(in, qv::size_or(in_size, total)), MutableBytes(static_cast<unsigned char*>(output), out_size));
    return static_cast<int>(r.status);
}

// QK_UNPACK (item 1: packed definition, item 2: output area).
extern "C" QV_EXPORT int QK_UNPACK(void* packed, void* output) {
    packed = qv::passed_item(1, packed);
    output = qv::passed_item(2, output);
    if (output == nullptr || packed == nullptr) return static_cast<int>(DefStatus::kMalformed);
    auto* in = static_cast<const unsigned char*>(packed);
    size_t in_size = qv::cobol_item_size(1, packed);
    ByteView header(in, qv::size_or(in_size, kShortHeaderLength));
    if (header.size() < static_cast<size_t>(kShortHeaderLength)) return static_cast<int>(DefStatus::kMalformed);
    const uint32_t total = total_length(header);
    const uint32_t packed_len = packed_length(header);
    if (total > kMaxDefinitionLength || packed_len > kMaxDefinitionLength) {
        return static_cast<int>(DefStatus::kMalformed);
    }
    size_t out_size = qv::size_or(qv::cobol_item_size(2, output), total);
    size_t in_fallback = packed_len > 0 ? packed_len : total;
    PackResult r = unpack(ByteView(in, qv::size_or(in_size, in_fallback)), MutableBytes(static_cast<unsigned char*>(output), out_size));
    return static_cast<int>(r.status);
}
