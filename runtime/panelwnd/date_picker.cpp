// Date and time pickers (edits of format kind "D" and "T"): the style and
// display format by the mask's options, the picker set from the field's
// eight date digits or four or six time digits, and the field rebuilt from
// what the picker shows.
#include <cstdio>
#include <cstring>

#include "qvplat/controls.h"
#include "qvplat/memory.h"
#include "qvplat/window.h"
#include "runtime/panelwnd/panel_window.h"
#include "runtime/panelwnd/window_state.h"

namespace qv::panelwnd {

namespace {

// Carries a date or time between a control's stored digits and its picker. Filling parses the
// field into a Time, puts it in a shared block and sends the block's address to the picker, then
// reads the picker back at once, so the field ends up with what the picker reports. Both
// directions take the digit order from the same mask options and use the one shared block, so each
// call overwrites what the last one left there.
constexpr win::UINT kGetSystemTime = 0x1001, kSetSystemTime = 0x1002, kSetFormat = 0x1005;

// The eight 16-bit fields of a SYSTEMTIME.
struct Time {
    int16_t year = 0, month = 0, day_of_week = 0, day = 0, hour = 0, minute = 0, second = 0, milliseconds = 0;
    // Midnight counts as empty too, since a time of 000000 leaves every tested member zero.
    bool empty() const { return year == 0 && month == 0 && day == 0 && hour == 0 && minute == 0 && second == 0; }
};
// The picker reads and writes this struct as a SYSTEMTIME, so an added member would break the
// exchange.
static_assert(sizeof(Time) == 16);

// Gives -1 for a short text or a non-digit, which fails the callers' range tests. For "20240315"
// at 4, count 2, it gives 0 * 10 + 3 = 3.
int digits(std::string_view text, size_t at, size_t count) {
    int value = 0;
    for (size_t i = at; i < at + count; ++i) {
        if (i >= text.size() || text[i] < '0' || text[i] > '9') return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

// Options count from the high end of 16 bits: number 1 is bit 15, number 16 is bit 0.
bool option(const Message& m, const Control& c, int number) { return (mask_options(m, c) >> (16 - number)) & 1; }

// The field's value as a date (by the mask's order options) or a time.
Time time_of(const Message& m, const Control& c) {
    Time t;
    std::string value = value_text(c);
    if (c.format_kind == 'D') {
        int year, month, day;
        if (option(m, c, 1)) {
            year = digits(value, 0, 4), month = digits(value, 4, 2), day = digits(value, 6, 2);
        } else if (option(m, c, 2)) {
            day = digits(value, 0, 2), month = digits(value, 2, 2), year = digits(value, 4, 4);
        } else {
            month = digits(value, 0, 2), day = digits(value, 2, 2), year = digits(value, 4, 4);
        }
        // A date is taken whole or not at all; one bad part leaves t zero, which the caller treats
        // as no date.
        if (year > 0 && month >= 1 && month <= 12 && day >= 1 && day <= 31) {
            t.year = static_cast<int16_t>(year);
            t.month = static_cast<int16_t>(month);
            t.day = static_cast<int16_t>(day);
        }
    } else {
        int hour = digits(value, 0, 2), minute = digits(value, 2, 2);
        if (hour >= 0 && minute >= 0) {
            t.hour = static_cast<int16_t>(hour);
            t.minute = static_cast<int16_t>(minute);
            if (value.size() == 6 && digits(value, 4, 2) >= 0) t.second = static_cast<int16_t>(digits(value, 4, 2));
        }
    }
    return t;
}

std::string text_of(const Message& m, const Control& c, const Time& t) {
    char text[40];
    if (c.format_kind == 'D') {
        if (option(m, c, 1)) std::snprintf(text, sizeof text, "%04d%02d%02d", t.year, t.month, t.day);
        else if (option(m, c, 2)) std::snprintf(text, sizeof text, "%02d%02d%04d", t.day, t.month, t.year);
        else std::snprintf(text, sizeof text, "%02d%02d%04d", t.month, t.day, t.year);
    } else if (c.value.size() == 6) {
        std::snprintf(text, sizeof text, "%02d%02d%02d", t.hour, t.minute, t.second);
    } else {
        std::snprintf(text, sizeof text, "%02d%02d", t.hour, t.minute);
    }
    return text;
}

Time* shared_time() { return static_cast<Time*>(qvplat::address_pointer(shared_time_address())); }

}  // namespace

uint32_t date_picker_style(const Message& m, const Control& c, uint32_t style) {
    // The low word holds the control class's own style bits and is built anew; the general window
    // styles above it stay.
    style &= 0xFFFF0000u;
    if (c.format_kind == 'T') style |= 0x0009;
    else if (option(m, c, 4)) style |= 0x0004;
    // A date with options 4 and 5 gets 0x0005; for a time this bit is already part of 0x0009.
    if (option(m, c, 5)) style |= 0x0001;
    return style;
}

void set_time_format(Message& m, const Control& c, win::HWND window) {
    if (c.format_kind != 'T' || option(m, c, 7) || window == 0) return;
    char s = static_cast<char>(m.global->locale.time_separator.bytes[0]);
    bool seconds = c.entry->data_length.get() == 6;
    // The quotes make the picker show the separator as literal text, as in HH':'mm.
    std::string sep = std::string("'") + s + "'";
    std::string format = option(m, c, 8) ? (seconds ? "HH" + sep + "mm" + sep + "ss" : "HH" + sep + "mm")
                                          : (seconds ? "hh" + sep + "mm" + sep + "ss' 'tt" : "hh" + sep + "mm' 'tt");
    char* buffer = shared_text_buffer();
    if (buffer == nullptr) return;
    std::memcpy(buffer, format.c_str(), format.size() + 1);
    win::SendMessageA(window, kSetFormat, 0, static_cast<win::LPARAM>(shared_text_address()));
}

void fill_date_picker(Message& m, Control& c) {
    Time* shared = shared_time();
    if (shared == nullptr) return;
    Time t = time_of(m, c);
    // Taken before the filler date below, which would make an empty time look set.
    bool none = t.empty();
    if (c.format_kind == 'T') {
        t.year = 1980;
        t.month = 1;
        t.day = 1;
    }
    *shared = t;
    win::SendMessageA(win::GetDlgItem(m.window, c.number + kFirstId), kSetSystemTime, none ? 1 : 0,
                      static_cast<win::LPARAM>(shared_time_address()));
    read_date_picker(m, c);
}

void read_date_picker(Message& m, Control& c) {
    Time* shared = shared_time();
    win::HWND window = win::GetDlgItem(m.window, c.number + kFirstId);
    if (shared == nullptr || window == 0) return;
    *shared = Time{};
    // A nonzero answer means no valid time, so whatever the block holds is cleared.
    if (win::SendMessageA(window, kGetSystemTime, 0, static_cast<win::LPARAM>(shared_time_address())) != 0)
        *shared = Time{};
    // A picker without a date or time reports zeros: the field gets zeros too.
    std::string text = text_of(m, c, *shared);
    std::string current = value_text(c);
    // Cut or padded to the old length, so a difference in length alone does not mark the field
    // modified: "0905" against "090" compares equal.
    std::string padded = text.substr(0, current.size());
    padded.resize(current.size(), ' ');
    if (padded != current) mark_modified(m, c);
    store_value(c, text);
    trace("Date-time: Get data    (hWnd/data) ", {static_cast<int32_t>(window), text});
}

}  // namespace qv::panelwnd
