// The panel window procedure: its event rules, scroll steps and status-bar
// edges as tables, and whole panels through the panel call with the
// scripted user: fields filled from the panel items, read back and turned
// into events.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "qvplat/common_controls.h"
#include "qvplat/controls.h"
#include "qvplat/gdi.h"
#include "qvplat/memory.h"
#include "qvplat/menu.h"
#include "qvplat/message_box.h"
#include "qvplat/window.h"
#include "runtime/panelwnd/panel_window.h"
#include "tests/manager/manager_fixture.h"
#include "tests/panelwnd/form_panel.h"
#include "tests/panelwnd/one_action_table.h"
#include "tests/support/png_pixels.h"

namespace qvtest {
namespace {

using namespace qv::panel;
using qv::wm::Cell;
using qv::wm::GlobalArea;

// ---- record event: a cell and a global area of its own --------------------

struct EventBench {
    // The cell keeps a pointer to this global area, so a bench has to stay where it was built. A
    // copied or moved bench would still record into the first one's area, and pending() would show
    // nothing.
    GlobalArea global{};
    Cell cell{};
    EventBench() {
        // Both areas are cleared byte by byte before any field is set, so a field the constructor
        // doesn't name holds zero bytes, not blanks. The checks for "nothing recorded" compare
        // with that zero.
        std::memset(&global, 0, sizeof global);
        std::memset(&cell, 0, sizeof cell);
        cell.global_area.set(&global);
        // Cell number 3 and working set 2 are what a recorded event has to carry as its origin.
        // They differ from each other and from zero, so swapped or unset fields show up in the
        // checks.
        cell.cell_number.set(3);
        cell.working_set.set(2);
        cell.window_kind = qv::wm::kind::kDialog;
        cell.panel_name.set("FORM    ");
        // Window 40 is the current one, the value focus events are measured against. The event
        // table passes 40 for the current window and 41 for another.
        global.current_window.set(40);
    }
    qv::wm::PendingEvent& pending() { return global.pending; }
};

// Each row gets a bench of its own, a call to record_event and a look at the pending event. Rows
// that record something also check the message, type, cell and working set; rows that drop the
// event check just that the old number stays.
TEST(RecordEvent, FirstEventWinsTypeTenReplacesFocusEventsObeyTheirRules) {
    struct Case {
        const char* what;
        bool pending_before;
        char suppression;
        uint32_t window;
        int32_t event;
        int16_t type;
        int16_t expected_event;   // 0: nothing recorded (the pending one stays)
    };
    // In the last row 18003 is recorded as 8003, ten thousand less. The two focus rows that record
    // nothing begin with an empty area, so a zero there means refused. In "second event dropped"
    // 8901 was already waiting and stays.
    const Case cases[] = {
        {"first event", false, ' ', 40, 1003, 6, 1003},
        {"second event dropped", true, ' ', 40, 1004, 6, 0},
        {"type 10 replaces", true, ' ', 40, 8054, 10, 8054},
        {"focus event of the current window", false, ' ', 40, 8901, 4, 8901},
        {"focus event while suppressed", false, 'C', 40, 8901, 4, 0},
        {"focus event of another window", false, ' ', 41, 8901, 4, 0},
        {"events above 9999 reduced", false, ' ', 40, 18003, 1, 8003},
    };
    for (const Case& c : cases) {
        EventBench b;
        if (c.pending_before) {
            // An event already waiting is laid down as a message and a number. Its type stays
            // zero, so for the row "type 10 replaces" the later type check proves that the new
            // event wrote its type as well.
            b.pending().message.set(qv::wm::WM_USER_RETURN_EVENT);
            b.pending().event.set(8901);
        }
        // The first byte of the returned mark is the suppression sign: 'C' holds back a focus
        // event, a blank lets it through.
        b.cell.returned_mark.bytes[0] = static_cast<unsigned char>(c.suppression);
        qv::panelwnd::record_event(b.cell, c.window, c.event, c.type);
        // An expected event of 0 has two meanings. With an event already waiting, as in "second
        // event dropped", the area must still hold 8901; with none waiting, as in "focus event
        // while suppressed", it must hold 0.
        int16_t expected = c.expected_event != 0 ? c.expected_event : (c.pending_before ? 8901 : 0);
        EXPECT_EQ(b.pending().event.get(), expected) << c.what;
        if (c.expected_event != 0) {
            EXPECT_EQ(b.pending().message.get(), qv::wm::WM_USER_RETURN_EVENT) << c.what;
            EXPECT_EQ(b.pending().event_type.get(), c.type) << c.what;
            EXPECT_EQ(b.pending().cell.get(), 3) << c.what;
            EXPECT_EQ(b.pending().working_set.get(), 2) << c.what;
        }
        // Checked for dropped events too. The call uses up the suppression mark whether or not it
        // records anything, so one 'C' affects one call and no later one. The help number goes
        // back to "0000" in the same way.
        EXPECT_EQ(b.cell.returned_mark.bytes[0], ' ') << c.what;
        EXPECT_EQ(b.global.last_event_help.view(), "0000") << c.what;
    }
}

// A page is handed window 40 but must record 77, its owner. The caller's window number is replaced
// for this cell kind, which the window check would miss if both numbers were equal.
TEST(RecordEvent, APageRecordsWithItsSheetWindow) {
    EventBench b;
    b.cell.window_kind = qv::wm::kind::kPage;
    b.cell.owner_window.set(77);
    qv::panelwnd::record_event(b.cell, 40, 8022, 1);
    EXPECT_EQ(b.pending().window.get(), 77u);
}

TEST(ResultRule, DialogsAnswerOneWindowsZero) {
    EventBench b;
    qv::panelwnd::Message m;
    m.cell = &b.cell;
    for (auto [kind, result] : {std::pair{qv::wm::kind::kDialog, 1}, {qv::wm::kind::kPage, 1},
                                {qv::wm::kind::kPanelWindow, 0}, {qv::wm::kind::kMdiChild, 0}}) {
        b.cell.window_kind = kind;
        // The result starts at 7, which is neither of the two answers, so a kind that
        // result_by_kind leaves untouched fails instead of passing by luck.
        m.result = 7;
        qv::panelwnd::result_by_kind(m);
        EXPECT_EQ(m.result, result) << kind;
    }
}

// ---- nesting digits -----------------------------------------------------------

TEST(NestingDigits, CountUpAndDownWithinZeroToNinetyNine) {
    struct Case {
        const char* before;
        const char* raised;
        const char* lowered;
    };
    // Counting up from 99 wraps to 00, while counting down from 00 stays at 00. Two bytes that are
    // not both digits, such as "ab", "5x" or two zero bytes, count as 00: raised they give 01,
    // lowered 00.
    const Case cases[] = {{"00", "01", "00"}, {"09", "10", "08"}, {"10", "11", "09"}, {"99", "00", "98"},
                          {"ab", "01", "00"}, {"5x", "01", "00"}, {"\0\0", "01", "00"}};
    for (const Case& c : cases) {
        // The two digits have no terminating zero, as in the area they come from. They are copied
        // with memcpy, which also carries the row of two zero bytes, and compared through a string
        // of fixed length 2.
        unsigned char digits[2];
        std::memcpy(digits, c.before, 2);
        qv::panelwnd::raise_nesting(digits);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(digits), 2), c.raised) << c.before;
        std::memcpy(digits, c.before, 2);
        qv::panelwnd::lower_nesting(digits);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(digits), 2), c.lowered) << c.before;
    }
}

// ---- scroll steps and status-bar edges ---------------------------------------

TEST(ScrollStep, LinesPagesAndThumb) {
    struct Case {
        int code;
        int32_t position, range, thumb, step;
    };
    // A thumb position becomes a distance from the present one: 30 - 4 = 26. The thumb 0xFFFF is
    // taken as a signed 16-bit number: -1 - 4 = -5. A page step over a range of 25 is 2, and over
    // a range of 9 it is 0, so a short range doesn't move by pages at all. Code 8 moves nothing.
    const Case cases[] = {
        {1, 0, 25, 0, 1},   {0, 5, 25, 0, -1},   {3, 0, 25, 0, 2},     {2, 5, 25, 0, -2},
        {2, 5, 9, 0, 0},    {3, 0, 9, 0, 0},     {5, 4, 100, 30, 26},  {4, 4, 100, 0xFFFF, -5},
        {8, 4, 100, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(qv::panelwnd::scroll_step(c.code, c.position, c.range, c.thumb), c.step) << c.code << " " << c.range;
}

TEST(StatusEdges, WidthsTimesTheUnitKindZeroToTheEnd) {
    // The edges add up: 10 * 8 = 80, then 80 + 20 * 8 = 240. The third cell has kind 0, so its
    // width of 5 isn't used and the edge is -1, which a status bar takes as its right end.
    const qv::panelwnd::StatusCellSpec cells[] = {{10, 7}, {20, 3}, {5, 0}};
    int32_t edges[31];
    int count = 0;
    qv::panelwnd::status_edges(cells, 8, edges, count);
    ASSERT_EQ(count, 3);
    EXPECT_EQ(edges[0], 80);
    EXPECT_EQ(edges[1], 240);
    EXPECT_EQ(edges[2], -1);

    // Forty cells are given but the array holds 31 edges. The function has to stop at 31 by
    // itself, since it is not told the array's size and would otherwise write past the caller's
    // memory.
    std::vector<qv::panelwnd::StatusCellSpec> many(40, {1, 3});
    qv::panelwnd::status_edges(many, 8, edges, count);
    EXPECT_EQ(count, 31);
}

// Items are numbered from 1 in the answer and 0 stands for top level, so the result can be read
// next to the one-based item numbers that a tree field holds.
TEST(TreeParents, LevelsPlaceEachItemBelowTheNearestItemOfTheLevelAbove) {
    struct Case {
        const char* what;
        std::vector<int> levels;
        std::vector<char> shown;
        std::vector<int> parents;
    };
    // For levels 0,1,2,1,0,1 item 4 goes back below item 1 and item 6 below item 5. In 0,1,3,3
    // item 3 finds no level 2, so it lands beside item 2 below item 1, and item 4 goes below item
    // 3. With item 3 hidden, item 4 moves to item 2. The item of level 100 becomes top level and
    // can still be a parent. An empty list of shown flags hides nothing.
    const Case cases[] = {
        {"levels 0,1,2,1,0,1", {0, 1, 2, 1, 0, 1}, {}, {0, 1, 2, 1, 0, 5}},
        {"three levels deeper goes beside", {0, 1, 3, 3}, {}, {0, 1, 1, 3}},
        {"a first item deeper than 0 is top level", {2, 3}, {}, {0, 0}},
        {"a hidden item is nobody's parent", {0, 1, 1, 2}, {1, 1, 0, 1}, {0, 1, 1, 2}},
        {"levels out of range are top level", {0, 1, 100, 1}, {}, {0, 1, 0, 3}},
    };
    for (const Case& c : cases) EXPECT_EQ(qv::panelwnd::tree_parents(c.levels, c.shown), c.parents) << c.what;
}

// A number goes in as four digits (nine for a list view's count), blank-padded
// or cut to the value length; it is read from the value's last four characters.
TEST(FieldNumbers, StoredAsFixedDigitsReadFromTheLastFour) {
    struct Store {
        std::string before;
        int number, digits;
        std::string stored;
    };
    // The digits are laid down from the left and cut on the right. In a value of two bytes 12
    // becomes "0012" and then "00", so the number is lost, while in six bytes 3 becomes "0003" and
    // two blanks. Numbers too large for the digits are held at the highest: 12345 gives 9999.
    const Store stores[] = {
        {"    ", 3, 4, "0003"},        {"      ", 3, 4, "0003  "},    {"  ", 12, 4, "00"},
        {"  ", 1, 4, "00"},            {"0003  ", 0, 4, "0000  "},    {"    ", 12345, 4, "9999"},
        {"         ", 1, 9, "000000001"}, {"      ", 1, 9, "000000"}, {"           ", 7, 9, "000000007  "},
    };
    for (const Store& c : stores) {
        std::string value = c.before;
        qv::panelwnd::Control control;
        // The control's value is a view of the string's own bytes, so store_number writes straight
        // into `value`. The string must not be resized or destroyed while the control is in use.
        control.value = {reinterpret_cast<unsigned char*>(value.data()), value.size()};
        qv::panelwnd::store_number(control, c.number, c.digits);
        EXPECT_EQ(value, c.stored) << c.number << " in " << c.before.size();
    }
    struct Read {
        std::string value;
        int number;
    };
    // Leading blanks count as nothing, so "   3" reads as 3 and an all-blank value as 0. Of
    // "000012" the last four characters, "0012", are read. A value shorter than four is read
    // whole.
    const Read reads[] = {{"0003", 3}, {"   3", 3}, {"12", 12}, {"000012", 12}, {"  ", 0}};
    for (const Read& c : reads) {
        std::string value = c.value;
        qv::panelwnd::Control control;
        control.value = {reinterpret_cast<unsigned char*>(value.data()), value.size()};
        EXPECT_EQ(qv::panelwnd::read_number(control), c.number) << "[" << c.value << "]";
    }
}

TEST(AcceleratorKeys, EightBlocksOfEightyNineKeys) {
    struct Case {
        int number, modifiers;
        uint32_t key;
    };
    // A number is a block of 89 keys and a place in it: 114 = 89 + 25 is key 25 of the second
    // block, Alt+F, and 483 = 5 * 89 + 38 is key 38 of the sixth. 89 is the last key of the first
    // block and 712 = 8 * 89 the last of all. 0 and 713 lie outside and give an empty key.
    const Case cases[] = {{1, 1, 0x08}, {6, 1, 0x0D}, {186, 25, 0x24}, {114, 17, 0x46},
                          {445 + 38, 9, 0x53}, {712, 5, 0x69}, {89, 1, 0x69}, {0, 0, 0}, {713, 0, 0}};
    for (const Case& c : cases) {
        qv::panelwnd::AcceleratorKey k = qv::panelwnd::accelerator_key(c.number);
        EXPECT_EQ(k.modifiers, c.modifiers) << c.number;
        EXPECT_EQ(k.key, c.key) << c.number;
    }
}

// ---- whole panels through the panel call --------------------------------------

class PanelWindowTest : public ManagerTest {
protected:
    static Panel form() { return {form_panel()}; }
    // Reads a control's bytes from Panel-4 as the program would find them, padding included.
    // `control` counts the controls from 1 in the order they were built; it is neither the field
    // number nor the window id. The length comes from the control's entry in Panel-2, so it
    // follows the panel and not the test.
    std::string value(Panel& p, int control) {
        size_t at = static_cast<size_t>(p.items.values[static_cast<size_t>(control - 1)]);
        const ControlEntry& e = *reinterpret_cast<const ControlEntry*>(
            p.items.panel2.data() + p.items.header.control_table.get() + (control - 1) * sizeof(ControlEntry));
        return std::string(reinterpret_cast<const char*>(p.items.panel4.data() + at),
                           static_cast<size_t>(e.data_length.get()));
    }
    // Skips the two-byte item count at the start of the control's area in Panel-3 and returns the
    // selection marks behind it, one byte an item: 'S' for selected, a zero byte for not selected.
    // `count` must not exceed the items of the list.
    std::string list_bytes(Panel& p, int control, size_t count) {
        size_t at = static_cast<size_t>(p.items.data_areas[static_cast<size_t>(control - 1)]);
        return std::string(reinterpret_cast<const char*>(p.items.panel3.data() + at + 2), count);
    }
};

TEST_F(PanelWindowTest, FieldsAreReadBackAndTurnedIntoEvents) {
    // The log lines checked at the end need the trace, which this setting turns on. It belongs to
    // the whole process, so it is set before the first call and taken away at the end for the
    // tests that follow.
    setenv("QV_20P00", "1F", 1);
    Panel main = main_panel();
    Panel f = form();
    call(main, kActionDisplayReturn);
    // Counted after the main panel is up and before the form is opened, so the comparison at the
    // end covers the form's blocks alone.
    int16_t blocks = global().objects.memory_blocks.get();
    // One script serves three calls. Each Display returns at its first event and leaves the rest
    // of the lines to the next call, so the order of the lines has to match the order of the
    // calls.
    script("text \"12.5\"\nkey Tab\n"
           "click \"Urgent\"\nselect 103 \"Green\"\n"
           "select 104 \"Beta\"\nclick \"OK\"\n");
    call(f, kActionDisplay);
    EXPECT_EQ(f.event(), 1001) << "HOT edit left with Tab";
    // The decimal point is not stored, so 12.5 is looked for as the digits 125. Searching instead
    // of comparing leaves the leading zeros and the filled-up decimals open.
    EXPECT_NE(value(f, 1).find("125"), std::string::npos) << value(f, 1);

    call(f, kActionDisplay);
    // The click on the check box gives no event of its own here. The same Display goes on to the
    // list selection and returns with that, and by then the check box is read back as "1".
    EXPECT_EQ(f.event(), -4003) << "list selection event";
    EXPECT_EQ(value(f, 2), "1");
    EXPECT_EQ(value(f, 3), "0001");
    EXPECT_EQ(list_bytes(f, 3, 3), std::string("\0S\0", 3));

    call(f, kActionDisplay);
    EXPECT_EQ(f.event(), 77) << "push button";
    EXPECT_EQ(value(f, 4), "Beta    ");
    EXPECT_EQ(list_bytes(f, 4, 3), std::string("\0S\0", 3));

    call(f, kActionClose);
    // The count must be back where it was before the form was opened: whatever blocks the three
    // calls took for it are given back by Close.
    EXPECT_EQ(global().objects.memory_blocks.get(), blocks) << "copies released";
    EXPECT_TRUE(logged("Global msg:"));
    EXPECT_TRUE(logged("Posting event(11)"));
    // The nesting digits of this settings entry are back at "00", so each raise on the way into
    // the window procedure was matched by a lower on the way out, even where a call returned with
    // an event.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(qv::wm::window_table()->settings[19].nesting.bytes), 2), "00");
    unsetenv("QV_20P00");
}

TEST_F(PanelWindowTest, EveryKindIsCreatedWithItsClassAndContents) {
    Panel main = main_panel();
    Panel f = form();
    call(main, kActionDisplayReturn);
    call(f, kActionDisplayReturn);
    win::HWND window = static_cast<win::HWND>(f.control().window.get());
    struct Case {
        int id;
        const char* klass;
        const char* text;
    };
    // Field 5 (id 106) is output-only: its static shows " SHOWN", in capitals and with the blank
    // in front, while Panel-4 holds "Shown ". The change is made for the picture alone, which the
    // check of value 6 further down confirms.
    const Case cases[] = {
        {101, "Edit", "0.00"},      {102, "Button", "Urgent"}, {103, "ListBox", ""},   {104, "ComboBox", ""},
        {105, "Button", "OK"},      {106, "Static", " SHOWN"}, {107, "Edit", "line one"}, {108, "Button", "Air"},
        {109, "Button", "Sea"},     {110, "Button", "Pick"},   {111, "Static", "Notes"}, {112, "Button", "Group"},
    };
    for (const Case& c : cases) {
        win::HWND control = win::GetDlgItem(window, c.id);
        // A missing control ends the test here, because the class and text queries below would
        // have no window to ask.
        ASSERT_NE(control, 0u) << c.id;
        char klass[64] = {}, text[64] = {};
        win::GetClassNameA(control, klass, sizeof klass);
        win::GetWindowTextA(control, text, sizeof text);
        EXPECT_STRCASEEQ(klass, c.klass) << c.id;
        EXPECT_STREQ(text, c.text) << c.id;
    }
    EXPECT_EQ(win::GetDlgItem(window, 115), 0u) << "type 14 makes no window";
    // 0x00F0 is BM_GETCHECK, which answers 1 for a checked button. Air and Sea are radio buttons
    // of one choice, so one is checked and the other is not.
    EXPECT_EQ(win::SendMessageA(win::GetDlgItem(window, 108), 0x00F0, 0, 0), 1) << "Air checked";
    EXPECT_EQ(win::SendMessageA(win::GetDlgItem(window, 109), 0x00F0, 0, 0), 0);
    EXPECT_EQ(value(f, 6), "Shown ") << "the output-only value is not changed";
    call(f, kActionClose);
}

// The offset of control `control`'s entry in Panel-2.
size_t entry_of(const BuiltPanel& p, int control) {
    // Controls count from 1, so control 1 starts at the table's first byte. The tests add fixed
    // distances to this: 4 for the descriptor offset, 8 for the value offset, 34 for the style.
    return static_cast<size_t>(p.header.control_table.get()) + static_cast<size_t>(control - 1) * sizeof(ControlEntry);
}

// Each row spoils one offset or count in an otherwise good form and then runs it: shown, typed
// into, left with Tab, closed. The events aren't checked, because a skipped item may well change
// them. What counts is that the window comes up and Close gets through.
TEST_F(PanelWindowTest, OffsetsOutsideTheItemsAreSkipped) {
    struct Case {
        const char* what;
        void (*spoil)(BuiltPanel&);
    };
    const Case cases[] = {
        {"list area past Panel-3",
         [](BuiltPanel& p) {
             // The list's descriptor is reached in two steps: the entry holds an offset relative
             // to the extension table, and the descriptor's first four bytes hold the offset of
             // the list area in Panel-3. The spoiled number goes into the second step, so the
             // descriptor itself is still found.
             size_t descriptor = static_cast<size_t>(p.header.extension_table.get() +
                                                     get_at<int32_t>(p.panel2, entry_of(p, 3) + 4));
             // The offset lies just under the largest int32_t. Adding a length of 256 or more to
             // it in 32 bits would wrap to a negative number, so this row also covers the
             // arithmetic of the bounds check and not just the comparison.
             put_at<int32_t>(p.panel2, descriptor, 0x7FFFFF00);
         }},
        {"value past Panel-4", [](BuiltPanel& p) { put_at<int32_t>(p.panel2, entry_of(p, 1) + 8, 1000000); }},
        {"descriptor past Panel-2", [](BuiltPanel& p) { put_at<int32_t>(p.panel2, entry_of(p, 4) + 4, 0x7FFFFFF0); }},
        {"attribute area past Panel-1", [](BuiltPanel& p) { put_at<int32_t>(p.panel2, 36, 1000000); }},
        {"menu state past Panel-1",
         [](BuiltPanel& p) { put_at<int32_t>(p.panel2, static_cast<size_t>(p.header.menu_table.get()) + 16, 999999); }},
        {"status cells past Panel-2",
         [](BuiltPanel& p) {
             // The cell table starts four bytes before the end of Panel-2 and claims 40 cells. Its
             // start is inside and its end is not, so checking the start alone would not be
             // enough.
             put_at<int32_t>(p.panel2, 132, static_cast<int32_t>(p.panel2.size()) - 4);
             put_at<int16_t>(p.panel2, 260, 40);
         }},
        {"control count past the table", [](BuiltPanel& p) { put_at<int16_t>(p.panel2, 200, 30000); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The fixture is taken down and set up again by hand, so every row starts with fresh areas
        // and no windows of the row before. The framework's own SetUp and TearDown stand around
        // the loop, which keeps the pairs even.
        TearDown();
        SetUp();
        Panel main = main_panel();
        Panel f = form();
        c.spoil(f.items);
        call(main, kActionDisplayReturn);
        script("text \"7\"\nkey Tab\nclick \"OK\"\n");
        call(f, kActionDisplay);
        EXPECT_NE(f.control().window.get(), 0);
        call(f, kActionClose);
    }
}

TEST_F(PanelWindowTest, AnUpdateRefillsTheControlsFromThePanelItems) {
    Panel main = main_panel();
    Panel f = form();
    call(main, kActionDisplayReturn);
    call(f, kActionDisplayReturn);
    win::HWND window = static_cast<win::HWND>(f.control().window.get());
    char text[64] = {};
    win::GetDlgItemTextA(window, 104, text, sizeof text);
    EXPECT_STREQ(text, "");
    // A value is written in its full length with blanks behind it, the way a program holds it. The
    // combo box shows it without them, as "Gamma".
    std::memcpy(f.items.panel4.data() + f.items.values[3], "Gamma   ", 8);
    std::memcpy(f.items.panel4.data() + f.items.values[1], "1", 1);
    std::memcpy(f.items.panel4.data() + f.items.values[8], "1", 1);   // Sea checked: Air is cleared
    std::memcpy(f.items.panel4.data() + f.items.values[7], "X", 1);   // not "1" or "2": rewritten as "0"
    // The form's window already exists, so this call fills its controls again instead of making
    // new ones. The handle fetched before the change therefore stays good for the checks below.
    call(f, kActionDisplayReturn);
    EXPECT_EQ(win::SendMessageA(win::GetDlgItem(window, 109), 0x00F0, 0, 0), 1);
    EXPECT_EQ(win::SendMessageA(win::GetDlgItem(window, 108), 0x00F0, 0, 0), 0);
    EXPECT_EQ(f.items.panel4[static_cast<size_t>(f.items.values[7])], '0');
    win::GetDlgItemTextA(window, 104, text, sizeof text);
    // A combo box with its edit part takes the text of the value, so the new name appears there
    // even though nobody has selected an item.
    EXPECT_STREQ(text, "Gamma");
    EXPECT_EQ(win::SendMessageA(win::GetDlgItem(window, 102), 0x00F0, 0, 0), 1);
    call(f, kActionClose);
}

TEST_F(PanelWindowTest, AFieldMarkedInErrorGetsTheFocusAndTheMarksAreReset) {
    Panel main = main_panel();
    Panel f = form();
    call(main, kActionDisplayReturn);
    call(f, kActionDisplayReturn);
    // The attribute area has five bytes a field, so field n starts at (n - 1) * 5. The first of
    // them is the action byte, written here for fields 4 and 2.
    size_t attributes = static_cast<size_t>(f.items.attribute_area);
    f.items.panel1[attributes + 3 * 5] = 'E';   // field 4, the combo box
    f.items.panel1[attributes + 1 * 5] = 'C';   // field 2 asks for the cursor: the error wins
    // The script waits and does nothing else, so the focus found afterwards is where the display
    // itself put it.
    script("wait 1\n");
    call(f, kActionDisplay);
    win::HWND window = static_cast<win::HWND>(f.control().window.get());
    win::HWND combo = win::GetDlgItem(window, 104);
    win::HWND focus = win::GetFocus();
    // A combo box may hand the focus on to its inner edit, so a child of the combo counts as well
    // as the combo.
    EXPECT_TRUE(focus == combo || win::IsChild(combo, focus)) << "focus on the field in error";
    // The marks are one-time requests. After the call the 'E' is gone and the byte of the active
    // field holds 'A', while the request of field 2 that lost is cleared to zero and cannot come
    // back at the next display.
    EXPECT_EQ(f.items.panel1[attributes + 3 * 5], 'A') << "the active field's mark";
    EXPECT_EQ(f.items.panel1[attributes + 1 * 5], 0) << "a dialog's marks are reset";
    call(f, kActionClose);
}

TEST_F(PanelWindowTest, TheCursorGoesToTheCurrentOrMarkedFieldWhenTheControlsAreMade) {
    struct Mark {
        int field;
        size_t at;   // 0: the action byte, 3: the protection byte
        char byte;
    };
    struct Case {
        const char* what;
        int16_t current_field;
        std::vector<Mark> marks;
        int expected_id;
    };
    // Field 6 has id 107 and field 5 has id 106, because the push button takes id 105 without a
    // field number. In the last row field 6 is current but protected by 'P', so the focus moves on
    // to the next tab stop, id 108.
    const Case cases[] = {
        {"the current field gets the cursor mark", 6, {}, 107},
        {"a field asking for the cursor wins over the current field", 2, {{6, 0, 'C'}}, 107},
        {"an output-only field never becomes active", 0, {{5, 0, 'C'}, {6, 0, 'C'}}, 107},
        {"a disabled cursor field hands on to the next tab stop", 6, {{6, 3, 'P'}}, 108},
    };
    Panel main = main_panel();
    call(main, kActionDisplayReturn);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The form is built anew for each row. Display rewrites the action bytes, so a form used
        // twice would bring along the marks of the row before.
        Panel f = form();
        size_t attributes = static_cast<size_t>(f.items.attribute_area);
        f.control().field.set(c.current_field);
        for (const Mark& m : c.marks)
            f.items.panel1[attributes + static_cast<size_t>(m.field - 1) * 5 + m.at] = static_cast<unsigned char>(m.byte);
        script("wait 1\n");
        call(f, kActionDisplay);
        win::HWND control = win::GetDlgItem(static_cast<win::HWND>(f.control().window.get()), c.expected_id);
        win::HWND focus = win::GetFocus();
        // The test for a focus other than 0 is needed: if both the control and the focus were
        // missing, the two zeros would compare equal and the row would pass.
        EXPECT_TRUE(focus != 0 && (focus == control || win::IsChild(control, focus)));
        call(f, kActionClose);
    }
}

TEST_F(PanelWindowTest, AFieldMarkedForInsertIsEnteredWithTheCaretAtTheInsertOffset) {
    Panel main = main_panel();
    call(main, kActionDisplayReturn);
    Panel f = form();
    f.items.panel1[static_cast<size_t>(f.items.attribute_area) + 5 * 5] = 'I';   // field 6: "line one"
    // The offset counts characters from the start of the text, so 4 puts the caret behind "line"
    // in "line one".
    f.control().insert_position.set(4);
    script("wait 1\n");
    call(f, kActionDisplay);
    win::HWND edit = win::GetDlgItem(static_cast<win::HWND>(f.control().window.get()), 107);
    EXPECT_EQ(win::GetFocus(), edit);
    // 0x00B0 is EM_GETSEL, which answers with the start of the selection in the low word and its
    // end in the high word. Both are 4, so nothing is selected and the caret stands there. Text
    // selected on entering the field would give two different words.
    EXPECT_EQ(static_cast<uint32_t>(win::SendMessageA(edit, 0x00B0, 0, 0)), 4u | 4u << 16) << "caret after \"line\"";
    call(f, kActionClose);
    // Shown to return at once: the active control is chosen, but no caret is asked for.
    Panel r = form();
    r.items.panel1[static_cast<size_t>(r.items.attribute_area) + 5 * 5] = 'I';
    r.control().insert_position.set(4);
    call(r, kActionDisplayReturn);
    // Set to 1 first, so the zero compared below must have come from the global area.
    uint32_t requested = 1;
    std::memcpy(&requested, global().insert_point, 4);
    EXPECT_EQ(requested, 0u);
    call(r, kActionClose);
}

// Appends a table to a built plain Panel-2 and points the header at it.
int32_t append_table(BuiltPanel& items, const std::vector<unsigned char>& table) {
    // The table's offset is the old size of Panel-2, so it has to be taken before the bytes are
    // added. The caller stores the returned offset and the number of entries in the header slots
    // for that kind of table.
    auto at = static_cast<int32_t>(items.panel2.size());
    items.panel2.insert(items.panel2.end(), table.begin(), table.end());
    // Offset 2 of the header holds the length of Panel-2. It has to grow with the bytes; otherwise
    // the new table would lie behind the length that the panel gives for itself.
    put_at<uint32_t>(items.panel2, 2, static_cast<uint32_t>(items.panel2.size()));
    return at;
}

TEST_F(PanelWindowTest, BrushesAndFontsAreMadeAtSetUpAndReleasedAtTeardown) {
    Panel main = main_panel();
    PanelBuilder b("LOOK", kPanelPopup);
    b.title({"Look"}).working_set(1).window(10, 10, 120, 60).fields(1);
    b.add_control({.type = kControlEdit, .field_number = 1, .x = 5, .y = 5, .width = 60, .height = 12,
                   .style = kTabStop | kBorder, .value_length = 4, .font_number = 1, .format_kind = 'A'});
    Panel look{b.build()};
    std::vector<unsigned char> colours = {0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255};
    // The table is appended before its offset is written, since append_table is evaluated as an
    // argument. The offset slot at 144 goes with the count at 264; the font table below uses 136
    // and 256 in the same way.
    put_at<int32_t>(look.items.panel2, 144, append_table(look.items, colours));
    put_at<int16_t>(look.items.panel2, 264, 3);
    std::vector<unsigned char> font(52, 0);
    put_at<int16_t>(font, 0, -16);
    put_at<int16_t>(font, 8, 700);
    // The copy takes the 11 characters of the name without a terminating zero. The record was
    // filled with zeros, so the byte behind the name ends it.
    std::memcpy(font.data() + 16, "DejaVu Sans", 11);
    put_at<int32_t>(look.items.panel2, 136, append_table(look.items, font));
    put_at<int16_t>(look.items.panel2, 256, 1);
    call(main, kActionDisplayReturn);
    // A copy and not a reference: the counts in the global area go on changing, and the later
    // checks need the state with just the main panel open.
    qv::wm::ObjectCounts before = global().objects;
    call(look, kActionDisplayReturn);
    // Three colours and one font mean exactly three more brushes and one more font. The panel's
    // own font is a separate handle in its cell, which the next check tells apart from the
    // field's.
    EXPECT_EQ(global().objects.brushes.get(), before.brushes.get() + 3);
    EXPECT_EQ(global().objects.fonts.get(), before.fonts.get() + 1);
    win::HWND edit = win::GetDlgItem(static_cast<win::HWND>(look.control().window.get()), 101);
    EXPECT_NE(static_cast<uint32_t>(win::SendMessageA(edit, win::WM_GETFONT, 0, 0)), cell(2).panel_font.get())
        << "the field's own font";
    call(look, kActionClose);
    // Compared with the state before the panel and not with zero, because the main panel and the
    // program as a whole keep objects of their own.
    EXPECT_EQ(global().objects.brushes.get(), before.brushes.get());
    EXPECT_EQ(global().objects.fonts.get(), before.fonts.get());
    EXPECT_EQ(global().objects.memory_blocks.get(), before.memory_blocks.get());
}

TEST_F(PanelWindowTest, FieldColoursAnswerTheControlColourMessages) {
    Panel main = main_panel();
    Panel f = form();
    call(main, kActionDisplayReturn);
    // Within a field's five bytes the colour is the two-byte number at distance 1. Its low hex
    // digit is the text and its high digit the background: 0x1E is text 14 on background 1. Fields
    // 1, 2 and 5 start at 0, 5 and 20.
    size_t attributes = static_cast<size_t>(f.items.attribute_area);
    put_at<int16_t>(f.items.panel1, attributes + 1, 0x1E);       // field 1: yellow on dark blue
    put_at<int16_t>(f.items.panel1, attributes + 5 + 1, 7);      // field 2: light grey on black
    put_at<int16_t>(f.items.panel1, attributes + 20 + 1, 0x4F);  // field 5: white on dark red
    std::memcpy(f.items.panel4.data() + f.items.values[0], "0012345", 7);
    call(f, kActionDisplayReturn);
    win::HWND window = static_cast<win::HWND>(f.control().window.get());
    win::HDC dc = win::CreateCompatibleDC(0);
    struct Case {
        int id;
        win::UINT message;
        uint32_t text, background, brush;
    };
    // A check box asks for its colours with the message of a static, 0x0138, and an edit that
    // accepts input with 0x0133. The colours are Win32 numbers with blue in the high byte, so
    // 0x0000FFFF is yellow and 0x00800000 dark blue.
    const Case cases[] = {
        {101, 0x0133, 0x0000FFFF, 0x00800000, global().colour_brushes[3].get()},
        {102, 0x0138, 0x00C0C0C0, 0x00000000, global().colour_brushes[0].get()},
    };
    for (const Case& c : cases) {
        // The answer to a control colour message is the brush for the background, while the text
        // and background colours are left in the device context. Both ways are checked, since a
        // control is painted right only if they agree.
        auto brush = static_cast<uint32_t>(
            win::SendMessageA(window, c.message, dc, static_cast<win::LPARAM>(win::GetDlgItem(window, c.id))));
        EXPECT_EQ(brush, c.brush) << c.id;
        // SetTextColor and SetBkColor return the colour that was set before, so setting a
        // throwaway 1 reads out what the panel window chose.
        EXPECT_EQ(win::SetTextColor(dc, 1), c.text) << c.id;
        EXPECT_EQ(win::SetBkColor(dc, 1), c.background) << c.id;
    }
    win::DeleteDC(dc);

    // As drawn (the window's picture, frame included): the whole box of the
    // edit and of the output-only static in its background colour but for
    // the text in its text colour (the focus on OK: no selection shown).
    win::SetFocus(win::GetDlgItem(window, 105));
    std::string picture = (home_ / "colours.png").string();
    ASSERT_TRUE(qvplat::save_window_png(window, picture));
    qvplat::image::Image shot = read_png(picture);
    struct Drawn {
        int id;
        uint32_t background, text;
    };
    // The picture counts colours as red, green, blue, the other way round from the Win32 numbers
    // above. Field 1's dark blue is therefore 0x000080 here and 0x00800000 there.
    for (const Drawn& d : {Drawn{101, 0x000080, 0xFFFF00}, Drawn{106, 0x800000, 0xFFFFFF}}) {
        win::HWND control = win::GetDlgItem(window, d.id);
        win::RECT client{};
        win::GetClientRect(control, &client);
        // GetClientRect counts from the control's own corner. The origin moves the box to where it
        // lies in the window's picture, frame included.
        win::POINT origin = client_in(window, control);
        int32_t left = origin.x.get(), top = origin.y.get();
        int32_t right = left + client.right.get(), bottom = top + client.bottom.get();
        int background = count_rgb(shot, left, top, right, bottom, d.background);
        int text = count_rgb(shot, left, top, right, bottom, d.text);
        // Needed next to the sum below: a box filled with background alone would add up to the
        // full area without a single letter drawn.
        EXPECT_GT(text, 10) << d.id << ": its text";
        // Every pixel of the box has to be one of the two colours. A strip in the system colour, a
        // selection bar or a smoothed letter edge would leave the sum short of width times height.
        EXPECT_EQ(background + text, (right - left) * (bottom - top)) << d.id << ": " << background << ", " << text;
    }
    call(f, kActionClose);
}

// Controls with only a designed foreground colour keep their system look
// behind it: an edit and an output-only field (the look of an input field)
// the window colour, a push button the button face, an output-only check
// box the panel itself; each in its text colour.
TEST_F(PanelWindowTest, ControlsWithOnlyAForegroundColourKeepTheirSystemBackground) {
    Panel main = main_panel();
    call(main, kActionDisplayReturn);
    PanelBuilder b("SHOW", kPanelPopup);
    b.title({"Show"}).working_set(1).window(10, 10, 120, 70).fields(2);
    b.add_control({.type = kControlEdit, .field_number = 1, .x = 5, .y = 5, .width = 60, .height = 12,
                   .value_length = 6, .colour1 = 61, .format_kind = 'A', .options = 0x0008});
    b.add_control({.type = kControlEdit, .field_number = 2, .x = 5, .y = 20, .width = 60, .height = 12,
                   .style = kTabStop | kBorder, .value_length = 6, .colour1 = 61, .format_kind = 'A'});
    // The push button has no field number but still takes an id and a place among the controls. It
    // is 103, which makes the check box after it 104.
    b.add_control({.type = kControlPushButton, .x = 5, .y = 35, .width = 40, .height = 14, .colour1 = 61}, {"Go"});
    b.add_control({.type = kControlCheckBox, .field_number = 3, .x = 5, .y = 50, .width = 60, .height = 12,
                   .style = 3, .value_length = 1, .colour1 = 61, .options = 0x0008},
                  {"Shown"});
    Panel p{b.build()};
    // The values are found by control and not by field: the check box is field 3 but the fourth
    // control, so its value is number 3 counted from 0.
    std::memcpy(p.items.panel4.data() + p.items.values[3], "1", 1);
    call(p, kActionDisplayReturn);
    struct Case {
        int id;
        win::UINT message;
        uint32_t brush, background;
    };
    // The system colours are 5, the window colour, for the two edits and 15, the button face, for
    // the push button. The brush and the background colour have to belong together, or the letters
    // would stand on patches of another shade.
    const Case cases[] = {{101, 0x0138, global().system_brushes[4].get(), win::GetSysColor(5)},
                          {102, 0x0133, global().system_brushes[4].get(), win::GetSysColor(5)},
                          {103, 0x0135, global().system_brushes[0].get(), win::GetSysColor(15)}};
    for (const Case& c : cases) {
        win::HDC dc = win::CreateCompatibleDC(0);
        // An odd colour is set first, so the red read back below must have been put there by the
        // panel window and cannot be left over from the new device context.
        win::SetTextColor(dc, 0x00123456);
        auto brush = static_cast<uint32_t>(
            win::SendMessageA(p.window(), c.message, dc, static_cast<win::LPARAM>(win::GetDlgItem(p.window(), c.id))));
        EXPECT_NE(brush, 0u) << c.id;
        EXPECT_EQ(brush, c.brush) << c.id;
        EXPECT_EQ(win::SetBkColor(dc, 1), c.background) << c.id;
        EXPECT_EQ(win::SetTextColor(dc, 1), 0x000000FFu) << c.id << ": palette colour 61, red";
        win::DeleteDC(dc);
    }
    // An output-only check box has no input field's look to keep: its text
    // stands on the panel behind it (hollow brush, transparent), in its colour.
    win::HDC dc = win::CreateCompatibleDC(0);
    auto brush = static_cast<uint32_t>(
        win::SendMessageA(p.window(), 0x0138, dc, static_cast<win::LPARAM>(win::GetDlgItem(p.window(), 104))));
    // Stock object 5 is the hollow brush, which paints nothing. What the panel has drawn behind
    // the check box stays visible.
    EXPECT_EQ(brush, static_cast<uint32_t>(win::GetStockObject(5)));
    // SetBkMode returns the mode before it. A new device context is opaque (2), so the 1 shows
    // that the message itself switched to transparent.
    EXPECT_EQ(win::SetBkMode(dc, 2), 1) << "transparent";
    EXPECT_EQ(win::SetTextColor(dc, 1), 0x000000FFu);
    win::DeleteDC(dc);
    call(p, kActionClose);
}

TEST_F(PanelWindowTest, AStatusMessageWithoutAMessagePartBecomesAnErrorBox) {
    Panel main = main_panel();
    Panel f = form();
    call(main, kActionDisplayReturn);
    f.control().message.set("Amount missing");
    int16_t kind = 1;
    // The kind is written here as a two-byte binary number, not as two characters like the '3' and
    // '4' of the next test. Both forms have to be understood.
    std::memcpy(f.control().message_kind.bytes, &kind, 2);
    call(f, kActionDisplayReturn);
    // The box went to the journal during the call. Its caption is built from the kind of message
    // and the panel's name, so a change of the form's name changes the text expected here.
    std::vector<qvplat::MessageBoxEntry> boxes = qvplat::message_box_journal();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().caption, "Error/FORM");
    EXPECT_EQ(boxes.back().text, "Amount missing");
    // The kind is cleared once the message has been shown, so the same text doesn't come up again
    // at the next display.
    EXPECT_EQ(f.control().message_kind.bytes[0], 0);
    call(f, kActionClose);
}

TEST_F(PanelWindowTest, AMessageBoxAnswerReplacesThePendingEvent) {
    Panel main = main_panel();
    Panel f = form();
    call(main, kActionDisplayReturn);
    call(f, kActionDisplayReturn);
    // An event of type 6 is already waiting. By the rule that the first event wins another one
    // would be dropped, so the new number below shows that the answer came with type 10, which
    // replaces.
    pend(f, 1001, 6, f.control().working_set.get());
    // The answer is queued before the message is sent, because the box opens and is answered
    // inside that one call. 7 is the button No.
    qvplat::queue_box_answers({7});
    f.control().message.set("Save?");
    f.control().message_kind.bytes[0] = '3';
    f.control().message_kind.bytes[1] = '4';
    // The message is sent straight to the window instead of making a panel call, so the event
    // stays in the global area where it can be looked at and isn't handed back to the program.
    win::SendMessageA(static_cast<win::HWND>(f.control().window.get()), qv::wm::WM_USER_PANEL_UPDATE, 0, 0);
    EXPECT_EQ(global().pending.event.get(), 8054);
    EXPECT_EQ(global().pending.event_type.get(), 10);
    std::vector<qvplat::MessageBoxEntry> boxes = qvplat::message_box_journal();
    ASSERT_FALSE(boxes.empty());
    // 0x14 is 0x10, the stop icon, plus 0x04, the Yes and No buttons. The two characters of the
    // kind are turned into the two parts of the style.
    EXPECT_EQ(boxes.back().style, 0x14u) << "stop icon, Yes and No";
    // The event was looked at and not taken by a call, so it is wiped by hand. Left there, it
    // would still be waiting when the panel is closed.
    std::memset(&global().pending, 0, sizeof global().pending);
    call(f, kActionClose);
}

TEST_F(PanelWindowTest, ADroppedEventTracesThePendingEventAsItsWParam) {
    setenv("QV_20P00", "1F", 1);
    Panel main = main_panel();
    Panel f = form();
    call(main, kActionDisplayReturn);
    call(f, kActionDisplayReturn);
    pend(f, 1001, 6, 1);
    // This message would record a focus event of its own. With 1001 already waiting it is dropped,
    // and the drop is what writes the trace line looked for below.
    win::SendMessageA(static_cast<win::HWND>(f.control().window.get()), qv::wm::WM_USER_FORCE_POST, 0, 0);
    EXPECT_EQ(global().pending.event.get(), 1001) << "the first event stays";
    // wParam of the pending event: event 1001 in the low word, type 6 in the high word.
    bool traced = false;
    // Each matching line sets the flag anew, so the last one in the log decides. The number sought
    // is 6 * 65536 + 1001 = 394217.
    for (const std::string& l : read_lines(home_ / "Windows" / "EVENT.LOG"))
        if (l.find("Pending (hWnd/Cell/Set/Event/Pend)") != std::string::npos)
            traced = l.find("394217") != std::string::npos;
    EXPECT_TRUE(traced);
    std::memset(&global().pending, 0, sizeof global().pending);
    unsetenv("QV_20P00");
    call(f, kActionClose);
}

TEST_F(PanelWindowTest, ANameMismatchRecordsTheCancel) {
    Panel main = main_panel();
    Panel f = form();
    call(main, kActionDisplayReturn);
    call(f, kActionDisplayReturn);
    win::HWND window = static_cast<win::HWND>(f.control().window.get());
    f.control().panel_name.set("OTHER   ");
    // The mismatch records no event, yet it leaves its effect on the cell: at the second message
    // the name is right again, and the cancel is recorded all the same. Both sends are needed to
    // see this.
    win::SendMessageA(window, qv::wm::WM_USER_ENABLE_HOT, 0, 0);
    EXPECT_EQ(global().pending.message.get(), 0u) << "the mismatch itself records nothing";
    f.control().panel_name.set("FORM    ");
    win::SendMessageA(window, qv::wm::WM_USER_ENABLE_HOT, 0, 0);
    EXPECT_EQ(global().pending.message.get(), static_cast<uint32_t>(qv::wm::WM_USER_CANCEL));
    std::memset(&global().pending, 0, sizeof global().pending);
}

// A popup moved while its cell is cancelled or invalid still stores its
// place: moving takes none of the other handlers' cell checks.
TEST_F(PanelWindowTest, AMovedPopupStoresItsPlaceWhateverTheCellsState) {
    Panel main = main_panel();
    Panel f = form();
    call(main, kActionDisplayReturn);
    call(f, kActionDisplayReturn);
    win::HWND window = static_cast<win::HWND>(f.control().window.get());
    qv::wm::Cell& c = cell(2);
    ASSERT_EQ(c.window.get(), static_cast<uint32_t>(window));
    // Copied into a string, because a view would follow the bytes and show the "C" or "I" set in
    // the loop.
    const std::string kept(c.hot_state.view());
    // The position grows by 20 each round, to 60 and then 80, so a place left over from the round
    // before can't pass for the new one.
    int x = 40;
    for (const char* state : {"C", "I"}) {
        c.hot_state.set(state);
        x += 20;
        win::SetWindowPos(window, 0, x, 70, 0, 0, win::SWP_NOSIZE | win::SWP_NOZORDER);
        win::RECT r{};
        win::GetWindowRect(window, &r);
        // The place is kept twice, in the program's control area and in the cell. The values are
        // compared with what the window reports and not with x, so a position adjusted by the
        // system would do no harm.
        EXPECT_EQ(f.control().window_x.get(), r.left.get()) << state;
        EXPECT_EQ(c.window_x.get(), r.left.get()) << state;
    }
    // The state from before the loop is put back, so that Close finds the cell as the display left
    // it.
    c.hot_state.set(kept);
    call(f, kActionClose);
}

TEST_F(PanelWindowTest, EnterAndAltFMatchAcceleratorsAfterTheEditIsRead) {
    PanelBuilder b("KEYS", kPanelPopup);
    b.title({"Keys"}).working_set(1).window(10, 10, 120, 60).fields(1);
    b.add_control({.type = kControlEdit, .field_number = 1, .x = 10, .y = 10, .width = 60, .height = 12,
                   .style = kTabStop | kBorder, .value_length = 6, .format_kind = 'A'});
    // Accelerator 6 is Enter: key 6 of the first block, the one without Shift, Ctrl or Alt.
    b.add_menu({.use_mark = 'K', .level = 1, .event = 55, .accelerator = 6});
    b.add_menu({.use_mark = 'K', .level = 1, .event = 66, .accelerator = 89 + 25});   // Alt+F
    Panel keys{b.build()};
    Panel main = main_panel();
    call(main, kActionDisplayReturn);
    script("text \"abc\"\nkey Enter\nkey Alt+F\n");
    call(keys, kActionDisplay);
    EXPECT_EQ(keys.event(), 55);
    // Enter doesn't move the focus, so the edit was never left. Its text still has to be in
    // Panel-4, blank-padded, before the event goes back, or the program would act on the old
    // value.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(keys.items.panel4.data() + keys.items.values[0]), 6), "abc   ");
    call(keys, kActionDisplay);
    EXPECT_EQ(keys.event(), 66) << "Alt+F through the system menu key";
    call(keys, kActionClose);
}

// Keys and commands that reach the panel window itself go through its
// accelerator check: a plain F10 comes as a system key without Alt; IDOK and
// IDCANCEL are the keys Enter and Escape whether a menu or a control sends
// them; an identifier of 100 or less from a control gets default processing.
TEST_F(PanelWindowTest, SystemKeysAndDialogCommandsReachTheAcceleratorCheck) {
    struct Case {
        const char* what;
        win::UINT message;
        win::WPARAM wparam;
        bool from_control;
        win::LPARAM lparam;
        int16_t event;
    };
    // Bit 29 of a key message's lParam says that Alt was down. F10 arrives as a system key even
    // when pressed alone, so this bit is all that tells F10 from Alt+F10.
    constexpr win::LPARAM kAltBit = 1 << 29;
    // 0xF100 is the system menu key command, with the letter in lParam; this is how Alt with a
    // letter arrives when no menu has taken it. For WM_COMMAND 1 is IDOK and 2 is IDCANCEL, and 50
    // stands for the other small identifiers.
    const Case cases[] = {
        {"F10 without Alt", win::WM_SYSKEYDOWN, 0x79, false, 0, 77},
        {"Alt+F10 is another key", win::WM_SYSKEYDOWN, 0x79, false, kAltBit, 0},
        {"Alt+F through the system menu key", win::WM_SYSCOMMAND, 0xF100, false, 'f', 66},
        {"IDOK from a menu", win::WM_COMMAND, 1, false, 0, 55},
        {"IDOK from a control", win::WM_COMMAND, 1, true, 0, 55},
        {"IDCANCEL from a control", win::WM_COMMAND, 2, true, 0, 88},
        {"another small identifier from a control", win::WM_COMMAND, 50, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        PanelBuilder b("KEYS", kPanelPopup);
        b.title({"Keys"}).working_set(1).window(10, 10, 120, 60).fields(1);
        b.add_control({.type = kControlEdit, .field_number = 1, .x = 10, .y = 10, .width = 60, .height = 12,
                       .style = kTabStop | kBorder, .value_length = 6, .format_kind = 'A'});
        b.add_menu({.use_mark = 'K', .level = 1, .event = 55, .accelerator = 6});        // Enter
        b.add_menu({.use_mark = 'K', .level = 1, .event = 66, .accelerator = 89 + 25});  // Alt+F
        b.add_menu({.use_mark = 'K', .level = 1, .event = 77, .accelerator = 65});       // F10
        b.add_menu({.use_mark = 'K', .level = 1, .event = 88, .accelerator = 7});        // Escape
        Panel keys{b.build()};
        Panel main = main_panel();
        call(main, kActionDisplayReturn);
        call(keys, kActionDisplayReturn);
        // Showing the panel may have left an event behind, and the first event wins. The area is
        // emptied so that the message sent below finds it free.
        std::memset(&global().pending, 0, sizeof global().pending);
        win::HWND window = static_cast<win::HWND>(keys.control().window.get());
        // The lParam of a command is the window of the control that sent it, or 0 when it came
        // from a menu. The edit serves as the sender, though it would not send these identifiers
        // itself.
        win::LPARAM lparam = c.from_control ? static_cast<win::LPARAM>(win::GetDlgItem(window, 101)) : c.lparam;
        win::SendMessageA(window, c.message, c.wparam, lparam);
        EXPECT_EQ(global().pending.event.get(), c.event);
        std::memset(&global().pending, 0, sizeof global().pending);
        call(keys, kActionClose);
    }
}

// After a change of language the next display of a panel whose window
// exists shows its menu bar in the new language, as its title and controls.
TEST_F(PanelWindowTest, ALanguageChangeRetitlesThePopupAndRebuildsItsMenuBar) {
    PanelBuilder b("LANG", kPanelPopup, 2);
    b.title({"Orders", "Auftraege"}).working_set(1).window(10, 10, 120, 60).fields(1).own_menu(1);
    b.add_control({.type = kControlEdit, .field_number = 1, .x = 10, .y = 10, .width = 60, .height = 12,
                   .style = kTabStop | kBorder, .value_length = 6, .format_kind = 'A'});
    b.add_menu({.level = 1, .event = 0}, {"&File", "&Datei"});
    b.add_menu({.level = 2, .event = 5}, {"&Open", "&Oeffnen"});
    Panel pop{b.build()};
    Panel main = main_panel();
    call(main, kActionDisplayReturn);
    call(pop, kActionDisplayReturn);
    // Lists each entry of the bar followed by the entries below it. For an entry that opens a menu
    // the id is that menu's handle, so it can be passed on. The window is asked for its menu on
    // every call, since the bar is replaced and an old handle would be stale.
    auto bar_texts = [&] {
        std::vector<std::string> texts;
        std::vector<qvplat::MenuItemView> bar = qvplat::menu_items(win::GetMenu(pop.window()));
        for (const qvplat::MenuItemView& item : bar) {
            texts.push_back(item.text);
            for (const qvplat::MenuItemView& inner : qvplat::menu_items(item.id)) texts.push_back(inner.text);
        }
        return texts;
    };
    EXPECT_EQ(bar_texts(), (std::vector<std::string>{"&File", "&Open"}));
    pop.control().language.set(2);
    // The change of language comes first, and it is the display after it that the checks look at.
    // The window exists already, so its bar and title have to be replaced in place.
    call(pop, kActionChangeLanguage);
    call(pop, kActionDisplayReturn);
    EXPECT_EQ(bar_texts(), (std::vector<std::string>{"&Datei", "&Oeffnen"}));
    auto caption = [](win::HWND window) {
        char text[64] = {};
        win::GetWindowTextA(window, text, sizeof text);
        return std::string(text);
    };
    EXPECT_EQ(caption(pop.window()), "Auftraege") << "the popup's own caption in the new language";
    EXPECT_EQ(caption(main.window()), "Main") << "the main window keeps its own title";
    call(pop, kActionClose);
}

// A tree of six items (levels 0, 1, 2, 1, 0, 1), item 1 preselected by the
// field, click event 900; `timer`: the panel timer's mode (one second).
Panel tree_panel(char timer = 0) {
    PanelBuilder b("TREE", kPanelPopup);
    b.title({"Tree"}).working_set(1).window(10, 10, 160, 120).fields(1);
    if (timer != 0) b.timer(timer, 1);
    // An item takes 11 bytes, 3 for its level and 8 for its text, and one more for its selection
    // mark. The area is therefore 2 + 6 * 12 = 74 bytes: the count, the six marks, then the six
    // items.
    const int16_t count = 6, item_length = 11, text_length = 8, click = 900;
    b.add_control({.type = kControlTreeView, .field_number = 1, .x = 5, .y = 5, .width = 140, .height = 100,
                   .style = kTabStop | kBorder | 0x0007, .value_length = 4,
                   .data_length = 2 + count * (1 + item_length),
                   .extension = tree_descriptor(count, text_length, click)});
    Panel p{b.build()};
    put_tree(p.items, 1, {{0, "Root A"}, {1, "Child 1"}, {2, "Leaf"}, {1, "Child 2"}, {0, "Root B"}, {1, "Child 3"}},
             text_length);
    // The selection is given through the field's value alone. The mark of item 1 in Panel-3 is
    // left unset and is expected to be filled in by the display.
    std::memcpy(p.items.panel4.data() + p.items.values[0], "0001", 4);
    return p;
}

TEST_F(PanelWindowTest, TreeItemsBelowTheirLevelsAndTheClickEvent) {
    Panel main = main_panel();
    Panel tree = tree_panel();
    call(main, kActionDisplayReturn);
    call(tree, kActionDisplayReturn);
    win::HWND control = win::GetDlgItem(static_cast<win::HWND>(tree.control().window.get()), 101);
    // 0x1105 is TVM_GETCOUNT, which counts the items below others too, whether or not their
    // parents are expanded.
    EXPECT_EQ(win::SendMessageA(control, 0x1105, 0, 0), 6) << "six items";
    size_t at = static_cast<size_t>(tree.items.data_areas[0]);
    EXPECT_EQ(tree.items.panel3[at + 2], 'S') << "item 1 preselected";
    script("key Down\nkey Down\n");
    auto value = [&] { return std::string(reinterpret_cast<const char*>(tree.items.panel4.data() + tree.items.values[0]), 4); };
    call(tree, kActionDisplay);
    EXPECT_EQ(tree.event(), 900);
    EXPECT_EQ(value(), "0002");
    call(tree, kActionDisplay);
    EXPECT_EQ(tree.event(), 900) << "the next key, the next click event";
    EXPECT_EQ(value(), "0003");
    // The marks follow the selection: the one of item 1 set at the display is gone and the third
    // is there instead. A mark left standing would show the program two selected items in a tree
    // that has one.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(tree.items.panel3.data() + at + 2), 6), std::string("\0\0S\0\0\0", 6));
    call(tree, kActionClose);
}

// A HOT edit (field 1) before a tree of three items (field 2, item 1
// selected, click event 900).
Panel hot_field_and_tree_panel() {
    PanelBuilder b("HOTTREE", kPanelPopup);
    b.title({"Hot tree"}).working_set(1).window(10, 10, 160, 110).fields(2);
    b.add_control({.type = kControlEdit, .field_number = 1, .x = 5, .y = 5, .width = 60, .height = 12,
                   .style = kTabStop | kBorder, .value_length = 4, .format_kind = 'A', .options = 0x8000});
    // The area is 2 + 3 * (1 + 3 + 8) = 38 bytes, laid out as in the tree of six items.
    const int16_t count = 3, text_length = 8;
    b.add_control({.type = kControlTreeView, .field_number = 2, .x = 5, .y = 25, .width = 140, .height = 70,
                   .style = kTabStop | kBorder | 0x0007, .value_length = 4,
                   .data_length = 2 + count * (1 + 3 + text_length),
                   .extension = tree_descriptor(count, text_length, 900)});
    Panel p{b.build()};
    put_tree(p.items, 2, {{0, "One"}, {0, "Two"}, {0, "Three"}}, text_length);
    std::memcpy(p.items.panel4.data() + p.items.values[1], "0001", 4);
    return p;
}

// One click on the tree's second item leaves the HOT field and selects:
// the HOT event comes back first, the tree's click event at the next call
// (before the key given after the click); a panel the program closes and
// shows anew gets no event held for its old window.
TEST_F(PanelWindowTest, AClickLeavingAHotFieldGivesBothEventsInTurn) {
    Panel main = main_panel();
    call(main, kActionDisplayReturn);
    Panel p = hot_field_and_tree_panel();
    call(p, kActionDisplayReturn);
    // Works out where the second item's text lies and builds the script line that clicks it. The
    // position is asked of the control each time, as it depends on the font and on the window,
    // which is made anew halfway through the test.
    auto tree_click = [&] {
        win::HWND tree = win::GetDlgItem(p.window(), 102);
        win::HWND second = static_cast<win::HWND>(win::SendMessageA(
            tree, win::TVM_GETNEXTITEM, win::TVGN_NEXT, win::SendMessageA(tree, win::TVM_GETNEXTITEM, win::TVGN_ROOT, 0)));
        uint32_t at = win::GlobalLock(win::GlobalAlloc(0x0040, sizeof(win::RECT)));
        auto* r = static_cast<win::RECT*>(qvplat::address_pointer(at));
        // TVM_GETITEMRECT expects the item's handle in the rectangle's first field and writes the
        // rectangle over it. The 1 asks for the box of the text alone, so the click lands on the
        // label and not beside it.
        r->left.set(static_cast<int32_t>(second));
        win::SendMessageA(tree, win::TVM_GETITEMRECT, 1, static_cast<win::LPARAM>(at));
        return "click 102@" + std::to_string(r->left.get() + 3) + "," +
               std::to_string((r->top.get() + r->bottom.get()) / 2) + "\n";
    };
    auto tree_value = [&] {
        return std::string(reinterpret_cast<const char*>(p.items.panel4.data() + p.items.values[1]), 4);
    };
    // The panel is already on the display at this point, which the position needs. The script
    // itself is played by the Display calls that follow.
    script(tree_click() + "key Down\n");
    call(p, kActionDisplay);
    EXPECT_EQ(p.event(), 1001) << "the HOT field left";
    // The tree has already taken the click when the HOT event comes back. The value is new, but
    // its event is held for the next call.
    EXPECT_EQ(tree_value(), "0002");
    call(p, kActionDisplay);
    EXPECT_EQ(p.event(), 900) << "the click's own event, before the key after it";
    EXPECT_EQ(tree_value(), "0002");
    call(p, kActionDisplay);
    EXPECT_EQ(p.event(), 900);
    EXPECT_EQ(tree_value(), "0003");

    // The click again on the panel shown anew; the program replaces it.
    call(p, kActionClose);
    // The click's event was still held when the panel was closed. The new panel has the same name
    // and layout, so an event told apart by those alone would be handed to it.
    p = hot_field_and_tree_panel();
    call(p, kActionDisplayReturn);
    script(tree_click());
    call(p, kActionDisplay);
    EXPECT_EQ(p.event(), 1001);
    call(p, kActionClose);
    p = hot_field_and_tree_panel();
    call(p, kActionDisplayReturn);
    script("key Tab\n");
    call(p, kActionDisplay);
    EXPECT_EQ(p.event(), 1001) << "the Tab's own event, not the old window's click";
    call(p, kActionClose);
}

TEST_F(PanelWindowTest, LabelEditsKeepTheLabelOnEnterDropItOnEscapeAndKeepTab) {
    setenv("QV_20T", "1F", 1);
    setenv("QV_20P00", "1F", 1);
    Panel main = main_panel();
    Panel tree = tree_panel();
    // Distance 34 in a control's entry is its style. Adding 0x0008 (TVS_EDITLABELS) before the
    // first display lets the tree open an edit on F2.
    size_t style_at = entry_of(tree.items, 1) + 34;
    put_at<int32_t>(tree.items.panel2, style_at, get_at<int32_t>(tree.items.panel2, style_at) | 0x0008);
    call(main, kActionDisplayReturn);
    call(tree, kActionDisplayReturn);
    win::HWND control = win::GetDlgItem(static_cast<win::HWND>(tree.control().window.get()), 101);
    // The first label starts behind the count of 2 bytes, the 6 marks and the 3 level bytes of
    // item 1, so at distance 11 of the control's area.
    size_t text = static_cast<size_t>(tree.items.data_areas[0]) + 2 + 6 + 3;
    auto label = [&] { return std::string(reinterpret_cast<const char*>(tree.items.panel3.data() + text), 8); };
    // F2 starts the edit of the selected item; QV_20T stands in front of the edit and
    // asks for every key, so Tab stays in the edit instead of moving the focus.
    for (auto [keys, expected] : {std::pair{"key F2\ntext \"Renamed\"\nkey Enter\n", "Renamed "},
                                  {"key F2\ntext \"Other\"\nkey Esc\n", "Renamed "},
                                  {"key F2\ntext \"Ab\"\nkey Tab\ntext \"c\"\nkey Enter\n", "Abc     "}}) {
        // The rows build on each other in one window. The second types "Other" and drops it with
        // Escape, so the label has to be the first row's "Renamed ". In the third the "c" after
        // Tab still lands in the edit, giving "Abc".
        SCOPED_TRACE(keys);
        script(keys);
        call(tree, kActionDisplay);
        EXPECT_EQ(label(), expected);
        // The tree reports no edit control, so Enter or Escape has really closed it, and the F2 of
        // the next row opens a new one.
        EXPECT_EQ(win::SendMessageA(control, win::TVM_GETEDITCONTROL, 0, 0), 0) << "the edit has ended";
    }
    EXPECT_TRUE(logged("QV_20T01|WM_GETDLGCODE")) << "the label edit's keys went through QV_20T";
    EXPECT_TRUE(logged("ENDLABELEDIT   (Txt/Msk/Max/User)")) << "the label kept, as the panel window traces it";
    unsetenv("QV_20T");
    unsetenv("QV_20P00");
    call(tree, kActionClose);
}

// The panel timer fires while the person types a label, and the program
// answers it with a Display: the tree is not refilled under the open edit
// and the focus stays in it, so Enter keeps the whole label.
TEST_F(PanelWindowTest, ATreeLabelTypedWhileTheTimerFiresIsKeptWhole) {
    Panel main = main_panel();
    Panel tree = tree_panel('2');
    size_t style_at = entry_of(tree.items, 1) + 34;
    put_at<int32_t>(tree.items.panel2, style_at, get_at<int32_t>(tree.items.panel2, style_at) | 0x0008);
    call(main, kActionDisplayReturn);
    call(tree, kActionDisplayReturn);
    const size_t text = static_cast<size_t>(tree.items.data_areas[0]) + 2 + 6 + 3;
    // The wait of a second stands in the middle of the word, so the timer set to one second fires
    // while the edit is open with "Ab" in it. The rest is typed during the second call.
    script("key F2\ntext \"Ab\"\nwait 1000\ntext \"cd\"\nkey Enter\n");
    call(tree, kActionDisplay);
    // Without the timer's event in between the label would be typed in one go and prove nothing,
    // so the test stops here if the event is another.
    ASSERT_EQ(tree.event(), kEventTimer);
    call(tree, kActionDisplay);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(tree.items.panel3.data() + text), 8), "Abcd    ");
    call(tree, kActionClose);
}

// A label edit that ends with the Unicode notification gives its UTF-16
// text back as UTF-8 (a pair of surrogates as one character), cut between
// two characters to the item's text.
TEST_F(PanelWindowTest, AUnicodeLabelEditKeepsItsTextAsUtf8) {
    Panel main = main_panel();
    Panel tree = tree_panel();
    call(main, kActionDisplayReturn);
    call(tree, kActionDisplayReturn);
    win::HWND window = static_cast<win::HWND>(tree.control().window.get());
    const size_t text = static_cast<size_t>(tree.items.data_areas[0]) + 2 + 6 + 3;
    auto label = [&] { return std::string(reinterpret_cast<const char*>(tree.items.panel3.data() + text), 8); };
    // The label is passed by a 32-bit address inside the notification, so it has to lie in memory
    // from the emulated heap and not in the string of the test.
    const uint32_t handle = win::GlobalAlloc(win::GMEM_FIXED | win::GMEM_ZEROINIT, 64);
    const uint32_t address = win::GlobalLock(handle);
    struct Case {
        std::u16string typed;
        std::string stored;
    } cases[] = {
        {u"Caf\u00E9\u540D", "Caf\xC3\xA9\xE5\x90\x8D"},
        {u"\U0001F600ab", "\xF0\x9F\x98\x80" "ab  "},
        {u"Caf\u00E9s\u540D", "Caf\xC3\xA9s  "},
    };
    // The text holds 8 bytes. "Caf" with the accented letter takes 5 and the last character 3,
    // which fits exactly. With one more "s" it would be 9, so that character is left out whole and
    // two blanks fill up. The surrogate pair becomes one character of four bytes.
    for (const Case& c : cases) {
        auto* units = reinterpret_cast<char16_t*>(static_cast<uintptr_t>(address));
        // The buffer is cleared for each row. The units are copied without their terminator, so
        // the zeros behind them end the text and the rest of a longer row is gone.
        std::memset(units, 0, 64);
        std::memcpy(units, c.typed.data(), c.typed.size() * 2);
        win::NMTVDISPINFOA n{};
        n.hdr.hwndFrom.set(win::GetDlgItem(window, 101));
        n.hdr.idFrom.set(101);
        n.hdr.code.set(static_cast<uint32_t>(-460));  // TVN_ENDLABELEDITW
        n.item.pszText.set(address);
        n.item.cchTextMax.set(16);
        // The item's lParam is its number counted from 1, so this notification speaks of the first
        // item, the one that label() reads.
        n.item.lParam.set(1);
        win::SendMessageA(window, win::WM_NOTIFY, 101, reinterpret_cast<win::LPARAM>(&n));
        EXPECT_EQ(label(), c.stored);
    }
    win::GlobalUnlock(handle);
    win::GlobalFree(handle);
    call(tree, kActionClose);
}

// A tree whose item texts are amounts with two decimals, longer (8 bytes)
// than the field that numbers the selected item (4): a label edited by the
// person is read at the item's length, and one it cannot keep whole is cut
// with the warning or refused with its reason.
TEST_F(PanelWindowTest, NumericTreeLabelsAreReadAtTheItemsLength) {
    PanelBuilder b("TREEN", kPanelPopup);
    b.title({"Amounts"}).working_set(1).window(10, 10, 160, 120).fields(1);
    const int16_t count = 2, text_length = 8;
    std::vector<unsigned char> descriptor = tree_descriptor(count, text_length, 0);
    descriptor[25] = 2;  // the texts' format kind: two decimals
    b.add_control({.type = kControlTreeView, .field_number = 1, .x = 5, .y = 5, .width = 140, .height = 100,
                   .style = kTabStop | kBorder | 0x0007 | 0x0008, .value_length = 4,
                   .data_length = 2 + count * (1 + 3 + text_length), .extension = descriptor});
    Panel tree{b.build()};
    put_tree(tree.items, 1, {{0, "00001000"}, {0, "00002000"}}, text_length);
    std::memcpy(tree.items.panel4.data() + tree.items.values[0], "0001", 4);
    Panel main = main_panel();
    call(main, kActionDisplayReturn);
    call(tree, kActionDisplayReturn);
    // The first text lies behind the count, the two marks and the 3 level bytes, so at distance 2
    // + 2 + 3 = 7.
    const size_t text = static_cast<size_t>(tree.items.data_areas[0]) + 2 + count + 3;
    auto label = [&] { return std::string(reinterpret_cast<const char*>(tree.items.panel3.data() + text), 8); };
    struct Case {
        const char* typed;
        const char* stored;
        const char* told;
    };
    // The amounts are stored in cents without a point: 7.5 becomes 00000750, and the comma in
    // 123,456.78 is left out. 1234567.8 would be 123456780, nine digits for eight places, so the
    // first digit is cut and the warning shown. Read at the field's length of 4, even 123.45 would
    // not fit.
    const Case cases[] = {
        {"7.5", "00000750", ""},
        {"123.45", "00012345", ""},
        {"123,456.78", "12345678", ""},
        {"1234567.8", "23456780", "Warning:  Data exceeds field length, truncated..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Emptied for each row, so that the box found below belongs to this label. The last box
        // wins, and with no box the text stays empty, as the first three rows expect.
        qvplat::clear_message_box_journal();
        script(std::string("key F2\ntext \"") + c.typed + "\"\nkey Enter\n");
        call(tree, kActionDisplay);
        EXPECT_EQ(label(), c.stored);
        std::string told;
        for (const qvplat::MessageBoxEntry& box : qvplat::message_box_journal()) told = box.text;
        EXPECT_EQ(told, c.told);
    }
    call(tree, kActionClose);
}

// A validated HOT edit (field 1) with its value table, and a plain edit after it.
Panel validated_panel(unsigned char kind, int16_t length, const std::vector<std::string>& entries) {
    PanelBuilder b("VAL", kPanelPopup);
    b.title({"Val"}).working_set(1).window(10, 10, 160, 60).fields(2);
    // The count goes into the descriptor and the data area as well as into the length of the area,
    // so all three follow the entries given.
    const auto count = static_cast<int16_t>(entries.size());
    const int16_t entry_length = 5;
    std::vector<unsigned char> d(13, 0);
    std::memcpy(d.data() + 8, &count, 2);
    std::memcpy(d.data() + 10, &entry_length, 2);
    // This character parts the two ends of a range, so an entry "1-10" is read as 1 to 10.
    d[12] = '-';
    b.add_control({.type = kControlValidatedEdit, .field_number = 1, .x = 5, .y = 5, .width = 60, .height = 12,
                   .style = kTabStop | kBorder, .value_length = length,
                   .data_length = 2 + count * (1 + entry_length), .extension = d, .format_kind = kind,
                   .options = 0x8000 | 0x0080});
    b.add_control({.type = kControlEdit, .field_number = 2, .x = 5, .y = 25, .width = 60, .height = 12,
                   .style = kTabStop | kBorder, .value_length = 4, .format_kind = 'A'});
    Panel p{b.build()};
    // The area is the count, one mark byte for each entry and then the entries of five bytes. With
    // two entries the second begins at 2 + 2 + 5 = 9.
    size_t at = static_cast<size_t>(p.items.data_areas[0]);
    put_at<int16_t>(p.items.panel3, at, count);
    for (size_t i = 0; i < entries.size(); ++i) {
        std::string e = entries[i];
        // Shorter entries are filled with blanks to the fixed length and longer ones cut, because
        // the next entry starts at a fixed distance.
        e.resize(entry_length, ' ');
        std::memcpy(p.items.panel3.data() + at + 2 + entries.size() + i * entry_length, e.data(), e.size());
    }
    return p;
}

TEST_F(PanelWindowTest, ValidatedEditsAcceptListedValuesAndShowTheListOtherwise) {
    struct Case {
        unsigned char kind;
        int16_t length;
        std::vector<std::string> entries;
        const char* typed;
        bool passes;
        const char* message;
    };
    // Range ends may stand in either order: 10-1 accepts 5 like 1-10. With two decimals 6 is
    // stored as 600 and lies in 5 to 900, while 0.01 is stored as 1 and does not. The message
    // lists the entries with a blank in front of each, and a blank entry is written out as
    // "Space".
    const Case cases[] = {
        {'A', 1, {"Y", "N"}, "X", false, " Y N"},
        {'A', 1, {"Y", "N"}, "N", true, ""},
        {0, 2, {"1-10"}, "5", true, ""},
        {0, 2, {"1-10"}, "11", false, " 1-10"},
        {0, 2, {"10-1"}, "5", true, ""},
        // A numeric table holds values as the field stores them: 5-900 in a
        // field of two decimals is 0.05 to 9.00.
        {2, 3, {"5-900"}, "6", true, ""},
        {2, 3, {"5-900"}, "0.01", false, " 5-900"},
        {'A', 1, {" ", "Y"}, "X", false, " Space Y"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        TearDown();
        SetUp();
        Panel main = main_panel();
        Panel val = validated_panel(c.kind, c.length, c.entries);
        call(main, kActionDisplayReturn);
        script(std::string("text \"") + c.typed + "\"\nkey Tab\n");
        call(val, kActionDisplay);
        std::string value(reinterpret_cast<const char*>(val.items.panel4.data() + val.items.values[0]),
                          static_cast<size_t>(c.length));
        std::vector<qvplat::MessageBoxEntry> boxes;
        // Only the boxes of the validation are collected, told by the start of their caption, so
        // another message shown during the run can't be taken for the list.
        for (const qvplat::MessageBoxEntry& box : qvplat::message_box_journal())
            if (box.caption.rfind("Error!", 0) == 0) boxes.push_back(box);
        if (c.passes) {
            EXPECT_EQ(val.event(), 1001);
            EXPECT_NE(value, std::string(static_cast<size_t>(c.length), ' '));
            EXPECT_TRUE(boxes.empty());
        } else {
            // The refused value keeps the person in the field: no HOT event, the old blanks in
            // Panel-4 and the focus back on the edit. These go together, since an event here would
            // let the program work with a value that was turned down.
            EXPECT_NE(val.event(), 1001) << "no HOT event while the value is refused";
            EXPECT_EQ(value, std::string(static_cast<size_t>(c.length), ' ')) << "the field keeps its value";
            ASSERT_FALSE(boxes.empty());
            EXPECT_EQ(boxes.back().text, c.message);
            EXPECT_EQ(boxes.back().caption, "Error!     VAL");
            win::HWND window = static_cast<win::HWND>(val.control().window.get());
            EXPECT_EQ(win::GetFocus(), win::GetDlgItem(window, 101)) << "the focus is back in the field";
        }
        call(val, kActionClose);
    }
}

// A notification from a validated edit is an edit command whose code names
// nothing: it reads no text back into the field and records nothing.
TEST_F(PanelWindowTest, ANotificationFromAValidatedEditReadsNothingBack) {
    Panel main = main_panel();
    Panel val = validated_panel('A', 1, {"Y", "N"});
    call(main, kActionDisplayReturn);
    call(val, kActionDisplayReturn);
    win::HWND window = static_cast<win::HWND>(val.control().window.get());
    win::HWND field = win::GetDlgItem(window, 101);
    // The window now shows "N", a listed value, while Panel-4 still holds a blank. The two differ
    // on purpose: if the notification read the field back, the blank would turn into the letter.
    win::SetWindowTextA(field, "N");
    // Cleared after the text is set, because changing an edit's text sends commands to its parent
    // that might have recorded something.
    std::memset(&global().pending, 0, sizeof global().pending);
    win::NMHDR header{};
    header.hwndFrom.set(field);
    header.idFrom.set(101);
    header.code.set(static_cast<uint32_t>(-2));  // NM_CLICK
    win::SendMessageA(window, win::WM_NOTIFY, 101, reinterpret_cast<win::LPARAM>(&header));
    EXPECT_EQ(val.items.panel4[static_cast<size_t>(val.items.values[0])], ' ') << "the field was read back";
    EXPECT_EQ(global().pending.event.get(), 0);
    call(val, kActionClose);
}

TEST_F(PanelWindowTest, WindowMessagesRecordTheirEvents) {
    struct Case {
        const char* what;
        win::UINT message;
        win::WPARAM wparam;
        bool help_type;
        int16_t event, type;
    };
    // 0xF020 and 0xF060 are the system commands for minimizing and closing, and 0x0053 is the help
    // message. The help key counts just when a help type is set. Another system command, such as
    // 0xF012, records nothing.
    const Case cases[] = {
        {"minimize", win::WM_SYSCOMMAND, 0xF020, false, 8903, 1},
        {"close box", win::WM_SYSCOMMAND, 0xF060, false, 8003, 1},
        {"help key with a help type", 0x0053, 0, true, 9023, 4},
        {"help key without", 0x0053, 0, false, 0, 0},
        {"forced post", qv::wm::WM_USER_FORCE_POST, 0, false, 8901, 4},
        {"other system command", win::WM_SYSCOMMAND, 0xF012, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        Panel main = main_panel();
        Panel f = form();
        call(main, kActionDisplayReturn);
        call(f, kActionDisplayReturn);
        std::memset(&global().pending, 0, sizeof global().pending);
        // The empty help type is three zero bytes, given with its length. Made from the literal
        // alone, the view would end at the first zero and have no characters.
        global().help_type.set(c.help_type ? "HLP" : std::string_view("\0\0\0", 3));
        // A mark of 'C' left by the display would hold back the focus event that the forced post
        // records, so the mark is set to blank.
        cell(2).returned_mark.set(" ");
        win::HWND window = static_cast<win::HWND>(f.control().window.get());
        win::SendMessageA(window, c.message, c.wparam, 0);
        EXPECT_EQ(global().pending.event.get(), c.event);
        EXPECT_EQ(global().pending.event_type.get(), c.type);
        std::memset(&global().pending, 0, sizeof global().pending);
        call(f, kActionClose);
    }
}

TEST_F(PanelWindowTest, CloseBoxOfTheCurrentWindowGives8003Once) {
    Panel main = main_panel();
    Panel f = form();
    call(main, kActionDisplayReturn);
    // The close box is used once. The second call must run on to the click on OK; if the first
    // close were still waiting, it would come back as 8003 once more.
    script("syscommand close\n");
    call(f, kActionDisplay);
    EXPECT_EQ(f.event(), 8003);
    script("click \"OK\"\n");
    call(f, kActionDisplay);
    EXPECT_EQ(f.event(), 77) << "the close is not recorded again";
    call(f, kActionClose);
}


// A tree (field 1, id 101: items One, Two, Three, the first selected) or a
// list view (field 1, id 101: the rows of ROWS) with label editing, and OK
// (77, id 102), with a timer of mode 2 (its event a second after each Display).
Panel timed_tree_panel() {
    PanelBuilder b("TREET", kPanelPopup);
    b.title({"Tree"}).working_set(1).window(10, 10, 160, 140).fields(1).timer('2', 1);
    int ok = b.add_menu({.use_mark = 'B', .level = 1, .event = 77});
    const int16_t count = 3, text_length = 8;
    b.add_control({.type = kControlTreeView, .field_number = 1, .x = 5, .y = 5, .width = 140, .height = 80,
                   .style = kTabStop | kBorder | 0x0007 | 0x0008, .value_length = 4,
                   .data_length = 2 + count * (1 + 3 + text_length),
                   .extension = tree_descriptor(count, text_length, 0)});
    b.add_control({.type = kControlPushButton, .menu_number = static_cast<int16_t>(ok), .x = 80, .y = 100,
                   .width = 40, .height = 14, .style = kTabStop},
                  {"OK"});
    Panel tree{b.build()};
    // Items at level 0 alone, so there is nothing to expand and the first label lies at a fixed
    // place: 2 + 3 marks + 3 level bytes = 8.
    put_tree(tree.items, 1, {{0, "One"}, {0, "Two"}, {0, "Three"}}, text_length);
    std::memcpy(tree.items.panel4.data() + tree.items.values[0], "0001", 4);
    return tree;
}

Panel timed_rows_panel() {
    const ListViewLayout layout = list_view_layout(one_action::rows_spec());
    PanelBuilder b("ROWT", kPanelPopup);
    b.title({"Rows"}).working_set(1).window(10, 10, 220, 150).fields(1).timer('2', 1);
    int ok = b.add_menu({.use_mark = 'B', .level = 1, .event = 77});
    b.add_string(kStringExtra, {"Name"});
    b.add_control({.type = kControlListView, .field_number = 1, .x = 5, .y = 5, .width = 150, .height = 80,
                   .style = kTabStop | kBorder | 0x0001 | 0x0008 | 0x0200, .value_length = 9,
                   .data_length = layout.data_length, .extension = layout.extension});
    b.add_control({.type = kControlPushButton, .menu_number = static_cast<int16_t>(ok), .x = 80, .y = 100,
                   .width = 40, .height = 14, .style = kTabStop},
                  {"OK"});
    Panel rows{b.build()};
    // The order matters: the whole area is zeroed first, then the scroll key is filled with 0xFF,
    // and the list's size and the rows go in last. Zeroing later would wipe them.
    unsigned char* area = rows.items.panel3.data() + rows.items.data_areas[0];
    std::memset(area, 0, static_cast<size_t>(layout.data_length));
    std::memset(area + one_action::kRowsExchange.scroll_key, 0xFF, one_action::kRowsKey);
    put_at<int16_t>(rows.items.panel3,
                    static_cast<size_t>(rows.items.data_areas[0] + one_action::kRowsExchange.list_max()),
                    one_action::rows_spec().list_max);
    // Rows are filled in from row 0 on, after the size is set. The other parts of the exchange
    // area stay zero as a program would hand them over at the first call.
    one_action::put_rows(rows, 0, 9);
    return rows;
}

// A label the person is typing when the program's timer fires and the
// program answers with a Display: the label edit stays open, and the
// label kept at Enter is the whole text typed, never the part typed before
// the timer (the list view's edit lost the focus to the control, the tree's
// was ended by its refill).
TEST_F(PanelWindowTest, ALabelTypedWhileTheTimerFiresIsKeptWhole) {
    struct Case {
        const char* what;
        Panel (*panel)();
        const char* keys;               // to the label edit of the item wanted
        std::vector<int16_t> events;    // the calls' events, up to OK
        size_t label;                   // Panel-3 offset of the label, from the control's area
    };
    // The tree returns with the timer's event and then OK. The list view has one more, 502,
    // between them. The label is read at a different distance in each: 2 + 3 + 3 for the tree, the
    // place of the selected value for the list view.
    const Case cases[] = {
        {"tree", timed_tree_panel, "key F2\n", {8902, 77}, 2 + 3 + 3},
        {"list view", timed_rows_panel, "key Down\nkey F2\n", {8902, 502, 77},
         static_cast<size_t>(one_action::kRowsExchange.selected_value())},
    };
    Panel main = main_panel();
    call(main, kActionDisplayReturn);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Panel p = c.panel();
        // The word is split by the wait, so the timer fires with "Ne" in the edit. A label ended
        // by the program's Display would be kept as "Ne" or lose the "w".
        script(std::string(c.keys) + "text \"Ne\"\nwait 1000\ntext \"w\"\nkey Enter\nclick 102\n");
        std::vector<int16_t> events;
        std::string label;
        // Calls Display the way a program does, until OK comes. An event of 0 ends the loop too,
        // and six calls are the limit, so a missing OK gives a failed comparison and not an
        // endless run.
        do {
            call(p, kActionDisplay);
            events.push_back(p.event());
            const auto* at = p.items.panel3.data() + p.items.data_areas[0] + c.label;
            // The label is taken at the first event that is not the timer's, since during the
            // timer's call the person is still typing. Once read it isn't replaced by what later
            // calls find there.
            if (p.event() != 8902 && label.empty()) label = std::string(reinterpret_cast<const char*>(at), 3);
        } while (p.event() != 77 && p.event() != 0 && events.size() < 6);
        EXPECT_EQ(events, c.events);
        EXPECT_EQ(label, "New");
        call(p, kActionClose);
    }
}


// A tree the person expanded stays so through the Display that answers the
// timer: the program changed nothing in it, so the Down after it reaches the
// child the person opened (A1), not the next item (B). A change of the
// program's (B chosen) is shown at the next Display.
TEST_F(PanelWindowTest, ATreeThePersonExpandedStaysSoThroughTheTimersDisplay) {
    Panel tree = timed_tree_panel();
    put_tree(tree.items, 1, {{0, "A"}, {1, "A1"}, {0, "B"}}, 8);
    tree.items.panel3[static_cast<size_t>(tree.items.data_areas[0]) + 2 + 3] = ' ';   // A shown collapsed
    Panel main = main_panel();
    call(main, kActionDisplayReturn);
    // Right opens A. After the timer, Down goes to the next visible item: A1 if A is still open, B
    // if the tree was filled again and closed. The click on OK then brings the value back.
    script("key Right\nwait 1000\nkey Down\nclick 102\n");
    call(tree, kActionDisplay);
    EXPECT_EQ(tree.event(), 8902);
    call(tree, kActionDisplay);
    EXPECT_EQ(tree.event(), 77);
    EXPECT_EQ(value(tree, 1), "0002");
    // This time the program itself changes the field between the calls, which is the case where
    // the tree has to be brought up to date.
    std::memcpy(tree.items.panel4.data() + tree.items.values[0], "0003", 4);
    // With nothing left to play the call ends at the timer's event, so the selection found
    // afterwards comes from the display and from no key.
    script("");
    call(tree, kActionDisplay);
    EXPECT_EQ(tree.event(), 8902);
    const win::HWND control = win::GetDlgItem(static_cast<win::HWND>(tree.control().window.get()), 101);
    win::TVITEMA item{};
    std::memset(&item, 0, sizeof item);
    // 0x0004 asks for the item's lParam alone, its number counted from 1. The other fields stay
    // zero and are not filled in.
    item.mask.set(0x0004);
    // The caret item is the selected one. It is read from the control and not from Panel-4, which
    // would just give back the "0003" that the test put there.
    item.hItem.set(static_cast<uint32_t>(win::SendMessageA(control, win::TVM_GETNEXTITEM, win::TVGN_CARET, 0)));
    win::SendMessageA(control, win::TVM_GETITEMA, 0, reinterpret_cast<win::LPARAM>(&item));
    EXPECT_EQ(item.lParam.get(), 3) << "the program's choice shown";
    call(tree, kActionClose);
}


// An extended-selection list box whose range the person is selecting keeps
// its anchor through the Display that answers the timer: Down, Shift+Down,
// the timer, Shift+Down selects Two to Four, not Three and Four. A change
// of the program's (Five marked) is shown at the next Display.
TEST_F(PanelWindowTest, AListRangeKeepsItsAnchorThroughTheTimersDisplay) {
    PanelBuilder b("LISTT", kPanelPopup);
    b.title({"List"}).working_set(1).window(10, 10, 160, 140).fields(1).timer('2', 1);
    int ok = b.add_menu({.use_mark = 'B', .level = 1, .event = 77});
    // 0x0800 is LBS_EXTENDEDSEL, the kind of list in which Shift with an arrow selects from an
    // anchor. The area is 2 + 5 + 5 * 8 = 47 bytes: the count, five marks and five texts of eight.
    b.add_control({.type = kControlListBox, .field_number = 1, .x = 5, .y = 5, .width = 100, .height = 60,
                   .style = kTabStop | kBorder | 0x0800 | 0x0001, .value_length = 4, .data_length = 2 + 5 + 5 * 8,
                   .extension = list_descriptor(5, 8)});
    b.add_control({.type = kControlPushButton, .menu_number = static_cast<int16_t>(ok), .x = 80, .y = 100,
                   .width = 40, .height = 14, .style = kTabStop},
                  {"OK"});
    Panel p{b.build()};
    put_list(p.items, 1, {"One", "Two", "Three", "Four", "Five"}, 8, "");
    Panel main = main_panel();
    call(main, kActionDisplayReturn);
    // Down puts the anchor on Two and Shift+Down takes the range to Three before the timer fires.
    // The second Shift+Down after it reaches Four, and Two stays in the range just when the anchor
    // has survived the Display.
    script("key Down\nkey Shift+Down\nwait 1000\nkey Shift+Down\nclick 102\n");
    call(p, kActionDisplay);
    EXPECT_EQ(p.event(), 8902);
    call(p, kActionDisplay);
    EXPECT_EQ(p.event(), 77);
    EXPECT_EQ(value(p, 1), "0003");
    EXPECT_EQ(list_bytes(p, 1, 5), std::string("\0SSS\0", 5));
    // The fifth mark, behind the count of 2 bytes and four other marks. The field's value is left
    // as it is, so the mark alone has to be noticed as a change.
    p.items.panel3[static_cast<size_t>(p.items.data_areas[0]) + 2 + 4] = 'S';
    script("");
    call(p, kActionDisplay);
    EXPECT_EQ(p.event(), 8902);
    const win::HWND list = win::GetDlgItem(static_cast<win::HWND>(p.control().window.get()), 101);
    // 0x0187 is LB_GETSEL, which answers above zero for a selected item. Its index counts from 0,
    // so 4 is Five.
    EXPECT_GT(win::SendMessageA(list, 0x0187, 4, 0), 0) << "the program's mark shown";
    call(p, kActionClose);
}

}  // namespace
}  // namespace qvtest
