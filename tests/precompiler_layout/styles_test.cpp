// Printer codes of report and file styles through a recording STYLE
// service: the generated SH, SF, FH, FF and FN groups and their code entries.
#include "tests/precompiler_layout/layout_fixture.h"

namespace layout_test {
namespace {

using namespace ybrw::layout;

std::vector<std::string> calls;

// Answers a begin or end with names, and a finish, with the literal
// "<function>" of two printer bytes; a printer-file statement chooses a
// printer file.
void recording_service(StyleRequest& r) {
    std::string text(r.statement.view().substr(0, size_t(r.text_length.get())));
    if (r.function == '9') text.clear();
    calls.push_back(std::string(1, r.function) + ":" + text);
    r.escape_form = r.more_output = '0';
    r.diagnostic.set(0);
    r.code_length.set(0);
    if (r.function == '1') {
        r.printer_file_state = '2';
        return;
    }
    if (r.function != '9' && text.empty()) return;  // no names, no codes
    // Names beginning with ESC have codes of the run-time escape form.
    if (text.rfind("ESC", 0) == 0) r.escape_form = '1';
    std::string literal = "\"" + std::string(1, r.function) + "\"";
    r.code_text.set(literal);
    r.code_length.set(int16_t(literal.size()));
    r.code_byte_count.set(2);
}

class Styles : public LayoutTest {
protected:
    void SetUp() override {
        LayoutTest::SetUp();
        calls.clear();
        before_ = set_style_service(recording_service);
    }
    void TearDown() override { set_style_service(before_); }
    // The walk of a group from entry `first`: the content items of its
    // entries, "<kind>" for a code entry.
    std::vector<std::string> walk_of(int first) {
        std::vector<std::string> walk;
        for (int n = first, guard = 0; n != 0 && guard < 30; ++guard) {
            ybrw::EntryRecord e = entry(n);
            if (e.implicit_entry_kind != '0')
                walk.push_back(std::string("<") + e.implicit_entry_kind + ">");
            else if (e.content_kind != '0')
                walk.push_back(item_text(e.content.get()));
            n = e.next_entry.get();
        }
        return walk;
    }
    StyleService before_ = nullptr;
};

TEST_F(Styles, AReportStyleGetsHeadingAndFootingGroups) {
    build->report("R").report_style("BOLD WIDE", 2);
    build->group(kDE).line('1', 1).entry(5).column(1).picture("X").source("A");
    run();
    ybrw::ReportRecord r = report();
    EXPECT_EQ(r.sh_group_switch, '1');
    EXPECT_EQ(r.sf_group_switch, '1');
    ybrw::GroupRecord sh = group(r.first_group.get());
    EXPECT_EQ(sh.group_type.get(), kSH);
    EXPECT_EQ(sh.next_group.get(), 1);
    EXPECT_EQ(group(1).next_group.get(), 3);
    EXPECT_EQ(group(3).group_type.get(), kSF);
    // Then the generated footing of the FINAL slot; the finish of the printer
    // file gave codes too: an FN group ends the chain.
    EXPECT_EQ(group(3).next_group.get(), 4);
    EXPECT_EQ(group(4).group_type.get(), kCF);
    EXPECT_EQ(group(4).next_group.get(), 5);
    EXPECT_EQ(group(5).group_type.get(), kFN);
    // The SH group starts at its carrier, the code entry follows it.
    ybrw::EntryRecord carrier = entry(sh.first_entry.get());
    EXPECT_EQ(carrier.level.get(), 1);
    ybrw::EntryRecord code = entry(carrier.next_entry.get());
    EXPECT_EQ(code.implicit_entry_kind, '7');
    EXPECT_EQ(code.content_kind, '1');
    EXPECT_EQ(code.longest_literal.get(), 2);
    EXPECT_EQ(calls, (std::vector<std::string>{"2:", "2:BOLD WIDE", "3:BOLD WIDE", "3:", "9:"}));
    EXPECT_EQ(diagnostics(), std::vector<int>{});
}

TEST_F(Styles, APrinterFileGetsItsFinishingGroupAfterItsLastReport) {
    build->file("PRINTER").printer_file("LASER").file_style("SMALL", 1);
    build->report("A").group(kDE).line('1', 1).entry(5).column(1).picture("X").source("A");
    build->report("B").group(kDE).line('1', 1).entry(5).column(1).picture("X").source("B");
    run();
    EXPECT_EQ(calls, (std::vector<std::string>{"1:LASER", "2:SMALL", "2:", "3:", "3:SMALL", "1:LASER", "2:SMALL", "2:",
                                                "3:", "3:SMALL", "9:"}));
    ybrw::ReportFileRecord f = read(blocks->table_control.report_files, 1);
    EXPECT_EQ(f.file_group_digit, '7');
    EXPECT_EQ(f.printer_file_state, '2');
    // FH and FF groups only for the file's own report (the first); FN after report B.
    int types[13] = {};
    for (int n = 1; n <= count(blocks->table_control.groups.header); ++n) ++types[group(n).group_type.get()];
    EXPECT_EQ(types[kFH], 1);
    EXPECT_EQ(types[kFF], 1);
    EXPECT_EQ(types[kFN], 1);
    ybrw::GroupRecord fn = group(count(blocks->table_control.groups.header));
    EXPECT_EQ(fn.group_type.get(), kFN);
    EXPECT_EQ(fn.owning_report.get(), 1);
}

void deferred_printer(StyleRequest& r) {
    recording_service(r);
    if (r.function == '1') r.printer_file_state = '4';
}

TEST_F(Styles, APrinterResolvedAtRunTimeInstallsThePrinterRoutine) {
    set_style_service(deferred_printer);
    build->file("PRINTER").printer_file("LASER");
    build->report("A").group(kDE).line('1', 1).entry(5).column(1).picture("X").source("A");
    run();
    ybrw::ReportFileRecord f = read(blocks->table_control.report_files, 1);
    EXPECT_EQ(std::string(f.print_routine_word.view()), "PRNT");
    EXPECT_EQ(f.print_mode, '0');
    EXPECT_NE(f.print_call_text.get(), 0);
    EXPECT_EQ(blocks->table_control.printer_routine_switch, '1');
    EXPECT_EQ(diagnostics(), std::vector<int>{375});
}

TEST_F(Styles, AStyledGroupItemIsFramedByItsCodes) {
    build->report("R").group(kDE).line('1', 1).entry(5).style("BOLD", 1);
    build->entry(7).column(1).picture("X").source("A").entry(7).column(5).picture("X").source("B");
    build->entry(5).column(10).picture("X").source("C");
    run();
    EXPECT_EQ(walk_of(1), (std::vector<std::string>{"<1>", "A", "B", "<8>", "C"}));
    EXPECT_EQ(calls, (std::vector<std::string>{"2:", "2:", "2:BOLD", "3:BOLD", "3:", "3:", "9:"}));
    EXPECT_EQ(diagnostics(), std::vector<int>{});
}

// The codes are bytes of the line that take no print column: the fields
// print at the columns written and their record offsets move past the codes
// (two bytes each here).
TEST_F(Styles, CodesInsideALineTakeBytesButNoPrintColumns) {
    build->report("R").group(kDE).line('1', 1).entry(5).style("BOLD", 1);
    build->entry(7).column(1).picture("X").source("A").entry(7).column(5).picture("X").source("B");
    build->entry(5).column(10).picture("X").source("C");
    run();
    std::vector<std::pair<std::string, int32_t>> offsets;
    for (int n = 1, guard = 0; n != 0 && guard < 30; ++guard, n = entry(n).next_entry.get()) {
        const ybrw::EntryRecord e = entry(n);
        if (e.implicit_entry_kind != '0')
            offsets.emplace_back(std::string("<") + e.implicit_entry_kind + ">", e.fixed_offset.get());
        else if (e.content_kind != '0')
            offsets.emplace_back(item_text(e.content.get()), e.fixed_offset.get());
    }
    EXPECT_EQ(offsets, (std::vector<std::pair<std::string, int32_t>>{{"<1>", 1}, {"A", 3}, {"B", 7}, {"<8>", 8},
                                                                    {"C", 14}}));
    EXPECT_EQ(line(1).highest_column.get(), 10);
    EXPECT_EQ(line(1).line_data_width.get(), 14);
    EXPECT_EQ(diagnostics(), std::vector<int>{});
}

TEST_F(Styles, AStyledFieldBecomesAGroupItemAroundIt) {
    build->report("R").group(kDE).line('1', 1).entry(5).column(1).picture("X").source("A").style("WIDE", 1);
    build->entry(5).column(10).picture("X").source("B");
    run();
    EXPECT_EQ(walk_of(1), (std::vector<std::string>{"<1>", "A", "<8>", "B"}));
    ybrw::EntryRecord styled = entry(2);
    EXPECT_EQ(styled.content_kind, '0');
    EXPECT_NE(styled.style_entry.get(), 0);
}

// A styled multiple choice becomes an item printed when one of its
// alternatives is; with an alternative that has no WHEN (here an ABSENT
// form) the item has no condition.
TEST_F(Styles, AStyledMultipleChoiceJoinsTheConditionsOfItsAlternatives) {
    build->report("R").group(kDE).line('1', 1).entry(5).column(5).picture("X(4)").style("WIDE", 1);
    build->alternatives({{"A = 1", "X"}, {"B = 2", "Y"}});
    build->entry(5).column(30).picture("X(4)").source("Z").style("WIDE", 1);
    build->indicator_alternatives({{'1', "A = 1 ?"}, {'2', "B = 2 ?"}});
    run();
    EXPECT_EQ(entry(2).condition_kind, '1');
    EXPECT_EQ(entry(2).conditional_entry, '1');
    EXPECT_EQ(item_words(entry(2).condition.get()), "( A = 1 ) OR ( B = 2 ) ?");
    EXPECT_EQ(entry(3).condition_kind, '0');
    EXPECT_EQ(diagnostics(), std::vector<int>{359});
}

// Escape-form codes: noted once (358) unless the printer file is DEFERRED;
// a line mixing them with printer codes is refused (378); a styled item
// inside a line of a DEFERRED file is applied when the line prints (377).
TEST_F(Styles, EscapeFormsAndDeferredPrinterFiles) {
    build->report("R").group(kDE).line('1', 1).entry(5).column(1).picture("X").source("A").style("ESCB", 1);
    build->entry(5).column(20).picture("X").source("B").style("ESCB", 1);
    build->group(kDE, "D2").line('1', 1).entry(5).column(1).picture("X").source("A").style("ESCB", 1);
    build->entry(5).column(20).picture("X").source("B").style("BOLD", 1);
    run();
    // 375: escape codes install the printer routine for the file.
    EXPECT_EQ(diagnostics(), (std::vector<int>{358, 378, 375})) << "358 once, 378 on the mixed line";

    start();
    build->file("PRT").deferred();
    build->report("R").group(kDE).line('1', 1).entry(5).column(1).picture("X").source("A").style("ESCB", 1);
    run();
    EXPECT_EQ(diagnostics(), (std::vector<int>{377, 375}));
}

TEST_F(Styles, WithoutAServiceNoCodesAreMade) {
    set_style_service(nullptr);
    build->report("R").report_style("BOLD", 1);
    build->group(kDE).line('1', 1).entry(5).column(1).picture("X").source("A");
    run();
    EXPECT_EQ(count(blocks->table_control.groups.header), 2);  // the DETAIL and the FINAL footing
    EXPECT_EQ(report().sh_group_switch, '0');
}

}  // namespace
}  // namespace layout_test
