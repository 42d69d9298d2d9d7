// The event log EVENT.LOG (QX_DB_LOG, QX_DB_SET_LOG_SWITCH): trace lines
// become numbered 167-character lines in the Windows directory while the log
// switch is on. Each line opens the file for extension, appends and closes
// it again, so that the file is complete whenever the process ends.
//
// On disk each 167-character line ends with a line feed (a line-sequential
// file), so that the log reads as text on this platform.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "qvplat/home.h"
#include "qvplat/last_error.h"
#include "qvplat/message_box.h"
#include "runtime/trace/trace_state.h"

namespace qv::trace {

namespace {

using detail::TraceState;

constexpr size_t kLineSize = 167;
using LogLine = std::array<char, kLineSize>;

bool switch_on(char state) { return state == 'Y' || state == 'y' || state == 'F' || state == 'f'; }

LogLine blank_line(char fill = ' ') {
    LogLine line;
    line.fill(fill);
    return line;
}

void put(LogLine& line, size_t at, std::string_view text) {
    if (!text.empty()) std::memcpy(line.data() + at, text.data(), std::min(text.size(), kLineSize - at));
}

// The log file. The creation mode keeps the log private to the user, and a
// link planted in place of the log is never followed.
constexpr int kCreateMode = 0600;

int open_for_extension(const std::string& path) {
    return ::open(path.c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC);
}
int open_for_output(const std::string& path) {
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, kCreateMode);
}

// The two-character status of a failed open, as the sequential file system
// reports it.
const char* open_status(int error) {
    switch (error) {
        case ENOENT:
        case ENOTDIR: return "35";
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR:
        case ELOOP: return "37";
        default: return "30";
    }
}

void write_raw(int fd, const LogLine& line) {
    char record[kLineSize + 1];
    std::memcpy(record, line.data(), kLineSize);
    record[kLineSize] = '\n';
    // A failed write loses the line; the caller never hears of it.
    ssize_t written = ::write(fd, record, sizeof record);
    (void)written;
}

void put_number(LogLine& line, int number) {
    char digits[8];
    std::snprintf(digits, sizeof digits, "%05d", number);
    std::memcpy(line.data(), digits, 5);
}

void raise_counter(TraceState& s) { s.line_counter = s.line_counter >= 99999 ? 0 : s.line_counter + 1; }

// Writes one numbered line into an open file and raises the counter.
void write_numbered(TraceState& s, int fd, LogLine line) {
    put_number(line, s.line_counter);
    write_raw(fd, line);
    raise_counter(s);
}

// The write routine: open for extension, number, write, close; a line whose
// open fails is lost without a word and takes no number.
void write_line_to_log(TraceState& s, const LogLine& line) {
    int fd = open_for_extension(s.log_path);
    if (fd < 0) return;
    write_numbered(s, fd, line);
    ::close(fd);
}

std::string current_date() {  // MM/DD/YY
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[40];
    std::snprintf(text, sizeof text, "%02d/%02d/%02d", local.tm_mon + 1, local.tm_mday, local.tm_year % 100);
    return text;
}

std::string current_time() {  // HH:MM
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[40];
    std::snprintf(text, sizeof text, "%02d:%02d", local.tm_hour, local.tm_min);
    return text;
}

LogLine header_line(bool appending) {
    LogLine line = blank_line();
    put(line, 5, " Calling |Called  |");
    if (appending) {
        put(line, 24, " Event logging file");
        put(line, 47, current_date());
        put(line, 56, current_time());
        put(line, 61, "|Appending to existing file...");
    } else {
        put(line, 24, " Event log");
        put(line, 45, current_date());
        put(line, 54, current_time());
        put(line, 59, "|Created new file...");
    }
    return line;
}

LogLine identification_line() {
    const std::string& stamp = library_stamp();
    LogLine line = blank_line();
    put(line, 5, " program |routine |");
    put(line, 24, "QV_LOG");
    put(line, 33, "1.1.068");
    put(line, 41, std::string_view(stamp).substr(8, 12));
    put(line, 54, std::string_view(stamp).substr(0, 5));
    put(line, 59, "|(32-bit)");
    return line;
}

LogLine switch_line(std::string_view text) {
    LogLine line = blank_line('-');
    LogLine label = blank_line();
    put(label, 0, text);
    std::memcpy(line.data() + 24, label.data(), 35);
    return line;
}

// Writes banner, header and identification line into the open file and
// closes it.
void start_file(TraceState& s, int fd, bool appending) {
    write_raw(fd, blank_line('*'));
    write_numbered(s, fd, header_line(appending));
    write_numbered(s, fd, identification_line());
    ::close(fd);
}

// The log start: once per process, when the switch is first found on.
// Returns false when the log file could not be opened at all; the current
// call then ends without writing or blanking its line.
bool start_log(TraceState& s) {
    if (s.log_started || !switch_on(s.log_switch.state)) return true;
    s.log_started = true;
    const std::string caption = "Initializing Event Log";
    s.log_path = (qvplat::windows_dir() / "EVENT.LOG").string();
    const char state = s.log_switch.state;
    int fd = -1;
    if (state == 'F' || state == 'f') {
        detail::show_box_locked(s, "Event logging is enabled!\rThe file name and location are:\r" + s.log_path,
                                caption, win::MB_OK | win::MB_ICONINFORMATION);
        fd = open_for_extension(s.log_path);
        if (fd >= 0) {
            detail::show_box_locked(
                s, "The log file already exists; \rdata will be APPENDED to the existing file:\r" + s.log_path,
                caption, win::MB_OK | win::MB_ICONINFORMATION);
            start_file(s, fd, true);
            return true;
        }
    }
    fd = open_for_output(s.log_path);
    if (fd < 0) {
        detail::show_box_locked(s, std::string("Cannot LOG:  OPEN failed on LOG file RC=") + open_status(errno),
                                caption, win::MB_OK | win::MB_ICONEXCLAMATION);
        return false;
    }
    start_file(s, fd, false);
    return true;
}

bool is_display_form(const char* field) {
    if (field[0] != '+' && field[0] != '-') return false;
    for (int i = 1; i < 11; ++i)
        if (field[i] < '0' || field[i] > '9') return false;
    return true;
}

constexpr size_t kFieldOffsets[5] = {53, 73, 88, 103, 118};

}  // namespace

std::array<char, 11> hex_form(const char* field) {
    uint32_t bits = 0;
    if (is_display_form(field)) {
        int64_t magnitude = 0;
        for (int i = 1; i < 11; ++i) magnitude = magnitude * 10 + (field[i] - '0');
        bits = static_cast<uint32_t>(static_cast<uint64_t>(field[0] == '-' ? -magnitude : magnitude));
    } else {
        for (int i = 0; i < 4; ++i) bits = (bits << 8) | static_cast<unsigned char>(field[i]);
    }
    char text[16];
    std::snprintf(text, sizeof text, " %04X %04Xh", bits >> 16, bits & 0xFFFF);
    std::array<char, 11> out;
    std::memcpy(out.data(), text, out.size());
    return out;
}

LogSwitch get_log_switch() {
    detail::TraceState& s = detail::state();
    detail::Locked lock(s);
    return s.log_switch;
}

bool log_on() { return switch_on(get_log_switch().state); }

void set_log_switch(LogSwitch value) {
    qvplat::PreservedErrors keep;
    detail::TraceState& s = detail::state();
    detail::Locked lock(s);
    s.log_switch = value;
    if (!start_log(s)) return;
    // Written even when the log never started in this process: the lines go
    // into an existing EVENT.LOG of the Windows directory.
    if (s.log_path.empty()) s.log_path = (qvplat::windows_dir() / "EVENT.LOG").string();
    if (switch_on(value.state)) {
        write_line_to_log(s, switch_line("Log enabled"));
    } else {
        write_line_to_log(s, switch_line("Log disabled"));
        write_line_to_log(s, blank_line());
        write_line_to_log(s, blank_line());
    }
}

void write_line(TraceLine& line) {
    qvplat::PreservedErrors keep;
    detail::TraceState& s = detail::state();
    detail::Locked lock(s);
    if (!start_log(s)) return;
    if (!switch_on(s.log_switch.state)) return;

    char* t = line.bytes();
    t[17] = '|';
    LogLine out = blank_line();
    out[14] = '|';
    out[23] = '|';
    std::memcpy(out.data() + 139, t + 133, 27);
    std::memcpy(out.data() + 15, t + 9, 8);
    std::memcpy(out.data() + 6, t, 8);
    for (int i = 0; i < 5; ++i) {
        if (t[160 + i] != 'H') continue;
        std::array<char, 11> hex = hex_form(t + kFieldOffsets[i]);
        std::memcpy(t + kFieldOffsets[i], hex.data(), hex.size());
    }
    std::memcpy(out.data() + 24, t + 18, 115);
    // The line comes from callers' and peers' bytes (texts, raw values, a
    // whole line handed to QX_DB_LOG): a line end or other control byte of
    // theirs would split the line or start one of its own, so every control
    // byte is shown as ".".
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20) c = '.';
    write_line_to_log(s, out);
    line.blank();
}

std::string event_log_path() {
    {
        detail::TraceState& s = detail::state();
        detail::Locked lock(s);
        if (!s.log_path.empty()) return s.log_path;
    }
    return (qvplat::windows_dir() / "EVENT.LOG").string();
}

namespace detail {
void reset_event_log_locked(TraceState& s) {
    s.log_started = false;
    s.line_counter = 1;
    s.log_path.clear();
}
}  // namespace detail

}  // namespace qv::trace
