// The page-fit phase "RS": the main line, the complex page-fit test of
// marked units, REPEATED groups (count and step, procedure, repeat data,
// print-waiting paragraphs) and entry indicator data; the captured texts
// compared with their expected lines and compiled (or run) by cobc.
#include <algorithm>
#include <fstream>
#include <functional>

#include "precompiler/layout/page_fit.h"
#include "precompiler/rtlib/library.h"
#include "tests/precompiler_layout/layout_fixture.h"
#include "tests/support/cobol.h"
#include "tests/support/tempdir.h"

namespace layout_test {
namespace {

using namespace ybrw::layout;
using Lines = std::vector<std::string>;

class PageFitTest : public LayoutTest {
public:
    // The cases' table changes reach the tables through these.
    using LayoutTest::blocks;
    using LayoutTest::change;

protected:
    void SetUp() override {
        LayoutTest::SetUp();
        analysis_letters();
    }
    // The %-letters the report section analysis defines.
    void analysis_letters() {
        for (auto [letter, value] : {std::pair{'U', "R--"}, {'A', "CALL"}, {'K', "\""}, {'Q', "\""}, {'Y', "TQ2"},
                                     {'X', "TQ2"}, {'C', "COMP-5"}}) {
            unsigned char* cb = reinterpret_cast<unsigned char*>(&blocks->common);
            std::string field(32, ' ');
            field.replace(0, std::strlen(value), value);
            field[31] = letter;
            std::memcpy(cb + zeltq2rt::cb::kText, field.data(), 32);
            int16_t one = 1, code = ybstm::kDefineLetter;
            std::memcpy(cb + zeltq2rt::cb::kCount, &one, 2);
            YBPHSTM(cb, &code);
        }
        reinterpret_cast<unsigned char*>(&blocks->state)[FitStateBytes::kPictureEscape] = 0x1b;
    }
    // The layout phase alone, so that a test can change what it left
    // before the page-fit phase runs.
    void layout_only() {
        build->finish();
        testing::internal::CaptureStdout();
        YBHCRL(&blocks->common, &blocks->state, &blocks->table_control);
        testing::internal::GetCapturedStdout();
    }
    void fit_only() {
        testing::internal::CaptureStdout();
        YBHCRS(&blocks->common, &blocks->state, &blocks->table_control);
        console = testing::internal::GetCapturedStdout();
    }
    char& state_byte(size_t offset) { return reinterpret_cast<char*>(&blocks->state)[offset]; }
    ybrw::I32& state_handle(size_t offset) {
        return *reinterpret_cast<ybrw::I32*>(reinterpret_cast<unsigned char*>(&blocks->state) + offset);
    }
};

// The skeleton around captured texts: one program per text, each
// declaring the report items the texts name (report 1, file 1).
std::string program(const std::string& id, const std::string& data, const Lines& procedure) {
    std::string text = "       IDENTIFICATION DIVISION.\n       PROGRAM-ID. " + id +
                       ".\n       DATA DIVISION.\n       WORKING-STORAGE SECTION.\n"
                       "       01  R--1PSN  PIC S9(4) COMP-5 VALUE 1.\n"
                       "       01  R--1LCT  PIC S9(4) COMP-5 VALUE 0.\n"
                       "       01  R--1LSV  PIC S9(4) COMP-5 VALUE 0.\n"
                       "       01  R--1LSZ  PIC S9(4) COMP-5 VALUE 0.\n"
                       "       01  R--1FLP  PIC S9(4) COMP-5 VALUE 0.\n"
                       "       01  R--1LLM  PIC S9(4) COMP-5 VALUE 132.\n"
                       "       01  R--CNT   PIC S9(4) COMP-5 VALUE 0.\n"
                       "       01  R--CND   PIC S9(4) COMP-5 VALUE 0.\n"
                       "       01  R--CBL   PIC S9(4) COMP-5 VALUE 0.\n"
                       "       01  R--CPF   PIC S9(4) COMP-5 VALUE 0.\n"
                       "       01  R--TMP   PIC S9(4) COMP-5 VALUE 0.\n"
                       "       01  R--BYC   PIC S9(4) COMP-5 VALUE 0.\n"
                       "       01  R--CLD   PIC X(200).\n"
                       "       01  R--CRC   PIC X(132).\n"
                       "       01  R--1REC  PIC X(132).\n"
                       "       01  R--1DAT  PIC X(132).\n"
                       "       01  DATA-SUB-1 PIC S9(4) COMP-5.\n"
                       "       01  DATA-SUB-2 PIC S9(4) COMP-5.\n"
                       "       01  DATA-SUB-3 PIC S9(4) COMP-5.\n"
                       "       01  DATA-SUB-4 PIC S9(4) COMP-5.\n"
                       "       01  N-ITEMS  PIC 9(4) VALUE 0.\n"
                       "       01  A        PIC 9 VALUE 0.\n"
                       "       01  B        PIC 9 VALUE 0.\n"
                       "       01  C        PIC 9 VALUE 0.\n" +
                       (data.empty() ? std::string("       01  R--1RCR PIC X(20).\n") : "       01  R--1RCR.\n" + data) +
                       "       PROCEDURE DIVISION.\n       MAIN-LINE.\n           STOP RUN.\n       TEST-UNIT.\n";
    for (const std::string& l : procedure) text += l + "\n";
    text += "       R--1N.\n           DISPLAY \"PAGE ADVANCE\".\n       R--1H.\n           DISPLAY \"HEADING\".\n"
            "       R--1M.\n       R--1MX.\n       R--1L.\n       R--1LX.\n       END PROGRAM " + id + ".\n";
    return text;
}

// cobc -fsyntax-only on the programs: empty when they compile, else cobc's
// messages.
std::string syntax_errors(const std::string& source) {
    qvtest::TempDir dir;
    std::ofstream(dir.path() / "check.cob") << source;
    qvtest::RunResult r = qvtest::run({"/usr/bin/cobc", "-fsyntax-only", "check.cob"},
                                         {{"LD_PRELOAD", "\x01"}, {"ASAN_OPTIONS", "\x01"}}, dir.path());
    return r.exit_code == 0 ? std::string() : r.out + r.err;
}

TEST_F(PageFitTest, MainLineDefinesPictureAndChoosesTheNextPhase) {
    struct Case {
        char sums, breaks;
        const char* next;
    };
    for (const Case& c : {Case{'0', '0', "RM"}, Case{'1', '0', "RN"}, Case{'0', '1', "RN"}}) {
        start();
        analysis_letters();
        build->report("R").page(60).group(kDE, "DL").line('1', 1).entry(5).column(1).picture("X").source("A");
        layout_only();
        blocks->table_control.sums_needed = c.sums;
        blocks->table_control.control_breaks_needed = c.breaks;
        fit_only();
        EXPECT_EQ(next_phase(), c.next);
    }
    // No report needs the phase: no text, and %P is defined all the same.
    EXPECT_EQ(blocks->table_control.page_fit_text.get(), 0);
    EXPECT_EQ(blocks->table_control.repeat_data_text.get(), 0);
    int32_t text = build->text("X");
    ybrw::layout::Channel ch(blocks->common);
    ch.begin_capture(0);
    ch.emit("05  A%P X.", 0);
    text = ch.end_capture();
    EXPECT_EQ(pieces(text), std::vector<Lines>{{"           05  A                   PICTURE X."}});
}

// A DETAIL group: a line, a line PRESENT WHEN B = 1, a line; LAST DETAIL 50.
void present_when_group(qvtest::ReportTablesBuilder& b) {
    b.report("R").page(60, 1, 5, 50, 55);
    b.group(kDE, "DL").entry(5).line('1', 1).entry(10).column(1).picture("X").source("A");
    b.entry(5).line('1', 1).present_when("B = 1").entry(10).column(1).picture("X").source("B");
    b.entry(5).line('1', 2).entry(10).column(1).picture("X").source("C");
}

// A DETAIL group: a line, then OCCURS 0 TO 3 DEPENDING ON N-ITEMS of a line
// and a line PRESENT WHEN C = 1.
void occurs_loop_group(qvtest::ReportTablesBuilder& b) {
    b.report("R").page(60, 1, 5, 50, 55);
    b.group(kDE, "DL").entry(5).line('1', 1).entry(10).column(1).picture("X").source("A");
    b.entry(5).occurs_depending(0, 3, "N-ITEMS").entry(10).line('1', 1).entry(15).column(1).picture("X").source("B");
    b.entry(10).line('1', 1).present_when("C = 1").entry(15).column(1).picture("X").source("C");
}

// A DETAIL group: a line, then a line per occurrence of OCCURS 2 TO 5
// DEPENDING ON N-ITEMS (the layout phase leaves it to the simple test; the
// test marks it).
void occurs_lines_group(qvtest::ReportTablesBuilder& b) {
    b.report("R").page(60, 1, 5, 50, 55);
    b.group(kDE, "DL").entry(5).line('1', 1).entry(10).column(1).picture("X").source("A");
    b.entry(5).line('1', 1).occurs_depending(2, 5, "N-ITEMS").entry(10).column(1).picture("X").source("B");
}

// A DETAIL group: a line, then LINE 40 PRESENT WHEN B = 1.
void absolute_group(qvtest::ReportTablesBuilder& b) {
    b.report("R").page(60, 1, 5, 50, 55);
    b.group(kDE, "DL").entry(5).line('1', 1).entry(10).column(1).picture("X").source("A");
    b.entry(5).line('2', 40).present_when("B = 1").entry(10).column(1).picture("X").source("B");
}

TEST_F(PageFitTest, UnitTestTexts) {
    struct Case {
        const char* name;
        void (*tables)(qvtest::ReportTablesBuilder&);
        std::function<void(PageFitTest&)> change;
        Lines lines;
    };
    auto mark = [](PageFitTest& t) {
        t.change(t.blocks->table_control.entries, 1, [](ybrw::EntryRecord& e) { e.page_fit_mark = '2'; });
        t.change(t.blocks->table_control.groups, 1, [](ybrw::GroupRecord& g) { g.complex_page_fit = '1'; });
        t.change(t.blocks->table_control.reports, 1, [](ybrw::ReportRecord& r) { r.page_fit_needed = '1'; });
    };
    auto entry1 = [](std::function<void(ybrw::EntryRecord&)> f) {
        return [f](PageFitTest& t) { t.change(t.blocks->table_control.entries, 1, f); };
    };
    const Case cases[] = {
        {"PRESENT WHEN", present_when_group, nullptr,
        {"      *>COMPLEX PAGE-FIT TEST",
         "           MOVE 48 TO R--CNT.",
         "           IF (B = 1)",
         "           SUBTRACT 1 FROM R--CNT.",
         "           IF R--1PSN = 0 OR R--1LCT NOT < R--CNT",
         "            PERFORM R--1N."}},
        {"first line added to LINE-COUNTER", present_when_group,
         entry1([](ybrw::EntryRecord& e) { e.no_counter_advance = '0'; }),
        {"      *>COMPLEX PAGE-FIT TEST",
         "           MOVE 48 TO R--CNT.",
         "           IF (B = 1)",
         "           SUBTRACT 1 FROM R--CNT.",
         "           IF R--1PSN = 0 OR R--1LCT NOT < R--CNT",
         "            PERFORM R--1N",
         "           ELSE ADD 1 TO R--1LCT."}},
        {"first line subtracted inside the test", present_when_group,
         entry1([](ybrw::EntryRecord& e) { e.no_counter_advance = '0'; e.subtract_advance = '1'; }),
        {"      *>COMPLEX PAGE-FIT TEST",
         "           MOVE 48 TO R--CNT.",
         "           IF (B = 1)",
         "           SUBTRACT 1 FROM R--CNT.",
         "           IF R--1PSN = 0 OR R--1LCT NOT < R--CNT",
         "            PERFORM R--1N",
         "           SUBTRACT 1 FROM R--1LCT."}},
        {"WRAP: the test alone", present_when_group,
         [](PageFitTest& t) { t.change(t.blocks->table_control.groups, 1, [](ybrw::GroupRecord& g) { g.wrap_values = '1'; }); },
        {"      *>COMPLEX PAGE-FIT TEST",
         "           IF R--1PSN = 0",
         "            PERFORM R--1N."}},
        {"two stages", present_when_group,
         [](PageFitTest& t) { t.change(t.blocks->table_control.reports, 1, [](ybrw::ReportRecord& r) { r.ch_page = '1'; r.code_identifier = '2'; }); },
        {"      *>COMPLEX PAGE-FIT TEST",
         "           MOVE 48 TO R--CNT.",
         "           IF (B = 1)",
         "           SUBTRACT 1 FROM R--CNT.",
         "           MOVE R--CNT TO R--CND",
         "           IF R--1PSN = 0 OR R--1LCT NOT < R--CNT",
         "            MOVE 1 TO R--CPF",
         "            PERFORM R--1H.",
         "           IF R--1PSN = 0 OR R--1LCT NOT < R--CND",
         "            MOVE 1 TO R--CPF",
         "            PERFORM R--1N."}},
        {"OCCURS loop", occurs_loop_group, nullptr,
        {"      *>COMPLEX PAGE-FIT TEST",
         "           MOVE 50 TO R--CNT.",
         "           MOVE 0 TO DATA-SUB-1.",
         "       R--LK4.",
         "           IF DATA-SUB-1 = 3 OR (DATA-SUB-1 = N-ITEMS) GO TO R--LL4.",
         "           ADD 1 TO DATA-SUB-1.",
         "           SUBTRACT 1 FROM R--CNT.",
         "           IF (C = 1)",
         "           SUBTRACT 1 FROM R--CNT.",
         "           GO TO R--LK4.",
         "       R--LL4.",
         "           IF R--1PSN = 0 OR R--1LCT NOT < R--CNT",
         "            PERFORM R--1N."}},
        {"OCCURS DEPENDING, a line each", occurs_lines_group, mark,
        {"      *>COMPLEX PAGE-FIT TEST",
         "           MOVE 50 TO R--CNT.",
         "           IF N-ITEMS > 5 OR < 2 SUBTRACT 5 FROM R--CNT",
         "           ELSE SUBTRACT N-ITEMS FROM R--CNT.",
         "           ADD 2 TO R--CNT.",
         "           IF R--1PSN = 0 OR R--1LCT NOT < R--CNT",
         "            PERFORM R--1N."}},
        {"OCCURS DEPENDING on an expression", occurs_lines_group,
         [mark](PageFitTest& t) {
             mark(t);
             t.change(t.blocks->table_control.repetitions, 1, [](ybrw::RepetitionRecord& r) { r.depending_kind = '7'; });
         },
        {"      *>COMPLEX PAGE-FIT TEST",
         "           MOVE 50 TO R--CNT.",
         "           IF N-ITEMS > 5 OR < 2 SUBTRACT 5 FROM R--CNT",
         "           ELSE COMPUTE R--CNT = R--CNT - (N-ITEMS).",
         "           ADD 2 TO R--CNT.",
         "           IF R--1PSN = 0 OR R--1LCT NOT < R--CNT",
         "            PERFORM R--1N."}},
        {"absolute line in a variable part", absolute_group,
         [mark](PageFitTest& t) {
             mark(t);
             t.change(t.blocks->table_control.entries, 4, [](ybrw::EntryRecord& e) { e.first_line_kind = '5'; });
         },
        {"      *>COMPLEX PAGE-FIT TEST",
         "           MOVE 50 TO R--CNT.",
         "           IF (B = 1)",
         "           MOVE 40 TO R--CNT",
         "           GO TO R--LJ2.",
         "       R--LJ2.",
         "           IF R--1PSN = 0 OR R--1LCT NOT < R--CNT",
         "            PERFORM R--1N."}},
    };
    std::string programs;
    int n = 0;
    for (const Case& c : cases) {
        start();
        analysis_letters();
        c.tables(*build);
        layout_only();
        if (c.change) c.change(*this);
        fit_only();
        auto all = pieces(blocks->table_control.page_fit_text.get());
        ASSERT_EQ(all.size(), 1u) << c.name;
        EXPECT_EQ(all[0], c.lines) << c.name;
        EXPECT_EQ(blocks->table_control.page_fit_used, '1') << c.name;
        programs += program("UNIT" + std::to_string(++n), "", all[0]);
    }
    EXPECT_EQ(syntax_errors(programs), "");
}

// The OCCURS loop's test run: the group (one line, then per occurrence a
// line and a line PRESENT WHEN C = 1) fits when its last line is not below
// LAST DETAIL 50; the page advance comes exactly when it would not.
TEST_F(PageFitTest, TheLoopFindsThePageBreakAtRunTime) {
    occurs_loop_group(*build);
    run();
    auto all = pieces(blocks->table_control.page_fit_text.get());
    ASSERT_EQ(all.size(), 1u);
    Lines procedure = {
        "           PERFORM VARYING N-ITEMS FROM 0 BY 1 UNTIL N-ITEMS > 4",
        "             PERFORM VARYING C FROM 0 BY 1 UNTIL C > 1",
        "               PERFORM VARYING R--1LCT FROM 40 BY 1",
        "                   UNTIL R--1LCT > 50",
        "                 MOVE 1 TO R--1PSN",
        "                 PERFORM TEST-FIT THRU TEST-FIT-X",
        "               END-PERFORM",
        "             END-PERFORM",
        "           END-PERFORM",
        "           STOP RUN.",
        "       TEST-FIT."};
    procedure.insert(procedure.end(), all[0].begin(), all[0].end());
    procedure.push_back("       TEST-FIT-X.");
    std::string source = program("LOOPRUN", "", procedure);
    // The page advance shows where it came.
    const std::string shown = "           DISPLAY \"PAGE ADVANCE\".";
    source.replace(source.find(shown), shown.size(), "           DISPLAY N-ITEMS \" \" C \" \" R--1LCT.");
    const std::string stop = "           STOP RUN.\n       TEST-UNIT.\n";
    source.replace(source.find(stop), stop.size(), "");
    qvtest::TempDir dir;
    auto exe = qvtest::build_cobol(dir.path(), "looprun", source, {});
    ASSERT_FALSE(exe.empty());
    qvtest::RunResult r = qvtest::run({exe.string()}, {}, dir.path());
    EXPECT_EQ(r.exit_code, 0) << r.err;
    // Each case advances from LINE-COUNTER 50 less the lines the
    // occurrences take (three at most) on.
    std::string expected;
    for (int n = 0; n <= 4; ++n)
        for (int c = 0; c <= 1; ++c)
            for (int lct = 40; lct <= 50; ++lct)
                if (lct >= 50 - std::min(n, 3) * (1 + c))
                    expected += "000" + std::to_string(n) + " " + std::to_string(c) + " +000" + std::to_string(lct) + "\n";
    EXPECT_EQ(r.out, expected) << source;
}

class RepeatedTest : public PageFitTest {
protected:
    // The diagnostics issued after the first `n`.
    std::vector<int> diagnostics_after(size_t n) const {
        std::vector<int> all = diagnostics();
        return std::vector<int>(all.begin() + long(std::min(n, all.size())), all.end());
    }
};

// One DETAIL group REPEATED as the layout phase leaves it, then its widths,
// count and step set by the case.
TEST_F(RepeatedTest, CountAndStep) {
    struct Case {
        const char* name;
        int16_t limit, left, right, end, count, step;
        std::vector<int> diagnostics;
        int16_t settled_count, settled_step;
    };
    const Case cases[] = {
        {"a count that does not fit", 132, 15, 40, 40, 5, 30, {242, 295}, 4, 30},
        {"the step computed from the count", 132, 1, 40, 40, 3, -1, {296}, 3, 46},
        {"a count of 1: the group's width", 132, 1, 40, 40, 1, -1, {}, 1, 39},
        {"a group wider than its step", 132, 1, 40, 50, 2, 30, {245}, 2, 30},
        {"neither count nor step: what fits", 100, 0, 20, 20, 0, -1, {295, 296}, 5, 20},
        {"a group ending past the line: one", 132, 1, 40, 200, 0, 30, {295, 245}, 1, 30},
        {"a computed step narrower than the group", 132, 1, 100, 100, 3, -1, {242, 296}, 3, 99},
    };
    for (const Case& c : cases) {
        start();
        analysis_letters();
        build->report("R", c.limit).page(60).group(kDE, "DL").repeated(1, 0).line('1', 1);
        build->entry(5).column(1).picture("X(10)").source("A");
        layout_only();
        change(blocks->table_control.groups, 1, [&](ybrw::GroupRecord& g) {
            g.left_column.set(c.left);
            g.right_column.set(c.right);
            g.end_column.set(c.end);
            g.repeated_count.set(c.count);
            g.repeated_width.set(c.step);
        });
        const size_t before = diagnostics().size();
        fit_only();
        EXPECT_EQ(diagnostics_after(before), c.diagnostics) << c.name;
        EXPECT_EQ(group(1).repeated_count.get(), c.settled_count) << c.name;
        EXPECT_EQ(group(1).repeated_width.get(), c.settled_step) << c.name;
        // Each at the group's line.
        for (size_t i = before; i < zeltq2rt::diagnostics().size(); ++i)
            EXPECT_EQ(zeltq2rt::diagnostics()[i].line, qvtest::ReportTablesBuilder::source_line_of(1)) << c.name;
    }
}

}  // namespace
}  // namespace layout_test
