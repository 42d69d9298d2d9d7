// The socket wrapper module QX_WSAT: 31 counted-call entries over the
// platform's Windows Sockets (qvplat/winsock.h), each a descriptor on the
// traced-wrapper engine (runtime/syscall/wrapper_engine.h) with the module's
// own trace control record "QV_WSA".
//
// The run time's own modules (the network transport) call the typed forms
// qv::entry::QX_... declared here; applications call the exported extern "C"
// entries. Every wrapper makes exactly one Windows Sockets call, stores its
// result in the last item and reports a failure only through that item; the
// socket error code is fetched afterwards with QX_RETURNSOCKETERROR, and no
// trace line written in between changes it.
//
// Items that carry addresses (the host entry of QX_GETHOSTBYNAME and
// QX_GETHOSTBYADDR, the dotted text of QX_INET_NTOA) receive 32-bit
// addresses of storage the platform keeps below 2 GiB for the calling
// thread; win::from_address32 turns them back into pointers.
#pragma once

#include "runtime/remote/socket_errors.h"
#include "runtime/syscall/wrapper_engine.h"

namespace qv::remote {

// The module's identity: trace name "QV_WSA", program code "050".
extern const wrap::Module kSocketModule;

}  // namespace qv::remote

// Rows: (symbol, items, EXPORT or LOCAL, descriptor, role). The module's own
// entries: the program entry, start-up and the last-error entries.
#define QV_SOCKET_MODULE_ENTRIES(X)                           \
    X(QX_WSAT, 0, LOCAL, kProgramEntry, Traced)               \
    X(QX_WSASTARTUP, 4, EXPORT, kStartup, Traced)             \
    X(QX_RETURNSOCKETERROR, 2, EXPORT, kReturnError, Traced)  \
    X(QX_RETURNSOCKETERRORTEXT, 2, EXPORT, kReturnErrorText, Traced)

// The wrappers of the Windows Sockets calls proper.
#define QV_SOCKET_CALL_ENTRIES(X)                                 \
    X(QX_ACCEPT, 5, EXPORT, kAccept, Traced)                      \
    X(QX_BIND, 5, EXPORT, kBind, Traced)                          \
    X(QX_CLOSESOCKET, 3, EXPORT, kCloseSocket, Traced)            \
    X(QX_CONNECT, 5, EXPORT, kConnect, Traced)                    \
    X(QX_GETADDRESSBYNAME, 12, EXPORT, kGetAddressByName, Traced) \
    X(QX_GETHOSTBYADDR, 5, EXPORT, kGetHostByAddr, Traced)        \
    X(QX_GETHOSTBYNAME, 3, EXPORT, kGetHostByName, Traced)        \
    X(QX_GETHOSTNAME, 4, EXPORT, kGetHostName, Traced)            \
    X(QX_GETPEERNAME, 5, EXPORT, kGetPeerName, Traced)            \
    X(QX_GETSOCKNAME, 5, EXPORT, kGetSockName, Traced)            \
    X(QX_GETSOCKOPT, 7, EXPORT, kGetSockOpt, Traced)              \
    X(QX_SETSOCKOPT, 7, LOCAL, kSetSockOpt, Traced)               \
    X(QX_HTONS, 3, EXPORT, kHtons, Traced)                        \
    X(QX_INET_ADDR, 3, EXPORT, kInetAddr, Traced)                 \
    X(QX_INET_NTOA, 3, EXPORT, kInetNtoa, Traced)                 \
    X(QX_LISTEN, 4, EXPORT, kListen, Traced)                      \
    X(QX_RECV, 6, EXPORT, kRecv, Traced)                          \
    X(QX_SELECT, 7, EXPORT, kSelect, Traced)                      \
    X(QX_SEND, 6, EXPORT, kSend, Traced)                          \
    X(QX_SHUTDOWN, 4, EXPORT, kShutdown, Traced)                  \
    X(QX_SOCKET, 5, EXPORT, kSocket, Traced)                      \
    X(QX_WSASOCKET, 8, EXPORT, kWsaSocket, Traced)                \
    X(QX_WSADUPLICATESOCKET, 5, EXPORT, kWsaDuplicateSocket, Traced) \
    X(QX_WSACLEANUP, 2, EXPORT, kWsaCleanup, Traced)              \
    X(QX_WSAHTONL, 5, LOCAL, kHtonl, Traced)                      \
    X(QX_WSANTOHL, 5, LOCAL, kNtohl, Traced)                      \
    X(QX_WSAHTONS, 5, EXPORT, kWsaHtons, Traced)

QV_SOCKET_MODULE_ENTRIES(QV_DECLARE_ENTRY)
QV_SOCKET_CALL_ENTRIES(QV_DECLARE_ENTRY)
