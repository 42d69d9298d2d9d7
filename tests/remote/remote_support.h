// Helpers for the transport tests: a network request block driven through
// the typed QV_NIO, a crypto control block, free loopback ports, a raw host
// socket as the far end of a connection, and the display-side test peer.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <functional>
#include <future>
#include <string>
#include <string_view>
#include <thread>

#include "runtime/remote/transport.h"

namespace qvtest {

using qv::remote::CryptoControlBlock;
using qv::remote::NetworkRequestBlock;

// A port on 127.0.0.1 that nothing listens on right now.
inline uint16_t free_port() {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(fd);
    return ntohs(a.sin_port);
}

// A port of 1 to 32767 (the range "QV_PORT:" takes; the system's own free
// ports lie above) that nothing uses now.
inline uint16_t free_listen_port() {
    static uint16_t next = static_cast<uint16_t>(20000 + (::getpid() % 4000) * 3);
    for (int tries = 0; tries < 2000; ++tries) {
        uint16_t port = next;
        next = static_cast<uint16_t>(next >= 32700 ? 20000 : next + 1);
        int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        bool free = ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
        ::close(fd);
        if (free) return port;
    }
    return 0;
}

// One network request block and the calls on it.
class Nio {
public:
    NetworkRequestBlock b;
    Nio() { std::memset(&b, 0, sizeof b); }

    int32_t call(int16_t function, void* data = nullptr, size_t size = 0, int32_t length = 0) {
        b.function_code.set(function);
        b.data_length.set(length);
        qv::remote::network_io(b, qv::remote::DataItem{data, data ? size : 0});
        return b.return_code.get();
    }
    // 200 to 127.0.0.1:port.
    int32_t connect(uint16_t port) {
        b.host_name.set("127.0.0.1");
        b.port.set(static_cast<int16_t>(port));
        return call(qv::remote::kConnectBuffers);
    }
    // 100 on 127.0.0.1:port, then 3 (`ready` runs in between).
    int32_t listen_accept(uint16_t port, const std::function<void()>& ready = {}) {
        b.address_text.set("127.0.0.1", '\0');
        b.port.set(static_cast<int16_t>(port));
        if (call(qv::remote::kListenBuffers) != 0) return -1;
        if (ready) ready();
        return call(qv::remote::kAccept);
    }
    int32_t send(std::string record) {
        return call(qv::remote::kSendRecord, record.data(), record.size(), static_cast<int32_t>(record.size()));
    }
    // 900 into a cleared 524,290-byte item; the payload (F - 8 bytes).
    int32_t receive(std::string& payload, size_t room = 524'290) {
        std::string item(room, '\0');
        int32_t rc = call(qv::remote::kReceiveRecord, item.data(), item.size(), static_cast<int32_t>(room));
        int32_t f = b.data_length.get();
        payload = rc == 0 ? item.substr(0, std::min<size_t>(room, f > 8 ? static_cast<size_t>(f - 8) : 0)) : "";
        return rc;
    }
    std::string message() const {
        std::string_view m = b.message.view();
        m = m.substr(0, m.find('\0'));
        while (!m.empty() && m.back() == ' ') m.remove_suffix(1);
        return std::string(m);
    }
};

// A peer on a thread of its own: listens on 127.0.0.1:`port`, accepts one
// connection and runs `body` with the block (not when the listen or the
// accept failed), then closes gracefully. Returns once the block listens
// (or has failed to), so that the other side may connect at once.
inline std::thread listening_peer(uint16_t port, std::function<void(Nio&)> body) {
    std::promise<void> listening;
    std::future<void> ready = listening.get_future();
    std::thread peer([port, body = std::move(body), listening = std::move(listening)]() mutable {
        Nio nio;
        bool signalled = false;
        int32_t rc = nio.listen_accept(port, [&] {
            listening.set_value();
            signalled = true;
        });
        if (!signalled) listening.set_value();
        if (rc == 0) body(nio);
        nio.call(qv::remote::kShutdown);
    });
    ready.wait();
    return peer;
}

inline CryptoControlBlock zero_ccb() {
    CryptoControlBlock c;
    std::memset(&c, 0, sizeof c);
    return c;
}

inline int32_t crypt(CryptoControlBlock& c, int16_t function, void* buffer, size_t size) {
    c.function_code.set(function);
    qv::remote::session_crypt(c, qv::remote::DataItem{buffer, size});
    return c.return_code.get();
}

// The application side's key exchange on a connected block: "KP" with the
// public key (254 bytes of room), "KS" read back (254 bytes), 1004, 988.
inline bool application_key_exchange(Nio& nio, CryptoControlBlock& ccb) {
    unsigned char kp[256] = {'K', 'P'};
    int32_t room = 250;
    std::memcpy(kp + 2, &room, 4);
    if (crypt(ccb, qv::remote::kExportPublicKey, kp + 2, 254) != 0) return false;
    int32_t blob;
    std::memcpy(&blob, kp + 2, 4);
    if (nio.call(qv::remote::kSendRecord, kp, sizeof kp, blob + 6) != 0) return false;
    std::string ks;
    if (nio.receive(ks) != 0 || ks.compare(0, 2, "KS") != 0) return false;
    ks.resize(256, '\0');
    if (crypt(ccb, qv::remote::kImportSessionKey, ks.data() + 2, 254) != 0) return false;
    return nio.call(qv::remote::kEncryptOn, &ccb, sizeof ccb) == 0;
}

// The display side's key exchange on a connected block: "KP" read, the
// session key made and sent in "KS", 988.
inline bool display_key_exchange(Nio& nio, CryptoControlBlock& ccb) {
    std::string kp;
    if (nio.receive(kp) != 0 || kp.compare(0, 2, "KP") != 0) return false;
    kp.resize(256, '\0');
    if (crypt(ccb, qv::remote::kImportPublicKey, kp.data() + 2, 254) != 0) return false;
    unsigned char ks[256] = {'K', 'S'};
    int32_t room = 250;
    std::memcpy(ks + 2, &room, 4);
    if (crypt(ccb, qv::remote::kMakeSessionKey, ks + 2, 254) != 0) return false;
    int32_t word0;
    std::memcpy(&word0, ks + 2, 4);
    if (nio.call(qv::remote::kSendRecord, ks, sizeof ks, word0 + 6) != 0) return false;
    return nio.call(qv::remote::kEncryptOn, &ccb, sizeof ccb) == 0;
}

// The display-side test peer, on its own thread: listens on a port, accepts
// the application side, answers "KP" with "KS" (plain), then switches
// encryption on and serves records until "BY" or a broken connection:
//   "FI"  -> serve_file_request with the peer's offered files;
//   "EC"  -> the same record back;
//   "AF"  -> asks the application side for the file named after "AF" and
//            answers "AR" + the local path it got.
class DisplayPeer {
public:
    explicit DisplayPeer(std::string cache_folder, bool encrypt = true)
        : port_(free_port()), encrypt_(encrypt), fetcher_(std::move(cache_folder)) {}
    ~DisplayPeer() { join(); }

    uint16_t port() const { return port_; }
    qv::remote::OfferedFiles& offered() { return offered_; }
    // Starts the peer and returns once it listens (or has given up).
    void start() {
        thread_ = std::thread([this] {
            run([this] { signal_ready(); });
            signal_ready();
        });
        std::unique_lock lock(m_);
        cv_.wait(lock, [this] { return ready_; });
    }
    void join() {
        if (thread_.joinable()) thread_.join();
    }
    // Ends a peer that still waits for its connection (the other side gave
    // up): a connection that closes at once.
    void stop() {
        int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(port_);
        ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::close(fd);
        join();
    }
    int records_served() const { return served_; }

private:
    void run(const std::function<void()>& listening) {
        Nio nio;
        if (nio.listen_accept(port_, listening) != 0) return;
        CryptoControlBlock ccb = zero_ccb();
        if (encrypt_ && !display_key_exchange(nio, ccb)) return;
        for (;;) {
            std::string record;
            if (nio.receive(record) != 0) break;
            ++served_;
            std::string type = record.substr(0, 2);
            if (type == "BY") break;
            if (type == "EC") {
                if (nio.send(record) != 0) break;
            } else if (type == "FI") {
                record.resize(2 + sizeof(qv::remote::FileHeader), '\0');
                auto* body = reinterpret_cast<const unsigned char*>(record.data() + 2);
                if (!qv::remote::serve_file_request(nio.b, body, sizeof(qv::remote::FileHeader), offered_)) break;
            } else if (type == "AF") {
                char name[1024] = {};
                std::memcpy(name, record.data() + 2, std::min<size_t>(record.size() - 2, 1023));
                fetcher_.fetch(nio.b, name);
                if (nio.send("AR" + std::string(name, ::strnlen(name, sizeof name))) != 0) break;
            }
        }
        nio.call(qv::remote::kShutdown);
    }

    void signal_ready() {
        std::lock_guard lock(m_);
        ready_ = true;
        cv_.notify_one();
    }

    std::mutex m_;
    std::condition_variable cv_;
    bool ready_ = false;
    uint16_t port_;
    bool encrypt_;
    qv::remote::FileFetcher fetcher_;
    qv::remote::OfferedFiles offered_;
    std::thread thread_;
    std::atomic<int> served_{0};
};

}  // namespace qvtest
