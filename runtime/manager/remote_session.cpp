// The application's side of a remote session: the set-up at the first panel
// call, every panel call as five records and the wait for its answer, the
// display side's repeat and file requests, and QV32_API, which forwards one
// Windows function to the display side.
#include "runtime/manager/remote_session.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "qvplat/winsock.h"
#include "runtime/manager/remote_state.h"
#include "runtime/panel/panel_definition.h"
#include "runtime/winfunc/service.h"

namespace qv::rs {

namespace {

// The display side's answer to the key exchange may take this long.
constexpr const char* kKeyWaitSetting = "QV_REMOTE_KEY_WAIT";
constexpr int64_t kDefaultKeyWaitSeconds = 30;
// Names of files a session offered; beyond this count the oldest give way,
// so that the names of the call being shown are always served.
constexpr size_t kOfferedLimit = 10'000;

std::function<int64_t()>& clock_function() {
    static std::function<int64_t()> now;
    return now;
}

int64_t key_wait_ms() {
    const char* value = std::getenv(kKeyWaitSetting);
    int64_t seconds = value ? std::atoll(value) : kDefaultKeyWaitSeconds;
    return (seconds > 0 ? seconds : kDefaultKeyWaitSeconds) * 1000;
}

// The first 12 bytes of a record for a trace line: only while records
// travel in the clear, as the transport's own lines.
std::string data_for_trace(const void* data, size_t length) {
    if (session().data.encrypted()) return "<data not logged>";
    std::string text(static_cast<const char*>(data), std::min<size_t>(length, 12));
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E) c = '.';
    return text;
}

// The transport's length of the record just received (its frame's bytes)
// less the type: the length of the received lines and of the byte count.
int32_t received_length() { return session().data.frame_length() - static_cast<int32_t>(kTypeSize); }

// The received line and the byte count of a record that is handed on.
void note_received() {
    Session& s = session();
    trace("Received: (Data/RecType/Reclength)",
          {data_for_trace(s.data.data(), s.data.data_length()), s.data.type(), received_length()});
    s.bytes_received += static_cast<uint32_t>(received_length());
}

// Takes one name as travelled now; beyond the limit the name longest out of
// use is no longer served.
void offer(std::string name) {
    Session& s = session();
    const uint64_t serial = ++s.offered_serial;
    if (s.offered_stamp.insert_or_assign(name, serial).second) s.offered.add(name);
    s.offered_order.emplace_back(std::move(name), serial);
    auto stale = [&](const std::pair<std::string, uint64_t>& entry) {
        auto at = s.offered_stamp.find(entry.first);
        return at == s.offered_stamp.end() || at->second != entry.second;
    };
    while (s.offered_stamp.size() > kOfferedLimit) {
        auto front = std::move(s.offered_order.front());
        s.offered_order.pop_front();
        if (stale(front)) continue;
        s.offered.remove(front.first);
        s.offered_stamp.erase(front.first);
    }
    // Names that travel again and again leave stale entries behind.
    if (s.offered_order.size() > 4 * kOfferedLimit)
        std::erase_if(s.offered_order, stale);
}

// The names of files an item carries: texts between NULs, control bytes and
// runs of blanks that look like a path. Only such a file is served on "FI".
void offer_names(const unsigned char* bytes, size_t length) {
    size_t i = 0;
    while (i < length) {
        while (i < length && bytes[i] <= ' ') ++i;
        size_t start = i, end = i;
        while (i < length && bytes[i] >= ' ' && bytes[i] != 0x7F) {
            if (bytes[i] == ' ' && i + 1 < length && bytes[i + 1] == ' ') break;
            ++i;
            if (bytes[i - 1] != ' ') end = i;
        }
        // A byte that can start no name (DEL) is passed over.
        if (i == start) {
            ++i;
            continue;
        }
        std::string_view name(reinterpret_cast<const char*>(bytes) + start, end - start);
        if (name.size() > 1 && name.size() < 1024 && name.find_first_of("./\\") != std::string_view::npos)
            offer(std::string(name));
    }
}

// A forwarded function's item as the display side reads a file name from it:
// its text up to a NUL without the trailing blanks, whatever blanks it holds
// inside, which the scan above takes for the end of a name; for a document
// opened at a place in it, also the file before the "#".
void offer_item_text(const unsigned char* bytes, size_t length) {
    std::string_view text(reinterpret_cast<const char*>(bytes), length);
    text = text.substr(0, text.find('\0'));
    text = text.substr(0, text.find_last_not_of(' ') + 1);
    auto offer_path = [](std::string_view name) {
        if (name.size() > 1 && name.size() < 1024 && name.find_first_of("./\\") != std::string_view::npos)
            offer(std::string(name));
    };
    offer_path(text);
    if (const size_t hash = text.rfind('#'); hash != std::string_view::npos) offer_path(text.substr(0, hash));
}

// ---- set-up -------------------------------------------------------------------

void network_error_box() {
    network_box("NETWORK FAILURE - CAN NOT CONTINUE\rCan not reach Server.");
}

// Waits for one record of the display side within `deadline`.
bool await_record(int64_t deadline) {
    Session& s = session();
    for (;;) {
        switch (s.data.wait_slice()) {
            case Channel::Wait::kReady: return s.data.receive();
            case Channel::Wait::kFailed: return false;
            case Channel::Wait::kIdle:
                if (now_ms() > deadline) return false;
                break;
        }
    }
}

// "KP" with the public key, "KS" back, the session key imported, encryption on.
bool exchange_keys() {
    Session& s = session();
    KeyBuffer public_key{};
    public_key.length.set(250);
    s.crypto.function_code.set(remote::kExportPublicKey);
    remote::session_crypt(s.crypto, remote::DataItem{&public_key, sizeof public_key});
    const int32_t blob = public_key.length.get();
    if (s.crypto.return_code.get() != 0 || blob <= 0 || blob > 250) return false;
    if (!send_record(type::kPublicKey, &public_key, static_cast<size_t>(blob) + 4)) return false;
    const bool came = await_record(now_ms() + key_wait_ms());
    if (came) note_received();
    if (!came || s.data.type() != type::kSessionKey) {
        trace("Receive error: no session key");
        return false;
    }
    KeyBuffer session_key{};
    s.data.copy_to(&session_key, sizeof session_key);
    s.crypto.function_code.set(remote::kImportSessionKey);
    remote::session_crypt(s.crypto, remote::DataItem{&session_key, sizeof session_key});
    return s.crypto.return_code.get() == 0 && s.data.encrypt(s.crypto);
}

void session_up() {
    Session& s = session();
    // A panel call is five records and then a wait: none may sit in the
    // socket waiting for the previous one's acknowledgement.
    const int32_t on = 1;
    win::setsockopt(static_cast<win::SOCKET>(s.data.block().socket.get()), win::WS_IPPROTO_TCP, win::WS_TCP_NODELAY,
                    &on, sizeof on);
    s.data.set_open();
    s.buffer_ready = true;
    s.up = true;
}

void hand_over(const wm::SessionMode& mode) {
    Session& s = session();
    open_status_connection(static_cast<int16_t>(mode.status_port));
    if (!s.status_open) return;
    std::memset(&s.status, 0, sizeof s.status);
    const int32_t pid = process_id();
    std::memcpy(reinterpret_cast<unsigned char*>(&s.status) + kProcessIdAt, &pid, sizeof pid);
    write_session_event(status::kHello);
    SocketDescription description{};
    if (!s.status_open || !read_whole_status(&description, sizeof description, key_wait_ms())) {
        close_status_connection();
        return clean_up();
    }
    remote::NetworkRequestBlock& block = s.data.block();
    auto call = [&](int16_t function, void* data, size_t size) {
        block.function_code.set(function);
        block.data_length.set(static_cast<int32_t>(size));
        remote::network_io(block, remote::DataItem{data, size});
        return block.return_code.get() == 0;
    };
    s.adoption = 'Y';
    if (!call(remote::kDuplicateBuffers, description.platform, sizeof description.platform)) {
        block.socket.set(mode.socket);
        if (!call(remote::kAdoptBuffers, nullptr, 0)) {
            close_status_connection();
            return clean_up();
        }
        s.adoption = 'D';
    }
    session_up();
    s.status.record_class.bytes[0] = status::kHandOver;
    s.status.code.bytes[0] = s.adoption == 'Y' ? status::kAdoptedByDescription : status::kAdoptedByHandle;
    std::memcpy(reinterpret_cast<unsigned char*>(&s.status) + kPeerAddressAt, block.address_text.bytes,
                kPeerAddressSize);
    s.status.socket_digits.set(s.socket_digits);
    write_status();
    if (s.up && description.encrypt_flag.bytes[0] == 'T' && !exchange_keys()) {
        // The display side waits for a session that will not come: it is told
        // by the closed connection.
        close_data_connection();
        close_status_connection();
        clean_up();
    }
}

// ---- QV32_API -------------------------------------------------------------------

// After the shutdown the display side may stay inside the panel it was
// showing and answer a forwarded function only once a person ends that
// panel: the answer is awaited this long, then the function fails.
constexpr int64_t kShutdownAnswerWaitMs = 30'000;

// The answer record of a forwarded function that is not a file request
// (served on the way); false when the session went down or the deadline
// (0: none) passed.
bool function_answer_record(int64_t deadline) {
    Session& s = session();
    for (;;) {
        if (!receive_record(false, deadline)) return false;
        if (s.data.type() != type::kFileRequest) return true;
        serve_file_request();
    }
}

// The owed answers of functions given up, skipped: each is the records up
// to its block, then its six item records. False when the wait ends first.
bool skip_owed_answers(int64_t deadline) {
    Session& s = session();
    while (s.owed_items > 0 || s.owed_answers > 0) {
        if (!function_answer_record(deadline)) return false;
        if (s.owed_items > 0) {
            --s.owed_items;
        } else if (s.data.type() == type::kFunctionBlock) {
            --s.owed_answers;
            s.owed_items = 6;
        }
    }
    return true;
}

class ApiForwarder : public winfunc::Forwarder {
public:
    size_t item_limit() const override { return static_cast<size_t>(session().data.data_limit()); }

    winfunc::ForwardOutcome forward(winfunc::ForwardedCall& call) override {
        Session& s = session();
        if (!s.up) return winfunc::ForwardOutcome::SessionDown;
        for (const auto& item : call.items)
            if (item.size() > item_limit()) return winfunc::ForwardOutcome::Failed;
        FunctionLengths lengths{};
        for (int k = 0; k < 7; ++k) lengths.lengths[k].set(static_cast<int32_t>(call.items[k].size()));
        if (!send_record(type::kFunctionLengths, &lengths, sizeof lengths) ||
            !send_record(type::kFunctionBlock, call.items[0].data(), call.items[0].size()))
            return winfunc::ForwardOutcome::Failed;
        for (int k = 1; k < 7; ++k) {
            if (!send_record(type::kFunctionItems[k - 1], call.items[k].data(), call.items[k].size()))
                return winfunc::ForwardOutcome::Failed;
            offer_names(call.items[k].data(), call.items[k].size());
            offer_item_text(call.items[k].data(), call.items[k].size());
        }
        write_report(status::kApiSubject);
        const int64_t deadline = s.shutdown ? now_ms() + kShutdownAnswerWaitMs : 0;
        // Given up while the session stays: what is still to come of this
        // answer is owed and skipped before the next one.
        auto given_up = [&](bool block_came, int items_came) {
            if (s.up && deadline != 0) {
                trace("API answer overdue after shutdown", {"Given up"});
                if (block_came) s.owed_items += 6 - items_came;
                else ++s.owed_answers;
            }
            return winfunc::ForwardOutcome::Failed;
        };
        if (!skip_owed_answers(deadline)) return given_up(false, 0);
        do {
            if (!function_answer_record(deadline)) return given_up(false, 0);
        } while (s.data.type() != type::kFunctionBlock);
        s.data.copy_to(call.items[0].data(), call.items[0].size());
        // The six item records in arrival order, whatever their types.
        for (int k = 1; k < 7; ++k) {
            if (!function_answer_record(deadline)) return given_up(true, k - 1);
            s.data.copy_to(call.items[k].data(), call.items[k].size());
        }
        return winfunc::ForwardOutcome::Answered;
    }
};

ApiForwarder& api_forwarder() {
    static ApiForwarder forwarder;
    return forwarder;
}

}  // namespace

winfunc::ForwardOutcome forward_function(winfunc::ForwardedCall& call) { return api_forwarder().forward(call); }

namespace {

// ---- the panel call ----------------------------------------------------------------

struct ItemLengths {
    int32_t panel1 = 0, panel2 = 0, panel3 = 0, panel4 = 0;
};

// The bytes of Panel-2 that travel: a plain definition whole, a packed one
// as it is held.
uint32_t stored_length(const wm::Items& items) {
    const auto& head = record_at<panel::Panel2Header>(items.p2);
    return head.packed_length.get() != 0 ? head.packed_length.get() : head.total_length.get();
}

// The definition as the run time reads it: the one held when it is plain and
// of the current layout, else its unpacked and converted copy in `copy`;
// empty when it cannot be read.
panel::ByteView readable_definition(const wm::Items& items, std::vector<unsigned char>& copy) {
    const uint32_t stored = stored_length(items);
    if (items.size2 != 0 && stored > items.size2) return {};
    panel::ByteView definition(items.p2, items.size2 != 0 ? items.size2 : std::max<size_t>(stored, 12));
    panel::IntakePlan plan = panel::plan_intake(definition);
    if (plan.status != panel::DefStatus::kOk) return {};
    if (plan.in_place) return definition;
    copy.assign(plan.copy_size, 0);
    if (panel::fill_copy(definition, copy) != panel::DefStatus::kOk || copy.size() < sizeof(panel::Panel2Header))
        return {};
    return copy;
}

// The bytes of each item that travel, or the name of the item that cannot.
std::string item_lengths(const wm::Items& items, ItemLengths& out) {
    std::vector<unsigned char> copy;
    const panel::ByteView definition = readable_definition(items, copy);
    if (definition.empty()) return "Panel-2";
    const auto* header = &record_at<panel::Panel2Header>(definition.data());
    out.panel2 = static_cast<int32_t>(stored_length(items));
    out.panel1 = header->panel1_length.get();
    out.panel3 = header->panel3_length.get();
    out.panel4 = header->panel4_length.get();
    const int32_t limit = session().data.data_limit();
    struct Check {
        const char* name;
        int32_t length;
        size_t size;
    };
    for (const Check& c : {Check{"Panel-1", out.panel1, items.size1}, Check{"Panel-2", out.panel2, items.size2},
                           Check{"Panel-3", out.panel3, items.size3}, Check{"Panel-4", out.panel4, items.size4}}) {
        if (c.length < 0 || c.length > limit || (c.size != 0 && static_cast<size_t>(c.length) > c.size))
            return c.name;
    }
    return {};
}

// The pictures of the call's image controls, named as the display side asks
// for them: the text of the control's field up to a NUL, without its
// trailing blanks. The scan of the items above cannot tell where a field
// ends when it lies against a full field or fills its own.
void offer_pictures(const wm::Items& items, int32_t panel4_length) {
    std::vector<unsigned char> copy;
    const panel::ByteView definition = readable_definition(items, copy);
    if (definition.empty()) return;
    const auto& h = record_at<panel::Panel2Header>(definition.data());
    const int64_t table = h.control_table.get();
    const int count = h.control_count.get();
    if (table <= 0 || count <= 0 || static_cast<size_t>(table) >= definition.size()) return;
    const size_t room = (definition.size() - static_cast<size_t>(table)) / sizeof(panel::ControlEntry);
    const auto* entries = reinterpret_cast<const panel::ControlEntry*>(definition.data() + table);
    const auto* values = reinterpret_cast<const char*>(items.p4);
    for (size_t k = 0; k < std::min(room, static_cast<size_t>(count)); ++k) {
        const panel::ControlEntry& e = entries[k];
        const int64_t at = int64_t{e.data_position.get()} - 1, length = e.data_length.get();
        if (e.type.get() != panel::kControlImage || at < 0 || length <= 0 || at + length > panel4_length) continue;
        std::string_view name(values + at, static_cast<size_t>(length));
        name = name.substr(0, name.find('\0'));
        name = name.substr(0, name.find_last_not_of(' ') + 1);
        if (!name.empty()) offer(std::string(name));
    }
}

void refuse_item(const wm::Items& items, const std::string& item) {
    std::string text = "Panel " + std::string(items.p1->panel_name.trimmed()) + ": " + item +
                       " cannot travel to the display (its length is beyond the item or over " +
                       std::to_string(session().data.data_limit()) + " bytes). Nothing was sent.";
    trace("Panel item cannot travel", {item});
    network_box(text);
    items.p1->event.set(kShutdownEvent);
}

// The display side's answer P1 [P3 [P4]] after its P1 came.
void take_answer(const wm::Items& items, const ItemLengths& lengths) {
    Session& s = session();
    s.waiting = false;
    s.data.copy_to(items.p1, static_cast<size_t>(lengths.panel1));
    struct Next {
        std::string_view type;
        unsigned char* item;
        int32_t length;
    };
    for (const Next& next : {Next{type::kPanel3, items.p3, lengths.panel3}, Next{type::kPanel4, items.p4, lengths.panel4}}) {
        if (!receive_record()) return;
        if (s.data.type() != next.type) {
            // The answer ends here; a file request is still answered.
            if (s.data.type() == type::kFileRequest) serve_file_request();
            return;
        }
        s.data.copy_to(next.item, static_cast<size_t>(next.length));
    }
}

enum class Answer { kWaitOn, kRepeat };

Answer answer_on_data(const wm::Items& items, const ItemLengths& lengths) {
    Session& s = session();
    if (!receive_record(true) || s.data.type() == type::kKeepAlive) return Answer::kWaitOn;
    const std::string_view kind = s.data.type();
    if (kind == type::kRepeat) {
        ++s.resend_count;
        trace("Received Command from Server", {s.resend_count});
        if (s.resend_count > 10) shutdown_answer();
        s.waiting = false;
        return Answer::kRepeat;
    }
    s.resend_count = 0;
    if (kind == type::kFileRequest) {
        serve_file_request();
    } else if (kind == type::kPanel1) {
        take_answer(items, lengths);
    }
    return Answer::kWaitOn;
}

// One wait slice on the data connection and, in handed-over mode, the
// status connection.
CallEnd wait_slice(const wm::Items& items, const ItemLengths& lengths) {
    Session& s = session();
    remote::NetworkRequestBlock& block = s.data.block();
    const int32_t data_socket = block.socket.get();
    std::vector<int32_t> sockets{data_socket};
    if (s.status_open) sockets.push_back(s.status_block.socket.get());
    block.read_set.count.set(static_cast<uint32_t>(sockets.size()));
    for (size_t i = 0; i < sockets.size(); ++i) block.read_set.sockets[i].set(static_cast<uint32_t>(sockets[i]));
    block.write_set.count.set(0);
    block.exception_set.count.set(0);
    block.function_code.set(remote::kSelect);
    remote::network_io(block, remote::DataItem{});
    const int32_t ready = block.return_code.get();
    if (ready < 0) {
        receive_error();
        return CallEnd::kDone;
    }
    if (ready == 0) {
        // A display side silent for too long: only listen mode has no server
        // that could end the wait.
        if (!keep_alive_check() && s.listen_mode) receive_error();
        return CallEnd::kDone;
    }
    std::vector<uint32_t> readable;
    for (uint32_t i = 0; i < std::min<uint32_t>(block.read_set.count.get(), win::kFdSetCapacity); ++i)
        readable.push_back(block.read_set.sockets[i].get());
    for (uint32_t socket : readable) {
        if (!s.waiting) break;
        if (s.status_open && socket == static_cast<uint32_t>(s.status_block.socket.get())) {
            read_status();
        } else if (socket == static_cast<uint32_t>(data_socket) && s.up) {
            if (answer_on_data(items, lengths) == Answer::kRepeat) return CallEnd::kRepeat;
        }
    }
    return CallEnd::kDone;
}

}  // namespace

Session& session() {
    static Session s;
    return s;
}

int64_t now_ms() {
    if (clock_function()) return clock_function()();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void set_clock_for_testing(std::function<int64_t()> now) { clock_function() = std::move(now); }

void trace(std::string_view text, std::initializer_list<trace::Value> values) { wm::qv32_trace(text, values); }

bool send_record(std::string_view type, const void* data, size_t length) {
    Session& s = session();
    trace("Send:     (Data/RecType/Reclength)",
          {data_for_trace(data, length), type, static_cast<int32_t>(length)});
    if (!s.up) return false;
    if (!s.data.send(type, data, length)) {
        transmission_error();
        return false;
    }
    s.bytes_sent += static_cast<uint32_t>(s.data.last_sent());
    std::memset(&s.status, 0, sizeof s.status);
    return true;
}

bool receive_record(bool return_keep_alive, int64_t deadline) {
    Session& s = session();
    if (s.receive_stamp) s.receive_stamp = now_ms();
    if (!s.up) return false;
    for (;;) {
        for (bool ready = false; !ready;) {
            switch (s.data.wait_slice()) {
                case Channel::Wait::kReady: ready = true; break;
                case Channel::Wait::kFailed: receive_error(); return false;
                case Channel::Wait::kIdle:
                    if (deadline != 0 && now_ms() > deadline) return false;
                    if (!keep_alive_check()) {
                        receive_error();
                        return false;
                    }
                    break;
            }
        }
        if (!s.data.receive()) {
            receive_error();
            return false;
        }
        if (s.receive_stamp) s.receive_stamp = now_ms();
        s.loss_traced = false;
        const std::string_view kind = s.data.type();
        if (kind == type::kSessionEnd) {
            // The display side ended the session.
            close_data_connection();
            s.waiting = false;
            report_session_end(status::kDisplayClosed);
            close_status_connection();
            clean_up();
            return false;
        }
        if (kind == type::kKeepAlive) {
            s.receive_stamp = now_ms();
            trace("Received: (Data/RecType/Reclength)", {"Keep Alive", kind, received_length()});
            if (return_keep_alive) return true;
            continue;
        }
        note_received();
        return true;
    }
}

void serve_file_request() {
    Session& s = session();
    FileRequestBlock request{};
    s.data.copy_to(&request, sizeof request);
    // Each "FD" and the "FE" is a record of the session: traced and counted
    // (a failed send runs the transmission error steps).
    remote::serve_file_request(s.data.block(), reinterpret_cast<const unsigned char*>(&request), sizeof request,
                               s.offered, [](std::string_view kind, const unsigned char* data, size_t length) {
                                   if (kind == type::kFileEnd) trace("Sending EOF", {"+0000001129"});
                                   return send_record(kind, data, length);
                               });
}

bool start_session(const wm::SessionMode& mode, const wm::Items& items) {
    Session& s = session();
    s.listen_mode = mode.kind == 'D';
    s.socket_digits = mode.command_value.substr(0, 9);
    remote::NetworkRequestBlock& block = s.data.block();
    block.function_code.set(remote::kStartup);
    remote::network_io(block, remote::DataItem{});
    items.p1->action.set(panel::kActionRemoteAppSide);
    wm::start_application_side(items, &block);
    winfunc::set_forwarder(&api_forwarder());
    if (s.listen_mode) {
        block.port.set(mode.port);
        block.function_code.set(remote::kListenAcceptBuffers);
        remote::network_io(block, remote::DataItem{});
        if (block.return_code.get() == 0) {
            session_up();
        } else {
            // The box names no port; whoever started the program is told
            // which one could not be taken, and why.
            std::string_view why = block.message.view();
            why = why.substr(0, why.find('\0'));
            while (!why.empty() && why.back() == ' ') why.remove_suffix(1);
            std::fprintf(stderr, "QV32: cannot listen on port %d for the display side: %.*s\n", mode.port,
                         static_cast<int>(why.size()), why.data());
        }
    } else {
        hand_over(mode);
    }
    if (!s.up) {
        s.down_because = "Can not reach Server.";
        network_error_box();
    }
    return s.up;
}

CallEnd remote_panel_call(const wm::Items& items) {
    Session& s = session();
    s.panel1 = items.p1;
    s.last_panel = std::string(items.p1->panel_name.view());
    s.action = items.p1->action.get();
    struct Leave {
        ~Leave() { session().panel1 = nullptr; }
    } leave;
    if (!s.buffer_ready) {
        trace("Can't write to send buffer.", {"aborting.."});
        if (!s.down_because.empty()) trace(s.down_because);
        shutdown_answer();
        return CallEnd::kDone;
    }
    if (s.shutdown) {
        trace("Attempt display but Shutdown", {"aborting.."});
        shutdown_answer();
        return CallEnd::kDone;
    }
    ItemLengths lengths;
    if (std::string refused = item_lengths(items, lengths); !refused.empty()) {
        refuse_item(items, refused);
        return CallEnd::kDone;
    }
    PanelLengths head{};
    head.panel1.set(lengths.panel1);
    head.panel2.set(lengths.panel2);
    head.panel3.set(lengths.panel3);
    head.panel4.set(lengths.panel4);
    struct Out {
        std::string_view type;
        const void* data;
        int32_t length;
    };
    for (const Out& out : {Out{type::kLengths, &head, 16}, Out{type::kPanel2, items.p2, lengths.panel2},
                           Out{type::kPanel1, items.p1, lengths.panel1}, Out{type::kPanel3, items.p3, lengths.panel3},
                           Out{type::kPanel4, items.p4, lengths.panel4}}) {
        if (!send_record(out.type, out.data, static_cast<size_t>(out.length))) {
            shutdown_answer();
            return CallEnd::kDone;
        }
        offer_names(static_cast<const unsigned char*>(out.data), static_cast<size_t>(out.length));
    }
    offer_pictures(items, lengths.panel4);
    write_report(items.p1->panel_name.view());
    trace("Begin Wait for Client (Pan/Evnt", {std::string(items.p1->panel_name.view()), items.p1->event.get()});
    s.waiting = true;
    // The display side sends keep-alives only while it shows a call: its
    // silence counts from the call it was just given, not from the last
    // record before the program's own work between two calls.
    if (s.receive_stamp) s.receive_stamp = now_ms();
    while (s.waiting && s.up) {
        if (wait_slice(items, lengths) == CallEnd::kRepeat) return CallEnd::kRepeat;
    }
    return CallEnd::kDone;
}

void reset_session_for_testing() {
    Session& s = session();
    s.data.close();
    if (s.up) clean_up();
    // The thread's key container belongs to the session's $QV_HOME.
    s.crypto.function_code.set(remote::kCryptClose);
    remote::session_crypt(s.crypto, remote::DataItem{});
    s.~Session();
    new (&s) Session();
    winfunc::set_forwarder(nullptr);
    set_clock_for_testing({});
}

}  // namespace qv::rs

// QV32_API: one Windows function forwarded to the display side. Items: the
// length table (seven big-endian lengths), the API control block and items
// 2 to 7; the answer comes back into the same items.
extern "C" int QV32_API(void* lengths, void* block, void* item2, void* item3, void* item4, void* item5, void* item6,
                        void* item7) {
    if (lengths == nullptr || block == nullptr) return 0;
    const auto& table = qv::record_at<qv::rs::FunctionLengths>(lengths);
    qv::winfunc::ForwardedCall call;
    void* items[7] = {block, item2, item3, item4, item5, item6, item7};
    for (int k = 0; k < 7; ++k) {
        int32_t length = std::max(table.lengths[k].get(), 0);
        if (items[k] == nullptr) length = 0;
        call.lengths[k].set(length);
        call.items[k] = {static_cast<unsigned char*>(items[k]), static_cast<size_t>(length)};
    }
    qv::rs::forward_function(call);
    return 0;
}
