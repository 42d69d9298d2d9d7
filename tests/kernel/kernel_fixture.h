// A test fixture for the kernel-side wrappers: a fresh $QV_HOME, a fresh
// registry connection and wrapper state, a caller's trace control record, and
// small helpers to build the caller's items.
#pragma once

#include "qvplat/registry.h"
#include "runtime/common/trace_records.h"
#include "runtime/syscall/api.h"
#include "runtime/syscall/wrapper_engine.h"
#include "runtime/trace/trace.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace qvtest {

// A caller's item of `N` bytes holding a text ended by NUL, or padded with
// `pad` when asked.
template <size_t N>
struct Field {
    char bytes[N];
    explicit Field(std::string_view text = "", char pad = '\0') {
        std::memset(bytes, pad, N);
        std::memcpy(bytes, text.data(), std::min(text.size(), N));
        if (pad == '\0' && text.size() < N) bytes[text.size()] = '\0';
    }
    std::string str() const { return std::string(bytes, strnlen(bytes, N)); }
    operator void*() { return bytes; }
};

class KernelTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_home_ = getenv("QV_HOME") ? getenv("QV_HOME") : "";
        setenv("QV_HOME", home_.path().c_str(), 1);
        unsetenv("QV");
        unsetenv("QV_API");
        qvplat::registry_reset();
        qv::trace::reset_for_testing();
        qv::wrap::reset_thread_state_for_testing();
        qv::trace::init_control_record(record_, "KTEST", "001");
    }
    void TearDown() override {
        qvplat::registry_reset();
        qv::wrap::reset_thread_state_for_testing();
        qv::trace::reset_for_testing();
        if (saved_home_.empty()) unsetenv("QV_HOME");
        else setenv("QV_HOME", saved_home_.c_str(), 1);
        unsetenv("QV");
    }
    // Turns tracing of the wrapper module on (with the event log) for the
    // next registration.
    void trace_on() {
        setenv("QV", "2F", 1);
        qv::wrap::reset_thread_state_for_testing();
        qv::trace::reset_for_testing();
    }
    int32_t last_error() {
        int32_t code = -1;
        qv::entry::QX_GETLASTERROR(&record_, &code);
        return code;
    }
    std::string event_log() { return read_file(qv::trace::event_log_path()); }

    TempDir home_;
    qv::TraceControlRecord record_{};
    std::string saved_home_;
};

}  // namespace qvtest
