// The per-thread last error and the system message table (the stand-in for
// FormatMessageA with FORMAT_MESSAGE_FROM_SYSTEM).
#include "qvplat/last_error.h"

#include <cstring>
#include <map>
#include <mutex>
#include <shared_mutex>

namespace {

// Each thread starts at 0 and sees only the codes set on that same thread.
thread_local win::DWORD t_last_error = 0;

struct MessageTable {
    std::shared_mutex mutex;
    // The views own no characters, so text registered here must outlive its entry.
    std::map<uint32_t, std::string_view> texts;

    MessageTable() {
// Turns each QV_ERROR_TEXT entry of the included list into a map assignment; for a repeated code
// the last one wins.
#define QV_ERROR_TEXT(code, text) texts[code] = text;
#include "error_texts.def"
#undef QV_ERROR_TEXT
    }
};

MessageTable& message_table() {
    static MessageTable table;
    return table;
}

}  // namespace

namespace win {

DWORD GetLastError() { return t_last_error; }

void SetLastError(DWORD code) { t_last_error = code; }

// The unnamed parameters are ignored, so insert sequences in a message are copied unexpanded.
// Success leaves the last error unchanged.
DWORD FormatMessageA(DWORD flags, const void*, DWORD code, DWORD, char* buffer, DWORD size, void*) {
    if (!(flags & FORMAT_MESSAGE_FROM_SYSTEM) || buffer == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    auto text = qvplat::system_error_text(code);
    if (!text) {
        SetLastError(ERROR_MR_MID_NOT_FOUND);
        return 0;
    }
    // The extra one is the terminator: a 10-character message becomes 12 with its line end, needs
    // size 13 and returns 12.
    if (text->size() + 1 > size) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::memcpy(buffer, text->data(), text->size());
    buffer[text->size()] = '\0';
    return static_cast<DWORD>(text->size());
}

}  // namespace win

namespace qvplat {

std::optional<std::string> system_error_text(uint32_t code) {
    MessageTable& table = message_table();
    std::shared_lock lock(table.mutex);
    auto it = table.texts.find(code);
    if (it == table.texts.end()) return std::nullopt;
    std::string text(it->second);
    text += "\r\n";
    return text;
}

void add_error_texts(std::initializer_list<ErrorText> texts) {
    MessageTable& table = message_table();
    std::unique_lock lock(table.mutex);
    // One exclusive lock spans the whole batch, so a reader never sees half of it. Codes already
    // present get the new text.
    for (const ErrorText& entry : texts) table.texts[entry.code] = entry.text;
}

}  // namespace qvplat
