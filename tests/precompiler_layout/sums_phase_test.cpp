// The sum phase "RN": the main line and its traces, UPON names resolved and
// dropped, SUM operands looked up, linked and their counters widened with
// the diagnostics of bad operands, and the control-break test paragraphs.
#include <algorithm>

#include "precompiler/layout/sums.h"
#include "precompiler/rtlib/library.h"
#include "tests/precompiler_layout/layout_fixture.h"

namespace layout_test {
namespace {

using namespace ybrw::layout;

class SumPhaseTest : public LayoutTest {
protected:
    // The %-letters the report section analysis defines.
    void analysis_letters() {
        for (auto [letter, value] : {std::pair{'U', "R--"}, {'A', "CALL"}, {'K', "\""}, {'Q', "\""}, {'Y', "TQ2"}, {'X', "TQ2"}}) {
            unsigned char* cb = reinterpret_cast<unsigned char*>(&blocks->common);
            std::string field(32, ' ');
            field.replace(0, std::strlen(value), value);
            field[31] = letter;
            std::memcpy(cb + zeltq2rt::cb::kText, field.data(), 32);
            int16_t one = 1, code = ybstm::kDefineLetter;
            std::memcpy(cb + zeltq2rt::cb::kCount, &one, 2);
            YBPHSTM(cb, &code);
        }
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

    // The pieces of a stored text, each as its card-image lines.
    std::vector<std::vector<std::string>> pieces(int32_t handle) {
        using namespace zeltq2rt::detail;
        std::vector<std::vector<std::string>> all;
        if (handle == 0) return all;
        for (uint32_t index = text_of_handle(uint32_t(handle), "test"); all.size() < 100;) {
            StoredText& t = text_at(index);
            uint32_t next = t.next_piece;
            t.next_piece = 0;
            std::vector<std::string> lines = render_text(index);
            t.next_piece = next;
            for (std::string& l : lines) l.erase(l.find_last_not_of(' ') + 1);
            all.push_back(lines);
            if (next == 0) break;
            index = text_of_handle(next, "test");
        }
        // A capture ends with an empty piece after the last end of piece.
        if (!all.empty() && all.back().empty()) all.pop_back();
        return all;
    }
};

TEST_F(SumPhaseTest, MainLineTracesAndAlwaysLeavesRM) {
    build->report("SALES").controls({"A"});
    build->group(kDE, "DL").line('1', 1).entry(5, "AMT").column(1).picture("9(5)").source("X");
    build->group(kCF, "", 2).line('1', 1).entry(5).column(1).picture("9(7)").sum({"AMT"});
    build->trace('2');
    run();
    EXPECT_EQ(next_phase(), "RM");
    EXPECT_NE(console.find("RN:PREP SUMS\nRN:REPORT SALES" + std::string(25, ' ') + "\nRN:ROLLF\n"), std::string::npos)
        << console;
    EXPECT_EQ(report().summing_between_switch, '1');
    EXPECT_EQ(report().cross_foot_switch, '0');
    EXPECT_EQ(blocks->table_control.cross_foot_text.get(), 0);
    EXPECT_EQ(diagnostics(), std::vector<int>{});
}

TEST_F(SumPhaseTest, OperandsAreLinkedAndCountersWidened) {
    // 15 integer and 2 decimal digits summing an item with 5 decimal digits:
    // 15 and 3, the decimal digits giving way.
    build->report("R").controls({"A"});
    build->group(kDE, "DL").line('1', 1).entry(5, "AMT").column(1).picture("9(3)V9(5)").source("X");
    build->group(kCF, "", 2).line('1', 1).entry(5, "TOT").column(1).picture("9(15)V99").sum({"AMT"});
    build->entry(5).column(30).picture("9(18)").sum({"TOT"});
    run();
    ASSERT_EQ(count(blocks->table_control.sums.header), 3);
    EXPECT_EQ(sum(2).integer_digits.get(), 15);
    EXPECT_EQ(sum(2).decimal_digits.get(), 3);
    EXPECT_EQ(function(1).tokens_before.get(), 1);  // the operand's item
    EXPECT_EQ(sum(1).referencing_function_count.get(), 1);
    EXPECT_EQ(sum(1).first_referencing_function.get(), 1);
    // TOT is summed in its own group: cross-footing.
    EXPECT_EQ(function(2).tokens_before.get(), 2);
    EXPECT_EQ(group(2).cross_foot_switch, '1');
    EXPECT_EQ(group(1).summing_between_switch, '1');
    EXPECT_EQ(report().cross_foot_switch, '1');
    EXPECT_EQ(sum(3).pending_cross_foot_count.get(), 1);
    EXPECT_EQ(diagnostics(), std::vector<int>{});
}

TEST_F(SumPhaseTest, NamesAreLookedUpInTheirReport) {
    struct Case {
        const char* operand;
        std::vector<int> diagnostics;
        int linked;  // sum table entry of the item, 0 = not linked
    };
    // AMT is an item of R1 and of R2, ONLY of R2 and R3.
    const Case cases[] = {
        {"AMT", {}, 1},
        {"AMT IN R2", {}, 3},
        {"AMT OF R2", {}, 3},
        {"ONLY", {294}, 4},
        {"ONLY IN R9", {128}, 0},
        {"ONLY IN R1", {128}, 0},
        {"AMT IN R2 X", {267}, 3},
        {"AMT X", {267}, 1},
    };
    for (const Case& c : cases) {
        start();
        build->report("R1").controls({"A"});
        build->group(kDE, "D1").line('1', 1).entry(5, "AMT").column(1).picture("9(5)").source("X");
        build->group(kCF, "", 2).line('1', 1).entry(5).column(1).picture("9(7)").sum({c.operand});
        build->report("R2").group(kDE, "D2").line('1', 1).entry(5, "AMT").column(1).picture("9(5)").source("X");
        build->entry(5, "ONLY").column(10).picture("9(5)").source("Y");
        build->report("R3").group(kDE, "D3").line('1', 1).entry(5, "ONLY").column(1).picture("9(5)").source("X");
        run();
        EXPECT_EQ(diagnostics(), c.diagnostics) << c.operand;
        EXPECT_EQ(function(1).tokens_before.get(), c.linked) << c.operand;
        if (c.linked == 3) {
            EXPECT_EQ(report(2).summing_between_switch, '1') << c.operand;
        }
    }
}

TEST_F(SumPhaseTest, OperandsThatAreNoReportItems) {
    struct Case {
        const char* name;
        int details;        // DETAIL groups of the report
        char kind;          // function operand kind
        char count;         // "1" COUNT
        bool in_detail;     // the operand is written in a DETAIL group
        std::vector<int> diagnostics;
    };
    const Case cases[] = {
        {"data item in a footing", 1, '6', '0', false, {}},
        {"COUNT of a data item", 1, '6', '1', false, {325}},
        {"expression naming a report item", 1, '7', '0', false, {320}},
        {"in the only DETAIL group", 1, '6', '0', true, {324}},
        {"in one of two DETAIL groups", 2, '6', '0', true, {265}},
    };
    for (const Case& c : cases) {
        start();
        build->report("R").controls({"A"});
        build->group(kDE, "D1").line('1', 1).entry(5, "AMT").column(1).picture("9(5)").source("X");
        if (c.in_detail) build->entry(5).column(20).picture("9(7)").sum({"WS-AMOUNT"});
        if (c.details > 1) build->group(kDE, "D2").line('1', 1).entry(5).column(1).picture("9(5)").source("Y");
        build->group(kCF, "", 2).line('1', 1).entry(5).column(1).picture("9(7)");
        if (!c.in_detail) build->sum({c.kind == '7' ? "WS-AMOUNT" : "WS-AMOUNT"});
        build->finish();
        change(blocks->table_control.functions, 1, [&](ybrw::FunctionRecord& f) {
            f.operand_kind = c.kind;
            f.count = c.count;
        });
        if (c.kind == '7') {
            // An expression operand: AMT * 2.
            change(blocks->table_control.functions, 1,
                   [&](ybrw::FunctionRecord& f) { f.operand_position.set(build->item("AMT * 2 ?")); });
        }
        run_module();
        EXPECT_EQ(diagnostics(), c.diagnostics) << c.name;
        EXPECT_EQ(report().general_subtotalling, '1') << c.name;
        EXPECT_EQ(function(1).tokens_before.get(), 0) << c.name;
    }
}

TEST_F(SumPhaseTest, UponNamesResolveToDetailGroups) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, int16_t>> names;  // group, report (negative: qualified)
        std::vector<int32_t> resolved;                        // UPON group of each entry
        std::vector<int> diagnostics;
        int16_t first_upon;                                   // the function's list after dropping
    };
    // Groups: 1 D1 (R1), 2 H1 a heading of R1, 3 the CF of R1, 4 D2 (R2).
    const Case cases[] = {
        {"own DETAIL group", {{"D1", 1}}, {1}, {}, 1},
        {"a heading", {{"H1", 1}}, {0}, {125}, 0},
        {"nowhere", {{"NONE", 1}}, {0}, {124}, 0},
        {"the only DETAIL group of that name elsewhere", {{"D2", 1}}, {4}, {}, 1},
        {"qualified with the own report", {{"D2", -1}}, {0}, {124}, 0},
        {"the list moves on past a dropped head", {{"NONE", 1}, {"D1", 1}}, {0, 1}, {124}, 2},
    };
    for (const Case& c : cases) {
        start();
        build->report("R1").controls({"A"});
        build->group(kDE, "D1").line('1', 1).entry(5).column(1).picture("9(5)").source("X");
        build->group(kCH, "H1", 2).line('1', 1).entry(5).column(1).picture("X").value("A");
        build->group(kCF, "", 2).line('1', 1).entry(5).column(1).picture("9(7)").sum({"WS-AMOUNT"});
        build->report("R2").group(kDE, "D2").line('1', 1).entry(5).column(1).picture("9(5)").source("Y");
        build->finish();
        bool head = true;
        for (const auto& [name, report_no] : c.names) {
            upon(name, head ? int16_t(1) : int16_t(0), report_no);
            head = false;
        }
        run_module();
        for (size_t i = 0; i < c.resolved.size(); ++i)
            EXPECT_EQ(upon_entry(int(i + 1)).name_position.get(), c.resolved[i]) << c.name << " " << i;
        EXPECT_EQ(diagnostics(), c.diagnostics) << c.name;
        EXPECT_EQ(function(1).first_upon.get(), c.first_upon) << c.name;
        for (int32_t g : c.resolved) {
            if (g == 0) continue;
            EXPECT_EQ(group(g).sst_switch, '1') << c.name;
            EXPECT_EQ(report(group(g).owning_report.get()).report_group_switch, '1') << c.name;
        }
    }
}

TEST_F(SumPhaseTest, UponOnAReportItemIsDropped) {
    build->report("R").controls({"A"});
    build->group(kDE, "D1").line('1', 1).entry(5, "AMT").column(1).picture("9(5)").source("X");
    build->group(kCF, "", 2).line('1', 1).entry(5).column(1).picture("9(7)").sum({"AMT"});
    build->finish();
    upon("D1", 1, 1);
    run_module();
    EXPECT_EQ(diagnostics(), std::vector<int>{166});
    ASSERT_NE(diagnostic(166), nullptr);
    EXPECT_EQ(diagnostic(166)->line, qvtest::ReportTablesBuilder::source_line_of(4));  // the SUM entry's line
    EXPECT_EQ(upon_entry(1).name_position.get(), 0);
    EXPECT_EQ(function(1).tokens_before.get(), 1);
}

TEST_F(SumPhaseTest, ControlBreakTestPrint) {
    analysis_letters();
    break_form(0);
    build->report("R").controls({"A", "B"});
    build->group(kDE, "DL").line('1', 1).entry(5).column(1).picture("X").source("X");
    build->group(kCH, "", 1).line('1', 1).entry(5).column(1).picture("X").value("H");
    build->group(kCH, "", 3).line('1', 1).entry(5).column(1).picture("X").value("H");
    build->group(kCF, "", 2).line('1', 1).entry(5).column(1).picture("9(7)").sum({"X"}).reset_on(2);
    build->group(kCF, "", 3).line('1', 1).entry(5).column(1).picture("X").value("F");
    build->group(kCF, "", 1).line('1', 1).entry(5).column(1).picture("X").value("F");
    run();
    for (auto& p : pieces(blocks->table_control.control_break_test_text.get())) {
        for (auto& l : p) std::printf("%s\n", l.c_str());
        std::printf("----\n");
    }
}

}  // namespace
}  // namespace layout_test
