// Typed characters in QV_20S: the check of each character against the
// field's format kind (refused ones dropped with a status-bar text and a
// beep), the same check for a paste, first-letter capitals, overtype, the
// field-full test with autoskip and the HOT and full requests, and the
// error texts of the status bar.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <cwctype>

#include <locale.h>

#include "qvplat/clipboard.h"
#include "qvplat/controls.h"
#include "qvplat/files.h"
#include "qvplat/memory.h"
#include "qvplat/utf8.h"
#include "qvplat/window.h"
#include "runtime/panelwnd/field_subclass.h"
#include "runtime/panelwnd/window_state.h"

namespace qv::panelwnd {

namespace {

constexpr size_t kTemplateCopy = 257;
constexpr const char* kNumericRefusal = "Invalid character in numeric field";
constexpr const char* kHexRefusal = "Hexadecimal characters only (0-9, A-F)";

bool numeric_kind(unsigned char kind) { return kind <= 0x12; }
bool digit(char32_t ch) { return ch >= '0' && ch <= '9'; }
// A letter: A-Z, a-z, or a letter beyond ASCII by Unicode's classes (é, ß,
// 名; not €, nor a digit of another script).
bool alpha(char32_t ch) {
    if (ch < 0x80) return std::isalpha(static_cast<int>(ch)) != 0;
    static const locale_t unicode = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    return unicode != static_cast<locale_t>(0) && iswalpha_l(static_cast<wint_t>(ch), unicode) &&
           !iswdigit_l(static_cast<wint_t>(ch), unicode);
}
bool hex_digit(char32_t ch) { return digit(ch) || (ch >= 'A' && ch <= 'F') || (ch >= 'a' && ch <= 'f'); }

// Each character of the UTF-8 `text` (a byte that starts none as itself),
// with the bytes it takes.
template <typename Each>
void each_character(std::string_view text, Each each) {
    for (size_t at = 0; at < text.size();) {
        const qvplat::utf8::Decoded d = qvplat::utf8::decode(text, at);
        each(d.valid ? d.code : static_cast<unsigned char>(text[at]), static_cast<int>(d.length));
        at += d.length;
    }
}
bool edit_type(int16_t type) {
    return type == panel::kControlEdit || type == panel::kControlMultiLine || type == panel::kControlValidatedEdit;
}

// A first letter's or a hexadecimal digit's capital (ASCII letters only).
char32_t upper(char32_t ch) { return ch >= 'a' && ch <= 'z' ? ch - ('a' - 'A') : ch; }

// The text of the control's field, as the field-full test reads it (at
// most 32,767 characters, into a buffer kept for the thread).
std::string_view field_text(FieldMessage& f) {
    thread_local std::vector<char> buffer(static_cast<size_t>(kLongestFieldText) + 1);
    auto length = static_cast<size_t>(
        ask_control(f, win::WM_GETTEXT, buffer.size(), reinterpret_cast<win::LPARAM>(buffer.data())));
    return {buffer.data(), std::min(length, buffer.size() - 1)};
}

// The character after the caret is selected, so that the one typed
// replaces it: the whole character, all of its UTF-8 bytes (one byte of
// "é" replaced would leave the other in the field). At the end of the text
// the selection reaches one past it, where the field-full test looks.
void overtype_step(FieldMessage& f) {
    auto selection = static_cast<uint32_t>(ask_control(f, 0x00B0, 0, 0));
    const auto to = static_cast<uint16_t>(selection >> 16);
    const std::string_view text = field_text(f);
    const size_t after = to < text.size() ? qvplat::utf8::next(text, to) : size_t{to} + 1;
    auto start = static_cast<int16_t>(selection & 0xFFFF), end = static_cast<int16_t>(after);
    unsigned char* request = f.global().insert_point;
    std::memcpy(request, &f.control, 4);
    request[4] = 0;
    std::memcpy(request + 5, &start, 2);
    std::memcpy(request + 7, &end, 2);
    win::SendMessageA(f.control, 0x00B1, static_cast<win::WPARAM>(start), end);
}


// A numeric field whose mask stores no sign (unsigned without a shown
// plus) cannot keep a minus: it is refused as it is typed.
bool minus_refused(FieldMessage& f, char32_t ch) {
    if (ch != '-' || !numeric_kind(f.c.format_kind) || f.c.mask_number == 0) return false;
    std::span<const unsigned char> mask = mask_text(f.panel, f.c.mask_number);
    if (mask.size() < 2) return false;
    const auto options = static_cast<uint16_t>((mask[0] << 8) | mask[1]);
    return (options & numeric_option::kUnsigned) != 0 && (options & numeric_option::kShowPlus) == 0;
}

// The characters an amount's display adds to its digits and decimal point:
// its thousands separator, its signs and currency symbol (the mask's own or
// the locale block's), parentheses, blanks and a fill character. An amount
// pasted as a field shows it holds them, and its parse passes over them.
std::string amount_display_characters(std::span<const unsigned char> mask, const LocaleBlock& locale) {
    const auto at = [&mask](size_t i) -> unsigned char { return i < mask.size() ? mask[i] : 0; };
    const auto until_nul = [](std::string_view text) { return text.substr(0, text.find('\0')); };
    std::string characters = "() ";
    if (at(3) == 0) characters += locale.thousands_separator.bytes[0];
    else if (at(3) != 1) characters += static_cast<char>(at(3));
    if (at(4) > 2) characters += static_cast<char>(at(4));
    // Positive sign, negative sign and currency symbol: 0 the locale's, 1 to
    // 22 the next that many bytes of the string pool, else the byte itself.
    const std::string_view from_locale[] = {locale.positive_sign.view(), locale.negative_sign.view(),
                                            locale.currency_symbol.view()};
    constexpr size_t kPool = 8;
    constexpr unsigned char kMaxPoolLength = 22;
    size_t pool = kPool;
    for (size_t k = 0; k < 3; ++k) {
        const unsigned char byte = at(5 + k);
        if (byte == 0) {
            characters += until_nul(from_locale[k]);
        } else if (byte <= kMaxPoolLength) {
            for (size_t i = 0; i < byte; ++i) characters += static_cast<char>(at(pool + i));
            pool += byte;
        } else {
            characters += static_cast<char>(byte);
        }
    }
    return characters;
}

}  // namespace

bool character_valid(unsigned char kind, char32_t ch, const LocaleBlock& locale, std::string_view from_mask,
                     std::string_view& refusal) {
    refusal = {};
    bool valid = true;
    // A character beyond ASCII is found by its UTF-8 bytes (a template's "€").
    const bool mask_adds = from_mask.find(qvplat::utf8::encode(ch)) != std::string_view::npos;
    if (numeric_kind(kind)) {
        valid = digit(ch) || ch == '+' || ch == '-' ||
                ch == static_cast<unsigned char>(locale.decimal_point.bytes[0]) || mask_adds;
        refusal = kNumericRefusal;
    } else if (kind == 'S') {
        valid = digit(ch) || mask_adds;
        refusal = kNumericRefusal;
    } else if (kind == '9') {
        valid = digit(ch) || mask_adds;
        refusal = kNumericRefusal;
    } else if (kind == 'N') {
        valid = digit(ch) || ch == '-' || ch == '/' || ch == static_cast<unsigned char>(locale.date_separator.bytes[0]) ||
                mask_adds;
        refusal = "Date characters only (0-9,/,-)";
    } else if (kind == 'B') {
        valid = alpha(ch) || mask_adds;
        refusal = "Alphabetic characters only (A-Z)";
    } else if (kind == 'C') {
        valid = alpha(ch) || digit(ch) || mask_adds;
        refusal = "AlphaNumeric characters only (A-Z and 0-9)";
    } else if (kind == 'H') {
        // Two digits a byte, pairs set apart by blanks as the field shows them.
        valid = hex_digit(ch) || ch == ' ';
        refusal = kHexRefusal;
    }
    if (valid) refusal = {};
    return valid;
}

std::string template_characters(std::span<const unsigned char> record) {
    // The option byte and the placeholder may be zero bytes: only the
    // template text, from the third byte, ends at a NUL.
    size_t length = std::min(record.size(), kTemplateCopy);
    if (length < 3) return {};
    std::string_view copy(reinterpret_cast<const char*>(record.data()), length);
    std::string_view text = copy.substr(2);
    text = text.substr(0, text.find('\0'));
    char placeholder = copy[1];
    std::string templates;
    for (char ch : text)
        if (ch != placeholder) templates += ch;
    return templates;
}

namespace {

// The literals of a template field of kinds "A" to "9": none when its mask
// has no placeholder (the field then shows its value as it stands).
std::string template_literals(FieldMessage& f) {
    const unsigned char kind = f.c.format_kind;
    if (f.c.mask_number == 0 || (kind != 'A' && kind != 'B' && kind != 'C' && kind != '9')) return {};
    std::span<const unsigned char> mask = mask_text(f.panel, f.c.mask_number);
    return mask.size() > 1 && mask[1] != 0 ? template_characters(mask) : std::string();
}

}  // namespace

std::string mask_characters(FieldMessage& f) {
    if (f.c.mask_number == 0) return {};
    std::span<const unsigned char> mask = mask_text(f.panel, f.c.mask_number);
    if (f.c.format_kind == 'S') return template_characters(mask);
    // A kind "9" field takes its template's literals typed where the template
    // shows them (a phone number's "-"); its parse drops them again.
    if (f.c.format_kind == '9') return template_literals(f);
    // An amount shows the decimal point its mask names (a comma where the
    // locale has a point, say): the person types the point the field shows,
    // and the parse takes that one as the point.
    // A date shows the separator its mask names the same way.
    if ((numeric_kind(f.c.format_kind) || f.c.format_kind == 'N') && mask.size() > 2 && mask[2] != 0)
        return std::string(1, static_cast<char>(mask[2]));
    return {};
}

int significant_characters(unsigned char kind, std::string_view text, std::string_view literals) {
    int count = 0;
    if (kind == 'H') {
        // A hexadecimal field's length is in bytes, two digits each.
        for (char c : text) count += hex_digit(static_cast<unsigned char>(c));
        return count / 2;
    }
    // A field counts bytes, as its item holds them: a plain field all of
    // them, one of letters the bytes of its letters.
    // A template's literal typed among the data takes no place of the field:
    // the parse drops it.
    if (kind != 'B' && kind != 'C' && kind != '9' && kind != 'S' && kind != 'N' && !numeric_kind(kind)) {
        if (literals.empty()) return static_cast<int>(text.size());
        each_character(text, [&](char32_t ch, int bytes) {
            count += literals.find(qvplat::utf8::encode(ch)) == std::string_view::npos ? bytes : 0;
        });
        return count;
    }
    each_character(text, [&](char32_t ch, int bytes) {
        if (kind == 'B') count += alpha(ch) ? bytes : 0;
        else if (kind == 'C') count += alpha(ch) || digit(ch) ? bytes : 0;
        else count += digit(ch);
    });
    return count;
}

void set_error_text(FieldMessage& f, std::string_view text) {
    for (int slot : {wm::kSlotErrors, wm::kSlotHelpErrors, wm::kSlotMessagesErrors})
        set_status_part(f.panel, f.cell().status_slots[slot].get(), std::string(text));
}

void restore_status_text(FieldMessage& f) {
    if (f.cell().status_bar.get() == 0 || items_of(f.cell()).header().status_cell_count.get() <= 0) return;
    std::string_view text = f.cell().status_message.view();
    size_t end = text.find_last_not_of(std::string_view(" \0", 2));
    set_error_text(f, text.substr(0, end == std::string_view::npos ? 0 : end + 1));
}

void character_check(FieldMessage& f) {
    if (!f.usable() || !f.defined()) return field_default(f);
    locate(f);
    if (f.c.number == 0) return field_default(f);
    int16_t type = f.c.type();
    // The character's code (beyond ASCII too: its text is the UTF-8 of it).
    auto ch = static_cast<char32_t>(f.wparam);
    if (type == panel::kControlSelector) {
        trace("Selector");
        if (f.c.option(13) && qvplat::utf8::upper(ch) <= 0xFF) ch = qvplat::utf8::upper(ch);
        // The event's number holds a character of one byte (Latin-1, as code
        // page 1252 has its letters); one past it gives none.
        if (ch <= 0xFF) record_field_event(f, 2048 + static_cast<int>(ch), wm::kTypeFieldOther);
        f.result = 0;
        return;
    }
    if (!edit_type(type)) {
        field_default(f);
        trace("Forward to Windows       (Char/RC)", {static_cast<int32_t>(ch), static_cast<int32_t>(f.result)});
        return;
    }
    if (f.c.option(13)) {
        // The first letter of the field: the selection starts at its beginning
        // (an entered field has all its text selected, the caret at the end).
        auto selection = static_cast<uint32_t>(ask_control(f, 0x00B0, 0, 0));
        if ((selection & 0xFFFF) == 0) ch = qvplat::utf8::upper(ch);
        f.wparam = ch;
        trace("Caret Pos/Offset (X/Y/Line/Offset)", {0, 0, 0, static_cast<int32_t>(selection & 0xFFFF), "Edit Control"});
    }
    std::string_view refusal;
    const std::string from_mask = mask_characters(f);
    if (ch >= 0x20 && (!character_valid(f.c.format_kind, ch, f.global().locale, from_mask, refusal) ||
                       minus_refused(f, ch))) {
        if (refusal.empty()) refusal = kNumericRefusal;
        f.result = 0;
        set_error_text(f, refusal);
        beep(0);
        return;
    }
    if (ch == '\r' && type != panel::kControlMultiLine) {
        f.result = 0;
        return;
    }
    // The other control characters are commands (Ctrl+C, Ctrl+V, Ctrl+X, an
    // accelerator's Ctrl key): the control does what it does with them, and
    // they are no character typed: no overtype, no immediate HOT event, no
    // field-full test (a copy in a full field does not skip it).
    if (ch < 0x20 && ch != 0x08 && ch != '\t' && ch != '\r') return field_default(f);
    // A hexadecimal field shows its digits in upper case: a lower-case
    // digit is taken as the same digit.
    if (f.c.format_kind == 'H' && ch >= 'a' && ch <= 'f') {
        ch = upper(ch);
        f.wparam = ch;
    }
    if (f.global().typing_mode.bytes[0] == 'O' && ch != 0x08) overtype_step(f);
    field_default(f);
    if (f.c.option(11)) {
        if (ch != '\t' && ch != '\r') send_user_code(f, f.c.number + kFirstControlId, kUserHot);
        return;
    }
    if (ch != 0x08 && ch != '\t' && ch != '\r' && (f.c.option(2) || !f.c.option(8) || f.c.option(9)))
        field_full_test(f);
}

void paste_check(FieldMessage& f) {
    if (!f.usable() || !f.defined()) return field_default(f);
    locate(f);
    if (f.c.number == 0 || !edit_type(f.c.type()) ||
        (static_cast<uint32_t>(win::GetWindowLongA(f.control, win::GWL_STYLE)) & win::ES_READONLY) != 0)
        return field_default(f);
    std::string text;
    if (win::OpenClipboard(f.control)) {
        if (win::HANDLE block = win::GetClipboardData(win::CF_TEXT)) {
            const char* bytes = static_cast<const char*>(qvplat::address_pointer(win::GlobalLock(block)));
            if (bytes != nullptr) text.assign(bytes, ::strnlen(bytes, win::GlobalSize(block)));
            win::GlobalUnlock(block);
        }
        win::CloseClipboard();
    }
    // A single-line edit takes the first line only.
    if (f.c.type() != panel::kControlMultiLine) text.resize(std::min(text.size(), text.find_first_of("\r\n")));
    std::string from_mask = mask_characters(f);
    // A template field's text, as the field shows it, holds the template's
    // literals among its data: pasted back, they pass, and the parse drops
    // them (a letters-only field typed into takes letters only).
    if (f.c.format_kind == 'B' || f.c.format_kind == 'C') from_mask += template_literals(f);
    if (numeric_kind(f.c.format_kind)) {
        const std::span<const unsigned char> mask =
            f.c.mask_number != 0 ? mask_text(f.panel, f.c.mask_number) : std::span<const unsigned char>();
        from_mask += amount_display_characters(mask, f.global().locale);
    }
    std::string_view refusal;
    bool refused = false;
    each_character(text, [&](char32_t ch, int) {
        refused = refused || (ch >= 0x20 && (!character_valid(f.c.format_kind, ch, f.global().locale, from_mask,
                                                              refusal) ||
                                             minus_refused(f, ch)));
    });
    if (refused) {
        if (refusal.empty()) refusal = kNumericRefusal;
        // The paste is refused whole, as each of its characters would be
        // refused when typed: nothing of it reaches the field. (The character
        // is not traced: the field may be a password's.)
        trace("Paste refused");
        f.result = 0;
        set_error_text(f, refusal);
        beep(0);
        return;
    }
    if (f.c.format_kind == 'H' && text.find_first_of("abcdef") != std::string::npos) {
        for (char& c : text) c = static_cast<char>(upper(static_cast<unsigned char>(c)));
        f.result = ask_control(f, win::EM_REPLACESEL, 1, reinterpret_cast<win::LPARAM>(text.c_str()));
        return;
    }
    field_default(f);
}

void field_full_test(FieldMessage& f) {
    int count = significant_characters(f.c.format_kind, field_text(f), template_literals(f));
    f.cell().significant_chars.set(count);
    int length = f.c.entry->data_length.get();
    // A time counts every character it shows: it is full when its text is
    // as long as the form its value is shown in (separators and a day-half
    // marker such as "PM" included), not at its value's four or six digits,
    // so that the marker can still be typed.
    if (f.c.format_kind == 'U')
        length = std::max(length, static_cast<int>(display_text(f.panel, f.c, value_text(f.c)).size()));
    if (count < length) return;
    int16_t end;
    std::memcpy(&end, f.global().insert_point + 7, 2);
    if (f.global().typing_mode.bytes[0] == 'O' && end < length) {
        trace("Overtype bypass Field full", {end, length});
        return;
    }
    if (f.c.option(9)) beep(0);
    int16_t type = f.c.type();
    if (!f.c.option(8)) {
        int tabs = f.cell().tab_stop_count.get();
        if (tabs > 1) {
            // The move is the person's typing carried on: it is marked so
            // that its events wait their turn as a Tab's do.
            window_state(f.panel.window).autoskip_from = f.control;
            win::PostMessageA(f.panel.window, 0x0028, 0, 0);
            return;
        }
        if (f.c.option(0) || f.c.option(1)) {
            trace("Force HOT EVENT         (Autoskip)", {tabs});
            if (edit_type(type) || type == panel::kControlComboBox)
                send_user_code(f, f.c.number + kFirstControlId, kUserHot);
        }
        return;
    }
    if (f.c.option(2)) send_user_code(f, f.c.number + kFirstControlId, kUserFull);
}

}  // namespace qv::panelwnd
