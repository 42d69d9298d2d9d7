// Template edit masks: a template in which one placeholder character stands
// for a character of the value and every other character is a literal.
// Kinds "A", "B", "C" and "9" fill it from the left, kind "S" from the
// right; parsing drops the template's literals from the typed text.
#include <algorithm>
#include <bitset>
#include <cstring>
#include <set>
#include <string>
#include <string_view>

#include "qvplat/utf8.h"
#include "runtime/masks/mask_family.h"

namespace qv::masks {

namespace {

using namespace template_option;

constexpr size_t kMaxLiterals = 500;

struct Template {
    unsigned char options = 0;
    char placeholder = 0;
    std::string_view pattern;  // up to its first NUL or the record's end
};

// The template read from a copy of the record (NUL beyond the caller's bytes).
Template read_template(const unsigned char (&m)[kMaskRecordSize]) {
    Template t;
    t.options = m[0];
    t.placeholder = static_cast<char>(m[1]);
    const char* text = reinterpret_cast<const char*>(m) + offsetof(TemplateMask, pattern);
    t.pattern = {text, ::strnlen(text, kMaskRecordSize - offsetof(TemplateMask, pattern))};
    return t;
}

bool all_of(std::string_view v, char c) {
    return std::all_of(v.begin(), v.end(), [c](char x) { return x == c; });
}

// The character of `value` at `v` (its UTF-8 bytes together) appended to
// `out`; the position after it.
size_t take_character(std::string_view value, size_t v, std::string& out) {
    const size_t end = qvplat::utf8::next(value, v);
    out.append(value.substr(v, end - v));
    return end;
}

// The template's literal characters, at most kMaxLiterals: a character of
// UTF-8 whole, a byte that starts none on its own.
struct Literals {
    std::set<char32_t> characters;
    std::bitset<256> bytes;

    explicit Literals(const Template& t) {
        size_t count = 0;
        for (size_t at = 0; at < t.pattern.size();) {
            const qvplat::utf8::Decoded d = qvplat::utf8::decode(t.pattern, at);
            if (t.pattern[at] != t.placeholder) {
                if (count++ == kMaxLiterals) break;
                if (d.valid) characters.insert(d.code);
                else bytes.set(static_cast<unsigned char>(t.pattern[at]));
            }
            at += d.length;
        }
    }
    bool holds(const qvplat::utf8::Decoded& d, char first) const {
        return d.valid ? characters.count(d.code) != 0 : bytes.test(static_cast<unsigned char>(first));
    }
};

// Kinds "A" to "9": the value from the left into the template.
std::string left_to_right(const Template& t, std::string_view value) {
    const bool skip_blanks = t.options & kSkipLeadingBlanks;
    const bool stop_at_blanks = t.options & kStopAtBlanks;
    std::string out;
    size_t v = 0, k = 0;
    const auto rest_is_blank = [&] { return all_of(value.substr(v), ' '); };
    for (; k < t.pattern.size() && v < value.size() && out.size() < kMaxDisplay; ++k) {
        const char c = t.pattern[k];
        if (c == t.placeholder) {
            if (stop_at_blanks && rest_is_blank()) v = value.size();
            else if (skip_blanks && all_of(value.substr(0, v + 1), ' ')) ++v;
            else v = take_character(value, v, out);
        } else if ((t.options & kNoLeadingLiterals) && v == 0) {
            continue;
        } else if (stop_at_blanks && rest_is_blank()) {
            v = value.size();
        } else if (!(skip_blanks && out.empty())) {
            out += c;
        }
    }
    if (v < value.size()) {
        out.append(value.substr(v));
    } else if (!(t.options & (kNoTrailingLiterals | kStopAtBlanks))) {
        for (; k < t.pattern.size(); ++k)
            if (t.pattern[k] != t.placeholder) out += t.pattern[k];
    }
    return out;
}

// Kind "S": the value from the right into the template.
std::string right_to_left(const Template& t, std::string_view value) {
    const bool suppress_zeros = t.options & kSuppressLeadingZeros;
    const bool omit_zero_group = t.options & kOmitZeroGroup;
    std::string out;  // built reversed
    long k = static_cast<long>(t.pattern.size()) - 1;  // template position
    long v = static_cast<long>(value.size()) - 1;     // value position
    const auto placeholder_at = [&](long at) { return t.pattern[static_cast<size_t>(at)] == t.placeholder; };
    for (; k >= 0 && v >= 0 && out.size() < kMaxDisplay; --k) {
        if (placeholder_at(k) && omit_zero_group && out.empty()) {
            if (value[static_cast<size_t>(v)] > '0') {
                out += value[static_cast<size_t>(v--)];
                continue;
            }
            // The run of placeholders from here leftwards with its value characters.
            long run = 0;
            bool nonzero = false;
            while (k - run >= 0 && v - run >= 0 && placeholder_at(k - run)) {
                nonzero = nonzero || value[static_cast<size_t>(v - run)] > '0';
                ++run;
            }
            if (!nonzero) {  // the run and the literal that ends it are not shown
                k -= run;
                v -= run;
                continue;
            }
        }
        if (suppress_zeros && all_of(value.substr(0, static_cast<size_t>(v) + 1), '0')) {
            --v;
        } else if (placeholder_at(k)) {
            out += value[static_cast<size_t>(v--)];
        } else {
            out += t.pattern[static_cast<size_t>(k)];
        }
    }
    for (; v >= 0 && out.size() < kMaxDisplay; --v) out += value[static_cast<size_t>(v)];
    if (!(t.options & kNoLeadingLiterals)) {
        for (; k >= 0 && !placeholder_at(k) && out.size() < kMaxDisplay; --k) {
            if (k >= 1 && placeholder_at(k - 1)) break;
            out += t.pattern[static_cast<size_t>(k)];
        }
    }
    std::reverse(out.begin(), out.end());
    return out;
}

}  // namespace

void format_template(const MaskCall& call) {
    unsigned char m[kMaskRecordSize];
    call.read_mask(m);
    const Template t = read_template(m);
    call.area[static_cast<size_t>(call.length)] = '\0';
    std::string_view value = call.field();
    if (call.kind == 'S') {
        call.show(right_to_left(t, value));
    } else {
        value = value.substr(0, std::min(value.find('\0'), value.size()));
        call.show(left_to_right(t, value));
    }
}

int parse_template(const MaskCall& call) {
    unsigned char m[kMaskRecordSize];
    call.read_mask(m);
    const Template t = read_template(m);
    const Literals literals(t);
    const std::string_view typed = call.typed();
    std::string data;
    for (size_t at = 0; at < typed.size();) {
        const qvplat::utf8::Decoded d = qvplat::utf8::decode(typed, at);
        if (!literals.holds(d, typed[at])) data.append(typed.substr(at, d.length));
        at += d.length;
    }

    const auto length = static_cast<size_t>(call.length);
    char* field = call.area.data();
    int result = kDone;
    if (call.kind != 'S') {
        // A character the field cannot hold whole is left out with the rest.
        const size_t n = qvplat::utf8::whole_prefix(data, length);
        std::memcpy(field, data.data(), n);
        field[n] = '\0';
        if (data.size() > length) result = kTooManyCharacters;
        return result;
    }
    std::memset(field, '0', length);
    field[length] = '\0';
    if (t.options & kOmitZeroGroup) {
        std::memcpy(field, data.data(), std::min(data.size(), length));
        if (data.size() > length) result = kTooManyCharacters;
    } else if (data.size() <= length) {
        std::memcpy(field + length - data.size(), data.data(), data.size());
    } else {
        std::memcpy(field, data.data() + data.size() - length, length);
        result = kDigitsDropped;
    }
    return result;
}

}  // namespace qv::masks
