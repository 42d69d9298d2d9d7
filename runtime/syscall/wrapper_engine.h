// The traced-wrapper engine: one interpreter that runs every traced wrapper
// of a wrapper module (QV_API, and the socket wrapper module QX_WSAT) from a
// descriptor, and the macros that generate the exported entries.
//
// A wrapper is DATA: its items, the platform call as a small function, what
// is stored where, the failure test, when a failure is captured, the trace
// texts and the value fields of its lines. The engine takes every entry
// through the same framing:
//
//   wrapper start (register the module on its first call; when the module
//   traces, blank the trace line and copy the caller's trace control record)
//   -> pre-call line -> argument lines -> `before` hook -> the platform call
//   -> result into the last item -> (not tracing and capture only when
//   tracing: done) -> failure test -> failure line and capture, or success
//   line -> `after` hook.
//
// Twin entries (QK_ + the same name) run the same descriptor without the
// trace control record: no wrapper start, no pre-call or argument line; the
// outcome lines and the capture follow the module's own level.
//
// ---- Adding a wrapper: one descriptor and one row -------------------------
//
//   // runtime/syscall/<family>.cpp
//   #include "runtime/syscall/wrapper_engine.h"
//   namespace {
//   using namespace qv::wrap;
//   constexpr Wrapper kCloseHandle{
//       .name = "QX_CLOSEHANDLE",
//       .items = {item::record(), item::number(), item::result()},
//       .pre_text = "CloseHandle",
//       .call = [](Call& c) { return win::CloseHandle(c.items.u32(2)); },
//       .fail = FailTest::Zero,                  // result 0 is a failure
//       .capture = Capture::WhenTracing,         // error path only when tracing
//       .ok = {"CloseHandle            (Handle/RC)", {val::number(1, 2), val::result(2)}},
//       .bad = {">CloseHandle           (Handle/RC)", {val::number(1, 2), val::result(2)}},
//   };
//   }  // namespace
//
//   #define QV_FILE_ENTRIES(X) X(QX_CLOSEHANDLE, 3, EXPORT, kCloseHandle, Traced)  // one X(...) per row
//   QV_FILE_ENTRIES(QV_DEFINE_ENTRY)        // at global scope, in the .cpp
//
//   // and in the family's header, for the run time's own modules:
//   QV_FILE_ENTRIES(QV_DECLARE_ENTRY)       // declares qv::entry::QX_CLOSEHANDLE
//
// A row is (symbol, number of items of this entry, EXPORT or LOCAL,
// descriptor, Traced or Twin). A twin names the same descriptor as its
// traced namesake, with one item fewer. A hyphen of an entry name becomes
// "__" in the symbol (QX_IUNKNOWN--RELEASEINTERFACE ->
// QX_IUNKNOWN____RELEASEINTERFACE); give the spelled name in `.name`.
// The row's item count is checked against the descriptor at compile time.
//
// Each row yields these functions with exactly N pointer parameters:
//   - extern "C" SYMBOL: the entry applications call. It enforces the
//     exact-count rule against the COBOL caller (a wrong count ends the run)
//     and bounds every read of an item by the size the COBOL caller gave.
//   - qv::entry::SYMBOL: the typed form for the run time's own modules; it
//     skips the COBOL checks (their count would be the outer COBOL call's).
//     Modules of the library must call this form, never the extern "C" one.
//     Its items are bounded by the descriptor's declared sizes; where a
//     module hands a buffer of another size, it calls the sized form
//     qv::entry::sized::SYMBOL({{item, size}, ...}, items...) instead, so
//     that the entry reads and writes the whole buffer and no more.
//
// Items are numbered as the traced entry numbers them: item 1 is the trace
// control record, item N the result (a wrapper without a record numbers its
// items from its first argument). A twin's items are renumbered to its
// namesake's (its first item is item 2; item 1 reads as absent), so one
// descriptor serves both.
//
// Irregular members use the hooks: `before` (checks, item adjustments before
// the call; may end the run through Call::fatal), `after` (extra lines after
// the outcome), `failed` (a failure test of its own), or `body`, which
// replaces the whole sequence after the activation (entries of the module's
// own such as QV_API). Hooks build lines with the Call helpers below.
//
// Working state: one per thread and module, kept from call to call; an
// entry of a module called while another entry of the same module runs on
// the thread (a window procedure reached inside a platform call) runs on a
// fresh state that is dropped when it returns.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string_view>

#include "qvplat/first_thread.h"
#include "runtime/common/export.h"
#include "runtime/common/trace_records.h"
#include "runtime/trace/trace.h"

namespace qv::wrap {

inline constexpr int kMaxItems = 16;
inline constexpr int kMaxModules = 4;

class Call;

// ---- modules ---------------------------------------------------------------

// The identity of a wrapper module: its trace control record's contents and
// what it does when a wrapper's platform call fails.
struct Module {
    const char* program;     // trace name, e.g. "QV_API"; also the variable that sets its level
    const char* code;        // program code, three digits
    const char* stamp;       // fixed 20-character compile stamp, or null for the library's build stamp
    const char* version;     // version text, four characters
    int index;               // 0 .. kMaxModules-1: selects the module's per-thread working state
    // The module's failure capture, performed after the failure text and
    // values are in the trace line (QV_API: the last-error capture).
    void (*capture)(Call& call);
};

// QV_API's failure capture: the last-error capture (error_capture.h).
void last_error_capture(Call& call);

// The wrapper module QV_API (program code "859"); a constant, so that its
// entries' inline path knows the module's working-state slot.
inline constexpr Module kApiModule{
    .program = "QV_API",
    .code = "859",
    .stamp = nullptr,
    .version = "0.1.",
    .index = 0,
    .capture = last_error_capture,
};

// ---- the module's working state ------------------------------------------

struct LayerState {
    TraceControlRecord own;      // the module's own record
    TraceControlRecord caller;   // copy of the caller's record (item 1 of the last traced call)
    TraceLine line;              // the line being built
    // Kept error code and text: what QK_GET_RC_INFO hands out (last-error
    // capture and common-dialog decoder). The text is NUL-ended.
    int32_t kept_code = 0;
    char kept_text[1024] = {};
    // Kept last-error code: what QX_GETLASTERROR returns (last-error capture
    // only; the socket module keeps its stored socket error code here).
    int32_t kept_last_error = 0;
    // Kept message level: the level of the last message QX_DISPATCHMESSAGE
    // found in the message-name table (blank before the first).
    char kept_message_level = ' ';

    explicit LayerState(const Module& module);
};

// ---- items -----------------------------------------------------------------

enum class Kind : uint8_t {
    Unused,
    Record,      // the caller's trace control record (item 1, 60 bytes)
    Number,      // 4-byte signed integer, native order
    Short,       // 2-byte signed integer, native order
    Area,        // text, buffer or record passed by address; size = declared length (0: not bounded)
    Result,      // the 4-byte result item
    ShortResult, // a 2-byte result item
};

struct ItemSpec {
    Kind kind = Kind::Unused;
    int32_t size = 0;
};

namespace item {
constexpr ItemSpec record() { return {Kind::Record, 60}; }
constexpr ItemSpec number() { return {Kind::Number, 4}; }
constexpr ItemSpec number16() { return {Kind::Short, 2}; }
constexpr ItemSpec area(int32_t declared = 0) { return {Kind::Area, declared}; }
constexpr ItemSpec result() { return {Kind::Result, 4}; }
constexpr ItemSpec result16() { return {Kind::ShortResult, 2}; }
}  // namespace item

// The caller's items of one call, numbered from 1. A null address is an
// omitted item: it reads as 0 or empty and takes no writes. Every read and
// write stays within the item's size: the size the COBOL caller gave, else
// the declared size, else (declared 0 from a typed caller) unbounded.
//
// The view copies nothing: it reads the entry's own pointer array and the
// descriptor's declared sizes; only sizes given by a COBOL caller (or cut
// later) are stored.
class Items {
public:
    static constexpr size_t kUnbounded = SIZE_MAX / 4;

    // `given`: the entry's n pointers; `shift` 1 numbers them from item 2
    // (a twin without the record).
    Items(const ItemSpec* declared, void* const* given, int n, int shift)
        : given_(given), declared_(declared), count_(n + shift < kMaxItems ? n + shift : kMaxItems), shift_(shift) {}

    void* addr(int k) const { return valid(k) && k > shift_ ? given_[k - 1 - shift_] : nullptr; }
    bool present(int k) const { return addr(k) != nullptr; }
    size_t size(int k) const { return present(k) ? bound(k) : 0; }
    int count() const { return count_; }

    // Item k holds `size` bytes (the COBOL caller's size).
    void set_size(int k, size_t size) {
        if (!valid(k)) return;
        given_size_[k] = size;
        sized_ |= 1u << k;
    }
    // Item k shows no more than `n` bytes from now on.
    void limit(int k, size_t n) {
        if (valid(k)) set_size(k, std::min(bound(k), n));
    }

    int32_t i32(int k) const { return number_at<int32_t>(k, 0); }
    uint32_t u32(int k) const { return static_cast<uint32_t>(i32(k)); }
    int16_t i16(int k) const { return number_at<int16_t>(k, 0); }
    uint8_t byte(int k, size_t offset = 0) const { return number_at<uint8_t>(k, offset); }
    // A 4- or 2-byte number at `offset` inside an area item (0 beyond it).
    int32_t i32_at(int k, size_t offset) const { return number_at<int32_t>(k, offset); }
    int16_t i16_at(int k, size_t offset) const { return number_at<int16_t>(k, offset); }
    void set_i32(int k, int32_t value) const { set_number_at(k, 0, value); }
    void set_i16(int k, int16_t value) const { set_number_at(k, 0, value); }
    void set_i32_at(int k, size_t offset, int32_t value) const { set_number_at(k, offset, value); }
    // The bytes of item k from `offset` before the first NUL, at most `max`.
    std::string_view text(int k, size_t max, size_t offset = 0) const;
    // Up to `max` bytes of item k from `offset`, as stored (NULs kept).
    std::string_view raw(int k, size_t max, size_t offset = 0) const;
    // Item k as a byte area of at most `want` bytes (fewer when the item is smaller).
    unsigned char* bytes(int k, size_t want, size_t* got) const {
        void* at = addr(k);
        *got = at ? std::min(want, bound(k)) : 0;
        return static_cast<unsigned char*>(at);
    }

private:
    bool valid(int k) const { return k >= 1 && k <= count_; }
    // The size of a valid item k, whether present or not.
    size_t bound(int k) const {
        if (sized_ & (1u << k)) return given_size_[k];
        const int32_t declared = declared_[k - 1].size;
        return declared > 0 ? static_cast<size_t>(declared) : kUnbounded;
    }

    // Numbers are copied whole when the item holds them (the usual case),
    // else only the bytes the item has.
    template <typename T>
    T number_at(int k, size_t offset) const {
        T value = 0;
        const char* at = static_cast<const char*>(addr(k));
        if (!at) return value;
        const size_t size = bound(k);
        if (offset >= size) return value;
        if (size - offset >= sizeof value) std::memcpy(&value, at + offset, sizeof value);
        else std::memcpy(&value, at + offset, size - offset);
        return value;
    }
    template <typename T>
    void set_number_at(int k, size_t offset, T value) const {
        char* at = static_cast<char*>(addr(k));
        if (!at) return;
        const size_t size = bound(k);
        if (offset >= size) return;
        if (size - offset >= sizeof value) std::memcpy(at + offset, &value, sizeof value);
        else std::memcpy(at + offset, &value, size - offset);
    }

    void* const* given_;
    const ItemSpec* declared_;
    int count_;
    int shift_;
    uint32_t sized_ = 0;                   // bit k: given_size_[k] holds item k's size
    size_t given_size_[kMaxItems + 1];     // read only where `sized_` says
};

// ---- value fields of a line ------------------------------------------------

enum class Src : uint8_t {
    None,
    Number,     // item value (4 bytes) in the value display form
    Number16,   // item value (2 bytes)
    Word16,     // item value (2 bytes), unsigned
    Result,     // the platform call's result
    Before,     // item value (4 bytes) as it was before the call
    Field32,    // 4-byte number at `offset` of an area item
    Field16,    // 2-byte number at `offset` of an area item
    FieldU8,    // unsigned byte at `offset` of an area item, as a number
    Text,       // text of an item up to its NUL, at most `width`, at value position `at` (control bytes as ".")
    Raw,        // `width` bytes of an item as stored, at value position `at`
    Masked,     // as Raw, each control byte (below 32) shown as "." (bytes from a peer)
    Literal,    // `literal` at value position `at`
    Label,      // `literal` (3 characters) as the label in front of value field `at`
};

struct Value {
    Src src = Src::None;
    uint8_t at = 0;        // value field 1-5 (numbers, labels) or value position 1-80 (texts)
    uint8_t item = 0;      // item number
    uint16_t offset = 0;   // byte offset inside the item
    uint16_t width = 0;    // characters (texts, raw bytes)
    char flag = ' ';       // display flag of the field ('H': hexadecimal in the event log); for texts,
                           // of the field holding value position `at` (a blank flag leaves it as it is)
    const char* literal = nullptr;
};

namespace val {
constexpr Value number(int field, int item, char flag = ' ') {
    return {Src::Number, uint8_t(field), uint8_t(item), 0, 0, flag, nullptr};
}
constexpr Value hex(int field, int item) { return number(field, item, 'H'); }
constexpr Value number16(int field, int item, char flag = ' ') {
    return {Src::Number16, uint8_t(field), uint8_t(item), 0, 0, flag, nullptr};
}
constexpr Value word16(int field, int item, char flag = ' ') {
    return {Src::Word16, uint8_t(field), uint8_t(item), 0, 0, flag, nullptr};
}
constexpr Value result(int field, char flag = ' ') { return {Src::Result, uint8_t(field), 0, 0, 0, flag, nullptr}; }
constexpr Value before(int field, int item, char flag = ' ') {
    return {Src::Before, uint8_t(field), uint8_t(item), 0, 0, flag, nullptr};
}
constexpr Value field32(int field, int item, int offset, char flag = ' ') {
    return {Src::Field32, uint8_t(field), uint8_t(item), uint16_t(offset), 0, flag, nullptr};
}
constexpr Value field16(int field, int item, int offset, char flag = ' ') {
    return {Src::Field16, uint8_t(field), uint8_t(item), uint16_t(offset), 0, flag, nullptr};
}
constexpr Value byte(int field, int item, int offset, char flag = ' ') {
    return {Src::FieldU8, uint8_t(field), uint8_t(item), uint16_t(offset), 0, flag, nullptr};
}
constexpr Value text(int position, int item, int width, int offset = 0, char flag = ' ') {
    return {Src::Text, uint8_t(position), uint8_t(item), uint16_t(offset), uint16_t(width), flag, nullptr};
}
constexpr Value raw(int position, int item, int width, int offset = 0, char flag = ' ') {
    return {Src::Raw, uint8_t(position), uint8_t(item), uint16_t(offset), uint16_t(width), flag, nullptr};
}
// Bytes that came from outside (a peer): control bytes become ".", so that
// no CR or LF of theirs splits a line of the log.
constexpr Value masked(int position, int item, int width, int offset = 0) {
    return {Src::Masked, uint8_t(position), uint8_t(item), uint16_t(offset), uint16_t(width), ' ', nullptr};
}
// Raw bytes shown in hexadecimal (the field holding `position` is flagged).
constexpr Value raw_hex(int position, int item, int width, int offset = 0) {
    return raw(position, item, width, offset, 'H');
}
constexpr Value literal(int position, const char* text, char flag = ' ') {
    return {Src::Literal, uint8_t(position), 0, 0, 0, flag, text};
}
constexpr Value label(int field, const char* text) { return {Src::Label, uint8_t(field), 0, 0, 0, ' ', text}; }
// The value suffix at positions 77-80 ("(Rc)").
constexpr Value suffix(const char* text) { return literal(77, text); }
}  // namespace val

// One trace line: its trace text (35 characters, blank-padded; null: no
// line) and its values.
struct Line {
    const char* text = nullptr;
    Value values[8] = {};
};

// ---- descriptors -------------------------------------------------------------

enum class Role : uint8_t { Traced, Twin };

enum class ResultMode : uint8_t {
    Item,      // the last item (4 bytes) receives the result
    Item16,    // the last item (2 bytes) receives the result
    None,      // no result item: the call writes through its items
    Returned,  // no result item: the entry returns the result (HRESULT entries)
};

enum class FailTest : uint8_t {
    Never,           // no failure: the success line whatever the result
    Zero,            // result 0
    MinusOne,        // result -1
    ZeroOrMinusOne,  // result 0 or -1
    NonZero,         // result other than 0 (error codes, HRESULTs)
    Negative,        // result below 0
    BelowOne,        // result below 1
    Below32,         // result below 32 (program start)
    Custom,          // Wrapper::failed decides
};

enum class Capture : uint8_t {
    WhenTracing,   // failure line and the module's capture only when the module traces
    Always,        // the capture at every level (lines as the levels allow)
    Never,         // failure line only (when tracing), no capture
    CommonDialog,  // the common-dialog error decoder (when tracing)
};

enum class FailLine : uint8_t {
    ByCapture,  // the module's capture writes the failure line (when it has values / the caller traces)
    Own,        // the failure line is written first, then the capture (socket "own failure line" path)
};

struct Wrapper {
    const char* name = nullptr;              // entry name as spelled, e.g. "QX_CLOSEHANDLE"
    // What the entry does, for the entry reference, when it wraps no platform
    // function; "{k}" stands for the number of the traced entry's item k.
    const char* summary = nullptr;
    const Module* module = &kApiModule;
    ItemSpec items[kMaxItems] = {};          // items of the traced entry, item 1 first
    const char* pre_text = nullptr;          // pre-call text (null: no pre-call line)
    Line args[2] = {};                       // argument lines before the call, when tracing
    int32_t (*call)(Call&) = nullptr;        // the platform call; returns its result
    ResultMode result = ResultMode::Item;
    FailTest fail = FailTest::Zero;
    bool (*failed)(const Call&) = nullptr;   // FailTest::Custom
    Capture capture = Capture::WhenTracing;
    FailLine fail_line = FailLine::ByCapture;
    Line ok = {};                            // success line
    Line bad = {};                           // failure line
    void (*before)(Call&) = nullptr;         // before the platform call (both roles)
    void (*after)(Call&) = nullptr;          // after the outcome lines (both roles, every level)
    int (*body)(Call&) = nullptr;            // replaces the sequence after the activation
    int32_t (*dialog_error)() = nullptr;     // Capture::CommonDialog: the extended error code
    // The message loop's entries: an untraced call of the typed form runs
    // inline in the entry (the same steps, no frame of the engine's own).
    // Their `after` hook must act only when the caller's or the module's
    // level traces: the inline call runs only when neither does.
    bool hot = false;
    // A hot descriptor's call on a typed caller's items as given (item 1
    // first, no sizes: numbers and the result 4 bytes, areas whole); the
    // inline call uses it instead of `call`, with no item view to build. It
    // runs on the first thread only (qvplat/first_thread.h).
    int32_t (*typed_call)(void* const* items) = nullptr;
    // A hot descriptor's usual case that runs no procedure and reaches no
    // entry, tried before `typed_call` without the activation around it:
    // true when it was done, its result stored in the result item; else
    // false with nothing done. The first thread only.
    bool (*quick_call)(void* const* items) = nullptr;

    constexpr int item_count() const {
        int n = 0;
        while (n < kMaxItems && items[n].kind != Kind::Unused) ++n;
        return n;
    }
    constexpr bool has_record() const { return items[0].kind == Kind::Record; }
};

// The number of items of the entry in `role` (a twin has no record).
constexpr int entry_arity(const Wrapper& w, Role role) {
    return w.item_count() - (role == Role::Twin && w.has_record() ? 1 : 0);
}

// ---- one call in progress ------------------------------------------------------

class Call {
public:
    Call(const Wrapper& w, Role role, LayerState& state, Items& items)
        : wrapper(w), role(role), state(state), items(items) {}

    const Wrapper& wrapper;
    const Role role;
    LayerState& state;
    Items& items;
    int32_t result = 0;
    bool tracing = false;  // the module's own level is "2" to "9"
    bool failure = false;  // the failure test found a failure (valid in `after`)
    // Set by the call: its result did not fit the caller's item, although
    // it fits the room the caller states; judged a failure whatever the test.
    bool overflowed = false;
    int32_t before[kMaxItems + 1];  // item values before the call (Src::Before; taken only for lines that show them)
    bool has_before = false;        // `before` holds the values (else Src::Before reads the item as it is)

    TraceLine& line() { return state.line; }
    bool caller_traces() const { return trace::traces(state.caller); }

    // Line building.
    void set_text(std::string_view text);
    void set_number(int field, int32_t value, char flag = ' ');
    void set_positions(int first, std::string_view text);  // value positions 1-80
    void set_flag(int field, char flag);
    // A text value's display flag onto the field holding value position
    // `position`; a blank flag changes nothing.
    void set_text_flag(int position, char flag);
    void fill(const Line& line);  // the line's text (when not null) and values
    // The trace-line writer: hands the line to the trace log when the
    // caller's or the module's level is "2" to "9".
    void write();
    // The pre-call line with `text` as trace text.
    void pre_call(std::string_view text);
    // The module's capture of the failure now in the trace line.
    void capture() { wrapper.module->capture(*this); }
    // The fatal error box with the routine name and the error text; ends the run.
    [[noreturn]] void fatal(std::string_view routine, std::string_view text);
};

// ---- running an entry -----------------------------------------------------------

// The typed path: items[0 .. n-1] are the entry's items in order.
int invoke(const Wrapper& w, Role role, void* const* items, int n);
// The exported path: the same, after the exact-count rule and with the item
// sizes the COBOL caller gave. `symbol` names the entry in a count error.
int invoke_from_cobol(const Wrapper& w, Role role, void* const* items, int n, const char* symbol);

// The size of a buffer the run time hands as item `item` (numbered as the
// entry numbers its items), in place of the descriptor's declared size.
struct ItemSize {
    int item;
    size_t size;
};
using ItemSizes = std::initializer_list<ItemSize>;
// The typed path with the real sizes of the caller's buffers: what the
// library's own modules use where a buffer differs from the declared size.
int invoke_sized(const Wrapper& w, Role role, void* const* items, int n, ItemSizes sizes);

namespace detail {
// One thread's working states: the outermost activation of each module keeps
// its state from call to call (`kept`); `current` is the innermost engine
// activation's, null while none runs. `quiet` (the first thread only) is the
// kept state while a hot entry's untraced call may run inline on it (the
// module registered, and neither its own level nor that of the caller of
// its last traced call traces), else null; it is worked out again each time
// the outermost activation on the kept state ends, the only time those
// records change.
struct ThreadSlots {
    LayerState* kept[kMaxModules];
    LayerState* current[kMaxModules];
    LayerState* quiet[kMaxModules];
};
// The calling thread's slots (the first thread's without a thread-local
// lookup).
inline ThreadSlots& thread_slots() { return qvplat::FirstThreadLocal<ThreadSlots>::get(); }

// Per module: the first thread's thread pointer while a hot entry's call may
// run inline there (its `quiet` set and no activation on the kept state
// running), else 0. One comparison with the caller's thread pointer tells
// the first thread, the quiet module and no activation at once: other
// threads never match. The inline call stores 0 while it runs (entries
// reached inside it go the engine's way, on fresh states) and the thread
// pointer back afterwards; the engine stores 0 while its outermost
// activation runs and works it out again as that ends. So on the first
// thread an activation on the kept state runs while `current` names one, or
// while `quiet` is set and this word is 0.
[[gnu::visibility("hidden")]] inline constinit std::atomic<uintptr_t> g_inline_ready[kMaxModules]{};
}  // namespace detail

namespace detail {
// The engine's path for a typed call, out of line so that the hot entries'
// inline path keeps a small frame: the items go into an array here.
template <const Wrapper& W, Role R, typename... Given>
[[gnu::noinline]] int invoke_given(Given... given) {
    void* const items[] = {nullptr, given...};
    return invoke(W, R, items + 1, static_cast<int>(sizeof...(Given)));
}

// A hot descriptor's untraced call on the typed path other than the direct
// typed call: the item view and the call state built, `before`, the call and
// the result item (no `after`: it acts only when a level traces).
template <const Wrapper& W, Role R, typename... Given>
[[gnu::noinline]] int32_t call_hot(LayerState& st, Given... given) {
    void* const items_given[] = {nullptr, given...};
    const int n = static_cast<int>(sizeof...(Given));
    Items items(W.items, items_given + 1, n, R == Role::Twin && W.has_record() ? 1 : 0);
    Call c(W, R, st, items);
    if constexpr (W.before != nullptr) W.before(c);
    c.result = W.call(c);
    if constexpr (W.result == ResultMode::Item) items.set_i32(items.count(), c.result);
    else if constexpr (W.result == ResultMode::Item16) items.set_i16(items.count(), static_cast<int16_t>(c.result));
    return c.result;
}

// The last of the given items.
template <typename... Given>
inline void* last_of(Given... given) {
    void* const items[] = {given...};
    return items[sizeof...(Given) - 1];
}

// True when no item is omitted (null), tested at once: user-space
// addresses lie below 2^47, so only a null item has its predecessor's top
// bit set.
template <typename... Given>
[[gnu::always_inline]] inline bool none_omitted(Given... given) {
    return static_cast<intptr_t>(((reinterpret_cast<uintptr_t>(given) - 1) | ...)) >= 0;
}

// A hot descriptor's inline call, with g_inline_ready (`ready`) found to
// hold the caller's thread pointer: `before`, the call and the result item,
// the same steps as the engine's, as an activation on the kept state
// (entries reached inside it run on fresh states, and the kept records stay
// as they are).
template <const Wrapper& W, Role R, typename... Given>
[[gnu::always_inline]] inline int32_t run_inline(std::atomic<uintptr_t>& ready, Given... given) {
    ready.store(0, std::memory_order_relaxed);
    int32_t result = 0;
    // The direct typed call where the items need no view.
    if constexpr (W.typed_call != nullptr && W.before == nullptr && R == Role::Traced &&
                  W.result == ResultMode::Item && W.items[W.item_count() - 1].size == 4) {
        void* const items[] = {given...};
        result = W.typed_call(items);
        if (void* at = last_of(given...)) std::memcpy(at, &result, sizeof result);
    } else {
        LayerState& st = *qvplat::FirstThreadLocal<ThreadSlots>::first().quiet[W.module->index];
        result = call_hot<W, R>(st, given...);
    }
    ready.store(qvplat::detail::FirstThread::thread_pointer_again(), std::memory_order_relaxed);
    return result;
}

// run_inline() out of line, after a quick call found its case not there:
// the quick call's own path then keeps no value across a call. (A quick
// call's descriptor returns its result in the result item.)
template <const Wrapper& W, Role R, typename... Given>
[[gnu::noinline]] int run_inline_after_quick(Given... given) {
    run_inline<W, R>(g_inline_ready[W.module->index], given...);
    return 0;
}
}  // namespace detail

// The typed path of the entry of W in role R. A hot descriptor's call that
// takes no line and no capture (the first thread, the module quiet and no
// activation running, see g_inline_ready; a failure captured only when
// tracing) runs here (detail::run_inline). Every other call, and every call
// on a thread other than the first (see qvplat/first_thread.h), goes
// through the engine. The descriptor's quick call, which reaches no entry,
// needs no activation and comes first.
template <const Wrapper& W, Role R, typename... Given>
inline int invoke_typed(Given... given) {
    if constexpr (W.hot && W.body == nullptr && W.call != nullptr && W.capture != Capture::Always &&
                  sizeof...(Given) > 0) {
        std::atomic<uintptr_t>& ready = detail::g_inline_ready[W.module->index];
        if (ready.load(std::memory_order_relaxed) == qvplat::detail::FirstThread::thread_pointer()) [[likely]] {
            if constexpr (W.quick_call != nullptr) {
                static_assert(W.typed_call != nullptr && W.before == nullptr && R == Role::Traced &&
                                  W.result == ResultMode::Item && W.items[W.item_count() - 1].size == 4,
                              "a quick call needs the direct typed call");
                void* const items[] = {given...};
                if (W.quick_call(items)) [[likely]]
                    return 0;
                return detail::run_inline_after_quick<W, R>(given...);
            } else {
                const int32_t result = detail::run_inline<W, R>(ready, given...);
                return W.result == ResultMode::Returned ? result : 0;
            }
        }
    }
    return detail::invoke_given<W, R>(given...);
}

// Registers the module of `call` (its own record gets the module's name,
// stamp and program code, then QX_DB) and blanks the trace line; what the
// wrapper start does while the own record's first-call flag is "Y".
void register_module(Call& call);
// A module's main entry (QV_API, QX_WSAT): the first call of an activation
// registers the module and writes "Program started" (when a level traces);
// every later call does nothing. Use as a descriptor's `body`.
int module_main_entry(Call& call);

// The working state that the current (innermost) activation of `module` uses
// on this thread, or null when no entry of the module is running.
LayerState* active_state(const Module& module);

// Forgets this thread's kept working states of every module, as at the start
// of a thread (tests only).
void reset_thread_state_for_testing();

// ---- the rows, for the generated entry reference --------------------------------

// One row of an entry list, linked into the list of every row when the
// library is loaded (runtime/reference/ writes the entry reference from it).
struct EntryRow {
    const char* symbol;
    int items;
    bool exported;
    const Wrapper* wrapper;
    Role role;
    const EntryRow* next = nullptr;
};
// The rows of every entry defined with QV_DEFINE_ENTRY, in no set order.
const EntryRow* entry_rows();
struct EntryRowLink {
    explicit EntryRowLink(EntryRow& row);
};

}  // namespace qv::wrap

// ---- generated entries -------------------------------------------------------------

#define QV_ITEM_PARAMS_0 void
#define QV_ITEM_PARAMS_1 void* i1
#define QV_ITEM_PARAMS_2 QV_ITEM_PARAMS_1, void* i2
#define QV_ITEM_PARAMS_3 QV_ITEM_PARAMS_2, void* i3
#define QV_ITEM_PARAMS_4 QV_ITEM_PARAMS_3, void* i4
#define QV_ITEM_PARAMS_5 QV_ITEM_PARAMS_4, void* i5
#define QV_ITEM_PARAMS_6 QV_ITEM_PARAMS_5, void* i6
#define QV_ITEM_PARAMS_7 QV_ITEM_PARAMS_6, void* i7
#define QV_ITEM_PARAMS_8 QV_ITEM_PARAMS_7, void* i8
#define QV_ITEM_PARAMS_9 QV_ITEM_PARAMS_8, void* i9
#define QV_ITEM_PARAMS_10 QV_ITEM_PARAMS_9, void* i10
#define QV_ITEM_PARAMS_11 QV_ITEM_PARAMS_10, void* i11
#define QV_ITEM_PARAMS_12 QV_ITEM_PARAMS_11, void* i12
#define QV_ITEM_PARAMS_13 QV_ITEM_PARAMS_12, void* i13
#define QV_ITEM_PARAMS_14 QV_ITEM_PARAMS_13, void* i14
#define QV_ITEM_PARAMS_15 QV_ITEM_PARAMS_14, void* i15
#define QV_ITEM_PARAMS_16 QV_ITEM_PARAMS_15, void* i16

#define QV_ITEM_ARGS_0
#define QV_ITEM_ARGS_1 i1
#define QV_ITEM_ARGS_2 QV_ITEM_ARGS_1, i2
#define QV_ITEM_ARGS_3 QV_ITEM_ARGS_2, i3
#define QV_ITEM_ARGS_4 QV_ITEM_ARGS_3, i4
#define QV_ITEM_ARGS_5 QV_ITEM_ARGS_4, i5
#define QV_ITEM_ARGS_6 QV_ITEM_ARGS_5, i6
#define QV_ITEM_ARGS_7 QV_ITEM_ARGS_6, i7
#define QV_ITEM_ARGS_8 QV_ITEM_ARGS_7, i8
#define QV_ITEM_ARGS_9 QV_ITEM_ARGS_8, i9
#define QV_ITEM_ARGS_10 QV_ITEM_ARGS_9, i10
#define QV_ITEM_ARGS_11 QV_ITEM_ARGS_10, i11
#define QV_ITEM_ARGS_12 QV_ITEM_ARGS_11, i12
#define QV_ITEM_ARGS_13 QV_ITEM_ARGS_12, i13
#define QV_ITEM_ARGS_14 QV_ITEM_ARGS_13, i14
#define QV_ITEM_ARGS_15 QV_ITEM_ARGS_14, i15
#define QV_ITEM_ARGS_16 QV_ITEM_ARGS_15, i16

#define QV_SIZED_PARAMS_0 ::qv::wrap::ItemSizes sizes
#define QV_SIZED_PARAMS_1 QV_SIZED_PARAMS_0, QV_ITEM_PARAMS_1
#define QV_SIZED_PARAMS_2 QV_SIZED_PARAMS_0, QV_ITEM_PARAMS_2
#define QV_SIZED_PARAMS_3 QV_SIZED_PARAMS_0, QV_ITEM_PARAMS_3
#define QV_SIZED_PARAMS_4 QV_SIZED_PARAMS_0, QV_ITEM_PARAMS_4
#define QV_SIZED_PARAMS_5 QV_SIZED_PARAMS_0, QV_ITEM_PARAMS_5
#define QV_SIZED_PARAMS_6 QV_SIZED_PARAMS_0, QV_ITEM_PARAMS_6
#define QV_SIZED_PARAMS_7 QV_SIZED_PARAMS_0, QV_ITEM_PARAMS_7
#define QV_SIZED_PARAMS_8 QV_SIZED_PARAMS_0, QV_ITEM_PARAMS_8
#define QV_SIZED_PARAMS_9 QV_SIZED_PARAMS_0, QV_ITEM_PARAMS_9
#define QV_SIZED_PARAMS_10 QV_SIZED_PARAMS_0, QV_ITEM_PARAMS_10
#define QV_SIZED_PARAMS_11 QV_SIZED_PARAMS_0, QV_ITEM_PARAMS_11
#define QV_SIZED_PARAMS_12 QV_SIZED_PARAMS_0, QV_ITEM_PARAMS_12
#define QV_SIZED_PARAMS_13 QV_SIZED_PARAMS_0, QV_ITEM_PARAMS_13
#define QV_SIZED_PARAMS_14 QV_SIZED_PARAMS_0, QV_ITEM_PARAMS_14
#define QV_SIZED_PARAMS_15 QV_SIZED_PARAMS_0, QV_ITEM_PARAMS_15
#define QV_SIZED_PARAMS_16 QV_SIZED_PARAMS_0, QV_ITEM_PARAMS_16

#define QV_ENTRY_VIS_EXPORT QV_EXPORT
#define QV_ENTRY_VIS_LOCAL
#define QV_ENTRY_EXPORTED_EXPORT true
#define QV_ENTRY_EXPORTED_LOCAL false

// Declares the typed form qv::entry::SYMBOL of a row (in a family header),
// and its sized form qv::entry::sized::SYMBOL, which takes the real sizes of
// the buffers it hands before the items.
#define QV_DECLARE_ENTRY(SYMBOL, N, VIS, DESC, ROLE) \
    namespace qv::entry {                            \
    int SYMBOL(QV_ITEM_PARAMS_##N);                  \
    namespace sized {                                \
    int SYMBOL(QV_SIZED_PARAMS_##N);                 \
    }                                                \
    }

// Defines the typed form and the extern "C" entry of a row (in the family's
// .cpp, at global scope), and links the row into entry_rows() for the
// generated entry reference (runtime/reference/).
#define QV_DEFINE_ENTRY(SYMBOL, N, VIS, DESC, ROLE)                                                       \
    static_assert(::qv::wrap::entry_arity(DESC, ::qv::wrap::Role::ROLE) == (N),                           \
                  #SYMBOL ": the row's item count differs from its descriptor");                          \
    namespace qv::entry {                                                                                 \
    int SYMBOL(QV_ITEM_PARAMS_##N) {                                                                      \
        return ::qv::wrap::invoke_typed<DESC, ::qv::wrap::Role::ROLE>(QV_ITEM_ARGS_##N);                  \
    }                                                                                                     \
    namespace sized {                                                                                     \
    int SYMBOL(QV_SIZED_PARAMS_##N) {                                                                     \
        void* const items_[] = {nullptr, QV_ITEM_ARGS_##N};                                               \
        return ::qv::wrap::invoke_sized(DESC, ::qv::wrap::Role::ROLE, items_ + 1, N, sizes);              \
    }                                                                                                     \
    }                                                                                                     \
    }                                                                                                     \
    extern "C" QV_ENTRY_VIS_##VIS int SYMBOL(QV_ITEM_PARAMS_##N) {                                        \
        void* const items_[] = {nullptr, QV_ITEM_ARGS_##N};                                               \
        return ::qv::wrap::invoke_from_cobol(DESC, ::qv::wrap::Role::ROLE, items_ + 1, N, #SYMBOL);       \
    }                                                                                                     \
    namespace qv::entry_row {                                                                             \
    static ::qv::wrap::EntryRow SYMBOL{#SYMBOL, N, QV_ENTRY_EXPORTED_##VIS, &DESC, ::qv::wrap::Role::ROLE}; \
    static const ::qv::wrap::EntryRowLink SYMBOL##_link{SYMBOL};                                          \
    }
