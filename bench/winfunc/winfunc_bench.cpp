// Side by side, alternating in one process:
//  - function 139 (computer name) through QVWAPI at trace level "0" against
//    the bare platform call (limit 2x, thread CPU time);
//  - function 1011 fetching a 4 MB file from lighttpd on 127.0.0.1 against
//    `curl -s -o /dev/null` of the same URL (limit 1.5x, wall time: curl's
//    work happens in its own process).
//
//   build/bin/winfunc_bench
#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/support/side_by_side.h"
#include "qvplat/environment.h"
#include "qvplat/process.h"
#include "runtime/common/api_control_block.h"
#include "runtime/winfunc/function_records.h"

// Runs two comparisons in turn inside a private home folder that main creates first and removes
// last. The computer name loops stay in this process and leave timing and printing to the shared
// header; the download starts a web server, waits until it accepts connections, then times a curl
// child and the service in turn. Both reach the service through a control block whose function
// code selects it. The limits are only printed and do not affect the exit status.
extern "C" int QVWAPI(void*, void*, void*, void*, void*, void*, void*);
extern char** environ;

namespace {

namespace fs = std::filesystem;

// Takes the strings by value because posix_spawn wants mutable, null-ended argument pointers,
// which stay valid until the call returns. PATH is not searched, so callers pass full paths.
// Returns 0 when the program could not be started.
pid_t spawn(std::vector<std::string> argv) {
    std::vector<char*> args;
    for (std::string& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return 0;
    return pid;
}

// A completed connect is enough to show that the server listens; no request is sent.
bool answers(uint16_t port) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(port);
    bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(fd);
    return ok;
}

double wall_seconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void computer_name(int rounds) {
    qv::ApiControlBlock block{};
    char name[32], unused[4];
    auto service = [&] {
        for (int k = 0; k < 20000; ++k) {
            block.function_code.set(139);
            QVWAPI(&block, name, unused, unused, unused, unused, unused);
        }
    };
    auto bare = [&] {
        for (int k = 0; k < 20000; ++k) {
            // The call replaces size with the length of the name, so it is set back each time;
            // otherwise the next call would be told of a smaller buffer.
            win::DWORD size = sizeof name;
            win::GetComputerNameA(name, &size);
        }
    };
    qv::bench::print_side_by_side("QVWAPI 139 x20000", service, "GetComputerNameA x20000", bare, rounds, 2.0);
}

void http_get(const fs::path& home, int rounds) {
    fs::create_directories(home / "www");
    {
        std::ofstream big(home / "www/big.bin", std::ios::binary);
        std::string block(4096, 'b');
        // 1024 blocks of 4096 bytes make 4,194,304 bytes; the end of the scope flushes them to
        // disk before the server starts.
        for (int k = 0; k < 1024; ++k) big << block;
    }
    // Ports run from 6000 to 8999 by process id, so that runs side by side seldom meet: id 12345
    // gives 6345.
    const uint16_t port = static_cast<uint16_t>(6000 + ::getpid() % 3000);
    std::ofstream(home / "lighttpd.conf") << "server.document-root = \"" << (home / "www").string() << "\"\n"
                                          << "server.port = " << port << "\nserver.bind = \"127.0.0.1\"\n"
                                          << "server.errorlog = \"" << (home / "error.log").string() << "\"\n";
    // With -D the server stays in the foreground, so this process id is the server itself and can
    // be signalled and waited for at the end.
    pid_t server = spawn({"/usr/sbin/lighttpd", "-D", "-f", (home / "lighttpd.conf").string()});
    // Polls up to 200 times, 20 ms apart, about four seconds in all, and stops at the first
    // connection accepted.
    for (int k = 0; k < 200 && !answers(port); ++k) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/big.bin";

    qv::ApiControlBlock block{};
    qv::winfunc::HttpRequest request;
    // 5,242,880 bytes, about 1 MB more than the file.
    std::vector<char> buffer(5 << 20);
    char unused[4];
    auto service = [&] {
        // Rebuilt from blanks every round, so nothing an earlier call left in the request carries
        // over.
        std::memset(&request, ' ', sizeof request);
        request.host.set("127.0.0.1");
        request.port.set(std::to_string(port));
        request.path.set("/big.bin");
        request.buffer_size.set(static_cast<int32_t>(buffer.size()));
        block.function_code.set(1011);
        QVWAPI(&block, &request, buffer.data(), unused, unused, unused, unused);
    };
    auto curl = [&] {
        pid_t pid = spawn({"/usr/bin/curl", "-s", "-o", "/dev/null", url});
        int status = 0;
        // Waiting here puts curl's start, transfer and exit inside the measured time.
        if (pid) ::waitpid(pid, &status, 0);
    };
    double best_service = 1e30, best_curl = 1e30;
    for (int r = 0; r < rounds; ++r) {
        double t = wall_seconds();
        curl();
        best_curl = std::min(best_curl, wall_seconds() - t);
        t = wall_seconds();
        service();
        best_service = std::min(best_service, wall_seconds() - t);
    }
    // The byte count and return code are those left by the last round's service call.
    std::printf("side by side, best of %d (wall time): QVWAPI 1011 (%d bytes, rc %d) %.3f ms / curl %.3f ms = %.2fx "
                "(limit 1.5x)\n",
                rounds, request.buffer_size.get(), block.return_code.get(), best_service * 1e3, best_curl * 1e3,
                best_service / best_curl);
    ::kill(server, SIGTERM);
    int status = 0;
    ::waitpid(server, &status, 0);
}

}  // namespace

int main() {
    const fs::path home = fs::temp_directory_path() / ("qvwinfunc-bench-" + std::to_string(::getpid()));
    fs::create_directories(home);
    qvplat::set_env("QV_HOME", home.string());
    qvplat::unset_env("QV");
    qvplat::unset_env("QVWAPI");
    qvplat::unset_env("QV_API");
    computer_name(15);
    http_get(home, 15);
    fs::remove_all(home);
    return 0;
}
