// One remote session on the display side: the connection to the application
// side, the window manager's display-side hand-off (action 40), and the
// records served until the session ends: panel calls shown through QV32,
// forwarded Windows functions replayed through the function service, the
// key exchange, file requests served from the shared folder.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/manager/remote_channel.h"
#include "tools/qvdisplay/file_share.h"
#include "tools/qvdisplay/keep_alive.h"
#include "tools/qvdisplay/options.h"

namespace qv::display {

// The exit status of qvdisplay.
inline constexpr int kSessionEnded = 0;   // the application side ended the session
inline constexpr int kSessionFailed = 1;  // no connection, or a peer that broke the records' rules
inline constexpr int kBadCommandLine = 2;

// Zero bytes behind every item handed to QV32 or the function service: the
// records they lay over an item never reach past its end, however short the
// length the application side gave.
inline constexpr size_t kItemSlack = 4096;

// One item of a call as the display side holds it.
struct ItemBuffer {
    std::vector<unsigned char> bytes;
    int32_t length = 0;
    explicit ItemBuffer(int32_t n = 0) : bytes(static_cast<size_t>(n) + kItemSlack, 0), length(n) {}
    unsigned char* data() { return bytes.data(); }
    // Takes the first `n` bytes of `from` in place, the rest zero (the
    // buffer was made for at least `n` bytes).
    void take(const std::vector<unsigned char>& from, int32_t n);
};

// The four items of one panel (by name and working set), kept for the
// session: the window manager keeps the items of a shown panel and works on
// them from call to call, as on an application's own items.
struct PanelStore {
    explicit PanelStore(const int32_t (&lengths)[4])
        : items{ItemBuffer(lengths[0]), ItemBuffer(lengths[1]), ItemBuffer(lengths[2]), ItemBuffer(lengths[3])} {}
    ItemBuffer items[4];
};

class DisplaySession {
public:
    explicit DisplaySession(Options options);

    // Connects, hands the connection to the window manager and serves the
    // application side until the session ends. Returns the exit status;
    // what went wrong is on standard error.
    int run();

private:
    enum class Step { kGoOn, kEnded, kFailed };

    bool connect();
    void hand_off();
    Step exchange_keys();
    Step panel_call();
    Step function_call();
    PanelStore& store_for(const std::vector<unsigned char>& control, const int32_t (&lengths)[4]);
    // Receives the next record of a call, which must be `type` with at most
    // `length` data bytes.
    Step receive_part(std::string_view type, int32_t length);
    // The application side broke the rules: a message, "CS", the end.
    Step refuse(const std::string& message);
    Step receive_failed();
    void send_keep_alive();

    Options options_;
    rs::Channel channel_;
    FileShare share_;
    KeepAlive keep_alive_;
    remote::CryptoControlBlock crypto_{};
    bool peer_gone_ = false;  // a keep-alive could not be sent
    std::map<std::string, std::unique_ptr<PanelStore>> panels_;
    std::vector<std::unique_ptr<PanelStore>> retired_;
};

}  // namespace qv::display
