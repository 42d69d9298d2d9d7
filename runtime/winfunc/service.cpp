// The body every call of the Windows function service runs, its entries
// (QVWAPI, QK_WINAPI, QX_WINAPI, QX_WINAPI_INIT) and its module state.
#include "runtime/winfunc/service.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <iterator>
#include <memory>

#include "qvplat/last_error.h"
#include "runtime/common/cobol_items.h"
#include "runtime/common/export.h"
#include "runtime/common/window_table.h"
#include "runtime/remote/transport.h"
#include "runtime/syscall/api.h"
#include "runtime/trace/trace.h"
#include "runtime/winfunc/remote_policy.h"

namespace qv::winfunc {

namespace {

// The module's state, kept per calling thread: the global area, the length
// table, the trace registration, the file fetcher of the display side.
struct ServiceState {
    TraceControlRecord record;
    wm::GlobalArea* global = nullptr;
    BeI32 lengths[7];
    bool registered = false;
    std::unique_ptr<remote::FileFetcher> fetcher;
};

ServiceState fresh_state() {
    ServiceState fresh;
    trace::init_control_record(fresh.record, "QVWAPI", "699", "13.06.39JAN 12, 2006");
    for (BeI32& length : fresh.lengths) length.set(1);
    fresh.lengths[0].set(sizeof(ApiControlBlock));
    return fresh;
}

ServiceState& state() {
    thread_local ServiceState s = fresh_state();
    return s;
}

std::atomic<Forwarder*> installed_forwarder{nullptr};

constexpr size_t kLargestRecord = 32'000;

void prepare(ServiceState& s) {
    if (!s.registered) {
        trace::register_program(s.record);
        s.registered = true;
    }
    for (size_t k = 1; k < 7; ++k) s.lengths[k].set(1);
    s.lengths[0].set(sizeof(ApiControlBlock));
}

// Ending C. A failed call gets the failure the wrapper layer kept. Most
// wrappers keep one only while they trace, so when nothing new was kept
// during this call the platform's own error of it is taken instead, and
// when there is none either (a peer that closed its connection) no cause is
// given: a call never reports an earlier call's failure as its own.
void common_end(ApiControlBlock& block, const ApiControlBlock& kept_before) {
    if (block.return_code.get() != 0) {
        block.status.set(0);
        block.message.fill('\0');
        return;
    }
    const win::DWORD error = win::GetLastError();
    qv::entry::QK_GET_RC_INFO(&block);
    const bool kept_now = block.status.get() != kept_before.status.get() ||
                          std::memcmp(block.message.bytes, kept_before.message.bytes, sizeof block.message.bytes) != 0;
    if (kept_now) return;
    if (error != 0) return platform_failure(block, error);
    block.status.set(0);
    block.message.fill(' ');
}

int32_t count_of(FunctionItems& items, const CountRule& rule) {
    std::span<unsigned char> area = items.area(rule.count_item, rule.offset + 4u);
    int32_t count;
    std::memcpy(&count, area.data() + rule.offset, 4);
    return count;
}

// The caller's counts must lie within the items they count.
bool counts_fit(Call& c) {
    for (const CountRule& rule : c.function.counts) {
        if (rule.count_item == 0) continue;
        int32_t count = count_of(c.items, rule);
        size_t room = c.items.size(rule.counted_item);
        if (count >= 0 && static_cast<size_t>(count) <= room) continue;
        refuse(c.block, std::string(c.function.name) + ": the count " + std::to_string(count) + " in item " +
                            std::to_string(rule.count_item) + " does not fit item " +
                            std::to_string(rule.counted_item) + " (" + std::to_string(room) + " bytes).");
        c.block.status.set(0);
        return false;
    }
    return true;
}

// Ending A: the call goes whole to the display side.
void forward(Call& c, ServiceState& s) {
    Forwarder* forwarder = installed_forwarder.load();
    const size_t limit = forwarder ? forwarder->item_limit() : 0;
    for (int k = 2; k <= 7; ++k) {
        int32_t entry = c.function.lengths[k - 2];
        if (entry == kCounted) entry = count_of(c.items, c.function.counts[0]);
        s.lengths[k - 1].set(entry);
    }
    if (forwarder == nullptr) {
        refuse(c.block, std::string(c.function.name) + ": the remote session is down; nothing was sent.");
        c.block.status.set(0);
        return;
    }
    ForwardedCall call;
    unsigned char unused[7][1] = {};
    call.items[0] = {reinterpret_cast<unsigned char*>(&c.block), sizeof(ApiControlBlock)};
    call.lengths[0].set(sizeof(ApiControlBlock));
    for (int k = 2; k <= 7; ++k) {
        size_t entry = static_cast<size_t>(s.lengths[k - 1].get());
        if (entry > limit) {
            refuse(c.block, std::string(c.function.name) + ": item " + std::to_string(k) + " of " +
                                std::to_string(entry) + " bytes is more than a remote session carries (" +
                                std::to_string(limit) + ").");
            c.block.status.set(0);
            return;
        }
        std::span<unsigned char> item = c.items.given(k, entry);
        if (!c.items.present(k)) item = {unused[k - 1], std::min<size_t>(entry, 1)};
        call.items[k - 1] = item;
        call.lengths[k - 1].set(static_cast<int32_t>(item.size()));
    }
    ApiControlBlock sent = c.block;
    ForwardOutcome outcome = forwarder->forward(call);
    if (outcome == ForwardOutcome::Answered) return;
    c.block = sent;
    refuse(c.block, std::string(c.function.name) + (outcome == ForwardOutcome::SessionDown
                                                         ? ": the remote session is down; nothing was sent."
                                                         : ": the remote session failed; no answer came."));
    c.block.status.set(0);
}

bool forwarded(const Call& c) {
    if (c.role() != 'S') return false;
    switch (c.function.forwarding) {
    case Forwarding::Never: return false;
    case Forwarding::Role: return true;
    case Forwarding::Marker: return !c.marker;
    }
    return false;
}

}  // namespace

// ---- items -------------------------------------------------------------------

void FunctionItems::set(int k, Item item) {
    if (k >= 2 && k <= 7) item_[k] = item.data ? item : Item{};
}

bool FunctionItems::present(int k) const { return k >= 2 && k <= 7 && item_[k].data != nullptr; }

size_t FunctionItems::size(int k) const { return present(k) ? item_[k].size : 0; }

std::span<unsigned char> FunctionItems::area(int k, size_t want) {
    if (!present(k)) return {};
    auto* bytes = static_cast<unsigned char*>(item_[k].data);
    if (item_[k].size >= want) return {bytes, want};
    for (auto& [item, copy] : copies_) {
        if (item != k) continue;
        if (copy.size() < want) copy.resize(want, 0);
        return {copy.data(), want};
    }
    // Room for the largest record at once, so that a later, longer view of the
    // same item keeps the copy where the earlier views point.
    std::vector<unsigned char> copy;
    copy.reserve(std::max<size_t>(want, kLargestRecord));
    copy.resize(want, 0);
    std::memcpy(copy.data(), bytes, item_[k].size);
    copies_.emplace_back(k, std::move(copy));
    return {copies_.back().second.data(), want};
}

std::span<unsigned char> FunctionItems::given(int k, size_t max) const {
    if (!present(k)) return {};
    return {static_cast<unsigned char*>(item_[k].data), std::min(max, item_[k].size)};
}

void FunctionItems::write_back() {
    for (auto& [k, copy] : copies_) std::memcpy(item_[k].data, copy.data(), item_[k].size);
    copies_.clear();
}

// ---- the call ----------------------------------------------------------------

char Call::role() const {
    if (global == nullptr) return 'L';
    char r = global->session_role.bytes[0];
    return r == 'S' || r == 'C' ? r : 'L';
}

std::string Call::fetch(const std::string& name) const {
    ServiceState& s = state();
    auto* block = global ? global->request_block.get<remote::NetworkRequestBlock>() : nullptr;
    if (block == nullptr) return {};
    if (!s.fetcher) s.fetcher = std::make_unique<remote::FileFetcher>();
    char item[1024] = {};
    std::memcpy(item, name.data(), std::min(name.size(), sizeof item - 1));
    s.fetcher->fetch(*block, item);
    return std::string(item, ::strnlen(item, sizeof item));
}

bool Call::own_file(std::string& name) const {
    if (role() != 'C') return true;
    std::optional<std::string> allowed = remote_file_path(function.code, name);
    if (allowed) {
        name = *allowed;
        return true;
    }
    refuse(block, std::string(function.name) + ": the file is outside the display side's shared folder (setting " +
                      kRemoteFunctionsSetting + ").");
    block.status.set(0);
    return false;
}

void set_forwarder(Forwarder* forwarder) { installed_forwarder.store(forwarder); }

namespace {
thread_local bool display_side_own_request = false;
}  // namespace

DisplaySideOwnRequest::DisplaySideOwnRequest() : outer_(display_side_own_request) { display_side_own_request = true; }

DisplaySideOwnRequest::~DisplaySideOwnRequest() { display_side_own_request = outer_; }

void reset_thread_state_for_testing() { state() = fresh_state(); }

void run_service(ApiControlBlock& block, const Item (&given)[6]) {
    ServiceState& s = state();
    int32_t incoming = block.return_code.get();
    block.return_code.set(1);
    block.message.fill(' ');
    const Function* function = find_function(block.function_code.get());
    // What the wrapper layer kept before the call, and no platform error
    // yet: a failure of this call is then told from an earlier one.
    ApiControlBlock kept_before{};
    qv::entry::QK_GET_RC_INFO(&kept_before);
    win::SetLastError(0);
    if (function == nullptr) return common_end(block, kept_before);

    prepare(s);
    FunctionItems items;
    for (int k = 2; k <= 7; ++k) items.set(k, given[k - 2]);
    Call c{block, items, *function, s.record, s.global, incoming == kExecuteHere};
    for (int k = 2; k <= function->needs + 1; ++k) {
        if (items.present(k)) continue;
        refuse(block, std::string(function->name) + ": item " + std::to_string(k) + " is missing.");
        block.status.set(0);
        return;
    }
    if (!counts_fit(c)) return;
    if (forwarded(c)) return forward(c, s);
    if (c.role() == 'C' && !display_side_own_request && !remote_function_allowed(function->code)) {
        refuse(block, std::string(function->name) + ": not run for a remote application (setting " +
                          kRemoteFunctionsSetting + ").");
        block.status.set(0);
        return;
    }
    Ending ending = function->body(c);
    items.write_back();
    if (ending == Ending::Common) common_end(block, kept_before);
}

}  // namespace qv::winfunc

namespace {

// A COBOL caller's control block shorter than the record: its function code
// lies past the item, so nothing runs; what the item holds of the return code,
// status and message says so (return code 0, status ERROR_BAD_LENGTH, the
// message blank-padded within the item).
void short_block(void* block, size_t size) {
    auto* bytes = static_cast<unsigned char*>(block);
    const int32_t failed = 0, bad_length = 24;
    if (size >= 4) std::memcpy(bytes, &failed, 4);
    if (size >= 8) std::memcpy(bytes + 4, &bad_length, 4);
    if (size > 8) {
        std::string message = "QVWAPI: the API control block is " + std::to_string(size) +
                              " bytes, not 265; nothing was run.";
        message.resize(std::min<size_t>(size - 8, 255), ' ');
        std::memcpy(bytes + 8, message.data(), message.size());
    }
}

// An exported entry's items: from a COBOL caller only those it passed, each
// with its size; from any other caller as they come. RETURN-CODE 0, or 24
// when the control block is missing or short and nothing ran.
int run_exported(const char* entry, void* block, void* const (&items)[6]) {
    qv::require_least_items(entry, 1);
    if (block == nullptr) return qv::kItemShort;
    const int count = qv::cobol_item_count();
    qv::winfunc::Item given[6];
    for (int k = 0; k < 6; ++k) {
        if (count >= 0 && k + 2 > count) continue;
        size_t size = qv::cobol_item_size(k + 2, items[k]);
        given[k] = {items[k], size > 0 ? size : qv::winfunc::kUnknownSize};
    }
    size_t block_size = qv::cobol_item_size(1, block);
    if (block_size > 0 && block_size < sizeof(qv::ApiControlBlock)) {
        short_block(block, block_size);
        return qv::kItemShort;
    }
    qv::winfunc::run_service(qv::record_at<qv::ApiControlBlock>(block), given);
    return 0;
}

}  // namespace

namespace qv::entry {

int QX_WINAPI(void* block, void* item2, void* item3, void* item4, void* item5, void* item6, void* item7) {
    if (block == nullptr) return 0;
    const winfunc::Item given[6] = {{item2}, {item3}, {item4}, {item5}, {item6}, {item7}};
    winfunc::run_service(record_at<ApiControlBlock>(block), given);
    return 0;
}

int QX_WINAPI_INIT(void* global_area) {
    winfunc::state().global = static_cast<wm::GlobalArea*>(global_area);
    return 0;
}

}  // namespace qv::entry

extern "C" QV_EXPORT int QVWAPI(void* block, void* item2, void* item3, void* item4, void* item5, void* item6,
                                void* item7) {
    return run_exported("QVWAPI", block, {item2, item3, item4, item5, item6, item7});
}

extern "C" QV_EXPORT int QK_WINAPI(void* block, void* item2, void* item3, void* item4, void* item5, void* item6,
                                   void* item7) {
    return run_exported("QK_WINAPI", block, {item2, item3, item4, item5, item6, item7});
}

extern "C" int QX_WINAPI_INIT(void* global_area) { return qv::entry::QX_WINAPI_INIT(global_area); }

extern "C" int QX_WINAPI(void* block, void* item2, void* item3, void* item4, void* item5, void* item6, void* item7) {
    return qv::entry::QX_WINAPI(block, item2, item3, item4, item5, item6, item7);
}
