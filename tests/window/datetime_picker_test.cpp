// The date and time picker as the panel window uses it: DTM_SETSYSTEMTIME
// and DTM_GETSYSTEMTIME with GDT_VALID and GDT_NONE (and their refusals),
// the text each style and DTM_SETFORMAT picture shows, the scripted user's
// arrow keys and typing with DTN_DATETIMECHANGE after each change, focus
// notifications, and a parent that destroys the picker while notified.
#include "bars_fixture.h"
#include "qvplat/font_metrics.h"

namespace qvtest::bars {
namespace {

using namespace win;

std::tuple<int, int, int, int, int, int> fields(const SYSTEMTIME& st) {
    return {st.year.get(), st.month.get(), st.day.get(), st.hour.get(), st.minute.get(), st.second.get()};
}

TEST_F(BarsTest, DatePickerAnswersSetAndGetAsThePanelWindowSendsThem) {
    HWND p = panel();
    HWND pick = child(DATETIMEPICK_CLASSA, WS_TABSTOP | DTS_SHORTDATEFORMAT, 10, 10, 150, 24, p, 101);
    ASSERT_NE(pick, 0u);
    SYSTEMTIME march = date_time(2024, 3, 7, 10, 0, 0), bad_month = date_time(2024, 13, 1),
               february_30 = date_time(2024, 2, 30), time_of_day = date_time(1980, 1, 1, 14, 5, 9);
    struct Step {
        WPARAM flag;
        const SYSTEMTIME* set;
        LRESULT answer;
        LRESULT get;  // DTM_GETSYSTEMTIME's answer afterwards
        std::tuple<int, int, int, int, int, int> got;
    };
    const Step steps[] = {
        {GDT_VALID, &march, 1, GDT_VALID, {2024, 3, 7, 10, 0, 0}},
        {GDT_NONE, nullptr, 1, GDT_NONE, {0, 0, 0, 0, 0, 0}},  // no date: the structure comes back all zero
        {GDT_VALID, &bad_month, 0, GDT_NONE, {0, 0, 0, 0, 0, 0}},
        {GDT_VALID, &february_30, 0, GDT_NONE, {0, 0, 0, 0, 0, 0}},
        {GDT_VALID, nullptr, 0, GDT_NONE, {0, 0, 0, 0, 0, 0}},
        {7, &march, 0, GDT_NONE, {0, 0, 0, 0, 0, 0}},
        {GDT_VALID, &time_of_day, 1, GDT_VALID, {1980, 1, 1, 14, 5, 9}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << "flag " << s.flag << " answer " << s.answer);
        EXPECT_EQ(SendMessageA(pick, DTM_SETSYSTEMTIME, s.flag, reinterpret_cast<LPARAM>(s.set)), s.answer);
        SYSTEMTIME got = date_time(1111, 1, 1, 1, 1, 1);
        EXPECT_EQ(SendMessageA(pick, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&got)), s.get);
        EXPECT_EQ(fields(got), s.got);
    }
    SYSTEMTIME got{};
    SendMessageA(pick, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&march));
    SendMessageA(pick, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&got));
    EXPECT_EQ(got.day_of_week.get(), 4);  // a Thursday
    EXPECT_EQ(SendMessageA(pick, DTM_GETSYSTEMTIME, 0, 0), GDT_ERROR);
    // The program's own settings are not reported back to it.
    EXPECT_TRUE(notes_of(DTN_DATETIMECHANGE).empty());
    // No date shows no text at all, not even the separators.
    SendMessageA(pick, DTM_SETSYSTEMTIME, GDT_NONE, 0);
    qvplat::paint::Surface blank = client_pixels(pick);
    int ink = 0;
    for (int32_t y = 0; y < blank.height(); ++y)
        for (int32_t x = 0; x < blank.width() - 16; ++x) ink += blank.pixel(x, y) == 0;
    EXPECT_EQ(ink, 0);
}

// The picker's text row, as the pixels in the window-text colour per column.
std::vector<int> ink_columns(const qvplat::paint::Surface& s, int32_t width) {
    std::vector<int> columns(static_cast<size_t>(width));
    for (int32_t x = 0; x < width; ++x)
        for (int32_t y = 0; y < s.height(); ++y) columns[static_cast<size_t>(x)] += s.pixel(x, y) == 0;
    return columns;
}

TEST_F(BarsTest, DatePickerShowsTheStylesAndPicturesInTheLocale) {
    struct Case {
        DWORD style;
        const char* picture;
        SYSTEMTIME value;
        const char* shown;
    };
    const Case cases[] = {
        {DTS_SHORTDATEFORMAT, nullptr, date_time(2024, 3, 7), "3/7/2024"},
        {DTS_LONGDATEFORMAT, nullptr, date_time(2024, 3, 7), "Thursday, March 7, 2024"},
        {DTS_TIMEFORMAT, nullptr, date_time(1980, 1, 1, 14, 5, 9), "2:05:09 PM"},
        {DTS_TIMEFORMAT, "HH':'mm':'ss", date_time(1980, 1, 1, 14, 5, 9), "14:05:09"},
        {DTS_TIMEFORMAT | DTS_UPDOWN, "hh':'mm' 'tt", date_time(1980, 1, 1, 14, 5, 9), "02:05 PM"},
        {DTS_SHORTDATEFORMAT, "dd'.'MM'.'yyyy", date_time(2024, 3, 7), "07.03.2024"},
    };
    HWND p = panel();
    const qvplat::FontModel& font = qvplat::FontModel::default_gui();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        HWND pick = child(DATETIMEPICK_CLASSA, c.style, 10, 10, 200, 24, p, 101);
        if (c.picture) {
            EXPECT_TRUE(SendMessageA(pick, DTM_SETFORMAT, 0, reinterpret_cast<LPARAM>(c.picture)));
        }
        ASSERT_TRUE(SendMessageA(pick, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&c.value)));
        qvplat::paint::Surface shown = client_pixels(pick);
        // The same text drawn by the painter where the picker puts it.
        qvplat::paint::Surface expected(shown.width(), shown.height());
        qvplat::paint::DcState state;
        state.back_mode = qvplat::paint::kTransparent;
        qvplat::paint::Painter painter(expected, state);
        painter.text_out({2, (shown.height() - font.metrics().height) / 2}, c.shown);
        int32_t text_width = shown.width() - 16;  // the buttons on the right are not text
        EXPECT_EQ(ink_columns(shown, text_width), ink_columns(expected, text_width));
        DestroyWindow(pick);
    }
}

TEST_F(BarsTest, DatePickerTakesArrowKeysAndTypingFromTheUser) {
    HWND p = panel();
    HWND pick = child(DATETIMEPICK_CLASSA, WS_TABSTOP | DTS_SHORTDATEFORMAT, 10, 10, 150, 24, p, 101);
    SYSTEMTIME start = date_time(2024, 3, 7);
    SendMessageA(pick, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&start));
    SetFocus(pick);
    ASSERT_EQ(world().notes.size(), 1u);
    EXPECT_EQ(world().notes[0].code, NM_SETFOCUS);
    EXPECT_EQ(world().notes[0].id, 101u);
    EXPECT_EQ(world().notes[0].from, pick);
    world().notes.clear();
    // Month, day and year fields of "M/d/yyyy".
    run_script("key Right\n"      // to the day
               "key Up\n"         // 3/8/2024
               "key Left\n"       // back to the month
               "text \"12\"\n"    // 1/8/2024, then 12/8/2024 and on to the day
               "text \"31\"\n"    // 12/3/2024, then 12/31/2024 and on to the year
               "text \"1999\"\n"  // counts at the fourth digit
               "key Down\n");     // 1998
    std::vector<std::tuple<int, int, int, int, int, int>> reported;
    for (const Note& n : world().notes) {
        ASSERT_EQ(n.code, DTN_DATETIMECHANGE);
        EXPECT_EQ(n.flags, static_cast<uint32_t>(GDT_VALID));
        EXPECT_EQ(n.id, 101u);
        reported.push_back(fields(n.st));
    }
    using T = std::tuple<int, int, int, int, int, int>;
    EXPECT_EQ(reported, (std::vector<T>{T{2024, 3, 8, 0, 0, 0}, T{2024, 1, 8, 0, 0, 0}, T{2024, 12, 8, 0, 0, 0},
                                        T{2024, 12, 3, 0, 0, 0}, T{2024, 12, 31, 0, 0, 0}, T{1999, 12, 31, 0, 0, 0},
                                        T{1998, 12, 31, 0, 0, 0}}));
    SYSTEMTIME got{};
    EXPECT_EQ(SendMessageA(pick, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&got)), GDT_VALID);
    EXPECT_EQ(fields(got), (T{1998, 12, 31, 0, 0, 0}));

    // Leaving the picker: NM_KILLFOCUS.
    world().notes.clear();
    SetFocus(p);
    ASSERT_EQ(world().notes.size(), 1u);
    EXPECT_EQ(world().notes[0].code, NM_KILLFOCUS);
}

TEST_F(BarsTest, TimePickerTypesTheHourKeepingTheMarkerAndTakesAOrP) {
    HWND p = panel();
    HWND pick = child(DATETIMEPICK_CLASSA, DTS_TIMEFORMAT, 10, 10, 150, 24, p, 102);
    SendMessageA(pick, DTM_SETFORMAT, 0, reinterpret_cast<LPARAM>("hh':'mm' 'tt"));
    SYSTEMTIME start = date_time(1980, 1, 1, 14, 5, 0);
    SendMessageA(pick, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&start));
    SetFocus(pick);
    world().notes.clear();
    RECT r{};
    GetWindowRect(pick, &r);
    std::string up_button = std::to_string(r.right.get() - 5) + "," + std::to_string(r.top.get() + 5);
    std::string hour_field = std::to_string(r.left.get() + 6) + "," + std::to_string(r.top.get() + 12);
    run_script("text \"09\"\n"  // 09 PM, on to the minutes
               "key Down\n"     // 04
               "key Right\n"    // the marker
               "text \"a\"\n"   // AM
               "click " + up_button + "\n"  // the up-down button steps the marker: PM
               "click " + hour_field + "\n"  // the hour field
               "key Up\n");
    std::vector<std::pair<int, int>> reported;
    for (const Note& n : notes_of(DTN_DATETIMECHANGE)) reported.push_back({n.st.hour.get(), n.st.minute.get()});
    EXPECT_EQ(reported, (std::vector<std::pair<int, int>>{{21, 5}, {21, 4}, {9, 4}, {21, 4}, {22, 4}}));
}

TEST_F(BarsTest, DatePickerDestroyedByItsParentWhileNotifyingStopsThere) {
    HWND p = panel();
    HWND pick = child(DATETIMEPICK_CLASSA, DTS_SHORTDATEFORMAT, 10, 10, 150, 24, p, 101);
    SYSTEMTIME start = date_time(2024, 3, 7);
    SendMessageA(pick, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&start));
    SetFocus(pick);
    world().destroy_on_change = pick;
    run_script("text \"12\"\n");
    EXPECT_FALSE(IsWindow(pick));
    EXPECT_EQ(notes_of(DTN_DATETIMECHANGE).size(), 1u);
}

}  // namespace
}  // namespace qvtest::bars
