// The body every call of the Windows function service runs, and its table
// of functions.
#include "runtime/winfunc/service.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "runtime/common/winfunc_records.h"
#include "runtime/syscall/api.h"
#include "runtime/trace/trace.h"

namespace qv::winfunc {

namespace {

constexpr Function kFunctions[] = {
    {80, "FUNC-MESSAGE-BOX", Forwarding::Role, {sizeof(MessageBoxRecord), 1, 1, 1, 1, 1}, message_box_function},
    {1008, "FUNC-OPEN-DOCUMENT", Forwarding::Marker, {4, 100, 20, 1024, 1530, 4}, open_document_function},
};

// The module's state, kept per calling thread: its trace registration and
// the four bytes of the control block as the caller passed them (the
// execute-here marker is tested on them once sessions forward).
struct ServiceState {
    TraceControlRecord record;
    unsigned char incoming_return_code[4] = {};
    bool registered = false;
};

ServiceState fresh_state() {
    ServiceState fresh;
    trace::init_control_record(fresh.record, "QVWAPI", "699", "13.06.39JAN 12, 2006");
    return fresh;
}

ServiceState& state() {
    thread_local ServiceState s = fresh_state();
    return s;
}

void prepare(ServiceState& s) {
    if (s.registered) return;
    trace::register_program(s.record);
    s.registered = true;
}

void common_end(ApiControlBlock& block) {
    if (block.return_code.get() == 0) {
        qv::entry::QK_GET_RC_INFO(&block);
        return;
    }
    block.status.set(0);
    block.message.fill('\0');
}

}  // namespace

std::span<unsigned char> FunctionItems::area(int k, size_t want) const {
    if (k < 2 || k > 7 || item[k] == nullptr) return {};
    return {static_cast<unsigned char*>(item[k]), want};
}

void reset_thread_state_for_testing() { state() = fresh_state(); }

const Function* find_function(int16_t code) {
    auto found = std::find_if(std::begin(kFunctions), std::end(kFunctions),
                              [code](const Function& f) { return f.code == code; });
    return found == std::end(kFunctions) ? nullptr : found;
}

}  // namespace qv::winfunc

namespace qv::entry {

int QX_WINAPI(void* block_item, void* item2, void* item3, void* item4, void* item5, void* item6, void* item7) {
    using namespace qv::winfunc;
    if (block_item == nullptr) return 0;
    auto& block = record_at<ApiControlBlock>(block_item);
    ServiceState& s = state();
    std::memcpy(s.incoming_return_code, block.return_code.bytes, sizeof s.incoming_return_code);
    block.return_code.set(1);
    block.message.fill(' ');

    Ending ending = Ending::Common;
    if (const Function* function = find_function(block.function_code.get())) {
        prepare(s);
        FunctionItems items;
        void* const given[] = {item2, item3, item4, item5, item6, item7};
        std::copy(std::begin(given), std::end(given), items.item + 2);
        ending = function->body(block, items);
    }
    if (ending == Ending::Common) common_end(block);
    return 0;
}

}  // namespace qv::entry
