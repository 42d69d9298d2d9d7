// A fixture for the wrapper module's tests: a private QV_HOME, a clean trace
// log and wrapper state, trace levels set through the environment, and the
// event log read back as lines.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "qvplat/environment.h"
#include "qvplat/home.h"
#include "qvplat/message_box.h"
#include "runtime/common/trace_records.h"
#include "runtime/syscall/wrapper_engine.h"
#include "runtime/trace/trace.h"
#include "tests/support/tempdir.h"

namespace qvtest {

inline std::string pad(std::string_view text, size_t width) {
    std::string out(text.substr(0, width));
    out.resize(width, ' ');
    return out;
}

// The value area (80 characters) from the texts of value fields 1-5.
inline std::string fields(std::initializer_list<std::string_view> values) {
    std::string out;
    size_t field = 0;
    for (std::string_view v : values) out += pad(v, field++ == 0 ? 20 : 15);
    return pad(out, 80);
}

// The part of an event log line from offset 6: calling | called | trace text
// and value area.
inline std::string body(std::string_view calling, std::string_view text, std::string_view values,
                        std::string_view called = "QV_API") {
    return pad(calling, 8) + "|" + pad(called, 8) + "|" + pad(text, 35) + pad(values, 80);
}

// A caller's trace control record with a name and a level.
inline qv::TraceControlRecord caller_record(std::string_view name, char level) {
    qv::TraceControlRecord r;
    qv::trace::init_control_record(r, name, "123");
    r.first_call.set("N");
    r.level.bytes[0] = level;
    return r;
}

class WrapperTest : public ::testing::Test {
protected:
    void SetUp() override {
        qvplat::set_env("QV_HOME", home_.path().string());
        for (const char* name : {"QV", "QV_API", "QV_TST"}) qvplat::unset_env(name);
        qv::trace::reset_for_testing();
        qv::wrap::reset_thread_state_for_testing();
        qvplat::clear_message_box_journal();
    }
    void TearDown() override {
        for (const char* name : {"QV", "QV_API", "QV_TST"}) qvplat::unset_env(name);
        qv::trace::reset_for_testing();
        qv::wrap::reset_thread_state_for_testing();
    }

    // The wrapper module's level (its variable QV_API).
    void api_level(const char* value) { qvplat::set_env("QV_API", value); }
    // Turns the event log on without giving the wrapper module a level: a
    // module "QV_TST" registers with "5F".
    void log_on_by_other_module() {
        qvplat::set_env("QV_TST", "5F");
        qv::TraceControlRecord r;
        qv::trace::init_control_record(r, "QV_TST", "001");
        qv::trace::register_program(r);
    }

    // The event log lines written by the wrapper module, from offset 6.
    std::vector<std::string> api_lines() const {
        std::vector<std::string> out;
        for (const std::string& line : log_lines()) {
            if (line.size() >= 139 && line.compare(15, 8, "QV_API  ") == 0) out.push_back(line.substr(6, 133));
        }
        return out;
    }
    std::vector<std::string> log_lines() const {
        std::vector<std::string> out;
        std::filesystem::path file = qvplat::windows_dir() / "EVENT.LOG";
        if (!std::filesystem::exists(file)) return out;
        std::string all = read_file(file);
        size_t start = 0;
        while (start < all.size()) {
            size_t end = all.find('\n', start);
            if (end == std::string::npos) end = all.size();
            out.push_back(all.substr(start, end - start));
            start = end + 1;
        }
        return out;
    }
    // The record tail that QV_API's lines carry.
    static std::string api_tail() {
        const std::string& stamp = qv::trace::library_stamp();
        return "0.1.859 " + stamp.substr(8, 12) + " " + stamp.substr(0, 5);
    }

    TempDir home_;
};

}  // namespace qvtest
