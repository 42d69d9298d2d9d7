// The traced-wrapper engine: per-thread working state with fresh state for
// nested activations, the item view, the wrapper start, the pre-call line,
// the trace-line writer and the one sequence every descriptor runs through.
//
// Invariants:
//  - the thread's last error is never changed between the platform call and
//    the module's capture (trace lines preserve it, see trace.h);
//  - the result item is written on every call that reaches the platform,
//    traced or not;
//  - no item is read or written beyond the size its caller gave.
#include "runtime/syscall/wrapper_engine.h"

#include <algorithm>
#include <memory>
#include <new>

#include "runtime/common/cobol_items.h"
#include "runtime/syscall/error_capture.h"
#include "runtime/trace/trace.h"

namespace qv::wrap {

// ---- working state ---------------------------------------------------------------

LayerState::LayerState(const Module& module) {
    std::memset(&own, ' ', sizeof own);
    own.first_call.set("Y");
    own.slot.set(0);
    own.open_paren.set("(");
    own.close_paren.set(")");
    own.level.set("0");
    own.version.set(module.version);
    // Before any copy the caller copy is low values, with level "0" and the
    // version text in place, so its program name counts as blank.
    std::memset(&caller, 0, sizeof caller);
    caller.level.set("0");
    caller.version.set("0.1.");
    line.blank();
}

namespace {

using detail::ThreadSlots;
using detail::thread_slots;

// A nested activation gets a fresh working state. The slots are plain data
// (no construction guard on the hot path); the owner below frees the kept
// states when the thread ends and is touched only when one is created.

using detail::g_inline_ready;
using qvplat::detail::FirstThread;

void forget_kept_states() {
    ThreadSlots& t = thread_slots();
    for (int index = 0; index < kMaxModules; ++index) {
        if (t.quiet[index]) g_inline_ready[index].store(0, std::memory_order_relaxed);
        delete t.kept[index];
        t.kept[index] = nullptr;
        t.quiet[index] = nullptr;
    }
}

struct KeptStatesOwner {
    ~KeptStatesOwner() { forget_kept_states(); }
};
thread_local KeptStatesOwner t_owner;

// Whether a hot entry's untraced call may run inline on the kept state `st`.
bool is_quiet(const LayerState& st) {
    return st.own.first_call.bytes[0] != 'Y' && !trace::traces(st.own) && !trace::traces(st.caller);
}

// The state the innermost activation of module `index` runs on, or null:
// an engine activation's, else the kept state while a hot entry's inline
// call runs (see g_inline_ready).
LayerState* running_state(const ThreadSlots& t, int index) {
    if (t.current[index]) return t.current[index];
    return t.quiet[index] && g_inline_ready[index].load(std::memory_order_relaxed) == 0 ? t.quiet[index] : nullptr;
}

class Activation {
public:
    explicit Activation(const Module& module) : slots_(&thread_slots()), index_(module.index) {
        ThreadSlots& t = *slots_;
        previous_ = running_state(t, index_);
        if (!previous_) {
            if (!t.kept[index_]) {
                (void)&t_owner;  // frees the kept states at the thread's end
                t.kept[index_] = new (std::nothrow) LayerState(module);
            }
            state_ = t.kept[index_];
        } else {
            fresh_.reset(new (std::nothrow) LayerState(module));
            state_ = fresh_.get();
        }
        if (!state_) return;
        // No inline call while the outermost activation runs.
        if (!previous_ && t.quiet[index_]) g_inline_ready[index_].store(0, std::memory_order_relaxed);
        saved_current_ = t.current[index_];
        t.current[index_] = state_;
    }
    ~Activation() {
        if (!state_) return;
        ThreadSlots& t = *slots_;
        t.current[index_] = saved_current_;
        if (previous_) return;
        // The outermost activation on the kept state ends: only the first
        // thread runs hot calls inline.
        if (!FirstThread::is_first()) return;
        t.quiet[index_] = is_quiet(*state_) ? state_ : nullptr;
        g_inline_ready[index_].store(t.quiet[index_] ? FirstThread::thread_pointer() : 0, std::memory_order_relaxed);
    }
    Activation(const Activation&) = delete;
    Activation& operator=(const Activation&) = delete;

    // Null when no working state could be had: the no-instance return.
    LayerState* state() const { return state_; }

private:
    ThreadSlots* slots_;
    int index_;
    LayerState* previous_ = nullptr;       // the state of the activation this one is nested in
    LayerState* saved_current_ = nullptr;  // `current` as it was
    LayerState* state_ = nullptr;
    std::unique_ptr<LayerState> fresh_;
};

bool caller_name_given(const TraceControlRecord& record) {
    // The name counts when its first character other than a blank sorts
    // above the blank (low values do not).
    for (char ch : record.program.bytes) {
        if (ch != ' ') return static_cast<unsigned char>(ch) > ' ';
    }
    return false;
}

// Only called when the module registers now or traces (the usual untraced
// call needs neither).
void wrapper_start(Call& c) {
    LayerState& st = c.state;
    if (st.own.first_call.bytes[0] == 'Y') register_module(c);
    if (!trace::traces(st.own)) return;
    st.line.blank();
    if (c.wrapper.has_record() && c.items.present(1)) {
        std::memcpy(&st.caller, c.items.addr(1), std::min(sizeof st.caller, c.items.size(1)));
    }
}

bool judge(const Call& c) {
    const int32_t r = c.result;
    if (c.overflowed) return true;
    switch (c.wrapper.fail) {
    case FailTest::Never: return false;
    case FailTest::Zero: return r == 0;
    case FailTest::MinusOne: return r == -1;
    case FailTest::ZeroOrMinusOne: return r == 0 || r == -1;
    case FailTest::NonZero: return r != 0;
    case FailTest::Negative: return r < 0;
    case FailTest::BelowOne: return r < 1;
    case FailTest::Below32: return r < 32;
    case FailTest::Custom: return c.wrapper.failed && c.wrapper.failed(c);
    }
    return false;
}

void failure_path(Call& c) {
    const Wrapper& w = c.wrapper;
    switch (w.capture) {
    case Capture::Never:
        if (c.tracing && w.bad.text) {
            c.fill(w.bad);
            c.write();
        }
        return;
    case Capture::CommonDialog:
        c.fill(w.bad);
        decode_common_dialog_error(c, w.dialog_error ? w.dialog_error() : 0);
        return;
    case Capture::WhenTracing:
    case Capture::Always:
        // Untraced, no line can be written: the capture only keeps the error.
        if (c.tracing || c.caller_traces()) c.fill(w.bad);
        if (w.fail_line == FailLine::Own) c.write();
        c.capture();
        return;
    }
}

bool uses_before(const Line& line) {
    for (const Value& v : line.values) {
        if (v.src == Src::Before) return true;
    }
    return false;
}

[[gnu::always_inline]] inline int run(const Wrapper& w, Role role, Items& items) {
    Activation activation(*w.module);
    LayerState* st = activation.state();
    if (!st) return 0;  // no-instance return: nothing touched
    Call c(w, role, *st, items);
    if (w.body) return w.body(c);

    const bool traced_role = role == Role::Traced;
    if (traced_role && (st->own.first_call.bytes[0] == 'Y' || trace::traces(st->own))) wrapper_start(c);
    c.tracing = trace::traces(st->own);
    if (c.tracing && traced_role) {
        if (w.pre_text) c.pre_call(w.pre_text);
        for (const Line& arg : w.args) {
            if (!arg.text) continue;
            c.fill(arg);
            c.write();
        }
    }
    const bool judged = c.tracing || w.capture == Capture::Always;
    if (judged && (uses_before(w.ok) || uses_before(w.bad))) {
        for (int k = 1; k <= items.count(); ++k) c.before[k] = items.i32(k);
        c.has_before = true;
    }
    if (w.before) w.before(c);
    c.result = w.call ? w.call(c) : 0;
    const int last = items.count();
    if (w.result == ResultMode::Item) items.set_i32(last, c.result);
    else if (w.result == ResultMode::Item16) items.set_i16(last, static_cast<int16_t>(c.result));

    if (judged) {
        c.failure = judge(c);
        if (c.failure) {
            failure_path(c);
        } else if (c.tracing && w.ok.text) {
            c.fill(w.ok);
            c.write();
        }
    }
    if (w.after) w.after(c);
    return w.result == ResultMode::Returned ? c.result : 0;
}

// The item view of an entry's pointers, a twin's items renumbered to its
// traced namesake's.
[[gnu::always_inline]] inline Items items_of(const Wrapper& w, Role role, void* const* given, int n) {
    return Items(w.items, given, n, (role == Role::Twin && w.has_record()) ? 1 : 0);
}

}  // namespace

// ---- items ----------------------------------------------------------------------

std::string_view Items::raw(int k, size_t max, size_t offset) const {
    if (!present(k) || offset >= size(k)) return {};
    return {static_cast<const char*>(addr(k)) + offset, std::min(max, size(k) - offset)};
}

std::string_view Items::text(int k, size_t max, size_t offset) const {
    std::string_view bytes = raw(k, max, offset);
    if (bytes.empty()) return bytes;  // an omitted item has no storage to search
    const void* nul = std::memchr(bytes.data(), 0, bytes.size());
    return nul ? bytes.substr(0, static_cast<size_t>(static_cast<const char*>(nul) - bytes.data())) : bytes;
}

// ---- building lines --------------------------------------------------------------

void Call::set_text(std::string_view text) { trace::set_text(state.line, text); }

void Call::set_number(int field, int32_t value, char flag) {
    trace::set_value(state.line, field, value);
    trace::set_flag(state.line, field, flag);
}

void Call::set_positions(int first, std::string_view text) { trace::set_positions(state.line, first, text); }

void Call::set_flag(int field, char flag) { trace::set_flag(state.line, field, flag); }

namespace {

// The value field (1-5) holding value position `position` (1-80): field 1
// spans positions 1-20, each further field 15.
int field_of_position(int position) { return position <= 20 ? 1 : 2 + (position - 21) / 15; }

}  // namespace

void Call::set_text_flag(int position, char flag) {
    if (flag != ' ' && position >= 1 && position <= 80) set_flag(field_of_position(position), flag);
}

void Call::fill(const Line& spec) {
    if (spec.text) set_text(spec.text);
    for (const Value& v : spec.values) {
        switch (v.src) {
        case Src::None: break;
        case Src::Number: set_number(v.at, items.i32(v.item), v.flag); break;
        case Src::Number16: set_number(v.at, items.i16(v.item), v.flag); break;
        case Src::Word16: set_number(v.at, static_cast<uint16_t>(items.i16(v.item)), v.flag); break;
        case Src::Result: set_number(v.at, result, v.flag); break;
        case Src::Before: set_number(v.at, has_before && v.item <= kMaxItems ? before[v.item] : items.i32(v.item), v.flag); break;
        case Src::Field32: set_number(v.at, items.i32_at(v.item, v.offset), v.flag); break;
        case Src::Field16: set_number(v.at, items.i16_at(v.item, v.offset), v.flag); break;
        case Src::FieldU8: set_number(v.at, items.byte(v.item, v.offset), v.flag); break;
        case Src::Text:
            set_positions(v.at, trace::without_control_bytes(items.text(v.item, v.width, v.offset)));
            set_text_flag(v.at, v.flag);
            break;
        case Src::Raw:
            set_positions(v.at, items.raw(v.item, v.width, v.offset));
            set_text_flag(v.at, v.flag);
            break;
        case Src::Masked: set_positions(v.at, trace::without_control_bytes(items.raw(v.item, v.width, v.offset))); break;
        case Src::Literal:
            set_positions(v.at, v.literal);
            set_text_flag(v.at, v.flag);
            break;
        case Src::Label: trace::set_label(state.line, v.at, v.literal); break;
        }
    }
}

void Call::write() {
    LayerState& st = state;
    if (!trace::traces(st.caller) && !trace::traces(st.own)) return;
    TraceLine& line = st.line;
    std::memcpy(line.tail.bytes, st.own.tail(), TraceControlRecord::kTailSize);
    line.gap2.set(" ");
    line.called.set(st.own.program.view());
    if (caller_name_given(st.caller)) line.calling.set(st.caller.program.view());
    else line.calling.fill(' ');
    trace::write_line(line);
}

void Call::pre_call(std::string_view text) {
    set_text(text);
    if (state.line.text.bytes[0] == ' ') return;
    set_flag(1, ' ');
    state.line.field1.set("Pre-Call");
    write();
}

void Call::fatal(std::string_view routine, std::string_view text) { fatal_error_box(state, routine, text); }

// ---- registration and the main entry ---------------------------------------------

void register_module(Call& c) {
    const Module& module = *c.wrapper.module;
    LayerState& st = c.state;
    st.own.program.set(module.program);
    st.own.stamp.set(module.stamp ? std::string_view(module.stamp) : std::string_view(trace::library_stamp()));
    st.own.program_code.set(module.code);
    trace::register_program(st.own);
    st.line.blank();
}

int module_main_entry(Call& c) {
    if (c.state.own.first_call.bytes[0] != 'Y') return 0;
    register_module(c);
    c.set_text("Program started");
    c.write();
    return 0;
}

// ---- entry paths --------------------------------------------------------------------

int invoke(const Wrapper& w, Role role, void* const* given, int n) {
    Items items = items_of(w, role, given, n);
    return run(w, role, items);
}

int invoke_from_cobol(const Wrapper& w, Role role, void* const* given, int n, const char* symbol) {
    Items items = items_of(w, role, given, n);
    if (const int passed = cobol_item_count(); passed >= 0) {
        // The exact-count rule: the entry demands its own number of items.
        if (passed != n) qv::end_run_on_item_count(symbol, passed, n);
        const int shift = items.count() - n;
        for (int g = 1; g <= n; ++g) {
            if (!given[g - 1]) continue;
            if (const size_t size = cobol_item_size(g, given[g - 1]); size > 0) items.set_size(g + shift, size);
        }
    }
    return run(w, role, items);
}

int invoke_sized(const Wrapper& w, Role role, void* const* given, int n, ItemSizes sizes) {
    Items items = items_of(w, role, given, n);
    for (const ItemSize& s : sizes) items.set_size(s.item, s.size);
    return run(w, role, items);
}

LayerState* active_state(const Module& module) { return running_state(thread_slots(), module.index); }

namespace {
// Constant-initialised, so rows may link themselves in from any library
// constructor.
constinit const EntryRow* g_entry_rows = nullptr;
}  // namespace

const EntryRow* entry_rows() { return g_entry_rows; }

EntryRowLink::EntryRowLink(EntryRow& row) {
    row.next = g_entry_rows;
    g_entry_rows = &row;
}

void reset_thread_state_for_testing() { forget_kept_states(); }

}  // namespace qv::wrap
