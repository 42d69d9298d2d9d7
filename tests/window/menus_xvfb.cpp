// Menus worked by a person at the real display: under a virtual X server
// xdotool clicks the menu bar, the system-menu box and the right button and
// types Alt+letters, F10, arrows, Enter, Esc and mnemonics, and the program
// gets what the system gives a program whose menu a person works: the menu
// loop's messages (WM_ENTERMENULOOP, WM_INITMENU, WM_INITMENUPOPUP,
// WM_MENUSELECT ... WM_EXITMENULOOP) and the command chosen (WM_COMMAND,
// WM_SYSCOMMAND, or TrackPopupMenuEx's answer). Each case leaves a picture
// of its open menu as xvfb-<case>.png in the working folder. Run by ctest
// on a virtual X server (QV_TEST_XVFB=1); skipped anywhere else.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "qvplat/display.h"
#include "qvplat/memory.h"
#include "qvplat/menu.h"
#include "qvplat/window.h"
#include "tests/window/person_display.h"

namespace {

using namespace win;
using namespace qvtest;
namespace fs = std::filesystem;

constexpr UINT kMenuSelect = 0x011F, kUninitMenuPopup = 0x0125, kEnterMenuLoop = 0x0211, kExitMenuLoop = 0x0212;
constexpr UINT kHilite = 0x80, kMouseSelect = 0x8000;
constexpr uint32_t kHighlight = 0x000080, kMenuFace = 0xC0C0C0;

struct Seen {
    UINT message;
    WPARAM wparam;
    LPARAM lparam;
};

struct Host {
    std::vector<Seen> seen;
    HMENU bar = 0, file = 0, recent = 0, edit = 0, context = 0;
    UINT context_flags = TPM_RETURNCMD;
    uint32_t returned = 0;
    bool selection_shown = false;  // the last WM_MENUSELECT selected an item
    bool quit_when_idle = false;   // the first WM_ENTERIDLE posts WM_QUIT (7)
    std::string picture;           // where the screen goes while the menu is idle with a selection
};
Host g_host;

LRESULT host_proc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
    switch (m) {
        case kEnterMenuLoop: case kExitMenuLoop: case WM_INITMENU: case WM_INITMENUPOPUP: case kUninitMenuPopup:
        case WM_COMMAND:
            g_host.seen.push_back({m, wp, lp});
            return 0;
        case kMenuSelect:
            g_host.seen.push_back({m, wp, lp});
            g_host.selection_shown = lp != 0 && ((wp >> 16) & kHilite);
            return 0;
        case WM_ENTERIDLE:
            if (g_host.quit_when_idle) {
                g_host.quit_when_idle = false;
                PostQuitMessage(7);
            }
            // The person sees the menu: the screen as it shows is kept.
            if (g_host.selection_shown && !g_host.picture.empty()) save_screen(g_host.picture);
            return 0;
        case WM_CONTEXTMENU:
            g_host.returned = static_cast<uint32_t>(TrackPopupMenuEx(
                g_host.context, g_host.context_flags, static_cast<int16_t>(lp & 0xFFFF),
                static_cast<int16_t>((lp >> 16) & 0xFFFF), h, nullptr));
            return 0;
        case WM_SYSCOMMAND:
            if ((wp & 0xFFF0) == SC_KEYMENU || (wp & 0xFFF0) == SC_MOUSEMENU) return DefWindowProcA(h, m, wp, lp);
            g_host.seen.push_back({m, wp, lp});  // kept from DefWindowProc: the window stays as it is
            return 0;
        default: return DefWindowProcA(h, m, wp, lp);
    }
}

// A window at (10,10) with the bar File (Open, Recent > One/Two, a separator,
// a grayed and a checked item, Exit) and Edit (Copy, Paste), and a context
// menu (Cut, Clear).
HWND make_host() {
    static bool registered = false;
    if (!registered) {
        WNDCLASSEX c{};
        c.cbSize.set(sizeof c);
        c.lpfnWndProc.set(qvplat::procedure_token(host_proc));
        c.lpszClassName.set(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(low_text("MenuHost"))));
        c.hbrBackground.set(COLOR_WINDOW + 1);
        registered = RegisterClassExA(&c) != 0;
    }
    Host& host = g_host;
    host.seen.clear();
    host.returned = 0;
    host.selection_shown = false;
    host.bar = CreateMenu();
    host.file = CreatePopupMenu();
    host.recent = CreatePopupMenu();
    host.edit = CreatePopupMenu();
    host.context = CreatePopupMenu();
    AppendMenuA(host.recent, MF_STRING, 111, "&One");
    AppendMenuA(host.recent, MF_STRING, 112, "&Two");
    AppendMenuA(host.file, MF_STRING, 101, "&Open\tCtrl+O");
    AppendMenuA(host.file, MF_POPUP, host.recent, "&Recent");
    AppendMenuA(host.file, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(host.file, MF_STRING | MF_GRAYED, 103, "&Grayed");
    AppendMenuA(host.file, MF_STRING | MF_CHECKED, 104, "&Checked");
    AppendMenuA(host.file, MF_STRING, 105, "E&xit");
    AppendMenuA(host.edit, MF_STRING, 201, "&Copy\tCtrl+C");
    AppendMenuA(host.edit, MF_STRING, 202, "&Paste\tCtrl+V");
    AppendMenuA(host.bar, MF_POPUP, host.file, "&File");
    AppendMenuA(host.bar, MF_POPUP, host.edit, "&Edit");
    AppendMenuA(host.context, MF_STRING, 301, "Cu&t");
    AppendMenuA(host.context, MF_STRING, 302, "&Clear");
    HWND h = CreateWindowExA(0, "MenuHost", "Menus", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 320, 200, 0, 0, 0,
                             nullptr);
    SetMenu(h, host.bar);
    SetForegroundWindow(h);
    return h;
}

// Where things are on the screen, from the client area's top-left corner:
// the bar is the menu height (19) above it; a popup from a bar item opens
// below the item, its items 18 high inside a 3-pixel frame.
struct Places {
    int cx = 0, cy = 0;
    int bar_y() const { return cy - 10; }
    int file_x() const { return cx + 10; }
    int file_item_y(int i) const { return cy + 11 + 18 * i; }  // items above the separator
    int caption_y() const { return cy - 19 - 10; }
};

Places places_of(HWND h) {
    POINT p{};
    ClientToScreen(h, &p);
    return {p.x.get(), p.y.get()};
}

struct MenuCase {
    const char* name;
    std::vector<std::string> (*steps)(const Places&);
    UINT flags = TPM_RETURNCMD;  // of the context menu
    UINT command_message = 0;    // WM_COMMAND, WM_SYSCOMMAND, or 0 for none posted
    uint32_t command = 0;        // its wParam, or TrackPopupMenuEx's answer
    bool returned = false;       // the command is TrackPopupMenuEx's answer
    bool picture = true;         // an item was selected while the menu stood open
};

const MenuCase kMenuCases[] = {
    // A click on File opens it; the pointer on Open selects it, a click chooses it.
    {"menu-mouse",
     [](const Places& p) {
         return click_at(p.file_x(), p.bar_y()) + move_to(p.file_x() + 20, p.file_item_y(0)) +
                click_at(p.file_x() + 20, p.file_item_y(0));
     },
     TPM_RETURNCMD, WM_COMMAND, 101},
    // Alt+F opens File with Open selected; Down to Recent, Right opens it
    // (One selected), Down to Two, Enter chooses it.
    {"menu-keys", [](const Places&) { return std::vector<std::string>{"key", "alt+f", "Down", "Right", "Down", "Return"}; },
     TPM_RETURNCMD, WM_COMMAND, 112},
    // F10 highlights File; Right goes to Edit, Down opens it (Copy
    // selected), Down to Paste, Enter.
    {"menu-f10", [](const Places&) { return std::vector<std::string>{"key", "F10", "Right", "Down", "Down", "Return"}; },
     TPM_RETURNCMD, WM_COMMAND, 202},
    // Alt pressed and let go alone highlights File, as F10 does; Right,
    // Down opens Edit with Copy selected, Enter.
    {"menu-alt-alone", [](const Places&) { return std::vector<std::string>{"key", "alt", "Right", "Down", "Return"}; },
     TPM_RETURNCMD, WM_COMMAND, 201},
    // Alt+F, then the mnemonic x of Exit chooses it at once.
    {"menu-mnemonic", [](const Places&) { return std::vector<std::string>{"key", "alt+f", "x"}; }, TPM_RETURNCMD,
     WM_COMMAND, 105},
    // A click on the grayed item chooses nothing and the menu stays; Esc
    // closes File (the bar stays highlighted), Esc again leaves the menu.
    {"menu-grayed-escape",
     [](const Places& p) {
         return click_at(p.file_x(), p.bar_y()) + click_at(p.file_x() + 20, p.file_item_y(2) + 9) +
                std::vector<std::string>{"key", "Escape", "Escape"};
     },
     TPM_RETURNCMD, 0, 0},
    // A click outside the menu closes it with no command.
    {"menu-click-outside",
     [](const Places& p) { return click_at(p.file_x(), p.bar_y()) + click_at(500, 400); }, TPM_RETURNCMD, 0, 0,
     false, false},
    // A right click asks for the context menu; its mnemonic c chooses Clear,
    // given back to the caller (TPM_RETURNCMD) and posted nowhere.
    {"context-returned",
     [](const Places& p) { return click_at(p.cx + 60, p.cy + 60, "3") + std::vector<std::string>{"key", "c"}; },
     TPM_RETURNCMD, 0, 302, true, false},
    // Shift+F10 and the Menu key ask for it from the keyboard alike.
    {"context-shift-f10", [](const Places&) { return std::vector<std::string>{"key", "shift+F10", "c"}; },
     TPM_RETURNCMD, 0, 302, true, false},
    {"context-menu-key", [](const Places&) { return std::vector<std::string>{"key", "Menu", "c"}; }, TPM_RETURNCMD, 0,
     302, true, false},
    // Without TPM_RETURNCMD a click on Clear (the second item) is posted as WM_COMMAND.
    {"context-posted",
     [](const Places& p) {
         return click_at(p.cx + 60, p.cy + 60, "3") + move_to(p.cx + 90, p.cy + 60 + 3 + 18 + 9) +
                click_at(p.cx + 90, p.cy + 60 + 3 + 18 + 9);
     },
     0, WM_COMMAND, 302},
    // Alt+Space opens the system menu; its mnemonic c chooses Close.
    {"system-keys", [](const Places&) { return std::vector<std::string>{"key", "alt+space", "c"}; }, TPM_RETURNCMD,
     WM_SYSCOMMAND, SC_CLOSE, false, false},
    // A click on the system-menu box opens it with nothing selected; Down
    // selects Restore, then Move, Size and Minimize; Enter chooses it.
    {"system-box",
     [](const Places& p) {
         return click_at(p.cx + 9, p.caption_y()) +
                std::vector<std::string>{"key", "Down", "Down", "Down", "Down", "Return"};
     },
     TPM_RETURNCMD, WM_SYSCOMMAND, SC_MINIMIZE},
};

size_t index_of(const std::vector<Seen>& seen, UINT message, size_t from = 0) {
    for (size_t i = from; i < seen.size(); ++i)
        if (seen[i].message == message) return i;
    return seen.size();
}

TEST(WindowDisplay, MenusOpenAndChooseForThePerson) {
    if (!under_xvfb()) GTEST_SKIP() << "runs under xvfb-run only";
    for (const MenuCase& c : kMenuCases) {
        SCOPED_TRACE(c.name);
        DisplayHome home(c.name);
        HWND h = make_host();
        g_host.context_flags = c.flags;
        g_host.picture = (home.dir.path() / "menu.png").string();
        SetTimer(0, 0, 100, 0);
        auto xdotool = person(c.steps(places_of(h)), home);
        pump_until(
            [&] {
                if (!finished(xdotool)) return false;
                if (index_of(g_host.seen, kExitMenuLoop) == g_host.seen.size()) return false;
                return !c.command_message || index_of(g_host.seen, c.command_message) < g_host.seen.size();
            },
            std::chrono::seconds(40));
        // The menu let go of the mouse: the next click goes where it points.
        EXPECT_EQ(GetCapture(), 0u);
        // Whatever the menu posted is taken too.
        MSG m{};
        while (PeekMessageA(&m, 0, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
        ASSERT_EQ(xdotool.wait_for(std::chrono::seconds(5)), std::future_status::ready);
        EXPECT_EQ(xdotool.get().exit_code, 0);
        const std::vector<Seen>& seen = g_host.seen;

        // The loop's frame: entered, the menu initialised, a popup
        // initialised, left; the closing WM_MENUSELECT names no menu.
        const size_t enter = index_of(seen, kEnterMenuLoop), init = index_of(seen, WM_INITMENU),
                     popup = index_of(seen, WM_INITMENUPOPUP), exit = index_of(seen, kExitMenuLoop);
        ASSERT_LT(exit, seen.size());
        EXPECT_LT(enter, init);
        EXPECT_LT(init, popup);
        EXPECT_LT(popup, exit);
        EXPECT_EQ(seen[enter].wparam, std::string(c.name).starts_with("context") ? 1u : 0u);
        ASSERT_GT(exit, 0u);
        EXPECT_EQ(seen[exit - 1].message, kMenuSelect);
        EXPECT_EQ(seen[exit - 1].wparam, 0xFFFF0000u);
        EXPECT_EQ(seen[exit - 1].lparam, 0u);
        // Each popup initialised is uninitialised again.
        EXPECT_EQ(std::count_if(seen.begin(), seen.end(), [](const Seen& s) { return s.message == WM_INITMENUPOPUP; }),
                  std::count_if(seen.begin(), seen.end(), [](const Seen& s) { return s.message == kUninitMenuPopup; }));

        // The command, after the loop, and nothing else.
        std::vector<Seen> commands;
        for (const Seen& s : seen)
            if (s.message == WM_COMMAND || s.message == WM_SYSCOMMAND) commands.push_back(s);
        if (c.command_message) {
            ASSERT_EQ(commands.size(), 1u);
            EXPECT_EQ(commands[0].message, c.command_message);
            EXPECT_EQ(commands[0].wparam & 0xFFFF, c.command);
            EXPECT_GT(index_of(seen, c.command_message), exit);
        } else {
            EXPECT_TRUE(commands.empty());
        }
        if (c.returned) {
            EXPECT_EQ(g_host.returned, c.command);
        } else if (c.flags & TPM_RETURNCMD) {
            EXPECT_EQ(g_host.returned, 0u);
        }

        if (c.picture) {
            // The menu stood open with an item highlighted below the bar.
            std::error_code ec;
            fs::copy_file(g_host.picture, std::string("xvfb-") + c.name + ".png", fs::copy_options::overwrite_existing, ec);
            ASSERT_FALSE(ec) << ec.message();
            qvplat::image::Image shot = read_png(g_host.picture);
            const Places p = places_of(h);
            EXPECT_GT(count_rgb(shot, p.cx - 4, p.cy, 640, 480, kHighlight), 300);
            EXPECT_GT(count_rgb(shot, p.cx - 4, p.cy, 640, 480, kMenuFace), 1500);
        }
        if (std::string(c.name).starts_with("system")) {
            // The system menu showed what a normal window can do: Restore
            // grayed, Minimize usable.
            HMENU system = GetSystemMenu(h, 0);
            EXPECT_EQ(EnableMenuItem(system, SC_RESTORE, MF_GRAYED), static_cast<int32_t>(MF_GRAYED));
            EXPECT_EQ(EnableMenuItem(system, SC_MINIMIZE, MF_GRAYED), 0);
        }
        g_host.picture.clear();
        DestroyWindow(h);
    }
}

// The selection messages of the keyboard case, as the system sends them:
// Open (first of File), Recent (a popup: its position, MF_POPUP), One
// (first of Recent), Two; each highlighted, none by the mouse. The
// initialised popups are File (position 0 in the bar) and Recent (position
// 1 in File).
TEST(WindowDisplay, MenuSelectionMessagesFollowTheKeys) {
    if (!under_xvfb()) GTEST_SKIP() << "runs under xvfb-run only";
    DisplayHome home("menu-select");
    HWND h = make_host();
    SetTimer(0, 0, 100, 0);
    auto xdotool = person({"key", "alt+f", "Down", "Right", "Down", "Return"}, home);
    pump_until([] { return index_of(g_host.seen, WM_COMMAND) < g_host.seen.size(); }, std::chrono::seconds(40));
    ASSERT_EQ(xdotool.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    std::vector<std::pair<WPARAM, LPARAM>> selects, popups;
    for (const Seen& s : g_host.seen) {
        if (s.message == kMenuSelect && s.lparam) selects.emplace_back(s.wparam, s.lparam);
        if (s.message == WM_INITMENUPOPUP) popups.emplace_back(s.wparam, s.lparam);
    }
    const std::vector<std::pair<WPARAM, LPARAM>> expected_selects = {
        {101 | (kHilite << 16), g_host.file},
        {1 | ((kHilite | MF_POPUP) << 16), g_host.file},
        {111 | (kHilite << 16), g_host.recent},
        {112 | (kHilite << 16), g_host.recent},
    };
    // The bar item itself is selected first (File, position 0, a popup).
    ASSERT_FALSE(selects.empty());
    EXPECT_EQ(selects.front(), (std::pair<WPARAM, LPARAM>{0 | ((kHilite | MF_POPUP) << 16), g_host.bar}));
    selects.erase(selects.begin());
    EXPECT_EQ(selects, expected_selects);
    for (const auto& s : selects) EXPECT_EQ((s.first >> 16) & kMouseSelect, 0u);
    const std::vector<std::pair<WPARAM, LPARAM>> expected_popups = {{g_host.file, 0}, {g_host.recent, 1}};
    EXPECT_EQ(popups, expected_popups);
    DestroyWindow(h);
}

// A scripted answer waiting in script/popupmenu answers the popup a
// person's click opens on the bar: no menu loop, the answer's command.
TEST(WindowDisplay, AScriptedAnswerComesBeforeThePerson) {
    if (!under_xvfb()) GTEST_SKIP() << "runs under xvfb-run only";
    DisplayHome home("menu-scripted");
    std::ofstream(home.dir.path() / "script" / "popupmenu") << "Exit\n";
    HWND h = make_host();
    SetTimer(0, 0, 100, 0);
    const Places p = places_of(h);
    auto xdotool = person(click_at(p.file_x(), p.bar_y()), home);
    pump_until([&] { return index_of(g_host.seen, WM_COMMAND) < g_host.seen.size(); }, std::chrono::seconds(40));
    ASSERT_EQ(xdotool.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    ASSERT_LT(index_of(g_host.seen, WM_COMMAND), g_host.seen.size());
    EXPECT_EQ(g_host.seen[index_of(g_host.seen, WM_COMMAND)].wparam, 105u);
    EXPECT_EQ(index_of(g_host.seen, kEnterMenuLoop), g_host.seen.size());
    DestroyWindow(h);
}

// WM_QUIT while a menu is open ends the menu loop, and the program's own
// loop gets it.
TEST(WindowDisplay, QuitEndsTheMenuLoop) {
    if (!under_xvfb()) GTEST_SKIP() << "runs under xvfb-run only";
    DisplayHome home("menu-quit");
    HWND h = make_host();
    g_host.quit_when_idle = true;
    SetTimer(0, 0, 100, 0);
    auto xdotool = person({"key", "alt+f"}, home);
    int code = 0;
    EXPECT_FALSE(pump_until([] { return false; }, std::chrono::seconds(40), &code));
    EXPECT_EQ(code, 7);
    EXPECT_LT(index_of(g_host.seen, kExitMenuLoop), g_host.seen.size());
    EXPECT_EQ(index_of(g_host.seen, WM_COMMAND), g_host.seen.size());
    EXPECT_EQ(GetCapture(), 0u);
    ASSERT_EQ(xdotool.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    DestroyWindow(h);
}

// examples/fieldinput at the display (a screen of 1024x768; ENTRY stands
// over MAIN with its File menu at (39,92) and the code field at (201,200)):
// the person clicks File and then Open (event 5), right-clicks the code
// field and clicks Clear, the first item of its context menu (event 41),
// and ends with Alt+F, X: File > Exit (event 9), after which the program
// ends. Run on a virtual X server of its own, so that the program's display
// window is the only one; `timeout` ends a program left waiting.
TEST(FieldInputExampleAtDisplay, APersonChoosesFromTheMenuBarAndTheContextMenu) {
    if (!under_xvfb()) GTEST_SKIP() << "runs under xvfb-run only";
    TempDir work, home;
    ASSERT_EQ(run({(binary_dir() / "fieldinput_example_panels").string(), work.path().string()}, {}, work.path()).exit_code,
              0);
    const fs::path source = fs::path(QV_SOURCE_DIR) / "examples" / "fieldinput" / "entry.cob";
    fs::path program = build_cobol(work.path(), "entryrun", read_file(source));
    ASSERT_FALSE(program.empty());
    fs::create_directories(home.path() / "script");
    std::ofstream(home.path() / "script" / "input") << "snapshot entry-up\n";
    auto xdotool = person_when(home.path() / "snapshots" / "entry-up.png",
                               click_at(39, 92) + move_to(60, 113) + click_at(60, 113) + click_at(201, 200, "3") +
                                   move_to(231, 212) + click_at(231, 212) +
                                   std::vector<std::string>{"key", "alt+f", "x"},
                               home.path());
    RunResult r = run({"/usr/bin/timeout", "60", program.string()},
                      {{"QV_HOME", home.path().string()}, {"QV_HEADLESS", "\x01"}, {"QV_SCREEN", "\x01"},
                       {"QV", "\x01"}, {"QV_32L", "\x01"}},
                      work.path());
    ASSERT_EQ(xdotool.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    EXPECT_EQ(xdotool.get().exit_code, 0);
    EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
    std::vector<std::string> events;
    for (const std::string& line : lines_starting(r.out, "EVENT ")) events.push_back(line.substr(0, 11));
    EXPECT_EQ(events, (std::vector<std::string>{"EVENT     5", "EVENT    41", "EVENT     9"})) << r.out;
    std::error_code ec;
    fs::copy_file(home.path() / "snapshots" / "entry-up.png", "xvfb-fieldinput-entry-up.png",
                  fs::copy_options::overwrite_existing, ec);
}

}  // namespace
