// Helpers shared by the kernel-side wrapper families (files, processes,
// memory, locale, registry, profile, crypto, resources, clipboard, COM,
// shell): bounded texts of items, the blank-to-NUL name scan, lines composed
// over the whole trace text and value area, and records laid over items that
// may be shorter than the record.
#pragma once

#include "runtime/syscall/wrapper_engine.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

namespace qv::kernel {

// The text of item k up to its first NUL, looked for within the item; a
// terminated copy, so that a name that fills its whole field still reaches
// the platform ended. c_str() is null for an omitted item.
class TextArg {
public:
    TextArg(const wrap::Items& items, int k) : present_(items.present(k)) {
        if (present_) text_ = std::string(items.text(k, items.size(k)));
    }
    const char* c_str() const { return present_ ? text_.c_str() : nullptr; }
    const std::string& str() const { return text_; }
    bool present() const { return present_; }
    bool empty() const { return text_.empty(); }

private:
    bool present_;
    std::string text_;
};

// Ends a blank-padded name in the caller's field: from its 255th character
// back to its 2nd, blanks become NULs until a character that is neither a
// blank nor a NUL. Never looks beyond the item.
void end_padded_name(const wrap::Items& items, int k);

// Writes `text` from the first character of the trace text over the trace
// text and the five value fields (115 characters), cut there; the
// characters after it keep what they held.
void compose(wrap::Call& c, std::string_view text);

// The text of item k for a composed line: up to its NUL within `max`
// characters of the item.
inline std::string_view piece(const wrap::Items& items, int k, size_t max) { return items.text(k, max); }

// A list of texts each ended by a NUL, a second NUL after the last (INI
// section data, an environment block), copied from item k within `max`
// bytes of it and always ended by two NULs.
std::string nul_list(const wrap::Items& items, int k, size_t max);

// The output area of item k for a call that states its room in item
// `stated`: the platform is given no more room than the item has. `cut`
// says the item is shorter than the room the caller states; a result that
// the caller would judge against its stated room must then be judged
// against the item's room (`overflows`).
struct OutArea {
    char* data = nullptr;
    uint32_t room = 0;
    bool cut = false;

    OutArea(const wrap::Items& items, int k, int stated) {
        const auto asked = static_cast<size_t>(std::max(items.i32(stated), 0));
        size_t got = 0;
        data = reinterpret_cast<char*>(items.bytes(k, asked, &got));
        room = data ? static_cast<uint32_t>(std::min<size_t>(asked, got)) : 0;
        cut = data && got < asked;
    }
    // A size-needed result (or a truncated copy of `truncated_at` bytes) that
    // did not fit the item although it fits the room the caller states: the
    // caller's own test would take it for a success. The platform's last
    // error becomes ERROR_INSUFFICIENT_BUFFER, as for any buffer too small.
    bool overflows(uint32_t result, uint32_t truncated_at = UINT32_MAX) const;
};

// A record of type R laid over item k: the item itself when it is long
// enough, else a zeroed copy whose bytes go back into the item (as many as
// it holds) when the object ends. get() is null for an omitted item.
template <typename R>
class RecordArg {
public:
    RecordArg(const wrap::Items& items, int k, bool copy_in = true) {
        size_t got = 0;
        unsigned char* p = items.bytes(k, sizeof(R), &got);
        if (!p) return;
        if (got >= sizeof(R)) {
            record_ = reinterpret_cast<R*>(p);
            return;
        }
        std::memset(&local_, 0, sizeof local_);
        if (copy_in) std::memcpy(&local_, p, got);
        back_ = p;
        back_size_ = got;
        record_ = &local_;
    }
    ~RecordArg() {
        if (back_) std::memcpy(back_, &local_, back_size_);
    }
    RecordArg(const RecordArg&) = delete;
    RecordArg& operator=(const RecordArg&) = delete;
    R* get() const { return record_; }

private:
    R local_;
    R* record_ = nullptr;
    unsigned char* back_ = nullptr;
    size_t back_size_ = 0;
};

// A 4-byte out item (a handle, a count) as the platform writes it.
class OutNumber {
public:
    OutNumber(const wrap::Items& items, int k) : items_(items), k_(k), value_(static_cast<uint32_t>(items.i32(k))) {}
    ~OutNumber() {
        if (items_.present(k_)) items_.set_i32(k_, static_cast<int32_t>(value_));
    }
    OutNumber(const OutNumber&) = delete;
    OutNumber& operator=(const OutNumber&) = delete;
    uint32_t* get() { return items_.present(k_) ? &value_ : nullptr; }
    uint32_t value() const { return value_; }

private:
    const wrap::Items& items_;
    int k_;
    uint32_t value_;
};

// Makes a platform function's returned error code the thread's last error,
// so that the module's capture records the code of this very failure
// (registry functions and COM methods report failures only in their result).
int32_t keep_returned_code(int32_t code);

}  // namespace qv::kernel
