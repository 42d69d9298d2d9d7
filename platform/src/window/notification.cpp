// WM_NOTIFY sending and the text fields of the common controls' records.
#include "notification.h"

#include "qvplat/memory.h"

namespace qvplat::wnd {

// Stamps the sender's handle, id and code into a record's head before sending it, and moves text
// between strings and the 32-bit addresses that records carry; both text helpers turn down a null
// address and the callback marker before touching memory.
LRESULT send_notify(const Window& from, HWND to, UINT code, void* record) {
    if (!to) to = (from.style & WS_CHILD) ? from.parent : 0;
    if (!to || !peek_window(to)) return 0;
    auto& header = *static_cast<NMHDR*>(record);
    header.hwndFrom.set(from.handle);
    header.idFrom.set(from.id);
    header.code.set(code);
    return send(to, WM_NOTIFY, from.id, reinterpret_cast<LPARAM>(record));
}

std::string record_text(uint32_t address, size_t limit) {
    std::string out;
    if (address == 0 || address == LPSTR_TEXTCALLBACKA) return out;
    const char* p = reinterpret_cast<const char*>(static_cast<uintptr_t>(address));
    for (size_t i = 0; i < limit; ++i) {
        // Readability is checked at the start and at each page boundary.
        if ((i == 0 || (reinterpret_cast<uintptr_t>(p + i) & 0xFFF) == 0) && win::IsBadReadPtr(p + i, 1)) break;
        if (p[i] == '\0') break;
        out.push_back(p[i]);
    }
    return out;
}

bool copy_to_record(uint32_t address, int32_t size, std::string_view text) {
    if (address == 0 || address == LPSTR_TEXTCALLBACKA || size <= 0) return false;
    char* p = reinterpret_cast<char*>(static_cast<uintptr_t>(address));
    if (win::IsBadWritePtr(p, static_cast<uintptr_t>(size))) return false;
    // One byte stays reserved for the zero: with size 4 and "hello", n is 3 and the buffer gets
    // "hel". The check above guarantees size is at least 1, so the subtraction cannot wrap.
    size_t n = std::min(text.size(), static_cast<size_t>(size) - 1);
    std::memcpy(p, text.data(), n);
    p[n] = '\0';
    return true;
}

}  // namespace qvplat::wnd
