// The sum phase's test fixture: the %-letters the analysis defines, the
// phase state block's choices of the control-break test, UPON entries, and
// the pieces of a stored text as card-image lines.
#pragma once

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "precompiler/layout/sums.h"
#include "precompiler/rtlib/library.h"
#include "tests/precompiler_layout/layout_fixture.h"

namespace layout_test {

class SumPhaseTest : public LayoutTest {
public:
    using LayoutTest::analysis_letters;
    using LayoutTest::blocks;
    using LayoutTest::change;
    using LayoutTest::pieces;
    // A fresh run: the labels of the generated code start again too.
    void SetUp() override { start(); }
    void start() {
        LayoutTest::start();
        ybrw::layout::reset_sum_labels();
    }
    // An UPON entry naming `group` for function entry `function` (0 in the
    // following entries of one list); `report` negative when qualified.
    void upon(const std::string& group, int16_t function, int16_t report) {
        auto& t = blocks->table_control;
        if (t.upon_name_text.get() == 0) t.upon_name_text.set(build->text("UPON-NAMES"));
        ybrw::UponRecord u{};
        u.name_position.set(build->item(group));
        u.upon_line.set(int32_t(500 + count(t.upon.header)));
        u.first_function.set(function);
        u.report.set(report);
        t.upon.record = u;
        int16_t op = ybtab::kAppend;
        YBPHTAB(&t.upon, &op);
        if (function != 0 && read(t.functions, function).first_upon.get() == 0)
            change(t.functions, function, [&](ybrw::FunctionRecord& f) { f.first_upon.set(count(t.upon.header)); });
    }
    // The phase state block's choices of the control-break test: `form` 0
    // (generated statements), 1 (CTCP, CTUS, CTRS) or 2 (CTMV).
    void break_form(int form, int16_t segment = -1, char exit_statement = '0') {
        auto* b = reinterpret_cast<unsigned char*>(&blocks->state);
        std::memcpy(b + 0xd4, &segment, 2);
        b[0x119] = form == 1 ? '1' : '0';
        b[0x11a] = '2';
        b[0x11d] = '0';
        b[0x131] = exit_statement;
        b[0x133] = form == 2 ? '1' : '0';
        b[0x1e6] = '0';
    }
    ybrw::UponRecord upon_entry(int n) { return read(blocks->table_control.upon, n); }
    ybrw::ControlRecord control(int n) { return read(blocks->table_control.controls, n); }
};


}  // namespace layout_test
