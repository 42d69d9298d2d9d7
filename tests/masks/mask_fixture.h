// A test fixture for the edit masks: a fresh $QV_HOME and module state, the
// test locale block (decimal ".", thousands ",", signs "-" and "+",
// currency "$", date "/" in month-day-year order, time ":"), mask record
// builders, and one call of QV_MASK or QV_DEMASK through the typed entries
// (or a prepared mask).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "qvplat/message_box.h"
#include "runtime/common/mask_records.h"
#include "runtime/masks/masks.h"
#include "runtime/syscall/wrapper_engine.h"
#include "runtime/trace/trace.h"
#include "runtime/winfunc/service.h"
#include "tests/support/tempdir.h"

namespace qvtest {

// Sign characters: GnuCOBOL's ("p".."y" negative, "0".."9" positive, so a
// plain digit reads as positive) and a fixture whose positive range
// ("A".."J") tells "positive" from "no sign".
struct SignFixture {
    char negative_zero, positive_zero;
};
inline constexpr SignFixture kCobolSigns{'p', '0'};
inline constexpr SignFixture kDistinctSigns{'p', 'A'};

inline qv::LocaleBlock test_locale(SignFixture signs = kCobolSigns) {
    qv::LocaleBlock block;
    std::memset(&block, 0, sizeof block);
    block.date_separator.set("/");
    block.date_order.set("0");
    block.time_separator.set(":");
    block.time_format.set("0");
    block.decimal_point.set(".");
    block.thousands_separator.set(",");
    block.negative_sign.set("-", '\0');
    block.positive_sign.set("+", '\0');
    block.currency_symbol.set("$", '\0');
    const char chars[6] = {' ', signs.negative_zero, static_cast<char>(signs.negative_zero + 9), ' ',
                           signs.positive_zero, static_cast<char>(signs.positive_zero + 9)};
    std::memcpy(block.sign_characters.bytes, chars, 6);
    return block;
}

using MaskRecord = std::vector<unsigned char>;

// Numeric mask: option bits, then bytes 2 to 7, then the string pool.
struct NumericSpec {
    uint16_t options = 0;
    unsigned char point = 0, thousands = 0, zeros = 0, positive = 0, negative = 0, currency = 0;
    std::string pool;
};
inline MaskRecord numeric_mask(const NumericSpec& spec) {
    MaskRecord m(qv::kMaskRecordSize, 0);
    m[0] = static_cast<unsigned char>(spec.options >> 8);
    m[1] = static_cast<unsigned char>(spec.options & 0xFF);
    const unsigned char bytes[] = {spec.point, spec.thousands, spec.zeros, spec.positive, spec.negative, spec.currency};
    std::memcpy(m.data() + 2, bytes, sizeof bytes);
    std::memcpy(m.data() + 8, spec.pool.data(), spec.pool.size());
    return m;
}
inline MaskRecord template_mask(unsigned char options, std::string_view pattern, char placeholder = '#') {
    MaskRecord m(qv::kMaskRecordSize, 0);
    m[0] = options;
    m[1] = static_cast<unsigned char>(placeholder);
    std::memcpy(m.data() + 2, pattern.data(), pattern.size());
    return m;
}
inline MaskRecord date_time_mask(unsigned char options, char separator = '\0') {
    MaskRecord m(qv::kMaskRecordSize, 0);
    m[0] = options;
    m[2] = static_cast<unsigned char>(separator);
    return m;
}

struct Outcome {
    std::string text;  // the field text up to its NUL
    int rc = -1;
};

class MaskTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_home_ = getenv("QV_HOME") ? getenv("QV_HOME") : "";
        setenv("QV_HOME", home_.path().c_str(), 1);
        setenv("QV_LOCALE", "en-US", 1);
        unsetenv("QV");
        unsetenv("QV_MASK");
        reset();
        qvplat::clear_message_box_journal();
        qvplat::clear_box_answers();
    }
    void TearDown() override {
        reset();
        if (saved_home_.empty()) unsetenv("QV_HOME");
        else setenv("QV_HOME", saved_home_.c_str(), 1);
        unsetenv("QV_LOCALE");
        unsetenv("QV_MASK");
    }
    static void reset() {
        qv::trace::reset_for_testing();
        qv::wrap::reset_thread_state_for_testing();
        qv::masks::reset_thread_state_for_testing();
        qv::winfunc::reset_thread_state_for_testing();
    }

    // One call over a 5,000-byte text area holding `value` (then a NUL).
    Outcome call(bool formatting, int kind, int16_t length, std::string_view value, const MaskRecord& mask,
                 const qv::LocaleBlock& locale = test_locale()) {
        std::vector<char> area(qv::masks::kWorkArea, '\0');
        std::memcpy(area.data(), value.data(), value.size());
        qv::masks::MaskItems items;
        items.text = area;
        items.kind = static_cast<uint8_t>(kind);
        items.length = length;
        items.locale = {reinterpret_cast<const unsigned char*>(&locale), sizeof locale};
        items.mask = mask;
        Outcome out;
        if (prepared_ != nullptr) out.rc = formatting ? prepared_->format(items) : prepared_->parse(items);
        else out.rc = formatting ? qv::masks::format(items) : qv::masks::parse(items);
        out.text.assign(area.data(), ::strnlen(area.data(), area.size()));
        return out;
    }
    Outcome format(int kind, int16_t length, std::string_view value, const MaskRecord& mask,
                   const qv::LocaleBlock& locale = test_locale()) {
        return call(true, kind, length, value, mask, locale);
    }
    Outcome parse(int kind, int16_t length, std::string_view typed, const MaskRecord& mask,
                  const qv::LocaleBlock& locale = test_locale()) {
        return call(false, kind, length, typed, mask, locale);
    }

    TempDir home_;
    std::string saved_home_;
    // When set, the calls go through this prepared mask instead of the typed entries.
    qv::masks::PreparedMask* prepared_ = nullptr;
};

}  // namespace qvtest
