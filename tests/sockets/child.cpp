// The child process of the handover test: it is given a connected socket by
// its number (an inherited descriptor), starts Windows Sockets, sends a
// greeting through the wrappers, and prints the answer it receives.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "qvplat/winsock.h"
#include "runtime/remote/socket_wrappers.h"
#include "runtime/trace/trace.h"

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    qv::TraceControlRecord rec;
    qv::trace::init_control_record(rec, "QV_CHILD", "001");
    unsigned char version[4] = {2, 2, ' ', ' '};
    win::WsaData data{};
    int32_t rc = -1;
    qv::entry::QX_WSASTARTUP(&rec, version, &data, &rc);
    if (rc != 0) return 3;
    int32_t s = std::atoi(argv[1]);
    std::string hello = "hello from the child";
    int32_t len = static_cast<int32_t>(hello.size()), flags = 0;
    qv::entry::QX_SEND(&rec, &s, hello.data(), &len, &flags, &rc);
    if (rc != len) return 4;
    char answer[64] = {};
    len = sizeof answer - 1;
    qv::entry::QX_RECV(&rec, &s, answer, &len, &flags, &rc);
    if (rc <= 0) return 5;
    std::printf("%.*s\n", static_cast<int>(rc), answer);
    qv::entry::QX_CLOSESOCKET(&rec, &s, &rc);
    qv::entry::QX_WSACLEANUP(&rec, &rc);
    return 0;
}
