// The session server of a handed-over remote session, for tests: accepts the
// display side's connection on 127.0.0.1, hands it to the application (a
// program started with the connection inherited and "QV_SOCK:<9-digit
// handle><5-digit status port>" as its last argument, or QV32 in this
// process), and keeps the status connection: reads "2D", sends the 513-byte
// socket description ("T" for an encrypted session), collects the status
// records and sends commands ("2S", "2K", "2L", "2l").
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/cobol.h"

namespace qvtest {

// A 182-byte status record as it came.
struct StatusSeen {
    std::string bytes;
    std::string kind() const { return bytes.substr(0, 2); }
    // The 8 characters at offset 2 of a report (panel name, "API", "-KA-").
    std::string subject() const { return bytes.substr(2, 8); }
    long sent() const { return std::stol(bytes.substr(10, 9)); }
    long received() const { return std::stol(bytes.substr(19, 9)); }
    std::string socket_digits() const { return bytes.substr(31, 9); }
};

class SessionServer {
public:
    explicit SessionServer(bool encrypt = false);
    ~SessionServer();
    SessionServer(const SessionServer&) = delete;
    SessionServer& operator=(const SessionServer&) = delete;

    uint16_t display_port() const { return display_port_; }
    uint16_t status_port() const { return status_port_; }

    // Accepts the display side's connection (within 10 s); its handle, or -1.
    int accept_display();

    // A descriptor under a number that no socket of this process has had, as
    // a connection inherited by a new process stands: the sockets layer
    // refuses the numbers of the sockets it closed lately.
    static int as_inherited(int fd);
    // "QV_SOCK:" with the handle and the status port.
    std::string sock_argument(int handle) const;
    // Starts `argv` with the accepted connection inherited and the
    // "QV_SOCK:" argument last; its outcome comes from wait_application().
    void start_application(std::vector<std::string> argv, std::map<std::string, std::string> env,
                           std::filesystem::path cwd);
    RunResult wait_application();

    // The next status record after "2D" (which the server answers itself),
    // within `timeout_ms`; none when the connection ended or nothing came.
    std::optional<StatusSeen> next_status(int timeout_ms = 10'000);
    // The first record, "2D".
    std::optional<StatusSeen> hello() const;
    // A command record of class "2": `code` with 180 NULs. Sent in two
    // pieces when `split`, as a slow network may deliver it.
    void command(char code, bool split = false);
    // Closes the status connection.
    void close_status();

private:
    void serve_status();

    bool encrypt_;
    int display_listener_ = -1, status_listener_ = -1;
    uint16_t display_port_ = 0, status_port_ = 0;
    int data_ = -1;
    int status_ = -1;
    std::thread status_thread_, application_thread_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<StatusSeen> records_;
    std::optional<StatusSeen> hello_;
    bool status_ended_ = false;
    bool application_done_ = false;
    RunResult outcome_;
};

}  // namespace qvtest
