// Helpers shared by the user-interface wrapper families of QV_API: the
// message line that names a window message, a module identity whose capture
// keeps the previous failure when a call that counts 0 as failure left no
// error code, and the scroll-bar names.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "runtime/syscall/wrapper_engine.h"

namespace qv::ui {

// QV_API as the entries see it whose result 0 may be a success (a previous
// scroll position 0, a display counter 0, an empty item text, a window
// without a menu, a popup menu closed without a choice, a dialog that ended
// with 0): their call clears the thread's last error first, and the capture
// keeps the earlier failure when the code is still 0 (the failure line is
// written all the same).
extern const wrap::Module kKeepModule;
// The call's `before` hook for those entries: clears the last error.
void clear_last_error(wrap::Call& c);

// The labels and display flags of a message line.
struct MessageLineForm {
    std::string_view prefix;  // entry prefix before the name, blanks included
    const char* labels[5];    // label 1 (4 characters), labels 2-5 (3); null: none
    char flags[5];            // display flags of value fields 1-5
};

// Looks the message up in the message-name table: its level ('0', '1',
// '2'), or nothing when it has no row.
char message_level(int32_t message, bool* found);

// Builds the message line (trace text = prefix + name, labels, values) in
// the call's trace line; `result` goes to value field 5 unless null.
void fill_message_line(wrap::Call& c, const MessageLineForm& form, int32_t window, int32_t message, int32_t wparam,
                       int32_t lparam, const int32_t* result);

// The scroll bar by name: "Horizontal", "Vertical", "CTL", "BOTH", "UNKNOWN!".
std::string_view scroll_bar_name(int32_t bar);

// The item kinds every family's descriptors use.
inline constexpr wrap::ItemSpec N = wrap::item::number();
inline constexpr wrap::ItemSpec R = wrap::item::result();
inline constexpr wrap::ItemSpec REC = wrap::item::record();

// A record of type T laid over item k when the item holds it whole, else null.
template <typename T>
[[gnu::always_inline]] inline T* record_of(const wrap::Items& items, int k) {
    size_t got = 0;
    unsigned char* p = items.bytes(k, sizeof(T), &got);
    return got >= sizeof(T) ? reinterpret_cast<T*>(p) : nullptr;
}

// A RECT, POINT or SIZE item that the function may go without: an omitted
// item is no record (null); an item present but shorter than the record is
// `short_item`, refused like a short item of a record the function needs,
// never read as an omitted one (which for a rectangle means the whole
// client area).
template <typename T>
struct OptionalRecord {
    T* record = nullptr;
    bool short_item = false;
};
template <typename T>
OptionalRecord<T> optional_record(const wrap::Items& items, int k) {
    return {record_of<T>(items, k), items.present(k) && !record_of<T>(items, k)};
}

// True for an Edit with ES_PASSWORD, whose text is never traced.
bool is_password_edit(uint32_t window);
// A password edit's stand-in for its text in a trace line.
inline constexpr const char* kTextNotLogged = "<text not logged>   ";

// A call refused before the platform saw it: 0 with ERROR_INVALID_PARAMETER.
int32_t invalid_parameter();

// The platform's lParam of a send: the address of the caller's item.
inline intptr_t address_of(const wrap::Items& items, int k) { return reinterpret_cast<intptr_t>(items.addr(k)); }

// A caller's item whose address a 32-bit record field carries (a window's
// creation data): the item itself when its address fits, else a copy in the
// low arena for the length of the call, copied back into the item at the
// end. `failed()` when no copy could be made (the last error says why).
class LowItem {
public:
    LowItem(const wrap::Items& items, int k);
    ~LowItem();
    LowItem(const LowItem&) = delete;
    LowItem& operator=(const LowItem&) = delete;
    void* get() const { return low_ ? low_ : item_; }
    bool failed() const { return item_ && !low_ && size_ && !fits_; }

private:
    void* item_;
    size_t size_;
    bool fits_;
    void* low_ = nullptr;
};

}  // namespace qv::ui
