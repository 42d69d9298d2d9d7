// The fixture of the Windows function service tests: a temporary $QV_HOME,
// fresh module state, a global area handed over through QX_WINAPI_INIT, a
// control block, and a forwarder that records what a forwarded call sends
// and answers with canned items.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "runtime/common/api_control_block.h"
#include "runtime/common/window_table.h"
#include "runtime/syscall/wrapper_engine.h"
#include "runtime/trace/trace.h"
#include "runtime/winfunc/service.h"
#include "tests/support/tempdir.h"

namespace qvtest {

// Records the W0, WP and WA-WF records of each forwarded call and answers
// with `answer` (the control block's return code and message) and with
// `fill` written over every item it carries.
class RecordingForwarder : public qv::winfunc::Forwarder {
public:
    struct Sent {
        std::vector<int32_t> lengths;
        std::vector<std::string> items;
    };
    std::vector<Sent> sent;
    qv::winfunc::ForwardOutcome outcome = qv::winfunc::ForwardOutcome::Answered;
    int32_t answer_rc = 7;
    char fill = 0;
    size_t limit = 524'273;

    size_t item_limit() const override { return limit; }
    qv::winfunc::ForwardOutcome forward(qv::winfunc::ForwardedCall& call) override {
        Sent s;
        for (int k = 0; k < 7; ++k) {
            s.lengths.push_back(call.lengths[k].get());
            s.items.emplace_back(reinterpret_cast<const char*>(call.items[k].data()), call.items[k].size());
        }
        sent.push_back(s);
        if (outcome != qv::winfunc::ForwardOutcome::Answered) return outcome;
        auto& block = qv::record_at<qv::ApiControlBlock>(call.items[0].data());
        block.return_code.set(answer_rc);
        block.status.set(55);
        block.message.set("answered on the display side");
        if (fill != 0)
            for (int k = 1; k < 7; ++k) std::memset(call.items[k].data(), fill, call.items[k].size());
        return outcome;
    }
};

class WinfuncTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("QV_HOME", home_.path().c_str(), 1);
        // The machine's own CUPS printers stay out of the printer lists.
        setenv("CUPS_SERVER", (home_.path() / "no-cups.sock").c_str(), 1);
        unsetenv("QVWAPI_REMOTE_FUNCTIONS");
        unsetenv("QVWAPI_NET_TIMEOUT");
        qv::trace::reset_for_testing();
        qv::wrap::reset_thread_state_for_testing();
        qv::winfunc::reset_thread_state_for_testing();
        qv::winfunc::set_forwarder(&forwarder_);
        std::memset(&global_, 0, sizeof global_);
        global_.session_role.set("L");
        std::memset(&block_, 0, sizeof block_);
    }
    void TearDown() override {
        qv::winfunc::set_forwarder(nullptr);
        qv::winfunc::reset_thread_state_for_testing();
        qv::wrap::reset_thread_state_for_testing();
        unsetenv("CUPS_SERVER");
        unsetenv("QV_HOME");
    }

    void hand_over(char role = 'L') {
        global_.session_role.bytes[0] = role;
        qv::entry::QX_WINAPI_INIT(&global_);
    }
    // One call through QX_WINAPI with function `code`.
    void call(int16_t code, void* i2 = nullptr, void* i3 = nullptr, void* i4 = nullptr, void* i5 = nullptr,
              void* i6 = nullptr, void* i7 = nullptr) {
        block_.function_code.set(code);
        qv::entry::QX_WINAPI(&block_, i2, i3, i4, i5, i6, i7);
    }
    // The same through the typed form with item sizes.
    void call_sized(int16_t code, std::vector<std::pair<void*, size_t>> items) {
        block_.function_code.set(code);
        qv::winfunc::Item given[6];
        for (size_t k = 0; k < items.size() && k < 6; ++k) given[k] = {items[k].first, items[k].second};
        qv::winfunc::run_service(block_, given);
    }
    int32_t rc() const { return block_.return_code.get(); }
    std::string message() const {
        std::string m(block_.message.view());
        size_t end = m.find_last_not_of(' ');
        return end == std::string::npos ? "" : m.substr(0, end + 1);
    }
    std::filesystem::path home() const { return home_.path(); }

    TempDir home_;
    RecordingForwarder forwarder_;
    qv::wm::GlobalArea global_;
    qv::ApiControlBlock block_;
};

// A blank-padded text field of N bytes.
template <size_t N>
void put(char (&field)[N], std::string_view text, char pad = ' ') {
    std::memset(field, pad, N);
    std::memcpy(field, text.data(), std::min(text.size(), N));
}

}  // namespace qvtest
