// Property sheets and wizards through the panel call in this process: the
// sheet's flags and style, the start page, the page cells (taken, shared by
// two sheets, freed, refused when they would run out), a wizard's buttons
// and page states page by page, the sheet's buttons as events (OK while
// typing, Apply, Cancel, the close box, Finish), and the pre-create callback
// on both template layouts.
#include <chrono>
#include <cstring>
#include <deque>
#include <fstream>
#include <future>
#include <map>
#include <thread>

#include "qvplat/controls.h"
#include "qvplat/memory.h"
#include "qvplat/ui_journal.h"
#include "qvplat/property_sheet.h"
#include "qvplat/registry.h"
#include "runtime/common/sheet_records.h"
#include "runtime/manager/property_sheets.h"
#include "runtime/panelwnd/panel_window.h"
#include "tests/manager/manager_fixture.h"
#include "tests/manager/wizard_panels.h"
#include "tests/support/cobol.h"
#include "tests/support/cobol_panels.h"

namespace qvtest {
namespace {

using namespace qv::panel;
namespace sheets = qv::wm::sheets;

class PropertySheetTest : public ManagerTest {
protected:
    void SetUp() override {
        ManagerTest::SetUp();
        std::memset(&qv::wm::page_cell_table(), 0, sizeof(qv::wm::PageCellTable));
        main_ = main_panel();
        call(main_, kActionDisplayReturn);
    }

    static void pump() {
        win::MSG msg{};
        for (int guard = 0; guard < 1000 && win::PeekMessageA(&msg, 0, 0, 0, 1) > 0; ++guard)
            win::DispatchMessageA(&msg);
    }
    static std::string states(Panel& p, int pages) {
        std::string s(reinterpret_cast<const char*>(p.items.panel1.data() + kPanel1PageStates), static_cast<size_t>(pages));
        for (char& c : s) c = c == 0 ? '.' : c;
        return s;
    }
    // Back, Next, Finish: "-" hidden, "x" shown but disabled, "B"/"N"/"F" usable.
    static std::string wizard_buttons(win::HWND sheet) {
        std::string out;
        const std::pair<int, char> buttons[] = {
            {win::IDC_SHEET_BACK, 'B'}, {win::IDC_SHEET_NEXT, 'N'}, {win::IDC_SHEET_FINISH, 'F'}};
        for (auto [id, letter] : buttons) {
            win::HWND b = win::GetDlgItem(sheet, id);
            out += !win::IsWindowVisible(b) ? '-' : win::IsWindowEnabled(b) ? letter : 'x';
        }
        return out;
    }
    static int cells_of_kind(unsigned char kind) {
        int n = 0;
        for (const qv::wm::Cell& c : qv::wm::page_cell_table().cells) n += c.window_kind == kind ? 1 : 0;
        return n;
    }

    Panel main_;
    // The test's sheets, kept until the window system is torn down: open
    // sheets read their items until their windows are destroyed.
    std::deque<Panel> kept_;
    Panel& keep(BuiltPanel items) { return kept_.emplace_back(Panel{std::move(items)}); }
};

TEST(PropertySheetRules, HeaderFlagsStyleAndPointSize) {
    struct FlagCase {
        int32_t stored;
        uint32_t flags;
        char style;
    };
    // Always modeless (the event loop serves the sheet), with the page array
    // and the callback, without the context-help flags.
    for (FlagCase c : {FlagCase{0, 0x508, 'P'}, FlagCase{0x20 | 0x2000000, 0x528, 'W'}, FlagCase{0x2000, 0x2508, 'W'},
                       FlagCase{0x400000, 0x400508, 'W'}, FlagCase{0x1000 | 0x80, 0x588, 'P'}}) {
        EXPECT_EQ(sheets::header_flags(c.stored), c.flags) << c.stored;
        EXPECT_EQ(sheets::sheet_style(c.stored), c.style) << c.stored;
    }
    EXPECT_EQ(sheets::point_size(16, 3, 96, 100), 9);    // 9.75 truncated
    EXPECT_EQ(sheets::point_size(16, 3, 0, 100), 9);     // no resolution: 96
    EXPECT_EQ(sheets::point_size(16, 3, 96, 125), 12);
}

TEST(PropertySheetRules, StartPageFromErrorActivationLocksAndFieldNumber) {
    struct Case {
        const char* name;
        std::string marks;     // first attribute byte of fields 1-3
        std::string fourth;    // fourth attribute byte of fields 1-3
        std::string locks;     // page states of pages 1-3
        int16_t field;         // Panel-1 field number
        int page;
        char marked;           // field 2's first byte afterwards
    };
    const Case cases[] = {
        {"error page wins", "C.E", "...", "...", 0, 3, '.'},
        {"error page locked", "C.E", "...", "..L", 0, 1, '.'},
        {"error field protected", "C.E", "..P", "...", 0, 1, '.'},
        {"error field invisible", ".CE", "..I", "...", 0, 2, 'C'},
        {"field number marks C", "...", "...", "...", 2, 2, 'C'},
        {"marked field's page locked", "...", "...", ".L.", 2, 1, 'C'},
        {"field number 0", "...", "...", "...", 0, 1, '.'},
        {"field number past the fields", "...", "...", "...", 4, 1, '.'},
    };
    for (const Case& c : cases) {
        BuiltPanel items = sheet_builder(0).build();
        for (int f = 0; f < 3; ++f) {
            unsigned char* a = items.panel1.data() + items.attribute_area + 5 * f;
            a[0] = c.marks[f] == '.' ? 0 : c.marks[f];
            a[3] = c.fourth[f] == '.' ? 0 : c.fourth[f];
            items.panel1[kPanel1PageStates + f] = c.locks[f] == '.' ? 0 : c.locks[f];
        }
        items.control_record().field.set(c.field);
        EXPECT_EQ(sheets::start_page(items.panel1, items.panel2), c.page) << c.name;
        unsigned char second = items.panel1[items.attribute_area + 5];
        EXPECT_EQ(second == 0 ? '.' : static_cast<char>(second), c.marked) << c.name;
    }
}

TEST_F(PropertySheetTest, AWizardSetsItsButtonsAndPageStatesAndFinishClosesIt) {
    Panel& wiz = keep(sheet_builder(win::PSH_WIZARD).build());
    call(wiz, kActionDisplayReturn);
    win::HWND sheet = wiz.window();
    ASSERT_TRUE(win::IsWindow(sheet)) << "stored flags without PSH_MODELESS still give a modeless sheet";
    pump();
    EXPECT_EQ(cell(2).window_kind, qv::wm::kind::kSheet);
    EXPECT_EQ(cell(2).page_flag.bytes[0], 'W');
    EXPECT_EQ(cells_of_kind(qv::wm::kind::kPage), 3);
    std::vector<std::string> seen;
    for (int step = 0; step < 3; ++step) {
        seen.push_back(states(wiz, 3) + " " + wizard_buttons(sheet));
        win::SendMessageA(sheet, win::PSM_PRESSBUTTON, win::PSBTN_NEXT, 0);
        pump();
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"A.. xN-", ".A. BN-", "..A B-F"}));
    // Page flags of 0 are written back as 9.
    EXPECT_EQ(get_at<int32_t>(wiz.items.panel2, static_cast<size_t>(wiz.items.header.page_flags.get())), 9);

    script("sheet finish\n");
    call(wiz, kActionDisplay);
    EXPECT_EQ(wiz.event(), kEventSheetOk) << "Finish closes the wizard and returns OK";
    EXPECT_FALSE(win::IsWindow(sheet));
    EXPECT_EQ(cells_of_kind(qv::wm::kind::kFree), qv::wm::kPageCellCount) << "the page cells are free again";

    // A second run takes the same page cells.
    Panel& again = keep(sheet_builder(win::PSH_WIZARD).build());
    call(again, kActionDisplayReturn);
    for (int n = 1; n <= 3; ++n) EXPECT_EQ(qv::wm::page_cell_table().cells[n - 1].window_kind, qv::wm::kind::kPage);
}

TEST_F(PropertySheetTest, SheetButtonsBecomeEventsOfTheSheet) {
    struct Case {
        const char* steps;
        int16_t event;
    };
    const Case cases[] = {
        // Apply is enabled by a change: a field typed into and left.
        {"text \"x\"\nkey Tab\nsheet apply\n", kEventSheetApply},
        {"sheet cancel\n", kEventSheetCancel},
        {"syscommand close\n", kEventClose},
    };
    for (const Case& c : cases) {
        Panel& sheet = keep(sheet_builder(0).build());
        script(c.steps);
        call(sheet, kActionDisplay);
        EXPECT_EQ(sheet.event(), c.event) << c.steps;
        call(sheet, kActionClose);
        EXPECT_EQ(cells_of_kind(qv::wm::kind::kFree), qv::wm::kPageCellCount) << c.steps;
    }
    EXPECT_TRUE(exhausted_.empty());
}

// The update of a shown sheet: the sheet turns to the page of the field in
// error (before the page of the field to activate), the last page clears the
// marks of every page, and HOT events come back through the pages after the
// purge; a private message for the sheet goes to its pages.
TEST_F(PropertySheetTest, AnUpdateTurnsToTheErrorPageAndTheLastPageClearsTheMarks) {
    Panel& sheet = keep(sheet_builder(0).build());
    call(sheet, kActionDisplayReturn);
    win::HWND window = sheet.window();
    auto current = [&] { return static_cast<win::HWND>(win::SendMessageA(window, win::PSM_GETCURRENTPAGEHWND, 0, 0)); };
    win::HWND first = current();
    ASSERT_NE(first, 0u);
    unsigned char* marks = sheet.items.panel1.data() + sheet.items.attribute_area;
    marks[0] = 'C';
    marks[2 * 5] = 'E';
    marks[2 * 5 + 4] = 'M';
    call(sheet, kActionDisplayReturn);
    pump();
    EXPECT_NE(current(), first);
    EXPECT_EQ(win::GetDlgCtrlID(win::GetDlgItem(current(), 103)), 103) << "page 3 holds the field in error";
    for (int f = 0; f < 3; ++f) {
        EXPECT_NE(marks[5 * f], 'E') << f;
        EXPECT_NE(marks[5 * f], 'C') << f;
        EXPECT_EQ(marks[5 * f + 4], 0) << f;
    }
    const std::vector<std::string> lines = read_lines(home_ / "Windows" / "EVENT.LOG");
    auto last_line_of = [&](const std::string& piece) {
        for (size_t i = lines.size(); i-- > 0;)
            if (lines[i].find(piece) != std::string::npos) return static_cast<int>(i);
        return -1;
    };
    EXPECT_GT(last_line_of("ENable Hot events via PSSM"), last_line_of("Update Window")) << "after the update and the purge";

    win::PostMessageA(window, 0x0624, 0, 0);
    script("text \"x\"\nkey Tab\nsheet apply\n");
    call(sheet, kActionDisplay);
    EXPECT_EQ(sheet.event(), kEventSheetApply);
    EXPECT_TRUE(logged("PROPSHEET - PSSM"));
}

TEST_F(PropertySheetTest, OkWhileTypingReadsTheEditFirst) {
    Panel& sheet = keep(sheet_builder(0).build());
    script("text \"Hello\"\nsheet ok\n");
    call(sheet, kActionDisplay);
    EXPECT_EQ(sheet.event(), kEventSheetOk);
    std::string value(reinterpret_cast<const char*>(sheet.items.panel4.data() + sheet.items.values[0]), 10);
    EXPECT_EQ(value, "Hello     ");
}

// The sheet's panel timer fires while the person types on its page, and the
// program answers each timer event with a Display: the words typed between
// the timer's seconds all reach the program with OK, on a sheet of two pages
// (both updated by each Display) as on a wizard.
TEST_F(PropertySheetTest, TypingOnAPageUnderTheProgramsTimerReachesItWhole) {
    struct Case {
        int32_t flags;
        int pages;
        const char* button;
    } cases[] = {{0, 2, "ok"}, {static_cast<int32_t>(win::PSH_WIZARD), 1, "finish"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        PanelBuilder b = sheet_builder(c.flags, c.pages, "TICK");
        b.timer('2', 1);
        Panel& sheet = keep(b.build());
        script(std::string("text \"ab \"\nwait 1000\ntext \"cd \"\nwait 1000\ntext \"ef\"\nsheet ") + c.button + "\n");
        std::vector<int16_t> events;
        do {
            call(sheet, kActionDisplay);
            events.push_back(sheet.event());
        } while (sheet.event() == kEventTimer && events.size() < 5);
        EXPECT_EQ(events, (std::vector<int16_t>{kEventTimer, kEventTimer, kEventSheetOk}));
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(sheet.items.panel4.data() + sheet.items.values[0]), 10),
                  "ab cd ef  ");
        if (sheet.window() != 0) call(sheet, kActionClose);
    }
}

// A changed field of a page enables the sheet's Apply button; when the
// sheet cannot be told (its window gone), the field is still read back and
// the run time does not keep asking.
TEST_F(PropertySheetTest, AChangedFieldEnablesApplyAndAGoneSheetIsNotAskedForever) {
    Panel& sheet = keep(sheet_builder(0).build());
    call(sheet, kActionDisplayReturn);
    win::HWND window = sheet.window();
    win::HWND apply = win::GetDlgItem(window, win::IDC_SHEET_APPLY);
    ASSERT_NE(apply, 0u);
    EXPECT_FALSE(win::IsWindowEnabled(apply));
    auto page = static_cast<win::HWND>(win::SendMessageA(window, win::PSM_GETCURRENTPAGEHWND, 0, 0));
    win::HWND edit = win::GetDlgItem(page, 101);
    ASSERT_NE(edit, 0u);
    auto type = [&](const char* text) {
        win::SetFocus(edit);
        script(std::string("text \"") + text + "\"\n");
        call(sheet, kActionDisplay);
        win::SetFocus(win::GetDlgItem(window, win::IDC_SHEET_TAB));   // the field is left
        pump();
        return std::string(reinterpret_cast<const char*>(sheet.items.panel4.data() + sheet.items.values[0]), 2);
    };
    EXPECT_EQ(type("Hi"), "Hi");
    EXPECT_TRUE(win::IsWindowEnabled(apply)) << "PSM_CHANGED reached the sheet";
    qv::wm::Cell& cell = qv::wm::page_cell_table().cells[0];
    win::HWND owner = cell.owner_window.get();
    const win::HWND gone = 0x7FFF0001;
    ASSERT_EQ(win::PostMessageA(gone, win::WM_USER, 0, 0), 0) << "no window takes a post";
    cell.owner_window.set(gone);
    EXPECT_EQ(type("Yo"), "Yo");
    cell.owner_window.set(owner);
}

// A sheet the program displays again after OK without closing it: its tabs
// turn its pages (the page left is hidden) and each of its buttons, Enter and
// the close box give their event again (Apply after a change to a page, as
// only then is it enabled).
TEST_F(PropertySheetTest, ASheetDisplayedAgainAfterOkCanBeFinished) {
    struct Case {
        const char* steps;
        int16_t event;
    };
    const Case cases[] = {
        {"sheet ok\n", kEventSheetOk},
        {"key enter\n", kEventSheetOk},
        {"key Tab\ntext \"x\"\nkey Tab\nsheet apply\n", kEventSheetApply},
        {"sheet cancel\n", kEventSheetCancel},
        {"syscommand close\n", kEventClose},
    };
    for (const Case& c : cases) {
        Panel& sheet = keep(sheet_builder(0).build());
        script("sheet ok\n");
        call(sheet, kActionDisplay);
        ASSERT_EQ(sheet.event(), kEventSheetOk) << c.steps;
        script(std::string("tab 1\n") + c.steps);
        call(sheet, kActionDisplay);
        EXPECT_EQ(sheet.event(), c.event) << c.steps;
        EXPECT_TRUE(exhausted_.empty()) << c.steps;
        exhausted_.clear();
        call(sheet, kActionClose);
    }
}

// After OK the sheet shown again turns its pages: the page left is hidden.
TEST_F(PropertySheetTest, ATabOfASheetDisplayedAgainShowsOnlyItsPage) {
    Panel& sheet = keep(sheet_builder(0).build());
    script("sheet ok\n");
    call(sheet, kActionDisplay);
    ASSERT_EQ(sheet.event(), kEventSheetOk);
    win::HWND window = sheet.window();
    script("tab 1\nkey Tab\ntext \"x\"\nkey Tab\nsheet apply\n");
    call(sheet, kActionDisplay);
    EXPECT_EQ(sheet.event(), kEventSheetApply);
    auto page = static_cast<win::HWND>(win::SendMessageA(window, win::PSM_GETCURRENTPAGEHWND, 0, 0));
    ASSERT_NE(page, 0u) << "the sheet in use again has a current page";
    EXPECT_EQ(win::GetDlgCtrlID(win::GetDlgItem(page, 102)), 102) << "page 2 is current";
    int shown = 0;
    for (win::HWND c = win::GetWindow(window, win::GW_CHILD); c; c = win::GetWindow(c, win::GW_HWNDNEXT))
        if (win::GetDlgItem(c, 101) || win::GetDlgItem(c, 102) || win::GetDlgItem(c, 103))
            shown += win::IsWindowVisible(c) ? 1 : 0;
    EXPECT_EQ(shown, 1) << "only the current page shows";
    EXPECT_TRUE(exhausted_.empty());
}

// A page whose flags ask for no title of its own shows the sheet's caption,
// which the page template carries: every character of it arrives whole.
TEST_F(PropertySheetTest, APageWithoutItsOwnTitleShowsTheCaptionByteForByte) {
    const std::string caption = "Grüße € – 名前 \"Ö\"";
    PanelBuilder b = sheet_builder(0);
    b.title({caption});
    BuiltPanel items = b.build();
    put_at<int32_t>(items.panel2, static_cast<size_t>(items.header.page_flags.get()), win::PSP_DLGINDIRECT);
    Panel& sheet = keep(std::move(items));
    call(sheet, kActionDisplayReturn);
    win::HWND window = sheet.window();
    ASSERT_NE(window, 0u);
    char text[256] = {};
    win::GetWindowTextA(window, text, sizeof text);
    EXPECT_EQ(std::string(text), caption) << "the sheet's own caption";
    auto page = static_cast<win::HWND>(win::SendMessageA(window, win::PSM_GETCURRENTPAGEHWND, 0, 0));
    ASSERT_NE(page, 0u);
    win::GetWindowTextA(page, text, sizeof text);
    EXPECT_EQ(std::string(text), caption) << "the page template's caption";
}

TEST_F(PropertySheetTest, OkOnALockedPageStillGivesTheEvent) {
    Panel& sheet = keep(sheet_builder(0).build());
    sheet.items.panel1[kPanel1PageStates] = 'L';
    script("sheet ok\n");
    call(sheet, kActionDisplay);
    EXPECT_EQ(sheet.event(), kEventSheetOk);
    EXPECT_EQ(states(sheet, 3), "L..");
}

TEST_F(PropertySheetTest, OkIsWithheldWhileAFieldValueStandsRefused) {
    Panel& sheet = keep(sheet_builder(0).build());
    call(sheet, kActionDisplayReturn);
    win::HWND window = sheet.window();
    qv::wm::Cell& page = qv::wm::page_cell_table().cells[0];
    page.validation_error.set(0x1234);
    win::SendMessageA(window, win::PSM_PRESSBUTTON, win::PSBTN_OK, 0);
    pump();
    EXPECT_EQ(global().pending.message.get(), 0u) << "no event while the value stands refused";
    EXPECT_NE(win::SendMessageA(window, win::PSM_GETCURRENTPAGEHWND, 0, 0), 0) << "the sheet stays open";
    page.validation_error.set(0);
    win::SendMessageA(window, win::PSM_PRESSBUTTON, win::PSBTN_OK, 0);
    EXPECT_EQ(global().pending.event.get(), kEventSheetOk);
    EXPECT_EQ(global().pending.window.get(), window) << "a page's event names the sheet";
    EXPECT_EQ(global().pending.cell.get(), 2);
}

TEST_F(PropertySheetTest, ActivationAndDeactivationOfTheSheet) {
    Panel& sheet = keep(sheet_builder(0).build());
    call(sheet, kActionDisplayReturn);
    win::HWND window = sheet.window();
    std::memset(&global().pending, 0, sizeof global().pending);
    QV_20M(window, 0x0086, 1, 0);  // WM_NCACTIVATE: active
    EXPECT_EQ(sheet.event(), kEventNull);
    EXPECT_EQ(global().focus_panel.view(), "WIZ     ");
    EXPECT_EQ(global().pending.message.get(), 0u) << "activation records no event";
    QV_20M(window, 0x0086, 0, 0);  // inactive: the focus event
    EXPECT_EQ(global().pending.event.get(), kEventFocus);
    EXPECT_EQ(global().pending.event_type.get(), qv::wm::kTypeInternal);
    EXPECT_EQ(global().pending.cell.get(), 2);
    global().pending.event.set(77);
    QV_20M(window, 0x0086, 0, 0);  // a pending event stays
    EXPECT_EQ(global().pending.event.get(), 77);

    // A cancelled sheet's cell: neither activation nor deactivation does anything.
    std::memset(&global().pending, 0, sizeof global().pending);
    qv::wm::Cell& c = cell(2);
    ASSERT_EQ(c.window.get(), window);
    c.hot_state.set("C");
    sheet.control().event.set(55);
    QV_20M(window, 0x0086, 1, 0);
    QV_20M(window, 0x0086, 0, 0);
    EXPECT_EQ(sheet.event(), 55);
    EXPECT_EQ(global().pending.message.get(), 0u);
    c.hot_state.set(" ");
}

TEST_F(PropertySheetTest, ASheetsPlacementIsSavedAndUsedOnlyWithItsExactSize) {
    global().registry_key_state.set("Y");
    std::memcpy(global().registry_key.bytes, "Software\\Tests\0", 16);
    auto show = [&]() -> Panel& {
        PanelBuilder b = sheet_builder(0, 2, "PLACED");
        b.flags(kFlagSavePlacement);
        Panel& p = keep(b.build());
        call(p, kActionDisplayReturn);
        return p;
    };
    auto left_top = [](win::HWND w) {
        win::RECT r{};
        win::GetWindowRect(w, &r);
        return std::make_pair(r.left.get(), r.top.get());
    };
    Panel& first = show();
    win::HWND sheet = first.window();
    win::SetWindowPos(sheet, 0, 120, 70, 0, 0, 0x0001 | 0x0004);
    win::SendMessageA(sheet, 0x0232, 0, 0);  // WM_EXITSIZEMOVE
    call(first, kActionClose);
    Panel& second = show();
    EXPECT_EQ(left_top(second.window()), std::make_pair(120, 70));
    call(second, kActionClose);

    // A value of another size is not a placement.
    uint32_t key = 0;
    ASSERT_EQ(win::RegOpenKeyExA(win::HKEY_CURRENT_USER, "Software\\Tests\\Tavolin\\Saved State", 0, 0x3F, &key), 0);
    unsigned char longer[52] = {};
    win::RegSetValueExA(key, "PLACED", 0, win::REG_BINARY, longer, sizeof longer);
    win::RegCloseKey(key);
    Panel& third = show();
    EXPECT_NE(left_top(third.window()), std::make_pair(0, 0));
    EXPECT_NE(left_top(third.window()), std::make_pair(120, 70));
}

// The value is written only when the switch and the panel's option ask for
// it and the placement differs from the one in the sheet's cell; it is named
// after the whole panel name without its trailing blanks.
TEST_F(PropertySheetTest, AMoveWritesThePlacementOnlyWhenAskedAndChanged) {
    std::memcpy(global().registry_key.bytes, "Software\\Tests\0", 16);
    auto read = [](const char* name) {
        uint32_t key = 0, type = 0, length = 64;
        unsigned char value[64];
        if (win::RegOpenKeyExA(win::HKEY_CURRENT_USER, "Software\\Tests\\Tavolin\\Saved State", 0, 1, &key) != 0)
            return false;
        bool found = win::RegQueryValueExA(key, name, nullptr, &type, value, &length) == 0;
        win::RegCloseKey(key);
        return found;
    };
    struct Case {
        const char* what;
        char switch_state;
        bool option;
        bool same_as_cell;
        bool written;
    };
    const Case cases[] = {
        {"switch not Y", 'K', true, false, false},
        {"option bit clear", 'Y', false, false, false},
        {"the placement the cell holds", 'Y', true, true, false},
        {"a new placement", 'Y', true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        global().registry_key_state.bytes[0] = static_cast<unsigned char>(c.switch_state);
        PanelBuilder b = sheet_builder(0, 2, "MY WIZ");
        if (c.option) b.flags(kFlagSavePlacement);
        Panel& p = keep(b.build());
        call(p, kActionDisplayReturn);
        win::HWND sheet = p.window();
        int number = 1;
        while (number < qv::wm::kCellCount && cell(number).window.get() != sheet) ++number;
        qv::wm::Cell& sheet_cell = cell(number);
        ASSERT_EQ(sheet_cell.window.get(), sheet);
        win::SetWindowPos(sheet, 0, 140, 60, 0, 0, 0x0001 | 0x0004);
        if (c.same_as_cell) {
            win::WINDOWPLACEMENT now{};
            now.length.set(44);
            win::GetWindowPlacement(sheet, &now);
            std::memcpy(sheet_cell.placement, &now, 44);
        }
        sheet_cell.placement_mark.set(" ");
        win::SendMessageA(sheet, 0x0232, 0, 0);  // WM_EXITSIZEMOVE
        EXPECT_EQ(read("MY WIZ"), c.written);
        EXPECT_FALSE(read("MY"));
        EXPECT_EQ(sheet_cell.placement_mark.bytes[0], c.switch_state == 'Y' && c.option ? 'Y' : ' ');
        call(p, kActionClose);
    }
}

TEST_F(PropertySheetTest, PageCellsOfTwoSheetsAndTheirRelease) {
    Panel& first = keep(sheet_builder(0, 3, "ONE", 1).build());
    Panel& second = keep(sheet_builder(0, 2, "TWO", 2).build());
    call(first, kActionDisplayReturn);
    call(second, kActionDisplayReturn);
    const qv::wm::PageCellTable& t = qv::wm::page_cell_table();
    for (int n = 1; n <= 5; ++n)
        EXPECT_EQ(t.cells[n - 1].owner_window.get(), n <= 3 ? first.window() : second.window()) << n;
    EXPECT_EQ(t.cells[3].page_number.get(), 1);
    // QV_PSSM for a sheet no slot holds sends nothing; QV_PSCL of 0 frees nothing.
    uint32_t request[4] = {0x7777, qv::wm::WM_USER_PANEL_UPDATE, 0, 0};
    QV_PSSM(request);
    uint32_t none = 0;
    QV_PSCL(&none);
    EXPECT_EQ(cells_of_kind(qv::wm::kind::kPage), 5);
    uint32_t two = second.window();
    QV_PSCL(&two);
    EXPECT_EQ(cells_of_kind(qv::wm::kind::kPage), 3);
    EXPECT_EQ(t.cells[3].window_kind, qv::wm::kind::kFree);
    EXPECT_EQ(t.cells[3].hot_state.bytes[0], 'I');
}

TEST_F(PropertySheetTest, RefusedSheetsReserveNothing) {
    struct Case {
        const char* name;
        int pages;
        int taken;          // page cells already in use
        bool editor;        // a type-10 sheet whose procedures are not the run time's
    };
    const Case cases[] = {
        {"no pages", 0, 0, false},
        {"more pages than cells", 201, 0, false},
        {"more pages than free cells", 3, 198, false},
        {"editor sheet with foreign procedures", 2, 0, true},
    };
    for (const Case& c : cases) {
        std::memset(&qv::wm::page_cell_table(), 0, sizeof(qv::wm::PageCellTable));
        for (int n = 1; n <= c.taken; ++n) {
            qv::wm::page_cell_table().cells[n - 1].window_kind = qv::wm::kind::kPage;
            qv::wm::page_cell_table().cells[n - 1].owner_window.set(0x5555);
        }
        PanelBuilder b = sheet_builder(0, std::min(c.pages, 3));
        BuiltPanel items = b.build();
        put_at<int16_t>(items.panel2, offsetof(Panel2Header, page_count), static_cast<int16_t>(c.pages));
        if (c.editor) {
            put_at<int16_t>(items.panel2, offsetof(Panel2Header, panel_type), kPanelEditorSheet);
            for (size_t at : {36u, 40u, 44u}) put_at<uint32_t>(items.panel4, at, 0x41414141);
        }
        Panel& sheet = keep(items);
        size_t boxes = qvplat::read_box_journal().size();
        call(sheet, kActionDisplayReturn);
        EXPECT_EQ(sheet.control().window.get(), 0) << c.name;
        EXPECT_EQ(cells_of_kind(qv::wm::kind::kReserved), 0) << c.name;
        EXPECT_EQ(cells_of_kind(qv::wm::kind::kPage), c.taken) << c.name;
        EXPECT_EQ(qvplat::read_box_journal().size(), boxes + 1) << c.name;
    }
}

TEST(PropertySheetCallback, TakesTheVisibleStyleOffBothTemplateLayouts) {
    for (bool extended : {false, true}) {
        win::HANDLE block = win::GlobalAlloc(win::GMEM_ZEROINIT, 64);
        auto* t = static_cast<unsigned char*>(qvplat::address_pointer(win::GlobalLock(block)));
        uint32_t style = 0x10000000 | 0x00C00000 | 0x80000000, ex_style = 0x10000;
        size_t style_at = extended ? 12 : 0, ex_at = extended ? 8 : 4;
        if (extended) {
            t[0] = 1;
            t[2] = t[3] = 0xFF;
        }
        std::memcpy(t + style_at, &style, 4);
        std::memcpy(t + ex_at, &ex_style, 4);
        EXPECT_EQ(QV_20MC(0, win::PSCB_PRECREATE, static_cast<win::LPARAM>(win::GlobalLock(block))), 0);
        uint32_t after, ex_after;
        std::memcpy(&after, t + style_at, 4);
        std::memcpy(&ex_after, t + ex_at, 4);
        EXPECT_EQ(after, style & ~0x10000000u) << extended;
        EXPECT_EQ(ex_after, ex_style) << extended;
        EXPECT_EQ(QV_20MC(1, win::PSCB_INITIALIZED, 0), 0);
        win::GlobalFree(block);
    }
}

// A program compiled by cobc runs a three-page wizard (Next, Next, Finish)
// and a property sheet (OK while typing, Cancel, the close box), printing
// each event with the page states and the typed value.


// A COBOL program that displays its property sheet again after each event,
// closing it only at the end: OK, a tab and Apply, Enter, Cancel each give
// their event to the next Display.
TEST(PropertySheetCobol, ASheetDisplayedAgainWithoutClosingGivesEachEvent) {
    TempDir work, home;
    write_wizard_panels(work / "panels.bin");
    const std::string source = R"(       IDENTIFICATION DIVISION.
       PROGRAM-ID. SHTAGAIN.
)" + qvtest::panels_file() + R"(       WORKING-STORAGE SECTION.
)" + qvtest::panel_items("MAIN") + R"(       01  SKIPPED                   PIC X(4096).
)" + qvtest::panel_items("SHT") + R"(       01  SHOWN                     PIC -(4)9.
       01  SHOWN-COUNT               PIC 9 VALUE 0.
       PROCEDURE DIVISION.
           OPEN INPUT PANELS
)" + qvtest::read_panel("MAIN") + R"(           PERFORM 4 TIMES
               READ PANELS INTO SKIPPED
           END-PERFORM
)" + qvtest::read_panel("SHT") + R"(           CLOSE PANELS
           MOVE 1 TO MAIN-ACTION
           CALL "QV32" USING MAIN-1 MAIN-2 MAIN-3 MAIN-4
           PERFORM UNTIL SHOWN-COUNT = 4
               MOVE 0 TO SHT-ACTION
               CALL "QV32" USING SHT-1 SHT-2 SHT-3 SHT-4
               MOVE SHT-EVENT TO SHOWN
               DISPLAY "SHEET " SHOWN
               ADD 1 TO SHOWN-COUNT
           END-PERFORM
           MOVE 2 TO SHT-ACTION
           CALL "QV32" USING SHT-1 SHT-2 SHT-3 SHT-4
           MOVE 2 TO MAIN-ACTION
           CALL "QV32" USING MAIN-1 MAIN-2 MAIN-3 MAIN-4
           STOP RUN.
)";
    std::filesystem::path program = build_cobol(work.path(), "shtagain", source, {"qv32"});
    ASSERT_FALSE(program.empty());
    std::filesystem::create_directories(home / "script");
    write_file(home / "script" / "input", "sheet ok\ntab 1\nkey Tab\ntext \"x\"\nkey Tab\nsheet apply\nkey enter\nsheet cancel\n");
    RunResult r = run({program.string()}, {{"QV_HOME", home.path().string()}, {"QV_HEADLESS", "1"}}, work.path());
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    EXPECT_EQ(r.out, "SHEET  8020\nSHEET  8022\nSHEET  8020\nSHEET  8021\n") << r.err;
}

TEST(PropertySheetCobol, AWizardAndASheetDrivenByTheScript) {
    // examples/wizard: the program, its script and its panels.
    TempDir work, home;
    const std::filesystem::path example = std::filesystem::path(QV_SOURCE_DIR) / "examples" / "wizard";
    write_wizard_panels(work / "panels.bin");
    ASSERT_EQ(sheet_builder(0, 3, "SHT", 2).build().values[0] + 1, kSheetFirstValue);
    std::filesystem::path program = build_cobol(work.path(), "wizrun", read_file(example / "wizard.cob"), {"qv32"});
    ASSERT_FALSE(program.empty());
    std::filesystem::create_directories(home / "script");
    std::filesystem::copy_file(example / "input", home / "script" / "input");
    RunResult r = run({program.string()},
                      {{"QV_HOME", home.path().string()}, {"QV", "\x01"}, {"QV_20P00", "1F"}, {"QV_20M", "1"},
                       {"QV_HEADLESS", "1"}},
                      work.path());
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("WIZARD  8020 STATES ..A"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("SHEET  8020 VALUE Hello     |"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("SHEET  8021"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("SHEET  8003"), std::string::npos) << r.out;

    // Each page's snapshot differs (title, page and buttons), and the Finish
    // button shows only once the third page is active.
    std::string page1 = read_file(home / "snapshots" / "page1.png"), page3 = read_file(home / "snapshots" / "page3.png");
    EXPECT_FALSE(page1.empty());
    EXPECT_NE(page1, read_file(home / "snapshots" / "page2.png"));
    EXPECT_NE(page1, page3);
    std::vector<std::string> journal = read_lines(home / "journal" / "ui.log");
    size_t second_next = 0, finish_shown = 0;
    for (size_t k = 0; k < journal.size(); ++k) {
        if (journal[k].find("PSN_WIZNEXT\t1") != std::string::npos) second_next = k;
        if (finish_shown == 0 && journal[k].find("\tshow\t") != std::string::npos &&
            journal[k].find("Finish") != std::string::npos)
            finish_shown = k;
    }
    EXPECT_GT(second_next, 0u);
    EXPECT_GT(finish_shown, second_next);
    std::string log = read_file(home / "Windows" / "EVENT.LOG");
    EXPECT_NE(log.find("Posting event(10)"), std::string::npos);
    EXPECT_NE(log.find("PSN_SETACTIVE"), std::string::npos);
    // The sheet procedure and its callback trace under one record: the
    // template before creation, the cell lookup through the current page.
    EXPECT_NE(log.find("Creating the PS    (Style/StyleEx)"), std::string::npos);
    EXPECT_NE(log.find("Current Page hWnd is:"), std::string::npos);
}

// examples/wizard as a single-copy program (MAIN's Panel-4 asks for one
// running copy): a second copy started while the wizard waits, and again
// while the first sheet waits, is refused (event 8010) and brings the first
// copy back to the front, where the wizard or the sheet is active again: the
// Cancel that follows reaches it, as without a second copy, and the program
// gets 8021 each time, not the focus event of the deactivation.
TEST(PropertySheetCobol, ASecondCopyLeavesTheWizardAndTheSheetActive) {
    TempDir work, home;
    const std::filesystem::path example = std::filesystem::path(QV_SOURCE_DIR) / "examples" / "wizard";
    write_wizard_panels(work / "panels.bin");
    {
        std::fstream panels(work / "panels.bin", std::ios::in | std::ios::out | std::ios::binary);
        panels.seekp(3 * 4096 + 4);
        panels.put('N');
        ASSERT_TRUE(panels.good());
    }
    std::filesystem::path program = build_cobol(work.path(), "wizrun", read_file(example / "wizard.cob"), {"qv32"});
    ASSERT_FALSE(program.empty());
    // The script holds each wait until the second copy has been refused.
    const std::filesystem::path on_wizard = work / "wizard-go", on_sheet = work / "sheet-go";
    std::filesystem::create_directories(home / "script");
    write_file(home / "script" / "input", "waitfile " + on_wizard.string() + "\nsheet cancel\nwaitfile " +
                                              on_sheet.string() + "\nsheet cancel\nsheet cancel\nsheet cancel\n");
    const std::map<std::string, std::string> env = {{"QV_HOME", home.path().string()}, {"QV_HEADLESS", "1"}};
    auto first = std::async(std::launch::async, [&] { return run({program.string()}, env, work.path()); });
    const auto second_copy_once_waiting = [&](const std::filesystem::path& go) {
        const std::string waiting = "\tinput\twaitfile " + go.string();
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        const std::filesystem::path journal = home / "journal" / "ui.log";
        while (!(std::filesystem::exists(journal) && read_file(journal).find(waiting) != std::string::npos) &&
               std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const RunResult second = run({program.string()}, env, work.path());
        EXPECT_EQ(second.out, "WIZARD  8010 STATES ...\n") << second.err;
        write_file(go, "");
    };
    second_copy_once_waiting(on_wizard);
    second_copy_once_waiting(on_sheet);
    ASSERT_EQ(first.wait_for(std::chrono::seconds(60)), std::future_status::ready);
    const RunResult r = first.get();
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    EXPECT_EQ(r.out, "WIZARD  8021 STATES A..\nSHEET  8021 VALUE           |\nSHEET  8021 VALUE           |\n"
                     "SHEET  8021 VALUE           |\n");
}

}  // namespace
}  // namespace qvtest

namespace qvtest {
namespace {

// A Display of an editor property sheet selects the page whose page state is
// "A" (and traces it); with none, the first page.
TEST_F(ManagerTest, ADisplayOfAnEditorSheetSelectsItsActivePage) {
    for (int marked : {0, 2}) {
        SCOPED_TRACE(marked);
        TearDown();
        SetUp();
        PanelBuilder d("DESK", kPanelMdiMain);
        d.title({"Desk"}).window(0, 0, 640, 480);
        Panel desk{d.build()};
        BuiltPanel items = sheet_builder(0, 3, "EDS").build();
        put_at<int16_t>(items.panel2, offsetof(Panel2Header, panel_type), kPanelEditorSheet);
        put_at<uint32_t>(items.panel4, 36, qvplat::procedure_token(&qv::frames::sheet_window_procedure));
        put_at<uint32_t>(items.panel4, 40, qvplat::procedure_token(&qv::frames::sheet_callback));
        put_at<uint32_t>(items.panel4, 44, qvplat::procedure_token(&qv::panelwnd::page_procedure));
        items.control_record().window_width.set(300);
        items.control_record().window_height.set(200);
        Panel sheet{std::move(items)};
        call(desk, kActionDisplayReturn);
        call(sheet, kActionDisplayReturn);
        ASSERT_NE(sheet.control().window.get(), 0);
        ASSERT_EQ(cell(2).window_kind, qv::wm::kind::kEditorSheet);
        win::HWND first_page = static_cast<win::HWND>(win::SendMessageA(sheet.window(), win::PSM_GETCURRENTPAGEHWND, 0, 0));
        std::fill_n(sheet.items.panel1.begin() + kPanel1PageStates, 3, ' ');
        if (marked != 0) sheet.items.panel1[kPanel1PageStates + marked - 1] = 'A';
        call(sheet, kActionDisplay);
        win::HWND shown = static_cast<win::HWND>(win::SendMessageA(sheet.window(), win::PSM_GETCURRENTPAGEHWND, 0, 0));
        EXPECT_EQ(logged("Active page:"), marked != 0);
        EXPECT_EQ(shown != first_page, marked != 0);
        call(sheet, kActionClose);
        call(desk, kActionClose);
    }
}

}  // namespace
}  // namespace qvtest

namespace qvtest {
namespace {

// Action 20 shows a wizard as a plain property sheet: the wizard bits go from
// the definition in use, which for a plain definition is the application's
// own item; a packed one keeps its item and loses them in the copy.
TEST_F(PropertySheetTest, AWizardShownAsASheetLosesItsWizardBits) {
    for (bool packed : {false, true}) {
        SCOPED_TRACE(packed ? "packed" : "plain");
        TearDown();
        SetUp();
        const int32_t flags = win::PSH_WIZARD | 0x1000;
        Panel& wiz = keep(sheet_builder(flags).build({.packed = packed}));
        const std::vector<unsigned char> before = wiz.items.panel2;
        call(wiz, kActionWizardAsSheet);
        ASSERT_TRUE(win::IsWindow(wiz.window()));
        EXPECT_NE(cell(2).page_flag.bytes[0], 'W') << "shown as a property sheet";
        if (packed) {
            EXPECT_EQ(wiz.items.panel2, before) << "the application's packed item is not touched";
        } else {
            EXPECT_EQ(get_at<int32_t>(wiz.items.panel2, 226), 0);
        }
        call(wiz, kActionClose);
    }
}

}  // namespace
}  // namespace qvtest
