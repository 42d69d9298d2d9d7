// The examples used by a person at the real display: each example program
// compiled by cobc runs under a virtual X server of its own and xdotool does
// its task with mouse and keys, a table of steps. Each step waits for
// readiness before the next one starts: a line of the program's output (its
// DISPLAY of the event it received), or a window in the journal of the
// windows ($QV_HOME/journal/ui.log); where something opens on the screen the
// step keeps a picture of it as xvfb-<name>.png in the working folder. The
// program's output is then compared, event by event, with what the person
// did. Run by ctest on a virtual X server (QV_TEST_XVFB=1); skipped anywhere
// else.
#include <gtest/gtest.h>
#include <dlfcn.h>
#include <signal.h>

#include <algorithm>
#include <cstdio>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "qvplat/paint.h"
#include "tests/window/person_display.h"

// After the project's headers: Xlib's macros (Status, None, ...) would
// change their names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

using namespace qvtest;
namespace fs = std::filesystem;

// Where a step's readiness shows: the program's standard output, the
// journal of the windows, the journal of the message boxes answered.
enum class Source { Output, Windows, Boxes };

// Ready when `count` lines of the source hold every one of `parts`.
struct Ready {
    Source source = Source::Output;
    std::vector<std::string> parts;
    int count = 1;
};

struct PersonStep {
    const char* what;
    Steps input;           // xdotool's steps on the display window
    Ready ready;           // what the step leads to
    const char* picture;   // a picture of the screen once ready (xvfb-<picture>.png), or nullptr
    bool (*then)() = nullptr;  // done at the X server after the input; false when it could not be
};

// The whole screen of the virtual X server, 0xRRGGBB pixels row by row.
struct XScreen {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    bool operator==(const XScreen&) const = default;
};

// A double click where the pointer stands, its two presses handed to the X
// server in one batch. xdotool sends each press on its own, and on a loaded
// machine the pause between them may outlast the double-click time: the
// double click becomes two clicks, and the second, on the row the first
// selected, edits its label. Through XTest in one flush the server stamps
// both presses at once. The library is loaded at run time: xdotool uses it,
// so it is there wherever xdotool is.
bool double_click_here() {
    void* xtest = ::dlopen("libXtst.so.6", RTLD_NOW | RTLD_LOCAL);
    if (!xtest) return false;
    using FakeButton = int (*)(Display*, unsigned int, int, unsigned long);
    const auto fake_button = reinterpret_cast<FakeButton>(::dlsym(xtest, "XTestFakeButtonEvent"));
    Display* display = fake_button ? XOpenDisplay(nullptr) : nullptr;
    if (display) {
        for (int press : {True, False, True, False}) fake_button(display, 1, press, 0);
        XSync(display, False);
        XCloseDisplay(display);
    }
    ::dlclose(xtest);
    return display != nullptr;
}

XScreen grab_x_screen() {
    XScreen shot;
    Display* display = XOpenDisplay(nullptr);
    if (!display) return shot;
    ::Window root = DefaultRootWindow(display);
    XWindowAttributes a{};
    XGetWindowAttributes(display, root, &a);
    XImage* image = XGetImage(display, root, 0, 0, static_cast<unsigned>(a.width), static_cast<unsigned>(a.height),
                              AllPlanes, ZPixmap);
    if (image) {
        shot.width = a.width;
        shot.height = a.height;
        shot.pixels.reserve(static_cast<size_t>(a.width) * static_cast<size_t>(a.height));
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x) shot.pixels.push_back(static_cast<uint32_t>(XGetPixel(image, x, y) & 0xFFFFFF));
        XDestroyImage(image);
    }
    XCloseDisplay(display);
    return shot;
}

bool save_png(const XScreen& shot, const fs::path& path) {
    qvplat::paint::Surface surface(shot.width, shot.height);
    for (int y = 0; y < shot.height; ++y)
        std::copy_n(shot.pixels.begin() + static_cast<std::ptrdiff_t>(y) * shot.width, shot.width,
                    surface.pixels() + static_cast<std::ptrdiff_t>(y) * surface.stride_pixels());
    surface.mark_dirty();
    return surface.save_png(path.string());
}

// The screen once it shows what a step changed: it differs from `before`
// and two looks in a row agree (the program has put its windows on the
// display); the last look when that does not come within 10 s.
XScreen settled_screen(const XScreen& before) {
    XScreen last = grab_x_screen();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        XScreen next = grab_x_screen();
        if (next == last && !(next == before)) break;
        last = std::move(next);
    }
    return last;
}

// One example run: its folder (panels.bin, the program, its output in
// out.txt) and its $QV_HOME, where the scripted user only takes the snapshot
// "up" at the program's first wait and the person alone answers after it.
struct ExampleRun {
    TempDir work;
    DisplayHome home;
    // Without a snapshot the first step's readiness tells that the program is up.
    explicit ExampleRun(const char* snapshot = "up") : home(snapshot, "1024x768") {}

    fs::path file(Source s) const {
        switch (s) {
            case Source::Output: return work.path() / "out.txt";
            case Source::Windows: return home.dir.path() / "journal" / "ui.log";
            case Source::Boxes: return home.dir.path() / "journal" / "messagebox.log";
        }
        return {};
    }
    bool holds(const Ready& r) const {
        std::ifstream in(file(r.source));
        int seen = 0;
        for (std::string line; std::getline(in, line);) {
            bool all = true;
            for (const std::string& part : r.parts) all = all && line.find(part) != std::string::npos;
            seen += all;
        }
        return seen >= r.count;
    }
    std::string output() const { return read_file(file(Source::Output)); }
    std::vector<std::string> lines(Source s, const std::string& prefix) const {
        return lines_starting(read_file(file(s)), prefix);
    }
};

// The person's steps, each once the one before has led to what it waits
// for (at most 30 s each). The name of the step that did not get there, or
// "" when all did; a program left waiting is ended then.
std::string take_steps(const ExampleRun& run, const std::vector<PersonStep>& steps) {
    const auto ready = [&](const auto& holds) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!holds() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return holds();
    };
    std::string failed;
    if (!run.home.first.empty() && !ready([&] { return fs::exists(run.home.shown()); }))
        failed = "the program's first window";
    for (size_t i = 0; failed.empty() && i < steps.size(); ++i) {
        const PersonStep& step = steps[i];
        // A step that closes the last window may see xdotool fail on the
        // display window going away: what the step led to tells.
        RunResult r;
        const XScreen before = step.picture ? grab_x_screen() : XScreen{};
        if (!step.input.empty()) r = on_display(step.input, run.home.dir.path());
        if (step.then && !step.then()) failed = std::string(step.what) + " (no XTest at the X server)";
        if (failed.empty() && !ready([&] { return run.holds(step.ready); }))
            failed = std::string(step.what) + (r.exit_code > 0 ? " (xdotool: " + r.err + ")" : "");
        if (failed.empty() && step.picture) {
            EXPECT_TRUE(save_png(settled_screen(before), std::string("xvfb-") + step.picture + ".png")) << step.picture;
        }
    }
    if (!failed.empty()) {
        std::ifstream pid(run.work.path() / "program.pid");
        int id = 0;
        if (pid >> id && id > 0) ::kill(id, SIGTERM);
    }
    return failed;
}

// The example's panels written into the run's folder by `panels_program`
// (with `variant` when it has one), then its source under examples/
// compiled as `name`: the program, or an empty path when a step fails.
fs::path prepare_example(const ExampleRun& run, const char* panels_program, const char* variant, const char* name,
                         const char* source) {
    std::vector<std::string> args = {(binary_dir() / panels_program).string(), run.work.path().string()};
    if (variant) args.push_back(variant);
    if (qvtest::run(args, {}, run.work.path()).exit_code != 0) return {};
    return build_cobol(run.work.path(), name, read_file(fs::path(QV_SOURCE_DIR) / "examples" / source));
}

// Runs the example `program` (in run.work, where its panels.bin is) while
// the person takes the steps; its exit status. The program's output goes to
// out.txt as it comes.
int run_example(const ExampleRun& run, const fs::path& program, const std::vector<PersonStep>& steps,
                std::string& failed, const char* trace = "\x01") {
    auto person = std::async(std::launch::async, [&] { return take_steps(run, steps); });
    RunResult r = qvtest::run({"/bin/sh", "-c", "echo $$ > program.pid; exec /usr/bin/timeout 120 \"$0\" > out.txt",
                               program.string()},
                              {{"QV_HOME", run.home.dir.path().string()}, {"QV_HEADLESS", "\x01"}, {"QV_SCREEN", "\x01"},
                               {"QV", trace}, {"QV_32L", "\x01"}},
                              run.work.path());
    EXPECT_EQ(person.wait_for(std::chrono::seconds(60)), std::future_status::ready);
    failed = person.get();
    if (!failed.empty() && !r.err.empty()) failed += " (the program said: " + r.err + ")";
    return r.exit_code;
}

// The inode of the socket listening on 127.0.0.1:`port` (the kernel's table
// of TCP sockets, state 0A), 0 when nothing listens there.
unsigned long listener_inode(uint16_t port) {
    std::ifstream table("/proc/net/tcp");
    char wanted[16];
    std::snprintf(wanted, sizeof wanted, ":%04X", port);
    for (std::string line; std::getline(table, line);) {
        std::istringstream words(line);
        std::string slot, local, remote, state, queues, timer, retransmits, uid, timeout;
        unsigned long inode = 0;
        words >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >> timeout >> inode;
        if (state == "0A" && local.ends_with(wanted)) return inode;
    }
    return 0;
}

bool listens_on(uint16_t port) { return listener_inode(port) != 0; }

// Whether the example program listens on `port` itself: the socket is one of
// its open files. The program is the child of the process named in
// program.pid (timeout, exec'd by the shell that wrote it). Another test's
// program may hold the port, as two runs side by side can choose the same
// one: a display side connected there would show that program's panels.
bool program_listens_on(const fs::path& pid_file, uint16_t port) {
    const unsigned long inode = listener_inode(port);
    std::ifstream pid_in(pid_file);
    int parent = 0;
    if (inode == 0 || !(pid_in >> parent) || parent <= 0) return false;
    const std::string task = "/proc/" + std::to_string(parent) + "/task/" + std::to_string(parent) + "/children";
    std::ifstream children(task);
    const std::string socket = "socket:[" + std::to_string(inode) + "]";
    std::error_code ec;
    for (int child = 0; children >> child;)
        for (const auto& fd : fs::directory_iterator("/proc/" + std::to_string(child) + "/fd", ec))
            if (fs::read_symlink(fd.path(), ec).string() == socket) return true;
    return false;
}

// A port of the range "QV_PORT:" takes that nothing listens on now.
uint16_t unused_port() {
    static uint16_t next = static_cast<uint16_t>(21000 + (::getpid() % 3000) * 3);
    while (listens_on(next)) ++next;
    return next++;
}

// The same run as a remote session on loopback: the program listens
// ("QV_PORT:<port>", a $QV_HOME of its own) and qvdisplay, started once the
// program itself listens, shows its panels on the display with the run's $QV_HOME, where
// the person answers them. The program's exit status; qvdisplay's in
// `display_status`.
int run_example_remotely(const ExampleRun& run, const fs::path& program, const std::vector<PersonStep>& steps,
                         std::string& failed, int& display_status) {
    TempDir app_home;
    const fs::path pid_file = run.work.path() / "program.pid";
    const auto start = [&](uint16_t port) {
        return std::async(std::launch::async, [&, port] {
            return qvtest::run({"/bin/sh", "-c", "echo $$ > program.pid; exec /usr/bin/timeout 120 \"$0\" \"$1\" > out.txt",
                                program.string(), "QV_PORT:" + std::to_string(port)},
                               {{"QV_HOME", app_home.path().string()}, {"QV_HEADLESS", "\x01"}, {"QV_SCREEN", "\x01"},
                                {"QV", "\x01"}, {"QV_32L", "\x01"}},
                               run.work.path());
        });
    };
    // Runs side by side may choose the same port: a program that finds its
    // port held by another ends and the run tries the next one. The display
    // side starts only once the program itself listens, never towards
    // whatever else holds the port.
    uint16_t port = 0;
    std::future<RunResult> application;
    bool listening = false;
    for (int attempt = 0; attempt < 3 && !listening; ++attempt) {
        port = unused_port();
        fs::remove(pid_file);
        application = start(port);
        bool taken = false;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!listening && !taken && std::chrono::steady_clock::now() < until &&
               application.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) {
            const bool held = listens_on(port);
            listening = program_listens_on(pid_file, port);
            taken = held && !listening;
        }
        if (listening) break;
        std::ifstream pid_in(pid_file);
        int id = 0;
        if (pid_in >> id && id > 0) ::kill(id, SIGTERM);
        const RunResult r = application.get();
        failed = "the program did not listen on port " + std::to_string(port) + " (it said: " + r.err + ")";
    }
    if (!listening) {
        display_status = 0;
        return -1;
    }
    failed.clear();
    auto person = std::async(std::launch::async, [&] { return take_steps(run, steps); });
    const RunResult display =
        qvtest::run({"/usr/bin/timeout", "120", (binary_dir() / "qvdisplay").string(), "--connect",
                     "127.0.0.1:" + std::to_string(port)},
                    {{"QV_HOME", run.home.dir.path().string()}, {"XDG_CONFIG_HOME", (run.home.dir.path() / "config").string()},
                     {"QV_HEADLESS", "\x01"}, {"QV_SCREEN", "\x01"}, {"QV", "\x01"}},
                    run.home.dir.path());
    display_status = display.exit_code;
    EXPECT_EQ(application.wait_for(std::chrono::seconds(60)), std::future_status::ready);
    const RunResult r = application.get();
    EXPECT_EQ(person.wait_for(std::chrono::seconds(60)), std::future_status::ready);
    failed = person.get();
    if (!failed.empty()) failed += " (the program said: " + r.err + "; qvdisplay said: " + display.err + ")";
    return r.exit_code;
}

// The example's run, at the display itself or, `remote`, through qvdisplay.
int run_task(const ExampleRun& run, const fs::path& program, const std::vector<PersonStep>& steps,
             std::string& failed, bool remote) {
    if (!remote) return run_example(run, program, steps, failed);
    int display_status = -1;
    const int status = run_example_remotely(run, program, steps, failed, display_status);
    EXPECT_EQ(display_status, 0) << "qvdisplay";
    return status;
}

// Keys pressed one after the other (xdotool's key names).
Steps typed(std::initializer_list<const char*> names) { return keys(names); }
// `steps` taken with `key` held.
Steps with_key(const char* key, const Steps& steps) {
    return Steps{"keydown", key} + steps + Steps{"keyup", key};
}

Ready output(const char* text, int count = 1) { return {Source::Output, {text}, count}; }
// The n-th box with a caption that starts with `caption` shown.
Ready box_shown(const std::string& caption, int n = 1) { return {Source::Windows, {"\tshow\t", "#32770\t" + caption}, n}; }
// The n-th "Error!" box of the ENTRY panel shown.
Ready error_box(int n) { return box_shown("Error!     ENTRY", n); }

// examples/fieldinput: the ENTRY panel over MAIN on a screen of 1024x768
// (the fields at x 218, from y 133 in steps of 34; OK at (270,359)). A
// refused entry is told in a box at the middle of the screen (its OK at
// (512,414)); the box answered, the focus is back in the field and the
// program gets nothing from the field it left until it holds a value it
// takes. Every key and click is the person's.
void fill_the_entry_panel(bool remote) {
    ExampleRun run;
    const fs::path program =
        prepare_example(run, "fieldinput_example_panels", nullptr, "entryrun", "fieldinput/entry.cob");
    ASSERT_FALSE(program.empty());
    const std::vector<PersonStep> steps = {
        {"an amount with a refused letter, Tab", typed({"1", "2", "a", "3", "4", "period", "5", "Tab"}),
         output("EVENT  1001"), nullptr},
        {"a date that does not exist, Tab",
         typed({"1", "3", "slash", "4", "5", "slash", "2", "0", "0", "5", "Tab"}), error_box(1), "fieldinput-date-box"},
        {"the box answered with Enter, a valid date typed over the refused one, Tab",
         typed({"Return", "1", "2", "slash", "3", "1", "slash", "2", "0", "0", "5", "Tab"}), output("EVENT  1002"),
         nullptr},
        {"a lower-case code that skips on when full, then X for the answer, Tab",
         typed({"a", "b", "1", "2", "c", "d", "X", "Tab"}), error_box(2), nullptr},
        {"the box answered with Esc, Y typed, Tab", typed({"Escape", "Y", "Tab"}), output("EVENT  1004"), nullptr},
        {"a quantity out of range, Tab", typed({"1", "1", "Tab"}), error_box(3), nullptr},
        {"the box's OK clicked, 5 typed, Tab", click_at(512, 414) + typed({"5", "Tab"}), output("EVENT  1005"),
         nullptr},
        {"Urgent ticked, the quantity changed to 7 by End, Backspace and typing, OK clicked",
         click_at(190, 302) + click_at(183, 268) + typed({"End", "BackSpace", "BackSpace", "7"}) + click_at(270, 359),
         output("EVENT    77"), nullptr},
        {"Ctrl+O", typed({"ctrl+o"}), output("EVENT     5"), nullptr},
        {"Alt+F4", typed({"alt+F4"}), output("EVENT  8003"), nullptr},
    };
    std::string failed;
    const int status = run_task(run, program, steps, failed, remote);
    EXPECT_EQ(failed, "") << run.output();
    EXPECT_EQ(status, 0) << run.output();
    // What the program received: each event with the values of the fields
    // and their marks, as the person left them.
    const std::vector<std::string> expected = {
        "EVENT  1001 AMOUNT +01234.50 DATE 01012005 CODE        ANSWER   QTY    CHECK 0 MARKS "
        "H...MA........................|",
        "EVENT  1002 AMOUNT +01234.50 DATE 12312005 CODE        ANSWER   QTY    CHECK 0 MARKS "
        ".....H...MA...................|",
        "EVENT  1004 AMOUNT +01234.50 DATE 12312005 CODE AB12CD ANSWER Y QTY    CHECK 0 MARKS "
        "..............MH...MA.........|",
        "EVENT  1005 AMOUNT +01234.50 DATE 12312005 CODE AB12CD ANSWER Y QTY 05 CHECK 0 MARKS "
        "....................H...MA....|",
        "EVENT    77 AMOUNT +01234.50 DATE 12312005 CODE AB12CD ANSWER Y QTY 07 CHECK 1 MARKS "
        "........................M....M|",
        "EVENT     5 AMOUNT +01234.50 DATE 12312005 CODE AB12CD ANSWER Y QTY 07 CHECK 1 MARKS "
        "..............................|",
    };
    std::vector<std::string> events = run.lines(Source::Output, "EVENT ");
    ASSERT_EQ(events.size(), expected.size() + 1) << run.output();
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(events[i], expected[i]);
    EXPECT_EQ(events.back().substr(0, 11), "EVENT  8003");
    // One box for each refused entry, each answered with OK.
    const std::vector<std::string> boxes = run.lines(Source::Boxes, "0x");
    ASSERT_EQ(boxes.size(), 3u) << read_file(run.file(Source::Boxes));
    const char* texts[] = {"\tInvalid date or time", "\t Y N", "\t 1-10"};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_NE(boxes[i].find("\t1\tError!     ENTRY"), std::string::npos) << boxes[i];
        EXPECT_TRUE(boxes[i].ends_with(texts[i])) << boxes[i];
    }
}

// examples/fieldinput while its "Invalid date or time" box waits: the
// person clicks into the Code field, types, clicks the Entry panel's File
// menu and its close box. Each click beeps and the box stays in front with
// the focus; nothing reaches the panel. The box answered, the focus is back
// in the refused date, the valid date typed there is the one the program
// gets, with the Code field as empty as it was, and the panel is still open.
TEST(FieldInputExamplePerson, TheEntryPanelTakesNothingWhileItsBoxWaits) {
    if (!under_xvfb()) GTEST_SKIP() << "runs under xvfb-run only";
    ExampleRun run;
    const fs::path program =
        prepare_example(run, "fieldinput_example_panels", nullptr, "entryrun", "fieldinput/entry.cob");
    ASSERT_FALSE(program.empty());
    const Ready beeped = {Source::Windows, {"\tbeep\t"}, 3};
    const std::vector<PersonStep> steps = {
        {"an amount, Tab", typed({"1", "2", "Tab"}), output("EVENT  1001"), nullptr},
        {"a date that does not exist, Tab", typed({"1", "3", "slash", "4", "5", "slash", "2", "0", "0", "5", "Tab"}),
         error_box(1), "fieldinput-box-waits"},
        // Nothing changes on the screen: the beeps tell that the clicks were handled.
        {"the Code field clicked and typed into, the panel's File menu and close box clicked",
         click_at(218, 200) + typed({"z", "z"}) + click_at(39, 92) + click_at(435, 73), beeped, nullptr},
        {"the box answered with Enter, a valid date typed, Tab",
         typed({"Return", "1", "2", "slash", "3", "1", "slash", "2", "0", "0", "5", "Tab"}), output("EVENT  1002"),
         nullptr},
        {"Alt+F4", typed({"alt+F4"}), output("EVENT  8003"), nullptr},
    };
    std::string failed;
    const int status = run_example(run, program, steps, failed);
    EXPECT_EQ(failed, "") << run.output();
    EXPECT_EQ(status, 0) << run.output();
    const std::vector<std::string> events = run.lines(Source::Output, "EVENT ");
    ASSERT_EQ(events.size(), 3u) << run.output();
    EXPECT_EQ(events[1],
              "EVENT  1002 AMOUNT +00012.00 DATE 12312005 CODE        ANSWER   QTY    CHECK 0 MARKS "
              ".....H...MA...................|");
    EXPECT_EQ(events[2].substr(0, 11), "EVENT  8003");
    // The one box, answered with OK; no other box came and no menu opened.
    const std::vector<std::string> boxes = run.lines(Source::Boxes, "0x");
    ASSERT_EQ(boxes.size(), 1u) << read_file(run.file(Source::Boxes));
    EXPECT_TRUE(boxes[0].ends_with("\tInvalid date or time")) << boxes[0];
    EXPECT_EQ(read_file(run.file(Source::Windows)).find("#32768"), std::string::npos);
}

TEST(FieldInputExamplePerson, FillsTheEntryPanelWithMouseAndKeys) {
    if (!under_xvfb()) GTEST_SKIP() << "runs under xvfb-run only";
    fill_the_entry_panel(false);
}

// The same task with the panels shown by qvdisplay, the program on loopback:
// the program receives the same events with the same values.
TEST(FieldInputExampleRemote, FillsTheEntryPanelWithMouseAndKeys) {
    if (!under_xvfb()) GTEST_SKIP() << "runs under xvfb-run only";
    fill_the_entry_panel(true);
}

// examples/listview: the LISTS popup on a screen of 1024x768 (its header at
// y 127 with Name at x 150, Amount at 340 and Date at 430; row k at y
// 130 + 18k; the close box at (540,73)).
void scroll_select_and_rename(bool remote) {
    ExampleRun run;
    const fs::path program =
        prepare_example(run, "listview_example_panels", nullptr, "listview", "listview/listview.cob");
    ASSERT_FALSE(program.empty());
    const auto row = [](int k) { return 130 + 18 * k; };
    const std::vector<PersonStep> steps = {
        // 40 notches of three rows: past the first batch of 100 records.
        {"the wheel turned down over the list", wheel_down_at(200, 250, 40), output("GET-NEXT 000100"),
         "listview-wheel"},
        {"a click on the top row, End", click_at(80, row(1)) + typed({"End"}), output("START-AT 100000000"), nullptr},
        {"Home", typed({"Home"}), output("START-AT 000000000"), nullptr},
        {"a double click on row 7", move_to(80, row(7)), output("EVENT   503"), nullptr, double_click_here},
        {"a second click on row 7 opens its label for editing", click_at(80, row(7)),
         {Source::Windows, {"\tcreate\t", "\tEdit\tRec 000007\t"}, 1}, "listview-label-edit"},
        {"the new label typed, a typo mended, Enter", typed({"R", "e", "n", "a", "m", "e", "x", "BackSpace", "d",
                                                             "Return"}),
         output("EVENT   502"), nullptr},
        {"row 2 clicked, row 5 Shift+clicked, the Amount header clicked",
         click_at(80, row(2)) + with_key("shift", click_at(80, row(5))) + click_at(340, 127), output("EVENT   602"),
         nullptr},
        {"row 9 Ctrl+clicked, the Name header clicked", with_key("ctrl", click_at(80, row(9))) + click_at(150, 127),
         output("EVENT   601"), nullptr},
        {"row 9 Ctrl+clicked again, the Date header clicked",
         with_key("ctrl", click_at(80, row(9))) + click_at(430, 127), output("EVENT   603"), nullptr},
        // The person rests longer than the double-click time (a label edit
        // would have opened by then), clicks the top row, closes the window.
        {"a pause, a click on the top row, the close box",
         Steps{"sleep", "1"} + click_at(80, row(1)) + click_at(540, 73), output("EVENT  8003"), nullptr},
    };
    std::string failed;
    const int status = run_task(run, program, steps, failed, remote);
    EXPECT_EQ(failed, "") << run.output();
    EXPECT_EQ(status, 0) << run.output();
    const std::vector<std::string> expected = {
        "EVENT  -503 FROM 000007 TO 000007 VALUE Rec 000007 TOP 000001 COUNT 000000001|",
        "EVENT   503 FROM 000007 TO 000007 VALUE ---------- TOP 000001 COUNT 000000001|",
        "EVENT   502 FROM 000007 TO 000007 VALUE Renamed    TOP 000001 COUNT 000000001|",
        "EVENT   602 FROM 000002 TO 000005 VALUE ---------- TOP 000001 COUNT 000000001|",
        "EVENT   601 FROM 000009 TO 000009 VALUE ---------- TOP 000001 COUNT 000000001|",
        "EVENT   603 FROM ------ TO ------ VALUE ---------- TOP 000001 COUNT 000000000|",
    };
    std::vector<std::string> events = run.lines(Source::Output, "EVENT ");
    ASSERT_EQ(events.size(), expected.size() + 1) << run.output();
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(events[i], expected[i]);
    EXPECT_EQ(events.back().substr(0, 11), "EVENT  8003");
    // Only row 7's label was edited: Ctrl+clicks change the selection alone.
    std::ifstream ui(run.file(Source::Windows));
    int label_edits = 0;
    for (std::string line; std::getline(ui, line);)
        label_edits += line.find("\tcreate\t") != std::string::npos && line.find("\tEdit\tRec ") != std::string::npos;
    EXPECT_EQ(label_edits, 1);
}

TEST(ListViewExamplePerson, ScrollsSelectsAndRenamesWithMouseAndKeys) {
    if (!under_xvfb()) GTEST_SKIP() << "runs under xvfb-run only";
    scroll_select_and_rename(false);
}

// The same task with the panels shown by qvdisplay, the program on loopback:
// the program receives the same events with the same values.
TEST(ListViewExampleRemote, ScrollsSelectsAndRenamesWithMouseAndKeys) {
    if (!under_xvfb()) GTEST_SKIP() << "runs under xvfb-run only";
    scroll_select_and_rename(true);
}

// examples/wizard on a screen of 1024x768, by the mouse: the wizard's
// buttons at y 466 (Back x 470, Next and Finish 551, Cancel 632), its
// field at (495,335); each sheet's tabs at y 310 (Step 1 x 374, Step 2 416),
// its field at (500,350), OK (471,476) and Cancel (551,476), its close box
// at (668,281). The journal of the windows tells each page made active.
void page_through_the_sheets(bool remote) {
    ExampleRun run;
    const fs::path program = prepare_example(run, "manager_example_panels", "wizard", "wizard", "wizard/wizard.cob");
    ASSERT_FALSE(program.empty());
    const auto active = [](int page, int count) {
        return Ready{Source::Windows, {"\tsheet\t", "\tPSN_SETACTIVE\t" + std::to_string(page) + "\t"}, count};
    };
    const std::vector<PersonStep> steps = {
        {"a name typed on the first page, Next", click_at(495, 335) + typed({"B", "o", "b"}) + click_at(551, 466),
         active(1, 1), nullptr},
        {"Back", click_at(470, 466), active(0, 2), nullptr},
        {"Next, Next", click_at(551, 466) + click_at(551, 466), active(2, 1), "wizard-last-page"},
        {"Finish; the first sheet shows", click_at(551, 466), active(0, 3), nullptr},
        {"a name typed, the second tab clicked, the first tab clicked",
         click_at(500, 350) + typed({"A", "n", "n"}) + click_at(416, 310) + click_at(374, 310), active(0, 4),
         "wizard-sheet-first-tab-again"},
        // Back on the page its field has the focus again with its text
        // selected, as a field entered: what is typed replaces it.
        {"another name typed, OK", typed({"B", "o"}) + click_at(471, 476), output("SHEET  8020"), nullptr},
        {"the second sheet shows", {}, active(0, 5), nullptr},
        {"Cancel", click_at(551, 476), output("SHEET  8021"), nullptr},
        {"the third sheet shows", {}, active(0, 6), nullptr},
        {"its close box", click_at(668, 281), output("SHEET  8003"), nullptr},
    };
    std::string failed;
    const int status = run_task(run, program, steps, failed, remote);
    EXPECT_EQ(failed, "") << run.output() << read_file(run.file(Source::Windows));
    EXPECT_EQ(status, 0) << run.output();
    EXPECT_EQ(run.lines(Source::Output, "WIZARD "), std::vector<std::string>{"WIZARD  8020 STATES ..A"});
    EXPECT_EQ(run.lines(Source::Output, "SHEET "),
              (std::vector<std::string>{"SHEET  8020 VALUE Bo        |", "SHEET  8021 VALUE Bo        |",
                                        "SHEET  8003 VALUE Bo        |"}));
}

TEST(WizardExamplePerson, PagesThroughAndAnswersTheSheetsByMouse) {
    if (!under_xvfb()) GTEST_SKIP() << "runs under xvfb-run only";
    page_through_the_sheets(false);
}

// The same task with the panels shown by qvdisplay, the program on loopback:
// the program receives the same events with the same values.
TEST(WizardExampleRemote, PagesThroughAndAnswersTheSheetsByMouse) {
    if (!under_xvfb()) GTEST_SKIP() << "runs under xvfb-run only";
    page_through_the_sheets(true);
}

// examples/orders through qvdisplay, as examples/remote.md runs it but with
// the person at the display: the order number typed into the ORDER popup
// (its OK at (165,171) on a screen of 1024x768), Tab, OK clicked.
TEST(OrdersExampleRemote, TheTypedNumberAndTheClickReachTheProgram) {
    if (!under_xvfb()) GTEST_SKIP() << "runs under xvfb-run only";
    ExampleRun run;
    const fs::path program = prepare_example(run, "manager_example_panels", nullptr, "orders", "orders/orders.cob");
    ASSERT_FALSE(program.empty());
    const std::vector<PersonStep> steps = {
        {"4711 typed, Tab, OK clicked", typed({"4", "7", "1", "1", "Tab"}) + click_at(165, 171), output("CLOSED"),
         nullptr},
    };
    std::string failed;
    const int status = run_task(run, program, steps, failed, true);
    EXPECT_EQ(failed, "") << run.output();
    EXPECT_EQ(status, 0) << run.output();
    EXPECT_EQ(run.output(), "EVENT    50\nORDER 4711      \nCLOSED     0\n");
}

// examples/orders through qvdisplay with a message box between its panels:
// the program shows MAIN, asks "Print the order?" (Yes and No) through
// QVWAPI, then waits on ORDER. The person answers the box by keys (Tab to
// No, Space: the answer 4), then types the number and clicks OK; the box
// is the display side's, its answer the program's.
TEST(OrdersExampleRemote, AMessageBoxIsAnsweredAtTheDisplaySide) {
    if (!under_xvfb()) GTEST_SKIP() << "runs under xvfb-run only";
    ExampleRun run("");
    ASSERT_EQ(qvtest::run({(binary_dir() / "manager_example_panels").string(), run.work.path().string()}, {},
                          run.work.path())
                  .exit_code,
              0);
    std::string source = read_file(fs::path(QV_SOURCE_DIR) / "examples" / "orders" / "orders.cob");
    const std::string section = "       WORKING-STORAGE SECTION.\n";
    source.insert(source.find(section) + section.size(), R"(       COPY QVAPICB.
       01  BOX.
           05 BOX-ANSWER             PIC S9(4) COMP-5.
           05 BOX-CAPTION            PIC X(200).
           05 BOX-LINE-1             PIC X(200).
           05 BOX-LINE-2             PIC X(200).
           05 BOX-LINE-3             PIC X(200).
           05 BOX-LINE-4             PIC X(200).
           05 BOX-BUTTONS            PIC S9(4) COMP-5.
           05 BOX-ICON               PIC S9(4) COMP-5.
           05 BOX-DEFAULT            PIC S9(4) COMP-5.
           05 BOX-MODALITY           PIC S9(4) COMP-5.
           05 BOX-OWNER              PIC S9(9) COMP-5.
           05 FILLER                 PIC X(10).
       01  UNUSED                    PIC X(4).
)");
    const std::string read = "           CLOSE PANELS\n";
    source = source.substr(0, source.find(read) + read.size()) + R"(           MOVE 1 TO MAIN-ACTION
           CALL "QV32" USING MAIN-1 MAIN-2 MAIN-3 MAIN-4
           MOVE SPACES TO BOX-CAPTION BOX-LINE-1 BOX-LINE-2
               BOX-LINE-3 BOX-LINE-4
           MOVE "Orders" TO BOX-CAPTION
           MOVE "Print the order?" TO BOX-LINE-1
           MOVE 0 TO BOX-ANSWER BOX-DEFAULT BOX-MODALITY BOX-OWNER
           MOVE 4 TO BOX-BUTTONS
           MOVE 2 TO BOX-ICON
           MOVE 80 TO QV-API-FUNCTION
           CALL "QVWAPI" USING QV-API-CONTROL-BLOCK BOX UNUSED
               UNUSED UNUSED UNUSED UNUSED
           MOVE BOX-ANSWER TO SHOWN-EVENT
           DISPLAY "BOX " SHOWN-EVENT
           MOVE 0 TO ORDER-ACTION
           CALL "QV32" USING ORDER-1 ORDER-2 ORDER-3 ORDER-4
           MOVE ORDER-EVENT TO SHOWN-EVENT
           DISPLAY "EVENT " SHOWN-EVENT
           DISPLAY "ORDER " ORDER-NUMBER
           MOVE 2 TO ORDER-ACTION
           CALL "QV32" USING ORDER-1 ORDER-2 ORDER-3 ORDER-4
           MOVE 2 TO MAIN-ACTION
           CALL "QV32" USING MAIN-1 MAIN-2 MAIN-3 MAIN-4
           STOP RUN.
)";
    const fs::path program = build_cobol(run.work.path(), "orderbox", source);
    ASSERT_FALSE(program.empty());
    const std::vector<PersonStep> steps = {
        {"the box shows", {}, box_shown("Orders"), "remote-orders-box"},
        {"Tab to No, Space", typed({"Tab", "space"}), output("BOX     4"), nullptr},
        {"4711 typed, Tab, OK clicked", typed({"4", "7", "1", "1", "Tab"}) + click_at(165, 171), output("ORDER "),
         nullptr},
    };
    std::string failed;
    const int status = run_task(run, program, steps, failed, true);
    EXPECT_EQ(failed, "") << run.output() << read_file(run.file(Source::Windows));
    EXPECT_EQ(status, 0) << run.output();
    EXPECT_EQ(run.output(), "BOX     4\nEVENT    50\nORDER 4711      \n");
    const std::vector<std::string> boxes = run.lines(Source::Boxes, "0x");
    ASSERT_EQ(boxes.size(), 1u) << read_file(run.file(Source::Boxes));
    EXPECT_NE(boxes[0].find("\tOrders\t"), std::string::npos) << boxes[0];
    EXPECT_NE(boxes[0].find("Print the order?"), std::string::npos) << boxes[0];
}

// examples/fieldinput through qvdisplay, the person typing ahead: every
// field of the ENTRY panel filled in one go while each Tab's event travels
// to the program and back. Each event reaches the program once, in the
// order typed, with the values typed before it.
TEST(FieldInputExampleRemote, KeysTypedAheadReachTheProgramInOrder) {
    if (!under_xvfb()) GTEST_SKIP() << "runs under xvfb-run only";
    ExampleRun run;
    const fs::path program =
        prepare_example(run, "fieldinput_example_panels", nullptr, "entryrun", "fieldinput/entry.cob");
    ASSERT_FALSE(program.empty());
    const std::vector<PersonStep> steps = {
        {"amount, date, code and answer, quantity typed with a Tab after each, Ctrl+O",
         typed({"1", "2", "3", "4", "period", "5", "Tab", "1", "2", "slash", "3", "1", "slash", "2", "0", "0", "5",
                "Tab", "a", "b", "1", "2", "c", "d", "Y", "Tab", "5", "Tab", "ctrl+o"}),
         output("EVENT     5"), nullptr},
        {"Alt+F4", typed({"alt+F4"}), output("EVENT  8003"), nullptr},
    };
    std::string failed;
    const int status = run_task(run, program, steps, failed, true);
    EXPECT_EQ(failed, "") << run.output();
    EXPECT_EQ(status, 0) << run.output();
    const std::vector<std::string> expected = {
        "EVENT  1001 AMOUNT +01234.50 DATE 01012005 CODE        ANSWER   QTY    CHECK 0",
        "EVENT  1002 AMOUNT +01234.50 DATE 12312005 CODE        ANSWER   QTY    CHECK 0",
        "EVENT  1004 AMOUNT +01234.50 DATE 12312005 CODE AB12CD ANSWER Y QTY    CHECK 0",
        "EVENT  1005 AMOUNT +01234.50 DATE 12312005 CODE AB12CD ANSWER Y QTY 05 CHECK 0",
        "EVENT     5 AMOUNT +01234.50 DATE 12312005 CODE AB12CD ANSWER Y QTY 05 CHECK 0",
        "EVENT  8003",
    };
    std::vector<std::string> events = run.lines(Source::Output, "EVENT ");
    ASSERT_EQ(events.size(), expected.size()) << run.output();
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(events[i].substr(0, expected[i].size()), expected[i]);
}

// examples/fieldinput through qvdisplay, its menus used by the mouse
// (ENTRY's File menu at (39,92), Open below it at (60,113); the code field at
// (201,200), Clear first in its context menu at (231,212)) and the
// keyboard: File > Open (event 5), Clear (41), Alt+F, X for File > Exit (9).
TEST(FieldInputExampleRemote, TheMenuBarAndTheContextMenuByMouseAndKeys) {
    if (!under_xvfb()) GTEST_SKIP() << "runs under xvfb-run only";
    ExampleRun run;
    const fs::path program =
        prepare_example(run, "fieldinput_example_panels", nullptr, "entryrun", "fieldinput/entry.cob");
    ASSERT_FALSE(program.empty());
    const auto menu_shown = [](int n) { return Ready{Source::Windows, {"\tshow\t", "#32768"}, n}; };
    const std::vector<PersonStep> steps = {
        {"File clicked", click_at(39, 92), menu_shown(1), "remote-fieldinput-file-menu"},
        {"Open clicked", move_to(60, 113) + click_at(60, 113), output("EVENT     5"), nullptr},
        {"the code field right-clicked", click_at(201, 200, "3"), menu_shown(2), "remote-fieldinput-context-menu"},
        {"Clear clicked", move_to(231, 212) + click_at(231, 212), output("EVENT    41"), nullptr},
        {"Alt+F, X", typed({"alt+f", "x"}), output("EVENT     9"), nullptr},
    };
    std::string failed;
    const int status = run_task(run, program, steps, failed, true);
    EXPECT_EQ(failed, "") << run.output() << read_file(run.file(Source::Windows));
    EXPECT_EQ(status, 0) << run.output();
    std::vector<std::string> events;
    for (const std::string& line : run.lines(Source::Output, "EVENT ")) events.push_back(line.substr(0, 11));
    EXPECT_EQ(events, (std::vector<std::string>{"EVENT     5", "EVENT    41", "EVENT     9"})) << run.output();
}

// examples/apidemo.cob with the event log on (QV=2F) on a screen of
// 1024x768: the box that says where the log goes, answered with Enter, then
// the non-fatal internal error's box, whose OK (at (512,425)) is clicked.
// The boxes are as wide as their captions: the non-fatal box names the
// program at the end of its caption, beside the close box.
TEST(ApiDemoExamplePerson, AnswersItsBoxesWithKeyAndMouse) {
    if (!under_xvfb()) GTEST_SKIP() << "runs under xvfb-run only";
    ExampleRun run("");
    const fs::path program =
        build_cobol(run.work.path(), "apidemo", read_file(fs::path(QV_SOURCE_DIR) / "examples" / "apidemo.cob"));
    ASSERT_FALSE(program.empty());
    const std::vector<PersonStep> steps = {
        {"the event log's box shows", {}, box_shown("Initializing Event Log"), nullptr},
        {"Enter, the non-fatal box shows", typed({"Return"}), box_shown("QV32 detected a (Nonfatal)"),
         "apidemo-nonfatal-box"},
        {"its OK clicked", click_at(512, 425), output("DONE"), nullptr},
    };
    std::string failed;
    const int status = run_example(run, program, steps, failed, "2F");
    EXPECT_EQ(failed, "") << run.output();
    EXPECT_EQ(status, 0) << run.output();
    EXPECT_EQ(run.lines(Source::Output, "AND "), std::vector<std::string>{"AND 15 53 = +0000000005"});
    EXPECT_EQ(run.lines(Source::Output, "LAST ERROR"), std::vector<std::string>{"LAST ERROR = +0000000002"});
    const std::vector<std::string> boxes = run.lines(Source::Boxes, "0x");
    ASSERT_EQ(boxes.size(), 2u) << read_file(run.file(Source::Boxes));
    EXPECT_NE(boxes[0].find("\t1\tInitializing Event Log\t"), std::string::npos) << boxes[0];
    EXPECT_NE(boxes[1].find("\t1\tQV32 detected a (Nonfatal) Internal Error in program APIDEMO"), std::string::npos)
        << boxes[1];
    // In the picture of the non-fatal box: the active caption's navy band
    // holds the whole caption's text (in the caption's bold face) and the
    // close box beside it.
    const qvplat::image::Image shot = read_png("xvfb-apidemo-nonfatal-box.png");
    ASSERT_GT(shot.width, 0);
    int left = shot.width, right = -1;
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x)
            if (rgb_at(shot, x, y) == 0x000080) left = std::min(left, x), right = std::max(right, x);
    const int caption = qvplat::paint::FontSpec{.weight = 700}
                            .model()
                            .text_extent("QV32 detected a (Nonfatal) Internal Error in program APIDEMO ")
                            .cx;
    EXPECT_GE(right - left + 1, caption + 16 + 4) << "the caption's band is " << left << " to " << right;
}


// The event log switched on while a panel is shown: the first line then
// starts the log, whose box a person answers at the display. The box's
// modal loop takes the main window's activation messages, and the window's
// procedure traces them (its level is set, the log was off), so that the
// trace log is entered again on the same thread while it shows its box.
// The box shows, Enter answers it, the line is written and the program
// goes on to close its panel.
const char* const kTraceBoxProgram = R"(       IDENTIFICATION DIVISION.
       PROGRAM-ID. TRACEBOX.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PANELS ASSIGN TO "panels.bin"
               ORGANIZATION IS SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD  PANELS.
       01  PANEL-RECORD              PIC X(4096).
       WORKING-STORAGE SECTION.
       01  P-1.
           05 P-NAME                PIC X(8).
           05 P-SET                 PIC S9(4) COMP-5.
           05 P-EVENT               PIC S9(4) COMP-5.
           05 P-ACTION              PIC S9(4) COMP-5.
           05 FILLER                PIC X(4082).
       01  P-2                      PIC X(4096).
       01  P-3                      PIC X(4096).
       01  P-4                      PIC X(4096).
       COPY QVTRREC REPLACING ==QV-TRACE-RECORD== BY ==TRACE-REC==.
       COPY QVTRLIN REPLACING ==QV-TRACE-LINE== BY ==TRACE-LINE==.
       PROCEDURE DIVISION.
           OPEN INPUT PANELS
           READ PANELS INTO P-1
           READ PANELS INTO P-2
           READ PANELS INTO P-3
           READ PANELS INTO P-4
           CLOSE PANELS
      *    The main window's procedures trace; the log stays off until
      *    this program registers with its "F".
           SET ENVIRONMENT "QV_02P00" TO "2"
           SET ENVIRONMENT "QV_03P00" TO "2"
           SET ENVIRONMENT "TRACEBOX" TO "2F"
           MOVE 1 TO P-ACTION
           CALL "QV32" USING P-1 P-2 P-3 P-4
           DISPLAY "SHOWN"
           MOVE "TRACEBOX" TO QV-TR-PROGRAM
           MOVE "00.00.00JAN 01, 2026" TO QV-TR-STAMP
           CALL "QX_DB" USING TRACE-REC
           MOVE SPACES TO TRACE-LINE
           MOVE "TRACEBOX" TO QV-TL-CALLING QV-TL-CALLED
           MOVE "Line beside a panel" TO QV-TL-TEXT
           CALL "QX_DB_LOG" USING TRACE-LINE
           DISPLAY "LOGGED"
           MOVE 2 TO P-ACTION
           CALL "QV32" USING P-1 P-2 P-3 P-4
           DISPLAY "CLOSED"
           STOP RUN.
)";

TEST(TraceBoxPerson, TheLogsBoxOverAPanelIsAnsweredAndTheRunGoesOn) {
    if (!under_xvfb()) GTEST_SKIP() << "runs under xvfb-run only";
    ExampleRun run("");
    ASSERT_EQ(qvtest::run({(binary_dir() / "manager_example_panels").string(), run.work.path().string()}, {},
                          run.work.path())
                  .exit_code,
              0);
    const fs::path program = build_cobol(run.work.path(), "tracebox", kTraceBoxProgram);
    ASSERT_FALSE(program.empty());
    const std::vector<PersonStep> steps = {
        {"the event log's box shows over the panel", {}, box_shown("Initializing Event Log"), nullptr},
        {"Enter", typed({"Return"}), output("CLOSED"), nullptr},
    };
    std::string failed;
    const int status = run_example(run, program, steps, failed);
    EXPECT_EQ(failed, "") << run.output();
    EXPECT_EQ(status, 0) << run.output();
    EXPECT_EQ(run.output(), "SHOWN\nLOGGED\nCLOSED\n");
    const std::vector<std::string> boxes = run.lines(Source::Boxes, "0x");
    ASSERT_EQ(boxes.size(), 1u) << read_file(run.file(Source::Boxes));
    EXPECT_NE(boxes[0].find("\t1\tInitializing Event Log\tEvent logging is enabled!"), std::string::npos) << boxes[0];
    // The program's line and the main window's lines traced while the box
    // was up, each whole.
    const std::string log = read_file(run.home.dir.path() / "Windows" / "EVENT.LOG");
    EXPECT_NE(log.find("TRACEBOX|TRACEBOX|Line beside a panel"), std::string::npos) << log;
    EXPECT_NE(log.find("|QV_02P"), std::string::npos) << log;
}

}  // namespace
