// The layout phase behind the real front: sources through ybrw (input pass,
// scanner, report section analysis, layout phase), and the contract between
// the analysis and the report-table builder: the table dump module prints
// the tables the analysis leaves and, called in this process, the tables the
// builder makes for the same report; every field the layout phase reads must
// agree.
#include <dlfcn.h>

#include <sstream>

#include "tests/precompiler_analysis/ybrw_run.h"
#include "precompiler/rtlib/rtlib.h"
#include "tests/support/report_tables_builder.h"

namespace layout_test {
namespace {



using ybrw::analysis::test::fixed;
using ybrw::analysis::test::YbrwRun;

// A program with one report file PRT (SELECT line 6, FD line 9) whose REPORT
// SECTION is `rd`, its first line line 13.
std::string program(const std::vector<std::string>& rd) {
    std::string text = fixed({"IDENTIFICATION DIVISION.", "PROGRAM-ID. R1.", "ENVIRONMENT DIVISION.",
                              "INPUT-OUTPUT SECTION.", "FILE-CONTROL.", "    SELECT PRT ASSIGN TO \"out.txt\".",
                              "DATA DIVISION.", "FILE SECTION.", "FD PRT REPORT IS SALES.", "WORKING-STORAGE SECTION.",
                              "01 WS-KEY PIC X(4).", "REPORT SECTION."});
    for (const std::string& line : rd) text += "       " + line + "\n";
    return text + fixed({"PROCEDURE DIVISION.", "    STOP RUN."});
}

constexpr const char* kGroup = "01 TYPE DE LINE PLUS 1. 05 COLUMN 1 PIC X VALUE \"A\".";

class Chain : public YbrwRun {};

TEST_F(Chain, TheLayoutPhaseRunsAfterTheAnalysisAndReportsAtTheSourceLines) {
    auto r = ybrw(program({"RD SALES PAGE LIMIT 60 FOOTING 50.", kGroup}), "2010", {"/T"});
    // The report data phase is not built yet: the run ends there.
    EXPECT_EQ(r.exit_code, 4) << r.err;
    EXPECT_NE(r.out.find("RL STARTED\nRL:REPORT SALES" + std::string(25, ' ') + "\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("RL ENDED\n"), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("SRC.cob:13: warning: 344 LAST DETAIL taken as 50"), std::string::npos) << r.err;
}

// The lines "<table>[<n>].<field> = <value>" of a dump for the given fields.
std::map<std::string, std::string> fields_of(const std::string& dump, const std::vector<std::string>& names) {
    std::map<std::string, std::string> found;
    std::istringstream in(dump);
    for (std::string line; std::getline(in, line);)
        for (const std::string& name : names)
            if (line.rfind(name + " = ", 0) == 0) found[name] = line.substr(name.size() + 3);
    return found;
}

// The flag characters of the report record that the layout phase reads, by
// their place in the dump's 52-character run from +0x78.
std::string read_flags(const std::string& flags) {
    std::string kept;
    for (size_t at : {0x82, 0x83, 0x84, 0x88, 0x8c, 0x93, 0x94, 0x99, 0x9b, 0xa5})
        kept += at - 0x78 + 1 < flags.size() ? flags[at - 0x78 + 1] : '?';  // +1: the opening quote
    return kept;
}

class Contract : public YbrwRun {
protected:
    void SetUp() override {
        dump_ = dlopen((qvtest::library_dir() / "libybrw_table_dump.so").c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(dump_, nullptr) << dlerror();
    }
    void TearDown() override {
        if (dump_) dlclose(dump_);
    }
    // The dump of the builder's tables, printed by the dump module here.
    std::string builder_dump() {
        build->finish();
        auto entry = reinterpret_cast<int (*)(void*, void*, void*)>(dlsym(dump_, "YBRWTB"));
        testing::internal::CaptureStdout();
        entry(&blocks->common, &blocks->state, &blocks->table_control);
        return testing::internal::GetCapturedStdout();
    }
    void start() {
        zeltq2rt::begin_run({"rep.cob", "", ""});
        blocks = std::make_unique<ybrw::PhaseBlocks>();
        build = std::make_unique<qvtest::ReportTablesBuilder>(*blocks);
    }
    void* dump_ = nullptr;
    std::unique_ptr<ybrw::PhaseBlocks> blocks;
    std::unique_ptr<qvtest::ReportTablesBuilder> build;
};

TEST_F(Contract, TheBuilderMakesTheReportRecordsTheAnalysisLeaves) {
    struct Case {
        const char* rd;
        void (*make)(qvtest::ReportTablesBuilder&);
    };
    const Case cases[] = {
        {"RD SALES PAGE LIMIT 60 HEADING 1 FIRST DETAIL 3.", [](auto& b) { b.report("SALES").page(60, 1, 3); }},
        {"RD SALES PAGE LIMIT 60 FOOTING 50.", [](auto& b) { b.report("SALES").page(60, 1, 0, 0, 50); }},
        {"RD SALES CONTROLS ARE FINAL WS-KEY PAGE 66.",
         [](auto& b) { b.report("SALES").page(66).controls({"WS-KEY"}); }},
        {"RD SALES.", [](auto& b) { b.report("SALES"); }},
    };
    const std::vector<std::string> names = {
        "reports[1].page_limit", "reports[1].heading", "reports[1].first_detail", "reports[1].last_detail",
        "reports[1].footing", "reports[1].line_limit", "reports[1].control_levels", "reports[1].controls_before",
        "reports[1].functions_before", "reports[1].file_entry", "reports[1].first_group", "reports[1].style_entry",
        "report_files[1].first_report", "report_files[1].smallest_record_length", "report_files[1].code_width",
        "report_files[1].duplication_count", "report_files[1].type_text", "report_files[1].print_call_text",
        "controls[2].control_name", "header.earlier_report_count", "reports[1].flags"};
    for (const Case& c : cases) {
        auto analysis = fields_of(ybrw_dump(program({c.rd, kGroup})).out, names);
        start();
        build->file("PRT");
        c.make(*build);
        auto builder = fields_of(builder_dump(), names);
        for (const std::string& name : names) {
            if (name == "reports[1].flags") {
                EXPECT_EQ(read_flags(builder[name]), read_flags(analysis[name])) << c.rd;
            } else if (name != "reports[1].first_group") {  // the builder's groups are not in this source
                EXPECT_EQ(builder[name], analysis[name]) << c.rd << ": " << name;
            }
        }
    }
}

}  // namespace
}  // namespace layout_test
