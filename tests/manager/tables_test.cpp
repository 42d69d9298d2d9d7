// The window manager's rules as tables of cases, driven through the panel
// call in this process: session modes, the close guard, the actions, the
// pending events the event loop decodes or discards, key chords, the panel
// timer modes, the purge, the limits of the window table, attribute areas
// outside Panel-1, a second entry, long titles, help folders and the
// single-copy atom.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>

#include "qvplat/desktop_apps.h"
#include "qvplat/gdi.h"
#include "qvplat/memory.h"
#include "qvplat/ui_journal.h"
#include "runtime/manager/procedures.h"
#include "tests/manager/manager_fixture.h"
#include "tests/support/desktop_handler.h"

namespace qvtest {
namespace {

using namespace qv::panel;

TEST(SessionMode, CommandLineKeywordsPickTheMode) {
    struct Case {
        const char* line;
        char kind;
        int port;
        int socket;
        int status_port;
    } cases[] = {
        {"app", 'L', 0, 0, 0},
        {"app qv_port:5000", 'D', 5000, 0, 0},
        {"app QV_PORT:32767", 'D', 32767, 0, 0},
        {"app QV_PORT:0", 'L', 0, 0, 0},
        {"app QV_PORT:32768", 'L', 0, 0, 0},
        {"app QV_PORT:70000", 'L', 0, 0, 0},
        {"app QV_PORT:0005000", 'D', 5000, 0, 0},
        {"app QV_PORT:1000005000", 'D', 5000, 0, 0},
        {"app QV_PORT:000032768", 'L', 0, 0, 0},
        {"app QV_PORT:50x0", 'L', 0, 0, 0},
        {"app QV_PORT:", 'L', 0, 0, 0},
        {"app QV_SOCK:00000012305001 QV_PORT:6000", 'D', 6000, 0, 0},
        {"app QV_SOCK:00000012305001", 'R', 0, 123, 5001},
        {"app qv_sock:000000000 05001", 'L', 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        qv::wm::SessionMode mode = qv::wm::session_mode(c.line);
        EXPECT_EQ(mode.kind, c.kind);
        EXPECT_EQ(mode.port, c.port);
        EXPECT_EQ(mode.socket, c.socket);
        EXPECT_EQ(mode.status_port, c.status_port);
    }
}

TEST(CloseGuard, AnswersACloseOfAnotherPanelOfTheBasePanelsSet) {
    struct Case {
        int16_t action, set, previous_type;
        const char* name;
        bool guarded;
    } cases[] = {
        {kActionClose, 1, kPanelBase, "OTHER   ", true},
        {kActionClose, 1, kPanelBase, "BASE    ", false},
        {kActionClose, 2, kPanelBase, "OTHER   ", false},
        {kActionClose, 1, kPanelPopup, "OTHER   ", false},
        {kActionDisplay, 1, kPanelBase, "OTHER   ", false},
    };
    qv::wm::PreviousCall previous{1, "BASE    ", 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        previous.panel_type = c.previous_type;
        Panel1 control{};
        control.panel_name.set(c.name);
        control.working_set.set(c.set);
        control.action.set(c.action);
        EXPECT_EQ(qv::wm::close_guard(previous, control), c.guarded);
        EXPECT_EQ(control.event.get(), c.guarded ? kEventFocus : 0);
        if (c.guarded) {
            EXPECT_EQ(control.action.get(), 0);
        }
    }
}

TEST_F(ManagerTest, ActionsByCodeReachTheirSteps) {
    Panel main = main_panel();
    Panel pop{popup_builder().build()};
    call(main, kActionDisplayReturn);
    call(pop, kActionDisplayReturn);
    ASSERT_NE(pop.control().window.get(), 0);
    struct Case {
        int16_t action;
        const char* line;
    } cases[] = {
        {kActionMinimize, ">Minimize Window"},  {kActionMaximize, ">Maximize Window"},
        {kActionRestore, ">Restore Window"},    {kActionMenuUpdate, ">Menu update:"},
        {kActionUpdateMarked, ">Unknown action:"}, {kActionRemoteAppSide, ">Unknown action:"},
        {kActionDisplayReturn, ">Display/Return:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        call(pop, c.action);
        EXPECT_TRUE(logged(c.line));
        EXPECT_EQ(pop.control().action.get(), 0) << "the action code is 0 after every call";
    }
    // Close the popup: MAIN is enabled again; Close MAIN ends the run.
    EXPECT_FALSE(win::IsWindowEnabled(main.control().window.get()));
    call(pop, kActionClose);
    EXPECT_TRUE(win::IsWindowEnabled(main.control().window.get()));
    win::HWND main_window = main.control().window.get();
    call(main, kActionClose);
    EXPECT_FALSE(win::IsWindow(main_window));
    EXPECT_TRUE(logged("Shutting down..."));
}

// The panel font: the default GUI font's logical font at the system font's
// height, a GDI font counted while the run lasts and deleted at its end; a
// panel's controls answer WM_GETFONT with a real font.
TEST_F(ManagerTest, ThePanelFontIsAGdiFontDeletedAtShutdown) {
    Panel main = main_panel();
    PanelBuilder b = popup_builder();
    b.add_control({.type = kControlEdit, .x = 10, .y = 30, .width = 60, .height = 12, .value_length = 10});
    Panel pop{b.build()};
    call(main, kActionDisplayReturn);
    call(pop, kActionDisplayReturn);
    win::HFONT panel_font = global().panel_font.get();
    win::LOGFONTA system{}, lf{};
    win::GetObjectA(win::GetStockObject(win::SYSTEM_FONT), sizeof system, &system);
    ASSERT_EQ(win::GetObjectA(panel_font, sizeof lf, &lf), static_cast<int>(sizeof lf));
    EXPECT_EQ(lf.lfHeight.get(), system.lfHeight.get());
    EXPECT_EQ(lf.lfWeight.get(), 400);
    EXPECT_STREQ(lf.lfFaceName, "MS Shell Dlg");
    EXPECT_EQ(global().objects.fonts.get(), 1);
    win::HWND edit = 0;
    char name[16];
    for (win::HWND c = win::GetWindow(pop.control().window.get(), win::GW_CHILD); c != 0 && edit == 0;
         c = win::GetWindow(c, win::GW_HWNDNEXT))
        if (win::GetClassNameA(c, name, sizeof name) > 0 && std::string(name) == "Edit") edit = c;
    ASSERT_NE(edit, 0u);
    auto edit_font = static_cast<win::HFONT>(win::SendMessageA(edit, win::WM_GETFONT, 0, 0));
    ASSERT_NE(edit_font, 0u);
    EXPECT_EQ(win::GetObjectA(edit_font, sizeof lf, &lf), static_cast<int>(sizeof lf));
    call(pop, kActionClose);
    call(main, kActionClose);
    EXPECT_TRUE(logged("Shutting down..."));
    EXPECT_EQ(global().objects.fonts.get(), 0);
    EXPECT_EQ(win::GetObjectA(panel_font, sizeof lf, &lf), 0) << "deleted";
}

// One pending event recorded by a window procedure, decoded by the loop of
// an Activate request on the popup.
TEST_F(ManagerTest, PendingEventsAreReturnedOrDiscarded) {
    struct Case {
        const char* name;
        int16_t event, type;
        int cell;          // 0: the popup's own cell
        char activity;
        int16_t returned;
        const char* line;
    } cases[] = {
        {"own event", 50, 5, 0, 'A', 50, ":Event:"},
        {"MAIN's event counts as the panel's", 60, 2, 1, 'A', 60, ":Event:"},
        {"another cell's event", 50, 5, 7, 'A', 0, "Cell mismatch:"},
        {"minimize", kEventMinimize, 4, 0, 'A', kEventMinimize, ">Activating:"},
        {"focus within the set", kEventFocus, 4, 0, 'A', 0, "KillFocus N/A"},
        {"wizard finish", kEventSheetFinish, 1, 0, 'A', kEventSheetOk, ">Closing:"},
        {"help", kEventHelpKey, 4, 0, 'A', 0, ">Discard:"},
        {"inactive: the event waits", 50, 5, 0, 'I', 0, "GetMessage exiting"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Panel main = main_panel();
        Panel pop{popup_builder().build()};
        start_over_with(main, pop);
        int own = 2;
        ASSERT_EQ(cell(own).window.get(), static_cast<uint32_t>(pop.control().window.get()));
        global().activity.set(std::string(1, c.activity));
        pend(pop, c.event, c.type, c.cell == 0 ? own : c.cell);
        call(pop, kActionActivate);
        EXPECT_EQ(pop.event(), c.returned);
        EXPECT_TRUE(logged(c.line));
        if (c.event == kEventSheetFinish) {
            EXPECT_EQ(cell(own).window_kind, qv::wm::kind::kClosed);
        }
        if (c.activity == 'I') {
            EXPECT_EQ(global().pending.event.get(), 50) << "still pending";
        }
    }
}

TEST_F(ManagerTest, DisplayReturnTakesAPendingEventButNotAFocusEvent) {
    for (int16_t event : {int16_t{50}, int16_t{kEventFocus}}) {
        SCOPED_TRACE(event);
        Panel main = main_panel();
        Panel pop{popup_builder().build()};
        start_over_with(main, pop);
        pend(pop, event, 5, 2);
        call(pop, kActionDisplayReturn);
        EXPECT_EQ(pop.event(), event == 50 ? 50 : 0);
        EXPECT_EQ(global().pending.message.get(), 0u);
        EXPECT_TRUE(logged("Global message(2)"));
    }
}

TEST_F(ManagerTest, KeyChordsOpenTheVersionBoxAndTheLogDialog) {
    Panel main = main_panel();
    Panel pop{popup_builder().build()};
    call(main, kActionDisplayReturn);
    call(pop, kActionDisplayReturn);
    script("key Ctrl+Shift+Alt+V\nkey Ctrl+Shift+Alt+L\n");
    qvplat::clear_message_box_journal();
    call(pop, kActionActivate);
    EXPECT_EQ(pop.event(), 0) << "the chords are consumed";
    std::vector<qvplat::MessageBoxEntry> boxes = qvplat::message_box_journal();
    ASSERT_EQ(boxes.size(), 2u) << boxes[0].caption << exhausted_.size() << (exhausted_.empty() ? "" : exhausted_[0]);
    EXPECT_EQ(boxes[0].caption, "Tavolin Version Information");
    EXPECT_NE(boxes[0].text.find("This panel is a Popup\t\t(Working-set 0001)"), std::string::npos) << boxes[0].text;
    EXPECT_EQ(boxes[1].caption, "Tavolin System Debugging Log");
    EXPECT_NE(boxes[1].text.find("CONTINUE logging?"), std::string::npos);
    EXPECT_FALSE(qv::trace::log_on()) << "the box's default answer No switched the log off";
}

// The panel timer by mode, across the requests: modes "1" and "2" run for one
// Display (mode "1" starts again after a key), mode "3" from the creation of
// the window to the first request that returns an event, through returns
// with event 0. Each step gives the event of the next call; a step that
// ends in 0 after waiting found nothing to come (no timer left running).
TEST_F(ManagerTest, PanelTimerModesAcrossRequests) {
    struct Step {
        int16_t action;
        const char* script;
        int16_t event;
    };
    struct Case {
        const char* name;
        char mode;
        std::vector<Step> steps;
    } cases[] = {
        {"mode 3 made by Display/Return fires at the next Display", '3',
         {{kActionDisplayReturn, "", 0}, {kActionDisplay, "", kEventTimer}, {kActionActivate, "", 0}}},
        {"mode 3 survives a return with event 0", '3',
         {{kActionDisplayReturn, "", 0}, {kActionDisplayReturn, "", 0}, {kActionActivate, "", kEventTimer},
          {kActionActivate, "", 0}}},
        {"mode 3 made by Display fires in it", '3', {{kActionDisplay, "", kEventTimer}, {kActionDisplay, "", 0}}},
        {"mode 3 stops at the first returned event", '3',
         {{kActionDisplayReturn, "", 0}, {kActionActivate, "click \"OK\"\n", 50}, {kActionActivate, "", 0}}},
        {"mode 1 runs for a Display and again after a key", '1',
         {{kActionDisplayReturn, "", 0}, {kActionDisplay, "", kEventTimer}, {kActionActivate, "key Tab\n", kEventTimer},
          {kActionActivate, "", 0}}},
        {"mode 2 runs for a Display only", '2',
         {{kActionDisplayReturn, "", 0}, {kActionDisplay, "", kEventTimer}, {kActionActivate, "key Tab\n", 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        script("");
        Panel main = main_panel();
        PanelBuilder b = popup_builder();
        b.timer(c.mode, 3);
        Panel pop{b.build()};
        call(main, kActionDisplayReturn);
        for (size_t n = 0; n < c.steps.size(); ++n) {
            const Step& step = c.steps[n];
            SCOPED_TRACE("step " + std::to_string(n + 1));
            script(step.script);
            size_t exhausted = exhausted_.size();
            call(pop, step.action);
            EXPECT_EQ(pop.event(), step.event);
            bool waits = step.action != kActionDisplayReturn;
            EXPECT_EQ(exhausted_.size(), exhausted + (waits && step.event == 0 ? 1 : 0));
        }
    }
}

// Timer mode 1 starts again after each key: the running timer is killed
// first, so that one timer runs and none is left once the event returned.
TEST_F(ManagerTest, TimerModeOneRestartsAfterKeysWithOneTimer) {
    Panel main = main_panel();
    PanelBuilder b = popup_builder();
    b.timer('1', 3);
    Panel pop{b.build()};
    call(main, kActionDisplayReturn);
    script("key Tab\nkey Tab\n");
    size_t before = qvplat::read_ui_journal().size();
    call(pop, kActionDisplay);
    EXPECT_EQ(pop.event(), kEventTimer);
    std::vector<std::string> j = qvplat::read_ui_journal();
    auto kills = std::count_if(j.begin() + static_cast<std::ptrdiff_t>(before), j.end(),
                               [](const std::string& l) { return l.find("\tkilltimer\t") != std::string::npos; });
    EXPECT_GE(kills, 3) << "two restarts and the stop at the return";
    call(pop, kActionActivate);
    EXPECT_EQ(pop.event(), 0);
    EXPECT_EQ(exhausted_.size(), 1u) << "no timer left to fire";
}

// A request on a panel without a timer field stops the timer that a panel
// before it left running (mode 3 keeps its timer until an event returns).
TEST_F(ManagerTest, ARequestWithoutATimerFieldStopsTheRunningTimer) {
    Panel main = main_panel();
    PanelBuilder b = popup_builder();
    b.timer('3', 3);
    Panel pop{b.build()};
    Panel other{popup_builder("OTHER", 2).build()};
    call(main, kActionDisplayReturn);
    call(pop, kActionDisplayReturn);
    call(other, kActionDisplayReturn);
    call(pop, kActionActivate);
    EXPECT_EQ(pop.event(), 0) << "no timer left to fire";
    EXPECT_EQ(exhausted_.size(), 1u);
}

TEST_F(ManagerTest, TimerFieldOutsidePanel1SetsNoTimer) {
    Panel main = main_panel();
    PanelBuilder b = popup_builder();
    b.timer('2', 1);
    Panel pop{b.build()};
    // The caller's Panel-1 ends before the timer field the definition names.
    pop.items.panel1.resize(static_cast<size_t>(pop.items.timer_field));
    put_at<int32_t>(pop.items.panel2, 12, pop.items.timer_field);
    call(main, kActionDisplayReturn);
    call(pop, kActionDisplay);
    EXPECT_NE(pop.event(), kEventTimer);
    EXPECT_EQ(exhausted_.size(), 1u) << "nothing came: no timer";
}

// A field attribute area that runs past the caller's Panel-1 (or a field
// count that makes it do so) is neither read nor copied: the refresh of the
// panel's copies goes on without it.
TEST_F(ManagerTest, AttributeAreaOutsidePanel1IsNotRead) {
    Panel main = main_panel();
    PanelBuilder b = popup_builder();
    b.fields(2);
    b.add_control({.type = kControlEdit, .field_number = 1, .x = 10, .y = 30, .width = 60, .height = 12, .value_length = 10,
                   .format_kind = 'A'});
    Panel pop{b.build()};
    call(main, kActionDisplayReturn);
    call(pop, kActionDisplayReturn);
    ASSERT_NE(cell(2).attribute_copy.get(), 0u);
    struct Case {
        const char* name;
        int32_t offset;
        int16_t count;
    } cases[] = {
        {"area past the end", static_cast<int32_t>(pop.items.panel1.size()) - 4, 2},
        {"field count past the end", pop.items.attribute_area, 30000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        put_at<int32_t>(pop.items.panel2, 36, c.offset);
        put_at<int16_t>(pop.items.panel2, 202, c.count);
        call(pop, kActionDisplayReturn);
        EXPECT_EQ(pop.event(), 0);
        EXPECT_NE(pop.control().window.get(), 0);
    }
}

// An editor panel in an MDI frame is an MDI child window: its close frees
// the panel window's copies as a dialog's close does.
TEST_F(ManagerTest, AnMdiEditorPanelsCopiesAreFreedAtItsClose) {
    Panel desk = desk_panel();
    Panel editor = editor_panel();
    call(desk, kActionDisplayReturn);
    int16_t blocks = global().objects.memory_blocks.get();
    call(editor, kActionDisplayReturn);
    ASSERT_NE(editor.control().window.get(), 0);
    ASSERT_EQ(cell(2).window_kind, qv::wm::kind::kMdiChild);
    EXPECT_GT(global().objects.memory_blocks.get(), blocks);
    call(editor, kActionClose);
    EXPECT_EQ(global().objects.memory_blocks.get(), blocks) << "copies freed";
    call(desk, kActionClose);
}

TEST_F(ManagerTest, FullWindowTableWarnsAndCreatesNoWindow) {
    Panel main = main_panel();
    Panel pop{popup_builder("POP", 2).build()};
    call(main, kActionDisplayReturn);
    for (int n = 2; n <= qv::wm::kCellCount; ++n) {
        pop.control().window.set(0);
        call(pop, kActionDisplayReturn);
        ASSERT_NE(pop.control().window.get(), 0) << n;
    }
    pop.control().window.set(0);
    qvplat::clear_message_box_journal();
    call(pop, kActionDisplayReturn);
    EXPECT_EQ(pop.control().window.get(), 0);
    std::vector<qvplat::MessageBoxEntry> boxes = qvplat::message_box_journal();
    ASSERT_EQ(boxes.size(), 1u) << boxes[0].caption << boxes[0].text;
    EXPECT_EQ(boxes[0].caption, "Tavolin (QV32) Warning!");
}

TEST_F(ManagerTest, DisplaySideHandOffIsRefusedUnderOpenWindows) {
    Panel main = main_panel();
    call(main, kActionDisplayReturn);
    Panel handoff = main_panel();
    std::vector<unsigned char> before = handoff.items.panel2;
    call(handoff, kActionRemoteDisplaySide);
    EXPECT_EQ(handoff.items.panel2, before);
    EXPECT_EQ(global().session_role.bytes[0], 'L');
    EXPECT_NE(cell(1).window.get(), 0u);
    call(main, kActionClose);
    call(handoff, kActionRemoteDisplaySide);
    EXPECT_EQ(std::string(handoff.items.panel2.begin() + 4, handoff.items.panel2.begin() + 8), "0200");
    EXPECT_EQ(get_at<uint32_t>(handoff.items.panel2, 0), 0u) << "no address of the process goes out";
    EXPECT_EQ(global().session_role.bytes[0], 'C');
}

}  // namespace
}  // namespace qvtest

namespace qvtest {
namespace {

// Help events, F1 in a field and the help menu's commands, for every help
// type: the file named by the MAIN name (or the topic, for "HTM"), the
// language number and the help type; a page or address opens with the
// desktop's application (a stand-in that records what it got); a missing
// file, or a page nothing opens, gives the help error box; the help never
// reaches the application.
TEST_F(ManagerTest, HelpOpensByTypeFromTheKeyAndTheMenu) {
    struct Case {
        const char* type;
        const char* script;   // the person's steps on POP
        const char* file;     // made in the help folder first, or null
        const char* handler;  // the stand-in's field code, or null: no application for pages
        const char* journal;  // in the UI journal, "<folder>" for the help folder
        const char* opened;   // what the stand-in got, "<url>" for the help folder's file URL
        const char* box;      // in the help error box, "<folder>" for the help folder
    } cases[] = {
        {"HLP", "key F1", "MAIN01.HLP", nullptr, "\t<folder>MAIN01.HLP\t0x105", nullptr, nullptr},
        {"HLP", "menu Help>Contents", "MAIN01.HLP", nullptr, "\t<folder>MAIN01.HLP\t0x3", nullptr, nullptr},
        {"HLP", "menu Help>Index", "MAIN01.HLP", nullptr, "\t<folder>MAIN01.HLP\t0xB", nullptr, nullptr},
        {"HLP", "menu Help>Search", "MAIN01.HLP", nullptr, "\t<folder>MAIN01.HLP\t0xB", nullptr, nullptr},
        {"HLP", "menu Help>Using help", "MAIN01.HLP", nullptr, "\t<folder>MAIN01.HLP\t0x4", nullptr, nullptr},
        {"HLP", "key F1", nullptr, nullptr, nullptr, nullptr, "WinHelp file <folder>MAIN01.HLP not found."},
        {"CHM", "key F1", "MAIN01.CHM", nullptr, "HtmlHelp\t1\t<folder>MAIN01.CHM::/POP01.HTM#FT0001", nullptr,
         nullptr},
        {"CHM", "menu Help>Index", "MAIN01.CHM", nullptr, "HtmlHelp\t2\t<folder>MAIN01.CHM::/POP01.HTM", nullptr,
         nullptr},
        {"CHM", "menu Help>Search", "MAIN01.CHM", nullptr, "HtmlHelp\t3\t", nullptr, nullptr},
        {"CHC", "key F1", "MAIN01.CHM", nullptr, "HtmlHelp\t1\t<folder>MAIN01.CHM::/POP.HTM#FT0001", nullptr,
         nullptr},
        {"CHM", "menu Help>Contents", nullptr, nullptr, nullptr, nullptr,
         "HTML Help file <folder>MAIN01.CHM not found."},
        {"HTM", "key F1", "POP01.HTM", "%u", "\tdocument\thtmlfile\topen\t", "[<url>POP01.HTM#FT0001]\n",
         nullptr},
        {"HTM", "key F1", "POP01.HTM", "%f", nullptr, "[<folder>POP01.HTM]\n", nullptr},
        {"HTM", "menu Help>Contents", "POP01.HTM", "", nullptr, "[<url>POP01.HTM#FT", nullptr},
        {"HTM", "key F1", nullptr, "%u", nullptr, nullptr, "HTML file <folder>POP01.HTM not found."},
        {"HTM", "key F1", "POP01.HTM", nullptr, nullptr, nullptr, "HTML file <folder>POP01.HTM could not be opened."},
        {"URL", "key F1", nullptr, "%u", "\tdocument\tHTTP\topen\thttp://help.invalid/", "[http://help.invalid/]\n",
         nullptr},
        {"URL", "menu Help>Using help", nullptr, "%u", nullptr, "[http://help.invalid/]\n", nullptr},
        {"URL", "key F1", nullptr, nullptr, nullptr, nullptr,
         "Help address http://help.invalid/ could not be opened."},
        {"XYZ", "key F1", "POP01.HTM", "%u", nullptr, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.script + (c.file ? " with file" : "") +
                     (c.handler ? std::string(" handler ") + c.handler : std::string()));
        const std::filesystem::path folder = home_ / "help";
        const std::string shown_folder = folder.string() + "/";
        auto fill = [&](std::string text) {
            for (auto [mark, value] : {std::pair<std::string, std::string>{"<folder>", shown_folder},
                                       {"<url>", qvplat::file_url(shown_folder)}})
                for (size_t at; (at = text.find(mark)) != std::string::npos;) text.replace(at, mark.size(), value);
            return text;
        };
        std::string location = std::string(c.type) == "URL" ? "http://help.invalid/" : folder.string();
        Panel main = main_panel();
        std::memcpy(main.items.panel4.data() + 90, c.type, 3);
        std::memset(main.items.panel4.data() + 93, ' ', 121);
        std::memcpy(main.items.panel4.data() + 93, location.data(), location.size());
        PanelBuilder b("POP", qv::panel::kPanelPopup);
        b.title({"Popup"}).working_set(1).window(10, 10, 160, 60).fields(1).own_menu(1);
        b.add_control({.type = qv::panel::kControlEdit, .field_number = 1, .x = 5, .y = 5, .width = 60,
                       .height = 12, .style = 0x00010000, .value_length = 4, .format_kind = 'A'});
        b.add_menu({.level = 1, .event = 0, .flags = 0x10}, {"&Help"});
        b.add_menu({.level = 2, .event = qv::panel::kEventHelpContents}, {"&Contents"});
        b.add_menu({.level = 2, .event = qv::panel::kEventHelpIndex}, {"&Index"});
        b.add_menu({.level = 2, .event = qv::panel::kEventHelpSearch}, {"&Search"});
        b.add_menu({.level = 2, .event = qv::panel::kEventHelpOnHelp}, {"&Using help"});
        Panel pop{b.build()};
        start_over_with(main, pop);
        std::filesystem::create_directories(folder);
        if (c.file) write_file(folder / c.file, "<html></html>");
        DesktopHandler handler(home_ / "desktop");
        if (c.handler) handler.handle({"text/html", "x-scheme-handler/http"}, c.handler);
        qvplat::clear_message_box_journal();
        size_t before = qvplat::read_ui_journal().size();
        script(std::string("click 101\n") + c.script + "\n");
        call(pop, kActionDisplay);
        EXPECT_EQ(pop.event(), 0) << "help events are not the application's";
        std::vector<qvplat::MessageBoxEntry> boxes = qvplat::message_box_journal();
        if (c.box) {
            EXPECT_EQ(boxes.size(), 1u);
            for (const qvplat::MessageBoxEntry& box : boxes) {
                EXPECT_EQ(box.caption, "Tavolin Help Subsystem Error");
                EXPECT_NE(box.text.find(fill(c.box)), std::string::npos) << box.text;
            }
        } else {
            EXPECT_TRUE(boxes.empty()) << boxes[0].text;
        }
        if (c.journal) {
            std::vector<std::string> journal = qvplat::read_ui_journal();
            EXPECT_TRUE(std::any_of(journal.begin() + static_cast<std::ptrdiff_t>(before), journal.end(),
                                    [&](const std::string& l) { return l.find(fill(c.journal)) != std::string::npos; }));
        }
        if (c.opened) EXPECT_EQ(handler.arguments().substr(0, fill(c.opened).size()), fill(c.opened));
        else EXPECT_TRUE(handler.idle()) << handler.arguments();
        call(pop, kActionClose);
        std::filesystem::remove_all(folder);
    }
}

// On the display side of a remote session the help the person asks for is
// the display's own doing: it opens, though the functions a remote
// application forwards may not start programs there. A help address for the
// display side opens only as a web address.
TEST_F(ManagerTest, HelpOpensOnTheDisplaySideOfARemoteSession) {
    const struct {
        const char* location;
        const char* opened;  // null: not opened, the help error box instead
    } cases[] = {
        {"http://help.invalid/", "[http://help.invalid/]\n"},
        {"https://help.invalid/a", "[https://help.invalid/a]\n"},
        {"file:///etc/passwd", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.location);
        Panel main = main_panel();
        std::memcpy(main.items.panel4.data() + 90, "URL", 3);
        std::memset(main.items.panel4.data() + 93, ' ', 121);
        std::memcpy(main.items.panel4.data() + 93, c.location, std::strlen(c.location));
        Panel pop{popup_builder().build()};
        start_over_with(main, pop);
        global().session_role.set("C");
        DesktopHandler handler(home_ / "desktop");
        handler.handle({"text/html", "x-scheme-handler/http", "x-scheme-handler/https", "x-scheme-handler/file"}, "%u");
        qvplat::clear_message_box_journal();
        pend(pop, kEventHelpKey, 4, 2);
        call(pop, kActionActivate);
        std::vector<qvplat::MessageBoxEntry> boxes = qvplat::message_box_journal();
        if (c.opened) {
            EXPECT_TRUE(boxes.empty()) << boxes[0].text;
            EXPECT_EQ(handler.arguments(), c.opened);
        } else {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_NE(boxes[0].text.find("could not be opened"), std::string::npos) << boxes[0].text;
            EXPECT_TRUE(handler.idle()) << handler.arguments();
        }
        global().session_role.set("L");
    }
}

// The help file's folder and name: no location gives the program's folder
// and "Help/" (split at "/"), and the suffix is the language number.
TEST_F(ManagerTest, HelpFolderDefaultAndLanguageSuffix) {
    std::filesystem::path program_folder = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    struct Case {
        int16_t language;
        bool location_given;
        std::string expected;
    } cases[] = {
        {1, false, (program_folder / "Help" / "MAIN01.HLP").string()},
        {2, true, (home_ / "help" / "MAIN02.HLP").string()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        Panel main = main_panel();
        main.control().language.set(c.language);
        std::memcpy(main.items.panel4.data() + 90, "HLP", 3);
        std::memset(main.items.panel4.data() + 93, ' ', 121);
        std::string location = (home_ / "help").string();
        if (c.location_given) std::memcpy(main.items.panel4.data() + 93, location.data(), location.size());
        Panel pop{popup_builder().build()};
        start_over_with(main, pop);
        global().last_event_panel.set("POP");
        global().last_event_help.set("0012");
        qvplat::clear_message_box_journal();
        pend(pop, kEventHelpKey, 4, 2);
        call(pop, kActionActivate);
        std::vector<qvplat::MessageBoxEntry> boxes = qvplat::message_box_journal();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].text.find(c.expected), std::string::npos) << boxes[0].text;
    }
}

}  // namespace
}  // namespace qvtest

namespace qvtest {
namespace {

// Modality and its undoing: a popup disables the windows of its working set
// and MAIN; showing a disabled panel again closes the popups stacked above it.
TEST_F(ManagerTest, ShowingADisabledPanelAgainClosesThePopupsAboveIt) {
    Panel main = main_panel();
    Panel first{popup_builder("FIRST", 1).build()};
    Panel second{popup_builder("SECOND", 1).build()};
    Panel other{popup_builder("OTHER", 2).build()};
    call(main, kActionDisplayReturn);
    call(first, kActionDisplayReturn);
    call(other, kActionDisplayReturn);
    call(second, kActionDisplayReturn);
    auto enabled = [](Panel& p) { return win::IsWindowEnabled(p.control().window.get()) != 0; };
    EXPECT_FALSE(enabled(main));
    EXPECT_FALSE(enabled(first));
    EXPECT_TRUE(enabled(other)) << "another working set stays enabled";
    EXPECT_TRUE(enabled(second));
    win::HWND second_window = second.control().window.get();
    call(first, kActionDisplayReturn);
    EXPECT_TRUE(logged(">Autoclose:"));
    EXPECT_FALSE(win::IsWindow(second_window));
    EXPECT_TRUE(enabled(first));
    EXPECT_FALSE(enabled(main)) << "FIRST itself still holds MAIN";
}

}  // namespace
}  // namespace qvtest

namespace qvtest {
namespace {

// A return event left in the queue: Display/Return purges every message
// first (the event is dropped), Display only below 0x100 and from 0x310 to
// 0x600, so its event loop returns the event.
TEST_F(ManagerTest, PurgeRangesDecideWhetherAQueuedEventIsReturned) {
    struct Case {
        int16_t action;
        int16_t returned;
        bool purged;
    } cases[] = {{kActionDisplayReturn, 0, true}, {kActionDisplay, 50, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        Panel main = main_panel();
        Panel pop{popup_builder().build()};
        start_over_with(main, pop);
        std::vector<std::string> before = read_lines(home_ / "Windows" / "EVENT.LOG");
        win::PostMessageA(pop.control().window.get(), qv::wm::WM_USER_RETURN_EVENT, 50 | (5 << 16), 2 | (1 << 16));
        call(pop, c.action);
        EXPECT_EQ(pop.event(), c.returned);
        std::vector<std::string> after = read_lines(home_ / "Windows" / "EVENT.LOG");
        EXPECT_EQ(std::any_of(after.begin() + static_cast<std::ptrdiff_t>(before.size()), after.end(),
                              [](const std::string& l) { return l.find(">Purge:") != std::string::npos; }),
                  c.purged);
    }
}

// QV32 entered again while a panel call runs (here from the main window's
// creation) is refused with a trace line and touches nothing.
win::WindowProcedure g_main_procedure = nullptr;
Panel* g_inner_panel = nullptr;
win::LRESULT entering_again(win::HWND window, win::UINT message, win::WPARAM wparam, win::LPARAM lparam) {
    if (message == win::WM_CREATE && g_inner_panel != nullptr) call_panel(g_inner_panel->items, kActionDisplayReturn);
    return g_main_procedure(window, message, wparam, lparam);
}

TEST_F(ManagerTest, QV32EnteredAgainIsRefused) {
    setenv("QV32", "1F", 1);
    Panel main = main_panel();
    Panel pop{popup_builder().build()};
    g_inner_panel = &pop;
    g_main_procedure = qv::wm::class_procedure("QV_02P");
    qv::wm::set_class_procedure("QV_02P", entering_again);
    call(main, kActionDisplayReturn);
    qv::wm::set_class_procedure("QV_02P", g_main_procedure);
    g_inner_panel = nullptr;
    unsetenv("QV32");
    EXPECT_NE(main.control().window.get(), 0);
    EXPECT_EQ(pop.control().window.get(), 0);
    EXPECT_EQ(pop.control().action.get(), kActionDisplayReturn) << "the refused call leaves its items alone";
    EXPECT_TRUE(logged("QV32 entered again: refused"));
}

// A title longer than the dialog template holds is cut so that the font
// part still fits behind it; the window comes all the same.
TEST_F(ManagerTest, ALongTitleIsCutSoTheTemplateFontFits) {
    Panel main = main_panel();
    PanelBuilder b = popup_builder();
    b.title({std::string(3000, 'T')});
    Panel pop{b.build()};
    call(main, kActionDisplayReturn);
    call(pop, kActionDisplayReturn);
    win::HWND window = pop.control().window.get();
    ASSERT_NE(window, 0u);
    int length = win::GetWindowTextLengthA(window);
    EXPECT_GT(length, 400);
    EXPECT_LT(length, 512) << "two bytes a character, the font part behind";
}

// The start-up puts the six sign characters of the first call's Panel-3 into
// the locale block the edit masks read.
TEST_F(ManagerTest, StartUpTakesTheSignCharactersOfPanel3) {
    PanelBuilder b("MAIN", kPanelMain);
    b.title({"Main"}).sign_characters("pqrstu");
    Panel main{b.build()};
    call(main, kActionDisplayReturn);
    EXPECT_EQ(global().locale.sign_characters.view(), "pqrstu");
}

// The locale block holds the user's locale as the masks show it: the currency
// in UTF-8 as every text, and a thousands separator the one-byte field cannot
// hold (French no-break space) as a blank.
TEST_F(ManagerTest, StartUpTakesTheLocaleBlockFromTheUsersLocale) {
    struct Case {
        const char* locale;
        const char* point;
        const char* thousands;
        const char* currency;
    } cases[] = {
        {"de-DE", ",", ".", "\xE2\x82\xAC"},
        {"fr-FR", ",", " ", "\xE2\x82\xAC"},
        {"en-GB", ".", ",", "\xC2\xA3"},
    };
    for (const Case& c : cases) {
        setenv("QV_LOCALE", c.locale, 1);
        Panel main = main_panel();
        call(main, kActionDisplayReturn);
        const qv::LocaleBlock& l = global().locale;
        EXPECT_EQ(std::string(1, l.decimal_point.bytes[0]), c.point) << c.locale;
        EXPECT_EQ(std::string(1, l.thousands_separator.bytes[0]), c.thousands) << c.locale;
        EXPECT_STREQ(std::string(l.currency_symbol.view()).c_str(), c.currency) << c.locale;
        call(main, kActionClose);
        unsetenv("QV_LOCALE");
    }
}

// The single-copy atom names the program file after its folder ("/" paths).
TEST_F(ManagerTest, TheSingleCopyAtomNamesTheProgramFile) {
    Panel main = main_panel();
    main.items.panel4[4] = 'N';
    call(main, kActionDisplayReturn);
    std::string program = std::filesystem::read_symlink("/proc/self/exe").filename().string();
    EXPECT_NE(win::GlobalFindAtomA(("Tavolin MAIN: MAIN ExeFile: " + program).c_str()), 0);
}

}  // namespace
}  // namespace qvtest

namespace qvtest {
namespace {

// A Close as the first call of a run closes the MAIN it shows and shuts the
// run time down; the next call starts a run of its own. The first call's
// request is traced like every other.
TEST_F(ManagerTest, AFirstCloseEndsCleanlyAndTheNextCallStartsAgain) {
    Panel main = main_panel();
    call(main, kActionClose);
    auto count = [this](const std::string& piece) {
        size_t n = 0;
        for (const std::string& l : read_lines(home_ / "Windows" / "EVENT.LOG")) n += l.find(piece) != std::string::npos;
        return n;
    };
    EXPECT_EQ(count(":Entering QV32"), 1u);
    EXPECT_EQ(count("Current:(SOJ)"), 1u);
    EXPECT_EQ(main.control().window.get(), 0);
    EXPECT_EQ(cell(1).window.get(), 0u);
    EXPECT_TRUE(logged("Shutting down..."));
    for (const qv::wm::ClassRow& row : qv::wm::window_table()->classes)
        EXPECT_NE(row.registered.bytes[0], 'Y') << row.name.view() << " is unregistered: none of its windows is left";
    call(main, kActionDisplayReturn);
    EXPECT_TRUE(win::IsWindow(main.control().window.get()));
    EXPECT_EQ(count(":Entering QV32"), 2u);
}

// Closing a popup that another disabled hands the panels it disabled to
// that other: closing the top one then enables them again.
TEST_F(ManagerTest, ClosingADisabledPopupRelinksThePanelsItDisabled) {
    Panel main = main_panel();
    Panel first{popup_builder("FIRST", 1).build()};
    Panel second{popup_builder("SECOND", 1).build()};
    Panel third{popup_builder("THIRD", 1).build()};
    for (Panel* p : {&main, &first, &second, &third}) call(*p, kActionDisplayReturn);
    auto enabled = [](Panel& p) { return win::IsWindowEnabled(p.control().window.get()) != 0; };
    ASSERT_FALSE(enabled(first));
    ASSERT_FALSE(enabled(second));
    call(second, kActionClose);
    EXPECT_FALSE(enabled(first)) << "THIRD holds FIRST now";
    call(third, kActionClose);
    EXPECT_TRUE(enabled(first));
    EXPECT_FALSE(enabled(main)) << "FIRST itself still holds MAIN";
    call(first, kActionClose);
    EXPECT_TRUE(enabled(main));
}

}  // namespace
}  // namespace qvtest

namespace qvtest {
namespace {

// A 4 by 4 icon of 32 bits a pixel, as an ICO file holds it.
std::string small_icon() {
    std::string ico(22, '\0');
    const unsigned char head[] = {0, 0, 1, 0, 1, 0, 4, 4, 0, 0, 1, 0, 32, 0};
    std::memcpy(ico.data(), head, sizeof head);
    const uint32_t dib_size = 40 + 64 + 16, offset = 22;
    std::memcpy(&ico[14], &dib_size, 4);
    std::memcpy(&ico[18], &offset, 4);
    std::string dib(40, '\0');
    const int32_t size[] = {40, 4, 8};
    const uint16_t planes_bits[] = {1, 32};
    std::memcpy(dib.data(), size, sizeof size);
    std::memcpy(dib.data() + 12, planes_bits, sizeof planes_bits);
    dib.append(64, '\x7F');
    dib.append(16, '\0');
    return ico + dib;
}

// The frame classes take their icons from the application's program: the
// main window's class the icon named like the program file, the MDI frame's
// the icon "qv2002"; each is the class's large and small icon.
TEST_F(ManagerTest, TheFrameClassesTakeTheirIconsFromTheProgram) {
    // Resource names are kept upper-cased.
    std::string program = std::filesystem::read_symlink("/proc/self/exe").filename().string();
    program = program.substr(0, program.find('.'));
    std::transform(program.begin(), program.end(), program.begin(), [](unsigned char c) { return std::toupper(c); });
    OwnResource own("ICON", program, small_icon());
    std::filesystem::create_directories(own.folder / "ICON");
    write_file(own.folder / "ICON" / "QV2002", small_icon());

    Panel main = main_panel();
    call(main, kActionDisplayReturn);
    win::HWND window = main.window();
    ASSERT_NE(window, 0u);
    win::WNDCLASSEX description{};
    description.cbSize.set(sizeof description);
    ASSERT_TRUE(win::GetClassInfoExA(global().instance.get(), "QV_02P", &description));
    EXPECT_NE(description.hIcon.get(), 0u) << "QV_02P has the program's icon";
    EXPECT_EQ(description.hIconSm.get(), description.hIcon.get());

    TearDown();
    SetUp();
    PanelBuilder d("DESK", kPanelMdiMain);
    d.title({"Desk"}).window(0, 0, 400, 300);
    Panel desk{d.build()};
    call(desk, kActionDisplayReturn);
    ASSERT_NE(desk.window(), 0u);
    EXPECT_NE(win::GetClassLongA(desk.window(), win::GCL_HICON), 0u) << "QV_01P has the icon qv2002";
}

}  // namespace
}  // namespace qvtest
