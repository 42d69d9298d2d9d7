// WM_NOTIFY: the one way a common control tells its parent something. The
// record is built in the low arena, so that its address fits the 32-bit
// fields of the run time's items, and may be sent several times (a page of
// display requests reuses one record).
#pragma once

#include <cstring>

#include "qvplat/common_controls.h"
#include "state.h"

namespace qvplat::wnd {

// Fills the head of a notification record and sends WM_NOTIFY with it to
// `to` (0: the control's parent). The answer, or 0 when there is nobody to
// tell. `record` starts with an NMHDR.
LRESULT send_notify(const Window& from, HWND to, UINT code, void* record);

// True once the window is being destroyed: a control checks it after every
// notification, since the parent may destroy the control while handling it.
inline bool destroyed(const Window& w) { return w.dead || w.destroying; }

template <typename Record>
class Notification {
public:
    Notification() : low_(sizeof(Record)) {}
    Record& operator*() { return *static_cast<Record*>(low_.get()); }
    Record* operator->() { return static_cast<Record*>(low_.get()); }
    bool valid() const { return low_.get() != nullptr; }
    // Clears the record (all but what the caller fills next).
    void clear() {
        if (valid()) std::memset(low_.get(), 0, sizeof(Record));
    }
    // Sends the record with `code` to the control's parent (or `to`).
    LRESULT send(const Window& from, UINT code, HWND to = 0) {
        return valid() ? send_notify(from, to, code, low_.get()) : 0;
    }
    LPARAM address() const { return low_.lparam(); }

private:
    LowRecord low_;
};

// A caller's text at a 32-bit address in a record (LVITEM, TVITEM, LVCOLUMN
// ...), at most `limit` bytes; empty for a null address or the callback
// marker, or when the address is not readable.
std::string record_text(uint32_t address, size_t limit);
// Copies `text` into a caller's buffer of `size` bytes at a 32-bit address,
// cut to fit with its terminating zero; false when there is no room at all.
bool copy_to_record(uint32_t address, int32_t size, std::string_view text);

}  // namespace qvplat::wnd
