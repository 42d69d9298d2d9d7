// QV_NIO over real loopback sockets, with a raw host socket as the far end:
// the socket functions and their messages, the record frames on the wire,
// received streams cut and joined in every way, and bad input.
#include <future>

#include "qvplat/winsock.h"
#include "tests/remote/remote_fixture.h"

namespace qvtest {
namespace {

using namespace qv::remote;

class RecordFrames : public RemoteTest {};

TEST_F(RecordFrames, SentRecordsAreTrimmedAsTheirTypeAndLengthSay) {
    Nio nio;
    connect_raw(nio);
    EXPECT_NE(nio.b.receive_buffer.get(), 0u);
    EXPECT_NE(nio.b.receive_buffer.get(), kNoBufferMarker);
    EXPECT_NE(nio.b.send_buffer.get(), kNoBufferMarker);
    struct Case {
        std::string record;
        size_t payload;
    } cases[] = {
        {"P4" + std::string(498, 'x') + std::string(1500, '\0'), 500},  // 2,000 bytes travel as 508
        {"FD" + std::string(10, 'd') + std::string(20, '\0'), 32},       // "FD" untrimmed
        {std::string(40, '\0'), 1},                                      // the first byte kept
        {"", 0},
        {"BG" + std::string(40'000, '\0'), 40'002},                       // 32,768 and more: whole
    };
    for (const Case& c : cases) {
        ASSERT_EQ(nio.send(c.record), 0) << nio.message();
        std::string wire = read_raw(c.payload + 8);
        ASSERT_EQ(wire.size(), c.payload + 8);
        EXPECT_EQ(wire.substr(0, 8), be32(static_cast<uint32_t>(c.payload + 8)) + be32(static_cast<uint32_t>(c.record.size())));
        EXPECT_EQ(wire.substr(8), c.record.substr(0, c.payload));
        EXPECT_EQ(nio.message(), "Sent +" + std::string(9 - std::to_string(c.payload + 8).size(), '0') +
                                     std::to_string(c.payload + 8) + " (" +
                                     std::string(9 - std::to_string(c.record.size()).size(), '0') +
                                     std::to_string(c.record.size()) + ") bytes on socket " +
                                     std::string(9 - std::to_string(nio.b.socket.get()).size(), '0') +
                                     std::to_string(nio.b.socket.get()));
    }
}

TEST_F(RecordFrames, ReceivedStreamsJoinAndSplitIntoWholeRecords) {
    Nio nio;
    connect_raw(nio);
    std::string got;
    // Two frames in one receive: the second is handed out without a receive.
    write_raw(frame("P1first") + frame("P3second"));
    ASSERT_EQ(nio.receive(got), 0);
    EXPECT_EQ(got, "P1first");
    EXPECT_EQ(nio.b.data_length.get(), 15);
    EXPECT_EQ(nio.call(kPoll), 0);  // held bytes answer at once
    ASSERT_EQ(nio.receive(got), 0);
    EXPECT_EQ(got, "P3second");

    // A frame length split across two receives, and one byte of the next
    // frame with the end of a frame.
    std::string a = frame("P4data"), b2 = frame("KAx");
    auto pending = std::async(std::launch::async, [&] {
        std::string out;
        nio.receive(out);
        return out;
    });
    write_raw(a.substr(0, 2));
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    write_raw(a.substr(2) + b2.substr(0, 1));
    EXPECT_EQ(pending.get(), "P4data");
    write_raw(b2.substr(1));
    ASSERT_EQ(nio.receive(got), 0);
    EXPECT_EQ(got, "KAx");

    // Garbage, then a record "P0": the stream resynchronises on it.
    write_raw(std::string("\xff\xff\x00\x01garbage!", 12) + frame("P0" + std::string(14, 'z')));
    ASSERT_EQ(nio.receive(got), 0);
    EXPECT_EQ(got, "P0" + std::string(14, 'z'));

    // Garbage alone: -1 naming the length; the next frame comes through.
    write_raw(std::string("\x00\x00\x00\x03zzzzzzzz", 12));
    EXPECT_EQ(nio.receive(got), -1);
    EXPECT_EQ(nio.message(), "Bad frame length +000000003");
    write_raw(frame("P0ok"));
    ASSERT_EQ(nio.receive(got), 0) << nio.message();
    EXPECT_EQ(got, "P0ok");
}

TEST_F(RecordFrames, TrimmedRecordsComeBackWithTheirNuls) {
    Nio sender, receiver;
    const uint16_t port = free_port();
    std::promise<void> listening;
    std::future<void> ready = listening.get_future();
    std::thread server([&] {
        bool signalled = false;
        receiver.listen_accept(port, [&] {
            listening.set_value();
            signalled = true;
        });
        if (!signalled) listening.set_value();
    });
    ready.wait();
    ASSERT_EQ(sender.connect(port), 0) << sender.message();
    server.join();
    std::string record = "P4" + std::string(498, 'x') + std::string(1500, '\0');
    ASSERT_EQ(sender.send(record), 0);
    std::string item(524'290, '\x55');
    item.assign(524'290, '\0');
    ASSERT_EQ(receiver.call(kReceiveRecord, item.data(), item.size(), 524'290), 0);
    EXPECT_EQ(receiver.b.data_length.get(), 508);
    EXPECT_EQ(item.substr(0, 2000), record);
    // A record over the limit is refused and nothing is sent.
    std::string huge(524'289, 'h');
    EXPECT_EQ(sender.send(huge), -1);
    EXPECT_EQ(sender.b.last_socket_error.get(), 10040);
    for (Nio* n : {&sender, &receiver}) n->call(kClose);
}

TEST_F(RecordFrames, ASmallerItemGetsOnlyItsRoom) {
    Nio nio;
    connect_raw(nio);
    // The record cut, then one already held that fits.
    write_raw(frame("P4" + std::string(100, 'y')) + frame("P5fits"));
    char small[16];
    std::memset(small, 'q', sizeof small);
    ASSERT_EQ(nio.call(kReceiveRecord, small, 10, 524'290), 0);
    EXPECT_EQ(std::string(small, 10), "P4yyyyyyyy");
    EXPECT_EQ(std::string(small + 10, 6), "qqqqqq");
    EXPECT_EQ(nio.b.data_length.get(), 110);
    EXPECT_EQ(nio.message(), "Record of 000000102 bytes cut to the room of 000000010 bytes");
    ASSERT_EQ(nio.call(kReceiveRecord, small, 10, 524'290), 0);
    EXPECT_EQ(std::string(small, 6), "P5fits");
    EXPECT_EQ(nio.message().find("cut"), std::string::npos) << "the earlier record's cut is not this one's";
}

TEST_F(RecordFrames, BadLengthsAndMissingBuffersFailCleanly) {
    Nio none;
    std::string record = "P4abc";
    EXPECT_EQ(none.send(record), -1);
    EXPECT_EQ(none.message(), "NO SOCKET ESTABLISHED YET");
    std::memset(&none.b.receive_buffer, ' ', 8);  // buffer fields of spaces
    EXPECT_EQ(none.send(record), -1);
    EXPECT_EQ(none.message(), "NO SOCKET ESTABLISHED YET");

    Nio nio;
    connect_raw(nio);
    char data[8] = "abcdefg";
    EXPECT_EQ(nio.call(kSendRecord, data, sizeof data, -1), -1);
    EXPECT_EQ(nio.b.last_socket_error.get(), 10014);
    EXPECT_EQ(nio.call(kSendRecord, data, sizeof data, 9), -1);
    EXPECT_EQ(nio.call(kSendRaw, data, sizeof data, 9), -1);
    EXPECT_EQ(nio.b.last_socket_error.get(), 10014);
    EXPECT_EQ(nio.message().substr(0, 11), "+000010014:");

    // A frame length over the buffer never leaves a receive without room.
    write_raw(be32(600'000) + "xxxxxxxx");
    std::string got;
    EXPECT_EQ(nio.receive(got), -1);
    EXPECT_EQ(nio.message(), "Bad frame length +000600000");

    // The peer closes mid-frame: connection lost, and every later request
    // says so at once.
    write_raw(frame("P4half").substr(0, 9));
    ::shutdown(raw_, SHUT_WR);
    EXPECT_EQ(nio.receive(got), -1);
    EXPECT_NE(nio.message().find("Host connection was lost, cannot continue"), std::string::npos) << nio.message();
    EXPECT_EQ(nio.receive(got), -1);
    EXPECT_EQ(nio.call(kShutdown), -1);  // 8 keeps the caller's return code
    EXPECT_EQ(nio.b.receive_buffer.get(), kNoBufferMarker);
    EXPECT_EQ(nio.b.send_buffer.get(), kNoBufferMarker);
}

TEST_F(RecordFrames, HeldBytesStayWithTheirBlock) {
    Nio one, two;
    connect_raw(one);
    const int first_raw = raw_;
    raw_ = -1;
    ::close(listener_);
    connect_raw(two);
    const int second_raw = raw_;
    // Both peers send two records in one segment.
    ASSERT_EQ(::send(first_raw, (frame("A1") + frame("A2")).data(), 20, 0), 20);
    ASSERT_EQ(::send(second_raw, (frame("B1") + frame("B2")).data(), 20, 0), 20);
    std::string got;
    ASSERT_EQ(one.receive(got), 0);
    EXPECT_EQ(got, "A1");
    ASSERT_EQ(two.receive(got), 0);
    EXPECT_EQ(got, "B1");
    // Select reports a whole held record ready without new data.
    two.b.read_set.count.set(1);
    two.b.read_set.sockets[0].set(static_cast<uint32_t>(two.b.socket.get()));
    EXPECT_EQ(two.call(kSelectShort), 1);
    EXPECT_EQ(two.b.read_set.count.get(), 1u);
    ASSERT_EQ(two.receive(got), 0);
    EXPECT_EQ(got, "B2");
    ASSERT_EQ(one.receive(got), 0);
    EXPECT_EQ(got, "A2");
    two.b.read_set.count.set(1);
    EXPECT_EQ(two.call(kSelectShort), 0);
    EXPECT_EQ(two.call(kPollShort), 2);
    ::close(first_raw);
}

TEST_F(RecordFrames, SocketFunctionsReportAsTheBlockSays) {
    Nio nio;
    connect_raw(nio);
    // After 4 the address text holds the dotted remote address, NUL-filled,
    // and the port field the local port.
    EXPECT_EQ(std::string(nio.b.address_text.bytes, 10), std::string("127.0.0.1\0", 10));
    EXPECT_EQ(nio.b.address_text.bytes[254], '\0');
    sockaddr_in local{};
    socklen_t len = sizeof local;
    ::getpeername(raw_, reinterpret_cast<sockaddr*>(&local), &len);
    EXPECT_EQ(static_cast<uint16_t>(nio.b.port.get()), ntohs(local.sin_port));
    EXPECT_EQ(nio.b.startup_state.bytes[0], 'S');

    // Raw send and receive.
    char hello[] = "hello";
    ASSERT_EQ(nio.call(kSendRaw, hello, 5, 5), 0);
    EXPECT_EQ(read_raw(5), "hello");
    write_raw("world!");
    char in[64] = {};
    ASSERT_EQ(nio.call(kReceiveRaw, in, sizeof in, sizeof in), 0);
    EXPECT_EQ(nio.b.data_length.get(), 6);
    EXPECT_EQ(nio.message().substr(0, 19), "Received +000000006");
    EXPECT_EQ(nio.call(kKeepAlive), 0);

    // A name that no lookup knows: -1 with host-not-found in the message.
    Nio lost;
    lost.b.host_name.set("no-such-host.invalid");
    lost.b.port.set(9);
    EXPECT_EQ(lost.call(kConnect), -1);
    EXPECT_EQ(lost.b.last_socket_error.get(), 11001);
    EXPECT_EQ(lost.message().substr(0, 11), "+000011001:");

    // An unknown code leaves the return code as it was.
    nio.b.return_code.set(77);
    nio.b.function_code.set(55);
    network_io(nio.b, {});
    EXPECT_EQ(nio.b.return_code.get(), 77);
    // 400 fails: socket descriptions are not supported.
    Nio dup;
    char description[513] = {};
    EXPECT_EQ(dup.call(kDuplicateBuffers, description, sizeof description), -1);
    EXPECT_EQ(dup.b.last_socket_error.get(), 10045);
}

}  // namespace
}  // namespace qvtest
