// The Windows function service QVWAPI: numbered Windows functions run for
// applications (QVWAPI, QK_WINAPI) and for the run time's modules
// (QX_WINAPI), locally or forwarded to the display side of a remote session.
//
// Each function is a descriptor in one table (function_table.cpp: code,
// name, forwarding kind, length-table entries, the counts it takes from the
// caller, its body); one body of steps runs them all (service.cpp): entry
// (marker copy, return code 1, message of spaces), preparation, the checks of
// the caller's items and counts, forwarding in role "S" through the installed
// forwarder (QV32_API of the remote session), the display user's permission
// in role "C", the function's body, and the endings.
//
// Items are bounded by what the caller gave: a COBOL caller's item sizes, a
// typed caller's spans. A record laid over an item that is shorter than the
// record is a zero-filled working copy whose bytes within the item go back
// when the call ends, so nothing is read or written past an item.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "qvplat/record.h"
#include "runtime/common/api_control_block.h"
#include "runtime/common/trace_records.h"
#include "runtime/trace/trace.h"

namespace qv::wm {
struct GlobalArea;
}

namespace qv::winfunc {

// How a function behaves on the application side of a remote session.
enum class Forwarding : uint8_t {
    Never,   // always runs where it is called
    Marker,  // forwarded unless the caller set the execute-here marker
    Role,    // always forwarded
};

// How a function's call ends.
enum class Ending : uint8_t {
    Common,  // return code 0: the wrapper layer's captured failure; else status 0, message NULs
    Own,     // the function set return code, status and message itself
};

inline constexpr size_t kUnknownSize = SIZE_MAX / 4;
inline constexpr int32_t kExecuteHere = -989'898'987;

// One item of a call: its address and the bytes the caller gave
// (kUnknownSize when the caller did not say).
struct Item {
    void* data = nullptr;
    size_t size = kUnknownSize;
};

// Items 2 to 7 of a call, numbered 2 to 7.
class FunctionItems {
public:
    FunctionItems() = default;
    FunctionItems(const FunctionItems&) = delete;
    FunctionItems& operator=(const FunctionItems&) = delete;

    void set(int k, Item item);
    bool present(int k) const;
    size_t size(int k) const;
    // Item k as `want` bytes (a working copy when the item is shorter), or
    // empty when the caller left the item out.
    std::span<unsigned char> area(int k, size_t want);
    template <typename T>
    T* record(int k) {
        std::span<unsigned char> a = area(k, sizeof(T));
        return a.empty() ? nullptr : reinterpret_cast<T*>(a.data());
    }
    // The item as the caller gave it, at most `max` bytes.
    std::span<unsigned char> given(int k, size_t max) const;
    // Copies the working copies back into the items (their bytes only).
    void write_back();

private:
    Item item_[8];
    std::vector<std::pair<int, std::vector<unsigned char>>> copies_;
};

// A count that the caller gives in one item for the bytes of another.
struct CountRule {
    int8_t count_item = 0;    // 0: none
    uint16_t offset = 0;      // of the 32-bit native count in its item
    int8_t counted_item = 0;  // the item whose bytes it counts
};

struct Call;

struct Function {
    int16_t code;
    const char* name;
    Forwarding forwarding;
    int32_t lengths[6];       // length-table entries of items 2-7; kCounted: the first count rule's count
    uint8_t needs;            // items 2 .. needs + 1 must be there
    CountRule counts[2];
    Ending (*body)(Call& call);
};
inline constexpr int32_t kCounted = -1;

// The descriptor of a function code, or null for a code the service does not run.
const Function* find_function(int16_t code);

// ---- forwarding -----------------------------------------------------------

// What QV32_API sends for a forwarded call: the length table ("W0", seven
// big-endian words: the bytes of each item that travel) and the items
// ("WP" the control block, "WA" to "WF" items 2 to 7), whose answered bytes
// it writes back into the same spans.
struct ForwardedCall {
    BeI32 lengths[7];
    std::span<unsigned char> items[7];
};

enum class ForwardOutcome : uint8_t { Answered, SessionDown, Failed };

// QV32_API's side of forwarding, installed by the remote session.
class Forwarder {
public:
    virtual ~Forwarder() = default;
    // The most bytes one item may carry (a record of the session's frames).
    virtual size_t item_limit() const { return 524'273; }
    virtual ForwardOutcome forward(ForwardedCall& call) = 0;
};

// Installs the forwarder (null: none; a forward then reports the session down).
void set_forwarder(Forwarder* forwarder);

// ---- one call -------------------------------------------------------------

struct Call {
    ApiControlBlock& block;
    FunctionItems& items;
    const Function& function;
    TraceControlRecord& record;   // the module's trace control record, item 1 of every wrapper
    wm::GlobalArea* global;       // null before QX_WINAPI_INIT
    bool marker;                  // the execute-here marker was passed

    char role() const;            // "L", "S" or "C"
    // Fetches the file `name` of the other side of the session into the
    // cache folder; returns the local copy's path (empty when none came).
    std::string fetch(const std::string& name) const;
    // A file of this machine that the function names: in role "C" it becomes
    // the path the remote policy allows (remote_file_path); false when there
    // is none (return code 0 and a message, status 0: the call is refused).
    bool own_file(std::string& name) const;
};

// ---- shared steps ---------------------------------------------------------

// The text trim: the field in a 1,024-character work field (spaces after a
// shorter field); trailing spaces and NULs from the 1,023rd character back to
// the 2nd end it; the first character is never looked at. A text cut at the
// 1,023rd byte ends before a UTF-8 character that the cut would split.
struct TrimmedText {
    std::string text;   // up to its first NUL
    size_t length = 0;  // with its NUL
};
TrimmedText text_trim(std::span<const unsigned char> field);
template <size_t N>
TrimmedText text_trim(const Text<N>& field) {
    return text_trim(std::span<const unsigned char>(reinterpret_cast<const unsigned char*>(field.bytes), N));
}

// In place: from the last byte back to `first` (0-based), bytes for which
// `drop` holds become NUL, until the first other byte. Returns the length left.
size_t tail_trim(std::span<unsigned char> field, size_t first, bool (*drop)(unsigned char));
bool blank_or_control(unsigned char c);  // code 32 or below

// A text as an item of at least `room` bytes: the text, then NULs (the
// wrappers read, and end padded names, within their declared item sizes).
std::string text_item(std::string_view text, size_t room = 1024);

// Return code 0 and `message` (blank-padded); the status is left as it is.
Ending refuse(ApiControlBlock& block, std::string_view message);
void set_message(ApiControlBlock& block, std::string_view message, char pad = ' ');

// The platform's error `error` as the call's failure: the status takes the
// code, the message its system text (blank-padded).
void platform_failure(ApiControlBlock& block, uint32_t error);

// The COM result table: the status takes the HRESULT; a known HRESULT sets
// the return code and the message. True when the HRESULT was known.
bool com_result(ApiControlBlock& block, uint32_t hresult);

// Writes a trace line (text and values: numbers in the value display form)
// when the module's level is 1 to 9.
void trace_line(TraceControlRecord& record, std::string_view text, std::initializer_list<trace::Value> values);

// The setting of the waits for a network peer: QVWAPI_NET_TIMEOUT in
// seconds, else `fallback`.
int wait_seconds(int fallback);

// Forgets this thread's service state (tests only).
void reset_thread_state_for_testing();

// The display side's own request, made while it lives on this thread: the
// window manager opening the help the person at the display asked for. The
// limits the display user set for a remote application's functions do not
// apply to it; a function that the application side forwarded never runs
// under one.
class DisplaySideOwnRequest {
public:
    DisplaySideOwnRequest();
    ~DisplaySideOwnRequest();
    DisplaySideOwnRequest(const DisplaySideOwnRequest&) = delete;
    DisplaySideOwnRequest& operator=(const DisplaySideOwnRequest&) = delete;

private:
    bool outer_;
};

// The typed form of the service's body: items 2 to 7 as given.
void run_service(ApiControlBlock& block, const Item (&items)[6]);

// ---- the functions (one file per group) -----------------------------------

Ending append_menu_function(Call& call);        // 1 (programs.cpp)
Ending copy_file_function(Call& call);          // 3 (files.cpp)
Ending create_directory_function(Call& call);   // 4
Ending copy_local_function(Call& call);         // 1012
Ending ini_read_function(Call& call);           // 5 (ini.cpp)
Ending ini_write_function(Call& call);          // 6
Ending ini_write_section_function(Call& call);  // 7
Ending os_version_function(Call& call);         // 58 (system_info.cpp)
Ending windows_directory_function(Call& call);  // 67
Ending special_folder_function(Call& call);     // 126
Ending open_printer_function(Call& call);       // 130 (spooler.cpp)
Ending start_document_function(Call& call);     // 131
Ending start_page_function(Call& call);         // 132
Ending write_printer_function(Call& call);      // 133
Ending end_page_function(Call& call);           // 134
Ending end_document_function(Call& call);       // 135
Ending close_printer_function(Call& call);      // 136
Ending print_file_raw_function(Call& call);     // 1014 (print_file.cpp)
Ending screen_print_function(Call& call);       // 1015 (screen_print.cpp)
Ending get_environment_function(Call& call);    // 137
Ending set_environment_function(Call& call);    // 138
Ending computer_name_function(Call& call);      // 139
Ending user_name_function(Call& call);          // 140
Ending printer_list_function(Call& call);       // 8 (printer_list.cpp)
Ending open_file_dialog_function(Call& call);   // 53 (dialogs.cpp)
Ending save_file_dialog_function(Call& call);   // 57
Ending print_dialog_function(Call& call);       // 127 (print_dialog.cpp)
Ending font_dialog_function(Call& call);        // 128
Ending colour_dialog_function(Call& call);      // 129
Ending message_box_function(Call& call);        // 80 (message_box.cpp)
Ending run_program_function(Call& call);        // 124 (programs.cpp)
Ending play_sound_function(Call& call);         // 125
Ending clipboard_put_function(Call& call);     // 1001 (clipboard.cpp)
Ending clipboard_get_function(Call& call);     // 1002
Ending clipboard_test_function(Call& call);    // 1003
Ending registry_function(Call& call);           // 1004-1007, 1104-1107 (registry.cpp)
Ending open_document_function(Call& call);      // 1008 (open_document.cpp)
Ending send_mail_function(Call& call);          // 1009 (mail.cpp)
Ending http_get_function(Call& call);           // 1011 (http.cpp)
Ending browse_folder_function(Call& call);      // 1010 (shell_functions.cpp)
Ending create_shortcut_function(Call& call);    // 1013

}  // namespace qv::winfunc

namespace qv::entry {
// QX_WINAPI: the counted call of the window manager and the edit masks.
int QX_WINAPI(void* block, void* item2, void* item3, void* item4, void* item5, void* item6, void* item7);
// QX_WINAPI_INIT: the window manager's global area, once at its start.
int QX_WINAPI_INIT(void* global_area);
}  // namespace qv::entry
