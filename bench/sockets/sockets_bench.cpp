// Cost of the socket wrappers on the data path: one 4 KB send and the
// receives that take it in, over a loopback TCP connection, through
// QX_SEND/QX_RECV (module trace level "0") and through send/recv directly.
// The ratio of the two is the wrappers' overhead.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "qvplat/winsock.h"
#include "runtime/remote/socket_wrappers.h"
#include "runtime/trace/trace.h"

namespace {

// Each benchmark opens its own loopback connection and moves one block per iteration from the
// client end to the server end on a single thread. An iteration takes in the whole block before
// the next one sends, so nothing piles up in the socket buffers. The wrapped variant keeps its
// startup and cleanup calls outside the timed loop.
constexpr int32_t kSize = 4096;

struct Connection {
    int client = -1, server = -1;
    Connection() {
        int listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // The port in a is still zero, so bind lets the system choose a free one; getsockname then
        // writes it back into a for the connect below.
        socklen_t len = sizeof a;
        ::bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(listener, 1);
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&a), &len);
        // One thread can play both ends because connect completes against the listen backlog,
        // before accept is called.
        client = ::socket(AF_INET, SOCK_STREAM, 0);
        ::connect(client, reinterpret_cast<sockaddr*>(&a), sizeof a);
        server = ::accept(listener, nullptr, nullptr);
        ::close(listener);
    }
    ~Connection() {
        ::close(client);
        ::close(server);
    }
};

void BM_BarePosix(benchmark::State& state) {
    Connection c;
    char out[kSize], in[kSize];
    std::memset(out, 'a', sizeof out);
    for (auto _ : state) {
        ::send(c.client, out, kSize, MSG_NOSIGNAL);
        // TCP may deliver the block in pieces: after 1500 bytes the next receive asks for the
        // remaining 2596.
        for (int got = 0; got < kSize;) got += static_cast<int>(::recv(c.server, in + got, kSize - got, 0));
        benchmark::DoNotOptimize(in);
    }
    state.SetBytesProcessed(state.iterations() * kSize);
}
BENCHMARK(BM_BarePosix);

void BM_Wrappers(benchmark::State& state) {
    // The benchmark library may enter this function several times while it settles the iteration
    // count; the path is worked out once.
    static std::filesystem::path home = std::filesystem::temp_directory_path() / "qv_sockets_bench";
    std::filesystem::create_directories(home);
    ::setenv("QV_HOME", home.c_str(), 1);
    ::unsetenv("QV_WSA");
    ::unsetenv("QV");
    qv::TraceControlRecord rec;
    qv::trace::init_control_record(rec, "QV_NIO", "001");
    unsigned char version[4] = {2, 2, ' ', ' '};
    win::WsaData data{};
    int32_t rc = 0;
    qv::entry::QX_WSASTARTUP(&rec, version, &data, &rc);
    Connection c;
    char out[kSize], in[kSize];
    std::memset(out, 'a', sizeof out);
    // The wrappers take these by address, so they need variables.
    int32_t client = c.client, server = c.server, flags = 0, size = kSize;
    for (auto _ : state) {
        qv::entry::QX_SEND(&rec, &client, out, &size, &flags, &rc);
        for (int32_t got = 0; got < kSize;) {
            int32_t room = kSize - got;
            qv::entry::QX_RECV(&rec, &server, in + got, &room, &flags, &rc);
            got += rc;
        }
        benchmark::DoNotOptimize(in);
    }
    state.SetBytesProcessed(state.iterations() * kSize);
    qv::entry::QX_WSACLEANUP(&rec, &rc);
}
BENCHMARK(BM_Wrappers);

}  // namespace

BENCHMARK_MAIN();
