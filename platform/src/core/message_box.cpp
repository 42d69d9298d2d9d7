// The message box: every box is recorded in the box journal (memory and a
// file under $QV_HOME). A scripted answer comes first; without one a person
// at the real display answers it, and without a display its default button
// answers at once.
#include "qvplat/message_box.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <deque>
#include <fstream>
#include <mutex>
#include <span>

#include "qvplat/home.h"
#include "qvplat/last_error.h"
#include "qvplat/script.h"
#include "qvplat/text_escape.h"
#include "qvplat/window.h"

namespace fs = std::filesystem;

namespace qvplat {

namespace {

struct BoxState {
    std::mutex mutex;
    std::vector<MessageBoxEntry> journal;
    std::deque<int> queued;
};

BoxState& box_state() {
    static BoxState state;
    return state;
}

}  // namespace

// The buttons of each button set (MB_OK .. MB_CANCELTRYCONTINUE), in order.
std::span<const int> box_buttons(uint32_t style) {
    static const int ok[] = {win::IDOK};
    static const int ok_cancel[] = {win::IDOK, win::IDCANCEL};
    static const int abort_retry_ignore[] = {win::IDABORT, win::IDRETRY, win::IDIGNORE};
    static const int yes_no_cancel[] = {win::IDYES, win::IDNO, win::IDCANCEL};
    static const int yes_no[] = {win::IDYES, win::IDNO};
    static const int retry_cancel[] = {win::IDRETRY, win::IDCANCEL};
    static const int cancel_try_continue[] = {win::IDCANCEL, win::IDTRYAGAIN, win::IDCONTINUE};
    switch (style & win::MB_TYPEMASK) {
        case win::MB_OK: return ok;
        case win::MB_OKCANCEL: return ok_cancel;
        case win::MB_ABORTRETRYIGNORE: return abort_retry_ignore;
        case win::MB_YESNOCANCEL: return yes_no_cancel;
        case win::MB_YESNO: return yes_no;
        case win::MB_RETRYCANCEL: return retry_cancel;
        case win::MB_CANCELTRYCONTINUE: return cancel_try_continue;
        default: return {};
    }
}

namespace {

struct AnswerName {
    const char* name;
    int answer;
};
constexpr AnswerName kAnswerNames[] = {
    {"OK", win::IDOK},         {"CANCEL", win::IDCANCEL}, {"ABORT", win::IDABORT},
    {"RETRY", win::IDRETRY},   {"IGNORE", win::IDIGNORE}, {"YES", win::IDYES},
    {"NO", win::IDNO},         {"TRYAGAIN", win::IDTRYAGAIN}, {"CONTINUE", win::IDCONTINUE},
};

// One script line as an answer: a number or a button name; 0 when it is
// neither.
int parse_answer(std::string_view line) {
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.front()))) line.remove_prefix(1);
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.remove_suffix(1);
    if (line.empty()) return 0;
    if (std::isdigit(static_cast<unsigned char>(line.front()))) {
        int value = 0;
        for (char c : line) {
            if (!std::isdigit(static_cast<unsigned char>(c)) || value > 1000) return 0;
            value = value * 10 + (c - '0');
        }
        return value;
    }
    std::string upper;
    for (char c : line) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    std::string_view name = upper;
    if (name.starts_with("ID")) name.remove_prefix(2);
    for (const AnswerName& entry : kAnswerNames)
        if (name == entry.name) return entry.answer;
    return 0;
}

// The journal file keeps one box per line: owner, style and answer, then
// caption and text, separated by tabs; backslash, tab, CR and LF escaped.
void append_to_journal_file(const MessageBoxEntry& box) {
    char head[64];
    std::snprintf(head, sizeof head, "0x%08X\t0x%08X\t%d\t", box.owner, box.style, box.answer);
    std::string line = head + escape_line(box.caption) + "\t" + escape_line(box.text) + "\n";
    int fd = ::open(box_journal_file().c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) return;
    // One write per line: lines of processes sharing the journal never mix.
    if (::write(fd, line.data(), line.size()) < 0) std::perror("message box journal");
    ::close(fd);
}

// The caption, then the text with its line ends as plain new lines: a
// carriage return alone (the boxes' own line end) or with a line feed.
void write_unseen_error_box(const MessageBoxEntry& box) {
    std::string text;
    for (size_t i = 0; i < box.text.size(); ++i) {
        const char c = box.text[i];
        if (c != '\r') text.push_back(c);
        else if (i + 1 >= box.text.size() || box.text[i + 1] != '\n') text.push_back('\n');
    }
    std::fprintf(stderr, "%s\n%s\n", box.caption.c_str(), text.c_str());
}

}  // namespace

int default_box_answer(uint32_t style) {
    std::span<const int> buttons = box_buttons(style);
    if (buttons.empty()) return 0;
    size_t index = (style & win::MB_DEFMASK) >> 8;
    return index < buttons.size() ? buttons[index] : buttons[0];
}

int show_message_box(uint32_t owner, std::string_view text, std::string_view caption, uint32_t style) {
    PreservedErrors keep;  // the journal's file work leaves errno and the last error alone
    MessageBoxEntry box{owner, std::string(caption), std::string(text), style, 0};
    std::span<const int> buttons = box_buttons(style);
    BoxState& state = box_state();
    std::optional<int> scripted;
    bool seen = false;
    if (!buttons.empty()) {
        box.answer = default_box_answer(style);
        std::string source;
        {
            std::lock_guard lock(state.mutex);
            if (!state.queued.empty()) {
                scripted = state.queued.front();
                state.queued.pop_front();
                source = std::to_string(*scripted);
            } else if (auto line = take_script_answer("messagebox")) {
                scripted = parse_answer(*line);
                source = *line;
            }
        }
        if (scripted) {
            bool offered = false;
            for (int button : buttons) offered = offered || button == *scripted;
            if (offered)
                box.answer = *scripted;
            else
                std::fprintf(stderr, "message box \"%s\": scripted answer \"%s\" is not one of its buttons; "
                             "the default button answers\n", box.caption.c_str(), source.c_str());
        } else if (std::optional<int> answer = ask_person(box)) {
            box.answer = *answer;
            seen = true;
        }
    }
    // An error box that no person saw would leave the reason for the run's
    // end in the journal alone: standard error gets it too.
    if (!seen && (style & win::MB_ICONMASK) == win::MB_ICONHAND) write_unseen_error_box(box);
    std::lock_guard lock(state.mutex);
    state.journal.push_back(box);
    append_to_journal_file(box);
    return box.answer;
}

std::vector<MessageBoxEntry> message_box_journal() {
    BoxState& state = box_state();
    std::lock_guard lock(state.mutex);
    return state.journal;
}

void clear_message_box_journal() {
    BoxState& state = box_state();
    std::lock_guard lock(state.mutex);
    state.journal.clear();
}

std::vector<MessageBoxEntry> read_box_journal(const fs::path& file) {
    std::ifstream in(file.empty() ? box_journal_file() : file, std::ios::binary);
    std::vector<MessageBoxEntry> boxes;
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string_view> parts;
        std::string_view rest = line;
        for (int i = 0; i < 4; ++i) {
            size_t tab = rest.find('\t');
            if (tab == std::string_view::npos) break;
            parts.push_back(rest.substr(0, tab));
            rest.remove_prefix(tab + 1);
        }
        if (parts.size() != 4) continue;
        MessageBoxEntry box;
        try {
            box.owner = static_cast<uint32_t>(std::stoul(std::string(parts[0]), nullptr, 16));
            box.style = static_cast<uint32_t>(std::stoul(std::string(parts[1]), nullptr, 16));
            box.answer = std::stoi(std::string(parts[2]));
        } catch (const std::exception&) {
            continue;  // not a journal line
        }
        box.caption = unescape_line(parts[3]);
        box.text = unescape_line(rest);
        boxes.push_back(std::move(box));
    }
    return boxes;
}

fs::path box_journal_file() { return home_subdir("journal") / "messagebox.log"; }

fs::path box_script_file() { return script_file("messagebox"); }

void queue_box_answers(std::initializer_list<int> answers) {
    BoxState& state = box_state();
    std::lock_guard lock(state.mutex);
    state.queued.insert(state.queued.end(), answers.begin(), answers.end());
}

void clear_box_answers() {
    BoxState& state = box_state();
    std::lock_guard lock(state.mutex);
    state.queued.clear();
}

}  // namespace qvplat

namespace win {

// A box is shown only for an owner that is a window (or none) and a known
// button set; otherwise nothing is shown and 0 comes back with the reason.
int MessageBoxA(HWND owner, const char* text, const char* caption, UINT style) {
    if (owner && !IsWindow(owner)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    if (qvplat::box_buttons(style).empty()) {
        SetLastError(ERROR_INVALID_MSGBOX_STYLE);
        return 0;
    }
    return qvplat::show_message_box(owner, text ? text : "", caption ? caption : "Error", style);
}

}  // namespace win
