// Function 1011 against lighttpd serving a fixture folder, and against a
// scripted server that echoes the request, closes without data or never
// answers; fields that would split the request are refused.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "runtime/winfunc/function_records.h"
#include "tests/winfunc/peer_process.h"
#include "tests/winfunc/winfunc_fixture.h"

namespace qvtest {
namespace {

namespace fs = std::filesystem;

// Calls function 1011 with a request record and a response buffer, then compares the return code,
// the message and the bytes received. A test that needs an answer first starts a peer with
// lighttpd() or scripted(), because these put the port into request_; get() then sets the path and
// makes the call. The buffer size in the record goes both ways, room in and bytes received out, so
// a test sets it again before it needs another room.
const fs::path kPeers = fs::path(QV_WINFUNC_TEST_DIR) / "peers";

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class HttpTest : public WinfuncTest {
protected:
    void SetUp() override {
        WinfuncTest::SetUp();
        std::memset(&request_, ' ', sizeof request_);
        request_.host.set("127.0.0.1");
        request_.agent_suffix.set("Tests 1");
        request_.buffer_size.set(static_cast<int32_t>(buffer_.size()));
        buffer_.assign(65536, '\0');
        // The room can only be taken from buffer_ once it has its 65,536 bytes; a room of 0 would
        // receive nothing.
        request_.buffer_size.set(static_cast<int32_t>(buffer_.size()));
    }
    void get(std::string_view path) {
        request_.path.set(path);
        call_sized(1011, {{&request_, sizeof request_}, {buffer_.data(), buffer_.size()}});
    }
    std::string response() const { return std::string(buffer_.data(), static_cast<size_t>(request_.buffer_size.get())); }
    void lighttpd() {
        fs::create_directories(home() / "www");
        std::ofstream(home() / "www/hello.txt") << "Hello from the fixture folder.\n";
        uint16_t p = free_low_port();
        std::ofstream(home() / "lighttpd.conf")
            << "server.document-root = \"" << (home() / "www").string() << "\"\n"
            << "server.port = " << p << "\nserver.bind = \"127.0.0.1\"\n"
            << "server.errorlog = \"" << (home() / "error.log").string() << "\"\n"
            << "mimetype.assign = (\".txt\" => \"text/plain\")\n";
        // -D keeps lighttpd in the foreground, so the child that peer_ started is the server
        // itself and stop() ends it.
        ASSERT_TRUE(peer_.start({"/usr/sbin/lighttpd", "-D", "-f", (home() / "lighttpd.conf").string()}, {}, p));
        request_.port.set(std::to_string(p));
    }
    void scripted(const std::string& scenario) {
        uint16_t p = free_low_port();
        // The counter gives a second peer of the same scenario its own file. start() takes the
        // file's existence as readiness, so the first peer's file would end the wait too early.
        record_ = home() / ("record-" + scenario + std::to_string(++peers_));
        ASSERT_TRUE(peer_.start({"/usr/bin/python3", (kPeers / "scripted_peer.py").string(), "http", scenario,
                                 std::to_string(p), record_.string()},
                                {}, p, record_.string()));
        request_.port.set(std::to_string(p));
    }

    qv::winfunc::HttpRequest request_;
    std::vector<char> buffer_;
    PeerProcess peer_;
    fs::path record_;
    int peers_ = 0;
};

TEST_F(HttpTest, GetFromLighttpd) {
    lighttpd();
    get("/hello.txt");
    EXPECT_EQ(rc(), 1) << message();
    std::string got = response();
    EXPECT_EQ(got.rfind("HTTP/1.1 200 OK\r\n", 0), 0u) << got;
    EXPECT_EQ(got.substr(got.size() - 31), "Hello from the fixture folder.\n");
    // A smaller buffer is filled; the call still succeeds.
    request_.buffer_size.set(20);
    get("/hello.txt");
    EXPECT_EQ(rc(), 1);
    EXPECT_EQ(request_.buffer_size.get(), 20);
    // The status line with its CR LF takes 17 bytes, so a room of 20 ends three letters into the
    // first header.
    EXPECT_EQ(response(), "HTTP/1.1 200 OK\r\nCon");
    // No room: no receive, success.
    request_.buffer_size.set(0);
    get("/hello.txt");
    EXPECT_EQ(rc(), 1);
    EXPECT_EQ(request_.buffer_size.get(), 0);
    // 404 is a room in bytes here, not the status; the call before left the field at 0.
    request_.buffer_size.set(404);
    get("/missing.txt");
    EXPECT_EQ(rc(), 1);
    EXPECT_EQ(response().rfind("HTTP/1.1 404", 0), 0u);
}

TEST_F(HttpTest, RequestBytes) {
    scripted("echo");
    // A blank suffix leaves the agent at its fixed part. In the path, the single blank stays and
    // the run of four ends it.
    request_.agent_suffix.fill(' ');
    get("/a b/c    ignored");
    EXPECT_EQ(rc(), 1) << message();
    // The record file exists from the moment the peer is ready, so it is read only after the peer
    // has ended or been stopped.
    peer_.finish(5);
    EXPECT_EQ(slurp(record_), "GET /a b/c HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\nUser-Agent: Tavolin.\r\n\r\n");
    // A path of 1,000 characters still ends with the empty line.
    scripted("echo");
    std::string path = "/" + std::string(999, 'p');
    get(path);
    EXPECT_EQ(rc(), 1) << message();
    peer_.finish(5);
    EXPECT_EQ(slurp(record_),
              "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\nUser-Agent: Tavolin.\r\n\r\n");
}

TEST_F(HttpTest, ServerClosesWithoutDataOrNeverAnswers) {
    scripted("close");
    get("/");
    EXPECT_EQ(rc(), 0);
    EXPECT_EQ(request_.buffer_size.get(), 0);
    peer_.stop();
    setenv("QVWAPI_NET_TIMEOUT", "1", 1);
    scripted("silent");
    // The closed connection left 0 here, and with no room the call would succeed without
    // receiving, never reaching the timeout.
    request_.buffer_size.set(static_cast<int32_t>(buffer_.size()));
    auto started = std::chrono::steady_clock::now();
    get("/");
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    EXPECT_EQ(rc(), 0);
    EXPECT_EQ(message(), "FUNC-HTTP-GET: the server sent nothing for 1 seconds (setting QVWAPI_NET_TIMEOUT).");
    peer_.stop();
    // A byte every 200 ms (34 bytes, 6.8 seconds in all): the wait bounds the whole
    // response, not each receive; what came is kept.
    setenv("QVWAPI_NET_TIMEOUT", "2", 1);
    scripted("drip");
    request_.buffer_size.set(static_cast<int32_t>(buffer_.size()));
    started = std::chrono::steady_clock::now();
    get("/");
    // The limit lies below the 6.8 seconds of the full drip, so a call that sat through the whole
    // response would fail here. At 200 ms a byte, about 10 of the 34 bytes fit into 2 seconds.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(6));
    EXPECT_EQ(rc(), 0);
    EXPECT_EQ(message(),
              "FUNC-HTTP-GET: the server did not end its response within 2 seconds (setting QVWAPI_NET_TIMEOUT).");
    EXPECT_GT(request_.buffer_size.get(), 0);
    EXPECT_LT(request_.buffer_size.get(), 34);
}

TEST_F(HttpTest, BadFieldsAreRefused) {
    // No peer runs in this test. The port is valid digits, so the line breaks in the path are the
    // only reason to refuse.
    request_.port.set("9");
    get("/x\r\nX-Injected: 1");
    EXPECT_EQ(rc(), 0);
    EXPECT_EQ(message(), "FUNC-HTTP-GET: host, path or agent holds CR, LF or NUL; nothing was sent.");
    request_.port.set("8o");
    get("/x");
    EXPECT_EQ(message(), "FUNC-HTTP-GET: the port is not digits.");
    request_.port.set("9");
    request_.buffer_size.set(70000);
    get("/x");
    EXPECT_EQ(message(), "FUNC-HTTP-GET: the count 70000 in item 2 does not fit item 3 (65536 bytes).");
}

}  // namespace
}  // namespace qvtest
