// The layout phase behind the real front (ybrw), and printer files read
// through it.

#include <algorithm>
#include <dlfcn.h>
#include <sstream>

#include "precompiler/layout/layout.h"
#include "precompiler/rtlib/rtlib.h"
#include "tests/precompiler_analysis/ybrw_run.h"
#include "tests/support/report_tables_builder.h"

// The layout phase behind the real front: sources through ybrw (input pass,
// scanner, report section analysis, layout phase), and the contract between
// the analysis and the report-table builder: the table dump module prints
// the tables the analysis leaves and, called in this process, the tables the
// builder makes for the same report; every field the layout phase reads must
// agree.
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
    for (const std::string& line : rd) {
        // Fixed format: the program text ends at column 72, the rest of a
        // longer line is not read.
        if (line.size() > 65) ADD_FAILURE() << "line too long for fixed format: " << line;
        text += "       " + line + "\n";
    }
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

// The fields of group, entry, line and repetition records the layout phase
// reads, each "<table>[<n>].<field>", for `groups`, `entries`, `lines` and
// `repetitions` records of a dump.
std::vector<std::string> group_entry_fields(int groups, int entries, int lines, int repetitions) {
    std::vector<std::string> names;
    auto add = [&](const char* table, int count, std::initializer_list<const char*> fields) {
        for (int n = 1; n <= count; ++n)
            for (const char* f : fields) names.push_back(std::string(table) + "[" + std::to_string(n) + "]." + f);
    };
    add("groups", groups, {"group_name", "group_type", "next_group", "first_entry", "next_group_value",
                           "control_level", "next_group_kind", "repeated_count", "repeated_width"});
    add("entries", entries, {"next_entry", "level", "next_level", "line_entry", "data_name", "picture", "column",
                             "column_count", "content", "longest_literal", "shortest_literal", "repetition_entry",
                             "condition", "column_kind", "condition_kind", "content_kind", "value_form", "sign",
                             "display1", "multiple_page", "wrap", "list_content", "function_count"});
    add("lines", lines, {"line_value", "value_count", "line_kind", "wrap_step"});
    add("repetitions", repetitions, {"occurs_maximum", "occurs_minimum", "step", "depending_item"});
    return names;
}

// A picture as the dump shows it: its words without the blanks between them.
std::string joined(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
    return text;
}

TEST_F(Contract, TheBuilderMakesTheGroupsAndEntriesTheAnalysisLeaves) {
    struct Case {
        std::vector<std::string> rd;
        void (*make)(qvtest::ReportTablesBuilder&);
        int groups, entries, lines, repetitions;
    };
    const Case cases[] = {
        {{"RD SALES PAGE LIMIT 60.", "01 DL TYPE DE.", "05 LINE PLUS 1.", "10 COLUMN 1 PIC X(4) SOURCE WS-KEY.",
          "10 COLUMN 10 PIC ZZ9 VALUE 5."},
         [](auto& b) {
             b.report("SALES").page(60).group(ybrw::layout::kDE, "DL").entry(5).line('1', 1);
             b.entry(10).column(1).picture("X(4)").source("WS-KEY").entry(10).column(10).picture("ZZ9").numeric_value("5");
         },
         1, 4, 1, 0},
        {{"RD SALES PAGE LIMIT 60.", "01 DL TYPE DE.", "05 LINE PLUS 1 COLUMN 1 PIC X(4) SOURCE WS-KEY.",
          "05 LINE PLUS 2 PRESENT WHEN WS-KEY = SPACE.", "10 COLUMN 1 PIC X(4) SOURCE WS-KEY.",
          "05 LINE 9 ABSENT WHEN WS-KEY = SPACE.", "10 COLUMN 1 PIC X(4) SOURCE WS-KEY."},
         [](auto& b) {
             b.report("SALES").page(60).group(ybrw::layout::kDE, "DL");
             b.entry(5).line('1', 1).column(1).picture("X(4)").source("WS-KEY");
             b.entry(5).line('1', 2).present_when("WS-KEY = SPACE").entry(10).column(1).picture("X(4)").source("WS-KEY");
             b.entry(5).line('2', 9).absent_when("WS-KEY = SPACE").entry(10).column(1).picture("X(4)").source("WS-KEY");
         },
         1, 6, 3, 0},
        {{"RD SALES PAGE LIMIT 60.", "01 DL TYPE DE LINE PLUS 1.", "05 COLUMN 5 PIC X OCCURS 3 STEP 4 VALUE \"A\".",
          "05 COLUMN 30 PIC X(4) SOURCE WS-KEY.", "01 TYPE PH LINE 2.", "05 COLUMN 10 20 30 PIC X VALUE \"-\"."},
         [](auto& b) {
             b.report("SALES").page(60).group(ybrw::layout::kDE, "DL").line('1', 1);
             b.entry(5).column(5).picture("X").occurs(3, 4).value("A");
             b.entry(5).column(30).picture("X(4)").source("WS-KEY");
             b.group(ybrw::layout::kPH).line('2', 2).entry(5).columns({10, 20, 30}).picture("X").value("-");
         },
         2, 5, 2, 2},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> names = group_entry_fields(c.groups, c.entries, c.lines, c.repetitions);
        auto analysis = fields_of(ybrw_dump(program(c.rd)).out, names);
        start();
        build->file("PRT");
        c.make(*build);
        auto builder = fields_of(builder_dump(), names);
        for (const std::string& name : names) {
            const bool picture = name.find(".picture") != std::string::npos;
            EXPECT_EQ(picture ? joined(builder[name]) : builder[name], picture ? joined(analysis[name]) : analysis[name])
                << c.rd[1] << ": " << name;
        }
    }
}

}  // namespace
}  // namespace layout_test

// Printer files behind the real front: a source whose report file names its
// printer (SELECT ... TYPE IS LASER) and whose report has a STYLE, through
// ybrw with the printer file in the run's current folder.
namespace layout_test {
namespace {

using ybrw::analysis::test::fixed;
using ybrw::analysis::test::YbrwRun;

std::string program(const std::string& type) {
    return fixed({"IDENTIFICATION DIVISION.", "PROGRAM-ID. R1.", "ENVIRONMENT DIVISION.", "INPUT-OUTPUT SECTION.",
                  "FILE-CONTROL.", "    SELECT PRT ASSIGN TO \"out.txt\" TYPE IS " + type + ".", "DATA DIVISION.",
                  "FILE SECTION.", "FD PRT REPORT IS SALES.", "WORKING-STORAGE SECTION.", "01 WS-KEY PIC X(4).",
                  "REPORT SECTION.", "RD SALES PAGE LIMIT 60 STYLE IS BOLD.",
                  "01 TYPE DE LINE PLUS 1. 05 COLUMN 1 PIC X VALUE \"A\".", "PROCEDURE DIVISION.", "    STOP RUN."});
}

class StyleChain : public YbrwRun {};

TEST_F(StyleChain, APrinterFileIsReadFromTheCurrentFolder) {
    qvtest::write_file(dir / "LASER.RWP", "000010 STYLE BOLD BEGINS X'1B45' ENDS X'1B46'\n");
    auto r = ybrw(program("LASER"));
    // The report data phase is not built yet: the run ends there, clean so far.
    EXPECT_EQ(r.exit_code, 4) << r.err;
    EXPECT_EQ(r.out.find("Printer File"), std::string::npos) << r.out;
    EXPECT_EQ(r.err.find("error"), std::string::npos) << r.err;
}

TEST_F(StyleChain, PrinterFileErrorsAreShownAndFailTheRun) {
    qvtest::write_file(dir / "LASER.RWP", "000010 STYLE BOLD BEGINS X'1B45'\n000020 BOLD\n");
    auto r = ybrw(program("LASER"));
    EXPECT_EQ(r.exit_code, 1) << r.err;
    EXPECT_NE(r.out.find("error in Printer File on line:   2\ncontents:000020 BOLD"), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("LASER.RWP:2: error: statement has invalid syntax\n"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("SRC.cob:9: error: 373 "), std::string::npos) << r.err;
}

TEST_F(StyleChain, AMissingPrinterIsReportedAtTheFile) {
    auto r = ybrw(program("LASER"));
    EXPECT_EQ(r.exit_code, 1) << r.err;
    EXPECT_NE(r.err.find("SRC.cob:9: error: 330 printer file for LASER not found"), std::string::npos) << r.err;
    EXPECT_NE(r.out.find("Cannot open Printer File Index (INDEX.RWP)\n"), std::string::npos) << r.out;
}

// A printer file that opens but cannot be read (a link to a file whose read
// fails): the console line, then the run ends through the library's abort
// with no generated source left behind.
TEST_F(StyleChain, AReadErrorEndsTheRunThroughTheAbort) {
    std::filesystem::create_symlink("/proc/self/mem", dir / "LASER.RWP");
    auto r = ybrw(program("LASER"));
    EXPECT_EQ(r.exit_code, 3) << r.err;
    EXPECT_NE(r.out.find("Printer File Read Error: Status = 30\n"), std::string::npos) << r.out;
    EXPECT_FALSE(std::filesystem::exists(dir / "OUT.cob"));
}

}  // namespace
}  // namespace layout_test
