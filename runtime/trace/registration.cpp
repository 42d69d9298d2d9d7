// Trace registration (QX_DB, QV_DB): the program-name table of the modules
// that trace, their levels from the environment and the log switch that the
// environment value carries; the trace module's message box routine.
#include <cctype>
#include <cstring>

#include "qvplat/environment.h"
#include "qvplat/last_error.h"
#include "qvplat/message_box.h"
#include "runtime/trace/trace_state.h"

namespace qv::trace {

namespace detail {

TraceState& state() {
    static TraceState s;
    return s;
}

Locked::Locked(TraceState& s) : s_(s) { s_.mutex.lock(); }

Locked::~Locked() {
    std::vector<TraceState::Box> boxes;
    boxes.swap(s_.boxes);
    s_.mutex.unlock();
    for (const TraceState::Box& box : boxes) qvplat::show_message_box(0, box.text, box.caption, box.style);
}

void show_box_locked(TraceState& s, std::string_view text, std::string_view caption, uint32_t style) {
    if (s.last_record && s.last_record->level.bytes[0] == '9') return;
    s.boxes.push_back({std::string(text), std::string(caption), style});
}

void reset_registration_locked(TraceState& s) {
    s.programs = {};
    s.count = 0;
    s.last_record.reset();
    s.log_switch = LogSwitch{};
}

}  // namespace detail

namespace {

using detail::ProgramEntry;
using detail::TraceState;

// The name a record registers under: "QV_" + two digits + "P" + two more
// characters shares one entry with the last two blanked, so that all window
// procedure records of one module ("QV_20P00", "QV_20P01") find the same
// entry.
std::string registered_name(const TraceControlRecord& record) {
    std::string name(record.program.view());
    auto digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
    if (name.compare(0, 3, "QV_") == 0 && digit(name[3]) && digit(name[4]) && name[5] == 'P') {
        name[6] = ' ';
        name[7] = ' ';
    }
    return name;
}

// A tracing variable read into a 121-character field; it counts as set when
// its first non-blank character sorts above the blank. Gives the first two
// characters of the field.
std::optional<std::array<char, 2>> tracing_variable(std::string_view name) {
    auto value = qvplat::get_env(name);
    if (!value) return std::nullopt;
    std::string field = value->substr(0, 121);
    field.resize(121, ' ');
    size_t first = field.find_first_not_of(' ');
    if (first == std::string::npos || static_cast<unsigned char>(field[first]) <= ' ') return std::nullopt;
    return std::array<char, 2>{field[0], field[1]};
}

// Level and log switch from a set variable.
void take_level(TraceControlRecord& record, LogSwitch& log_switch, std::array<char, 2> value) {
    record.level.bytes[0] = value[0];
    log_switch.level = value[0];
    log_switch.state = (value[1] == 'F' || value[1] == 'f') ? value[1] : ' ';
}

template <size_t N>
void copy_to(std::array<char, N>& out, const char* from) {
    std::memcpy(out.data(), from, N);
}

void register_locked(TraceState& s, TraceControlRecord& record) {
    std::string name = registered_name(record);

    // A record that knows its entry only fetches the entry's level, whatever
    // name the entry bears (a record that names another program's entry takes
    // that program's level). A slot that no registration has handed out yet
    // reads no unused entry: such a record is registered as any other.
    int slot = record.slot.get();
    if (slot >= 1 && slot <= 99 && slot <= s.count) {
        record.level.bytes[0] = s.programs[static_cast<size_t>(slot - 1)].level;
        return;
    }

    // A fresh working state of a module registered before finds its entry
    // by name and keeps its first-call flag.
    for (int n = 1; n <= s.count; ++n) {
        const ProgramEntry& entry = s.programs[static_cast<size_t>(n - 1)];
        if (entry.name != name) continue;
        record.slot.set(static_cast<int16_t>(n));
        record.level.bytes[0] = entry.level;
        if (entry.level != '0') {
            std::memcpy(record.date_copy.bytes, entry.date.data(), entry.date.size());
            std::memcpy(record.time_copy.bytes, entry.time.data(), entry.time.size());
        }
        return;
    }

    if (s.count >= detail::kProgramTableSize) {
        detail::show_box_locked(s, "Program name table limit exceeded!\rOver 100 program entries.",
                                "QV_DB Fatal error  ", win::MB_OK | win::MB_ICONSTOP);
        return;
    }

    int n = ++s.count;
    record.slot.set(static_cast<int16_t>(n));
    record.first_call.bytes[0] = 'N';

    if (auto value = tracing_variable(record.program.trimmed()))
        take_level(record, s.log_switch, *value);
    else
        record.level.bytes[0] = '0';

    ProgramEntry& entry = s.programs[static_cast<size_t>(n - 1)];
    entry.name = name;
    copy_to(entry.version, record.version.bytes);
    copy_to(entry.program_code, record.program_code.bytes);
    copy_to(entry.date, record.stamp.bytes + 8);
    copy_to(entry.time, record.stamp.bytes);
    std::memcpy(record.date_copy.bytes, entry.date.data(), entry.date.size());
    std::memcpy(record.time_copy.bytes, entry.time.data(), entry.time.size());

    if (auto global = tracing_variable("QV")) take_level(record, s.log_switch, *global);

    entry.level = record.level.bytes[0];
}

}  // namespace

std::string compile_stamp(std::string_view date, std::string_view time) {
    // __DATE__ is "Mmm dd yyyy" with a blank-padded day, __TIME__ "hh:mm:ss".
    std::string stamp;
    if (time.size() >= 8) {
        stamp.append(time.substr(0, 2)).append(".").append(time.substr(3, 2)).append(".").append(time.substr(6, 2));
    } else {
        stamp = "00.00.00";
    }
    std::string month = date.size() >= 3 ? std::string(date.substr(0, 3)) : std::string("JAN");
    for (char& c : month) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    std::string day = date.size() >= 6 ? std::string(date.substr(4, 2)) : std::string("01");
    if (day[0] == ' ') day[0] = '0';
    std::string year = date.size() >= 11 ? std::string(date.substr(7, 4)) : std::string("2000");
    stamp += month + " " + day + ", " + year;
    return stamp;
}

const std::string& library_stamp() {
    static const std::string stamp = compile_stamp(__DATE__, __TIME__);
    return stamp;
}

void init_control_record(TraceControlRecord& record, std::string_view program, std::string_view program_code,
                         std::string_view stamp, std::string_view version) {
    std::memset(&record, ' ', sizeof record);
    record.first_call.set("Y");
    record.slot.set(0);
    record.program.set(program);
    record.open_paren.set("(");
    record.stamp.set(stamp);
    record.close_paren.set(")");
    record.level.set("0");
    record.version.set(version);
    record.program_code.set(program_code);
}

void register_program(TraceControlRecord& record) {
    qvplat::PreservedErrors keep;
    detail::TraceState& s = detail::state();
    detail::Locked lock(s);
    s.last_record = record;
    register_locked(s, record);
    s.last_record = record;
}

void register_last_again() {
    qvplat::PreservedErrors keep;
    detail::TraceState& s = detail::state();
    detail::Locked lock(s);
    if (!s.last_record) return;
    TraceControlRecord record = *s.last_record;
    register_locked(s, record);
    s.last_record = record;
}

void show_box(std::string_view text, std::string_view caption, uint32_t style) {
    qvplat::PreservedErrors keep;
    detail::TraceState& s = detail::state();
    detail::Locked lock(s);
    detail::show_box_locked(s, text, caption, style);
}

void reset_for_testing() {
    detail::TraceState& s = detail::state();
    detail::Locked lock(s);
    detail::reset_registration_locked(s);
    detail::reset_event_log_locked(s);
}

}  // namespace qv::trace
