// Layout versions: conversion of layouts 6 and 7 to the current layout 8,
// the size it needs, the intake of a definition, and definitions that cannot
// be converted safely.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "runtime/panel/panel_definition.h"
#include "tests/panel/random_panels.h"
#include "tests/support/panel_builder.h"

extern "C" int QV_REFMT(void* definition);
extern "C" int QV_REFMT_SIZE(void* definition, void* size);
extern "C" int QV_XPND__D(void*, void*, void*, void*, void*, void*);

namespace {

using namespace qv::panel;
using Bytes = std::vector<unsigned char>;

using qvtest::get_at;
using qvtest::put_at;

// A bare definition of the given first word and length: header fields 0,
// the bytes after `pattern_from` numbered so that moves show.
Bytes bare(int16_t word, uint32_t total, size_t pattern_from) {
    Bytes d(total, 0);
    put_at(d, 0, word);
    put_at(d, 2, total);
    for (size_t i = pattern_from; i < total; ++i) d[i] = static_cast<unsigned char>(1 + i % 251);
    return d;
}

Bytes converted(Bytes d) {
    SizeResult size = converted_size(d);
    EXPECT_EQ(size.status, DefStatus::kOk);
    d.resize(size.size, 0);
    EXPECT_EQ(convert_layout(d), DefStatus::kOk);
    return d;
}

TEST(Layout, CurrentAndNewerLayoutsAreLeftAlone) {
    Bytes current = qvtest::random_panel(5).build().panel2;
    const Bytes before = current;
    int32_t size = -1;
    EXPECT_EQ(QV_REFMT(current.data()), 0);
    EXPECT_EQ(current, before);
    EXPECT_EQ(QV_REFMT_SIZE(current.data(), &size), 0);
    EXPECT_EQ(size, static_cast<int32_t>(current.size()));

    for (int16_t word : {-9, -12, -32768}) {
        Bytes newer = before;
        put_at(newer, 0, word);
        const Bytes kept = newer;
        size = 12345;
        EXPECT_EQ(QV_REFMT(newer.data()), 20);
        EXPECT_EQ(QV_REFMT_SIZE(newer.data(), &size), 20);
        EXPECT_EQ(newer, kept);
        EXPECT_EQ(size, 12345);
    }
    EXPECT_EQ(QV_XPND__D(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), 0);
}

TEST(Layout, SevenInsertsTwelveBytesAfterTheHeader) {
    const uint32_t total = 300;
    Bytes d = bare(-7, total, 12);
    std::memset(d.data() + 40, 0, 200);  // no sub-tables, no counts
    int32_t size = 0;
    EXPECT_EQ(QV_REFMT_SIZE(d.data(), &size), 0);
    EXPECT_EQ(size, 312);
    const Bytes old = d;
    d.resize(312, 0xEE);
    EXPECT_EQ(QV_REFMT(d.data()), 0);
    EXPECT_EQ(get_at<int16_t>(d, 0), -8);
    EXPECT_EQ(get_at<uint32_t>(d, 2), 312u);
    for (size_t i = 12; i < total; ++i) ASSERT_EQ(d[i + 12], old[i]) << "byte " << i;
    EXPECT_EQ(d[311], old[299]);                                // the last byte moved too
    EXPECT_EQ(get_at<int32_t>(d, 12), get_at<int32_t>(d, 24) + 6);   // Panel-1 ends with the timer field
    EXPECT_EQ(get_at<int32_t>(d, 16), 1);                          // no controls: lengths 1
    EXPECT_EQ(get_at<int32_t>(d, 20), 1);
}

TEST(Layout, SixInsertsTheNewFieldsAndKeepsItsWord) {
    for (int16_t word : {-6, 0, 5}) {
        SCOPED_TRACE(word);
        const uint32_t total = 400;
        Bytes d = bare(word, total, 190);
        int32_t size = 0;
        EXPECT_EQ(QV_REFMT_SIZE(d.data(), &size), 0);
        EXPECT_EQ(size, 522);
        const Bytes old = d;
        d = converted(d);
        EXPECT_EQ(d.size(), 522u);
        EXPECT_EQ(get_at<int16_t>(d, 0), -8);
        EXPECT_EQ(get_at<uint32_t>(d, 2), 522u);
        EXPECT_EQ(get_at<int16_t>(d, 188), word);
        for (size_t from : {52, 144, 264}) EXPECT_EQ(d[from], 0) << from;
        for (size_t i = 190; i < total; ++i) ASSERT_EQ(d[i + 122], old[i]) << "byte " << i;
    }
}

TEST(Layout, OffsetFieldsGrowUnlessZero) {
    qvtest::PanelBuilder panel("POP", kPanelPopup);
    panel.title({"Popup"}).add_menu({.event = 5}, {"Item"});
    const Bytes current = panel.build().panel2;
    for (int layout : {7, 6}) {
        const int32_t growth = layout == 7 ? 12 : 122;
        const Bytes old = panel.build({.layout = layout}).panel2;
        const Bytes now = converted(old);
        const auto& h = qv::record_at<Panel2Header>(now.data());
        EXPECT_EQ(h.control_table.get(), 0);
        EXPECT_EQ(h.status_bar_table.get(), 0);
        // The menu table moved with the definition.
        const size_t old_field = layout == 7 ? 124 - 12 : 124 - 36;
        EXPECT_EQ(h.menu_table.get(), get_at<int32_t>(old, old_field) + growth);
        EXPECT_EQ(now, layout == 7 ? current : panel.build({.body_offset = 306}).panel2);
    }
}

TEST(Layout, TimerFieldNeedsLayoutRelease6) {
    qvtest::PanelBuilder panel;
    panel.title({"Timed"}).timer('1', 30);
    const qvtest::BuiltPanel built = panel.build({.body_offset = 306});
    // Release 6 or later: the timer field ends Panel-1.
    Bytes with_timer = converted(panel.build({.layout = 6}).panel2);
    EXPECT_EQ(get_at<int32_t>(with_timer, 24), built.timer_field);
    EXPECT_EQ(get_at<int32_t>(with_timer, 12), built.timer_field + 6);
    // Before release 6 the old field is no timer offset: cleared, and
    // Panel-1 ends with its texts.
    Bytes without = converted(panel.build({.layout = 6, .layout6_release = 5}).panel2);
    EXPECT_EQ(get_at<int32_t>(without, 24), 0);
    EXPECT_EQ(get_at<int32_t>(without, 12), built.text_area + 5);  // "Timed"
}

TEST(Layout, ItemLengthsFromTheControls) {
    qvtest::PanelBuilder panel("LISTS", kPanelPopup);
    panel.add_control({.type = kControlStatic}, {"no value"});
    panel.add_control({.type = kControlEdit, .value_length = 10});
    // Two data areas that touch: Panel-3 must reach the end of the second.
    panel.add_control({.type = kControlListBox, .value_length = 4, .data_length = 100});
    panel.add_control({.type = kControlComboBox, .value_length = 4, .data_length = 50});
    for (int layout : {7, 6}) {
        const Bytes now = converted(panel.build({.layout = layout}).panel2);
        const auto& h = qv::record_at<Panel2Header>(now.data());
        EXPECT_EQ(h.panel4_length.get(), 214 + 10 + 4 + 4);
        EXPECT_EQ(h.panel3_length.get(), 6 + 100 + 50);
    }
    qvtest::PanelBuilder plain("EDITS", kPanelPopup);
    plain.add_control({.type = kControlEdit, .value_length = 8});
    Bytes now = converted(plain.build({.layout = 7}).panel2);
    EXPECT_EQ(get_at<int32_t>(now, 16), 1);   // no data areas
    EXPECT_EQ(get_at<int32_t>(now, 20), 222);
    now = converted(qvtest::PanelBuilder("EMPTY", kPanelPopup).build({.layout = 7}).panel2);
    EXPECT_EQ(get_at<int32_t>(now, 16), 1);
    EXPECT_EQ(get_at<int32_t>(now, 20), 1);
}

// Converting the older form of any built panel gives its current form, byte
// for byte; plain or packed, through the intake.
TEST(Layout, OlderFormsConvertToTheCurrentForm) {
    for (unsigned seed = 1; seed <= 150; ++seed) {
        const qvtest::PanelBuilder panel = qvtest::random_panel(seed);
        for (int layout : {7, 6}) {
            SCOPED_TRACE("seed " + std::to_string(seed) + " layout " + std::to_string(layout));
            const Bytes expected = panel.build({.body_offset = layout == 6 ? 306 : 0}).panel2;
            for (bool packed : {false, true}) {
                const Bytes item = panel.build({.layout = layout, .packed = packed}).panel2;
                const IntakePlan plan = plan_intake(item);
                ASSERT_EQ(plan.status, DefStatus::kOk);
                ASSERT_FALSE(plan.in_place);
                ASSERT_EQ(plan.copy_size, expected.size());
                Bytes copy(plan.copy_size, 0x77);
                ASSERT_EQ(fill_copy(item, copy), DefStatus::kOk);
                const auto diff = std::mismatch(copy.begin(), copy.end(), expected.begin()).first - copy.begin();
                ASSERT_EQ(copy, expected) << "first difference at " << diff;
            }
        }
    }
}

TEST(Intake, PlainCurrentInPlaceEverythingElseConverted) {
    const qvtest::PanelBuilder panel = qvtest::random_panel(11);
    const Bytes plain = panel.build().panel2;
    IntakePlan plan = plan_intake(plain);
    EXPECT_EQ(plan.status, DefStatus::kOk);
    EXPECT_TRUE(plan.in_place);
    // A plain definition in an older layout passes the level check only as a
    // converted copy: it is never used as it stands.
    plan = plan_intake(panel.build({.layout = 7}).panel2);
    EXPECT_FALSE(plan.in_place);
    EXPECT_EQ(plan.copy_size, plain.size());
    Bytes packed = panel.build({.packed = true}).panel2;
    plan = plan_intake(packed);
    EXPECT_FALSE(plan.in_place);
    Bytes copy(plan.copy_size);
    EXPECT_EQ(fill_copy(packed, copy), DefStatus::kOk);
    EXPECT_EQ(copy, plain);
    EXPECT_EQ(fill_copy(packed, MutableBytes(copy.data(), copy.size() - 1)), DefStatus::kAreaTooSmall);
    put_at<int16_t>(packed, 0, -9);
    EXPECT_EQ(plan_intake(packed).status, DefStatus::kNewerLayout);
    // A current definition shorter than its header cannot be read.
    Bytes stub(200, 0);
    put_at<int16_t>(stub, 0, -8);
    put_at<uint32_t>(stub, 2, 200);
    EXPECT_EQ(plan_intake(stub).status, DefStatus::kMalformed);
}

// Definitions that would make the conversion read or write outside them:
// refused, unchanged, nothing written past the area.
TEST(Layout, BadDefinitionsAreRefusedUnchanged) {
    qvtest::PanelBuilder panel("BAD", kPanelPopup, 2);
    panel.title({"One", "Two"});
    panel.add_control({.type = kControlListBox, .data_length = 20}, {"List"});
    panel.add_mask("999");
    const Bytes good = panel.build({.layout = 7}).panel2;
    struct BadCase {
        const char* name;
        size_t field;       // a layout-7 offset
        int32_t value;
        int width;
        DefStatus expected;
    };
    const std::vector<BadCase> cases = {
        {"control table past the end", 112 - 12, 1 << 20, 4, DefStatus::kCorrupt},
        {"control count too high", 200 - 12, 30000, 2, DefStatus::kCorrupt},
        {"extension record past the end", 120 - 12, 1 << 24, 4, DefStatus::kCorrupt},
        {"string entries too many", 218 - 12, 1 << 28, 4, DefStatus::kCorrupt},
        {"mask table past the end", 76 - 12, 1 << 20, 4, DefStatus::kCorrupt},
        {"total length shorter than the header", 2, 100, 4, DefStatus::kMalformed},
        {"total length beyond the area", 2, 1 << 22, 4, DefStatus::kMalformed},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes d = good;
        if (c.width == 2) put_at<int16_t>(d, c.field, static_cast<int16_t>(c.value));
        else put_at<int32_t>(d, c.field, c.value);
        const Bytes before = d;
        d.resize(before.size() + 12 + 64, 0xCC);
        MutableBytes area(d.data(), before.size() + 12);
        EXPECT_EQ(convert_layout(area), c.expected) << describe(convert_layout(area));
        EXPECT_EQ(Bytes(d.begin(), d.begin() + static_cast<long>(before.size())), before);
        for (size_t i = before.size() + 12; i < d.size(); ++i) ASSERT_EQ(d[i], 0xCC);
    }
    Bytes d = good;
    EXPECT_EQ(convert_layout(d), DefStatus::kAreaTooSmall);
    EXPECT_EQ(d, good);
    Bytes short6 = bare(0, 150, 0);
    EXPECT_EQ(converted_size(short6).status, DefStatus::kMalformed);
}

}  // namespace

namespace {

// Where a byte of a layout-6 definition lies in layout 8 (0-based offsets):
// 24 new bytes before old 40, 44 before old 108, 42 before old 184, and the
// 12 item-length bytes after the 12-byte header.
size_t six_to_eight(size_t x) {
    if (x < 12) return x;
    if (x < 40) return x + 12;
    if (x < 108) return x + 36;
    if (x < 184) return x + 80;
    return x + 122;
}

// Every byte of a layout-6 definition whose header is filled with a pattern
// lands where the map says; the new fields are NUL; the fields the
// conversion computes take the values their rules give, whatever the
// pattern put into the offset fields.
TEST(Layout, EveryByteOfLayoutSixLandsWhereTheMapSays) {
    const uint32_t total = 300;
    Bytes old(total);
    for (size_t i = 0; i < total; ++i) old[i] = static_cast<unsigned char>(1 + (i * 7 + 3) % 251);
    put_at(old, 0, int16_t{5});
    put_at(old, 2, total);
    put_at(old, 12, int32_t{100});     // the timer field's offset, moving to 24
    put_at(old, 108, int16_t{6});      // a layout that has the timer field
    put_at(old, 120, int16_t{0});      // no controls (count at 200)
    put_at(old, 124, int16_t{0});      // no entries in the table at 76 (count at 204)
    put_at(old, 44, int32_t{0});       // an offset field of 0 (the title table at 80)
    put_at(old, 48, int32_t{-5});      // a negative one
    Bytes d = old;
    int32_t size = 0;
    ASSERT_EQ(QV_REFMT_SIZE(d.data(), &size), 0);
    ASSERT_EQ(size, 422);
    d.resize(422, 0xEE);
    ASSERT_EQ(QV_REFMT(d.data()), 0);

    Bytes expected(422, 0);
    for (size_t x = 0; x < total; ++x) expected[six_to_eight(x)] = old[x];
    put_at(expected, 0, int16_t{-8});
    put_at(expected, 2, uint32_t{422});
    put_at(expected, 12, int32_t{106});   // Panel-1 ends with the timer field
    put_at(expected, 16, int32_t{1});     // no controls: Panel-3 and Panel-4 of length 1
    put_at(expected, 20, int32_t{1});
    for (size_t at = 76; at <= 184; at += 4) {
        int32_t v = get_at<int32_t>(expected, at);
        if (v > 0) put_at(expected, at, v + 122);
    }
    put_at(expected, 188, int16_t{5});    // the old first word
    for (size_t i = 0; i < expected.size(); ++i) ASSERT_EQ(d[i], expected[i]) << "byte " << i;
    EXPECT_EQ(get_at<int32_t>(d, 80), 0);
    EXPECT_EQ(get_at<int32_t>(d, 84), -5);
}

}  // namespace
