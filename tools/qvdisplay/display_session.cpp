// The display side's session: records in, QV32 and the function service in
// between, answers out.
#include "tools/qvdisplay/display_session.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <vector>

#include "qvplat/window.h"
#include "qvplat/winsock.h"
#include "runtime/common/api_control_block.h"
#include "runtime/common/panel_records.h"
#include "runtime/manager/front_door.h"
#include "runtime/panel/panel_definition.h"
#include "runtime/winfunc/remote_policy.h"
#include "runtime/winfunc/service.h"

namespace qv::display {

namespace {

void say(const std::string& text) {
    std::fprintf(stderr, "qvdisplay: %s\n", text.c_str());
    std::fflush(stderr);
}

}  // namespace

void ItemBuffer::take(const std::vector<unsigned char>& from, int32_t n) {
    const size_t count = std::min({static_cast<size_t>(n), from.size(), bytes.size()});
    std::memcpy(bytes.data(), from.data(), count);
    std::memset(bytes.data() + count, 0, bytes.size() - count);
    length = static_cast<int32_t>(count);
}

DisplaySession::DisplaySession(Options options)
    : options_(std::move(options)), share_(options_.share), keep_alive_([this] { send_keep_alive(); }) {
    winfunc::set_shared_folder(options_.share);
}

int DisplaySession::run() {
    if (!connect()) {
        say("cannot connect to " + options_.host + ":" + std::to_string(options_.port) + ": " + channel_.message());
        return kSessionFailed;
    }
    hand_off();
    for (;;) {
        // The application side may stay away between its calls for as long
        // as it likes; a record once begun, and every later record of a
        // call, comes within the transport's peer limit.
        rs::Channel::Wait wait = rs::Channel::Wait::kIdle;
        while (wait == rs::Channel::Wait::kIdle) wait = channel_.wait_slice();
        if (wait == rs::Channel::Wait::kFailed || !channel_.receive())
            return receive_failed() == Step::kEnded ? kSessionEnded : kSessionFailed;
        std::string_view type = channel_.type();
        Step step = Step::kGoOn;
        if (type == rs::type::kPublicKey) {
            step = exchange_keys();
        } else if (type == rs::type::kLengths) {
            step = panel_call();
        } else if (type == rs::type::kFunctionLengths) {
            step = function_call();
        } else if (type == rs::type::kFileRequest) {
            if (!share_.serve(channel_.block(), channel_.data(), channel_.data_length())) step = receive_failed();
        }
        // Records of any other type are dropped.
        if (step == Step::kEnded) return kSessionEnded;
        if (step == Step::kFailed) return kSessionFailed;
    }
}

bool DisplaySession::connect() {
    remote::NetworkRequestBlock& b = channel_.block();
    if (options_.host.size() >= b.host_name.size()) return false;
    b.host_name.set(options_.host, '\0');
    b.port.set(static_cast<int16_t>(options_.port));
    b.function_code.set(remote::kConnectBuffers);
    remote::network_io(b, remote::DataItem{nullptr, 0});
    if (b.return_code.get() != 0) return false;
    // Answers go out as three records in a row: none may wait for the
    // acknowledgement of the one before.
    const int32_t on = 1;
    win::setsockopt(static_cast<win::SOCKET>(b.socket.get()), win::WS_IPPROTO_TCP, win::WS_TCP_NODELAY, &on, sizeof on);
    channel_.set_open();
    return true;
}

void DisplaySession::hand_off() {
    // Action 40: the window manager takes the role of the display side and
    // keeps the block as the session's request block.
    panel::Panel1 control{};
    control.panel_name.fill(' ');
    control.event_panel_name.fill(' ');
    control.action.set(panel::kActionRemoteDisplaySide);
    std::array<unsigned char, 16> handoff{};
    std::array<unsigned char, 256> info{};
    wm::Items sizes;
    sizes.size1 = sizeof control;
    sizes.size2 = handoff.size();
    sizes.size3 = sizeof(remote::NetworkRequestBlock);
    sizes.size4 = info.size();
    wm::panel_call(&control, handoff.data(), &channel_.block(), info.data(), sizes);
}

DisplaySession::Step DisplaySession::exchange_keys() {
    // "KP" holds the application side's public key; "KS" answers with a
    // session key made for it, and every later record travels encrypted.
    rs::KeyBuffer key{};
    if (channel_.data_length() > sizeof key) return refuse("the public key (KP) is longer than 254 bytes");
    channel_.copy_to(&key, sizeof key);
    auto crypt = [&](int16_t function, rs::KeyBuffer& buffer) {
        crypto_.function_code.set(function);
        remote::session_crypt(crypto_, remote::DataItem{&buffer, sizeof buffer});
        return crypto_.return_code.get();
    };
    if (int rc = crypt(remote::kImportPublicKey, key); rc != 0)
        return refuse("the public key (KP) is refused (" + std::to_string(rc) + ")");
    rs::KeyBuffer session{};
    session.length.set(static_cast<int32_t>(sizeof session.blob));
    if (int rc = crypt(remote::kMakeSessionKey, session); rc != 0)
        return refuse("no session key could be made (" + std::to_string(rc) + ")");
    int32_t total = session.length.get();
    if (total < 4 || static_cast<size_t>(total) + 4 > sizeof session) return refuse("the session key does not fit KS");
    if (!channel_.send(rs::type::kSessionKey, &session, static_cast<size_t>(total) + 4)) return receive_failed();
    if (!channel_.encrypt(crypto_)) return refuse("encryption could not be switched on: " + channel_.message());
    return Step::kGoOn;
}

DisplaySession::Step DisplaySession::receive_part(std::string_view type, int32_t length) {
    if (!channel_.receive()) return receive_failed();
    if (channel_.type() != type)
        return refuse("expected " + std::string(type) + ", the application side sent " + std::string(channel_.type()));
    if (channel_.data_length() > static_cast<size_t>(length))
        return refuse(std::string(type) + " carries " + std::to_string(channel_.data_length()) +
                      " bytes where its length says " + std::to_string(length));
    return Step::kGoOn;
}

DisplaySession::Step DisplaySession::panel_call() {
    if (channel_.data_length() > sizeof(rs::PanelLengths)) return refuse("P0 is longer than 16 bytes");
    rs::PanelLengths lengths{};
    channel_.copy_to(&lengths, sizeof lengths);
    const int32_t given[4] = {lengths.panel1.get(), lengths.panel2.get(), lengths.panel3.get(), lengths.panel4.get()};
    for (int k = 0; k < 4; ++k)
        if (given[k] < 0 || given[k] > channel_.data_limit())
            return refuse("P0 gives Panel-" + std::to_string(k + 1) + " the length " + std::to_string(given[k]));
    // The records come as P2, P1, P3, P4.
    std::vector<unsigned char> received[4];
    constexpr int kOrder[4] = {1, 0, 2, 3};
    constexpr std::string_view kTypes[4] = {rs::type::kPanel1, rs::type::kPanel2, rs::type::kPanel3,
                                            rs::type::kPanel4};
    for (int k : kOrder) {
        if (Step s = receive_part(kTypes[k], given[k]); s != Step::kGoOn) return s;
        received[k].assign(std::max<size_t>(static_cast<size_t>(given[k]), sizeof(panel::Panel1)), 0);
        channel_.copy_to(received[k].data(), static_cast<size_t>(given[k]));
    }

    // The definition must be what P0 says: its stored length and the lengths
    // of the three other items (read from the converted form of an older or
    // packed definition).
    panel::ByteView definition(received[1].data(), static_cast<size_t>(given[1]));
    panel::IntakePlan plan = panel::plan_intake(definition);
    if (plan.status != panel::DefStatus::kOk)
        return refuse(std::string("the panel definition in P2 is refused: ") + panel::describe(plan.status));
    uint32_t stored = panel::packed_length(definition) != 0 ? panel::packed_length(definition)
                                                             : panel::total_length(definition);
    if (stored != static_cast<uint32_t>(given[1]))
        return refuse("P0 gives Panel-2 " + std::to_string(given[1]) + " bytes, its header " + std::to_string(stored));
    std::vector<unsigned char> copy;
    const unsigned char* header_bytes = received[1].data();
    if (!plan.in_place) {
        copy.assign(plan.copy_size, 0);
        if (panel::DefStatus s = panel::fill_copy(definition, copy); s != panel::DefStatus::kOk)
            return refuse(std::string("the panel definition in P2 is refused: ") + panel::describe(s));
        header_bytes = copy.data();
    }
    panel::Panel2Header header;
    std::memcpy(&header, header_bytes, sizeof header);
    const int32_t declared[4] = {header.panel1_length.get(), given[1], header.panel3_length.get(),
                                 header.panel4_length.get()};
    for (int k : {0, 2, 3})
        if (declared[k] != given[k])
            return refuse("P0 gives Panel-" + std::to_string(k + 1) + " " + std::to_string(given[k]) +
                          " bytes, the panel definition " + std::to_string(declared[k]));

    PanelStore& panel = store_for(received[0], given);
    for (int k = 0; k < 4; ++k) panel.items[k].take(received[k], given[k]);
    // The items' sizes are those of their buffers: a panel that places
    // nothing beyond the fixed part of Panel-1 or Panel-4 gives a shorter
    // length than that part, which the buffer's slack holds.
    wm::Items sizes;
    sizes.size1 = panel.items[0].bytes.size();
    sizes.size2 = panel.items[1].bytes.size();
    sizes.size3 = panel.items[2].bytes.size();
    sizes.size4 = panel.items[3].bytes.size();
    {
        KeepAlive::Shown shown(keep_alive_);
        wm::panel_call(panel.items[0].data(), panel.items[1].data(), panel.items[2].data(), panel.items[3].data(),
                       sizes);
    }
    for (int k : {0, 2, 3})
        if (!channel_.send(kTypes[k], panel.items[k].data(), static_cast<size_t>(given[k]))) return receive_failed();
    return Step::kGoOn;
}

PanelStore& DisplaySession::store_for(const std::vector<unsigned char>& control, const int32_t (&given)[4]) {
    const std::string key(reinterpret_cast<const char*>(control.data()), 10);
    std::unique_ptr<PanelStore>& slot = panels_[key];
    if (slot) {
        bool fits = true;
        for (int k = 0; k < 4; ++k) fits = fits && slot->items[k].bytes.size() >= static_cast<size_t>(given[k]) + kItemSlack;
        // Grown items get new buffers; the old ones stay, as windows may still read them.
        if (!fits) retired_.push_back(std::move(slot));
    }
    if (!slot) slot = std::make_unique<PanelStore>(given);
    return *slot;
}

DisplaySession::Step DisplaySession::function_call() {
    if (channel_.data_length() > sizeof(rs::FunctionLengths)) return refuse("W0 is longer than 28 bytes");
    rs::FunctionLengths table{};
    channel_.copy_to(&table, sizeof table);
    if (table.lengths[0].get() != rs::kApiBlockLength)
        return refuse("W0 gives the API control block the length " + std::to_string(table.lengths[0].get()));
    for (int k = 1; k < 7; ++k)
        if (table.lengths[k].get() < 0 || table.lengths[k].get() > channel_.data_limit())
            return refuse("W0 gives item " + std::to_string(k + 1) + " the length " +
                          std::to_string(table.lengths[k].get()));
    if (Step s = receive_part(rs::type::kFunctionBlock, rs::kApiBlockLength); s != Step::kGoOn) return s;
    ApiControlBlock block{};
    channel_.copy_to(&block, sizeof block);
    std::vector<ItemBuffer> items;
    items.reserve(6);
    winfunc::Item given[6];
    for (int k = 0; k < 6; ++k) {
        const int32_t length = table.lengths[k + 1].get();
        if (Step s = receive_part(rs::type::kFunctionItems[k], length); s != Step::kGoOn) return s;
        items.emplace_back(length);
        channel_.copy_to(items.back().data(), static_cast<size_t>(length));
        given[k] = {items.back().data(), static_cast<size_t>(length)};
    }
    {
        KeepAlive::Shown shown(keep_alive_);
        winfunc::run_service(block, given);
    }
    if (!channel_.send(rs::type::kFunctionBlock, &block, sizeof block)) return receive_failed();
    for (int k = 0; k < 6; ++k)
        if (!channel_.send(rs::type::kFunctionItems[k], items[k].data(), static_cast<size_t>(items[k].length)))
            return receive_failed();
    return Step::kGoOn;
}

DisplaySession::Step DisplaySession::refuse(const std::string& message) {
    say(message + "; the session ends");
    static const unsigned char none = 0;
    channel_.send(rs::type::kSessionEnd, &none, 0);
    channel_.close();
    return Step::kFailed;
}

DisplaySession::Step DisplaySession::receive_failed() {
    std::string message = channel_.message();
    const int32_t code = channel_.block().last_socket_error.get();
    channel_.close();
    // The application side closing its end (or going away) is the session's
    // end; anything else is a failure of the connection.
    constexpr int32_t kClosedByPeer[] = {10053, 10054, 10057, 10058};  // aborted, reset, not connected, shut down
    if (peer_gone_ || message.find("connection was lost") != std::string::npos ||
        std::find(std::begin(kClosedByPeer), std::end(kClosedByPeer), code) != std::end(kClosedByPeer))
        return Step::kEnded;
    say("the connection failed: " + message);
    return Step::kFailed;
}

void DisplaySession::send_keep_alive() {
    static const unsigned char none = 0;
    if (peer_gone_ || channel_.send(rs::type::kKeepAlive, &none, 0)) return;
    // The application side is gone while its call is shown: the event loop
    // ends, the call returns, and its answer finds the session over.
    peer_gone_ = true;
    win::PostQuitMessage(0);
}

}  // namespace qv::display
