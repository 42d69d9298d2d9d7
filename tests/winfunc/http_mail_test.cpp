// Functions 1011 (HTTP) and 1009 (mail) against real and scripted servers.

#include <filesystem>
#include <fstream>
#include <sstream>

#include "runtime/winfunc/function_records.h"
#include "tests/winfunc/peer_process.h"
#include "tests/winfunc/winfunc_fixture.h"

// Function 1011 against lighttpd serving a fixture folder, and against a
// scripted server that echoes the request, closes without data or never
// answers; fields that would split the request are refused.
namespace qvtest {
namespace {

namespace fs = std::filesystem;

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
        ASSERT_TRUE(peer_.start({"/usr/sbin/lighttpd", "-D", "-f", (home() / "lighttpd.conf").string()}, {}, p));
        request_.port.set(std::to_string(p));
    }
    void scripted(const std::string& scenario) {
        uint16_t p = free_low_port();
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
    EXPECT_EQ(response(), "HTTP/1.1 200 OK\r\nCon");
    // No room: no receive, success.
    request_.buffer_size.set(0);
    get("/hello.txt");
    EXPECT_EQ(rc(), 1);
    EXPECT_EQ(request_.buffer_size.get(), 0);
    request_.buffer_size.set(404);
    get("/missing.txt");
    EXPECT_EQ(rc(), 1);
    EXPECT_EQ(response().rfind("HTTP/1.1 404", 0), 0u);
}

TEST_F(HttpTest, RequestBytes) {
    scripted("echo");
    request_.agent_suffix.fill(' ');
    get("/a b/c    ignored");
    EXPECT_EQ(rc(), 1) << message();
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
    // An earlier call's failure (a copy refused with 80) is not this one's:
    // a close without data has no Windows error, so none is reported.
    std::ofstream(home() / "there.txt") << "x";
    char there[1024];
    put(there, (home() / "there.txt").string());
    int32_t fail_if_exists = 1;
    call(3, there, there, &fail_if_exists);
    ASSERT_EQ(block_.status.get(), 80);
    scripted("close");
    get("/");
    EXPECT_EQ(rc(), 0);
    EXPECT_EQ(request_.buffer_size.get(), 0);
    EXPECT_EQ(block_.status.get(), 0);
    EXPECT_EQ(message(), "");
    peer_.stop();
    setenv("QVWAPI_NET_TIMEOUT", "1", 1);
    scripted("silent");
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
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(6));
    EXPECT_EQ(rc(), 0);
    EXPECT_EQ(message(),
              "FUNC-HTTP-GET: the server did not end its response within 2 seconds (setting QVWAPI_NET_TIMEOUT).");
    EXPECT_GT(request_.buffer_size.get(), 0);
    EXPECT_LT(request_.buffer_size.get(), 34);
}

TEST_F(HttpTest, BadFieldsAreRefused) {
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

// Function 1009 against a real SMTP server (aiosmtpd, multi-line EHLO) and
// against a scripted server for the refusals 001-006, split replies and a
// server that never answers; fields that would inject commands are refused.
namespace qvtest {
namespace {

class MailTest : public WinfuncTest {
protected:
    void SetUp() override {
        WinfuncTest::SetUp();
        mail_ = std::make_unique<qv::winfunc::MailRequest>();
        std::memset(mail_.get(), ' ', sizeof *mail_);
        mail_->sender_name.set("Payroll Office");
        mail_->sender_address.set("payroll@example.org");
        mail_->server.set("127.0.0.1");
        mail_->recipient_name.set("Ann Smith");
        mail_->recipient_address.set("ann@example.org");
        mail_->subject.set("Pay  slip 12");
        mail_->body.set("Dear Ann,\r\n.\r\nYour slip is ready.");
    }
    void port(uint16_t p) { mail_->port.set(std::to_string(p)); }
    void send() { call(1009, mail_.get()); }
    // A scripted server for one connection; its record of what it received.
    uint16_t scripted(const std::string& scenario) {
        uint16_t p = free_low_port();
        record_ = home() / ("record-" + scenario + std::to_string(++peers_));
        EXPECT_TRUE(peer_.start({"/usr/bin/python3", (kPeers / "scripted_peer.py").string(), "smtp", scenario,
                                 std::to_string(p), record_.string()},
                                {}, p, record_.string()));
        port(p);
        return p;
    }

    std::unique_ptr<qv::winfunc::MailRequest> mail_;
    PeerProcess peer_;
    fs::path record_;
    int peers_ = 0;
};

TEST_F(MailTest, RealServerReceivesTheMail) {
    uint16_t p = free_low_port();
    fs::path sink = home() / "sink";
    ASSERT_TRUE(peer_.start({"/usr/bin/python3", "-m", "aiosmtpd", "-n", "-l", "127.0.0.1:" + std::to_string(p), "-c",
                             "smtp_sink.Sink"},
                            {"PYTHONPATH=" + kPeers.string(), "QV_SMTP_SINK=" + sink.string()}, p));
    port(p);
    std::string long_line(1200, 'x');
    mail_->body.set("Dear Ann,\r\n.\r\nbare\nfeed\r\n" + long_line + "\r\n." + std::string(1100, 'y'));
    send();
    EXPECT_EQ(rc(), 1) << message();
    EXPECT_EQ(block_.status.get(), 0);
    std::string got = slurp(sink);
    EXPECT_NE(got.find("EHLO example.org\nMAIL FROM:payroll@example.org\nRCPT TO:ann@example.org\nDATA\n"),
              std::string::npos)
        << got;
    EXPECT_NE(got.find("\r\nTo: \"Ann Smith\" <ann@example.org>\r\nFrom: Payroll Office <payroll@example.org>\r\n"
                       "Subject: Pay  slip 12\r\nUser-Agent: Tavolin SMTP API Agent V 1.0 \r\n\r\n"
                       "Dear Ann,\r\n.\r\nbare\r\nfeed\r\n" +
                       std::string(998, 'x') + "\r\n" + std::string(202, 'x') + "\r\n." + std::string(996, 'y') +
                       "\r\n" + std::string(104, 'y') + "\r\n\r\nEND\n"),
              std::string::npos)
        << "the server takes the stuffed dots off again: " << got;
    EXPECT_NE(got.find("\nDATA\nDate: "), std::string::npos);
}

TEST_F(MailTest, ScriptedServerTranscript) {
    mail_->recipient_name.fill(' ');
    mail_->sender_name.fill(' ');
    scripted("ok");
    send();
    EXPECT_EQ(rc(), 1) << message();
    peer_.finish(5);
    std::string got = slurp(record_);
    EXPECT_EQ(got.substr(0, got.find("Date: ")),
              "EHLO example.org\r\nMAIL FROM:<payroll@example.org> \r\nRCPT TO:<ann@example.org>\r\nDATA\r\n");
    EXPECT_NE(got.find("\r\nTo: <ann@example.org>\r\nFrom:  <payroll@example.org>\r\n"), std::string::npos) << got;
    EXPECT_NE(got.find("\r\nDear Ann,\r\n..\r\nYour slip is ready.\r\n\r\n.\r\nQUIT\r\n"), std::string::npos) << got;
}

// Texts beyond ASCII and with quotes reach the server whole: a body line is
// cut at a character's start, never inside one; a name with quotes or with
// characters that end a name in an address header is sent as a quoted string,
// and a name or subject beyond ASCII as an encoded word (header lines are
// ASCII).
TEST_F(MailTest, NamesAndLongLinesKeepTheirCharacters) {
    auto chars = [](int n) {  // n characters of 3 bytes
        std::string s;
        for (int k = 0; k < n; ++k) s += "\u540d";
        return s;
    };
    mail_->recipient_name.set("Caf\u00e9 \"q\" \\x");
    mail_->sender_name.set("Smith, Ann");
    mail_->subject.set("R\u00e9sum\u00e9 \"Q3\"");
    mail_->body.set(chars(400) + "\r\n." + chars(400));
    scripted("ok");
    send();
    EXPECT_EQ(rc(), 1) << message();
    peer_.finish(5);
    std::string got = slurp(record_);
    EXPECT_NE(got.find("\r\nTo: =?UTF-8?B?Q2Fmw6kgInEiIFx4?= <ann@example.org>\r\n"
                       "From: \"Smith, Ann\" <payroll@example.org>\r\nSubject: =?UTF-8?B?UsOpc3Vtw6kgIlEzIg==?=\r\n"),
              std::string::npos)
        << got;
    EXPECT_NE(got.find("\r\n\r\n" + chars(332) + "\r\n" + chars(68) + "\r\n.." + chars(332) + "\r\n" + chars(68) +
                       "\r\n\r\n.\r\nQUIT\r\n"),
              std::string::npos)
        << got;
}

// A subject too long for one encoded word goes as several on folded lines,
// each of whole characters.
TEST_F(MailTest, ALongSubjectBeyondAsciiIsFoldedIntoWordsOfWholeCharacters) {
    std::string subject = "a";
    for (int k = 0; k < 29; ++k) subject += "\u540d";
    mail_->subject.set(subject);
    scripted("ok");
    send();
    EXPECT_EQ(rc(), 1) << message();
    peer_.finish(5);
    std::string got = slurp(record_);
    EXPECT_NE(got.find("\r\nSubject: =?UTF-8?B?YeWQjeWQjeWQjeWQjeWQjeWQjeWQjeWQjeWQjeWQjeWQjeWQjeWQjeWQjQ==?=\r\n"
                       " =?UTF-8?B?5ZCN5ZCN5ZCN5ZCN5ZCN5ZCN5ZCN5ZCN5ZCN5ZCN5ZCN5ZCN5ZCN5ZCN5ZCN?=\r\nUser-Agent: "),
              std::string::npos)
        << got;
}

// The greeting is judged by the bytes that came, its line end included: a
// bare "220" line is five bytes and a greeting.
TEST_F(MailTest, AGreetingOfTheCodeAloneIsAccepted) {
    scripted("bare220");
    send();
    EXPECT_EQ(rc(), 1) << message();
}

TEST_F(MailTest, SenderWithoutDomainGreetsWithTheHostName) {
    mail_->sender_address.set("payroll");
    scripted("ok");
    send();
    EXPECT_EQ(rc(), 1) << message();
    peer_.finish(5);
    char host[256] = {};
    ::gethostname(host, sizeof host - 1);
    EXPECT_EQ(slurp(record_).rfind("EHLO " + std::string(host) + "\r\nMAIL FROM:<payroll> \r\n", 0), 0u);
}

TEST_F(MailTest, RefusalsBySenderAndServer) {
    struct Case {
        const char* scenario;
        const char* message;
    } cases[] = {
        {"greet3", "Unexpected response 001 220 when connecting to 127.0.0.1"},
        {"ehlo500", "500-127.0.0.1 Refuses connect from us 002 500 5.5.1 what"},
        {"mail550", "550-127.0.0.1 Declines mail from us 003 550 5.7.1 sender refused"},
        {"rcpt550", "550-Unacceptable recipient 004 550 5.1.1 no such user"},
        {"data451", "451-SMTP data not accepted 005 451 4.3.0 try later"},
        {"end554", "SMTP data not accepted 006"},
    };
    for (const Case& c : cases) {
        scripted(c.scenario);
        send();
        EXPECT_EQ(rc(), 0) << c.scenario;
        EXPECT_EQ(block_.status.get(), 1) << c.scenario;
        EXPECT_EQ(message(), c.message) << c.scenario;
        peer_.stop();
    }
}

TEST_F(MailTest, SilentServerTimesOut) {
    setenv("QVWAPI_NET_TIMEOUT", "1", 1);
    scripted("silent");
    auto started = std::chrono::steady_clock::now();
    send();
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    EXPECT_EQ(rc(), 0);
    EXPECT_EQ(message(), "FUNC-SEND-MAIL: no reply from 127.0.0.1 within the wait (setting QVWAPI_NET_TIMEOUT).");
}

TEST_F(MailTest, InjectionAndBadPortAreRefusedBeforeAnythingIsSent) {
    port(9);  // nothing listens there; a refusal must come before any connect
    struct Case {
        const char* what;
        std::function<void(qv::winfunc::MailRequest&)> spoil;
    } cases[] = {
        {"recipient", [](auto& m) { m.recipient_address.set("a@b>\r\nRCPT TO:<c@d"); }},
        {"subject", [](auto& m) { m.subject.set("Hi\r\nBcc: x@y"); }},
        {"sender name", [](auto& m) { m.sender_name.set("A\nB"); }},
        {"nul in sender", [](auto& m) { m.sender_address.set(std::string("a\0b@c", 5)); }},
    };
    for (const Case& c : cases) {
        SetUp();
        port(9);
        c.spoil(*mail_);
        send();
        EXPECT_EQ(rc(), 0) << c.what;
        EXPECT_EQ(message(),
                  "FUNC-SEND-MAIL: a name, address or the subject holds CR, LF or NUL; nothing was sent.")
            << c.what;
    }
    mail_->port.set("9a");
    send();
    EXPECT_EQ(message(), "FUNC-SEND-MAIL: the port is not digits.");
}

}  // namespace
}  // namespace qvtest
