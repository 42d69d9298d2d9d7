// A fresh trace module and platform home for each test: QV_HOME points at a
// temporary folder, the tracing variables are unset, the program table, log
// switch and box journal start empty.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "qvplat/environment.h"
#include "qvplat/message_box.h"
#include "runtime/trace/trace.h"
#include "tests/support/tempdir.h"

namespace qvtest {

class TraceTest : public ::testing::Test {
protected:
    void SetUp() override {
        qvplat::set_env("QV_HOME", home.path().string());
        for (const char* name : kTraceVariables) qvplat::unset_env(name);
        qv::trace::reset_for_testing();
        qvplat::clear_message_box_journal();
        qvplat::clear_box_answers();
    }
    void TearDown() override {
        for (const char* name : kTraceVariables) qvplat::unset_env(name);
        qv::trace::reset_for_testing();
    }

    // A record as its owner prepares it before the first registration.
    static qv::TraceControlRecord record(const char* program, const char* code = "123",
                                         const char* stamp = "13.08.41JAN 12, 2006") {
        qv::TraceControlRecord r;
        qv::trace::init_control_record(r, program, code, stamp);
        return r;
    }

    static constexpr const char* kTraceVariables[] = {"QV", "QV_API", "QV_32L", "QV_20P00", "QV_20P01", "PROG"};
    TempDir home;
};

}  // namespace qvtest
