// Bit and byte operations of the wrapper module: flag words (QX_AND, QX_OR,
// QX_XOR, QX_NOT, QX_ANDT), long areas (QX_BIGFILL, QX_BIGMOVE and their
// twins) and one-byte flags packed into bit strings and back (QX_BITPACK,
// QX_BITUNPACK and their twins). No platform call; they run on the engine
// like every traced wrapper, with the entry's own name as pre-call text.
#include <algorithm>
#include <cstring>
#include <functional>

#include "runtime/syscall/api.h"

namespace qv::wrap {

namespace {

// ---- flag words ----------------------------------------------------------------

// Pattern (item 2) combined into the value (item 3) in place.
template <typename Op>
int32_t combine(Call& c) {
    c.items.set_i32(3, Op{}(c.items.i32(2), c.items.i32(3)));
    return 0;
}

// QX_AND, QX_OR, QX_XOR: the entry's own name as pre-call text, no result
// item, the result line with pattern and value before and after.
template <typename Op>
constexpr Wrapper combine_wrapper(const char* name, const char* summary, const char* text) {
    return Wrapper{
        .name = name,
        .summary = summary,
        .items = {item::record(), item::number(), item::number()},
        .pre_text = name,
        .call = &combine<Op>,
        .result = ResultMode::None,
        .fail = FailTest::Never,
        .ok = {text, {val::hex(1, 2), val::before(2, 3, 'H'), val::hex(3, 3)}},
    };
}

constexpr Wrapper kAnd = combine_wrapper<std::bit_and<int32_t>>(
    "QX_AND", "the value (item {3}) := the value AND the pattern (item {2}); item {3} gets the result",
    "AND         (Pattern/Before/After)");
constexpr Wrapper kOr = combine_wrapper<std::bit_or<int32_t>>(
    "QX_OR", "the value (item {3}) := the value OR the pattern (item {2}); item {3} gets the result",
    "OR          (Pattern/Before/After)");
constexpr Wrapper kXor = combine_wrapper<std::bit_xor<int32_t>>(
    "QX_XOR", "the value (item {3}) := the value XOR the pattern (item {2}); item {3} gets the result",
    "XOR         (Pattern/Before/After)");

constexpr Wrapper kNot{
    .name = "QX_NOT",
    .summary = "the value (item {2}) := its bits inverted; item {2} gets the result",
    .items = {item::record(), item::number()},
    .pre_text = "QX_NOT",
    .call =
        [](Call& c) {
            c.items.set_i32(2, ~c.items.i32(2));
            return 0;
        },
    .result = ResultMode::None,
    .fail = FailTest::Never,
    .ok = {"NOT                 (Before/After)", {val::before(1, 2, 'H'), val::hex(2, 2)}},
};

// QX_ANDT: 1 when every bit of the pattern (item 2) is set in the value
// (item 3), else 0. The plain bit test: callers test window-style words whose
// bit 31 may be set (WS_POPUP), so no magnitude is taken.
constexpr Wrapper kAndTest{
    .name = "QX_ANDT",
    .summary = "item {4} := 1 when every bit of the pattern (item {2}) is set in the value (item {3}), else 0",
    .items = {item::record(), item::number(), item::number(), item::result()},
    .pre_text = "QX_ANDT",
    .call =
        [](Call& c) {
            const uint32_t pattern = c.items.u32(2);
            return int32_t((c.items.u32(3) & pattern) == pattern);
        },
    .fail = FailTest::Never,
};

// ---- long areas ------------------------------------------------------------------

// The number of bytes an area item can take of `length` (0 for a length of
// 0 or less).
size_t room(const Call& c, int k, int32_t length) {
    if (length <= 0) return 0;
    size_t got = 0;
    c.items.bytes(k, static_cast<size_t>(length), &got);
    return got;
}

constexpr Wrapper kBigFill{
    .name = "QX_BIGFILL",
    .summary = "fills the first (item {2}) bytes of item {4} with the byte of item {3}, within item {4}",
    .items = {item::record(), item::number(), item::area(1), item::area()},
    .pre_text = "QX_BIGFILL",
    .call =
        [](Call& c) {
            const size_t n = room(c, 4, c.items.i32(2));
            if (n > 0) std::memset(c.items.addr(4), c.items.byte(3), n);
            return 0;
        },
    .result = ResultMode::None,
    .fail = FailTest::Never,
    .ok = {"BigFill              (Bytes moved)", {val::number(1, 2)}},
};

// Moves between overlapping areas as if through a buffer.
constexpr Wrapper kBigMove{
    .name = "QX_BIGMOVE",
    .summary = "moves (item {2}) bytes from item {3} to item {4}, overlap allowed, within both items",
    .items = {item::record(), item::number(), item::area(), item::area()},
    .pre_text = "QX_BIGMOVE",
    .call =
        [](Call& c) {
            const int32_t length = c.items.i32(2);
            const size_t n = std::min(room(c, 3, length), room(c, 4, length));
            if (n > 0) std::memmove(c.items.addr(4), c.items.addr(3), n);
            return 0;
        },
    .result = ResultMode::None,
    .fail = FailTest::Never,
    .ok = {"BigMove              (Bytes moved)", {val::number(1, 2)}},
};

// ---- bit strings ------------------------------------------------------------------

// The traced entries refuse a count of 0 or less before touching a byte.
void check_bit_count(Call& c) {
    if (c.role == Role::Traced && c.items.i16(2) <= 0) c.fatal(c.wrapper.name, "BIT-COUNT was zero!");
}

// Bytes 0 .. count-1 of the byte array (item 3) packed into the bit string
// (item 4), most significant bit first; any byte but 0x00 is a set flag.
int32_t pack(Call& c) {
    const int count = c.items.i16(2);
    if (count <= 0) return 0;
    size_t flags_len = 0, bits_len = 0;
    const unsigned char* flags = c.items.bytes(3, static_cast<size_t>(count), &flags_len);
    unsigned char* bits = c.items.bytes(4, (static_cast<size_t>(count) + 7) / 8, &bits_len);
    if (!bits) return 0;
    std::memset(bits, 0, bits_len);
    const size_t n = std::min(flags_len, bits_len * 8);
    for (size_t i = 0; i < n; ++i) {
        if (flags[i] != 0) bits[i / 8] |= static_cast<unsigned char>(0x80u >> (i % 8));
    }
    return 0;
}

// The bit string (item 4) spread over the byte array (item 3): "X" for a set
// bit, 0x00 for a clear one.
int32_t unpack(Call& c) {
    const int count = c.items.i16(2);
    if (count <= 0) return 0;
    size_t flags_len = 0, bits_len = 0;
    unsigned char* flags = c.items.bytes(3, static_cast<size_t>(count), &flags_len);
    const unsigned char* bits = c.items.bytes(4, (static_cast<size_t>(count) + 7) / 8, &bits_len);
    if (!flags) return 0;
    std::memset(flags, 0, flags_len);
    const size_t n = std::min(flags_len, bits_len * 8);
    for (size_t i = 0; i < n; ++i) {
        if (bits[i / 8] & (0x80u >> (i % 8))) flags[i] = 'X';
    }
    return 0;
}

// QX_BITPACK, QX_BITUNPACK: the count checked first, no result line.
constexpr Wrapper bit_string_wrapper(const char* name, const char* summary, int32_t (*operation)(Call&)) {
    return Wrapper{
        .name = name,
        .summary = summary,
        .items = {item::record(), item::number16(), item::area(), item::area()},
        .pre_text = name,
        .call = operation,
        .result = ResultMode::None,
        .fail = FailTest::Never,
        .before = check_bit_count,
    };
}

constexpr Wrapper kBitPack = bit_string_wrapper(
    "QX_BITPACK",
    "packs the first (item {2}) bytes of item {3} into the bit string item {4}, most significant bit first: a byte "
    "other than X'00' sets its bit; item {4} gets the result",
    pack);
constexpr Wrapper kBitUnpack = bit_string_wrapper(
    "QX_BITUNPACK",
    "spreads the first (item {2}) bits of the bit string item {4} over item {3}: \"X\" for a set bit, X'00' for "
    "a clear one; item {3} gets the result",
    unpack);

}  // namespace

}  // namespace qv::wrap

using namespace qv::wrap;  // the descriptors named by the rows
QV_API_BIT_ENTRIES(QV_DEFINE_ENTRY)
