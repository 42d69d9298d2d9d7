// Fixed-layout records: the one way this project expresses a record whose
// bytes cross an entry, a file or the wire.
//
// A record is a struct made only of the field types below. Each of them is a
// plain byte array, so the struct has alignment 1, no padding, and can be laid
// over a caller's item in place. Every record header checks its size and the
// offset of each field with QV_RECORD_SIZE and QV_FIELD_AT.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

#include "qvplat/utf8.h"

namespace qv {

// A number in native (little-endian) byte order, at any alignment.
template <typename T>
struct Native {
    static_assert(std::is_integral_v<T>);
    unsigned char bytes[sizeof(T)];

    T get() const {
        T value;
        std::memcpy(&value, bytes, sizeof value);
        return value;
    }
    void set(T value) { std::memcpy(bytes, &value, sizeof value); }
};

// A number stored high byte first, as the panel definition headers, the
// remote-session frames and the phase blocks' lengths keep them.
template <typename T>
struct BigEndian {
    static_assert(std::is_integral_v<T>);
    unsigned char bytes[sizeof(T)];

    T get() const {
        std::make_unsigned_t<T> value = 0;
        for (unsigned char byte : bytes) value = static_cast<std::make_unsigned_t<T>>((value << 8) | byte);
        return static_cast<T>(value);
    }
    void set(T value) {
        auto bits = static_cast<std::make_unsigned_t<T>>(value);
        for (size_t i = sizeof(T); i-- > 0;) {
            bytes[i] = static_cast<unsigned char>(bits & 0xFF);
            bits = static_cast<std::make_unsigned_t<T>>(bits >> 8);
        }
    }
};

using I16 = Native<int16_t>;
using U16 = Native<uint16_t>;
using I32 = Native<int32_t>;
using U32 = Native<uint32_t>;
using BeI16 = BigEndian<int16_t>;
using BeU16 = BigEndian<uint16_t>;
using BeI32 = BigEndian<int32_t>;
using BeU32 = BigEndian<uint32_t>;

// A fixed-length character field, blank-padded as COBOL keeps it.
template <size_t N>
struct Text {
    char bytes[N];

    static constexpr size_t size() { return N; }
    std::string_view view() const { return {bytes, N}; }
    // The field without its trailing blanks.
    std::string_view trimmed() const {
        std::string_view v = view();
        while (!v.empty() && v.back() == ' ') v.remove_suffix(1);
        return v;
    }
    // Stores `value`, cut to the whole characters that fit N bytes, padded
    // with `pad`.
    void set(std::string_view value, char pad = ' ') {
        size_t n = qvplat::utf8::whole_prefix(value, N);
        if (n > 0) std::memcpy(bytes, value.data(), n);  // an empty view may carry no storage
        std::memset(bytes + n, pad, N - n);
    }
    void fill(char c) { std::memset(bytes, c, N); }
    bool operator==(std::string_view other) const { return view() == other; }
};

// Lays a record over `n` bytes of caller memory. The caller has checked that
// the item is at least sizeof(Record) long.
template <typename Record>
Record& record_at(void* item) {
    static_assert(alignof(Record) == 1, "records are made of byte fields only");
    return *static_cast<Record*>(item);
}
template <typename Record>
const Record& record_at(const void* item) {
    static_assert(alignof(Record) == 1, "records are made of byte fields only");
    return *static_cast<const Record*>(item);
}

}  // namespace qv

#define QV_RECORD_SIZE(Record, n) \
    static_assert(sizeof(Record) == (n) && alignof(Record) == 1, #Record " must be " #n " bytes")
#define QV_FIELD_AT(Record, field, offset) \
    static_assert(offsetof(Record, field) == (offset), #Record "." #field " must be at offset " #offset)
