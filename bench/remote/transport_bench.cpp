// Throughput of the remote session transport on loopback, side by side with
// what it is built on: 64 KB records through 800/900 (plain) against raw TCP
// send and receive of the same bytes; encrypted records against bare
// OpenSSL RC2-CBC encryption plus decryption of the same bytes; a 50 MB file
// through the file transfer against raw TCP into a file. Prints MB/s (the
// best of three rounds each) and the ratios (targets: 50%, 70%, 50%).
#include <openssl/evp.h>
#include <openssl/provider.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "qvplat/environment.h"
#include "tests/remote/remote_support.h"

namespace {

using namespace qvtest;
using namespace qv::remote;
using Clock = std::chrono::steady_clock;

constexpr size_t kRecord = 64 * 1024;
constexpr int kRecords = 800;

double mb_per_s(size_t bytes, Clock::duration d) {
    return static_cast<double>(bytes) / 1e6 / std::chrono::duration<double>(d).count();
}

// Raw TCP: one thread sends kRecords x 64 KB, the other receives them.
double raw_tcp(size_t total, bool into_file = false, const std::filesystem::path& file = {}) {
    uint16_t port = free_port();
    int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(port);
    ::bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(listener, 1);
    std::thread sender([&] {
        int s = ::socket(AF_INET, SOCK_STREAM, 0);
        ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
        std::vector<char> buf(kRecord, 'r');
        for (size_t sent = 0; sent < total;) sent += static_cast<size_t>(::send(s, buf.data(), std::min(kRecord, total - sent), 0));
        ::close(s);
    });
    int conn = ::accept(listener, nullptr, nullptr);
    auto start = Clock::now();
    std::vector<char> buf(524'296);
    std::ofstream out;
    if (into_file) out.open(file, std::ios::binary);
    for (size_t got = 0; got < total;) {
        ssize_t n = ::recv(conn, buf.data(), buf.size(), 0);
        if (n <= 0) break;
        if (into_file) out.write(buf.data(), n);
        got += static_cast<size_t>(n);
    }
    out.close();
    auto d = Clock::now() - start;
    sender.join();
    ::close(conn);
    ::close(listener);
    return mb_per_s(total, d);
}

// Records through 800 and 900, plain or encrypted, with the peer's thread
// receiving.
double records(bool encrypted) {
    uint16_t port = free_port();
    Clock::duration d{};
    std::mutex m;
    std::condition_variable cv;
    bool listening = false;
    std::thread receiver([&] {
        Nio nio;
        nio.listen_accept(port, [&] {
            std::lock_guard lock(m);
            listening = true;
            cv.notify_one();
        });
        CryptoControlBlock ccb = zero_ccb();
        if (encrypted) {
            std::string kp;
            nio.receive(kp);
            kp.resize(256, '\0');
            crypt(ccb, kImportPublicKey, kp.data() + 2, 254);
            unsigned char ks[256] = {'K', 'S'};
            int32_t room = 250, word0;
            std::memcpy(ks + 2, &room, 4);
            crypt(ccb, kMakeSessionKey, ks + 2, 254);
            std::memcpy(&word0, ks + 2, 4);
            nio.call(kSendRecord, ks, sizeof ks, word0 + 6);
            nio.call(kEncryptOn, &ccb, sizeof ccb);
        }
        std::string item(524'290, '\0');
        auto start = Clock::now();
        for (int i = 0; i < kRecords; ++i) nio.call(kReceiveRecord, item.data(), item.size(), 524'290);
        d = Clock::now() - start;
        nio.call(kShutdown);
    });
    {
        std::unique_lock lock(m);
        cv.wait(lock, [&] { return listening; });
    }
    std::thread sender([&] {
        Nio nio;
        nio.connect(port);
        CryptoControlBlock ccb = zero_ccb();
        if (encrypted) application_key_exchange(nio, ccb);
        std::string record(kRecord, 'r');
        record[0] = 'E';
        for (int i = 0; i < kRecords; ++i) nio.send(record);
        nio.call(kShutdown);
    });
    sender.join();
    receiver.join();
    return mb_per_s(kRecord * kRecords, d);
}

// Bare OpenSSL: RC2-CBC (128-bit key) encryption and decryption of the bytes.
double bare_rc2() {
    OSSL_PROVIDER_load(nullptr, "legacy");
    OSSL_PROVIDER_load(nullptr, "default");
    EVP_CIPHER* rc2 = EVP_CIPHER_fetch(nullptr, "RC2-CBC", nullptr);
    unsigned char key[16] = {1, 2, 3}, iv[8] = {};
    std::vector<unsigned char> in(kRecord, 'r'), out(kRecord + 16), back(kRecord + 16);
    auto start = Clock::now();
    for (int i = 0; i < kRecords; ++i) {
        int n = 0, f = 0;
        EVP_CIPHER_CTX* c = EVP_CIPHER_CTX_new();
        EVP_EncryptInit_ex2(c, rc2, key, iv, nullptr);
        EVP_EncryptUpdate(c, out.data(), &n, in.data(), static_cast<int>(in.size()));
        EVP_EncryptFinal_ex(c, out.data() + n, &f);
        int m = 0, g = 0;
        EVP_DecryptInit_ex2(c, rc2, key, iv, nullptr);
        EVP_DecryptUpdate(c, back.data(), &m, out.data(), n + f);
        EVP_DecryptFinal_ex(c, back.data() + m, &g);
        EVP_CIPHER_CTX_free(c);
    }
    auto d = Clock::now() - start;
    EVP_CIPHER_free(rc2);
    return mb_per_s(kRecord * kRecords, d);
}

// A 50 MB file through the file transfer (plain), into an empty cache (a
// current copy would be answered without data).
double file_transfer(const std::filesystem::path& dir) {
    std::filesystem::remove_all(dir / "cache");
    std::filesystem::remove_all(dir / "peer-cache");
    const auto file = dir / "big.bin";
    {
        std::ofstream out(file, std::ios::binary);
        std::string chunk(1 << 20, 'f');
        for (int i = 0; i < 50; ++i) out << chunk;
    }
    DisplayPeer peer((dir / "peer-cache").string(), false);
    peer.offered().add(file.string());
    peer.start();
    Clock::duration d{};
    std::thread([&] {
        Nio nio;
        nio.connect(peer.port());
        FileFetcher fetcher((dir / "cache").string());
        char name[1024] = {};
        std::memcpy(name, file.c_str(), file.string().size());
        auto start = Clock::now();
        fetcher.fetch(nio.b, name);
        d = Clock::now() - start;
        nio.send("BY");
        nio.call(kShutdown);
    }).join();
    peer.join();
    return mb_per_s(50u << 20, d);
}

}  // namespace

// The best of a few rounds of each figure, the two sides of a ratio taken in
// turn: on a shared, loaded machine a single round mostly measures the load.
template <typename A, typename B>
std::pair<double, double> best_of_rounds(A ours, B base) {
    constexpr int kRounds = 3;
    double best_ours = 0, best_base = 0;
    for (int i = 0; i < kRounds; ++i) {
        best_base = std::max(best_base, base());
        best_ours = std::max(best_ours, ours());
    }
    return {best_ours, best_base};
}

int main() {
    auto home = std::filesystem::temp_directory_path() / ("qv_transport_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(home);
    qvplat::set_env("QV_HOME", home.string());
    const size_t total = kRecord * kRecords;
    auto [plain, raw] = best_of_rounds([] { return records(false); }, [&] { return raw_tcp(total); });
    std::printf("records plain   %8.1f MB/s   raw TCP %8.1f MB/s   %5.1f%%\n", plain, raw, 100 * plain / raw);
    auto [encrypted, rc2] = best_of_rounds([] { return records(true); }, [] { return bare_rc2(); });
    std::printf("records RC2     %8.1f MB/s   bare RC2 enc+dec %8.1f MB/s   %5.1f%%\n", encrypted, rc2,
                100 * encrypted / rc2);
    auto [xfer, raw_file] = best_of_rounds([&] { return file_transfer(home); },
                                           [&] { return raw_tcp(50u << 20, true, home / "raw.bin"); });
    std::printf("file transfer   %8.1f MB/s   raw TCP to file %8.1f MB/s   %5.1f%%\n", xfer, raw_file,
                100 * xfer / raw_file);
    std::filesystem::remove_all(home);
    return 0;
}
