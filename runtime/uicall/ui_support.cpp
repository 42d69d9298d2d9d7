// Shared helpers of the user-interface wrapper families.
#include "runtime/uicall/ui_support.h"

#include <algorithm>
#include <cstring>

#include "qvplat/controls.h"
#include "qvplat/last_error.h"
#include "qvplat/memory.h"
#include "qvplat/window.h"
#include "runtime/common/message_names.h"
#include "runtime/syscall/error_capture.h"

namespace qv::ui {

namespace {

// Supplies the message trace lines, error capture and item handling that the window wrapper
// families share. The hook clear_last_error zeroes the thread's error before a call, which lets
// the capture in kKeepModule tell a real error from a plain 0 result. A message line is built by
// looking up the name, laying text and labels into fixed columns and then setting the numeric
// fields. LowItem brackets a platform call whose record can carry only a 32-bit address.
bool value_area_blank(const TraceLine& line) {
    const char* area = line.bytes() + TraceLine::kValueOffset;
    return std::all_of(area, area + TraceLine::kValuePositions, [](char ch) { return ch == ' '; });
}

// Last-error capture, except that a code of 0 (the call succeeded with a
// result that counts as failure) keeps the previous failure: only the
// failure line is written.
void keep_or_capture(wrap::Call& c) {
    if (win::GetLastError() != 0) {
        wrap::last_error_capture(c);
        return;
    }
    // Code 0 skips the capture, so the earlier failure stays recorded. The line is written if its
    // value area holds anything or the caller traces.
    if (!value_area_blank(c.line()) || c.caller_traces()) c.write();
}

// Blanks the full width first, so a shorter text leaves no remains, and cuts a longer one: at
// width 3, "AB" becomes "AB " and "ABCD" becomes "ABC".
void put(TraceLine& line, size_t offset, std::string_view text, size_t width) {
    std::memset(line.bytes() + offset, ' ', width);
    std::memcpy(line.bytes() + offset, text.data(), std::min(width, text.size()));
}

}  // namespace

const wrap::Module kKeepModule{
    .program = "QV_API",
    .code = "859",
    .stamp = nullptr,
    .version = "0.1.",
    .index = 0,
    .capture = keep_or_capture,
};

void clear_last_error(wrap::Call&) { win::SetLastError(0); }

char message_level(int32_t message, bool* found) {
    const MessageNameRow* row = find_message_name(message);
    *found = row != nullptr;
    // A message without a row also gives '0', so only `found` tells it from a real level '0'.
    return row ? row->level.bytes[0] : '0';
}

void fill_message_line(wrap::Call& c, const MessageLineForm& form, int32_t window, int32_t message, int32_t wparam,
                       int32_t lparam, const int32_t* result) {
    TraceLine& line = c.line();
    const MessageNameRow* row = find_message_name(message);
    std::string name = row ? std::string(row->name.view()) : std::string("WM_OTHER");
    std::string text(form.prefix);
    text += name;
    constexpr size_t kText = 35;
    const size_t text_offset = offsetof(TraceLine, text);
    put(line, text_offset, text, kText);
    // Label 1 takes the last 4 of the 35 text columns, 31 to 34, so it must follow the text and
    // covers the end of a long name.
    if (form.labels[0]) put(line, text_offset + kText - 4, form.labels[0], 4);
    const size_t label_offsets[5] = {0, 70, 85, 100, 115};
    for (int k = 1; k < 5; ++k)
        if (form.labels[k]) put(line, label_offsets[k], form.labels[k], 3);
    // A key typed into a password edit shows as wParam 0.
    const int32_t values[4] = {window, message, trace::shown_wparam(window, message, wparam), lparam};
    for (int k = 0; k < 4; ++k) c.set_number(k + 1, values[k], form.flags[k]);
    if (result) c.set_number(5, *result, form.flags[4]);
}

bool is_password_edit(uint32_t window) {
    qvplat::PreservedErrors keep;
    char cls[8] = {};
    // The length must be exactly 4, so a class such as "EditBox" does not match.
    return window && win::GetClassNameA(window, cls, sizeof cls) == 4 && std::string_view(cls) == "Edit" &&
           (win::GetWindowLongA(window, win::GWL_STYLE) & win::ES_PASSWORD);
}

std::string_view scroll_bar_name(int32_t bar) {
    switch (bar) {
        case 0: return "Horizontal";
        case 1: return "Vertical";
        case 2: return "CTL";
        case 3: return "BOTH";
        default: return "UNKNOWN!";
    }
}

int32_t invalid_parameter() {
    win::SetLastError(win::ERROR_INVALID_PARAMETER);
    return 0;
}

LowItem::LowItem(const wrap::Items& items, int k)
    : item_(items.addr(k)), size_(items.size(k)), fits_(reinterpret_cast<uintptr_t>(item_) <= 0x7FFFFFFFu) {
    if (!item_ || fits_ || size_ == 0) return;
    const uint32_t block = win::GlobalAlloc(win::GMEM_FIXED, static_cast<win::DWORD>(size_));
    if (!block) return;
    // For GMEM_FIXED memory the handle is itself the address, so it can be used without a lock.
    low_ = reinterpret_cast<void*>(static_cast<uintptr_t>(block));
    std::memcpy(low_, item_, size_);
}

LowItem::~LowItem() {
    if (!low_) return;
    std::memcpy(item_, low_, size_);
    win::GlobalFree(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(low_)));
}

}  // namespace qv::ui
