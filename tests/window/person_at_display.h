// A person at the real display takes the steps of a scripted user's script:
// clicks, double and right clicks (also with Shift or Ctrl held), keys and
// typed text become xdotool's mouse and keys on the display window, taken
// in one go or paced by the program's calls.
#pragma once

#include <algorithm>
#include <future>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tests/panelwnd/one_action_table.h"
#include "tests/window/person_display.h"

namespace qvtest::one_action {


inline std::pair<int, int> pair_of(const std::string& text) {
    const size_t comma = text.find(',');
    return {std::stoi(text.substr(0, comma)), std::stoi(text.substr(comma + 1))};
}

// A key chord of the script as xdotool names it: "Alt+Down" is "alt+Down".
// Every name the scripted user takes (in any case) has its X key name here:
// xdotool skips a name it does not know and still ends well.
inline std::string chord_name(const std::string& chord) {
    static const std::pair<const char*, const char*> names[] = {
        {"alt", "alt"},       {"ctrl", "ctrl"},     {"shift", "shift"},   {"enter", "Return"},
        {"return", "Return"}, {"esc", "Escape"},    {"escape", "Escape"}, {"pgdn", "Next"},
        {"pgup", "Prior"},    {"space", "space"},   {"apps", "Menu"},     {"back", "BackSpace"},
        {"backspace", "BackSpace"}, {"delete", "Delete"}, {"del", "Delete"}, {"insert", "Insert"},
        {"tab", "Tab"},       {"home", "Home"},     {"end", "End"},       {"left", "Left"},
        {"right", "Right"},   {"up", "Up"},         {"down", "Down"}};
    std::string out;
    std::istringstream parts(chord);
    for (std::string part; std::getline(parts, part, '+');) {
        if (!out.empty()) out += '+';
        std::string lower = part;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        std::string name = part.size() == 1 ? lower : part;
        for (const auto& [script, xdotool] : names)
            if (lower == script) name = xdotool;
        out += name;
    }
    return out;
}

// xdotool's run ended well and knew every key it was given.
inline void expect_taken(const RunResult& r) {
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.err.find("No such key name"), std::string::npos) << r.err;
}

// The top-level window that holds `window` (a Base panel stands in its main window).
inline win::HWND top_level_of(win::HWND window) {
    while (win::GetWindowLongA(window, win::GWL_STYLE) & win::WS_CHILD) window = win::GetParent(window);
    return window;
}

// A point of a window's close box on the screen, as its frame answers the
// pointer (the frame is the window's own, drawn by the platform).
inline std::pair<int, int> close_box_of(win::HWND window) {
    win::RECT r{};
    win::GetWindowRect(window, &r);
    for (int y = r.top.get(); y < r.top.get() + 40 && y < r.bottom.get(); ++y)
        for (int x = r.right.get() - 1; x > r.left.get(); --x)
            if (win::SendMessageA(window, win::WM_NCHITTEST, 0, static_cast<win::LPARAM>((x & 0xFFFF) | (y << 16))) ==
                win::HTCLOSE)
                return {x - 3, y + 3};
    ADD_FAILURE() << "no close box";
    return {r.right.get() - 10, r.top.get() + 10};
}

// The keys that answer a context menu as the scripted user's answer names
// it: Esc closes it; a command is reached by its place, Down from no
// selection stepping over separators (grayed items are stepped onto, and
// Enter on one closes the menu with nothing chosen), Right opening a
// submenu at its first item. The menus: a control's own (Clear, a
// separator, More with Mark and Tick, Last), the panel's (Refresh) and the
// edit's own (Undo, a separator, Cut, Copy, Paste, Delete, a separator,
// Select All). Any other answer is the menu's first command.
inline Steps menu_answer_keys(const std::string& answer) {
    static const std::pair<const char*, std::vector<std::string>> places[] = {
        {"Esc", {"Escape"}},
        {"Clear", {"Down", "Return"}},
        {"More>Mark", {"Down", "Down", "Right", "Return"}},
        {"More>Tick", {"Down", "Down", "Right", "Down", "Return"}},
        {"Last", {"Down", "Down", "Down", "Return"}},
        {"Cut", {"Down", "Down", "Return"}},
        {"Copy", {"Down", "Down", "Down", "Return"}},
        {"Paste", {"Down", "Down", "Down", "Down", "Return"}},
        {"Delete", {"Down", "Down", "Down", "Down", "Down", "Return"}},
        {"Select All", {"Down", "Down", "Down", "Down", "Down", "Down", "Return"}}};
    for (const auto& [name, keys_of] : places)
        if (answer == name) {
            Steps s{"key", "--delay", "40"};
            s.insert(s.end(), keys_of.begin(), keys_of.end());
            return s;
        }
    return keys({"Down", "Return"});
}

// The next answer to a context menu: the first of `answers` (taken from
// it), or the menu's first command when there is no list.
inline Steps next_menu_answer(std::vector<std::string>* answers) {
    if (answers == nullptr || answers->empty()) return menu_answer_keys("");
    const std::string answer = answers->front();
    answers->erase(answers->begin());
    return menu_answer_keys(answer);
}

// The person's steps for the script's lines on the panel `p`; the context
// menus opened are answered from `answers` in turn (as they open).
inline Steps person_steps(const std::vector<std::string>& lines, Panel& p, const char* popup_answer,
                          std::vector<std::string>* answers = nullptr) {
    Steps steps;
    for (const std::string& line : lines) {
        std::istringstream in(line);
        std::string verb, rest;
        in >> verb;
        std::getline(in, rest);
        rest.erase(0, rest.find_first_not_of(' '));
        if (verb == "key") {
            steps = steps + Steps{"key", "--delay", "40", chord_name(rest)};
            // A context menu opened by the keyboard, answered.
            if (popup_answer && (rest == "Shift+F10" || rest == "Apps")) steps = steps + next_menu_answer(answers);
        } else if (verb == "text") {
            Steps typed{"key", "--delay", "40"};
            static const std::pair<char, const char*> names[] = {{' ', "space"}, {'.', "period"}, {'-', "minus"},
                                                                {'+', "plus"}, {'(', "parenleft"}, {')', "parenright"}};
            for (char c : rest.substr(1, rest.size() - 2)) {
                std::string name(1, c);
                for (const auto& [character, key] : names)
                    if (c == character) name = key;
                typed.push_back(name);
            }
            steps = steps + typed;
        } else if (verb == "ready") {
            // Taken by the paced person between its runs (ready_for()).
            ADD_FAILURE() << "a readiness step outside a paced piece: " << line;
        } else if (verb == "wait") {
            // The person's pause, counted from when what came before has
            // reached the X server (the pointer's place asked is a round trip).
            steps = steps + Steps{"getmouselocation", "sleep", std::to_string(std::stoi(rest) / 1000.0)};
        } else if (verb == "tab") {
            win::HWND tab = win::GetDlgItem(p.window(), win::IDC_SHEET_TAB);
            win::RECT r{};
            win::SendMessageA(tab, win::TCM_GETITEMRECT, static_cast<win::WPARAM>(std::stoi(rest)),
                              reinterpret_cast<win::LPARAM>(&r));
            steps = steps + click_at(on_screen(tab, std::make_pair((r.left.get() + r.right.get()) / 2,
                                                                   (r.top.get() + r.bottom.get()) / 2)));
        } else if (verb == "sheet") {
            static const std::pair<const char*, int> buttons[] = {
                {"ok", win::IDOK},   {"cancel", win::IDCANCEL},          {"apply", win::IDC_SHEET_APPLY},
                {"help", win::IDHELP}, {"back", win::IDC_SHEET_BACK}, {"next", win::IDC_SHEET_NEXT},
                {"finish", win::IDC_SHEET_FINISH}};
            int id = 0;
            for (const auto& [name, button] : buttons)
                if (rest == name) id = button;
            EXPECT_NE(id, 0) << "no sheet button " << rest;
            steps = steps + click_at(on_screen(win::GetDlgItem(p.window(), id)));
        } else if (verb == "exec") {
            // Another program started by the person, the steps after it
            // waiting until it has ended; its failure ends the run of steps.
            std::istringstream words(rest);
            std::vector<std::string> command{std::istream_iterator<std::string>(words), std::istream_iterator<std::string>()};
            steps = steps + Steps{"exec", "--sync", "--args", std::to_string(command.size())} + command;
        } else if (verb == "syscommand") {
            // The close box of the window the panel stands in.
            EXPECT_EQ(rest, "close") << "only the close box is taken at the display";
            steps = steps + click_at(close_box_of(top_level_of(p.window())));
        } else {
            // A click at a screen point, at a control's middle or at a point of it.
            const size_t mark = rest.find('@');
            std::pair<int, int> at;
            if (mark == std::string::npos && rest.find(',') != std::string::npos) {
                at = pair_of(rest);
            } else {
                win::HWND control = win::GetDlgItem(p.window(), std::stoi(rest.substr(0, mark)));
                at = mark == std::string::npos ? on_screen(control) : on_screen(control, pair_of(rest.substr(mark + 1)));
            }
            const size_t plus = verb.rfind('+');
            const std::string held = plus == std::string::npos ? "" : chord_name(verb.substr(0, plus));
            if (!held.empty()) {
                verb = verb.substr(plus + 1);
                steps = steps + Steps{"keydown", held};
            }
            if (verb == "dblclick") {
                steps = steps + double_click_at(at);
            } else if (verb == "rclick") {
                steps = steps + click_at(at.first, at.second, "3");
                if (popup_answer) steps = steps + next_menu_answer(answers);
            } else {
                steps = steps + click_at(at);
            }
            if (!held.empty()) steps = steps + Steps{"keyup", held};
        }
    }
    return steps;
}

// Unpaced, the steps before the last `ahead` run in one go from the start
// and the rest once the program is busy after its first call. Paced (pace()),
// the steps come in pieces, one for each of the program's calls: a person
// looks before acting, so the piece of call n starts only once the program
// waits inside call n with its window shown, and once the piece before it is
// done; its points are found on the screen as it is then (a panel made anew
// may stand elsewhere), never before.
class PersonAtDisplay : public Person {
public:
    explicit PersonAtDisplay(const std::filesystem::path& home) : home_(home) {}
    ~PersonAtDisplay() override { qvplat::set_display_wait_observer(nullptr); }

    // The script's steps in pieces, the one at n taken during call n (an
    // empty piece for a call whose event no step gives).
    void pace(std::vector<std::string> pieces) { pieces_ = std::move(pieces); }

    void start(const std::string& script, int ahead, Panel& p, const char* popup_answer) override {
        answers_.clear();
        if (popup_answer) {
            std::istringstream answers(popup_answer);
            for (std::string line; std::getline(answers, line);) answers_.push_back(line);
        }
        if (!pieces_.empty()) {
            panel_ = &p;
            popup_answer_ = popup_answer;
            next_ = 0;
            entered_ = 0;
            rest_.clear();
            qvplat::set_display_wait_observer([this] { program_waits(); });
            return;
        }
        std::vector<std::string> lines;
        std::istringstream in(at_points(script, p));
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        const auto split = lines.end() - ahead;
        const Steps now = person_steps({lines.begin(), split}, p, popup_answer, &answers_);
        ahead_ = person_steps({split, lines.end()}, p, popup_answer, &answers_);
        waiting_ = std::async(std::launch::async, [now, home = home_] { return on_display(now, home); });
    }
    void calling(size_t call) override {
        if (std::getenv("PANEL_GEN_DISPLAY_STEPS")) std::fprintf(stderr, "calling %zu\n", call);
        entered_ = std::max(entered_, call + 1);
    }
    void take_ahead() override {
        if (!pieces_.empty()) return;
        finish();
        if (ahead_.empty()) return;
        expect_taken(on_display(ahead_, home_));
        ahead_.clear();
    }
    void finish() override {
        if (!pieces_.empty()) {
            qvplat::set_display_wait_observer(nullptr);
            EXPECT_TRUE(rest_.empty()) << "the program's calls ended before the person was ready for:\n" << rest_.front();
            while (next_ < pieces_.size() && pieces_[next_].empty()) ++next_;
            EXPECT_EQ(next_, pieces_.size()) << "the program's calls ended before it waited for the steps of call "
                                             << next_ + 1 << ":\n" << pieces_[std::min(next_, pieces_.size() - 1)];
        }
        if (!waiting_.valid()) return;
        ASSERT_EQ(waiting_.wait_for(kXdotoolBound), std::future_status::ready);
        expect_taken(waiting_.get());
    }
    bool at_display() const override { return true; }

protected:
    // The script's marks made what person_steps() reads, on the panel as it
    // is shown now.
    virtual std::string at_points(const std::string& script, Panel&) { return script; }
    // The window of the panel's control `id`.
    virtual win::HWND control_of(Panel& p, int id) { return win::GetDlgItem(p.window(), id); }

private:
    // The program waits at the display with its screen shown (on its own
    // thread, inside a call): the next piece starts once the one before is
    // done and the program has entered the piece's call.
    void program_waits() {
        if (waiting_.valid()) {
            if (waiting_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
            expect_taken(waiting_.get());
            ready_since_ = std::chrono::steady_clock::now();
        }
        std::vector<std::string> lines;
        if (!rest_.empty()) {
            // The rest of a piece, once what it waits for is on the screen.
            if (!ready_for(rest_.front())) return;
            rest_.erase(rest_.begin());
            lines.swap(rest_);
        } else {
            while (next_ < pieces_.size() && next_ < entered_ && pieces_[next_].empty()) ++next_;
            if (next_ >= pieces_.size() || next_ >= entered_) return;
            std::istringstream in(at_points(pieces_[next_++], *panel_));
            for (std::string line; std::getline(in, line);) lines.push_back(line);
        }
        // A "ready" line ends this run: the lines from it on wait for it.
        const auto ready = std::find_if(lines.begin(), lines.end(),
                                        [](const std::string& l) { return l.rfind("ready ", 0) == 0; });
        rest_.assign(ready, lines.end());
        lines.erase(ready, lines.end());
        const Steps now = person_steps(lines, *panel_, popup_answer_, &answers_);
        if (std::getenv("PANEL_GEN_DISPLAY_STEPS")) {
            std::string shown;
            for (const std::string& s : now) shown += s + " ";
            std::fprintf(stderr, "piece %zu (window %u): %s\n", next_, static_cast<unsigned>(panel_->window()), shown.c_str());
        }
        waiting_ = std::async(std::launch::async, [now, home = home_] { return on_display(now, home); });
    }

    // "ready <id>": the program waits with the focus in a window of control
    // <id>'s own (the label edit a click began by its timer). Bounded: past
    // ten seconds the person goes on, and the checks tell what came.
    bool ready_for(const std::string& line) {
        if (std::chrono::steady_clock::now() - ready_since_ > std::chrono::seconds(10)) {
            ADD_FAILURE() << "not ready in time: " << line;
            return true;
        }
        const win::HWND control = control_of(*panel_, std::stoi(line.substr(6)));
        const win::HWND focus = win::GetFocus();
        return control != 0 && focus != 0 && focus != control && win::GetParent(focus) == control;
    }

    std::filesystem::path home_;
    std::vector<std::string> answers_;  // the context menus' answers not yet given
    std::vector<std::string> rest_;  // the lines of a piece that wait for their "ready" line
    std::chrono::steady_clock::time_point ready_since_;
    Steps ahead_;
    std::future<RunResult> waiting_;
    std::vector<std::string> pieces_;
    size_t next_ = 0;     // the piece taken next
    size_t entered_ = 0;  // the calls the program has entered
    Panel* panel_ = nullptr;
    const char* popup_answer_ = nullptr;
};

}  // namespace qvtest::one_action
