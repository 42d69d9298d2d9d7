// The trace module's working state, shared by its registration, event log
// and entry files. One state for the whole process, behind one lock: the
// run time's threads may register and write lines at the same time.
#pragma once

#include <array>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "runtime/common/trace_records.h"
#include "runtime/trace/trace.h"

namespace qv::trace::detail {

// An entry of the program-name table (the registered name, the version
// text, program code, compile date and time of the first registration, and
// the level it got).
struct ProgramEntry {
    std::string name;  // 8 characters, blank-padded
    std::array<char, 4> version{};
    std::array<char, 3> program_code{};
    std::array<char, 12> date{};
    std::array<char, 5> time{};
    char level = '0';
};

inline constexpr int kProgramTableSize = 100;

struct TraceState {
    std::mutex mutex;

    // Program-name table: entries 1..count live at index 0..count-1.
    std::array<ProgramEntry, kProgramTableSize> programs;
    int count = 0;
    // A copy of the record most recently passed to QX_DB, as QX_DB left it
    // (the caller's storage may be gone by the time it is needed again).
    std::optional<TraceControlRecord> last_record;

    // Boxes asked for while the lock was held, shown once it is let go (see
    // Locked).
    struct Box {
        std::string text, caption;
        uint32_t style;
    };
    std::vector<Box> boxes;

    LogSwitch log_switch;
    bool log_started = false;
    int line_counter = 1;      // 00001..99999, then 00000
    std::string log_path;      // fixed at the log start
};

TraceState& state();

// The trace lock, held for one entry's work. The boxes that the work asked
// for are shown after the lock is let go: a box at the real display runs a
// modal loop on this thread, whose window procedures trace, and another
// thread's lines must not wait for a person reading a box.
class Locked {
public:
    explicit Locked(TraceState& s);
    ~Locked();
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;

private:
    TraceState& s_;
};

// The trace module's message box routine: the box is queued and shown when
// the lock is let go (nothing at level "9"). All three need the lock held.
void show_box_locked(TraceState& s, std::string_view text, std::string_view caption, uint32_t style);
void reset_registration_locked(TraceState& s);
void reset_event_log_locked(TraceState& s);

}  // namespace qv::trace::detail
