// The panel window procedure's trace lines as EVENT.LOG shows them, compared
// whole (trace text and value area): system commands by their own names,
// notifications with their code names and labels and the custom-draw stage,
// the status-bar cells by kind, the paint test of the update pass.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <tuple>

#include "qvplat/common_controls.h"
#include "qvplat/controls.h"
#include "qvplat/window.h"
#include "runtime/panelwnd/panel_window.h"
#include "tests/manager/manager_fixture.h"
#include "tests/panelwnd/form_panel.h"

namespace qvtest {
namespace {

using namespace qv::panel;

std::string pad(std::string_view text, size_t width) {
    std::string out(text.substr(0, std::min(text.size(), width)));
    out.resize(width, ' ');
    return out;
}

// A value as the event log shows a field flagged hexadecimal.
std::string hex(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, " %04X %04Xh", value >> 16, value & 0xFFFF);
    return text;
}

std::string number(int32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%c%010lld", value < 0 ? '-' : '+', value < 0 ? -static_cast<long long>(value) : static_cast<long long>(value));
    return text;
}

// A line's trace text (35) and value area (80): value fields of 20, 15, 15,
// 15 and 15 characters, a label standing in the last three characters before
// its field.
std::string line(std::string_view text, std::initializer_list<std::string_view> values = {}) {
    std::string out = pad(text, 35);
    size_t field = 0;
    for (std::string_view v : values) out += pad(v, field++ == 0 ? 20 : 15);
    return pad(out, 115);
}

class TraceLinesTest : public ManagerTest {
protected:
    void SetUp() override {
        ManagerTest::SetUp();
        setenv("QV_20P00", "1F", 1);
    }
    void TearDown() override {
        unsetenv("QV_20P00");
        ManagerTest::TearDown();
    }
    // The panel window's lines from the log, text and values only; the lines
    // seen so far are skipped next time.
    std::vector<std::string> new_lines() {
        std::vector<std::string> out;
        std::vector<std::string> all = read_lines(home_ / "Windows" / "EVENT.LOG");
        for (size_t i = seen_; i < all.size(); ++i)
            if (all[i].size() >= 139 && all[i].compare(15, 6, "QV_20P") == 0) out.push_back(all[i].substr(24, 115));
        seen_ = all.size();
        return out;
    }
    // The lines that follow the first line beginning with `text`, up to `count`.
    static std::vector<std::string> after(const std::vector<std::string>& lines, std::string_view text, size_t count) {
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].compare(0, text.size(), text) == 0)
                return {lines.begin() + static_cast<long>(i) + 1,
                        lines.begin() + static_cast<long>(std::min(lines.size(), i + 1 + count))};
        return {};
    }
    size_t seen_ = 0;
};

TEST_F(TraceLinesTest, EachSystemCommandTracesItsOwnName) {
    struct Case {
        uint32_t command;
        uint32_t lparam;
        const char* name;
    };
    const Case cases[] = {
        {0xF000, 0, "SC_SIZE"},      {0xF010, 0, "SC_MOVE"},      {0xF070, 0, "SC_VSCROLL"},
        {0xF080, 0, "SC_HSCROLL"},   {0xF090, 0, "SC_MOUSEMENU"}, {0xF030, 0, "SC_MAXIMIZE"},  {0xF120, 0, "SC_RESTORE"},   {0xF040, 0, "SC_NEXTWINDOW"},
        {0xF050, 0, "SC_PREVWINDOW"}, {0xF110, 0, "SC_ARRANGE"},  {0xF130, 0, "SC_TASKLIST"},
        {0xF100, 'q', "SC_KEYMENU"}, {0xF012, 0, "SC_OTHER"},     {0xF0F0, 7, "SC_OTHER"},
        {0xF020, 0, "SC_MINIMIZE"},  {0xF060, 0, "SC_CLOSE"},
    };
    Panel main = main_panel();
    Panel f{form_panel()};
    call(main, kActionDisplayReturn);
    call(f, kActionDisplayReturn);
    win::HWND window = f.window();
    for (const Case& c : cases) {
        new_lines();
        win::SendMessageA(window, win::WM_SYSCOMMAND, c.command, c.lparam);
        std::vector<std::string> lines = after(new_lines(), "WM_SYSCOMMAND", 1);
        ASSERT_EQ(lines.size(), 1u) << c.name;
        EXPECT_EQ(lines[0], line(pad(c.name, 22) + "(hWnd/wP/lP)", {hex(window), hex(c.command), hex(c.lparam)}))
            << c.name;
        std::memset(&global().pending, 0, sizeof global().pending);
        cell(2).pending_panel_event.set(0);
    }
    call(f, kActionClose);
}

TEST_F(TraceLinesTest, ANotificationNamesItsCodeWithLabelledValuesAndACustomDrawItsStage) {
    Panel main = main_panel();
    Panel f{form_panel()};
    call(main, kActionDisplayReturn);
    call(f, kActionDisplayReturn);
    win::HWND window = f.window();
    const uint32_t sender = 0x2345, id = 999;   // no control of the panel: default processing
    auto notify_line = [&](std::string_view name, int32_t code) {
        return line(pad(std::string("Notify: ") + std::string(name), 32) + "hW:",
                    {hex(sender) + std::string(6, ' ') + "ID:", hex(id) + " NM:",
                     hex(static_cast<uint32_t>(code)), std::string(12, ' ') + "Pn:", "FORM"});
    };
    struct Code {
        int32_t code;
        const char* name;
    };
    const Code codes[] = {{-2, "NM_CLICK"},        {768, "EN_CHANGE"},       {-108, "LVN_COLUMNCLICK"},
                          {-325, "HDN_DIVIDERDBLCLICK"}, {-99, "NM-LAST"},     {-9999, "NM_OTHER"},
                          {-11, "NM_OTHER"},       {1538, "EN_VSCROLL"}};
    for (const Code& c : codes) {
        new_lines();
        win::NMHDR header{};
        header.hwndFrom.set(sender);
        header.idFrom.set(id);
        header.code.set(static_cast<uint32_t>(c.code));
        win::SendMessageA(window, win::WM_NOTIFY, id, reinterpret_cast<win::LPARAM>(&header));
        std::vector<std::string> lines = after(new_lines(), "WM_NOTIFY", 1);
        ASSERT_EQ(lines.size(), 1u) << c.name;
        EXPECT_EQ(lines[0], notify_line(c.name, c.code)) << c.name;
    }
    struct Stage {
        uint32_t stage;
        const char* name;
    };
    const Stage stages[] = {{0x00001, "PREPAINT"},      {0x00002, "POSTPAINT"},    {0x00003, "PREERASE"},
                            {0x00004, "POSTERASE"},     {0x10000, "ITEM"},         {0x10001, "ITEMPREPAINT"},
                            {0x10002, "ITEMPOSTPAINT"}, {0x10003, "ITEMPREERASE"}, {0x10004, "ITEMPOSTERASE"},
                            {0x20000, "SUBITEM"},       {0x30001, "Unknown"},      {0, "Unknown"}};
    for (const Stage& s : stages) {
        new_lines();
        win::NMCUSTOMDRAW draw{};
        draw.hdr.hwndFrom.set(sender);
        draw.hdr.idFrom.set(id);
        draw.hdr.code.set(static_cast<uint32_t>(-12));
        draw.dwDrawStage.set(s.stage);
        win::SendMessageA(window, win::WM_NOTIFY, id, reinterpret_cast<win::LPARAM>(&draw));
        std::vector<std::string> lines = after(new_lines(), "WM_NOTIFY", 2);
        ASSERT_EQ(lines.size(), 2u) << s.name;
        EXPECT_EQ(lines[0], notify_line("NM_CUSTOMDRAW", -12)) << s.name;
        EXPECT_EQ(lines[1], line(s.name)) << s.name;
    }
    call(f, kActionClose);
}

// Each cell of a kind with a name traces the name with the cell's part
// number; the rest of the bar (kind 0) and kinds without a name do not.
TEST_F(TraceLinesTest, TheStatusBarAssignmentTracesEachCellKindWithItsPart) {
    PanelBuilder b("STAT", kPanelPopup);
    b.title({"Stat"}).working_set(1).window(10, 10, 200, 80).fields(1).flags(kFlagOwnStatusBar);
    const int16_t kinds[] = {7, 2, 9, 15, 3, 8, 5, 4, 6, 10, 11, 13, 14, 1, 0};
    for (int16_t kind : kinds) b.add_status_cell(kind == 0 ? 0 : 4, kind);
    b.add_control({.type = kControlEdit, .field_number = 1, .x = 5, .y = 5, .width = 60, .height = 12,
                   .style = kTabStop | kBorder, .value_length = 6, .format_kind = 'A'});
    Panel stat{b.build()};
    Panel main = main_panel();
    call(main, kActionDisplayReturn);
    new_lines();
    call(stat, kActionDisplayReturn);
    const std::vector<std::string> expected = {
        line("SB:Panel messages", {number(1)}),          line("SB:No-touch", {number(2)}),
        line("SB:Panel-1-fld(?)", {number(4)}),          line("SB:Errors", {number(5)}),
        line("SB:Panel messages & errors", {number(6)}), line("SB:Help and Errors", {number(7)}),
        line("SB:Help", {number(8)}),                    line("SB:Data field specs", {number(9)}),
        line("SB:Language", {number(10)}),               line("SB:Shift states", {number(11)}),
        line("SB:Clock", {number(12)}),                  line("SB:Date", {number(13)}),
        line("SB:Spacer", {number(14)}),
    };
    std::vector<std::string> lines = new_lines();
    EXPECT_EQ(after(lines, "SB:Assign statusbar cells", expected.size()), expected);
    call(stat, kActionClose);
}

// The update pass tests each control of the page for a repaint: a changed
// field colour, or no attribute copy at all, invalidates the control.
// The repaint test looks at the value alone: a colour set since the last
// display leaves a progress bar as it is (the paint test repaints it), a new
// value refills it; each test writes its line with both values.
TEST_F(TraceLinesTest, TheRepaintTestComparesTheValueAloneAndSaysSo) {
    Panel p{progress_panel()};
    std::memcpy(p.items.panel4.data() + p.items.values[0], "050", 3);
    Panel main = main_panel();
    call(main, kActionDisplayReturn);
    call(p, kActionDisplayReturn);
    auto count = [](const std::vector<std::string>& lines, std::string_view text) {
        return std::count_if(lines.begin(), lines.end(),
                             [&](const std::string& l) { return l.compare(0, text.size(), text) == 0; });
    };
    const std::string test = "Test repaint              (New/Old)";

    new_lines();
    int16_t colour = 0x1E;
    std::memcpy(p.items.panel1.data() + p.items.attribute_area + 1, &colour, 2);
    call(p, kActionDisplayReturn);
    std::vector<std::string> lines = new_lines();
    EXPECT_EQ(count(lines, "Progress bar"), 0) << "a colour alone refilled the bar";
    EXPECT_EQ(count(lines, line(test, {"050", "050", number(0)})), 1) << ::testing::PrintToString(lines);

    std::memcpy(p.items.panel4.data() + p.items.values[0], "070", 3);
    call(p, kActionDisplayReturn);
    lines = new_lines();
    EXPECT_EQ(count(lines, line(test, {"070", "050", number(1)})), 1) << ::testing::PrintToString(lines);
    EXPECT_EQ(count(lines, "Progress bar"), 1);
    EXPECT_EQ(win::SendMessageA(win::GetDlgItem(p.window(), 101), 0x0408, 0, 0), 70);
    call(p, kActionClose);
}

// An edit's, a button's, a list box's and a combo box's notifications are
// traced by name, a code of no name as the other ones.
TEST_F(TraceLinesTest, EditButtonListAndComboNotificationsAreTracedByName) {
    Panel main = main_panel();
    Panel f{form_panel()};
    call(main, kActionDisplayReturn);
    call(f, kActionDisplayReturn);
    struct Case {
        int id;
        uint16_t code;
        const char* name;
    } cases[] = {{101, 0x0300, "EN_CHANGE"},   {101, 0x0601, "EN_HSCROLL"},     {101, 0x0999, "EN_OTHER"},
                 {107, 0x0400, "EN_UPDATE"},   {107, 0x0501, "EN_MAXTEXT"},     {102, 1, "BN_PAINT"},
                 {102, 5, "BN_DOUBLECLICKED"}, {108, 6, "BN_SETFOCUS"},         {102, 99, "BN_OTHER"},
                 {103, 2, "LBN_DBLCLK"},   {103, 4, "LBN_SETFOCUS"}, {103, 99, "LBN_OTHER"},
                 {104, 7, "CBN_DROPDOWN"}, {104, 8, "CBN_CLOSEUP"},  {104, 99, "CBN_OTHER"}};
    for (const Case& c : cases) {
        new_lines();
        win::HWND control = win::GetDlgItem(f.window(), c.id);
        win::SendMessageA(f.window(), win::WM_COMMAND, static_cast<win::WPARAM>(c.id | (c.code << 16)),
                          static_cast<win::LPARAM>(control));
        const std::vector<std::string> lines = new_lines();
        EXPECT_NE(std::find(lines.begin(), lines.end(), line(c.name)), lines.end())
            << c.name << "\n" << ::testing::PrintToString(lines);
    }
    call(f, kActionClose);
}

// Each accelerator's line names the kind of its menu entry in words.
TEST_F(TraceLinesTest, TheAcceleratorLineNamesTheMenuKind) {
    PanelBuilder b("KEYS", kPanelPopup);
    b.title({"Keys"}).working_set(1).window(10, 10, 160, 60).own_menu(1);
    b.add_menu({.level = 1}, {"&File"});
    b.add_menu({.level = 2, .event = 66, .accelerator = 5}, {"&Open"});
    b.add_menu({.use_mark = '9', .level = 1, .event = 55, .accelerator = 7});
    Panel p{b.build()};
    Panel main = main_panel();
    call(main, kActionDisplayReturn);
    new_lines();
    call(p, kActionDisplayReturn);
    const std::vector<std::string> lines = new_lines();
    const std::string text = "Accelerator:    (Key/Event/ADTDEX) ";
    for (auto [key, event, kind] : {std::tuple{5, 66, "Window menu"}, {7, 55, "Blind"}}) {
        const std::string expected =
            line(text, {qv::panelwnd::accelerator_text(key), number(event), number(key), kind, "KEYS"});
        EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end())
            << expected << "\n" << ::testing::PrintToString(lines);
    }
    call(p, kActionClose);
}

// The steps of the window's set-up, the field display, the list fills, the
// update pass and the panel's own key check each write their line.
TEST_F(TraceLinesTest, TheSetUpTheFieldDisplayTheFillsAndTheKeyCheckTraceTheirSteps) {
    // An editor panel in an MDI frame is a window of its own (not a dialog):
    // its creation names its title.
    Panel desk = desk_panel();
    Panel editor = editor_panel();
    call(desk, kActionDisplayReturn);
    new_lines();
    call(editor, kActionDisplayReturn);
    std::vector<std::string> lines = new_lines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.starts_with(pad("Window title", 35)); }))
        << ::testing::PrintToString(lines);
    call(editor, kActionClose);
    call(desk, kActionClose);


    Panel main = main_panel();
    call(main, kActionDisplayReturn);

    // A page of a property sheet names its window, its sheet and its number.
    PanelBuilder sb("PAGES", kPanelSheet);
    sb.title({"Pages"}).working_set(1).pages(1).fields(1).style(0).max_size(160, 80);
    sb.add_string(kStringPageTitle, {"Only"});
    sb.add_control({.type = kControlEdit, .page = 1, .field_number = 1, .x = 10, .y = 10, .width = 60,
                    .height = 12, .value_length = 4, .format_kind = 'A'});
    Panel sheet{sb.build()};
    new_lines();
    call(sheet, kActionDisplayReturn);
    lines = new_lines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
        return l.starts_with("PropSheet Page   (hWnd/hProp/Page) ") && l.find("+0000000001") != std::string::npos;
    })) << ::testing::PrintToString(lines);
    call(sheet, kActionClose);

    PanelBuilder b("SHOW", kPanelPopup);
    b.title({"Show"}).working_set(1).window(10, 10, 200, 100).fields(4).own_menu(1);
    b.add_menu({.level = 1, .event = 66, .accelerator = 5}, {"&Go"});
    int first = b.add_mask(std::string(8, '\0'));
    int second = b.add_mask(std::string(8, '\0'));
    for (int field = 1; field <= 2; ++field)
        b.add_control({.type = kControlEdit, .field_number = static_cast<int16_t>(field), .x = 5,
                       .y = static_cast<int16_t>(5 + 15 * field), .width = 60, .height = 12,
                       .style = kTabStop | kBorder, .value_length = 7, .format_kind = 2,
                       .mask_number = static_cast<unsigned char>(field == 1 ? first : second)});
    b.add_control({.type = kControlEdit, .field_number = 3, .x = 5, .y = 50, .width = 60, .height = 12,
                   .style = kTabStop | kBorder, .value_length = 5, .format_kind = 'A'});
    b.add_control({.type = kControlListBox, .field_number = 4, .x = 80, .y = 5, .width = 60, .height = 40,
                   .style = kTabStop | kBorder, .value_length = 4, .data_length = 2 + 2 + 2 * 6,
                   .extension = list_descriptor(2, 6)});
    Panel p{b.build()};
    put_list(p.items, 4, {"one", "two"}, 6, "S");
    std::memcpy(p.items.panel4.data() + p.items.values[0], "0012345", 7);
    std::memcpy(p.items.panel4.data() + p.items.values[1], "0000100", 7);
    std::memcpy(p.items.panel4.data() + p.items.values[2], "abc  ", 5);
    new_lines();
    call(p, kActionDisplayReturn);
    lines = new_lines();
    for (const std::string& expected :
         {line("Raw Data-FMT (Data/Pointer/Length) ",
               {"0000100", number(p.items.values[1] + 1), number(7), "Numeric"}),
          line("Num:(Masked/Raw/Current/Prev/Mask) ", {number(0), number(second), number(first), ""}),
          line("Char(Masked/Raw/Current/Prev/Mask) ", {"", number(0), number(second), "No Mask!"}),
          line("FIELD-PAINT-ENABLE")})
        EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end())
            << expected << "\n" << ::testing::PrintToString(lines);

    // The current field marked for its HOT event keeps the update pass's cursor.
    put_at<int16_t>(p.items.panel1, 32, 3);
    p.items.panel1[static_cast<size_t>(p.items.attribute_area) + 2 * 5] = 'H';
    new_lines();
    call(p, kActionDisplayReturn);
    lines = new_lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), line("HOT attrib = PAN-ACTIVE-FIELD-ID")), lines.end())
        << ::testing::PrintToString(lines);

    new_lines();
    win::SendMessageA(p.window(), win::WM_KEYDOWN, qv::panelwnd::accelerator_key(5).key, 0);
    lines = new_lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), line("Checking menu events...", {"SHOW"})), lines.end())
        << ::testing::PrintToString(lines);
    std::memset(&global().pending, 0, sizeof global().pending);
    call(p, kActionClose);
}

TEST_F(TraceLinesTest, ThePaintTestInvalidatesAControlWhoseColourChanged) {
    Panel main = main_panel();
    Panel f{form_panel()};
    call(main, kActionDisplayReturn);
    call(f, kActionDisplayReturn);
    const std::string test = line("PAINT-FIELD-TEST (WG-Page/WA-Page) ", {number(0), number(0)});
    const std::string invalidate = line("INVALIDATE-CONTROL");
    // The paint-test lines of each control the update pass walks, by entry number.
    auto paint_lines = [&](std::vector<std::string> lines) {
        std::vector<std::vector<std::string>> out;
        for (const std::string& l : lines) {
            if (l.compare(0, 18, "Updating controls ") == 0) out.emplace_back();
            else if (l.compare(0, 20, "WG-HWNDACTIVECONTROL") == 0) break;
            else if (!out.empty() && (l.compare(0, 16, "PAINT-FIELD-TEST") == 0 || l == invalidate))
                out.back().push_back(l);
        }
        return out;
    };
    const size_t controls = 15;

    // Field 6's colour set since the last display: that control alone.
    new_lines();
    int16_t colour = 0x1E;
    std::memcpy(f.items.panel1.data() + f.items.attribute_area + 5 * 5 + 1, &colour, 2);
    call(f, kActionDisplayReturn);
    std::vector<std::vector<std::string>> walked = paint_lines(new_lines());
    ASSERT_EQ(walked.size(), controls);
    for (size_t n = 0; n < controls; ++n) {
        if (n == 7 - 1)   // entry 7 carries field 6
            EXPECT_EQ(walked[n], (std::vector<std::string>{test, line("PAINT-FIELD-TEST (2)"), invalidate}));
        else
            EXPECT_EQ(walked[n], std::vector<std::string>{test}) << "entry " << n + 1;
    }

    // The same colour again: nothing to repaint.
    new_lines();
    call(f, kActionDisplayReturn);
    walked = paint_lines(new_lines());
    ASSERT_EQ(walked.size(), controls);
    for (size_t n = 0; n < controls; ++n) EXPECT_EQ(walked[n], std::vector<std::string>{test}) << "entry " << n + 1;

    // Without an attribute copy every control is repainted.
    qv::wm::Cell& c = cell(2);
    ASSERT_EQ(c.window.get(), f.window());
    uint32_t copy = c.attribute_copy.get();
    c.attribute_copy.set(0);
    new_lines();
    call(f, kActionDisplayReturn);
    c.attribute_copy.set(copy);
    walked = paint_lines(new_lines());
    ASSERT_EQ(walked.size(), controls);
    for (size_t n = 0; n < controls; ++n)
        EXPECT_EQ(walked[n], (std::vector<std::string>{test, line("PAINT-FIELD-TEST (1)"), invalidate}))
            << "entry " << n + 1;
    call(f, kActionClose);
}

}  // namespace
}  // namespace qvtest
