// One action of a person, one event: each case is a run of a person's
// actions (the scripted user's clicks and keys) on a shown panel, and the
// events the next Display calls return, one per action that gives one, in
// the order given: never the same action twice, none lost, none late. The
// fields the program gets with an event carry what was typed before it.
#include <cctype>
#include <cstring>
#include <optional>
#include <string>

#include "qvplat/controls.h"
#include "qvplat/scripted_user.h"
#include "qvplat/window.h"
#include "runtime/common/held_events.h"
#include "tests/manager/manager_fixture.h"
#include "tests/panelwnd/acts_panels.h"

namespace qvtest {
namespace {

using namespace qv::panel;

Panel acts() { return {acts_panel()}; }
Panel quiet() { return {quiet_panel()}; }

// MORE: a phone edit through a mask (field 1, id 101, focused when shown), a
// static that asks for clicks (id 102), a date picker (2, id 103), a tree
// of three items with click event 900 (3, id 104, item 1 selected), a
// progress bar (4, id 105) and the push buttons OK (77, id 106) and Two
// (78, id 107); Ctrl+O (event 5) on the menu bar.
Panel more_panel() {
    PanelBuilder b("MORE", kPanelPopup);
    b.title({"More"}).working_set(1).window(10, 10, 220, 150).fields(4).own_menu(1);
    b.add_menu({.level = 1, .event = 0, .flags = 0x10}, {"&File"});
    b.add_menu({.level = 2, .event = 5, .accelerator = 479}, {"&Open"});
    int ok = b.add_menu({.use_mark = 'B', .level = 1, .event = 77});
    int two = b.add_menu({.use_mark = 'B', .level = 1, .event = 78});
    int phone = b.add_mask(std::string("\0" "9(999) 999-9999", 16));
    int date = b.add_mask(std::string("\x80\0" "XXXXXXXX", 10));
    b.add_control({.type = kControlEdit, .field_number = 1, .x = 10, .y = 10, .width = 80, .height = 12,
                   .style = kTabStop | kBorder, .value_length = 10, .format_kind = 'S',
                   .mask_number = static_cast<unsigned char>(phone), .options = 0x0080});
    b.add_control({.type = kControlStatic, .x = 100, .y = 10, .width = 40, .height = 10, .style = 0x0100},
                  {"Notes"});
    b.add_control({.type = kControlEdit, .field_number = 2, .x = 10, .y = 28, .width = 80, .height = 12,
                   .style = kTabStop | kBorder, .value_length = 8, .format_kind = 'D',
                   .mask_number = static_cast<unsigned char>(date)});
    const int16_t count = 3, text_length = 8;
    b.add_control({.type = kControlTreeView, .field_number = 3, .x = 10, .y = 46, .width = 100, .height = 50,
                   .style = kTabStop | kBorder | 0x0007, .value_length = 4,
                   .data_length = 2 + count * (1 + 3 + text_length),
                   .extension = tree_descriptor(count, text_length, 900)});
    b.add_control({.type = kControlProgress, .field_number = 4, .x = 120, .y = 46, .width = 80, .height = 10,
                   .value_length = 3});
    b.add_control({.type = kControlPushButton, .menu_number = static_cast<int16_t>(ok), .x = 80, .y = 110,
                   .width = 40, .height = 14, .style = kTabStop},
                  {"OK"});
    b.add_control({.type = kControlPushButton, .menu_number = static_cast<int16_t>(two), .x = 130, .y = 110,
                   .width = 40, .height = 14, .style = kTabStop},
                  {"Two"});
    BuiltPanel p = b.build();
    put_tree(p, 4, {{0, "One"}, {0, "Two"}, {0, "Three"}}, text_length);
    std::memcpy(p.panel4.data() + p.values[2], "20240101", 8);
    std::memcpy(p.panel4.data() + p.values[3], "0001", 4);
    std::memcpy(p.panel4.data() + p.values[4], "050", 3);
    return {p};
}

// OTHER: a second popup of its own working set with one push button (99),
// shown after the panel of a case and holding the focus when the person acts.
Panel other_panel() {
    PanelBuilder b("OTHER", kPanelPopup);
    b.title({"Other"}).working_set(2).window(250, 10, 80, 40).fields(0);
    int go = b.add_menu({.use_mark = 'B', .level = 1, .event = 99});
    b.add_control({.type = kControlPushButton, .menu_number = static_cast<int16_t>(go), .x = 10, .y = 10,
                   .width = 40, .height = 14, .style = kTabStop},
                  {"Go"});
    return {b.build()};
}

// A field's value as the program gets it with an event.
struct Value {
    int control;
    const char* text;
};

struct Step {
    int16_t event;
    std::optional<Value> value = std::nullopt;
};

struct ActCase {
    const char* name;
    Panel (*panel)();
    const char* script;
    std::vector<Step> steps;
    const char* popup_answer = nullptr;
    // The script's steps the person takes after the first call, while the
    // program is busy: they wait in the queue for its next call.
    int steps_ahead = 0;
    // A second popup shown after the panel; in the script "#" is a screen
    // point inside it, "$ID" the one at the middle of the panel's control ID.
    Panel (*other)() = nullptr;
};

const ActCase kCases[] = {
    // Images that ask for clicks: at a point of the picture and at the control.
    {"image clicked at a point of its picture", acts, "click 105@5,5\nclick 106\n", {{-6005}, {77}}},
    {"image clicked at the control", acts, "click 105\nclick 106\n", {{-6005}, {77}}},
    // A push button: a double click is two clicks, quick clicks one each.
    {"push button double click", acts, "dblclick 106\nclick 107\n", {{77}, {77}, {78}}},
    {"push button quick clicks", acts, "click 106\nclick 106\nclick 107\n", {{77}, {77}, {78}}},
    // A selector button: its own event for each click.
    {"selector button double click", acts, "dblclick 110\nclick 106\n", {{6008}, {6008}, {77}}},
    // A list box's selection change; a check box's and a radio button's
    // state and a multi-line edit's text with the next event.
    {"radio button clicked", acts, "click 108\nclick 106\n", {{77, Value{8, "1"}}}},
    {"multi-line edit typed into", acts, "click 109\ntext \"hi\"\nclick 106\n", {{77, Value{9, "hi"}}}},
    {"list box row clicked", acts, "click 104@10,20\nclick 106\n", {{-4004}, {77}}},
    {"check box clicked", acts, "click 103\nclick 106\n", {{77, Value{3, "1"}}}},
    // Alt+Down drops the combo box's list (nothing chosen yet); Down and
    // Enter are the list's: its first item.
    {"combo box Alt+Down, Down, Enter", acts, "key Alt+Down\nkey Down\nkey Enter\nclick 106\n",
     {{77, Value{1, "Alpha   "}}}},
    // Keys on the edit: an accelerator, the menu bar by Alt+letter and by
    // F10, Esc, the Help key; the typed text comes with the event.
    {"accelerator after typing", acts, "click 102\ntext \"abc\"\nkey Ctrl+O\nclick 106\n",
     {{5, Value{2, "ABC   "}}, {77}}},
    {"menu bar by Alt+F, O", acts, "click 102\ntext \"ab\"\nkey Alt+F\nkey O\nclick 106\n",
     {{5, Value{2, "AB    "}}, {77}}},
    {"menu bar by F10, Down, Enter", acts, "click 102\nkey F10\nkey Down\nkey Enter\nclick 106\n",
     {{5}, {77}}},
    {"Esc", acts, "click 102\nkey Esc\nclick 106\n", {{88}, {77}}},
    {"Help key", acts, "click 102\nkey F2\nclick 107\n", {{20}, {78}}},
    {"typed, then a click", acts, "click 102\ntext \"xyz\"\nclick 106\n", {{77, Value{2, "XYZ   "}}}},
    // The edit's context menu by a right click.
    {"context menu by a right click", acts, "rclick 102\nclick 106\n", {{41}, {77}}, "Clear"},
    // By the keyboard: Shift+F10 and the Menu key, after typing.
    {"context menu by Shift+F10 after typing", acts, "click 102\ntext \"abc\"\nkey Shift+F10\nclick 106\n",
     {{41, Value{2, "ABC   "}}, {77, Value{2, "ABC   "}}}, "Clear"},
    {"context menu by the Menu key after typing", acts, "click 102\ntext \"abc\"\nkey Apps\nclick 106\n",
     {{41, Value{2, "ABC   "}}, {77, Value{2, "ABC   "}}}, "Clear"},
    // A phone edit through a mask: its digits with the click and with an
    // accelerator (a numeric kind, kept right-aligned with zeros).
    {"masked edit typed, then a click", more_panel, "text \"5551234567\"\nclick 106\n",
     {{77, Value{1, "5551234567"}}}},
    {"masked edit typed, then Ctrl+O", more_panel, "text \"555\"\nkey Ctrl+O\nclick 107\n",
     {{5, Value{1, "0000000555"}}, {78}}},
    // A static that asks for clicks, a progress bar: no event of their own.
    {"static that asks for clicks, clicked", more_panel, "click 102\nclick 106\n", {{77}}},
    {"progress bar clicked", more_panel, "click 105\nclick 106\n", {{77}}},
    // A date picker: the day the keys set comes with the next event.
    {"date picker typed, then a click", more_panel, "click 103\ntext \"229\"\nclick 106\n",
     {{77, Value{3, "20240229"}}}},
    {"date picker: month clicked, Right, Up, then Ctrl+O", more_panel,
     "click 103@3,6\nkey Right\nkey Up\nkey Ctrl+O\nclick 107\n",
     {{5, Value{3, "20240102"}}, {78}}},
    // A tree reached by Tab: each key that moves the selection gives its
    // click event once.
    {"tree Down, Down, then a click", more_panel, "click 103\nkey Tab\nkey Down\nkey Down\nclick 106\n",
     {{900, Value{4, "0002"}}, {900, Value{4, "0003"}}, {77}}},
    // Keys that reach the panel window itself.
    {"Alt+F and Enter on the window itself", quiet, "key Alt+F\nkey Enter\nkey Alt+F\n", {{66}, {55}, {66}}},
    {"image that asks for no clicks clicked, then Enter", quiet, "click 101\nkey Enter\n", {{55}}},
    // Typed ahead: the person goes on while the program is busy after the
    // first event; each later action's event comes at its own call, with
    // what was typed before it.
    {"check box and a click typed ahead", acts, "click 106\nclick 103\nclick 107\n",
     {{77}, {78, Value{3, "1"}}}, nullptr, 2},
    {"image and list box clicks typed ahead", acts, "click 106\nclick 105@5,5\nclick 104@10,20\nclick 107\n",
     {{77}, {-6005}, {-4004}, {78}}, nullptr, 3},
    // The next Display enters the edit again with its whole text selected
    // (the field clears first), so the first key typed ahead replaces it.
    {"text and the Help key typed ahead", acts,
     "click 102\ntext \"ab\"\nkey Ctrl+O\ntext \"cd\"\nkey F2\nclick 106\n",
     {{5, Value{2, "AB    "}}, {20, Value{2, "CD    "}}, {77}}, nullptr, 3},
    {"menu bar by Alt+F, O typed ahead", acts, "click 102\ntext \"ab\"\nclick 106\nkey Alt+F\nkey O\nclick 107\n",
     {{77, Value{2, "AB    "}}, {5}, {78}}, nullptr, 3},
    {"tree key typed ahead", more_panel, "click 103\nkey Tab\nkey Down\nkey Down\nclick 106\n",
     {{900, Value{4, "0002"}}, {900, Value{4, "0003"}}, {77}}, nullptr, 2},
    {"Alt+F and Enter on the window itself typed ahead", quiet, "key Alt+F\nkey Enter\nkey Alt+F\n",
     {{66}, {55}, {66}}, nullptr, 2},
    // The focus taken by another popup, where the person clicked: the panel
    // gives up the focus (8901) once; the first click back on the panel's
    // button is its press, a key typed into the other popup before the
    // program's next Display is none of the panel's, and the keys after a
    // click on the panel are its own.
    {"another popup takes the focus: clicks back", acts, "click #\nclick $106\nclick $107\n",
     {{8901}, {77}, {78}}, nullptr, 0, other_panel},
    {"another popup takes the focus: Esc there typed ahead, then a click", acts,
     "click #\nkey Esc\nclick $106\n", {{8901}, {77}}, nullptr, 2, other_panel},
    {"another popup takes the focus: a click back, then Esc", acts,
     "click #\nclick $103\nkey Esc\nclick $106\n", {{8901}, {88, Value{3, "1"}}, {77}}, nullptr, 0, other_panel},
};

class OneActionOneEventTest : public ManagerTest {
protected:
    static std::string screen_point(win::HWND window, int x, int y) {
        win::POINT at{};
        at.x.set(x);
        at.y.set(y);
        win::ClientToScreen(window, &at);
        return std::to_string(at.x.get()) + "," + std::to_string(at.y.get());
    }

    static std::string with_screen_points(std::string script, Panel& p, Panel& other) {
        for (size_t at; (at = script.find('#')) != std::string::npos;) {
            script.replace(at, 1, screen_point(other.window(), 5, 5));
        }
        for (size_t at; (at = script.find('$')) != std::string::npos;) {
            size_t end = at + 1;
            while (end < script.size() && std::isdigit(static_cast<unsigned char>(script[end]))) ++end;
            win::HWND control = win::GetDlgItem(p.window(), std::stoi(script.substr(at + 1, end - at - 1)));
            win::RECT r{};
            win::GetClientRect(control, &r);
            script.replace(at, end - at, screen_point(control, r.right.get() / 2, r.bottom.get() / 2));
        }
        return script;
    }

    static std::string value(Panel& p, const Value& v) {
        size_t at = static_cast<size_t>(p.items.values[static_cast<size_t>(v.control - 1)]);
        return std::string(reinterpret_cast<const char*>(p.items.panel4.data() + at), std::strlen(v.text));
    }
};

TEST_F(OneActionOneEventTest, EachActionGivesItsEventOnceInTurn) {
    for (const ActCase& c : kCases) {
        SCOPED_TRACE(c.name);
        Panel main = main_panel();
        Panel p = c.panel();
        start_over_with(main, p);
        Panel other = c.other ? c.other() : Panel{};
        if (c.other) call(other, kActionDisplayReturn);
        script(with_screen_points(c.script, p, other));
        if (c.popup_answer) write_file(home_ / "script" / "popupmenu", std::string(c.popup_answer) + "\n");
        int call_number = 0;
        for (const Step& s : c.steps) {
            SCOPED_TRACE(testing::Message() << "call " << ++call_number);
            if (call_number == 2) {
                for (int step = 0; step < c.steps_ahead; ++step) {
                    EXPECT_TRUE(qvplat::scripted_user_step());
                }
            }
            call(p, kActionDisplay);
            EXPECT_EQ(p.event(), s.event);
            if (s.value) {
                EXPECT_EQ(value(p, *s.value), s.value->text);
            }
        }
        EXPECT_TRUE(global().pending.message.get() == 0 && !qv::wm::events_held()) << "an event left over";
        call(p, kActionClose);
        if (c.other) call(other, kActionClose);
    }
}

}  // namespace
}  // namespace qvtest
