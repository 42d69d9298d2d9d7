// Helpers for the display-side tests: the main road's panels as the
// application side ships them, an application side played by the test on
// its own thread (it listens, qvdisplay connects), the records of a panel
// call, and qvdisplay started with its own $QV_HOME.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "runtime/common/api_control_block.h"
#include "runtime/common/panel_records.h"
#include "runtime/manager/remote_records.h"
#include "tests/manager/orders_panels.h"
#include "tests/remote/remote_support.h"
#include "tests/support/cobol.h"
#include "tests/support/tempdir.h"

namespace qvtest {

namespace fs = std::filesystem;

// The four items of one panel call, each as long as its definition says.
struct PanelItems {
    std::string p1, p2, p3, p4;
};

// MAIN and ORDER of examples/orders.
inline std::vector<PanelItems> orders_items(const TempDir& work) {
    write_orders_panels(work / "panels.bin");
    std::string all = read_file(work / "panels.bin");
    std::vector<PanelItems> panels;
    for (size_t at = 0; at + 4 * kOrdersRecordSize <= all.size(); at += 4 * kOrdersRecordSize) {
        auto record = [&](int k) { return all.substr(at + static_cast<size_t>(k) * kOrdersRecordSize, kOrdersRecordSize); };
        std::string p2 = record(1);
        qv::panel::Panel2Header h;
        std::memcpy(&h, p2.data(), sizeof h);
        panels.push_back({record(0).substr(0, static_cast<size_t>(h.panel1_length.get())),
                          p2.substr(0, h.total_length.get()),
                          record(2).substr(0, static_cast<size_t>(h.panel3_length.get())),
                          record(3).substr(0, static_cast<size_t>(h.panel4_length.get()))});
    }
    return panels;
}

inline void set_action(PanelItems& items, int16_t action) {
    auto& control = *reinterpret_cast<qv::panel::Panel1*>(items.p1.data());
    control.action.set(action);
}
inline int16_t event_of(const std::string& p1) {
    qv::panel::Panel1 control{};
    std::memcpy(&control, p1.data(), std::min(p1.size(), sizeof control));
    return control.event.get();
}

// The application side, played on a thread of its own: listens on a free
// port of 127.0.0.1, accepts qvdisplay and runs `body`, then closes.
class FakeApplication {
public:
    explicit FakeApplication(std::function<void(Nio&)> body)
        : port_(free_port()), thread_(listening_peer(port_, std::move(body))) {}
    ~FakeApplication() { join(); }
    uint16_t port() const { return port_; }
    void join() {
        if (thread_.joinable()) thread_.join();
    }

private:
    uint16_t port_;
    std::thread thread_;
};

inline bool send_record(Nio& nio, std::string_view type, const std::string& data) {
    return nio.send(std::string(type) + data) == 0;
}

inline std::string big_endian(int32_t value) {
    qv::BeI32 be;
    be.set(value);
    return std::string(reinterpret_cast<const char*>(be.bytes), 4);
}

// P0, P2, P1, P3, P4 as the application side sends them.
inline void send_panel_call(Nio& nio, const PanelItems& items) {
    std::string lengths = big_endian(static_cast<int32_t>(items.p1.size())) +
                          big_endian(static_cast<int32_t>(items.p2.size())) +
                          big_endian(static_cast<int32_t>(items.p3.size())) +
                          big_endian(static_cast<int32_t>(items.p4.size()));
    send_record(nio, qv::rs::type::kLengths, lengths);
    send_record(nio, qv::rs::type::kPanel2, items.p2);
    send_record(nio, qv::rs::type::kPanel1, items.p1);
    send_record(nio, qv::rs::type::kPanel3, items.p3);
    send_record(nio, qv::rs::type::kPanel4, items.p4);
}

// The display side's answer: P1, P3, P4 (keep-alive records counted on the
// way). `ok` is false when the connection ended or another record came.
struct Answer {
    bool ok = false;
    std::string p1, p3, p4;
    int keep_alives = 0;
    int files_served = 0;
};

// The next record of `type`: keep-alive records on the way are counted, file
// requests served from `offered` (when given).
inline bool receive_data(Nio& nio, std::string_view type, std::string& data, Answer& seen,
                         const qv::remote::OfferedFiles* offered = nullptr) {
    std::string record;
    for (;;) {
        if (nio.receive(record) != 0) return false;
        if (record.compare(0, 2, qv::rs::type::kKeepAlive) == 0) {
            ++seen.keep_alives;
            continue;
        }
        if (offered && record.compare(0, 2, qv::rs::type::kFileRequest) == 0) {
            record.resize(2 + sizeof(qv::remote::FileHeader), '\0');
            if (!qv::remote::serve_file_request(nio.b, reinterpret_cast<const unsigned char*>(record.data() + 2),
                                                sizeof(qv::remote::FileHeader), *offered))
                return false;
            ++seen.files_served;
            continue;
        }
        if (record.compare(0, 2, type) != 0) return false;
        data = record.substr(2);
        return true;
    }
}

inline Answer read_panel_answer(Nio& nio, const PanelItems& sent, const qv::remote::OfferedFiles* offered = nullptr) {
    Answer a;
    a.ok = receive_data(nio, qv::rs::type::kPanel1, a.p1, a, offered) &&
           receive_data(nio, qv::rs::type::kPanel3, a.p3, a, offered) &&
           receive_data(nio, qv::rs::type::kPanel4, a.p4, a, offered);
    // Short records lose their trailing NULs on the wire.
    a.p1.resize(std::max(a.p1.size(), sent.p1.size()), '\0');
    a.p3.resize(std::max(a.p3.size(), sent.p3.size()), '\0');
    a.p4.resize(std::max(a.p4.size(), sent.p4.size()), '\0');
    return a;
}

inline Answer panel_call(Nio& nio, PanelItems& items, int16_t action,
                         const qv::remote::OfferedFiles* offered = nullptr) {
    set_action(items, action);
    send_panel_call(nio, items);
    Answer a = read_panel_answer(nio, items, offered);
    if (a.ok) {
        items.p1 = a.p1.substr(0, items.p1.size());
        items.p3 = a.p3.substr(0, items.p3.size());
        items.p4 = a.p4.substr(0, items.p4.size());
    }
    return a;
}

// One forwarded Windows function as the application side sends it (W0, WP,
// WA-WF) and the display side's answer: the control block and items 2 to 7
// (an item not given travels as one blank). False when no whole answer came.
struct FunctionAnswer {
    qv::ApiControlBlock block{};
    std::vector<std::string> items;
};
inline bool forward_function(Nio& nio, int16_t code, const std::vector<std::string>& items, FunctionAnswer& answer) {
    qv::ApiControlBlock block{};
    block.function_code.set(code);
    std::vector<std::string> sent = items;
    sent.resize(6, " ");
    std::string table = big_endian(qv::rs::kApiBlockLength);
    for (const std::string& item : sent) table += big_endian(static_cast<int32_t>(item.size()));
    send_record(nio, qv::rs::type::kFunctionLengths, table);
    send_record(nio, qv::rs::type::kFunctionBlock, std::string(reinterpret_cast<const char*>(&block), sizeof block));
    for (int k = 0; k < 6; ++k) send_record(nio, qv::rs::type::kFunctionItems[k], sent[static_cast<size_t>(k)]);
    Answer seen;
    std::string data;
    if (!receive_data(nio, qv::rs::type::kFunctionBlock, data, seen)) return false;
    data.resize(sizeof answer.block, '\0');
    std::memcpy(&answer.block, data.data(), sizeof answer.block);
    answer.items.clear();
    for (int k = 0; k < 6; ++k) {
        if (!receive_data(nio, qv::rs::type::kFunctionItems[k], data, seen)) return false;
        data.resize(std::max(data.size(), sent[static_cast<size_t>(k)].size()), '\0');
        answer.items.push_back(data);
    }
    return true;
}

inline fs::path qvdisplay_program() { return binary_dir() / "qvdisplay"; }

// The main-road program (examples/orders) with other steps after it has read
// its two panels into MAIN-1 to MAIN-4 and ORDER-1 to ORDER-4 (whichever
// panel the second four records hold), and `storage` added to its
// WORKING-STORAGE.
inline std::string orders_program_with(const std::string& steps, const std::string& storage = {}) {
    std::string source = read_file(fs::path(QV_SOURCE_DIR) / "examples" / "orders" / "orders.cob");
    const std::string section = "       WORKING-STORAGE SECTION.\n";
    source.insert(source.find(section) + section.size(), storage);
    const std::string read = "           CLOSE PANELS\n";
    return source.substr(0, source.find(read) + read.size()) + steps;
}

// The display user's $QV_HOME with a script for the scripted user.
inline void write_script(const TempDir& home, const std::string& input, const std::string& boxes = {}) {
    fs::create_directories(home / "script");
    fs::create_directories(home / "config");
    write_file(home / "script" / "input", input);
    if (!boxes.empty()) write_file(home / "script" / "messagebox", boxes);
}

// qvdisplay with `more` arguments; `before` runs it (a command such as
// "timeout" that starts it), when given.
inline RunResult run_display(const TempDir& home, uint16_t port, const std::vector<std::string>& more = {},
                             const std::vector<std::string>& before = {}) {
    std::vector<std::string> argv = before;
    for (std::string word : {qvdisplay_program().string(), std::string("--connect"), "127.0.0.1:" + std::to_string(port)})
        argv.push_back(word);
    argv.insert(argv.end(), more.begin(), more.end());
    // The user's application-data folder (the cache of fetched files) is the display's own too.
    return run(argv,
               {{"QV_HOME", home.path().string()}, {"XDG_CONFIG_HOME", (home / "config").string()},
                {"QV_HEADLESS", "1"}, {"QV", "\x01"}},
               home.path());
}

}  // namespace qvtest
