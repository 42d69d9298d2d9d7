// Filling a trace line: value fields in display form, labels, suffix,
// display flags; and the naming of window messages (QX_DB_WMSG).
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "qvplat/last_error.h"
#include "qvplat/utf8.h"
#include "qvplat/window.h"
#include "runtime/common/message_names.h"
#include "runtime/trace/trace.h"

namespace qv::trace {

namespace {

// Zero-based offsets of value fields 1 to 5. The fields touch: 53 + 20 = 73, 73 + 15 = 88, and
// field 5 ends at 132. The event log holds an equal table for its hexadecimal rewrite, so the two
// must change together.
constexpr size_t kFieldOffsets[5] = {53, 73, 88, 103, 118};

bool valid_field(int field) { return field >= 1 && field <= 5; }

// Fills exactly `width` bytes, text first and blanks after, so nothing of an earlier value
// remains. The prefix length must not exceed `width`, or `width - n` would wrap around.
void put(TraceLine& line, size_t at, size_t width, std::string_view text) {
    size_t n = qvplat::utf8::whole_prefix(text, width);
    if (n > 0) std::memcpy(line.bytes() + at, text.data(), n);  // an empty view may have no storage
    std::memset(line.bytes() + at + n, ' ', width - n);
}

}  // namespace

std::array<char, 11> display_form(int32_t value) {
    // Widened before negating, because -2147483648 has no positive counterpart in 32 bits; it
    // comes out as "-2147483648", still eleven characters.
    int64_t wide = value;
    char text[16];
    std::snprintf(text, sizeof text, "%c%010lld", wide < 0 ? '-' : '+', static_cast<long long>(wide < 0 ? -wide : wide));
    std::array<char, 11> out;
    std::memcpy(out.data(), text, out.size());
    return out;
}

char* field_data(TraceLine& line, int field) {
    return valid_field(field) ? line.bytes() + kFieldOffsets[field - 1] : nullptr;
}

size_t field_width(int field) { return field == 1 ? 20 : 15; }

void set_text(TraceLine& line, std::string_view text) { line.text.set(text); }

// Writes only the first 11 bytes of the field, so a label in the field's last three stays intact.
void set_value(TraceLine& line, int field, int32_t value) {
    if (!valid_field(field)) return;
    std::array<char, 11> form = display_form(value);
    std::memcpy(field_data(line, field), form.data(), form.size());
}

void set_value_text(TraceLine& line, int field, std::string_view text) {
    if (!valid_field(field)) return;
    put(line, kFieldOffsets[field - 1], field_width(field), text);
}

// The label of field 2 lands on 70-72, inside field 1, so it must be set after any set_value_text
// on field 1.
void set_label(TraceLine& line, int field, std::string_view label) {
    if (!valid_field(field)) return;
    put(line, kFieldOffsets[field - 1] - 3, 3, label);
}

void set_suffix(TraceLine& line, std::string_view suffix) { put(line, 129, 4, suffix); }

// write_line replaces a field's first 11 characters by their hexadecimal form only where its flag
// is 'H'.
void set_flag(TraceLine& line, int field, char flag) {
    if (valid_field(field)) line.flags.bytes[field - 1] = flag;
}

void compose(TraceLine& line, std::string_view text, std::initializer_list<Value> values) {
    line.blank();
    set_text(line, text);
    int field = 1;
    // A text value is only a view, so the caller's string must live until this call returns.
    for (const Value& v : values) {
        if (field > 5) break;
        if (v.is_text) {
            set_value_text(line, field, v.text);
        } else {
            set_value(line, field, v.number);
            if (v.hex) set_flag(line, field, 'H');
        }
        ++field;
    }
}

std::string without_control_bytes(std::string_view text) {
    std::string shown(text);
    // The unsigned comparison leaves bytes from 0x80 up alone, so multi-byte characters survive,
    // and the length stays the same.
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < 0x20) c = '.';
    return shown;
}

void set_positions(TraceLine& line, int first, std::string_view text) {
    // An empty text (a view of no storage, as an absent item gives) puts nothing.
    if (first < 1 || first > static_cast<int>(TraceLine::kValuePositions) || text.empty()) return;
    // With `first` 79 there is room for two bytes. Nothing is blank-padded here, so positions
    // behind a shorter text keep their content.
    size_t room = TraceLine::kValuePositions - static_cast<size_t>(first - 1);
    std::memcpy(line.bytes() + TraceLine::kValueOffset + first - 1, text.data(), std::min(text.size(), room));
}

namespace {

// Messages whose wParam is a typed key or character.
bool carries_typed_key(int32_t message) {
    switch (message) {
        // The wParam of this query can hold the virtual key that prompted it.
        case win::WM_GETDLGCODE:
        case win::WM_KEYDOWN:
        case win::WM_KEYUP:
        case win::WM_CHAR:
        case 0x0103:   // WM_DEADCHAR
        case win::WM_SYSKEYDOWN:
        case win::WM_SYSKEYUP:
        case win::WM_SYSCHAR:
        case 0x0107:   // WM_SYSDEADCHAR
            return true;
        default:
            return false;
    }
}

// A password edit (ES_PASSWORD) never has what is typed into it logged. The
// look-up leaves the thread's last error as it was.
bool password_edit(int32_t window) {
    constexpr uint32_t kPassword = 0x0020;
    auto handle = static_cast<win::HWND>(static_cast<uint32_t>(window));
    win::DWORD error = win::GetLastError();
    // The low style bits mean different things in each window class, so the bit counts only
    // together with the class name.
    bool password = (static_cast<uint32_t>(win::GetWindowLongA(handle, win::GWL_STYLE)) & kPassword) != 0;
    if (password) {
        char name[16] = {};
        win::GetClassNameA(handle, name, sizeof name);
        password = strcasecmp(name, "Edit") == 0;
    }
    win::SetLastError(error);
    return password;
}

}  // namespace

int32_t shown_wparam(int32_t window, int32_t message, int32_t wparam) {
    // The window is queried only for key messages; others pass straight through.
    return carries_typed_key(message) && password_edit(window) ? 0 : wparam;
}

std::optional<char> name_message(TraceLine& line, int32_t window, int32_t message, int32_t wparam, int32_t lparam) {
    // Masked before anything is written, so a password key never reaches the line.
    wparam = shown_wparam(window, message, wparam);
    std::optional<char> level;
    if (const MessageNameRow* row = find_message_name(message)) {
        put(line, 18, 20, row->name.view());
        // Blanks 38-52, the rest of the text area and the first label's place, so the labels must
        // follow.
        put(line, 38, 15, "");
        level = row->level.bytes[0];
    } else {
        put(line, 18, 35, "WM_OTHER");
    }
    set_label(line, 1, "hW:");
    set_label(line, 2, "Ms:");
    set_label(line, 3, "wP:");
    set_label(line, 4, "lP:");
    // Field 5 gets a label but no value or flag; its old content stays.
    set_label(line, 5, "Pn:");
    // Message 256 is stored as "+0000000256" and logged as " 0000 0100h".
    for (int field = 1; field <= 4; ++field) set_flag(line, field, 'H');
    set_value(line, 1, window);
    set_value(line, 2, message);
    set_value(line, 3, wparam);
    set_value(line, 4, lparam);
    return level;
}

}  // namespace qv::trace
