// The application side of a remote session on loopback, side by side with
// what it is built on: 10,000 panel calls of 200-byte items (action 1)
// through QV32 against a display side that answers at once, beside a raw TCP
// exchange of the same frames; encrypted, beside that exchange plus bare
// OpenSSL RC2-CBC encryption and decryption of the same frames. Prints the
// best of three alternating rounds of each and the ratios (targets: at most
// 2x and 1.5x).
#include <openssl/evp.h>
#include <netinet/tcp.h>
#include <openssl/provider.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "qvplat/environment.h"
#include "runtime/manager/front_door.h"
#include "tests/remote/remote_support.h"
#include "tests/support/panel_builder.h"
#include "tests/support/panel_call.h"
#include "tests/support/session_server.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kCalls = 10'000;
constexpr int32_t kItem = 200;

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// The items of one panel call: a plain definition whose header gives 200
// bytes for Panel-1, Panel-3 and Panel-4.
qvtest::BuiltPanel bench_panel() {
    qvtest::PanelBuilder b("BENCH", qv::panel::kPanelPopup);
    b.title({"Bench"});
    qvtest::BuiltPanel items = b.build();
    auto& h = qv::record_at<qv::panel::Panel2Header>(items.panel2.data());
    h.panel1_length.set(kItem);
    h.panel3_length.set(kItem);
    h.panel4_length.set(kItem);
    items.panel1.resize(kItem, 'x');
    items.panel3.assign(kItem, 'y');
    items.panel4.assign(kItem, 'z');
    return items;
}

// The frame sizes of one call: five out (P0, P2, P1, P3, P4), three back.
std::vector<size_t> out_frames(size_t definition) { return {8 + 2 + 16, 8 + 2 + definition, 210, 210, 210}; }
const std::vector<size_t> kBackFrames = {210, 210, 210};

void no_delay(int fd) {
    int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

bool read_exactly(int fd, char* into, size_t size) {
    for (size_t got = 0; got < size;) {
        ssize_t n = ::recv(fd, into + got, size - got, 0);
        if (n <= 0) return false;
        got += static_cast<size_t>(n);
    }
    return true;
}

// Raw TCP: the client sends the five frames of a call, the peer reads them
// and sends three back.
Clock::duration raw_exchange(size_t definition) {
    const std::vector<size_t> out = out_frames(definition);
    int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof a;
    ::bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&a), &length);
    ::listen(listener, 1);
    std::thread peer([&] {
        int s = ::accept(listener, nullptr, nullptr);
        no_delay(s);
        std::vector<char> buf(1 << 16, 'p');
        for (int i = 0; i < kCalls; ++i) {
            for (size_t f : out)
                if (!read_exactly(s, buf.data(), f)) return;
            for (size_t f : kBackFrames) ::send(s, buf.data(), f, 0);
        }
        ::close(s);
    });
    int s = ::socket(AF_INET, SOCK_STREAM, 0);
    ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    no_delay(s);
    std::vector<char> buf(1 << 16, 'c');
    auto start = Clock::now();
    for (int i = 0; i < kCalls; ++i) {
        for (size_t f : out) ::send(s, buf.data(), f, 0);
        for (size_t f : kBackFrames) read_exactly(s, buf.data(), f);
    }
    auto d = Clock::now() - start;
    peer.join();
    ::close(s);
    ::close(listener);
    return d;
}

// Bare OpenSSL: every frame of the exchange (with its 4-byte sequence
// number) encrypted and decrypted once, each direction's key scheduled once
// and each frame starting from its own IV, as a session does it.
Clock::duration bare_rc2(size_t definition) {
    OSSL_PROVIDER_load(nullptr, "legacy");
    OSSL_PROVIDER_load(nullptr, "default");
    EVP_CIPHER* rc2 = EVP_CIPHER_fetch(nullptr, "RC2-CBC", nullptr);
    unsigned char key[16] = {1, 2, 3}, iv[8] = {};
    EVP_CIPHER_CTX* enc = EVP_CIPHER_CTX_new();
    EVP_CIPHER_CTX* dec = EVP_CIPHER_CTX_new();
    EVP_EncryptInit_ex2(enc, rc2, key, iv, nullptr);
    EVP_DecryptInit_ex2(dec, rc2, key, iv, nullptr);
    std::vector<size_t> frames = out_frames(definition);
    frames.insert(frames.end(), kBackFrames.begin(), kBackFrames.end());
    std::vector<unsigned char> in(1 << 16, 'r'), out((1 << 16) + 16), back((1 << 16) + 16);
    auto start = Clock::now();
    for (int i = 0; i < kCalls; ++i) {
        for (size_t f : frames) {
            int n = 0, fin = 0, m = 0, g = 0;
            ++iv[0];
            EVP_EncryptInit_ex(enc, nullptr, nullptr, nullptr, iv);
            EVP_EncryptUpdate(enc, out.data(), &n, in.data(), static_cast<int>(f + 4));
            EVP_EncryptFinal_ex(enc, out.data() + n, &fin);
            EVP_DecryptInit_ex(dec, nullptr, nullptr, nullptr, iv);
            EVP_DecryptUpdate(dec, back.data(), &m, out.data(), n + fin);
            EVP_DecryptFinal_ex(dec, back.data() + m, &g);
        }
    }
    auto d = Clock::now() - start;
    EVP_CIPHER_CTX_free(enc);
    EVP_CIPHER_CTX_free(dec);
    EVP_CIPHER_free(rc2);
    return d;
}

// The display side: answers every call at once with P1, P3 and P4.
void answer_calls(qvtest::Nio& nio, bool encrypted) {
    qvtest::CryptoControlBlock ccb = qvtest::zero_ccb();
    if (encrypted && !qvtest::display_key_exchange(nio, ccb)) return;
    // One record buffer for every record, as the application side keeps one;
    // P1, P3 and P4 go back once the five have come (one sequence of frames
    // serves both directions of an encrypted session).
    std::vector<unsigned char> record(524'290);
    std::string answer[3];
    for (int i = 0; i < kCalls; ++i) {
        for (int r = 0; r < 5; ++r) {
            if (nio.call(qv::remote::kReceiveRecord, record.data(), record.size(), 524'290) != 0) return;
            if (r >= 2) answer[r - 2].assign(reinterpret_cast<const char*>(record.data()), 2 + kItem);
        }
        for (std::string& a : answer)
            if (nio.call(qv::remote::kSendRecord, a.data(), a.size(), static_cast<int32_t>(a.size())) != 0) return;
    }
}

// kCalls panel calls through QV32: listen mode (plain) or handed over by the
// session server with "T" (encrypted).
Clock::duration session(bool encrypted) {
    qv::wm::reset_for_testing();
    qvtest::BuiltPanel items = bench_panel();
    std::unique_ptr<qvtest::SessionServer> server;
    uint16_t port = 0;
    if (encrypted) {
        server = std::make_unique<qvtest::SessionServer>(true);
        port = server->display_port();
    } else {
        port = qvtest::free_listen_port();
        qv::wm::set_command_line_for_testing("bench QV_PORT:" + std::to_string(port));
    }
    std::thread display([&] {
        qvtest::Nio nio;
        for (int tries = 0; nio.connect(port) != 0 && tries < 500; ++tries) {
            nio = qvtest::Nio();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        no_delay(nio.b.socket.get());
        answer_calls(nio, encrypted);
        nio.call(qv::remote::kClose);
    });
    if (server) qv::wm::set_command_line_for_testing("bench " + server->sock_argument(server->accept_display()));
    // The set-up and the first call, then the measured calls.
    qvtest::call_panel(items, 1);
    auto start = Clock::now();
    for (int i = 1; i < kCalls; ++i) qvtest::call_panel(items, 1);
    auto d = (Clock::now() - start) * kCalls / (kCalls - 1);
    display.join();
    qv::wm::reset_for_testing();
    return d;
}

}  // namespace

int main() {
    auto home = std::filesystem::temp_directory_path() / ("qv_remote_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(home);
    qvplat::set_env("QV_HOME", home.string());
    qvplat::set_env("QV_HEADLESS", "1");
    const size_t definition = bench_panel().header.total_length.get();
    // Three rounds, each measuring all four in turn; the best time of each,
    // so that other work on the machine weighs as little as it can and
    // weighs on all four alike.
    double raw = 1e9, plain = 1e9, rc2 = 1e9, encrypted = 1e9;
    for (int round = 0; round < 3; ++round) {
        raw = std::min(raw, seconds(raw_exchange(definition)));
        plain = std::min(plain, seconds(session(false)));
        rc2 = std::min(rc2, seconds(bare_rc2(definition)));
        encrypted = std::min(encrypted, seconds(session(true)));
    }
    std::printf("10,000 panel calls, plain      %7.3f s   raw TCP exchange %7.3f s          %5.2fx (at most 2x)\n",
                plain, raw, plain / raw);
    std::printf("10,000 panel calls, encrypted  %7.3f s   exchange + bare RC2 %7.3f s       %5.2fx (at most 1.5x)\n",
                encrypted, raw + rc2, encrypted / (raw + rc2));
    std::filesystem::remove_all(home);
    return 0;
}
