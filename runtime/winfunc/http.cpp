// Function 1011 of the Windows function service: one HTTP/1.1 GET over plain
// TCP; the whole response (status line, headers and body, as received) goes
// into item 3. Host, path and agent are refused when they hold CR, LF or NUL
// (they would split the request); every wait for the server is bounded.
#include <chrono>
#include <cstring>
#include <string>

#include "runtime/winfunc/function_records.h"
#include "runtime/winfunc/peer_connection.h"
#include "runtime/winfunc/service.h"

namespace qv::winfunc {

namespace {

constexpr int kDefaultWaitSeconds = 300;

Ending failed(Call& c, PeerConnection& peer, HttpRequest& request) {
    request.buffer_size.set(0);
    peer.close();
    c.block.return_code.set(0);
    return Ending::Common;
}

}  // namespace

Ending http_get_function(Call& c) {
    HttpRequest& request = *c.items.record<HttpRequest>(2);
    set_message(c.block, "");
    c.block.status.set(1);
    const int32_t port = port_number(request.port.view());
    FieldText host = field_text(request.host.view(), 1);
    FieldText agent = field_text(request.agent_suffix.view(), 2);
    FieldText path = field_text(request.path.view(), 4);
    if (port < 0) return refuse(c.block, "FUNC-HTTP-GET: the port is not digits.");
    if (!host.ok || !agent.ok || !path.ok)
        return refuse(c.block, "FUNC-HTTP-GET: host, path or agent holds CR, LF or NUL; nothing was sent.");

    PeerConnection peer(host.text, port);
    if (!peer.connect()) return refuse(c.block, peer.message());
    const std::string get = "GET " + path.text + " HTTP/1.1\r\nHost: " + host.text +
                            "\r\nConnection: close\r\nUser-Agent: Tavolin." + agent.text + "\r\n\r\n";
    if (!peer.send(get)) return failed(c, peer, request);

    const int32_t room = request.buffer_size.get();
    if (room > 0) {
        auto* into = c.items.area(3, static_cast<size_t>(room)).data();
        // The wait bounds the whole response: a server that sends a byte now
        // and then holds the caller no longer than one that sends nothing.
        const int seconds = wait_seconds(kDefaultWaitSeconds);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        int32_t count = 0;
        PeerConnection::Got last = PeerConnection::Got::Data;
        while (count < room) {
            int32_t got = 0;
            last = peer.receive(into + count, room - count, got, deadline);
            if (last != PeerConnection::Got::Data) break;
            count += got;
        }
        if (last == PeerConnection::Got::TimedOut) {
            request.buffer_size.set(count);
            peer.abort();
            c.block.status.set(0);
            return refuse(c.block, std::string("FUNC-HTTP-GET: the server ") +
                                       (count == 0 ? "sent nothing for " : "did not end its response within ") +
                                       std::to_string(seconds) + " seconds (setting QVWAPI_NET_TIMEOUT).");
        }
        if (count == 0) return failed(c, peer, request);
        request.buffer_size.set(count);
    } else {
        request.buffer_size.set(0);
    }
    peer.close();
    c.block.return_code.set(1);
    return Ending::Common;
}

}  // namespace qv::winfunc
