// The trace log QV_DB: the typed interface the run time's modules use.
//
// - Registration (QX_DB): each module owns a TraceControlRecord, fills its
//   name, compile stamp and program code (init_control_record) and registers
//   it on its first call; the record gets its slot in the program-name table
//   and its trace level from the environment (the variable named like the
//   module, replaced by the global "QV"). The environment value also sets the
//   log switch.
// - Event log (QX_DB_LOG): write_line() appends a trace line to EVENT.LOG in
//   the Windows directory when the log switch is on, then blanks it.
// - Message naming (QX_DB_WMSG): name_message() fills a trace line with a
//   window message's name and values.
// - Small helpers that fill the fields of a trace line.
//
// Modules inside the library call these functions, never the extern "C"
// entries (whose item sizes are looked up from the COBOL caller's frame).
// Writing a line never changes the thread's last error or errno.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/common/trace_records.h"

namespace qv::trace {

// ---- registration -------------------------------------------------------

// The compile stamp "HH.MM.SSMMM DD, YYYY" of the given __DATE__ and
// __TIME__ texts ("Jan  2 2026", "13:08:41" -> "13.08.41JAN 02, 2026").
std::string compile_stamp(std::string_view date, std::string_view time);
// The library's own compile stamp (the build time of the trace module).
const std::string& library_stamp();

// Prepares an owner's record before its first registration: flag "Y",
// slot 0, `program` blank-padded, the brackets around `stamp`, level "0",
// `version`, `program_code`, blanks elsewhere.
void init_control_record(TraceControlRecord& record, std::string_view program, std::string_view program_code,
                         std::string_view stamp = library_stamp(), std::string_view version = "0.1.");

// QX_DB: registers `record` (or finds its entry again) and sets its level.
void register_program(TraceControlRecord& record);
// QV_DB: the QX_DB steps once more on the record most recently registered
// (nothing when there has been none).
void register_last_again();

// True for the levels at which the wrappers trace: "2" to "9".
inline bool traces(char level) { return level >= '2' && level <= '9'; }
inline bool traces(const TraceControlRecord& record) { return traces(record.level.bytes[0]); }

// The message box routine of the trace module: shows the box without an
// owner, unless the record most recently passed to QX_DB has level "9".
void show_box(std::string_view text, std::string_view caption, uint32_t style);

// ---- event log ----------------------------------------------------------

// The log switch: level character and switch character ("Y", "y", "F", "f"
// mean on).
struct LogSwitch {
    char level = '0';
    char state = 'N';
};
LogSwitch get_log_switch();
// QX_DB_SET_LOG_SWITCH: sets the switch, starts the log if it is now on, and
// writes the switch line.
void set_log_switch(LogSwitch value);
bool log_on();

// QX_DB_LOG: when the log is on, writes `line` to EVENT.LOG and blanks it;
// otherwise leaves it unchanged.
void write_line(TraceLine& line);

// The event log file (Windows directory / "EVENT.LOG").
std::string event_log_path();

// Forgets the program-name table, the log switch, the line counter and the
// started flag, as at the start of a process (tests only).
void reset_for_testing();

// ---- message naming -----------------------------------------------------

// QX_DB_WMSG: names `message` in `line` (name at 18-37, labels "hW:",
// "Ms:", "wP:", "lP:", "Pn:", display flags 1-4 "H", value fields 1-4 :=
// window, message, wParam, lParam). Returns the message's level character
// when the message is in the table, nothing for "WM_OTHER".
std::optional<char> name_message(TraceLine& line, int32_t window, int32_t message, int32_t wparam, int32_t lparam);

// The wParam a trace line shows for `message` to `window`: 0 for a typed key
// or character of a password edit (ES_PASSWORD), else `wparam`. Every line
// that shows a message's wParam goes through it; the thread's last error is
// left as it was.
int32_t shown_wparam(int32_t window, int32_t message, int32_t wparam);

// ---- filling a trace line -----------------------------------------------

// The value display form: sign and ten digits of the signed value
// (5 -> "+0000000005", -1 -> "-0000000001").
std::array<char, 11> display_form(int32_t value);
// The hexadecimal form of an 11-character value field in the event log:
// " 0000 000Ah" for "+0000000010", the codes of the first four characters
// (" 4142 4344h") for anything that is not a sign and ten digits.
std::array<char, 11> hex_form(const char* field11);

// Value field `field` (1-5) as a span of the line.
char* field_data(TraceLine& line, int field);
size_t field_width(int field);  // 20 for field 1, else 15

// Trace text := `text` blank-padded to 35.
void set_text(TraceLine& line, std::string_view text);
// The first 11 characters of value field `field` := the value display form.
void set_value(TraceLine& line, int field, int32_t value);
// Value field `field` from its start := `text`, cut to the field's width and
// blank-padded to it (a label of the next field in its last three
// characters is overwritten).
void set_value_text(TraceLine& line, int field, std::string_view text);
// The three characters in front of value field `field`: "hW:" at 50-52 for
// field 1, the last three characters of the previous field otherwise.
void set_label(TraceLine& line, int field, std::string_view label);
// The value suffix (129-132), blank-padded to 4.
void set_suffix(TraceLine& line, std::string_view suffix);
// Display flag of `field` (1-5): 'H' shows the field in hexadecimal.
void set_flag(TraceLine& line, int field, char flag);
// Value positions `first` (1-80) onward := `text`, cut at position 80.
void set_positions(TraceLine& line, int first, std::string_view text);
// `text` with each control byte (below 32) as ".": texts that may come from
// outside (a peer's records and items) never split or forge a line of the log.
std::string without_control_bytes(std::string_view text);

// A value of a module's own trace line: a number (shown in hexadecimal when
// `hex` is set) or a text.
struct Value {
    Value(int32_t number, bool hex = false) : number(number), hex(hex) {}
    Value(std::string_view text) : text(text), is_text(true) {}
    Value(const char* text) : text(text), is_text(true) {}
    Value(const std::string& text) : text(text), is_text(true) {}
    int32_t number = 0;
    bool hex = false;
    std::string_view text;
    bool is_text = false;
};
inline Value hex(uint32_t value) { return Value(static_cast<int32_t>(value), true); }
// `line` := blank with `text` and the values in fields 1 to 5 (further
// values are left out).
void compose(TraceLine& line, std::string_view text, std::initializer_list<Value> values);

}  // namespace qv::trace
