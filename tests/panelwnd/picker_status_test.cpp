// Date and time fields shown as pickers and a panel with its own status bar,
// through the panel call with the scripted user: the picker set from the
// field's digits, changed by keys and read back into the field; a program
// message in its status-bar part with its beep and the focus on the field
// marked in error, the part's text seen in a screen snapshot.
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "qvplat/common_controls.h"
#include "qvplat/controls.h"
#include "qvplat/files.h"
#include "qvplat/ui_journal.h"
#include "qvplat/window.h"
#include "tests/manager/manager_fixture.h"
#include "tests/panelwnd/form_panel.h"

namespace qvtest {
namespace {

using namespace qv::panel;

// A picker field (field 1, HOT) with the mask options `options`, and a plain edit after it.
Panel picker_panel(unsigned char kind, const std::string& value, uint16_t options) {
    PanelBuilder b("DATES", kPanelPopup);
    b.title({"Dates"}).working_set(1).window(10, 10, 160, 60).fields(2);
    std::string mask(2, '\0');
    mask[0] = static_cast<char>(options >> 8);
    mask[1] = static_cast<char>(options & 0xFF);
    int number = b.add_mask(mask + "XXXXXXXX");
    b.add_control({.type = kControlEdit, .field_number = 1, .x = 5, .y = 5, .width = 80, .height = 12,
                   .style = kTabStop | kBorder, .value_length = static_cast<int16_t>(value.size()),
                   .format_kind = kind, .mask_number = static_cast<unsigned char>(number), .options = 0x8000});
    b.add_control({.type = kControlEdit, .field_number = 2, .x = 5, .y = 25, .width = 60, .height = 12,
                   .style = kTabStop | kBorder, .value_length = 4, .format_kind = 'A'});
    Panel p{b.build()};
    std::memcpy(p.items.panel4.data() + p.items.values[0], value.data(), value.size());
    return p;
}

std::string class_of(win::HWND window) {
    char name[64] = {};
    win::GetClassNameA(window, name, sizeof name);
    return name;
}

class PickerStatusTest : public ManagerTest {};

TEST_F(PickerStatusTest, PickersAreSetFromTheDigitsAndReadBackAfterKeys) {
    constexpr uint16_t kYearFirst = 0x8000, kTwentyFourHours = 0x0100;
    struct Case {
        const char* what;
        unsigned char kind;
        uint16_t options;
        std::string before;
        int year, month, day, hour, minute;
        const char* keys;
        std::string after;
    };
    const Case cases[] = {
        {"date, arrow on the day", 'D', kYearFirst, "20240228", 2024, 2, 28, -1, -1, "key Right\nkey Up\n", "20240229"},
        {"date, typed month and day", 'D', kYearFirst, "20240101", 2024, 1, 1, -1, -1, "text \"229\"\n", "20240229"},
        {"date, day first", 'D', 0x4000, "28022024", 2024, 2, 28, -1, -1, "key Right\nkey Up\n", "29022024"},
        {"time, 24 hours", 'T', kTwentyFourHours, "0930", -1, -1, -1, 9, 30, "key Up\n", "1030"},
        {"time with seconds", 'T', kTwentyFourHours, "093015", -1, -1, -1, 9, 30, "key Right\nkey Right\nkey Up\n",
         "093016"},
        {"time, 12 hours", 'T', 0, "1415", -1, -1, -1, 14, 15, "key Down\n", "1315"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        Panel main = main_panel();
        Panel dates = picker_panel(c.kind, c.before, c.options);
        call(main, kActionDisplayReturn);
        call(dates, kActionDisplayReturn);
        win::HWND window = static_cast<win::HWND>(dates.control().window.get());
        win::HWND picker = win::GetDlgItem(window, 101);
        EXPECT_EQ(class_of(picker), "SysDateTimePick32");
        win::SYSTEMTIME shown{};
        EXPECT_EQ(win::SendMessageA(picker, 0x1001, 0, reinterpret_cast<win::LPARAM>(&shown)), 0) << "a valid value";
        if (c.year > 0) {
            EXPECT_EQ(shown.year.get(), c.year);
            EXPECT_EQ(shown.month.get(), c.month);
            EXPECT_EQ(shown.day.get(), c.day);
        } else {
            EXPECT_EQ(shown.hour.get(), c.hour);
            EXPECT_EQ(shown.minute.get(), c.minute);
        }
        call(dates, kActionClose);
        script(std::string(c.keys) + "key Tab\n");
        call(dates, kActionDisplay);
        EXPECT_EQ(dates.event(), 1001);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(dates.items.panel4.data() + dates.items.values[0]),
                              c.after.size()),
                  c.after);
        call(dates, kActionClose);
    }
}

// A field without a date or time shows an empty picker and is read back as
// the picker's empty date and time, all zeros: a numeric date field never
// receives blanks from being shown.
TEST_F(PickerStatusTest, AnEmptyPickerReadsBackAsZeros) {
    const struct {
        unsigned char kind;
        std::string before, after;
    } cases[] = {{'D', "00000000", "00000000"}, {'D', "        ", "00000000"}, {'T', "0000", "0000"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(1, static_cast<char>(c.kind)) + " '" + c.before + "'");
        TearDown();
        SetUp();
        Panel main = main_panel();
        Panel dates = picker_panel(c.kind, c.before, 0x8000);
        call(main, kActionDisplayReturn);
        call(dates, kActionDisplayReturn);
        win::HWND picker = win::GetDlgItem(dates.window(), 101);
        win::SYSTEMTIME shown{};
        EXPECT_EQ(win::SendMessageA(picker, 0x1001, 0, reinterpret_cast<win::LPARAM>(&shown)), 1) << "GDT_NONE";
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(dates.items.panel4.data() + dates.items.values[0]),
                              c.after.size()),
                  c.after);
        call(dates, kActionClose);
    }
}

// A panel with its own status bar: the message part (kind 7) first, then a part to the end.
Panel status_panel() {
    PanelBuilder b("STAT", kPanelPopup);
    b.title({"Stat"}).working_set(1).window(10, 10, 200, 80).fields(2).flags(kFlagOwnStatusBar);
    b.add_status_cell(24, 7);
    b.add_status_cell(0, 0);
    for (int16_t field = 1; field <= 2; ++field)
        b.add_control({.type = kControlEdit, .field_number = field, .x = 5, .y = 5 + 20 * (field - 1),
                       .width = 60, .height = 12, .style = kTabStop | kBorder, .value_length = 6, .format_kind = 'A'});
    return {b.build()};
}

// How many dark (text) pixels the snapshot `png` holds inside `r` (screen coordinates).
int dark_pixels(const std::string& png, const win::RECT& r) {
    cairo_surface_t* image = cairo_image_surface_create_from_png(png.c_str());
    if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
        ADD_FAILURE() << "no snapshot " << png;
        cairo_surface_destroy(image);
        return -1;
    }
    const unsigned char* data = cairo_image_surface_get_data(image);
    int stride = cairo_image_surface_get_stride(image), n = 0;
    int width = cairo_image_surface_get_width(image), height = cairo_image_surface_get_height(image);
    for (int y = std::max(r.top.get(), 0); y < std::min(r.bottom.get(), height); ++y)
        for (int x = std::max(r.left.get(), 0); x < std::min(r.right.get(), width); ++x) {
            uint32_t v;
            std::memcpy(&v, data + y * stride + x * 4, 4);
            n += ((v >> 16 & 0xFF) < 0x60 && (v >> 8 & 0xFF) < 0x60 && (v & 0xFF) < 0x60);
        }
    cairo_surface_destroy(image);
    return n;
}

TEST_F(PickerStatusTest, AProgramMessageGoesToItsOwnStatusBarPartWithOneBeepAndTheFocusOnTheMarkedField) {
    Panel main = main_panel();
    Panel stat = status_panel();
    call(main, kActionDisplayReturn);
    script("snapshot plain\n");
    call(stat, kActionDisplay);
    win::HWND window = static_cast<win::HWND>(stat.control().window.get());
    win::HWND bar = win::GetDlgItem(window, 1);
    EXPECT_EQ(class_of(bar), "msctls_statusbar32");
    auto beeps = [] {
        std::vector<std::string> lines = qvplat::read_ui_journal();
        return std::count_if(lines.begin(), lines.end(),
                             [](const std::string& l) { return l.find("\tbeep") != std::string::npos; });
    };
    auto before = beeps();

    stat.items.panel1[static_cast<size_t>(stat.items.attribute_area) + 5] = 'E';   // field 2
    stat.control().message.set("Amount missing");
    int16_t kind = 1;
    std::memcpy(stat.control().message_kind.bytes, &kind, 2);
    script("snapshot message\n");
    call(stat, kActionDisplay);
    EXPECT_EQ(beeps(), before + 1) << "one beep for the message";
    EXPECT_EQ(win::GetFocus(), win::GetDlgItem(window, 102)) << "focus on the field in error";
    for (const qvplat::MessageBoxEntry& box : qvplat::message_box_journal())
        EXPECT_NE(box.caption, "Error/STAT") << "shown in the bar, no error box";
    EXPECT_EQ(stat.control().message_kind.bytes[0], 0);

    win::RECT r{};
    win::GetWindowRect(bar, &r);
    win::RECT part = r;
    part.right.set(r.left.get() + (r.right.get() - r.left.get()) / 2);
    win::RECT rest = r;
    rest.left.set(part.right.get());
    std::string snapshots = (home_.path() / "snapshots").string();
    int plain = dark_pixels(snapshots + "/plain.png", part), shown = dark_pixels(snapshots + "/message.png", part);
    EXPECT_GT(shown, plain + 40) << "the text in the message part";
    EXPECT_EQ(dark_pixels(snapshots + "/message.png", rest), dark_pixels(snapshots + "/plain.png", rest))
        << "the other part unchanged";
    call(stat, kActionClose);
}

// The status bar beside the keys and the menu bar: a refused character's text
// goes into the errors part; the next key down in a field (F10 entering the
// menu bar, F1) gives the errors part back the message the program keeps
// (kind 3), or empties it (kind 2); a push button's event empties it unless
// the program keeps a message. A walk of the menu bar shows no text of its
// own, and the program's message part keeps its message throughout.
TEST_F(PickerStatusTest, TheErrorsPartAfterARefusalTheMenuBarF1AndAPushButton) {
    struct Case {
        int16_t kind;
        const char* steps;
        const char* errors;
    };
    const char* const refused = "Alphabetic characters only (A-Z)";
    const Case cases[] = {
        {2, "click 101\ntext \"a1\"\nkey F10\nkey Down\nkey Esc\nkey Esc\nclick 103\n", ""},
        {3, "click 101\ntext \"a1\"\nkey F10\nkey Down\nkey Esc\nkey Esc\nclick 103\n", "Ready"},
        {2, "click 101\ntext \"a1\"\nclick 103\n", ""},
        {3, "click 101\ntext \"a1\"\nclick 103\n", refused},
        {3, "click 101\ntext \"a1\"\nkey F1\nclick 103\n", "Ready"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << ": " << c.steps);
        PanelBuilder b("STKE", kPanelPopup);
        b.title({"Keys"}).working_set(1).window(10, 10, 220, 140).fields(1).own_menu(1).flags(kFlagOwnStatusBar);
        b.add_status_cell(20, 7);
        b.add_status_cell(20, 3);
        b.add_status_cell(0, 0);
        b.add_menu({.level = 1, .event = 0, .flags = 0x10}, {"&File"});
        b.add_menu({.level = 2, .event = 5}, {"&Open"});
        int ok = b.add_menu({.use_mark = 'B', .level = 1, .event = 77});
        b.add_control({.type = kControlEdit, .field_number = 1, .x = 10, .y = 10, .width = 80, .height = 12,
                       .style = kTabStop | kBorder, .value_length = 6, .format_kind = 'B'});
        b.add_control({.type = kControlStatic, .x = 10, .y = 30, .width = 80, .height = 12}, {"Name"});
        b.add_control({.type = kControlPushButton, .menu_number = static_cast<int16_t>(ok), .x = 10, .y = 60,
                       .width = 40, .height = 14, .style = kTabStop},
                      {"OK"});
        Panel main = main_panel();
        Panel p{b.build()};
        start_over_with(main, p);
        p.control().message.set("Ready");
        std::memcpy(p.control().message_kind.bytes, &c.kind, 2);
        script(c.steps);
        call(p, kActionDisplay);
        EXPECT_EQ(p.event(), 77);
        win::HWND bar = win::GetDlgItem(p.window(), 1);
        auto part = [bar](int n) {
            char text[256] = {};
            win::SendMessageA(bar, win::SB_GETTEXT, static_cast<win::WPARAM>(n), reinterpret_cast<win::LPARAM>(text));
            return std::string(text);
        };
        EXPECT_EQ(part(0), "Ready") << "the program's message part";
        EXPECT_EQ(part(1), c.errors) << "the errors part";
        EXPECT_EQ(part(2), "");
        call(p, kActionClose);
    }
}

}  // namespace
}  // namespace qvtest
