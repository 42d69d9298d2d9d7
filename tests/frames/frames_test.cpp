// The frames' rules as tables, and the frame windows driven through the panel
// call in this process.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "qvplat/common_controls.h"
#include "qvplat/menu.h"
#include "qvplat/message_box.h"
#include "qvplat/registry.h"
#include "qvplat/window.h"
#include "runtime/frames/frame.h"
#include "runtime/frames/scrolling.h"
#include "tests/manager/manager_fixture.h"

// The frames' rules as tables: the scroll arithmetic of the base and image
// windows, message-box styles and answers, notification names.
namespace qv::frames {
namespace {

// A bar takes 16 from the view, so the view is also judged with that strip given back. At 784x584
// both bars go off, since 784 + 16 = 800 and 584 + 16 = 600. At 184x150 the width would reach 200,
// but 150 + 16 stays short of 300; the vertical bar is needed, so the width never gets its strip
// back and both bars stay.
TEST(FrameScrollTables, BarsAreOffWhenTheContentFitsOrABarWouldMakeItFit) {
    struct Case {
        ScrollSizes s;
        bool vertical_off, horizontal_off;
    };
    for (const Case& c : {
             Case{{600, 400, 800, 600, 16, 16}, false, false},
             Case{{784, 584, 800, 600, 16, 16}, true, true},    // both bars shown: both go off
             Case{{800, 584, 800, 600, 16, 16}, true, true},    // a horizontal bar shown
             Case{{800, 600, 800, 600, 16, 16}, true, true},
             Case{{500, 700, 800, 600, 16, 16}, true, false},
             Case{{184, 150, 200, 300, 16, 16}, false, false},
             Case{{184, 300, 200, 300, 16, 16}, true, true},
         }) {
        SCOPED_TRACE(testing::Message() << c.s.view_width << "x" << c.s.view_height);
        EXPECT_EQ(vertical_off(c.s), c.vertical_off);
        EXPECT_EQ(horizontal_off(c.s), c.horizontal_off);
    }
}

// The two functions are tested as a pair: scroll_step turns a request into an unclamped step, and
// apply_step moves the position, holds it in the range and returns how far the content shifts,
// which is the old position minus the new. From 190 of 200, a page of 20 would reach 210; the
// position stops at 200 and the shift is -10.
TEST(FrameScrollTables, RequestsStepLinesPagesAndThumbsWithinTheRange) {
    struct Case {
        int16_t request, thumb;
        Axis before;
        int32_t step, d;
        int32_t after;
    };
    for (const Case& c : {
             Case{1, 0, {200, 0}, 1, -1, 1},          // line down
             Case{0, 0, {200, 0}, -1, 0, 0},          // line up at 0: nothing
             Case{1, 0, {200, 200}, 1, 0, 200},       // line down at the maximum: nothing
             Case{3, 0, {25, 0}, 2, -2, 2},           // page = a tenth of the range
             Case{2, 0, {25, 10}, -2, 2, 8},
             Case{3, 0, {9, 0}, 0, 0, 0},             // a page of 0
             Case{4, 150, {200, 40}, 110, -110, 150}, // thumb released
             Case{5, 200, {200, 40}, 160, -160, 200}, // thumb tracked to the end
             Case{2, 0, {200, 5}, -20, 5, 0},         // page up past 0 comes back by the position
             Case{3, 0, {200, 190}, 20, -10, 200},    // page down past the end stops there
             Case{8, 0, {200, 40}, 0, 0, 40},         // SB_ENDSCROLL
         }) {
        SCOPED_TRACE(testing::Message() << "request " << c.request << " at " << c.before.position);
        // The axis is copied because apply_step changes it in place. The step has to be computed
        // first, since a thumb request is the thumb's place less the old position: 150 - 40 gives
        // 110.
        Axis a = c.before;
        int32_t step = scroll_step(c.request, c.thumb, a);
        EXPECT_EQ(step, c.step);
        EXPECT_EQ(apply_step(a, step), c.d);
        EXPECT_EQ(a.position, c.after);
    }
}

// The return value is the distance the content has to come back, here 180 - 100 = 80. A position
// below zero is also put right, but reported as 0 rather than 3, so the caller learns of no shift
// in that case.
TEST(FrameScrollTables, AShrunkRangeBringsThePositionBack) {
    Axis a{100, 180};
    EXPECT_EQ(clamp_to_maximum(a), 80);
    EXPECT_EQ(a.position, 100);
    Axis b{100, -3};
    EXPECT_EQ(clamp_to_maximum(b), 0);
    EXPECT_EQ(b.position, 0);
}

// The first digit picks the icon and the second the buttons, each on its own. An unknown icon
// digit such as 7 gives no icon, and an unknown button digit such as 9 falls back to a plain OK
// box.
TEST(FrameBoxTables, StylesAndAnswers) {
    EXPECT_EQ(box_style('3', '5'), win::MB_ICONSTOP | win::MB_YESNOCANCEL);
    EXPECT_EQ(box_style('1', '9'), win::MB_ICONEXCLAMATION | win::MB_OK);
    EXPECT_EQ(box_style('7', '2'), win::MB_OKCANCEL) << "no icon";
    EXPECT_EQ(box_style('2', '7'), win::MB_ICONQUESTION | win::MB_ABORTRETRYIGNORE);
    EXPECT_EQ(box_style('0', '3'), win::MB_ICONINFORMATION | win::MB_RETRYCANCEL);
    // The index is the button number Windows returns, from 1 for OK to 7 for No. The entries at
    // both ends lie outside that range and must give event 0, which stands for no event.
    const int16_t events[] = {0, 8055, 8051, 8050, 8056, 8053, 8058, 8054, 0};
    for (int answer = 0; answer <= 8; ++answer) EXPECT_EQ(box_answer_event(answer), events[answer]) << answer;
}

// Codes -325 and -305 are the wide and ANSI forms of one header notification and share a name.
// Codes without a name, such as -9 and 2000, give NM_OTHER. The name for -99 is expected with a
// hyphen where the others have an underscore, so the comparison depends on that exact spelling.
TEST(FrameNotifyNames, HalvingFindsTheNamesAndTheSharedCodes) {
    EXPECT_EQ(notification_name(-520), "TTN_NEEDTEXT");
    EXPECT_EQ(notification_name(-325), "HDN_DIVIDERDBLCLICK");
    EXPECT_EQ(notification_name(-305), "HDN_DIVIDERDBLCLICK");
    EXPECT_EQ(notification_name(-99), "NM-LAST");
    EXPECT_EQ(notification_name(-297), "PSN_LAST");
    EXPECT_EQ(notification_name(-549), "TTN_LAST");
    EXPECT_EQ(notification_name(1538), "EN_VSCROLL");
    EXPECT_EQ(notification_name(0), "NM_FIRST");
    EXPECT_EQ(notification_name(-9), "NM_OTHER");
    EXPECT_EQ(notification_name(2000), "NM_OTHER");
}

}  // namespace
}  // namespace qv::frames

// The frame windows driven through the panel call in this process: the main
// window's menus, message boxes, status bar and saved state, the MDI frame's
// toolbar, MDI commands and closing, the base window's scrolling and the
// image window.
namespace qvtest {
namespace {

using namespace qv::panel;

// These are the bit values of the Windows menu flags, so they can be masked directly against the
// flags a menu item reports.
constexpr uint32_t kMfGrayed = 0x1, kMfChecked = 0x8, kMfPopup = 0x10, kMfSeparator = 0x800;

// What the frames sent the status bar, recorded by a procedure put in front
// of the bar's own.
struct StatusRecord {
    std::vector<int32_t> edges;
    std::vector<std::pair<int, std::string>> texts;
    // The procedure that was in place before the recorder; each message is passed on to it.
    win::WNDPROC previous = 0;
};
// A window procedure has no parameter for a test's own data, so the record has to be reachable
// from a plain function. It outlives a single test, which is why record_status_bar empties it
// before use.
StatusRecord& status_record() {
    static StatusRecord r;
    return r;
}
win::LRESULT record_status(win::HWND window, win::UINT message, win::WPARAM wparam, win::LPARAM lparam) {
    StatusRecord& r = status_record();
    if (message == win::SB_SETPARTS) {
        // For this message wparam is the number of parts and lparam points to that many right
        // edges. The sender owns the array, so it is copied; a later division replaces the earlier
        // one.
        r.edges.assign(reinterpret_cast<const int32_t*>(lparam), reinterpret_cast<const int32_t*>(lparam) + wparam);
    } else if (message == win::SB_SETTEXT) {
        // The low byte of wparam is the zero-based part, and the bits above it carry drawing
        // style, so they are masked off. Texts accumulate in the order sent, including repeated
        // ones for the same part.
        r.texts.emplace_back(static_cast<int>(wparam & 0xFF), reinterpret_cast<const char*>(lparam));
    }
    // Without passing the message on, the bar would neither divide itself nor show its texts, and
    // the frame would be tested against a dead window.
    return win::CallWindowProcA(r.previous, window, message, wparam, lparam);
}

// The two bytes of the message kind hold either two digit characters, such as 35 for a custom box,
// or a binary 16-bit number for the other kinds. This writes the binary form; digit requests use
// the field's own set.
void set_kind(Panel& p, int16_t kind) { std::memcpy(p.control().message_kind.bytes, &kind, 2); }

class FrameTest : public ManagerTest {
protected:
    // The callback runs after the title and window size are set, so a test adds to a finished
    // default or overrides it.
    static Panel main_with(const std::function<void(PanelBuilder&)>& add) {
        PanelBuilder b("MAIN", kPanelMain);
        b.title({"Main"}).window(50, 40, 500, 350);
        add(b);
        return {b.build()};
    }
    // The frame must have been displayed once before this is called, because the bar does not
    // exist earlier. Emptying the record first means that what it holds afterwards was sent by
    // later displays.
    void record_status_bar() {
        win::HWND bar = cell(1).status_bar.get();
        ASSERT_NE(bar, 0u);
        status_record() = StatusRecord{};
        // SetWindowLongA carries a 32-bit value, too small for a function's address in a 64-bit
        // process, so the recorder is passed as a token. The value returned is the former
        // procedure, which the recorder needs to forward messages.
        status_record().previous = static_cast<win::WNDPROC>(
            win::SetWindowLongA(bar, win::GWL_WNDPROC, static_cast<int32_t>(qvplat::procedure_token(&record_status))));
    }
    std::vector<qvplat::MessageBoxEntry> boxes() { return qvplat::message_box_journal(); }
};

TEST_F(FrameTest, MainWindowWithoutMenuTableGetsFileExitAndTheCloseBoxGivesTheCloseEvent) {
    Panel main = main_panel();
    call(main, kActionDisplayReturn);
    win::HWND window = main.window();
    std::vector<qvplat::MenuItemView> bar = qvplat::menu_items(win::GetMenu(window));
    ASSERT_EQ(bar.size(), 1u);
    EXPECT_EQ(bar[0].text, "&File");
    EXPECT_EQ(bar[0].flags & kMfPopup, kMfPopup);
    // The scripted input has to be in place before the call, since this display action waits for
    // an event while the display-and-return action above does not.
    script("menu File>Exit\n");
    call(main, kActionDisplay);
    EXPECT_EQ(main.event(), kEventAppClose);
    script("syscommand close\n");
    call(main, kActionDisplay);
    EXPECT_EQ(main.event(), kEventAppClose);
    // The close box only reports an event; the window stays until the program asks for it to be
    // closed. Destroying it here would leave the close call below without its window.
    EXPECT_TRUE(win::IsWindow(window)) << "the application decides";
    EXPECT_EQ(cell(1).window_kind, qv::wm::kind::kMainWindow);
    call(main, kActionClose);
}

// A menu item's identifier is 10000 plus its event, so events 5, 6 and 7 appear as 10005, 10006
// and 10007. A level 1 entry followed by level 2 entries becomes a popup even without the flag,
// while Help, with nothing under it, stays a plain command.
TEST_F(FrameTest, MenuBarFollowsTheMenuTableWithStatesSeparatorsAndHeadersWithoutPopupFlag) {
    Panel main = main_with([](PanelBuilder& b) {
        b.add_menu({.level = 1, .event = 0}, {"&File"});                       // no MF_POPUP in its flags
        // The first state character is for greyed and the second for checked. NY therefore gives
        // an enabled, checked item, and YN on the next entry a greyed, unchecked one.
        b.add_menu({.level = 2, .event = 5, .state_field = true, .initial_state = "NY"}, {"&Open"});
        // The separator flag does not turn this entry into a separator. It keeps its text and
        // identifier, and a separate line is added after it, which is why two entries make three
        // items in the File menu.
        b.add_menu({.level = 2, .event = 6, .flags = static_cast<int32_t>(kMfSeparator), .state_field = true,
                    .initial_state = "YN"},
                   {"&Save"});
        b.add_menu({.use_mark = 'B', .level = 1, .event = 0}, {"Button"});   // not a menu-bar entry
        b.add_menu({.level = 0x30, .event = 8}, {"Level zero"});             // level 0: left out
        b.add_menu({.level = 1, .event = 7}, {"&Help"});
    });
    call(main, kActionDisplayReturn);
    std::vector<qvplat::MenuItemView> bar = qvplat::menu_items(win::GetMenu(main.window()));
    ASSERT_EQ(bar.size(), 2u);
    EXPECT_EQ(bar[0].text, "&File");
    EXPECT_EQ(bar[0].flags & kMfPopup, kMfPopup);
    EXPECT_EQ(bar[1].id, 10007u);
    // For a popup the id field holds the handle of its submenu, so it can be passed straight back
    // to list the items below it.
    std::vector<qvplat::MenuItemView> file = qvplat::menu_items(bar[0].id);
    ASSERT_EQ(file.size(), 3u);
    EXPECT_EQ(file[0].id, 10005u);
    EXPECT_EQ(file[0].flags & (kMfChecked | kMfGrayed), kMfChecked);
    EXPECT_EQ(file[1].id, 10006u);
    EXPECT_EQ(file[1].flags & (kMfChecked | kMfGrayed | kMfSeparator), kMfGrayed);
    EXPECT_EQ(file[2].flags & kMfSeparator, kMfSeparator);
    script("menu File>Open\n");
    call(main, kActionDisplay);
    EXPECT_EQ(main.event(), 5);
    script("menu Help\n");
    call(main, kActionDisplay);
    EXPECT_EQ(main.event(), 7);
    call(main, kActionClose);
}

// An item whose text fills the 255-character text field with blanks is left
// out; a shorter blank text or an empty one still makes an item.
TEST_F(FrameTest, AnItemWhoseTextFieldIsAllBlanksIsLeftOut) {
    Panel main = main_with([](PanelBuilder& b) {
        b.add_menu({.level = 1, .event = 0, .flags = static_cast<int32_t>(kMfPopup)}, {"&File"});
        // 300 blanks are more than the text field holds, so the field is blank to its last
        // character. The two entries after it differ because their texts end early.
        b.add_menu({.level = 2, .event = 5}, {std::string(300, ' ')});
        b.add_menu({.level = 2, .event = 6}, {"   "});
        b.add_menu({.level = 2, .event = 7}, {""});
    });
    call(main, kActionDisplayReturn);
    std::vector<qvplat::MenuItemView> bar = qvplat::menu_items(win::GetMenu(main.window()));
    ASSERT_EQ(bar.size(), 1u);
    std::vector<qvplat::MenuItemView> file = qvplat::menu_items(bar[0].id);
    ASSERT_EQ(file.size(), 2u);
    EXPECT_EQ(file[0].id, 10006u);
    EXPECT_EQ(file[0].text, "   ");
    EXPECT_EQ(file[1].id, 10007u);
    EXPECT_EQ(file[1].text, "");
    call(main, kActionClose);
}

// Each case goes from the two digits and a queued answer to the style of the box shown and the
// event returned. With 19, the unknown button digit falls back to OK, so answer 1 gives the OK
// event.
TEST_F(FrameTest, MessageBoxRequestsBecomeTheAnswersEvents) {
    struct Case {
        const char* digits;
        int answer;
        uint32_t style;
        int16_t event;
    };
    for (const Case& c : {Case{"35", 7, win::MB_ICONSTOP | win::MB_YESNOCANCEL, kEventBoxNo},
                          Case{"00", 1, win::MB_ICONINFORMATION | win::MB_OK, kEventBoxOk},
                          Case{"19", 1, win::MB_ICONEXCLAMATION | win::MB_OK, kEventBoxOk},
                          Case{"26", 3, win::MB_ICONQUESTION | win::MB_ABORTRETRYIGNORE, kEventBoxAbort}}) {
        SCOPED_TRACE(c.digits);
        // Every case gets a fresh run and journal. The pair stays balanced with gtest's own calls:
        // the first TearDown ends what gtest set up, and gtest tears down the last SetUp.
        TearDown();
        SetUp();
        unsetenv("QV_32L");  // no event-log box before the panel's own
        Panel main = main_with([](PanelBuilder& b) { b.caption_string(static_cast<int16_t>(b.add_string(6, {"Orders"}))); });
        main.control().message.set("Save the order?");
        main.control().message_kind.set(c.digits);
        // The answer must be queued before the call, because the box is shown and answered inside
        // it.
        qvplat::queue_box_answers({c.answer});
        call(main, kActionDisplay);
        EXPECT_EQ(main.event(), c.event);
        ASSERT_FALSE(boxes().empty());
        EXPECT_EQ(boxes().back().caption, "Orders");
        EXPECT_EQ(boxes().back().text, "Save the order?");
        EXPECT_EQ(boxes().back().style, c.style);
        // Both bytes are zero once the request is served. If they kept their digits, the next
        // display of the same panel would ask the question again.
        EXPECT_EQ(main.control().message_kind.bytes[0], 0);
        EXPECT_EQ(main.control().message_kind.bytes[1], 0);
        call(main, kActionClose);
    }
}

// A panel text longer than the room the run time keeps for it (a menu item,
// a box's caption, a dialog's title) is cut between two characters: the
// character that would straddle the end is left out whole. Each text leads
// with 0, 1 or 2 letters before its 名s, so one of them puts a 名 across
// whatever the room is.
TEST_F(FrameTest, PanelTextsLongerThanTheirRoomAreCutBetweenCharacters) {
    struct Case {
        const char* what;
        // A character here is three bytes, so a clean cut loses at most two bytes of the room: 254
        // gives at least 252 and 1023 at least 1021. The dialog title is held to a wider range,
        // 400 to 600.
        size_t least;  // the shortest the kept text may be
        size_t most;   // the room
        std::function<std::string(const std::string& text)> shown;
    };
    auto text_of = [](size_t lead) {
        std::string text(lead, 'a');
        // 400 characters of three bytes make 1200 bytes, longer than the largest room in the
        // table, so each text really is cut.
        for (int k = 0; k < 400; ++k) text += "\xE5\x90\x8D";
        return text;
    };
    const Case cases[] = {
        {"menu item", 252, 254,
         [this](const std::string& text) {
             Panel main = main_with([&](PanelBuilder& b) {
                 b.add_menu({.level = 1, .event = 0}, {"&File"});
                 b.add_menu({.level = 2, .event = 5}, {text});
             });
             call(main, kActionDisplayReturn);
             std::vector<qvplat::MenuItemView> bar = qvplat::menu_items(win::GetMenu(main.window()));
             std::string shown = bar.empty() ? "" : qvplat::menu_items(bar[0].id).at(0).text;
             call(main, kActionClose);
             return shown;
         }},
        {"message box caption", 1021, 1023,
         [this](const std::string& text) {
             Panel main = main_with([&](PanelBuilder& b) { b.caption_string(static_cast<int16_t>(b.add_string(6, {text}))); });
             main.control().message.set("Save the order?");
             main.control().message_kind.set("00");
             qvplat::queue_box_answers({1});
             call(main, kActionDisplay);
             std::string shown = boxes().empty() ? "" : boxes().back().caption;
             call(main, kActionClose);
             return shown;
         }},
        {"dialog title", 400, 600,
         [this](const std::string& text) {
             Panel main = main_panel();
             PanelBuilder b = popup_builder();
             b.title({text});
             Panel pop{b.build()};
             start_over_with(main, pop);
             // The buffer is larger than the longest text, 1202 bytes, so a shortened title was
             // cut by the run time and not by this read.
             std::vector<char> title(2000, '\0');
             win::GetWindowTextA(pop.window(), title.data(), static_cast<int>(title.size()));
             call(pop, kActionClose);
             return std::string(title.data());
         }},
    };
    for (const Case& c : cases) {
        // With a room of 254 the three leads keep 252, 253 and 254 bytes: the letters plus 84
        // whole characters each time. Leads 0 and 1 would leave part of a character at the end if
        // the cut were made by bytes alone.
        for (size_t lead : {0, 1, 2}) {
            SCOPED_TRACE(std::string(c.what) + ", " + std::to_string(lead) + " letters first");
            const std::string text = text_of(lead);
            const std::string shown = c.shown(text);
            EXPECT_EQ(text.substr(0, shown.size()), shown) << "not the text's start";
            // Taking off the leading letters must leave a multiple of three. The minimum keeps the
            // unsigned subtraction from wrapping when the shown text is shorter than its lead, as
            // it is when nothing was shown.
            EXPECT_EQ((shown.size() - std::min(shown.size(), lead)) % 3, 0u) << "a 名 cut in " << shown.size() << " bytes";
            EXPECT_GE(shown.size(), c.least);
            EXPECT_LE(shown.size(), c.most);
        }
    }
}

// The answer to a box the application asks for comes back from the request
// that showed it, whatever the frame and whether the request waits or not.
TEST_F(FrameTest, ABoxAnswerComesBackFromDisplayAndDisplayReturnOfEveryFrame) {
    struct Case {
        int16_t type;
        int16_t action;
    } cases[] = {{kPanelMain, kActionDisplay},
                 {kPanelMain, kActionDisplayReturn},
                 {kPanelMdiMain, kActionDisplay},
                 {kPanelMdiMain, kActionDisplayReturn}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + "/" + std::to_string(c.action));
        TearDown();
        SetUp();
        unsetenv("QV_32L");
        PanelBuilder b("MAIN", c.type);
        b.title({"Main"}).window(50, 40, 500, 350);
        Panel main{b.build()};
        // The frame is opened first without a message, so the box is requested from a window
        // already on the screen and the action under test is the one that returns the answer.
        call(main, kActionDisplayReturn);
        main.control().message.set("Save the order?");
        main.control().message_kind.set("24");
        qvplat::queue_box_answers({6});
        call(main, c.action);
        EXPECT_EQ(main.event(), kEventBoxYes);
        ASSERT_FALSE(boxes().empty());
        EXPECT_EQ(boxes().back().text, "Save the order?");
        // No new message kind is set, so this call must neither show the box nor repeat its event.
        call(main, kActionDisplayReturn);
        EXPECT_EQ(main.event(), 0) << "the answer came once";
        call(main, kActionClose);
    }
}

// These kinds are binary numbers, not digit pairs. The panel has no status cell for messages, so
// the text falls back to an error box titled with the panel's name, and its OK gives the program
// no event.
TEST_F(FrameTest, ErrorKindAndStatusMessagesWithoutAMessageCellShowTheErrorBox) {
    Panel main = main_panel();
    call(main, kActionDisplayReturn);
    for (int16_t kind : {10, 2}) {
        // Clearing the journal lets each kind be checked for exactly one box, and lets the last
        // part show that kind 7 produces none.
        qvplat::clear_message_box_journal();
        main.control().message.set("Customer unknown");
        set_kind(main, kind);
        call(main, kActionDisplayReturn);
        ASSERT_EQ(boxes().size(), 1u) << kind;
        EXPECT_EQ(boxes()[0].caption, "Error/MAIN");
        EXPECT_EQ(boxes()[0].text, "Customer unknown");
        EXPECT_EQ(boxes()[0].style, win::MB_ICONEXCLAMATION | win::MB_OK);
        EXPECT_EQ(main.event(), 0) << "no event";
    }
    qvplat::clear_message_box_journal();
    set_kind(main, 7);
    call(main, kActionDisplayReturn);
    EXPECT_TRUE(boxes().empty());
    int16_t kind;
    std::memcpy(&kind, main.control().message_kind.bytes, 2);
    EXPECT_EQ(kind, 7) << "an unknown kind stays";
    call(main, kActionClose);
}

// The first display creates the bar, the recorder is then put in front of it, and the second
// display supplies what is checked. Cells 1 and 5 compete for the panel message, and cells 3 and 4
// take successive fields from panel-1.
TEST_F(FrameTest, StatusBarCellsTheirEdgesSlotsFieldsAndProgramMessages) {
    Panel main = main_with([](PanelBuilder& b) {
        b.add_status_cell(10, 7);
        b.add_status_cell(0, 0);
        b.add_status_cell(5, 15);
        b.add_status_cell(8, 15);
        b.add_status_cell(4, 7);
    });
    BuiltPanel& items = main.items;
    int32_t fields = items.header.status_fields_offset.get();
    // The fields lie end to end with no separator, sized by their cells: 5 characters for AB and
    // its blanks, then 8 for the digits, 13 in all. The cell of width 0 between them takes nothing
    // from this data.
    std::memcpy(items.panel1.data() + fields, "AB   12345678", 13);
    call(main, kActionDisplayReturn);
    int32_t char_width;
    // Offset 20 in the Windows text metrics is the average character width, the unit in which the
    // cell widths are counted.
    std::memcpy(&char_width, global().text_metrics + 20, 4);
    ASSERT_GT(char_width, 0);
    record_status_bar();
    main.control().message.set("Saved");
    set_kind(main, 1);
    call(main, kActionDisplayReturn);
    StatusRecord& r = status_record();
    // Edges are running sums of the widths: 10, then 10 + 5 = 15, 15 + 8 = 23 and 23 + 4 = 27. The
    // cell of width 0 gets -1, which for a status bar means the right border, and adds nothing to
    // the sum.
    EXPECT_EQ(r.edges, (std::vector<int32_t>{10 * char_width, -1, 15 * char_width, 23 * char_width, 27 * char_width}));
    // Slots count cells from one, while the part numbers in the recorded messages count from zero.
    // Slot 5 here and part 4 below are the same cell.
    EXPECT_EQ(cell(1).status_slots[qv::wm::kSlotMessages].get(), 5) << "the later cell of the kind";
    EXPECT_EQ(cell(1).status_slots[qv::wm::kSlotPanel1Field].get(), 4);
    auto has = [&](int part, const std::string& text) {
        return std::find(r.texts.begin(), r.texts.end(), std::make_pair(part, text)) != r.texts.end();
    };
    EXPECT_TRUE(has(4, "Saved")) << "the message in the panel-message cell";
    EXPECT_TRUE(has(2, "AB")) << "first field, trailing blanks dropped";
    EXPECT_TRUE(has(3, "12345678"));
    EXPECT_EQ(main.control().message_kind.bytes[0], 0);
    for (const qvplat::MessageBoxEntry& box : boxes()) EXPECT_NE(box.caption, "Error/MAIN");
    call(main, kActionClose);
}

// The first call of a run creates the frame, which divides its status bar at
// once: its cells have their widths and show their texts from that display on,
// not only from the next one.
TEST_F(FrameTest, TheFirstDisplayDividesTheStatusBarIntoCellsOfTheirWidths) {
    for (int16_t type : {kPanelMain, kPanelMdiMain}) {
        PanelBuilder b("MAIN", type);
        b.title({"Main"}).window(50, 40, 500, 350);
        b.add_status_cell(10, 7);
        b.add_status_cell(6, 15);
        b.add_status_cell(0, 0);
        Panel main{b.build()};
        main.control().message.set("Grüße 名");
        // Kind 2 without a message cell ends in an error box; here the first cell takes panel
        // messages, so the text must go there instead.
        set_kind(main, 2);
        call(main, kActionDisplayReturn);
        int32_t char_width;
        std::memcpy(&char_width, global().text_metrics + 20, 4);
        ASSERT_GT(char_width, 0);
        int32_t edges[4] = {};
        win::HWND bar = cell(1).status_bar.get();
        // Room for four edges is offered, but the bar answers with the number of parts it has, so
        // a reply of 3 shows that the very first display divided it.
        ASSERT_EQ(win::SendMessageA(bar, win::SB_GETPARTS, 4, reinterpret_cast<win::LPARAM>(edges)), 3) << type;
        EXPECT_EQ(std::vector<int32_t>(edges, edges + 3), (std::vector<int32_t>{10 * char_width, 16 * char_width, -1}))
            << type;
        char text[64] = {};
        win::SendMessageA(bar, win::SB_GETTEXT, 0, reinterpret_cast<win::LPARAM>(text));
        // The text is 7 characters but 11 bytes in UTF-8, in a cell 10 characters wide. It must
        // come back whole, so the width may not be applied as a count of bytes.
        EXPECT_STREQ(text, "Grüße 名") << type;
        for (const qvplat::MessageBoxEntry& box : boxes())
            EXPECT_NE(box.caption, "Error/MAIN") << "shown in its cell, not as an error box";
        call(main, kActionClose);
    }
}

TEST_F(FrameTest, MainWindowStateIsSavedAsFiftyTwoBytesAndRestoredMaximized) {
    auto make = [] {
        return main_with([](PanelBuilder& b) { b.flags(kFlagSavePlacement).max_size(700, 500); });
    };
    auto name_it = [](Panel& p) {
        // The two names become parts of the registry path that is opened below. Both panels need
        // the same names, or the second would look for its state under another key.
        auto& p4 = *reinterpret_cast<Panel4*>(p.items.panel4.data());
        p4.registry_name1.set("Acme");
        p4.registry_name2.set("Orders");
    };
    Panel main = make();
    name_it(main);
    call(main, kActionDisplayReturn);
    win::HWND window = main.window();
    // The window is moved before it is maximized, so its normal rectangle differs from both the
    // panel's own position and the maximized one. Finding 120 in the saved value proves that the
    // normal rectangle was stored.
    win::MoveWindow(window, 120, 90, 400, 300, 1);
    win::ShowWindow(window, win::SW_SHOWMAXIMIZED);
    call(main, kActionClose);

    uint32_t key = 0;
    ASSERT_EQ(win::RegOpenKeyExA(win::HKEY_CURRENT_USER, "Software\\Acme\\Orders\\Tavolin\\Saved State", 0, 1, &key), 0);
    unsigned char value[64];
    // The length goes in as the size of the buffer and comes back as the size of the value. With
    // 64 bytes offered, a value longer than 52 would also be noticed.
    uint32_t type = 0, length = sizeof value;
    ASSERT_EQ(win::RegQueryValueExA(key, "MAIN", nullptr, &type, value, &length), 0);
    win::RegCloseKey(key);
    EXPECT_EQ(type, win::REG_BINARY);
    ASSERT_EQ(length, 52u);
    // The 52 bytes begin with a window placement of 44 bytes, so they can be read through that
    // type; the 8 bytes that follow it are not examined here.
    const auto& saved = *reinterpret_cast<const win::WINDOWPLACEMENT*>(value);
    EXPECT_EQ(saved.showCmd.get(), static_cast<uint32_t>(win::SW_SHOWMAXIMIZED));
    EXPECT_EQ(saved.flags.get(), 0u);
    EXPECT_EQ(saved.rcNormalPosition.left.get(), 120);

    Panel again = make();
    name_it(again);
    call(again, kActionDisplayReturn);
    win::WINDOWPLACEMENT now{};
    // Windows requires the structure's length to be filled in before the call, and 44 is the size
    // of a window placement.
    now.length.set(44);
    win::GetWindowPlacement(again.window(), &now);
    EXPECT_EQ(now.showCmd.get(), static_cast<uint32_t>(win::SW_SHOWMAXIMIZED));
    EXPECT_EQ(now.rcNormalPosition.left.get(), 120);
    EXPECT_EQ(now.rcNormalPosition.top.get(), 90);
    call(again, kActionClose);
}

// A stored value is accepted only when its size equals the size asked for. The same 44 bytes are
// refused as 52 and accepted as 44, so a value of another layout is not taken for a placement.
TEST_F(FrameTest, SavedValuesOfTheWrongSizeOrOffTheScreenAreNotUsedAsTheyStand) {
    qv::wm::GlobalArea g{};
    g.registry_key.set("Software\\Acme\\Orders", '\0');
    unsigned char short_value[44] = {};
    qv::frames::write_saved_value(g, "MAIN", short_value, sizeof short_value);
    unsigned char out[52];
    EXPECT_FALSE(qv::frames::read_saved_value(g, "MAIN", out, sizeof out)) << "44 bytes read as 52";
    EXPECT_TRUE(qv::frames::read_saved_value(g, "MAIN", out, 44));

    Panel main = main_panel();
    call(main, kActionDisplayReturn);
    win::WINDOWPLACEMENT p{};
    p.rcNormalPosition.left.set(5000);
    p.rcNormalPosition.top.set(4000);
    p.rcNormalPosition.right.set(5300);
    p.rcNormalPosition.bottom.set(4200);
    // A rectangle off the screen is moved, not resized: left goes from 5000 to 0, and right
    // becomes 300, keeping the width of 5300 - 5000.
    qv::frames::put_on_screen(p, main.window());
    EXPECT_EQ(p.rcNormalPosition.left.get(), 0);
    EXPECT_EQ(p.rcNormalPosition.right.get(), 300);
    EXPECT_EQ(qv::frames::value_name(cell(1).panel_name), "MAIN");
    call(main, kActionClose);
}

TEST_F(FrameTest, PanelUpdateRetitlesForTheNewLanguage) {
    // The panel is built for two languages and given one title for each, in language order, so
    // language 2 selects the second.
    PanelBuilder b("MAIN", kPanelMain, 2);
    b.title({"Orders", "Bestellungen"});
    Panel main{b.build()};
    call(main, kActionDisplayReturn);
    char title[64] = {};
    main.control().language.set(2);
    // Changing the language is a call of its own, and the title is read after the display that
    // follows it. Setting the field alone is not what this test relies on.
    call(main, kActionChangeLanguage);
    call(main, kActionDisplayReturn);
    win::GetWindowTextA(main.window(), title, sizeof title);
    EXPECT_STREQ(title, "Bestellungen");
    // Going back to the first language catches a title that is replaced once and then kept.
    main.control().language.set(1);
    call(main, kActionChangeLanguage);
    call(main, kActionDisplayReturn);
    win::GetWindowTextA(main.window(), title, sizeof title);
    EXPECT_STREQ(title, "Orders") << "the title follows every change";
    call(main, kActionClose);
}

}  // namespace
}  // namespace qvtest
