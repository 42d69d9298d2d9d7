// Function 1009 of the Windows function service: one mail to one recipient
// over plain SMTP. Each reply is read to its last line (a multi-line reply
// ends with the line whose code is followed by a space), names, addresses and
// the subject are refused when they hold CR, LF or NUL, bare CR or LF in the
// body become line ends, body lines stay within 998 characters after
// dot-stuffing and are never cut inside a character, display names that
// hold quotes or address punctuation go as quoted strings, names and the
// subject beyond ASCII as encoded words (RFC 2047), and every wait is
// bounded (RFC 5321's time-outs unless the setting QVWAPI_NET_TIMEOUT says
// otherwise).
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "qvplat/utf8.h"
#include "runtime/winfunc/function_records.h"
#include "runtime/winfunc/peer_connection.h"
#include "runtime/winfunc/service.h"

namespace qv::winfunc {

namespace {

constexpr size_t kReplyArea = 593;
constexpr size_t kLineLimit = 998;

// A reply's wait in seconds: RFC 5321 section 4.5.3.2, or the setting.
enum Wait { kGreeting = 300, kCommand = 300, kDataStart = 120, kDataEnd = 600 };

struct Conversation {
    Call& c;
    PeerConnection peer;
    std::string pending;  // bytes received after the last complete reply
    std::string reply;    // the last reply (all its lines), at most 593 bytes
    size_t reply_bytes = 0;  // the bytes the reply came in, its last line end included
    bool lost = false;    // a send, receive or wait failed
    bool timed_out = false;

    // True when the whole reply came; `reply` holds it.
    bool await(Wait wait) {
        reply.clear();
        reply_bytes = 0;
        // The wait bounds the whole reply, however it is cut into pieces.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(wait_seconds(wait));
        for (;;) {
            size_t line_end;
            size_t from = 0;
            while ((line_end = pending.find("\r\n", from)) != std::string::npos) {
                std::string_view line(pending.data() + from, line_end - from);
                from = line_end + 2;
                if (line.size() >= 4 && line[3] == '-') continue;
                reply = pending.substr(0, std::min(from - 2, kReplyArea));
                reply_bytes = from;
                pending.erase(0, from);
                return true;
            }
            char buffer[4096];
            int32_t got = 0;
            PeerConnection::Got outcome = peer.receive(buffer, sizeof buffer, got, deadline);
            if (outcome == PeerConnection::Got::Closed && !pending.empty()) {
                // A reply cut short by the close is judged as it came.
                reply = pending.substr(0, kReplyArea);
                reply_bytes = pending.size();
                pending.clear();
                return true;
            }
            if (outcome != PeerConnection::Got::Data) {
                timed_out = outcome == PeerConnection::Got::TimedOut;
                lost = true;
                return false;
            }
            pending.append(buffer, static_cast<size_t>(got));
        }
    }
    bool send(const std::string& line) {
        if (peer.send(line + "\r\n")) return true;
        lost = true;
        return false;
    }
    // The reply's code: its first 3 characters, up to a space.
    std::string code() const { return reply.substr(0, std::min(reply.find(' '), size_t{3})); }
    // The last line's first character, as the reply is judged by.
    char judged() const {
        size_t last = reply.rfind("\r\n");
        return reply.empty() ? '\0' : reply[last == std::string::npos ? 0 : last + 2];
    }
};

std::string two_digits(int n) { return std::string(1, static_cast<char>('0' + n / 10)) + static_cast<char>('0' + n % 10); }

std::string date_line() {
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    long offset = local.tm_gmtoff / 60;
    char sign = offset < 0 ? '-' : '+';
    offset = offset < 0 ? -offset : offset;
    return "Date: " + two_digits(local.tm_mday) + " " + kMonths[local.tm_mon] + " " +
           std::to_string(local.tm_year + 1900) + " " + two_digits(local.tm_hour) + ":" + two_digits(local.tm_min) +
           ":" + two_digits(local.tm_sec) + " " + sign + two_digits(static_cast<int>(offset / 60)) +
           two_digits(static_cast<int>(offset % 60));
}

std::string host_name() {
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0 || name[0] == '\0') return "localhost";
    return name;
}

// The body's lines: CR LF, a bare CR or a bare LF end a line; a line is cut
// so that, dot-stuffed, it keeps within 998 characters.
std::vector<std::string> body_lines(std::string_view body) {
    std::vector<std::string> lines;
    std::string line;
    auto flush = [&] {
        size_t at = 0;
        do {
            // A cut inside a UTF-8 character moves back to its first byte.
            const size_t room = qvplat::utf8::whole_prefix(
                std::string_view(line).substr(at), at < line.size() && line[at] == '.' ? kLineLimit - 1 : kLineLimit);
            lines.push_back(line.substr(at, room));
            at += room;
        } while (at < line.size());
        line.clear();
    };
    for (size_t k = 0; k < body.size(); ++k) {
        if (body[k] == '\r' || body[k] == '\n') {
            if (body[k] == '\r' && k + 1 < body.size() && body[k + 1] == '\n') ++k;
            flush();
        } else {
            line += body[k];
        }
    }
    flush();
    return lines;
}

std::string base64(std::string_view bytes) {
    static const char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t at = 0; at < bytes.size(); at += 3) {
        const size_t n = std::min<size_t>(3, bytes.size() - at);
        uint32_t group = 0;
        for (size_t k = 0; k < 3; ++k)
            group = group << 8 | (k < n ? static_cast<unsigned char>(bytes[at + k]) : 0u);
        for (size_t k = 0; k < 4; ++k) out += k <= n ? kDigits[(group >> (18 - 6 * k)) & 0x3F] : '=';
    }
    return out;
}

bool ascii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char ch) { return static_cast<unsigned char>(ch) < 0x80; });
}

// A header's text beyond ASCII as RFC 2047 encoded words (header lines
// carry ASCII only): its UTF-8 in base64, each word of whole characters and
// at most 75 characters long, the words after the first on folded lines.
std::string encoded_words(std::string_view text) {
    constexpr size_t kWordBytes = 45;  // 60 base64 characters: a word of 72
    std::string out;
    for (size_t at = 0; at < text.size();) {
        const size_t n = qvplat::utf8::whole_prefix(text.substr(at), kWordBytes);
        if (!out.empty()) out += "\r\n ";
        out += "=?UTF-8?B?" + base64(text.substr(at, n)) + "?=";
        at += n;
    }
    return out;
}

std::string header_text(const std::string& text) { return ascii(text) ? text : encoded_words(text); }

// A display name of an address header: encoded words when it holds a
// character beyond ASCII; else a quoted string (quotes and backslashes
// escaped) when `always` or when a bare name would be read as more than a
// name (RFC 5322's specials other than the period).
std::string display_name(const std::string& name, bool always) {
    if (!ascii(name)) return encoded_words(name);
    if (!always && name.find_first_of("()<>[]:;@\\,\"") == std::string::npos) return name;
    std::string quoted = "\"";
    for (char ch : name) {
        if (ch == '"' || ch == '\\') quoted += '\\';
        quoted += ch;
    }
    return quoted + "\"";
}

std::string stuffed(const std::string& line) { return !line.empty() && line[0] == '.' ? "." + line : line; }

}  // namespace

Ending send_mail_function(Call& c) {
    MailRequest& mail = *c.items.record<MailRequest>(2);
    FieldText sender_name = field_text(mail.sender_name.view(), 2);
    FieldText sender = field_text(mail.sender_address.view(), 1);
    FieldText server = field_text(mail.server.view(), 1);
    FieldText recipient_name = field_text(mail.recipient_name.view(), 2);
    FieldText recipient = field_text(mail.recipient_address.view(), 1);
    FieldText subject = field_text(mail.subject.view(), 4);
    std::string_view body = mail.body.view();
    size_t body_length = body.size();
    while (body_length > 1 && static_cast<unsigned char>(body[body_length - 1]) <= 32) --body_length;
    body = body.substr(0, body_length);

    set_message(c.block, "");
    c.block.status.set(1);
    const int32_t port = port_number(mail.port.view());
    if (port < 0) return refuse(c.block, "FUNC-SEND-MAIL: the port is not digits.");
    for (const FieldText* field : {&sender_name, &sender, &server, &recipient_name, &recipient, &subject})
        if (!field->ok)
            return refuse(c.block, "FUNC-SEND-MAIL: a name, address or the subject holds CR, LF or NUL; nothing was sent.");
    if (body.find('\0') != std::string_view::npos)
        return refuse(c.block, "FUNC-SEND-MAIL: the body holds NUL; nothing was sent.");

    // The domain sent with EHLO: the sender address after its first "@" (up
    // to the next one), else this machine's name.
    size_t at = sender.text.find('@');
    std::string domain = at == std::string::npos ? "" : sender.text.substr(at + 1, 100);
    domain = domain.substr(0, domain.find('@'));
    if (domain.empty()) domain = host_name();

    Conversation talk{c, PeerConnection(server.text, port), {}, {}};
    if (!talk.peer.connect()) return refuse(c.block, talk.peer.message());
    auto fail = [&](std::string message) {
        if (talk.timed_out) {
            talk.peer.abort();
            c.block.status.set(0);
            return refuse(c.block, "FUNC-SEND-MAIL: no reply from " + server.text + " within the wait (setting QVWAPI_NET_TIMEOUT).");
        }
        talk.peer.close();
        if (talk.lost) {
            c.block.return_code.set(0);
            return Ending::Common;
        }
        return refuse(c.block, message.substr(0, 255));
    };
    const std::string server_word = server.text.substr(0, server.text.find(' '));

    if (!talk.await(kGreeting) || talk.reply_bytes <= 3 || talk.judged() != '2')
        return fail("Unexpected response 001 " + talk.reply.substr(0, 3) + " when connecting to " +
                    server.text.substr(0, 208));
    if (!talk.send("EHLO " + domain) || !talk.await(kCommand) || talk.judged() != '2')
        return fail(talk.code() + "-" + server_word + " Refuses connect from us 002 " + talk.reply);
    if (!talk.send("MAIL FROM:<" + sender.text + "> ") || !talk.await(kCommand) || talk.judged() != '2')
        return fail(talk.code() + "-" + server_word + " Declines mail from us 003 " + talk.reply);
    if (!talk.send("RCPT TO:<" + recipient.text + ">") || !talk.await(kCommand) || talk.judged() != '2')
        return fail(talk.reply.substr(0, 3) + "-" + "Unacceptable recipient 004 " + talk.reply.substr(0, 224));
    if (!talk.send("DATA") || !talk.await(kDataStart) || talk.judged() != '3')
        return fail(talk.reply.substr(0, 3) + "-" + "SMTP data not accepted 005 " + talk.reply.substr(0, 224));

    std::vector<std::string> text = {
        date_line(),
        recipient_name.text.empty() ? "To: <" + recipient.text + ">"
                                    : "To: " + display_name(recipient_name.text, true) + " <" + recipient.text + ">",
        "From: " + display_name(sender_name.text, false) + " <" + sender.text + ">",
        "Subject: " + header_text(subject.text),
        "User-Agent: Tavolin SMTP API Agent V 1.0 ",
        "",
    };
    for (std::string& line : body_lines(body)) text.push_back(std::move(line));
    for (const std::string& line : text)
        if (!talk.send(stuffed(line))) return fail("");
    if (!talk.peer.send("\r\n.\r\n")) talk.lost = true;
    if (talk.lost || !talk.await(kDataEnd) || talk.judged() != '2') return fail("SMTP data not accepted 006");
    if (talk.send("QUIT")) talk.await(kCommand);
    talk.peer.close();
    c.block.return_code.set(1);
    return Ending::Common;
}

}  // namespace qv::winfunc
