// Field input under the fingers: the character check by format kind, the
// accelerator texts, and panels typed into by the scripted user through the
// field subclass procedure (refused characters, autoskip, entry and HOT
// events, Enter and Tab, menus, accelerators, context menus, help, check
// states, overtype and first-letter capitals).
#include <gtest/gtest.h>

#include <cstring>

#include "qvplat/clipboard.h"
#include "qvplat/controls.h"
#include "qvplat/memory.h"
#include "qvplat/menu.h"
#include "qvplat/message_box.h"
#include "qvplat/property_sheet.h"
#include "qvplat/registry.h"
#include "qvplat/ui_journal.h"
#include "qvplat/utf8.h"
#include "qvplat/window.h"
#include "runtime/panelwnd/field_subclass.h"
#include "tests/manager/manager_fixture.h"
#include "tests/panelwnd/form_panel.h"

namespace qvtest {
namespace {

using namespace qv::panel;

// ---- tables ---------------------------------------------------------------------

TEST(TypedCharacters, ValidityAndRefusalByFormatKind) {
    qv::LocaleBlock locale{};
    std::memset(&locale, 0, sizeof locale);
    locale.date_separator.set(".");
    locale.decimal_point.set(",");
    struct Case {
        unsigned char kind;
        const char* accepted;
        const char* refused;
        const char* refusal;
        const char* from_mask = "() -";  // the template characters, or an amount's own point
    };
    const Case cases[] = {
        {2, "19+-,", "a.x \u00fc\u20ac\u00b9(", "Invalid character in numeric field", ""},
        {2, "19+-,'", "a.x \u00fc(", "Invalid character in numeric field", "'"},
        {0x12, "0", "A\u0660", "Invalid character in numeric field", ""},
        {'S', "09()- ", ".a\u00e9", "Invalid character in numeric field"},
        {'S', "09\u20ac", "a\u00e9\u00e2", "Invalid character in numeric field", "\u20ac"},
        {'9', "0123456789", "a-.\u00df", "Invalid character in numeric field", ""},
        {'9', "09-", "a.\u00df", "Invalid character in numeric field", "-"},
        {'N', "09/-.", "a:\u540d(", "Date characters only (0-9,/,-)", ""},
        {'N', "09/-.:", "a\u540d(", "Date characters only (0-9,/,-)", ":"},
        {'B', "aZ\u00fc\u00df\u00e9\u00c9\u540d", "1 -\u20ac\u00d7", "Alphabetic characters only (A-Z)", ""},
        {'C', "aZ09\u00fc\u540d", " -.\u20ac", "AlphaNumeric characters only (A-Z and 0-9)", ""},
        {'C', "aZ09-", " .\u20ac", "AlphaNumeric characters only (A-Z and 0-9)", "-"},
        {'H', "09AFaf ", "gG-x.\u00e9\u00c1", "Hexadecimal characters only (0-9, A-F)"},
        {'A', "a1 -.~\u00fc\u00df\u00e9\u20ac\u540d", "", ""},
    };
    // The characters of a UTF-8 text, as WM_CHAR carries them (their codes).
    auto codes = [](std::string_view text) {
        std::vector<char32_t> out;
        for (size_t at = 0; at < text.size(); at += qvplat::utf8::decode(text, at).length)
            out.push_back(qvplat::utf8::decode(text, at).code);
        return out;
    };
    for (const Case& c : cases) {
        std::string_view refusal;
        for (char32_t ch : codes(c.accepted)) {
            EXPECT_TRUE(qv::panelwnd::character_valid(c.kind, ch, locale, c.from_mask, refusal))
                << c.kind << " U+" << std::hex << static_cast<uint32_t>(ch);
            EXPECT_EQ(refusal, "");
        }
        for (char32_t ch : codes(c.refused)) {
            EXPECT_FALSE(qv::panelwnd::character_valid(c.kind, ch, locale, c.from_mask, refusal))
                << c.kind << " U+" << std::hex << static_cast<uint32_t>(ch);
            EXPECT_EQ(refusal, c.refusal);
        }
    }
}

TEST(TypedCharacters, TemplateCharactersFromABoundedCopyOfTheMask) {
    auto record = [](const std::string& text) { return std::vector<unsigned char>(text.begin(), text.end()); };
    EXPECT_EQ(qv::panelwnd::template_characters(record(std::string("\x01") + "9(999) 999-9999")), "() -");
    EXPECT_EQ(qv::panelwnd::template_characters(record(std::string("\0" "9(999) 999-9999", 16))), "() -")
        << "a mask without options: its option byte is a zero byte";
    EXPECT_EQ(qv::panelwnd::template_characters(record("")), "");
    std::string long_mask = std::string("\x01") + "9" + std::string(1000, '/') + "#";
    EXPECT_EQ(qv::panelwnd::template_characters(record(long_mask)), std::string(255, '/'))
        << "a mask past the 257-byte copy gives only what the copy holds";
}

TEST(TypedCharacters, SignificantCharactersByKind) {
    struct Case {
        unsigned char kind;
        const char* text;
        int count;
        const char* literals = "";
    };
    // Bytes, as the item holds them: a plain field all of them, a field of
    // letters those of its letters (and digits), beyond ASCII too; a
    // template's literals none.
    const Case cases[] = {{2, "-12.50", 4},     {'S', "(555) 123", 6}, {'N', "12/31/05", 6},
                          {'B', "ab1 c", 3},     {'C', "ab1 -c", 4},    {'A', "ab 1", 4},
                          {'H', "0A 1b 2", 2},   {'B', "Gr\u00fc\u00dfe", 7}, {'C', "\u540d1\u20ac", 4},
                          {'A', "\u00fc\u540d", 5},   {'A', "AB-C\u00b7D", 4, "-\u00b7"}};
    for (const Case& c : cases)
        EXPECT_EQ(qv::panelwnd::significant_characters(c.kind, c.text, c.literals), c.count) << c.text;
}

TEST(AcceleratorTexts, ModifiersInOrderThenTheKeyName) {
    struct Case {
        int number;
        const char* text;
    };
    const Case cases[] = {{479, "Ctrl+O"},  {186, "Ctrl+Alt+Home"}, {556, "Shift+Ctrl+C"}, {56, "F1"},
                          {445 + 38, "Ctrl+S"}, {534 + 38, "Shift+Ctrl+S"}, {712, "Shift+NumPad-9"},
                          {17, "Sys Req"},  {0, ""}, {713, ""}, {-3, ""}};
    for (const Case& c : cases) EXPECT_EQ(qv::panelwnd::accelerator_text(c.number), c.text) << c.number;
    EXPECT_EQ(qv::panelwnd::key_name(1), "Alt+");
    EXPECT_EQ(qv::panelwnd::key_name(6), "Scroll Lock");
    EXPECT_EQ(qv::panelwnd::key_name(95), "NumPad-9");
    EXPECT_EQ(qv::panelwnd::key_name(96), "");
    EXPECT_EQ(qv::panelwnd::key_name(0), "");
}

TEST(ProgressBars, ThreeDigitsCappedAtAHundred) {
    struct Case {
        const char* value;
        int position;
    };
    const Case cases[] = {{"050", 50}, {"150", 100}, {"100", 100}, {"000", 0}, {"5  ", 0}, {"abc", 0},
                          {"07", 0}, {"", 0}, {"0995", 99}};
    for (const Case& c : cases) EXPECT_EQ(qv::panelwnd::progress_position(c.value), c.position) << c.value;
}

TEST(FieldTexts, TrimDropsTrailingBlanksAndNulsButNeverTheFirstCharacter) {
    using namespace std::string_literals;
    struct Case {
        std::string text, trimmed;
    };
    const Case cases[] = {{"AB  ", "AB"},        {"AB\0\0 \0"s, "AB"}, {" A ", " A"},  {"A", "A"},
                          {"    ", ""},          {"\0  "s, ""},       {"", ""},       {"A\0B "s, "A\0B"s},
                          {" ", ""},             {"\0"s, ""}};
    for (const Case& c : cases) EXPECT_EQ(qv::panelwnd::trimmed(c.text), c.trimmed) << "[" << c.text << "]";
}

// ---- panels typed into ------------------------------------------------------------

constexpr int32_t kUpperCase = 0x0008;

// ENTRY: a numeric HOT edit with two decimals (field 1), an upper-case code
// with autoskip and a context menu (2), a Y/N answer (3), a check box (4),
// an edit with an entry event (5), an OK button; the menu bar File (Open
// Ctrl+O, Exit) and Help (F2); blind key Ctrl+S (disabled by its state).
Panel entry_panel() {
    PanelBuilder b("ENTRY", kPanelPopup);
    b.title({"Entry"}).working_set(1).window(10, 10, 220, 140).fields(5).own_menu(1);
    b.add_menu({.level = 1, .event = 0, .flags = 0x10}, {"&File"});
    b.add_menu({.level = 2, .event = 5, .accelerator = 479}, {"&Open"});
    b.add_menu({.level = 2, .event = 9, .flags = 0x0800}, {"E&xit"});
    b.add_menu({.level = 1, .event = 20, .accelerator = 57}, {"&Help"});
    int ok = b.add_menu({.use_mark = '8', .level = 1, .event = 77});
    int clear = b.add_menu({.use_mark = '2', .level = 1, .event = 41, .owner_entry = 2}, {"Clear"});
    b.add_menu({.use_mark = '2', .level = 1, .event = 42, .owner_entry = 9}, {"Other control"});
    b.add_menu({.use_mark = '9', .level = 1, .event = 60, .accelerator = 483, .state_field = true,
                .initial_state = "YN"});
    b.add_control({.type = kControlEdit, .field_number = 1, .x = 10, .y = 10, .width = 60, .height = 12,
                   .style = kTabStop | kBorder, .value_length = 7, .format_kind = 2, .options = 0x8000 | 0x0080});
    b.add_control({.type = kControlEdit, .field_number = 2, .menu_number = static_cast<int16_t>(clear), .x = 10,
                   .y = 30, .width = 60, .height = 12, .style = kTabStop | kBorder | kUpperCase, .value_length = 6,
                   .format_kind = 'C'});
    b.add_control({.type = kControlEdit, .field_number = 3, .x = 10, .y = 50, .width = 20, .height = 12,
                   .style = kTabStop | kBorder, .value_length = 1, .format_kind = 'A', .options = 0x0080});
    b.add_control({.type = kControlCheckBox, .field_number = 4, .x = 10, .y = 70, .width = 60, .height = 12,
                   .style = kTabStop | 3, .value_length = 1},
                  {"Urgent"});
    b.add_control({.type = kControlEdit, .field_number = 5, .x = 100, .y = 10, .width = 60, .height = 12,
                   .style = kTabStop | kBorder, .value_length = 5, .format_kind = 'A', .options = 0x1000 | 0x0080});
    b.add_control({.type = kControlPushButton, .menu_number = static_cast<int16_t>(ok), .x = 100, .y = 100,
                   .width = 40, .height = 14, .style = kTabStop},
                  {"OK"});
    Panel p{b.build()};
    std::memcpy(p.items.panel4.data() + p.items.values[3], "0", 1);
    return p;
}

class FieldInputTest : public ManagerTest {
protected:
    std::string value(Panel& p, int control, size_t length) {
        return std::string(reinterpret_cast<const char*>(p.items.panel4.data() + p.items.values[static_cast<size_t>(control - 1)]),
                           length);
    }
    // The text a control of the panel shows.
    std::string shown(Panel& p, int id) {
        char text[64] = {};
        win::GetWindowTextA(win::GetDlgItem(p.window(), id), text, sizeof text);
        return text;
    }
    unsigned char attribute(Panel& p, int field, int byte) {
        return p.items.panel1[static_cast<size_t>(p.items.attribute_area + (field - 1) * 5 + byte)];
    }
    // The window table's cell of the panel named `name` (the last cell when none).
    qv::wm::Cell& cell_named(std::string_view name) {
        for (int n = 1; n <= qv::wm::kCellCount; ++n)
            if (cell(n).panel_name.view().substr(0, name.size()) == name) return cell(n);
        return cell(qv::wm::kCellCount);
    }
    int beeps() {
        int count = 0;
        for (const std::string& line : qvplat::read_ui_journal())
            if (line.find("\tbeep") != std::string::npos) ++count;
        return count;
    }
    void answer_popup(const std::string& answer) { write_file(home_ / "script" / "popupmenu", answer + "\n"); }
    // The cursor mark: the field gets the focus when the panel is shown.
    static void cursor_to(Panel& p, int field) {
        p.items.panel1[static_cast<size_t>(p.items.attribute_area + (field - 1) * 5)] = 'C';
    }
    // A popup HOTD of working set 1 whose field is a changed-HOT field, shown
    // over the popup OTHR of working set `set`: the panels and the screen
    // point of OTHR's field.
    struct HotOverOther {
        Panel main, other, hot;
        std::string point;
    };
    HotOverOther hot_over_other(int16_t set) {
        PanelBuilder b("HOTD", kPanelPopup);
        b.title({"Hot"}).working_set(1).window(10, 10, 120, 40).fields(1);
        b.add_control({.type = kControlEdit, .field_number = 1, .x = 5, .y = 5, .width = 60, .height = 12,
                       .style = kTabStop | kBorder, .value_length = 4, .format_kind = 'A',
                       .options = 0x8000 | 0x0080});
        PanelBuilder o("OTHR", kPanelPopup);
        o.title({"Other"}).working_set(set).window(10, 200, 120, 40).fields(1);
        o.add_control({.type = kControlEdit, .field_number = 1, .x = 5, .y = 5, .width = 60, .height = 12,
                       .style = kTabStop | kBorder, .value_length = 4, .format_kind = 'A', .options = 0x0080});
        HotOverOther s{main_panel(), Panel{o.build()}, Panel{b.build()}, ""};
        call(s.main, kActionDisplayReturn);
        call(s.other, kActionDisplayReturn);
        call(s.hot, kActionDisplayReturn);
        win::RECT r{};
        win::GetWindowRect(win::GetDlgItem(s.other.window(), 101), &r);
        s.point = std::to_string(r.left.get() + 3) + "," + std::to_string(r.top.get() + 3);
        return s;
    }
};

TEST_F(FieldInputTest, RefusedCharactersBeepAndTheHotFieldIsParsedWhenLeft) {
    Panel main = main_panel();
    Panel p = entry_panel();
    call(main, kActionDisplayReturn);
    script("text \"12a34.5\"\nkey Tab\n");
    call(p, kActionDisplay);
    EXPECT_EQ(p.event(), 1001);
    EXPECT_EQ(value(p, 1, 7), "0123450");
    EXPECT_EQ(shown(p, 101), "1,234.50") << "the value is shown back formatted";
    EXPECT_EQ(beeps(), 1) << "one refused character";
    EXPECT_EQ(attribute(p, 1, 4), 'M');
    call(p, kActionClose);
}

TEST_F(FieldInputTest, AutoskipUpperCaseAndTheEntryEvent) {
    Panel main = main_panel();
    Panel p = entry_panel();
    cursor_to(p, 2);
    call(main, kActionDisplayReturn);
    // Field 2 full after six characters: the focus skips to the answer; Tab
    // from the answer to the check box, then to field 5 with its entry event.
    script("text \"ab12cd\"\nkey Tab\nkey Tab\n");
    call(p, kActionDisplay);
    EXPECT_EQ(p.event(), 3005) << "entry event of field 5";
    EXPECT_EQ(value(p, 2, 6), "AB12CD");
    EXPECT_EQ(attribute(p, 5, 0), 'F');
    EXPECT_EQ(p.control().field.get(), 5) << "the current field";
    EXPECT_EQ(attribute(p, 2, 0), 0) << "other fields' marks cleared";
    call(p, kActionClose);
}

TEST_F(FieldInputTest, MenuBarFromTheMenuTableAndItsCommands) {
    Panel main = main_panel();
    Panel p = entry_panel();
    call(main, kActionDisplayReturn);
    call(p, kActionDisplayReturn);
    win::HMENU bar = win::GetMenu(p.window());
    ASSERT_NE(bar, 0u);
    std::vector<qvplat::MenuItemView> top = qvplat::menu_items(bar);
    ASSERT_EQ(top.size(), 2u);
    EXPECT_EQ(top[0].text, "&File");
    EXPECT_EQ(top[1].text, "&Help (F2)");
    EXPECT_EQ(top[1].id, 10020u);
    std::vector<qvplat::MenuItemView> file = qvplat::menu_items(top[0].id);
    ASSERT_EQ(file.size(), 3u);
    EXPECT_EQ(file[0].text, "&Open     \tCtrl+O");
    EXPECT_EQ(file[0].id, 10005u);
    EXPECT_EQ(file[1].text, "E&xit");
    EXPECT_EQ(file[2].flags & 0x0800, 0x0800u) << "a separator after Exit";

    script("text \"9\"\nmenu File>Open     \n");
    call(p, kActionDisplay);
    EXPECT_EQ(p.event(), 5);
    EXPECT_EQ(value(p, 1, 7), "0000900") << "the edited field read back first";

    script("key Ctrl+O\n");
    call(p, kActionDisplay);
    EXPECT_EQ(p.event(), 5) << "Ctrl+O in an edit";
    script("key Ctrl+Shift+S\nkey Ctrl+S\nkey Ctrl+O\n");
    call(p, kActionDisplay);
    EXPECT_EQ(p.event(), 5) << "Ctrl+S disabled by its state, Ctrl+Shift+S no key";
    call(p, kActionClose);
}

// The panel's default context menu opens where the right button was
// released, or at the window's centre from the keyboard; a level-1 item
// shows its key in parentheses.
TEST_F(FieldInputTest, TheDefaultContextMenuOpensAtTheClick) {
    Panel main = main_panel();
    call(main, kActionDisplayReturn);
    PanelBuilder b("POINT", kPanelPopup);
    b.title({"Point"}).working_set(1).window(10, 10, 160, 80).fields(1);
    b.add_menu({.use_mark = '1', .level = 1, .event = 33, .accelerator = 466}, {"Bold"});
    b.add_control({.type = kControlEdit, .field_number = 1, .x = 5, .y = 5, .width = 60, .height = 12,
                   .style = kTabStop | kBorder, .value_length = 4, .format_kind = 'A'});
    Panel p{b.build()};
    call(p, kActionDisplayReturn);
    win::RECT r{};
    win::GetWindowRect(p.window(), &r);
    const int x = r.left.get() + 120, y = r.top.get() + 90;
    auto popups = [] {
        std::vector<std::string> found;
        for (const std::string& line : qvplat::read_ui_journal())
            if (line.find("\tpopup\t") != std::string::npos) found.push_back(line);
        return found;
    };
    answer_popup("Bold (Ctrl+B)");
    script("rclick " + std::to_string(x) + "," + std::to_string(y) + "\n");
    call(p, kActionDisplay);
    EXPECT_EQ(p.event(), 33);
    ASSERT_FALSE(popups().empty());
    EXPECT_NE(popups().back().find("\t" + std::to_string(x) + "," + std::to_string(y) + "\t"), std::string::npos)
        << popups().back();
    win::SendMessageA(p.window(), win::WM_CONTEXTMENU, p.window(), -1);
    const int cx = r.left.get() + (r.right.get() - r.left.get()) / 2, cy = r.top.get() + (r.bottom.get() - r.top.get()) / 2;
    EXPECT_NE(popups().back().find("\t" + std::to_string(cx) + "," + std::to_string(cy) + "\t"), std::string::npos)
        << popups().back();
    call(p, kActionClose);
}

// A command from a control identifier past the control table names no
// control: the box tells of it, and nothing else happens.
TEST_F(FieldInputTest, AnInvalidControlIdentifierShowsItsBox) {
    Panel main = main_panel();
    Panel p = entry_panel();
    call(main, kActionDisplayReturn);
    call(p, kActionDisplayReturn);
    qvplat::clear_message_box_journal();
    std::memset(&global().pending, 0, sizeof global().pending);
    const int past = 100 + static_cast<int>(p.items.header.control_count.get()) + 1;
    win::SendMessageA(p.window(), win::WM_COMMAND, static_cast<win::WPARAM>(past), static_cast<win::LPARAM>(main.window()));
    std::vector<qvplat::MessageBoxEntry> boxes = qvplat::message_box_journal();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Tavolin detected an internal error while processing panel ENTRY");
    char expected[96];
    std::snprintf(expected, sizeof expected, "QV_20P attempted to set field offset to an invalid control ID (+%09d).", past);
    EXPECT_EQ(boxes[0].text, expected);
    EXPECT_EQ(global().pending.message.get(), 0u);
    call(p, kActionClose);
}

TEST_F(FieldInputTest, ContextMenusOfAControlAndHelp) {
    Panel main = main_panel();
    Panel p = entry_panel();
    call(main, kActionDisplayReturn);
    call(p, kActionDisplayReturn);
    answer_popup("Clear");
    script("rclick 102\n");
    call(p, kActionDisplay);
    EXPECT_EQ(p.event(), 41) << "the control's own item";
    EXPECT_EQ(global().pending.message.get(), 0u);

    script("rclick 102\nkey F2\n");
    call(p, kActionDisplay);
    EXPECT_EQ(p.event(), 20) << "dismissed menu, then the Help accelerator";

    // The help key of a field (WM_HELP, as F1 brings it) with a help type set.
    global().help_type.set("HLP");
    win::SendMessageA(win::GetDlgItem(p.window(), 102), 0x0053, 0, 0);
    EXPECT_EQ(global().pending.event.get(), 9023);
    EXPECT_EQ(global().pending.event_type.get(), 4);
    EXPECT_EQ(global().last_event_help.view(), "0002") << "the control's entry number";

    // F1 typed in an edit and on a check box: the key brings WM_HELP to the
    // control behind its field subclass, the help event names the control's
    // entry and the window manager opens the help (here: no help file, its box).
    for (int id : {103, 106}) {
        win::SetFocus(win::GetDlgItem(p.window(), id));
        std::memset(&global().pending, 0, sizeof global().pending);
        global().last_event_help.set("0000");
        size_t boxes = qvplat::message_box_journal().size();
        script("key F1\n");
        call(p, kActionDisplay);
        EXPECT_EQ(global().last_event_help.view(), "000" + std::to_string(id - 100)) << id;
        std::vector<qvplat::MessageBoxEntry> after = qvplat::message_box_journal();
        ASSERT_EQ(after.size(), boxes + 1) << id;
        EXPECT_NE(after.back().text.find("WinHelp file"), std::string::npos) << after.back().text;
    }

    call(p, kActionClose);
}

// A command chosen from a context menu, opened by the right button or from
// the keyboard (Shift+F10), carries what was typed into the field being
// edited, as the menu bar and the accelerators do, and the next display
// keeps it.
TEST_F(FieldInputTest, AContextMenuCommandReadsTheEditedFieldBackFirst) {
    struct Opening {
        const char* name;
        const char* script;
        const char* typed;
    };
    const Opening openings[] = {{"right click", "text \"abc\"\nrclick 102\n", "ABC"},
                                {"keyboard", "text \"xyz\"\nkey Shift+F10\n", "XYZ"}};
    for (const Opening& o : openings) {
        SCOPED_TRACE(o.name);
        Panel main = main_panel();
        Panel p = entry_panel();
        start_over_with(main, p);
        script("click 102\n");
        call(p, kActionDisplay);
        EXPECT_EQ(p.event(), 1001) << "the HOT amount left";
        answer_popup("Clear");
        script(o.script);
        call(p, kActionDisplay);
        EXPECT_EQ(p.event(), 41);
        EXPECT_EQ(value(p, 2, 6), std::string(o.typed) + "   ");
        call(p, kActionDisplayReturn);
        EXPECT_EQ(shown(p, 102), o.typed) << "the next display keeps the typed text";
    }
    // The panel's default context menu, from a click beside the field.
    SCOPED_TRACE("the panel's own menu");
    Panel main = main_panel();
    PanelBuilder b("POINT", kPanelPopup);
    b.title({"Point"}).working_set(1).window(10, 10, 160, 80).fields(1);
    b.add_menu({.use_mark = '1', .level = 1, .event = 33}, {"Bold"});
    b.add_control({.type = kControlEdit, .field_number = 1, .x = 5, .y = 5, .width = 60, .height = 12,
                   .style = kTabStop | kBorder, .value_length = 4, .format_kind = 'A'});
    Panel p{b.build()};
    cursor_to(p, 1);
    start_over_with(main, p);
    win::RECT r{};
    win::GetWindowRect(p.window(), &r);
    answer_popup("Bold");
    script("text \"ab\"\nrclick " + std::to_string(r.left.get() + 120) + "," +
           std::to_string(r.top.get() + 90) + "\n");
    call(p, kActionDisplay);
    EXPECT_EQ(p.event(), 33);
    EXPECT_EQ(value(p, 1, 4), "ab  ");
}

TEST_F(FieldInputTest, ValidationErrorsKeepTheFieldThenAcceleratorsWork) {
    Panel main = main_panel();
    Panel val = [] {
        PanelBuilder b("VAL", kPanelPopup);
        b.title({"Val"}).working_set(1).window(10, 10, 160, 60).fields(2);
        const int16_t count = 2, entry_length = 1;
        std::vector<unsigned char> d(13, 0);
        std::memcpy(d.data() + 8, &count, 2);
        std::memcpy(d.data() + 10, &entry_length, 2);
        d[12] = '-';
        b.add_menu({.use_mark = '9', .level = 1, .event = 5, .accelerator = 479});
        b.add_control({.type = kControlValidatedEdit, .field_number = 1, .x = 5, .y = 5, .width = 60, .height = 12,
                       .style = kTabStop | kBorder, .value_length = 1, .data_length = 2 + count * 2, .extension = d,
                       .format_kind = 'A', .options = 0x8000 | 0x0080});
        b.add_control({.type = kControlEdit, .field_number = 2, .x = 5, .y = 25, .width = 60, .height = 12,
                       .style = kTabStop | kBorder, .value_length = 4, .format_kind = 'A'});
        Panel p{b.build()};
        size_t at = static_cast<size_t>(p.items.data_areas[0]);
        put_at<int16_t>(p.items.panel3, at, count);
        std::memcpy(p.items.panel3.data() + at + 4, "YN", 2);
        return p;
    }();
    call(main, kActionDisplayReturn);
    script("text \"X\"\nkey Tab\nkey Ctrl+O\n");
    call(val, kActionDisplay);
    EXPECT_EQ(val.event(), 5) << "the field shows its valid value again, so the key counts";
    EXPECT_EQ(value(val, 1, 1), " ");
    EXPECT_EQ(win::GetFocus(), win::GetDlgItem(val.window(), 101));
    script("text \"Y\"\nkey Tab\n");
    call(val, kActionDisplay);
    EXPECT_EQ(val.event(), 1001);
    EXPECT_EQ(value(val, 1, 1), "Y");
    call(val, kActionClose);
}

TEST_F(FieldInputTest, CheckStatesEnterTabAndTheOnlyHotField) {
    Panel main = main_panel();
    Panel p = entry_panel();
    cursor_to(p, 3);
    call(main, kActionDisplayReturn);
    script("click \"Urgent\"\nclick \"OK\"\n");
    call(p, kActionDisplay);
    EXPECT_EQ(p.event(), 77);
    EXPECT_EQ(value(p, 4, 1), "1");
    EXPECT_EQ(attribute(p, 4, 4), 'M');
    call(p, kActionClose);

    // A panel whose only tabbable control is a HOT edit: Tab cannot leave it,
    // so it gives the HOT event; Enter is swallowed by the single-line edit.
    PanelBuilder b("ONE", kPanelPopup);
    b.title({"One"}).working_set(1).window(10, 10, 120, 40).fields(1);
    b.add_control({.type = kControlEdit, .field_number = 1, .x = 5, .y = 5, .width = 60, .height = 12,
                   .style = kTabStop | kBorder, .value_length = 4, .format_kind = 'A', .options = 0x8000 | 0x0080});
    Panel one{b.build()};
    script("text \"ab\"\nkey Enter\nkey Tab\n");
    call(one, kActionDisplay);
    EXPECT_EQ(one.event(), 1001);
    EXPECT_EQ(value(one, 1, 4), "ab  ");
    call(one, kActionClose);
}

TEST_F(FieldInputTest, OvertypeFirstLetterCapitalsAndSelectors) {
    PanelBuilder b("OVER", kPanelPopup);
    b.title({"Over"}).working_set(1).window(10, 10, 160, 60).fields(3);
    b.add_control({.type = kControlEdit, .field_number = 1, .x = 5, .y = 5, .width = 60, .height = 12,
                   .style = kTabStop | kBorder, .value_length = 5, .format_kind = 'A', .options = 0x0002 | 0x0080});
    b.add_control({.type = kControlEdit, .field_number = 2, .x = 5, .y = 25, .width = 60, .height = 12,
                   .style = kTabStop | kBorder, .value_length = 8, .format_kind = 'A', .options = 0x0004 | 0x0080});
    b.add_control({.type = kControlSelector, .field_number = 3, .x = 80, .y = 5, .width = 40, .height = 14,
                   .style = kTabStop, .value_length = 4, .format_kind = 'A', .options = 0x0010 | 0x0004});
    Panel p{b.build()};
    std::memcpy(p.items.panel4.data() + p.items.values[0], "12345", 5);
    std::memcpy(p.items.panel4.data() + p.items.values[2], "Pick", 4);
    Panel main = main_panel();
    call(main, kActionDisplayReturn);
    // Field 1 is an overtype field: over "12345" with the caret after "12",
    // "9" replaces the "3". Field 2 capitalises only its first letter.
    script("key Home\nkey Right\nkey Right\ntext \"9\"\nkey Tab\ntext \"ab\"\nkey Tab\ntext \"x\"\n");
    call(p, kActionDisplay);
    EXPECT_EQ(p.event(), 2048 + 'X') << "a selector with option 11 takes the character, upper-cased";
    EXPECT_EQ(value(p, 1, 5), "12945");
    EXPECT_EQ(value(p, 2, 8), "Ab      ");
    EXPECT_EQ(global().typing_mode.bytes[0], 0) << "insert mode given back when the overtype field was left";
    // Back into field 2, which now holds "Ab": entering selects it all, and
    // the first letter typed over the selection is the field's first letter.
    script("key Shift+Tab\ntext \"xy\"\nkey Tab\n");
    call(p, kActionDisplay);
    EXPECT_EQ(value(p, 2, 8), "Xy      ");
    call(p, kActionClose);
}

// Ctrl+C, Ctrl+V, Ctrl+X and an accelerator's Ctrl key come to the field as
// control characters: they are commands, not characters typed. They copy,
// paste and cut the selection alone (an overtype field takes no character
// more), ask for no immediate HOT event and are no field-full test (a full
// autoskip field keeps the focus).
TEST_F(FieldInputTest, ControlKeysAreCommandsNotTypedCharacters) {
    struct Case {
        const char* name;
        uint16_t options;
        const char* value;  // field 1, 6 long (4 with autoskip)
        const char* steps;
        std::vector<int16_t> events;
        const char* field1;
    };
    const Case cases[] = {
        {"an accelerator in an immediate-HOT field", 0x0010 | 0x0080, "abc   ",
         "click 101\nkey Ctrl+O\nclick 103\n", {5, 77}, "abc   "},
        {"copy and paste in an overtype field", 0x0002 | 0x0080, "abcd  ",
         "click 101\nkey Home\nkey Shift+Right\nkey Ctrl+C\nkey End\nkey Ctrl+V\nclick 103\n", {77}, "abcda "},
        {"copy in a full autoskip field", 0x0000, "abcd",
         "click 101\nkey Shift+Home\nkey Ctrl+C\ntext \"x\"\nclick 103\n", {77}, "x   "},
    };
    Panel main = main_panel();
    call(main, kActionDisplayReturn);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int16_t length = static_cast<int16_t>(std::strlen(c.value));
        PanelBuilder b("CTRL", kPanelPopup);
        b.title({"Ctrl"}).working_set(1).window(10, 10, 200, 80).fields(2).own_menu(1);
        b.add_menu({.level = 1, .event = 0, .flags = 0x10}, {"&File"});
        b.add_menu({.level = 2, .event = 5, .accelerator = 479}, {"&Open"});
        int ok = b.add_menu({.use_mark = 'B', .level = 1, .event = 77});
        b.add_control({.type = kControlEdit, .field_number = 1, .x = 5, .y = 5, .width = 80, .height = 12,
                       .style = kTabStop | kBorder, .value_length = length, .format_kind = 'A', .options = c.options});
        b.add_control({.type = kControlEdit, .field_number = 2, .x = 5, .y = 25, .width = 80, .height = 12,
                       .style = kTabStop | kBorder, .value_length = 4, .format_kind = 'A'});
        b.add_control({.type = kControlPushButton, .menu_number = static_cast<int16_t>(ok), .x = 100, .y = 5,
                       .width = 40, .height = 14, .style = kTabStop},
                      {"OK"});
        Panel p{b.build()};
        std::memcpy(p.items.panel4.data() + p.items.values[0], c.value, static_cast<size_t>(length));
        script(c.steps);
        std::vector<int16_t> got;
        for (size_t i = 0; i < c.events.size(); ++i) {
            call(p, kActionDisplay);
            got.push_back(p.event());
        }
        EXPECT_EQ(got, c.events);
        EXPECT_EQ(value(p, 1, static_cast<size_t>(length)), std::string(c.field1, static_cast<size_t>(length)));
        call(p, kActionClose);
    }
}

// An output-only field is a static that keeps the edit's tab stop: Tab
// reaches it, and what is typed there does nothing: no refusal beep, no
// HOT event, no skip to the next field; its value stays as the program set it.
TEST_F(FieldInputTest, TypingIntoAnOutputOnlyFieldDoesNothing) {
    PanelBuilder b("OUTO", kPanelPopup);
    b.title({"Output"}).working_set(1).window(10, 10, 200, 80).fields(2).own_menu(1);
    int ok = b.add_menu({.use_mark = 'B', .level = 1, .event = 77});
    b.add_control({.type = kControlEdit, .field_number = 1, .x = 5, .y = 5, .width = 80, .height = 12,
                   .style = kTabStop | kBorder, .value_length = 4, .format_kind = 'A'});
    // Output only, immediate HOT, first-letter capitals, beep when full; kind B refuses digits.
    b.add_control({.type = kControlEdit, .field_number = 2, .x = 5, .y = 25, .width = 80, .height = 12,
                   .style = kTabStop | kBorder, .value_length = 3, .format_kind = 'B',
                   .options = 0x0008 | 0x0010 | 0x0004 | 0x0040});
    b.add_control({.type = kControlPushButton, .menu_number = static_cast<int16_t>(ok), .x = 100, .y = 5,
                   .width = 40, .height = 14, .style = kTabStop},
                  {"OK"});
    Panel p{b.build()};
    std::memcpy(p.items.panel4.data() + p.items.values[1], "abc", 3);
    Panel main = main_panel();
    call(main, kActionDisplayReturn);
    script("click 101\nkey Tab\ntext \"1xyz\"\nkey Back\nclick 103\n");
    const int before = beeps();
    call(p, kActionDisplay);
    EXPECT_EQ(p.event(), 77);
    EXPECT_EQ(beeps(), before) << "nothing typed into an output-only field is refused";
    EXPECT_EQ(value(p, 2, 3), "abc");
    EXPECT_EQ(value(p, 1, 4), "    ");
    call(p, kActionClose);
}

// While QV_20S traces, a field exit's read-back and the formatted value
// shown back pass it (untraced they go straight to the edit).
TEST_F(FieldInputTest, ATracedFieldExitReadsBackThroughTheFieldProcedure) {
    setenv("QV_20S", "1F", 1);
    Panel main = main_panel();
    call(main, kActionDisplayReturn);
    Panel p = entry_panel();
    script("text \"1234.5\"\nkey Tab\n");
    call(p, kActionDisplay);
    EXPECT_EQ(p.event(), 1001);
    EXPECT_EQ(value(p, 1, 7), "0123450");
    EXPECT_EQ(shown(p, 101), "1,234.50");
    auto passed = [&](const char* name) {
        int lines = 0;
        for (const std::string& line : read_lines(home_ / "Windows" / "EVENT.LOG"))
            lines += line.find("QV_20S") != std::string::npos && line.find(name) != std::string::npos;
        return lines;
    };
    EXPECT_GT(passed("WM_GETTEXT"), 0);
    EXPECT_GT(passed("WM_SETTEXT"), 0);
    unsetenv("QV_20S");
    call(p, kActionClose);
}

TEST_F(FieldInputTest, AnInvalidDateKeepsTheValueAndPasswordKeysAreNotTraced) {
    setenv("QV_20S", "1F", 1);
    PanelBuilder b("DATE", kPanelPopup);
    b.title({"Date"}).working_set(1).window(10, 10, 160, 60).fields(2);
    b.add_control({.type = kControlEdit, .field_number = 1, .x = 5, .y = 5, .width = 80, .height = 12,
                   .style = kTabStop | kBorder, .value_length = 8, .format_kind = 'N', .options = 0x8000 | 0x0080});
    b.add_control({.type = kControlEdit, .field_number = 2, .x = 5, .y = 25, .width = 60, .height = 12,
                   .style = kTabStop | kBorder | 0x0020, .value_length = 6, .format_kind = 'A'});
    Panel p{b.build()};
    std::memcpy(p.items.panel4.data() + p.items.values[0], "12312005", 8);
    Panel main = main_panel();
    call(main, kActionDisplayReturn);
    script("text \"13/45/2005\"\nkey Tab\n");
    call(p, kActionDisplay);
    EXPECT_NE(p.event(), 1001) << "no HOT event for an invalid date";
    EXPECT_EQ(value(p, 1, 8), "12312005") << "the previous value stays";
    EXPECT_EQ(win::GetFocus(), win::GetDlgItem(p.window(), 101)) << "the focus is back in the field";
    bool shown = false;
    for (const qvplat::MessageBoxEntry& box : qvplat::message_box_journal()) shown |= box.text == "Invalid date or time";
    EXPECT_TRUE(shown);

    script("text \"12/30/2005\"\nkey Tab\n");
    call(p, kActionDisplay);
    EXPECT_EQ(p.event(), 1001);
    EXPECT_EQ(value(p, 1, 8), "12302005");
    script("text \"sx\"\nkey Shift+Tab\n");
    call(p, kActionDisplay);
    EXPECT_EQ(value(p, 2, 6), "sx    ");
    int chars = 0;
    for (const std::string& line : read_lines(home_ / "Windows" / "EVENT.LOG")) {
        if (line.find("QV_20S") == std::string::npos || line.find("WM_CHAR") == std::string::npos) continue;
        ++chars;
        EXPECT_EQ(line.find("0073h"), std::string::npos) << line;
        EXPECT_EQ(line.find("0078h"), std::string::npos) << line;
    }
    for (const std::string& line : read_lines(home_ / "Windows" / "EVENT.LOG"))
        EXPECT_EQ(line.find("sx"), std::string::npos) << "no value of the password field: " << line;
    EXPECT_GT(chars, 0) << "characters are traced, without their codes in a password field";
    unsetenv("QV_20S");
    call(p, kActionClose);
}

TEST_F(FieldInputTest, AMovedWindowReopensWhereItWasLeft) {
    auto run = [this](const std::string& steps) {
        PanelBuilder mb("MAIN", kPanelMain);
        mb.title({"Main"}).flags(0x0020);
        Panel main{mb.build()};
        std::memcpy(main.items.panel4.data() + 5, "Acme", 4);
        std::memcpy(main.items.panel4.data() + 55, "Orders", 6);
        PanelBuilder b("PLACE", kPanelPopup);
        // Caption and system menu, no sizing border: a window of fixed size.
        b.title({"Place"}).working_set(1).window(10, 10, 120, 60).fields(1).flags(0x0020).style(0x10C80040);
        b.add_control({.type = kControlEdit, .field_number = 1, .x = 5, .y = 5, .width = 60, .height = 12,
                       .style = kTabStop | kBorder, .value_length = 4, .format_kind = 'A'});
        Panel p{b.build()};
        call(main, kActionDisplayReturn);
        call(p, kActionDisplayReturn);
        win::RECT shown{};
        win::GetWindowRect(p.window(), &shown);
        script(steps);
        call(p, kActionDisplay);
        call(p, kActionClose);
        return shown.left.get();
    };
    int first = run("move 300 200\n");
    EXPECT_NE(first, 300);
    uint32_t key = 0;
    ASSERT_EQ(win::RegOpenKeyExA(win::HKEY_CURRENT_USER, "Software\\Acme\\Orders\\Tavolin\\Saved State", 0, 1, &key), 0);
    win::WINDOWPLACEMENT saved{};
    uint32_t type = 0, length = sizeof saved;
    EXPECT_EQ(win::RegQueryValueExA(key, "PLACE", nullptr, &type, reinterpret_cast<unsigned char*>(&saved), &length), 0);
    win::RegCloseKey(key);
    EXPECT_EQ(length, 44u);
    EXPECT_EQ(saved.rcNormalPosition.left.get(), 300);

    TearDown();
    SetUp();
    EXPECT_EQ(run("wait 1\n"), 300) << "restored in the next run";

    // A fixed-size window restored from a placement of another size keeps
    // its own size; closed unmoved, it leaves the saved placement alone.
    auto saved_placement = [&] {
        win::WINDOWPLACEMENT value{};
        uint32_t k = 0, t = 0, n = sizeof value;
        win::RegOpenKeyExA(win::HKEY_CURRENT_USER, "Software\\Acme\\Orders\\Tavolin\\Saved State", 0, 1, &k);
        win::RegQueryValueExA(k, "PLACE", nullptr, &t, reinterpret_cast<unsigned char*>(&value), &n);
        win::RegCloseKey(k);
        return value;
    };
    win::WINDOWPLACEMENT wider = saved_placement();
    wider.rcNormalPosition.right.set(wider.rcNormalPosition.left.get() + 999);
    ASSERT_EQ(win::RegOpenKeyExA(win::HKEY_CURRENT_USER, "Software\\Acme\\Orders\\Tavolin\\Saved State", 0,
                                 0x000F003F, &key), 0);
    win::RegSetValueExA(key, "PLACE", 0, win::REG_BINARY, reinterpret_cast<const unsigned char*>(&wider), sizeof wider);
    win::RegCloseKey(key);
    TearDown();
    SetUp();
    EXPECT_EQ(run("wait 1\n"), 300);
    EXPECT_EQ(saved_placement().rcNormalPosition.right.get(), wider.rcNormalPosition.right.get())
        << "nothing written for a window closed where it was restored";

    // A value of another size is no placement: the window stays where it is made.
    ASSERT_EQ(win::RegOpenKeyExA(win::HKEY_CURRENT_USER, "Software\\Acme\\Orders\\Tavolin\\Saved State", 0,
                                 0x000F003F, &key), 0);
    const unsigned char shorter[20] = {};
    win::RegSetValueExA(key, "PLACE", 0, win::REG_BINARY, shorter, sizeof shorter);
    win::RegCloseKey(key);
    TearDown();
    SetUp();
    EXPECT_EQ(run("wait 1\n"), first);
}

TEST_F(FieldInputTest, AProgressBarFollowsItsField) {
    Panel p{progress_panel()};
    Panel main = main_panel();
    call(main, kActionDisplayReturn);
    for (auto [value, position] : {std::pair{"050", 50}, {"150", 100}, {"abc", 0}}) {
        std::memcpy(p.items.panel4.data() + p.items.values[0], value, 3);
        call(p, kActionDisplayReturn);
        EXPECT_EQ(win::SendMessageA(win::GetDlgItem(p.window(), 101), 0x0408, 0, 0), position) << value;
    }
    call(p, kActionClose);
}

// A field the user clears: a template kind stores blanks, a numeric kind
// zeros, and so does a kind that no mask formats.
TEST_F(FieldInputTest, AClearedFieldStoresBlanksOrZerosByKind) {
    PanelBuilder b("CLEAR", kPanelPopup);
    b.title({"Clear"}).working_set(1).window(10, 10, 160, 90).fields(4);
    b.add_control({.type = kControlEdit, .field_number = 1, .x = 5, .y = 5, .width = 60, .height = 12,
                   .style = kTabStop | kBorder, .value_length = 4, .format_kind = 'A'});
    b.add_control({.type = kControlEdit, .field_number = 2, .x = 5, .y = 25, .width = 60, .height = 12,
                   .style = kTabStop | kBorder, .value_length = 5, .format_kind = 2});
    b.add_control({.type = kControlEdit, .field_number = 3, .x = 5, .y = 45, .width = 60, .height = 12,
                   .style = kTabStop | kBorder, .value_length = 4, .format_kind = 'A'});
    b.add_control({.type = kControlEdit, .field_number = 4, .x = 5, .y = 65, .width = 60, .height = 12,
                   .style = kTabStop | kBorder, .value_length = 4, .format_kind = 'X'});
    Panel p{b.build()};
    std::memcpy(p.items.panel4.data() + p.items.values[0], "abcd", 4);
    std::memcpy(p.items.panel4.data() + p.items.values[1], "00123", 5);
    std::memcpy(p.items.panel4.data() + p.items.values[3], "wxyz", 4);
    cursor_to(p, 3);
    Panel main = main_panel();
    call(main, kActionDisplayReturn);
    script("key Shift+Tab\nkey Shift+Tab\nkey Delete\nkey Tab\nkey Delete\nkey Tab\nkey Tab\nkey Delete\nkey Tab\n");
    call(p, kActionDisplay);
    EXPECT_EQ(value(p, 1, 4), "    ");
    EXPECT_EQ(value(p, 2, 5), "00000");
    EXPECT_EQ(value(p, 4, 4), "    ") << "an unformatted kind keeps a cleared field blank, as a template kind does";
    call(p, kActionClose);
}

// Every value cut to its field is stored cut with the one warning, whatever
// the kind; a minus the field cannot keep is refused as it is typed, and a
// negative amount that reaches the field otherwise is refused with its own
// words: the field keeps its value, never the amount made positive.
TEST_F(FieldInputTest, OneRuleForEveryCutAndForASignTheFieldCannotKeep) {
    PanelBuilder b("CUTS", kPanelPopup);
    b.title({"Cuts"}).working_set(1).window(10, 10, 160, 90).fields(4);
    int plain = b.add_mask(std::string("\x20\0\0\0\0\0\0\0", 8));
    b.add_control({.type = kControlEdit, .field_number = 1, .x = 5, .y = 5, .width = 60, .height = 12,
                   .style = kTabStop | kBorder, .value_length = 4, .format_kind = 'A'});
    b.add_control({.type = kControlEdit, .field_number = 2, .x = 5, .y = 25, .width = 60, .height = 12,
                   .style = kTabStop | kBorder, .value_length = 4, .format_kind = 'X'});
    b.add_control({.type = kControlEdit, .field_number = 3, .x = 5, .y = 45, .width = 60, .height = 12,
                   .style = kTabStop | kBorder, .value_length = 5, .format_kind = 2,
                   .mask_number = static_cast<unsigned char>(plain)});
    b.add_control({.type = kControlEdit, .field_number = 4, .x = 5, .y = 65, .width = 60, .height = 12,
                   .style = kTabStop | kBorder, .value_length = 4, .format_kind = 'A'});
    Panel p{b.build()};
    std::memcpy(p.items.panel4.data() + p.items.values[2], "00700", 5);
    Panel main = main_panel();
    call(main, kActionDisplayReturn);
    call(p, kActionDisplayReturn);
    struct Case {
        int id;
        const char* typed;
        const char* stored;
        const char* told;
    };
    const Case cases[] = {
        {101, "abcdefgh", "abcd", "Warning:  Data exceeds field length, truncated..."},
        {102, "abcdefgh", "abcd", "Warning:  Data exceeds field length, truncated..."},
        {103, "-5", "00700", "Negative values are not allowed in this field"},
        {103, "5", "00500", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        win::HWND field = win::GetDlgItem(p.window(), c.id);
        win::SetFocus(field);
        win::SetWindowTextA(field, c.typed);
        qvplat::clear_message_box_journal();
        win::SetFocus(win::GetDlgItem(p.window(), 104));
        EXPECT_EQ(value(p, c.id - 100, std::strlen(c.stored)), c.stored);
        std::string told;
        for (const qvplat::MessageBoxEntry& box : qvplat::message_box_journal()) told = box.text;
        EXPECT_EQ(told, c.told);
    }
    win::HWND amount = win::GetDlgItem(p.window(), 103);
    win::SetFocus(amount);
    win::SetWindowTextA(amount, "");
    const int before = beeps();
    win::SendMessageA(amount, win::WM_CHAR, '-', 0);
    win::SendMessageA(amount, win::WM_CHAR, '8', 0);
    EXPECT_EQ(shown(p, 103), "8") << "the minus is refused as it is typed";
    EXPECT_EQ(beeps(), before + 1);
    call(p, kActionClose);
}

// Negative events of the window menu and of a control's context menu come
// back as themselves, by the one rule of menu identifiers.
// A command of identifier 100 or less without a window (no menu item of the
// panel's, whose identifiers are their events + 10,000): on a popup it is
// the event of that number; on a page of a property sheet it is the page's
// own business and gives no event.
TEST_F(FieldInputTest, ALowCommandIdentifierIsItsOwnEventAndNoneOnAPage) {
    PanelBuilder b("LOW", kPanelPopup);
    b.title({"Low"}).working_set(1).window(10, 10, 160, 60).fields(1);
    b.add_control({.type = kControlEdit, .field_number = 1, .x = 5, .y = 5, .width = 60, .height = 12,
                   .style = kTabStop | kBorder, .value_length = 4, .format_kind = 'A'});
    Panel p{b.build()};
    PanelBuilder s("PAGES", kPanelSheet);
    s.title({"Pages"}).working_set(2).pages(1).fields(1).style(0).max_size(160, 80);
    s.add_string(kStringPageTitle, {"Step 1"});
    s.add_control({.type = kControlEdit, .page = 1, .field_number = 1, .x = 55, .y = 10, .width = 80, .height = 12,
                   .style = kTabStop | kBorder, .value_length = 10, .format_kind = 'A'});
    Panel sheet{s.build()};
    Panel main = main_panel();
    call(main, kActionDisplayReturn);
    call(p, kActionDisplayReturn);
    call(sheet, kActionDisplayReturn);
    auto page = static_cast<win::HWND>(win::SendMessageA(sheet.window(), win::PSM_GETCURRENTPAGEHWND, 0, 0));
    ASSERT_NE(page, 0u);
    struct Case {
        win::HWND window;
        int16_t event;
    };
    for (const Case& c : {Case{p.window(), 50}, Case{page, 0}}) {
        std::memset(&global().pending, 0, sizeof global().pending);
        win::SendMessageA(c.window, win::WM_COMMAND, 50, 0);
        EXPECT_EQ(global().pending.event.get(), c.event) << (c.window == page ? "page" : "popup");
    }
    std::memset(&global().pending, 0, sizeof global().pending);
    call(sheet, kActionClose);
    call(p, kActionClose);
}

TEST_F(FieldInputTest, NegativeMenuEventsComeBackAsThemselves) {
    PanelBuilder b("NEG", kPanelPopup);
    b.title({"Neg"}).working_set(1).window(10, 10, 160, 60).fields(1).own_menu(1);
    b.add_menu({.level = 1, .event = 0, .flags = 0x10}, {"&File"});
    b.add_menu({.level = 2, .event = -5}, {"&Undo"});
    int wipe = b.add_menu({.use_mark = '2', .level = 1, .event = -42, .owner_entry = 1}, {"Wipe"});
    b.add_control({.type = kControlEdit, .field_number = 1, .menu_number = static_cast<int16_t>(wipe), .x = 5, .y = 5,
                   .width = 60, .height = 12, .style = kTabStop | kBorder, .value_length = 4, .format_kind = 'A'});
    Panel p{b.build()};
    Panel main = main_panel();
    call(main, kActionDisplayReturn);
    call(p, kActionDisplayReturn);
    struct Case {
        const char* steps;
        int16_t event;
    };
    const Case cases[] = {{"menu File>Undo\n", -5}, {"rclick 101\n", -42}};
    answer_popup("Wipe");
    for (const Case& c : cases) {
        script(c.steps);
        call(p, kActionDisplay);
        EXPECT_EQ(p.event(), c.event) << c.steps;
    }
    call(p, kActionClose);
}

// A control's context menu shows every item it is given: one without a
// text, followed by its separator, is there to be chosen (by its
// identifier, the event + 10,000).
TEST_F(FieldInputTest, AControlContextMenuKeepsAnItemWithoutText) {
    PanelBuilder b("BLANK", kPanelPopup);
    b.title({"Blank"}).working_set(1).window(10, 10, 160, 60).fields(1);
    int first = b.add_menu({.use_mark = '2', .level = 1, .event = 41, .owner_entry = 1}, {"Cut"});
    b.add_menu({.use_mark = '2', .level = 1, .event = 43, .flags = 0x0800, .owner_entry = 1}, {""});
    b.add_menu({.use_mark = '2', .level = 1, .event = 42, .owner_entry = 1}, {"Paste"});
    b.add_control({.type = kControlEdit, .field_number = 1, .menu_number = static_cast<int16_t>(first), .x = 5,
                   .y = 5, .width = 60, .height = 12, .style = kTabStop | kBorder, .value_length = 4,
                   .format_kind = 'A'});
    Panel p{b.build()};
    Panel main = main_panel();
    call(main, kActionDisplayReturn);
    call(p, kActionDisplayReturn);
    answer_popup("10043");
    script("rclick 101\n");
    call(p, kActionDisplay);
    EXPECT_EQ(p.event(), 43);
    call(p, kActionClose);
}

// A validated date whose list allows a blank (" Space") and a range: a date
// in the range passes, and the field's HOT event follows. The blank entry,
// no date when parsed, leaves no mark of a failed parse on the panel.
TEST_F(FieldInputTest, AValidatedDatePassesBesideABlankEntry) {
    Panel main = main_panel();
    call(main, kActionDisplayReturn);
    PanelBuilder b("DATES", kPanelPopup);
    b.title({"Dates"}).working_set(1).window(10, 10, 200, 60).fields(2);
    const int16_t count = 2, entry_length = 17;
    std::vector<unsigned char> d(13, 0);
    std::memcpy(d.data() + 8, &count, 2);
    std::memcpy(d.data() + 10, &entry_length, 2);
    d[12] = '-';
    b.add_control({.type = kControlValidatedEdit, .field_number = 1, .x = 5, .y = 5, .width = 120, .height = 12,
                   .style = kTabStop | kBorder, .value_length = 8, .data_length = 2 + count * (entry_length + 1),
                   .extension = d, .format_kind = 'N', .options = 0x8000 | 0x0080});
    b.add_control({.type = kControlEdit, .field_number = 2, .x = 5, .y = 25, .width = 60, .height = 12,
                   .style = kTabStop | kBorder, .value_length = 4, .format_kind = 'A'});
    Panel p{b.build()};
    size_t at = static_cast<size_t>(p.items.data_areas[0]);
    put_at<int16_t>(p.items.panel3, at, count);
    std::memset(p.items.panel3.data() + at + 2 + count, ' ', entry_length);
    std::memcpy(p.items.panel3.data() + at + 2 + count + entry_length, "01012020-12312030", 17);
    script("text \"06152025\"\nkey Tab\n");
    call(p, kActionDisplay);
    EXPECT_EQ(p.event(), 1001);
    EXPECT_EQ(value(p, 1, 8), "06152025");
    call(p, kActionClose);
}

// A validated numeric edit of more than 18 digits cannot be compared against
// its table: its check fails with a message instead of passing any value.
TEST_F(FieldInputTest, ANumericValidatedEditOfMoreThanEighteenDigitsIsRefused) {
    Panel main = main_panel();
    call(main, kActionDisplayReturn);
    for (int16_t length : {18, 19}) {
        PanelBuilder b("RANGE", kPanelPopup);
        b.title({"Range"}).working_set(1).window(10, 10, 200, 60).fields(2);
        const int16_t count = 1, entry_length = 4;
        std::vector<unsigned char> d(13, 0);
        std::memcpy(d.data() + 8, &count, 2);
        std::memcpy(d.data() + 10, &entry_length, 2);
        d[12] = '-';
        b.add_control({.type = kControlValidatedEdit, .field_number = 1, .x = 5, .y = 5, .width = 120, .height = 12,
                       .style = kTabStop | kBorder, .value_length = length, .data_length = 2 + count * 5,
                       .extension = d, .format_kind = 2, .options = 0x8000 | 0x0080});
        b.add_control({.type = kControlEdit, .field_number = 2, .x = 5, .y = 25, .width = 60, .height = 12,
                       .style = kTabStop | kBorder, .value_length = 4, .format_kind = 'A'});
        Panel p{b.build()};
        size_t at = static_cast<size_t>(p.items.data_areas[0]);
        put_at<int16_t>(p.items.panel3, at, count);
        std::memcpy(p.items.panel3.data() + at + 3, "1-10", 4);
        qvplat::clear_message_box_journal();
        // 1-10 as the field stores it: 0.01 to 0.10.
        script("text \"0.05\"\nkey Tab\n");
        call(p, kActionDisplay);
        bool refused = false;
        for (const qvplat::MessageBoxEntry& box : qvplat::message_box_journal())
            refused |= box.text == "Value table check not possible: the field has more than 18 digits";
        EXPECT_EQ(refused, length > 18) << length;
        EXPECT_EQ(p.event() == 1001, length <= 18) << length;
        call(p, kActionClose);
    }
}

// Two windows of one definition (working set 2, one Panel-2) keep their own
// control procedures: closing the first leaves the second typing, and a
// control whose panel window lost its cell shows the warning box once per
// control window while every message still reaches the control.
TEST_F(FieldInputTest, TwoWindowsOfOneDefinitionAndControlsWithoutACell) {
    PanelBuilder b("TWICE", kPanelPopup);
    b.title({"Twice"}).working_set(2).window(10, 10, 160, 60).fields(2);
    b.add_control({.type = kControlEdit, .field_number = 1, .x = 5, .y = 5, .width = 60, .height = 12,
                   .style = kTabStop | kBorder, .value_length = 7, .format_kind = 2, .options = 0x8000 | 0x0080});
    b.add_control({.type = kControlEdit, .field_number = 2, .x = 5, .y = 25, .width = 60, .height = 12,
                   .style = kTabStop | kBorder, .value_length = 4, .format_kind = 'A'});
    Panel p{b.build()};
    std::memcpy(p.items.panel4.data() + p.items.values[1], "abcd", 4);
    Panel main = main_panel();
    call(main, kActionDisplayReturn);
    call(p, kActionDisplayReturn);
    win::HWND first = p.window();
    win::HWND second = show_another_window(p);
    ASSERT_NE(first, second);
    close_window(p, first);
    p.control().window.set(second);
    script("text \"12\"\nkey Tab\n");
    call(p, kActionDisplay);
    EXPECT_EQ(p.event(), 1001);
    EXPECT_EQ(value(p, 1, 7), "0001200");

    const char* caption = "Tavolin:  QV_20S (Warning!)";
    auto warnings = [&] {
        int count = 0;
        for (const qvplat::MessageBoxEntry& box : qvplat::message_box_journal()) count += box.caption == caption;
        return count;
    };
    win::HWND code = win::GetDlgItem(second, 102);
    win::LRESULT length = win::SendMessageA(code, 0x000E, 0, 0);
    ASSERT_EQ(length, 4);
    int32_t dialog_long = win::GetWindowLongA(second, win::DWL_USER);
    int32_t user_data = win::GetWindowLongA(second, win::GWL_USERDATA);
    win::SetWindowLongA(second, win::DWL_USER, 0);
    win::SetWindowLongA(second, win::GWL_USERDATA, 0);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(win::SendMessageA(code, 0x000E, 0, 0), length) << "forwarded";
    EXPECT_EQ(warnings(), 1) << "one box for the control window";
    win::SendMessageA(win::GetDlgItem(second, 101), 0x000E, 0, 0);
    EXPECT_EQ(warnings(), 2) << "and one for the other";
    win::SetWindowLongA(second, win::DWL_USER, dialog_long);
    win::SetWindowLongA(second, win::GWL_USERDATA, user_data);
    call(p, kActionClose);
}

// The template characters of an "S" field come from the mask of the
// definition in use: two definitions of one name with other masks each take
// their own template characters.
TEST_F(FieldInputTest, TemplateCharactersFollowTheDefinitionInUse) {
    Panel main = main_panel();
    call(main, kActionDisplayReturn);
    struct Case {
        const char* mask;
        int beeps;   // for the "/" typed
    };
    const Case cases[] = {{"\x01" "9999-9999", 1}, {"\x01" "9999/9999", 0}, {"\x01" "9999-9999", 1}};
    for (const Case& c : cases) {
        PanelBuilder b("PHONE", kPanelPopup);
        b.title({"Phone"}).working_set(1).window(10, 10, 160, 60).fields(2);
        int mask = b.add_mask(c.mask);
        b.add_control({.type = kControlEdit, .field_number = 1, .x = 5, .y = 5, .width = 80, .height = 12,
                       .style = kTabStop | kBorder, .value_length = 8, .format_kind = 'S',
                       .mask_number = static_cast<unsigned char>(mask)});
        b.add_control({.type = kControlEdit, .field_number = 2, .x = 5, .y = 25, .width = 60, .height = 12,
                       .style = kTabStop | kBorder, .value_length = 4, .format_kind = 'A'});
        Panel p{b.build()};
        int before = beeps();
        script("text \"1/\"\n");
        call(p, kActionDisplay);
        EXPECT_EQ(beeps() - before, c.beeps) << c.mask;
        call(p, kActionClose);
    }
}

// An amount whose mask shows its own decimal point (a comma, with points
// grouping the thousands, whatever the locale's point): the comma it shows
// can be typed, and it parts the decimals from the integer digits.
TEST_F(FieldInputTest, AMaskOwnDecimalPointCanBeTyped) {
    Panel main = main_panel();
    call(main, kActionDisplayReturn);
    PanelBuilder b("AMOUNT", kPanelPopup);
    b.title({"Amount"}).working_set(1).window(10, 10, 160, 60).fields(2);
    const int mask = b.add_mask(std::string("\0\0,.\0\0\0\0", 8));
    b.add_control({.type = kControlEdit, .field_number = 1, .x = 5, .y = 5, .width = 80, .height = 12,
                   .style = kTabStop | kBorder, .value_length = 7, .format_kind = 2,
                   .mask_number = static_cast<unsigned char>(mask), .options = 0x8000 | 0x0080});
    b.add_control({.type = kControlEdit, .field_number = 2, .x = 5, .y = 25, .width = 60, .height = 12,
                   .style = kTabStop | kBorder, .value_length = 4, .format_kind = 'A'});
    Panel p{b.build()};
    std::memcpy(p.items.panel4.data() + p.items.values[0], "0012345", 7);
    call(p, kActionDisplayReturn);
    ASSERT_EQ(shown(p, 101), "123,45");
    const int before = beeps();
    script("click 101\nkey Home\nkey Shift+End\ntext \"1.234,5\"\nkey Tab\n");
    call(p, kActionDisplay);
    EXPECT_EQ(beeps() - before, 0);
    EXPECT_EQ(p.event(), 1001);
    EXPECT_EQ(value(p, 1, 7), "0123450");
    call(p, kActionClose);
}

// A Base panel without a menu of its own gets an empty menu bar of its own,
// made afresh at every update (no handle of an earlier menu reused).
TEST_F(FieldInputTest, ABasePanelWithoutAMenuGetsAnEmptyMenuOfItsOwn) {
    Panel main = main_panel();
    call(main, kActionDisplayReturn);
    PanelBuilder b("BASE", kPanelBase);
    b.title({"Base"}).working_set(1);
    b.add_control({.type = kControlEdit, .x = 10, .y = 10, .width = 60, .height = 12, .value_length = 4});
    Panel base{b.build()};
    call(base, kActionDisplayReturn);
    ASSERT_EQ(cell_named("BASE").panel_name.view().substr(0, 4), "BASE");
    win::HMENU first = cell_named("BASE").menu.get();
    ASSERT_NE(first, 0u);
    EXPECT_TRUE(qvplat::menu_items(first).empty());
    call(base, kActionDisplayReturn);
    win::HMENU second = cell_named("BASE").menu.get();
    ASSERT_NE(second, 0u);
    EXPECT_TRUE(qvplat::menu_items(second).empty());
    call(base, kActionClose);
}

// A validated password field: the value check traces no typed text.
TEST_F(FieldInputTest, APasswordValueIsNotTracedByItsCheck) {
    setenv("QV_20S", "1F", 1);
    setenv("QV_20P00", "1F", 1);
    PanelBuilder b("SECRET", kPanelPopup);
    b.title({"Secret"}).working_set(1).window(10, 10, 160, 60).fields(2);
    const int16_t count = 1, entry_length = 2;
    std::vector<unsigned char> d(13, 0);
    std::memcpy(d.data() + 8, &count, 2);
    std::memcpy(d.data() + 10, &entry_length, 2);
    b.add_control({.type = kControlValidatedEdit, .field_number = 1, .x = 5, .y = 5, .width = 60, .height = 12,
                   .style = kTabStop | kBorder | 0x0020, .value_length = 2, .data_length = 2 + count * 3,
                   .extension = d, .format_kind = 'A', .options = 0x0080});
    b.add_control({.type = kControlEdit, .field_number = 2, .x = 5, .y = 25, .width = 60, .height = 12,
                   .style = kTabStop | kBorder, .value_length = 4, .format_kind = 'A'});
    Panel p{b.build()};
    size_t at = static_cast<size_t>(p.items.data_areas[0]);
    put_at<int16_t>(p.items.panel3, at, count);
    std::memcpy(p.items.panel3.data() + at + 3, "OK", 2);
    Panel main = main_panel();
    call(main, kActionDisplayReturn);
    script("text \"zq\"\nkey Tab\n");
    call(p, kActionDisplay);
    EXPECT_EQ(value(p, 1, 2), "  ") << "refused";
    EXPECT_TRUE(logged("********")) << "the check is traced, masked";
    for (const std::string& line : read_lines(home_ / "Windows" / "EVENT.LOG")) {
        EXPECT_EQ(line.find("zq"), std::string::npos) << line;
        EXPECT_EQ(line.find("007Ah"), std::string::npos) << line;
    }
    unsetenv("QV_20P00");
    unsetenv("QV_20S");
    call(p, kActionClose);
}

// Numbers past their tables: a menu item of level 0 (counted as 1), headings
// nested fifteen deep, a mask number past the mask table, font and colour
// numbers past their tables, text typed past the field's length. The panel
// works on; nothing is read or written past a table or an item.
TEST_F(FieldInputTest, NumbersPastTheirTablesAreSkipped) {
    PanelBuilder b("BAD", kPanelPopup);
    b.title({"Bad"}).working_set(1).window(10, 10, 200, 60).fields(2).own_menu(1);
    b.add_menu({.level = 0, .event = 3}, {"Zero"});
    std::string path;
    for (int level = 1; level <= 14; ++level) {
        std::string heading = "H" + std::to_string(level);
        b.add_menu({.level = level, .event = 0, .flags = 0x10}, {heading});
        path += heading + ">";
    }
    b.add_menu({.level = 15, .event = 8}, {"Deep"});
    b.add_control({.type = kControlEdit, .field_number = 1, .x = 5, .y = 5, .width = 80, .height = 12,
                   .style = kTabStop | kBorder, .value_length = 7, .format_kind = 2, .mask_number = 200,
                   .options = 0x0080});
    b.add_control({.type = kControlEdit, .field_number = 2, .x = 5, .y = 25, .width = 80, .height = 12,
                   .style = kTabStop | kBorder, .value_length = 4, .colour1 = 99, .colour2 = 98, .font_number = 97,
                   .format_kind = 'A', .options = 0x0080});
    Panel p{b.build()};
    std::memcpy(p.items.panel4.data() + p.items.values[0], "0012345", 7);
    cursor_to(p, 2);
    Panel main = main_panel();
    call(main, kActionDisplayReturn);
    call(p, kActionDisplayReturn);
    std::vector<qvplat::MenuItemView> top = qvplat::menu_items(win::GetMenu(p.window()));
    ASSERT_EQ(top.size(), 2u);
    EXPECT_EQ(top[0].text, "Zero") << "level 0 counts as level 1";
    struct Case {
        std::string steps;
        int16_t event;
    };
    const Case cases[] = {{"menu Zero\n", 3}, {"menu " + path + "Deep\n", 8}};
    for (const Case& c : cases) {
        script(c.steps);
        call(p, kActionDisplay);
        EXPECT_EQ(p.event(), c.event) << c.steps;
    }
    char shown[32] = {};
    win::GetWindowTextA(win::GetDlgItem(p.window(), 101), shown, sizeof shown);
    EXPECT_STREQ(shown, "123.45") << "shown without a mask";
    win::SetFocus(win::GetDlgItem(p.window(), 102));
    script("key Home\ntext \"abcdefghijklmnopqrstuvwxyz\"\nkey Shift+Tab\n");
    call(p, kActionDisplay);
    EXPECT_EQ(value(p, 2, 4), "abcd") << "cut to the field";
    call(p, kActionClose);
}

// Enter as Tab (panel flag), a full field with its full event, and a full
// HOT field that cannot be left by Tab (its HOT event is forced).
TEST_F(FieldInputTest, EnterAsTabAndFullFields) {
    Panel main = main_panel();
    call(main, kActionDisplayReturn);
    struct Case {
        const char* what;
        int16_t panel_flags;
        uint16_t first_options;
        bool second_field;
        const char* steps;
        int16_t event;
    };
    const Case cases[] = {
        {"Enter moves on as Tab", 0x0800, 0x0080, true, "text \"ab\"\nkey Enter\n", 3002},
        {"full field event", 0, 0x0080 | 0x2000, true, "text \"abc\"\n", 4001},
        {"full HOT field without another stop", 0, 0x8000, false, "text \"abc\"\n", 1001},
    };
    for (const Case& c : cases) {
        PanelBuilder b("WISH", kPanelPopup);
        b.title({"Wish"}).working_set(1).window(10, 10, 160, 60).fields(c.second_field ? 2 : 1).flags(c.panel_flags);
        b.add_control({.type = kControlEdit, .field_number = 1, .x = 5, .y = 5, .width = 60, .height = 12,
                       .style = kTabStop | kBorder, .value_length = 3, .format_kind = 'A', .options = c.first_options});
        if (c.second_field)
            b.add_control({.type = kControlEdit, .field_number = 2, .x = 5, .y = 25, .width = 60, .height = 12,
                           .style = kTabStop | kBorder, .value_length = 4, .format_kind = 'A',
                           .options = 0x1000 | 0x0080});
        Panel p{b.build()};
        script(c.steps);
        call(p, kActionDisplay);
        EXPECT_EQ(p.event(), c.event) << c.what;
        call(p, kActionClose);
    }
}

// The hot-return mark says where the focus went from a changed HOT field
// ("S": a window of the same panel); a push button's accelerator gives the
// button's event; a click on a button while a HOT field is being typed in
// reads the field back without its HOT event.
TEST_F(FieldInputTest, HotReturnMarksButtonAcceleratorsAndClickSuppression) {
    PanelBuilder b("KEYS", kPanelPopup);
    b.title({"Keys"}).working_set(1).window(10, 10, 200, 60).fields(2);
    int ok = b.add_menu({.use_mark = '8', .level = 1, .event = 77, .accelerator = 479});
    b.add_control({.type = kControlEdit, .field_number = 1, .x = 5, .y = 5, .width = 60, .height = 12,
                   .style = kTabStop | kBorder, .value_length = 4, .format_kind = 'A', .options = 0x8000 | 0x0080});
    b.add_control({.type = kControlEdit, .field_number = 2, .x = 5, .y = 25, .width = 60, .height = 12,
                   .style = kTabStop | kBorder, .value_length = 4, .format_kind = 'A', .options = 0x0080});
    b.add_control({.type = kControlPushButton, .menu_number = static_cast<int16_t>(ok), .x = 100, .y = 5,
                   .width = 40, .height = 14, .style = kTabStop},
                  {"OK"});
    Panel p{b.build()};
    Panel main = main_panel();
    call(main, kActionDisplayReturn);
    script("text \"ab\"\nkey Tab\n");
    call(p, kActionDisplay);
    EXPECT_EQ(p.event(), 1001);
    EXPECT_EQ(cell_named("KEYS").hot_return.view(), "S") << "left for a field of the same panel";
    script("key Ctrl+O\n");
    call(p, kActionDisplay);
    EXPECT_EQ(p.event(), 77) << "the button's accelerator";
    win::SetFocus(win::GetDlgItem(p.window(), 101));
    script("text \"cd\"\nclick \"OK\"\n");
    call(p, kActionDisplay);
    EXPECT_EQ(p.event(), 77) << "the button's event, no HOT event";
    EXPECT_EQ(value(p, 1, 4), "cd  ") << "the field read back first";
    call(p, kActionClose);
}

// A changed HOT field left for a field of another popup panel is marked "D"
// and gives no HOT event: the panel of another working set, which the popup
// leaves enabled, takes the focus (8901 to the program).
TEST_F(FieldInputTest, HotReturnMarkForAnotherPanel) {
    HotOverOther s = hot_over_other(2);
    EXPECT_NE(win::IsWindowEnabled(s.other.window()), 0);
    script("text \"ab\"\nclick " + s.point + "\n");
    exhausted_.clear();
    call(s.hot, kActionDisplay);
    EXPECT_EQ(cell_named("HOTD").hot_return.view(), "D");
    EXPECT_EQ(value(s.hot, 1, 4), "ab  ") << "read back when left";
    EXPECT_EQ(s.hot.event(), 8901);
    EXPECT_TRUE(exhausted_.empty());
}

// A popup blocks the panels of its own working set while it waits: a click
// on one of them reaches nothing. The field keeps the focus, the text typed
// into it and its hot-return mark, and the call waits on for the user (here
// the end of the script says so).
TEST_F(FieldInputTest, ClickOnAPanelThePopupBlocksReachesNothing) {
    HotOverOther s = hot_over_other(1);
    EXPECT_EQ(win::IsWindowEnabled(s.other.window()), 0);
    const std::string mark(cell_named("HOTD").hot_return.view());
    script("text \"ab\"\nclick " + s.point + "\n");
    exhausted_.clear();
    call(s.hot, kActionDisplay);
    EXPECT_EQ(win::GetFocus(), win::GetDlgItem(s.hot.window(), 101));
    EXPECT_EQ(shown(s.hot, 101), "ab");
    EXPECT_EQ(cell_named("HOTD").hot_return.view(), mark);
    EXPECT_EQ(s.hot.event(), 0);
    EXPECT_EQ(exhausted_.size(), 1u);
}

// The protection byte of a field's attributes: "P" protected (disabled,
// shown), "I" invisible, "R" read-only and out of the Tab order; a blank
// byte at the next update gives the field back as designed.
TEST_F(FieldInputTest, ProtectionMarksAndTheirRelease) {
    PanelBuilder b("PROT", kPanelPopup);
    b.title({"Prot"}).working_set(1).window(10, 10, 160, 90).fields(4);
    for (int16_t field = 1; field <= 4; ++field)
        b.add_control({.type = kControlEdit, .field_number = field, .x = 5, .y = 5 + 18 * (field - 1), .width = 60,
                       .height = 12, .style = kTabStop | kBorder, .value_length = 4, .format_kind = 'A'});
    Panel p{b.build()};
    const char marks[] = {'P', 'I', 'R', 0};
    for (int field = 1; field <= 4; ++field)
        p.items.panel1[static_cast<size_t>(p.items.attribute_area + (field - 1) * 5 + 3)] =
            static_cast<unsigned char>(marks[field - 1]);
    Panel main = main_panel();
    call(main, kActionDisplayReturn);
    call(p, kActionDisplayReturn);
    constexpr uint32_t kReadOnly = 0x0800;
    struct Seen {
        bool enabled, visible, read_only, tab_stop;
    };
    auto seen = [&](int field) {
        win::HWND w = win::GetDlgItem(p.window(), 100 + field);
        auto style = static_cast<uint32_t>(win::GetWindowLongA(w, win::GWL_STYLE));
        return Seen{win::IsWindowEnabled(w) != 0, win::IsWindowVisible(w) != 0, (style & kReadOnly) != 0,
                    (style & static_cast<uint32_t>(kTabStop)) != 0};
    };
    const Seen expected[] = {{false, true, false, true}, {true, false, false, true}, {true, true, true, false},
                             {true, true, false, true}};
    for (int field = 1; field <= 4; ++field) {
        Seen s = seen(field), e = expected[field - 1];
        EXPECT_EQ(s.enabled, e.enabled) << field;
        EXPECT_EQ(s.visible, e.visible) << field;
        EXPECT_EQ(s.read_only, e.read_only) << field;
        EXPECT_EQ(s.tab_stop, e.tab_stop) << field;
        p.items.panel1[static_cast<size_t>(p.items.attribute_area + (field - 1) * 5 + 3)] = 0;
    }
    call(p, kActionDisplayReturn);
    for (int field = 1; field <= 3; ++field) {
        Seen s = seen(field);
        EXPECT_TRUE(s.enabled && s.visible && !s.read_only && s.tab_stop) << field << " given back";
    }
    call(p, kActionClose);
}

// A hex field shows each byte as two digits and a blank and reads typed
// digits back into bytes, zero bytes included; a text longer than its field (put in whole, not
// typed) is cut with the truncation warning.
TEST_F(FieldInputTest, HexFieldsAndTheTruncationWarning) {
    PanelBuilder b("HEX", kPanelPopup);
    b.title({"Hex"}).working_set(1).window(10, 10, 160, 60).fields(2);
    b.add_control({.type = kControlEdit, .field_number = 1, .x = 5, .y = 5, .width = 80, .height = 12,
                   .style = kTabStop | kBorder, .value_length = 2, .format_kind = 'H'});
    b.add_control({.type = kControlEdit, .field_number = 2, .x = 5, .y = 25, .width = 80, .height = 12,
                   .style = kTabStop | kBorder, .value_length = 4, .format_kind = 'A'});
    Panel p{b.build()};
    std::memcpy(p.items.panel4.data() + p.items.values[0], "\x1F\xA0", 2);
    Panel main = main_panel();
    call(main, kActionDisplayReturn);
    call(p, kActionDisplayReturn);
    char shown[32] = {};
    win::GetWindowTextA(win::GetDlgItem(p.window(), 101), shown, sizeof shown);
    EXPECT_STREQ(shown, "1F A0 ");
    win::SetWindowTextA(win::GetDlgItem(p.window(), 101), "41 42");
    win::SetFocus(win::GetDlgItem(p.window(), 102));
    EXPECT_EQ(value(p, 1, 2), "AB");
    // A zero byte is a byte like any other: it and the bytes after it are
    // kept; digits are read in either case. A text that is not whole pairs
    // of digits is never stored as zero bytes: the field keeps its value
    // and the person is told; pairs past the field are cut with the warning.
    struct HexCase {
        const char* typed;
        std::string stored;
        const char* message;
    };
    const HexCase hex_cases[] = {{"00 42", std::string("\0B", 2), nullptr},
                                 {"41 0a", "A\n", nullptr},
                                 {"4", "A\n", "Hexadecimal digits only, two for each byte"},
                                 {"41 zz", "A\n", "Hexadecimal digits only, two for each byte"},
                                 {"41 42 43", "AB", "Warning:  Data exceeds field length, truncated..."}};
    for (const HexCase& c : hex_cases) {
        win::SetFocus(win::GetDlgItem(p.window(), 101));
        win::SetWindowTextA(win::GetDlgItem(p.window(), 101), c.typed);
        qvplat::clear_message_box_journal();
        win::SetFocus(win::GetDlgItem(p.window(), 102));
        EXPECT_EQ(value(p, 1, 2), c.stored) << c.typed;
        std::string told;
        for (const qvplat::MessageBoxEntry& box : qvplat::message_box_journal()) told = box.text;
        EXPECT_EQ(told, c.message ? c.message : "") << c.typed;
    }
    win::SetWindowTextA(win::GetDlgItem(p.window(), 102), "abcdefgh");
    qvplat::clear_message_box_journal();
    win::SetFocus(win::GetDlgItem(p.window(), 101));
    EXPECT_EQ(value(p, 2, 4), "abcd");
    bool warned = false;
    for (const qvplat::MessageBoxEntry& box : qvplat::message_box_journal())
        warned |= box.text == "Warning:  Data exceeds field length, truncated...";
    EXPECT_TRUE(warned);
    call(p, kActionClose);
}

// A paste passes the check of typed characters: a text with one character
// the field refuses is refused whole, with the refusal text and a beep, and
// the field keeps what it held; a text the field takes goes in.
TEST_F(FieldInputTest, APasteIsCheckedAsTypingIs) {
    auto put_clipboard = [](const std::string& text) {
        ASSERT_TRUE(win::OpenClipboard(0));
        win::EmptyClipboard();
        win::HANDLE block = win::GlobalAlloc(win::GMEM_MOVEABLE, static_cast<uint32_t>(text.size() + 1));
        std::memcpy(qvplat::address_pointer(block), text.c_str(), text.size() + 1);
        win::SetClipboardData(win::CF_TEXT, block);
        win::CloseClipboard();
    };
    PanelBuilder b("PASTE", kPanelPopup);
    b.title({"Paste"}).working_set(1).window(10, 10, 160, 60).fields(2);
    b.add_control({.type = kControlEdit, .field_number = 1, .x = 5, .y = 5, .width = 80, .height = 12,
                   .style = kTabStop | kBorder, .value_length = 6, .format_kind = 'B'});
    b.add_control({.type = kControlEdit, .field_number = 2, .x = 5, .y = 25, .width = 80, .height = 12,
                   .style = kTabStop | kBorder, .value_length = 4, .format_kind = 'A'});
    Panel p{b.build()};
    std::memcpy(p.items.panel4.data() + p.items.values[0], "old   ", 6);
    Panel main = main_panel();
    call(main, kActionDisplayReturn);
    call(p, kActionDisplayReturn);
    win::HWND alpha = win::GetDlgItem(p.window(), 101);
    put_clipboard("x1y2");
    win::SetFocus(alpha);
    const int before = beeps();
    win::SendMessageA(alpha, win::WM_CHAR, 0x16, 0);
    EXPECT_EQ(shown(p, 101), "old") << "nothing of a refused paste reaches the field";
    EXPECT_EQ(beeps(), before + 1);
    put_clipboard("xy");
    win::SendMessageA(alpha, win::WM_CHAR, 0x16, 0);
    EXPECT_EQ(shown(p, 101), "xy");
    win::SetFocus(win::GetDlgItem(p.window(), 102));
    EXPECT_EQ(value(p, 1, 6), "xy    ");
    call(p, kActionClose);
}

// An amount pasted as a field shows it (a thousands separator, a currency
// symbol, parentheses, a blank) goes in, and is read back as the amount; a
// letter among its characters is still refused whole.
TEST_F(FieldInputTest, AnAmountPastedAsAFieldShowsItGoesIn) {
    struct Case {
        const char* pasted;
        const char* shown;  // the field's text after the paste
        const char* value;  // its value after the field is left
    };
    const Case cases[] = {
        {"1,234.50", "1,234.50", "0123450"},
        {"$ (12.00)", "$ (12.00)", "000120p"},
        {"1,234a", "0.00", "       "},
    };
    PanelBuilder b("AMOUNTS", kPanelPopup);
    b.title({"Amounts"}).working_set(1).window(10, 10, 160, 60).fields(2);
    b.add_control({.type = kControlEdit, .field_number = 1, .x = 5, .y = 5, .width = 80, .height = 12,
                   .style = kTabStop | kBorder, .value_length = 7, .format_kind = 2});
    b.add_control({.type = kControlEdit, .field_number = 2, .x = 5, .y = 25, .width = 80, .height = 12,
                   .style = kTabStop | kBorder, .value_length = 4, .format_kind = 'A'});
    Panel main = main_panel();
    call(main, kActionDisplayReturn);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pasted);
        Panel p{b.build()};
        call(p, kActionDisplayReturn);
        ASSERT_TRUE(win::OpenClipboard(0));
        win::EmptyClipboard();
        const std::string text = c.pasted;
        win::HANDLE block = win::GlobalAlloc(win::GMEM_MOVEABLE, static_cast<uint32_t>(text.size() + 1));
        std::memcpy(qvplat::address_pointer(block), text.c_str(), text.size() + 1);
        win::SetClipboardData(win::CF_TEXT, block);
        win::CloseClipboard();
        win::HWND amount = win::GetDlgItem(p.window(), 101);
        win::SetFocus(amount);
        win::SendMessageA(amount, win::WM_CHAR, 0x16, 0);
        EXPECT_EQ(shown(p, 101), c.shown);
        win::SetFocus(win::GetDlgItem(p.window(), 102));
        EXPECT_EQ(value(p, 1, 7), c.value);
        call(p, kActionClose);
    }
}

// A template field's text as it shows it (its literals among the data), pasted
// back into a field of the same template: the literals go in with the data and
// the parse drops them; a character neither data nor literal still refuses the
// paste whole. A kind "9" field also takes its literals typed.
TEST_F(FieldInputTest, ATemplateFieldTakesItsLiteralsPastedAsItShowsThem) {
    struct Case {
        unsigned char kind;
        std::string mask;
        const char* pasted;  // "text ..." types it instead
        const char* shown;   // the field's text after the paste; null: as before it
        const char* value;   // its value after the field is left
    };
    const Case cases[] = {
        {'9', std::string("\0#" "###-##-####", 13), "123-45-6789", "123-45-6789", "123456789"},
        {'9', std::string("\0#" "###-##-####", 13), "text 1-2-3", "1-2-3", "123      "},
        {'9', std::string("\0#" "###-##-####", 13), "12a-45", nullptr, "         "},
        {'C', std::string("\0#" "###-######", 12), "AB1-234X56", "AB1-234X56", "AB1234X56"},
        {'B', std::string("\0#" "(#########)", 13), "(abcdefghi)", "(abcdefghi)", "abcdefghi"},
    };
    Panel main = main_panel();
    call(main, kActionDisplayReturn);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pasted);
        PanelBuilder b("TPASTE", kPanelPopup);
        b.title({"Paste"}).working_set(1).window(10, 10, 160, 60).fields(2);
        const int mask = b.add_mask(c.mask);
        b.add_control({.type = kControlEdit, .field_number = 1, .x = 5, .y = 5, .width = 80, .height = 12,
                       .style = kTabStop | kBorder, .value_length = 9, .format_kind = c.kind,
                       .mask_number = static_cast<unsigned char>(mask)});
        b.add_control({.type = kControlEdit, .field_number = 2, .x = 5, .y = 25, .width = 60, .height = 12,
                       .style = kTabStop | kBorder, .value_length = 4, .format_kind = 'A'});
        Panel p{b.build()};
        call(p, kActionDisplayReturn);
        win::HWND field = win::GetDlgItem(p.window(), 101);
        win::SetFocus(field);
        const int before = beeps();
        const std::string before_text = shown(p, 101);
        const std::string what = c.pasted;
        if (what.rfind("text ", 0) == 0) {
            for (char ch : what.substr(5)) win::SendMessageA(field, win::WM_CHAR, static_cast<unsigned char>(ch), 0);
        } else {
            ASSERT_TRUE(win::OpenClipboard(0));
            win::EmptyClipboard();
            win::HANDLE block = win::GlobalAlloc(win::GMEM_MOVEABLE, static_cast<uint32_t>(what.size() + 1));
            std::memcpy(qvplat::address_pointer(block), what.c_str(), what.size() + 1);
            win::SetClipboardData(win::CF_TEXT, block);
            win::CloseClipboard();
            win::SendMessageA(field, win::WM_CHAR, 0x16, 0);
        }
        EXPECT_EQ(shown(p, 101), c.shown != nullptr ? c.shown : before_text);
        EXPECT_EQ(beeps() - before, c.shown != nullptr ? 0 : 1);
        win::SetFocus(win::GetDlgItem(p.window(), 102));
        EXPECT_EQ(value(p, 1, 9), c.value);
        call(p, kActionClose);
    }
}

// A template field of kind "A" typed as it shows its value, the template's
// literal among the data: the literal fills no place of the field, so the
// field is full, and skips on, only after its last data character.
TEST_F(FieldInputTest, ATemplateLiteralTypedDoesNotFillTheField) {
    Panel main = main_panel();
    call(main, kActionDisplayReturn);
    PanelBuilder b("CODES", kPanelPopup);
    b.title({"Codes"}).working_set(1).window(10, 10, 160, 60).fields(2);
    const int mask = b.add_mask(std::string("\0#" "##-##", 7));
    b.add_control({.type = kControlEdit, .field_number = 1, .x = 5, .y = 5, .width = 80, .height = 12,
                   .style = kTabStop | kBorder, .value_length = 4, .format_kind = 'A',
                   .mask_number = static_cast<unsigned char>(mask)});
    b.add_control({.type = kControlEdit, .field_number = 2, .x = 5, .y = 25, .width = 60, .height = 12,
                   .style = kTabStop | kBorder, .value_length = 4, .format_kind = 'A', .options = 0x8000 | 0x0080});
    Panel p{b.build()};
    call(p, kActionDisplayReturn);
    script("click 101\ntext \"AB-CD\"\nkey Tab\n");
    call(p, kActionDisplay);
    EXPECT_EQ(p.event(), 1002);
    EXPECT_EQ(value(p, 1, 4), "ABCD");
    EXPECT_EQ(value(p, 2, 4), "    ");
    call(p, kActionClose);
}

// A combo box's edit given a text its field cannot store (an invalid date, hex
// digits that are no whole bytes, a minus in an amount that keeps no sign):
// the field keeps its value and the box shows it again, and the person is
// told as in an edit.
TEST_F(FieldInputTest, AComboBoxTextItsFieldCannotStoreIsRefusedAsInAnEdit) {
    struct Case {
        const char* what;
        unsigned char kind;
        std::string mask;
        std::string value;
        const char* typed;
        const char* told;
        const char* shown;
    };
    const Case cases[] = {
        {"date", 'N', "", "12312005", "13/45/2005", "Invalid date or time", "12/31/2005"},
        {"hexadecimal", 'H', "", std::string("AB\0\0", 4), "414", "Hexadecimal digits only, two for each byte",
         "41 42 00 00 "},
        {"unsigned amount", 0, std::string("\x20\0\0\0\0\0\0\0", 8), "0012", "-5",
         "Negative values are not allowed in this field", "12"},
    };
    Panel main = main_panel();
    call(main, kActionDisplayReturn);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto length = static_cast<int16_t>(c.value.size());
        PanelBuilder b("CREFUSE", kPanelPopup);
        b.title({"Combo"}).working_set(1).window(10, 10, 200, 90).fields(2);
        const int mask = c.mask.empty() ? 0 : b.add_mask(c.mask);
        b.add_control({.type = kControlComboBox, .field_number = 1, .x = 5, .y = 5, .width = 80, .height = 60,
                       .style = kTabStop | 0x0002, .value_length = length, .data_length = 2 + 1 + length,
                       .extension = list_descriptor(1, length), .format_kind = c.kind,
                       .mask_number = static_cast<unsigned char>(mask)});
        b.add_control({.type = kControlEdit, .field_number = 2, .x = 5, .y = 70, .width = 60, .height = 12,
                       .style = kTabStop | kBorder, .value_length = 4, .format_kind = 'A'});
        Panel p{b.build()};
        put_list(p.items, 1, {c.value}, length, "");
        std::memcpy(p.items.panel4.data() + p.items.values[0], c.value.data(), c.value.size());
        call(p, kActionDisplayReturn);
        qvplat::clear_message_box_journal();
        script(std::string("click 101\nkey Home\nkey Shift+End\ntext \"") + c.typed + "\"\nclick 102\n");
        call(p, kActionDisplay);
        EXPECT_EQ(value(p, 1, c.value.size()), c.value);
        std::vector<qvplat::MessageBoxEntry> boxes = qvplat::message_box_journal();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, c.told);
        EXPECT_EQ(shown(p, 101), c.shown) << "the box shows the value it keeps";
        call(p, kActionClose);
    }
}

// A combo box's text longer than its field: pasted (or typed) into the
// box's edit, it is stored cut and the person gets the warning an edit
// gives, and the box shows what the field holds; a list item longer than
// the field, chosen, is stored cut without a warning and stays shown whole.
TEST_F(FieldInputTest, AComboBoxTextPastTheFieldIsWarnedAboutUnlessItIsAChosenItem) {
    struct Case {
        const char* what;
        const char* steps;
        const char* told;  // "" for no box
        const char* shown;
        uint16_t options = 0;
    };
    const Case cases[] = {
        {"pasted", "click 101\nkey Home\nkey Shift+End\nkey Ctrl+V\nclick 102\n",
         "Warning:  Data exceeds field length, truncated...", "abcd"},
        {"typed without autoskip", "click 101\nkey Home\nkey Shift+End\ntext \"abcdefgh\"\nclick 102\n",
         "Warning:  Data exceeds field length, truncated...", "abcd", 0x0080},
        {"chosen", "select 101 \"Longitem\"\nclick 102\n", "", "Longitem"},
    };
    ASSERT_TRUE(win::OpenClipboard(0));
    win::EmptyClipboard();
    win::HANDLE block = win::GlobalAlloc(win::GMEM_MOVEABLE, 9);
    std::memcpy(qvplat::address_pointer(block), "abcdefgh", 9);
    win::SetClipboardData(win::CF_TEXT, block);
    win::CloseClipboard();
    Panel main = main_panel();
    call(main, kActionDisplayReturn);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PanelBuilder b("CCUT", kPanelPopup);
        b.title({"Combo"}).working_set(1).window(10, 10, 200, 90).fields(2);
        b.add_control({.type = kControlComboBox, .field_number = 1, .x = 5, .y = 5, .width = 80, .height = 60,
                       .style = kTabStop | 0x0002, .value_length = 4, .data_length = 2 + 1 + 8,
                       .extension = list_descriptor(1, 8), .format_kind = 'A', .options = c.options});
        b.add_control({.type = kControlEdit, .field_number = 2, .x = 5, .y = 70, .width = 60, .height = 12,
                       .style = kTabStop | kBorder, .value_length = 4, .format_kind = 'A'});
        Panel p{b.build()};
        put_list(p.items, 1, {"Longitem"}, 8, "");
        std::memcpy(p.items.panel4.data() + p.items.values[0], "old ", 4);
        call(p, kActionDisplayReturn);
        qvplat::clear_message_box_journal();
        script(c.steps);
        call(p, kActionDisplay);
        EXPECT_EQ(value(p, 1, 4), std::string(c.shown).substr(0, 4));
        std::vector<std::string> told;
        for (const qvplat::MessageBoxEntry& box : qvplat::message_box_journal()) told.push_back(box.text);
        EXPECT_EQ(told, *c.told ? std::vector<std::string>{c.told} : std::vector<std::string>{});
        EXPECT_EQ(shown(p, 101), c.shown);
        call(p, kActionClose);
    }
}

// A warning shown in a box sends the focus back to the field just left (HOT
// fields without autoskip, a popup without a status bar). The
// Tab that was on its way to the next field is undone by the run time, not
// by the person: the next field gives no HOT event for it, and the next
// event is the person's next action. Cut values of a masked and of a plain
// field alike.
TEST_F(FieldInputTest, AWarningBoxSendsTheFocusBackWithoutAnEventOfTheNextField) {
    struct Case {
        const char* name;
        unsigned char kind;
        bool masked;
        const char* stored;
    };
    const Case cases[] = {{"digits through a mask", '9', true, "1234"}, {"characters without a mask", 'A', false, "1234"}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        PanelBuilder b("WARN", kPanelPopup);
        b.title({"Warn"}).working_set(1).window(10, 10, 160, 80).fields(2);
        int ok = b.add_menu({.use_mark = 'B', .level = 1, .event = 77});
        int mask = k.masked ? b.add_mask(std::string("\0" "###-##", 7)) : 0;
        b.add_control({.type = kControlEdit, .field_number = 1, .x = 5, .y = 5, .width = 80, .height = 12,
                       .style = kTabStop | kBorder, .value_length = 4, .format_kind = k.kind,
                       .mask_number = static_cast<unsigned char>(mask), .options = 0x8000 | 0x0080});
        b.add_control({.type = kControlEdit, .field_number = 2, .x = 5, .y = 25, .width = 80, .height = 12,
                       .style = kTabStop | kBorder, .value_length = 4, .format_kind = 'A', .options = 0x8000 | 0x0080});
        b.add_control({.type = kControlPushButton, .menu_number = static_cast<int16_t>(ok), .x = 100, .y = 45,
                       .width = 40, .height = 14, .style = kTabStop},
                      {"OK"});
        Panel p{b.build()};
        Panel main = main_panel();
        start_over_with(main, p);
        script("text \"123456\"\nkey Tab\n");
        call(p, kActionDisplay);
        EXPECT_EQ(p.event(), 1001);
        EXPECT_EQ(value(p, 1, 4), k.stored);
        bool warned = false;
        for (const qvplat::MessageBoxEntry& box : qvplat::read_box_journal())
            warned |= box.text == "Warning:  Data exceeds field length, truncated...";
        EXPECT_TRUE(warned);
        script("click 103\n");
        call(p, kActionDisplay);
        EXPECT_EQ(p.event(), 77) << "the click on OK, not a HOT event of the field the Tab was undone for";
        call(p, kActionClose);
    }
}

// A popup of edits of four characters of kind "A", one under another
// (fields 1 to n, ids 101 on, each with its options), and OK (event 77)
// after them.
Panel edit_column(const char* name, std::initializer_list<uint16_t> options) {
    const int count = static_cast<int>(options.size());
    PanelBuilder b(name, kPanelPopup);
    b.title({"Fields"}).working_set(1).window(10, 10, 160, 40 + 20 * count).fields(count);
    int ok = b.add_menu({.use_mark = 'B', .level = 1, .event = 77});
    int field = 0;
    for (const uint16_t option : options) {
        b.add_control({.type = kControlEdit, .field_number = static_cast<int16_t>(field + 1), .x = 5,
                       .y = 5 + 20 * field, .width = 80, .height = 12,
                       .style = kTabStop | kBorder, .value_length = 4, .format_kind = 'A', .options = option});
        ++field;
    }
    b.add_control({.type = kControlPushButton, .menu_number = static_cast<int16_t>(ok), .x = 100,
                   .y = 5 + 20 * count, .width = 40, .height = 14, .style = kTabStop},
                  {"OK"});
    return Panel{b.build()};
}

// A field filled to its length moves the focus on by itself: that move is
// the person's typing, as a Tab is. The field left gives its HOT event and is
// read back; the field entered gives its entry event at the program's next
// call, as after a Tab between the same two fields.
TEST_F(FieldInputTest, AFieldLeftByAutoskipGivesTheNextFieldsEntryEventInTurn) {
    struct Case {
        const char* name;
        uint16_t first;  // field 1's options (autoskip unless 0x0080)
        const char* steps;
        std::vector<int16_t> events;
    };
    const Case cases[] = {
        {"HOT, filled", 0x8000, "text \"abcd\"\nclick 103\n", {1001, 3002, 77}},
        {"hot when modified, filled", 0x4000, "text \"abcd\"\nclick 103\n", {1001, 3002, 77}},
        {"plain, filled", 0x0000, "text \"abcd\"\nclick 103\n", {3002, 77}},
        {"HOT, left by Tab", 0x8000 | 0x0080, "text \"abc\"\nkey Tab\nclick 103\n", {1001, 3002, 77}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Panel p = edit_column("SKIP", {k.first, 0x1000 | 0x0080});
        Panel main = main_panel();
        start_over_with(main, p);
        script(k.steps);
        std::vector<int16_t> got;
        std::string first;
        for (size_t i = 0; i < k.events.size(); ++i) {
            call(p, kActionDisplay);
            got.push_back(p.event());
            if (i == 0) first = value(p, 1, 4);
        }
        EXPECT_EQ(got, k.events);
        EXPECT_EQ(first, std::string(k.steps).substr(6, 3) + (k.first & 0x0080 ? " " : "d"))
            << "the field left is read back at the first event";
        call(p, kActionClose);
    }
}

// A Tab out of a field whose value is cut with a warning box is undone: the
// focus goes back to the field. The field the Tab reached gives no entry
// event for it, nor does the warned field when the focus comes back to it;
// the next event is the person's next action (a HOT field left gives its own
// first, as the warning recorded). A plain first field takes the panel's
// first focus, so that the warned field is entered by the person's click.
TEST_F(FieldInputTest, ATabThatAWarningUndoesGivesNoEntryEvent) {
    struct Case {
        const char* name;
        uint16_t warned;
        std::vector<int16_t> events;
    };
    const Case cases[] = {
        {"plain", 0x0080, {77}},
        {"HOT", 0x8000 | 0x0080, {1002, 77}},
        {"with an entry event of its own", 0x1000 | 0x0080, {3002, 77}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Panel p = edit_column("WARN", {0x0080, k.warned, 0x1000 | 0x0080});
        Panel main = main_panel();
        start_over_with(main, p);
        script("click 102\ntext \"123456\"\nkey Tab\nclick 104\n");
        std::vector<int16_t> got;
        for (size_t i = 0; i < k.events.size(); ++i) {
            call(p, kActionDisplay);
            got.push_back(p.event());
        }
        EXPECT_EQ(got, k.events);
        EXPECT_EQ(value(p, 2, 4), "1234");
        call(p, kActionClose);
    }
}

// An amount keeps as many decimals as its field: a digit typed past them is
// not stored, and leaving the field then warns that the data was cut, as for
// too many integer digits. Zeros past the decimals lose nothing.
TEST_F(FieldInputTest, AnAmountTypedPastItsDecimalsIsCutWithTheWarning) {
    struct Case {
        const char* typed;
        const char* stored;
        bool warned;
    } cases[] = {
        {"0.0012", "0000000", true},
        {"12.345", "0001234", true},
        {"12.30", "0001230", false},
        {"12.300", "0001230", false},
        {"1,234.5", "0123450", false},
    };
    Panel main = main_panel();
    Panel p = entry_panel();
    call(main, kActionDisplayReturn);
    call(p, kActionDisplayReturn);
    win::HWND amount = win::GetDlgItem(p.window(), 101), other = win::GetDlgItem(p.window(), 103);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        win::SetFocus(amount);
        win::SetWindowTextA(amount, c.typed);
        qvplat::clear_message_box_journal();
        win::SetFocus(other);
        EXPECT_EQ(value(p, 1, 7), c.stored);
        bool warned = false;
        for (const qvplat::MessageBoxEntry& box : qvplat::message_box_journal())
            warned |= box.text == "Warning:  Data exceeds field length, truncated...";
        EXPECT_EQ(warned, c.warned);
    }
    call(p, kActionClose);
}

// A person clicks into an amount showing 1.00 behind its last digit and
// types 12: the field shows 1.0012, and leaving it by Tab warns that the
// value was cut, where the typed amount was lost without a mark.
TEST_F(FieldInputTest, AnAmountClickedBehindItsDecimalsAndTypedIntoWarnsAtItsExit) {
    Panel main = main_panel();
    Panel p = entry_panel();
    std::memcpy(p.items.panel4.data() + p.items.values[0], "0000100", 7);
    start_over_with(main, p);
    win::HWND amount = win::GetDlgItem(p.window(), 101);
    ASSERT_EQ(shown(p, 101), "1.00");
    win::RECT r{};
    win::GetClientRect(amount, &r);
    qvplat::clear_message_box_journal();
    script("click 101@" + std::to_string(r.right.get() - 2) + "," + std::to_string(r.bottom.get() / 2) +
           "\ntext \"12\"\nkey Tab\n");
    call(p, kActionDisplay);
    bool warned = false;
    for (const qvplat::MessageBoxEntry& box : qvplat::message_box_journal())
        warned |= box.text == "Warning:  Data exceeds field length, truncated...";
    EXPECT_TRUE(warned) << "event " << p.event() << ", the field shows " << shown(p, 101);
    call(p, kActionClose);
}

// Where the caret stands when the focus enters an edit: by Tab the text is
// selected whole, or (field option "no clear first") the caret stands at its
// start with nothing selected; by a click the caret stands where the click
// fell and nothing is selected.
TEST_F(FieldInputTest, CaretPlacementOnEntryByTabAndByClick) {
    PanelBuilder b("CARET", kPanelPopup);
    b.title({"Caret"}).working_set(1).window(10, 10, 160, 70).fields(3);
    const uint16_t options[] = {0x0080, 0x0080 | 0x0800, 0x0080};
    for (int16_t field = 1; field <= 3; ++field)
        b.add_control({.type = kControlEdit, .field_number = field, .x = 5, .y = 5 + 18 * (field - 1), .width = 100,
                       .height = 12, .style = kTabStop | kBorder, .value_length = 4, .format_kind = 'A',
                       .options = options[field - 1]});
    Panel p{b.build()};
    for (int field = 1; field <= 3; ++field) std::memcpy(p.items.panel4.data() + p.items.values[static_cast<size_t>(field - 1)], "abcd", 4);
    cursor_to(p, 3);
    Panel main = main_panel();
    call(main, kActionDisplayReturn);
    struct Case {
        const char* steps;
        int control;
        int start, end;
    };
    const Case cases[] = {
        {"key Tab\n", 101, 0, 4},         // by Tab: all selected
        {"key Tab\n", 102, 0, 0},         // no clear first: caret at the start
        {"click 103\n", 103, 4, 4},       // a click past the text: caret at its end
        {"key Shift+Tab\n", 102, 0, 0},
        {"key Shift+Tab\n", 101, 0, 4},
    };
    for (const Case& c : cases) {
        script(c.steps);
        call(p, kActionDisplay);
        win::HWND edit = win::GetDlgItem(p.window(), c.control);
        ASSERT_EQ(win::GetFocus(), edit) << c.steps;
        auto selection = static_cast<uint32_t>(win::SendMessageA(edit, 0x00B0, 0, 0));
        EXPECT_EQ(static_cast<int>(selection & 0xFFFF), c.start) << c.steps << c.control;
        EXPECT_EQ(static_cast<int>(selection >> 16), c.end) << c.steps << c.control;
    }
    call(p, kActionClose);
}

// A click into a template field that shows no value ("  -  ": the template's
// literal between blanks) selects its whole text, so that what the person
// types replaces the blanks and reaches the program; typed behind them, the
// characters would be cut away with the truncation warning. A template field
// that shows a value keeps the caret where the click fell.
TEST_F(FieldInputTest, AClickIntoABlankTemplateFieldSelectsItsTextForTheTyping) {
    struct Case {
        const char* name;
        unsigned char kind;
        uint16_t options;
        const char* before;
        const char* typed;
        const char* stored;
    };
    const Case cases[] = {
        {"digits", '9', 0x0080, "    ", "1234", "1234"},
        {"any character", 'A', 0x0080, "    ", "ab12", "ab12"},
        {"letters and digits", 'C', 0x0080, "    ", "AB12", "AB12"},
        {"letters, no clear first", 'B', 0x0080 | 0x0800, "    ", "ABCD", "ABCD"},
        {"a value shown: typed where the click fell", '9', 0x0080, "12  ", "", "12  "},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        PanelBuilder b("TMPL", kPanelPopup);
        b.title({"Template"}).working_set(1).window(10, 10, 160, 60).fields(2);
        const int mask = b.add_mask(std::string("\0" "###-##", 7));
        b.add_control({.type = kControlEdit, .field_number = 1, .x = 5, .y = 5, .width = 80, .height = 12,
                       .style = kTabStop | kBorder, .value_length = 4, .format_kind = k.kind,
                       .mask_number = static_cast<unsigned char>(mask), .options = k.options});
        b.add_control({.type = kControlEdit, .field_number = 2, .x = 5, .y = 25, .width = 80, .height = 12,
                       .style = kTabStop | kBorder, .value_length = 4, .format_kind = 'A', .options = 0x0080});
        Panel p{b.build()};
        std::memcpy(p.items.panel4.data() + p.items.values[0], k.before, 4);
        cursor_to(p, 2);
        Panel main = main_panel();
        start_over_with(main, p);
        const std::string before = shown(p, 101);
        qvplat::clear_message_box_journal();
        script(std::string("click 101\ntext \"") + k.typed + "\"\nkey Tab\nclick 102\n");
        call(p, kActionDisplay);
        EXPECT_EQ(value(p, 1, 4), k.stored) << "the field showed [" << before << "]";
        for (const qvplat::MessageBoxEntry& box : qvplat::message_box_journal()) ADD_FAILURE() << box.text;
        if (*k.typed == 0) {
            script("click 101\n");
            call(p, kActionDisplay);
            auto selection = static_cast<uint32_t>(win::SendMessageA(win::GetDlgItem(p.window(), 101), 0x00B0, 0, 0));
            EXPECT_EQ(selection & 0xFFFF, selection >> 16) << "nothing selected";
        }
        call(p, kActionClose);
    }
}

// An amount whose value is zero shows "0.00": no digit of it is the person's.
// A click into it (entering it or not, behind its text or between its
// digits) selects that whole text, so that the amount typed replaces it, as
// it does when the field is entered by Tab. Typed where the click fell, the
// shown zeros counted towards the full field: "0.001234" moved on before the
// last digit, and the amount kept was none the person typed. An amount that
// shows a value keeps the caret where the click fell.
TEST_F(FieldInputTest, AClickIntoAnAmountShowingZeroSelectsItsTextForTheTyping) {
    struct Case {
        const char* name;
        uint16_t options;
        const char* before;
        int before_character;  // where the click falls; -1 the middle of the box
        bool focused;          // the field has the focus before the click
        const char* typed;
        const char* stored;
    };
    const Case cases[] = {
        {"autoskip, click in the box", 0, "0000000", -1, false, "12345", "1234500"},
        {"autoskip, click between the digits", 0, "0000000", 2, false, "12345", "1234500"},
        {"autoskip, click in the focused field", 0, "0000000", 1, true, "12345", "1234500"},
        {"no autoskip, click in the box", 0x0080, "0000000", -1, false, "123.4", "0012340"},
        {"a value shown: typed where the click fell", 0x0080, "0000100", 1, false, "", "0000100"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        PanelBuilder b("AMOUNT", kPanelPopup);
        b.title({"Amount"}).working_set(1).window(10, 10, 160, 60).fields(2);
        b.add_control({.type = kControlEdit, .field_number = 1, .x = 5, .y = 5, .width = 80, .height = 12,
                       .style = kTabStop | kBorder, .value_length = 7, .format_kind = 2, .options = k.options});
        b.add_control({.type = kControlEdit, .field_number = 2, .x = 5, .y = 25, .width = 80, .height = 12,
                       .style = kTabStop | kBorder, .value_length = 4, .format_kind = 'A', .options = 0x0080});
        Panel p{b.build()};
        std::memcpy(p.items.panel4.data() + p.items.values[0], k.before, 7);
        std::memcpy(p.items.panel4.data() + p.items.values[1], "    ", 4);
        cursor_to(p, k.focused ? 1 : 2);
        Panel main = main_panel();
        start_over_with(main, p);
        const std::string before = shown(p, 101);
        std::string at = "101";
        if (k.before_character >= 0) {
            // The point before the character, as the edit lays out its line.
            win::HWND amount = win::GetDlgItem(p.window(), 101);
            const auto point = static_cast<uint32_t>(
                win::SendMessageA(amount, win::EM_POSFROMCHAR, static_cast<win::WPARAM>(k.before_character), 0));
            win::RECT r{};
            win::GetClientRect(amount, &r);
            at += "@" + std::to_string(point & 0xFFFF) + "," + std::to_string(r.bottom.get() / 2);
        }
        qvplat::clear_message_box_journal();
        script("click " + at + "\ntext \"" + k.typed + "\"\nkey Tab\nclick 102\n");
        call(p, kActionDisplay);
        EXPECT_EQ(value(p, 1, 7), k.stored) << "the field showed [" << before << "], now [" << shown(p, 101) << "]";
        EXPECT_EQ(value(p, 2, 4), "    ") << "nothing typed reached the next field";
        for (const qvplat::MessageBoxEntry& box : qvplat::message_box_journal()) ADD_FAILURE() << box.text;
        if (*k.typed == 0) {
            script("click " + at + "\n");
            call(p, kActionDisplay);
            auto selection = static_cast<uint32_t>(win::SendMessageA(win::GetDlgItem(p.window(), 101), 0x00B0, 0, 0));
            EXPECT_EQ(selection & 0xFFFF, selection >> 16) << "nothing selected";
        }
        call(p, kActionClose);
    }
}

// A toolbar command while a field is being edited: the field is read back
// first, then the command is the panel's event with the toolbar's type, the
// button's identifier as it stands.
TEST_F(FieldInputTest, AToolbarCommandReadsTheEditedFieldBackFirst) {
    Panel main = main_panel();
    Panel p = entry_panel();
    call(main, kActionDisplayReturn);
    call(p, kActionDisplayReturn);
    // The main window stands in for the toolbar that sends the command.
    win::HWND toolbar = main.window();
    cell_named("ENTRY").toolbar.set(toolbar);
    win::HWND field = win::GetDlgItem(p.window(), 101);
    win::SetFocus(field);
    win::SetWindowTextA(field, "9");
    std::memset(&global().pending, 0, sizeof global().pending);
    win::SendMessageA(p.window(), win::WM_COMMAND, 10005, static_cast<win::LPARAM>(toolbar));
    EXPECT_EQ(global().pending.event.get(), 5);
    EXPECT_EQ(global().pending.event_type.get(), 3);
    EXPECT_EQ(value(p, 1, 7), "0000900") << "the edited field read back first";
    // A button's identifier is its event; only one above 10,000 is reduced.
    const std::pair<int, int16_t> commands[] = {{501, 501}, {kEventNew, kEventNew}, {10020, 20}};
    for (const auto& [command, event] : commands) {
        std::memset(&global().pending, 0, sizeof global().pending);
        win::SendMessageA(p.window(), win::WM_COMMAND, static_cast<win::WPARAM>(command), static_cast<win::LPARAM>(toolbar));
        EXPECT_EQ(global().pending.event.get(), event) << command;
        EXPECT_EQ(global().pending.event_type.get(), 3) << command;
    }
    cell_named("ENTRY").toolbar.set(0);
    call(p, kActionClose);
}

// A key that is a panel accelerator gives the accelerator's event and nothing
// else: the character the message loop makes of it never reaches the edit
// that has the focus (Backspace would delete, Space and Shift+A would type).
TEST_F(FieldInputTest, AnAcceleratorKeyTypesNothingIntoTheEdit) {
    struct Case {
        const char* key;
        int16_t accelerator;  // block * 89 + key: Backspace 1, Spacebar 16, A 20, S 38, F6 61
        int16_t event;
    };
    const Case cases[] = {{"Backspace", 1, 7},      {"Space", 16, 8},      {"Shift+A", 7 * 89 + 20, 9},
                          {"Alt+F6", 89 + 61, 10}, {"Alt+S", 89 + 38, 11}, {"Ctrl+Shift+Space", 6 * 89 + 16, 12}};
    Panel main = main_panel();
    call(main, kActionDisplayReturn);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        PanelBuilder b("ACCK", kPanelPopup);
        b.title({"Keys"}).working_set(1).window(10, 10, 200, 80).fields(2);
        b.add_menu({.use_mark = '9', .level = 1, .event = c.event, .accelerator = c.accelerator});
        b.add_menu({.use_mark = '9', .level = 1, .event = 50, .accelerator = 60});  // F5
        b.add_control({.type = kControlEdit, .field_number = 1, .x = 5, .y = 5, .width = 80, .height = 12,
                       .style = kTabStop | kBorder, .value_length = 6, .format_kind = 'A', .options = 0x0080});
        b.add_control({.type = kControlEdit, .field_number = 2, .x = 5, .y = 25, .width = 80, .height = 12,
                       .style = kTabStop | kBorder, .value_length = 4, .format_kind = 'A', .options = 0x0080});
        Panel p{b.build()};
        std::memcpy(p.items.panel4.data() + p.items.values[0], "abcd  ", 6);
        // F5 at the next call reads the field back after the key's character
        // had its chance to arrive.
        script(std::string("click 101\nkey End\nkey ") + c.key + "\nkey F5\n");
        call(p, kActionDisplay);
        EXPECT_EQ(p.event(), c.event);
        call(p, kActionDisplay);
        EXPECT_EQ(p.event(), 50);
        EXPECT_EQ(value(p, 1, 6), "abcd  ");
        EXPECT_EQ(shown(p, 101), "abcd");
        call(p, kActionClose);
    }
}

// Menu Update shows the item states the program wrote since the last call:
// a grayed item is grayed in the menu bar, a checked one checked, and its
// accelerator gives nothing while the item is off.
// An output-only field with a case style shows its value in that case, a
// blank before it, letters beyond ASCII changed whole; the value the
// program holds stays as it was.
TEST_F(FieldInputTest, AnOutputOnlyFieldShowsItsValueInItsCase) {
    Panel main = main_panel();
    call(main, kActionDisplayReturn);
    const std::string upper_value = "caf\u00e9 Gr\u00fc\u00df", lower_value = "\u00c9COLE \u0160K";
    PanelBuilder b("CASES", kPanelPopup);
    b.title({"Cases"}).working_set(1).window(10, 10, 200, 60).fields(2);
    b.add_control({.type = kControlEdit, .field_number = 1, .x = 5, .y = 5, .width = 120, .height = 12,
                   .style = kUpperCase, .value_length = static_cast<int16_t>(upper_value.size()), .format_kind = 'A',
                   .options = 0x0008});
    b.add_control({.type = kControlEdit, .field_number = 2, .x = 5, .y = 25, .width = 120, .height = 12,
                   .style = 0x0010, .value_length = static_cast<int16_t>(lower_value.size()), .format_kind = 'A',
                   .options = 0x0008});
    Panel p{b.build()};
    std::memcpy(p.items.panel4.data() + p.items.values[0], upper_value.data(), upper_value.size());
    std::memcpy(p.items.panel4.data() + p.items.values[1], lower_value.data(), lower_value.size());
    call(p, kActionDisplayReturn);
    EXPECT_EQ(shown(p, 101), " CAF\u00c9 GR\u00dc\u00df");
    EXPECT_EQ(shown(p, 102), " \u00e9cole \u0161k");
    EXPECT_EQ(value(p, 1, upper_value.size()), upper_value);
    EXPECT_EQ(value(p, 2, lower_value.size()), lower_value);
    call(p, kActionClose);
}

TEST_F(FieldInputTest, MenuUpdateShowsTheStatesTheProgramWrote) {
    Panel main = main_panel();
    call(main, kActionDisplayReturn);
    PanelBuilder b("MSTATE", kPanelPopup);
    b.title({"States"}).working_set(1).window(10, 10, 200, 80).fields(1).own_menu(1);
    b.add_menu({.level = 1, .event = 0, .flags = 0x10}, {"&File"});
    int open = b.add_menu({.level = 2, .event = 5, .accelerator = 479, .state_field = true}, {"&Open"});
    b.add_menu({.level = 2, .event = 9}, {"E&xit"});
    b.add_menu({.use_mark = '9', .level = 1, .event = 50, .accelerator = 60});  // F5
    b.add_control({.type = kControlEdit, .field_number = 1, .x = 5, .y = 5, .width = 80, .height = 12,
                   .style = kTabStop | kBorder, .value_length = 4, .format_kind = 'A', .options = 0x0080});
    Panel p{b.build()};
    call(p, kActionDisplayReturn);
    auto open_item = [&p] {
        std::vector<qvplat::MenuItemView> file = qvplat::menu_items(qvplat::menu_items(win::GetMenu(p.window()))[0].id);
        return file.at(0);
    };
    EXPECT_EQ(open_item().flags & 0x0009, 0u);
    std::memcpy(p.items.panel1.data() + p.items.menu_states[static_cast<size_t>(open - 1)], "YY", 2);
    call(p, kActionMenuUpdate);
    EXPECT_EQ(open_item().flags & 0x0009, 0x0009u) << "grayed and checked";
    script("click 101\nkey Ctrl+O\nkey F5\n");
    call(p, kActionDisplay);
    EXPECT_EQ(p.event(), 50) << "Ctrl+O gives nothing while Open is off";
    std::memcpy(p.items.panel1.data() + p.items.menu_states[static_cast<size_t>(open - 1)], "NN", 2);
    call(p, kActionMenuUpdate);
    EXPECT_EQ(open_item().flags & 0x0009, 0u);
    script("key Ctrl+O\n");
    call(p, kActionDisplay);
    EXPECT_EQ(p.event(), 5);
    call(p, kActionClose);
}


// Text typed into a combo box's edit reaches the program when the person
// presses Enter for the default button or the button's Alt+letter while the
// edit keeps the focus, as a click on the button does; the same for a
// selector button's Alt+letter.
TEST_F(FieldInputTest, TypingInAComboBoxsEditReachesTheProgramOnEnterAndAltLetter) {
    Panel main = main_panel();
    call(main, kActionDisplayReturn);
    constexpr int32_t kSimple = 1, kDropDown = 2, kDefault = 1;
    struct Case {
        const char* what;
        int32_t combo_style;
        const char* keys;
        int16_t event;
    };
    const Case cases[] = {
        {"drop-down, Enter", kDropDown, "key Enter\n", 77},
        {"drop-down, Alt+O", kDropDown, "key Alt+O\n", 77},
        {"simple, Enter", kSimple, "key Enter\n", 77},
        {"simple, Alt+O", kSimple, "key Alt+O\n", 77},
        {"drop-down, the selector's Alt+P", kDropDown, "key Alt+P\n", 6002},
        {"drop-down, click on OK", kDropDown, "click \"OK\"\n", 77},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PanelBuilder b("CBOX", kPanelPopup);
        b.title({"Combo"}).working_set(1).window(10, 10, 200, 90).fields(2);
        b.add_control({.type = kControlComboBox, .field_number = 1, .x = 5, .y = 5, .width = 80, .height = 60,
                       .style = kTabStop | c.combo_style, .value_length = 8, .data_length = 2 + 3 + 3 * 8,
                       .extension = list_descriptor(3, 8), .format_kind = 'A'});
        int ok = b.add_menu({.use_mark = 'B', .level = 1, .event = 77});
        b.add_control({.type = kControlPushButton, .menu_number = static_cast<int16_t>(ok), .x = 100, .y = 5,
                       .width = 40, .height = 14, .style = kTabStop | kDefault},
                      {"&OK"});
        b.add_control({.type = kControlSelector, .field_number = 2, .x = 100, .y = 25, .width = 40, .height = 14,
                       .style = kTabStop, .value_length = 4,
                       .format_kind = 'A'});
        Panel p{b.build()};
        put_list(p.items, 1, {"Alpha", "Beta", "Gamma"}, 8, "");
        std::memcpy(p.items.panel4.data() + p.items.values[0], "Alpha   ", 8);
        std::memcpy(p.items.panel4.data() + p.items.values[2], "&Pik", 4);
        cursor_to(p, 1);
        script(std::string("key End\ntext \"Z\"\n") + c.keys);
        call(p, kActionDisplay);
        EXPECT_EQ(p.event(), c.event);
        EXPECT_EQ(value(p, 1, 8), "AlphaZ  ");
        call(p, kActionDisplayReturn);
        EXPECT_EQ(shown(p, 101), "AlphaZ") << "the next Display shows what was typed";
        call(p, kActionClose);
    }
}

}  // namespace
}  // namespace qvtest
