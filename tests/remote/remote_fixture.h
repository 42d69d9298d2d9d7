// A fixture for the transport tests: a private QV_HOME (key containers, the
// event log), a clean trace state, and a raw host socket on loopback as the
// far end of a block's connection, for exact wire bytes.
#pragma once

#include <gtest/gtest.h>
#include <poll.h>

#include <string>

#include "qvplat/environment.h"
#include "runtime/syscall/wrapper_engine.h"
#include "runtime/trace/trace.h"
#include "tests/remote/remote_support.h"
#include "tests/support/tempdir.h"

namespace qvtest {

class RemoteTest : public ::testing::Test {
protected:
    void SetUp() override {
        qvplat::set_env("QV_HOME", home_.path().string());
        for (const char* name : {"QV", "QV_NIO", "QV_WSA", "QV_XFER", "QV_API"}) qvplat::unset_env(name);
        qv::trace::reset_for_testing();
        qv::wrap::reset_thread_state_for_testing();
    }
    void TearDown() override {
        if (raw_ >= 0) ::close(raw_);
        if (listener_ >= 0) ::close(listener_);
    }

    // A block connected (200) to a raw host socket `raw_`.
    void connect_raw(Nio& nio) {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        ASSERT_EQ(::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
        ::listen(listener_, 4);
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &len);
        ASSERT_EQ(nio.connect(ntohs(a.sin_port)), 0) << nio.message();
        raw_ = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        ASSERT_GE(raw_, 0);
    }
    void write_raw(std::string_view bytes) { ASSERT_EQ(::send(raw_, bytes.data(), bytes.size(), MSG_NOSIGNAL), (ssize_t)bytes.size()); }
    // Exactly n bytes from the raw end (waits at most 5 s).
    std::string read_raw(size_t n) {
        std::string out;
        while (out.size() < n) {
            pollfd p{raw_, POLLIN, 0};
            if (::poll(&p, 1, 5000) <= 0) break;
            char buf[65536];
            ssize_t got = ::recv(raw_, buf, std::min(sizeof buf, n - out.size()), 0);
            if (got <= 0) break;
            out.append(buf, static_cast<size_t>(got));
        }
        return out;
    }

    static std::string be32(uint32_t v) {
        return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
    }
    // A plain record frame as the peer sends it.
    static std::string frame(std::string_view payload, int32_t record_length = -1) {
        return be32(static_cast<uint32_t>(payload.size() + 8)) +
               be32(static_cast<uint32_t>(record_length < 0 ? payload.size() : record_length)) + std::string(payload);
    }

    TempDir home_;
    int listener_ = -1, raw_ = -1;
};

}  // namespace qvtest
