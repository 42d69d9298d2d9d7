// The socket error texts through QX_RETURNSOCKETERRORTEXT and
// QX_RETURNSOCKETERROR: the table's forms, the default text, the block's
// 100 blank-padded characters, and the stored code the entries leave.
#include <gtest/gtest.h>

#include <cstring>

#include "tests/sockets/socket_fixture.h"

namespace {

using qvtest::pad;

// Checks the texts by handing a SocketErrorBlock to the two entries and comparing the code and
// text they leave in it. In text_of the code goes in with the block, while the other path stores
// it with WSASetLastError and lets the entry fetch it. Blocks start full of 'x', so a field the
// entry fails to fill shows up in the comparison. The last test reads the trace log, where a line
// depends on both the module's level and the level in rec_.
class SocketErrors : public qvtest::SocketTest {
protected:
    std::string text_of(int32_t code) {
        qv::remote::SocketErrorBlock block;
        std::memset(&block, 'x', sizeof block);  // older text must vanish
        block.code.set(code);
        qv::entry::QX_RETURNSOCKETERRORTEXT(&rec_, &block);
        EXPECT_EQ(block.code.get(), code);
        return std::string(block.text.view());
    }
};

TEST_F(SocketErrors, TextsOfTheTable) {
    const struct {
        int32_t code;
        const char* text;
    } cases[] = {
        {0, "Unknown Windows Sockets error"},
        {10009, "Unknown Windows Sockets error"},
        {10004, "WSAEINTR/Interrupted function call."},
        {10013, "WSAEACCES/Permission denied."},
        {10014, "WSAEFAULT/Bad address."},
        {10061, "WSAECONNREFUSEDConnection refused."},
        {10047, "WSAEAFNOSUPPORTAddress family not supported by protocol family."},
        {10093, "WSANOTINITIALISED/Successful WSAStartup not yet performed."},
        {11001, "WSAHOST_NOT_FOUND/Host not found."},
        {-1, "WSA-WAIT-FAILED"},
        {64, "WSA-MAXIMUM-WAIT-EVENTS"},
        {10108, "WSASERVICE-NOT-FOUND"},
        {996, "WSA_IO_INCOMPLETE/Overlapped I/O event object not in signaled state."},
    };
    for (const auto& c : cases) {
        std::string block = text_of(c.code);
        // The comparison covers all 100 characters, so a text of 68 must be followed by exactly 32
        // blanks.
        EXPECT_EQ(block, pad(c.text, 100)) << c.code;
        EXPECT_EQ(block.find('\0'), std::string::npos);
    }
    // Index 12 is the row for 996; a row added or removed above it shifts the index.
    EXPECT_EQ(std::strlen(cases[12].text), 68u);
    EXPECT_EQ(qv::remote::socket_error_text_count(), 98u);
}

TEST_F(SocketErrors, ReturnSocketErrorHandsOutTheThreadsLastErrorWithItsText) {
    win::WSASetLastError(0);
    qv::remote::SocketErrorBlock block;
    std::memset(&block, 'x', sizeof block);
    qv::entry::QX_RETURNSOCKETERROR(&rec_, &block);
    EXPECT_EQ(block.code.get(), 0);
    EXPECT_EQ(block.text.view(), pad("Unknown Windows Sockets error", 100));

    win::WSASetLastError(10054);
    qv::entry::QX_RETURNSOCKETERROR(&rec_, &block);
    EXPECT_EQ(block.code.get(), 10054);
    EXPECT_EQ(block.text.view(), pad("WSAECONNRESET/Connection reset by peer.", 100));
}

TEST_F(SocketErrors, LinesAreWrittenOnlyWhenModuleAndCallerTrace) {
    wsa_level("5F");
    text_of(10013);  // caller level "0": no line
    EXPECT_TRUE(wsa_lines().empty());
    // The new record raises the caller's level and also changes the calling name expected in the
    // lines.
    rec_ = qvtest::caller_record("QV_APP", '5');
    text_of(10013);
    win::WSASetLastError(10060);
    qv::remote::SocketErrorBlock block;
    qv::entry::QX_RETURNSOCKETERROR(&rec_, &block);
    auto lines = wsa_lines();
    // The whole log is read again, so a count of two also shows that the first call left nothing.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], line("QV_APP", "RETURNSOCKETERRORTEXT(DWERRORCODE) ", "+0000010013"));
    EXPECT_EQ(lines[1], line("QV_APP", "RETURNSOCKETERROR    (DWERRORCODE) ", "+0000010060"));
}

}  // namespace
