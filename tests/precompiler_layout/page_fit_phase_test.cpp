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
    // The analysis's letters, %C and the picture escape as the phase state
    // block holds them.
    void analysis_letters() {
        LayoutTest::analysis_letters();
        define_letter('C', "COMP-5");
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
                       "       PROCEDURE DIVISION.\n";
    for (const std::string& l : procedure) text += l + "\n";
    text += "       R--1N.\n           DISPLAY \"PAGE ADVANCE\".\n       R--1H.\n           DISPLAY \"HEADING\".\n"
            "       R--1M.\n       R--1MX.\n       R--1L.\n       R--1LX.\n       END PROGRAM " + id + ".\n";
    return text;
}

// A page-fit text run as paragraph TEST-FIT of program `id`, performed by
// the main line's `loops`; each page advance displays `advance` (a DISPLAY
// statement's operands).
qvtest::RunResult run_fit_text(const std::string& id, const Lines& loops, const Lines& text,
                               const std::string& advance) {
    Lines procedure = {"       MAIN-LINE."};
    procedure.insert(procedure.end(), loops.begin(), loops.end());
    procedure.push_back("           STOP RUN.");
    procedure.push_back("       TEST-FIT.");
    procedure.insert(procedure.end(), text.begin(), text.end());
    procedure.push_back("       TEST-FIT-X.");
    std::string source = program(id, "", procedure);
    const std::string shown = "           DISPLAY \"PAGE ADVANCE\".";
    source.replace(source.find(shown), shown.size(), "           DISPLAY " + advance + ".");
    qvtest::TempDir dir;
    auto exe = qvtest::build_cobol(dir.path(), "fitrun", source, {});
    if (exe.empty()) {
        ADD_FAILURE() << "cobc refused\n" << source;
        return {};
    }
    return qvtest::run({exe.string()}, {}, dir.path());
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
// test marks it). The two least occurrences are lines the group always
// prints: the count starts at LAST DETAIL 50 less them.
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
         "           MOVE 48 TO R--CNT.",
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
         "           MOVE 48 TO R--CNT.",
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
        Lines procedure = {"       MAIN-LINE.", "           STOP RUN.", "       TEST-UNIT."};
        procedure.insert(procedure.end(), all[0].begin(), all[0].end());
        programs += program("UNIT" + std::to_string(++n), "", procedure);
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
    qvtest::RunResult r = run_fit_text("LOOPRUN",
                                       {"           PERFORM VARYING N-ITEMS FROM 0 BY 1 UNTIL N-ITEMS > 4",
                                        "             PERFORM VARYING C FROM 0 BY 1 UNTIL C > 1",
                                        "               PERFORM VARYING R--1LCT FROM 40 BY 1",
                                        "                   UNTIL R--1LCT > 50",
                                        "                 MOVE 1 TO R--1PSN",
                                        "                 PERFORM TEST-FIT THRU TEST-FIT-X",
                                        "               END-PERFORM",
                                        "             END-PERFORM",
                                        "           END-PERFORM"},
                                       all[0], "N-ITEMS \" \" C \" \" R--1LCT");
    EXPECT_EQ(r.exit_code, 0) << r.err;
    // Each case advances from LINE-COUNTER 50 less the lines the
    // occurrences take (three at most) on.
    std::string expected;
    for (int n = 0; n <= 4; ++n)
        for (int c = 0; c <= 1; ++c)
            for (int lct = 40; lct <= 50; ++lct)
                if (lct >= 50 - std::min(n, 3) * (1 + c))
                    expected += "000" + std::to_string(n) + " " + std::to_string(c) + " +000" + std::to_string(lct) + "\n";
    EXPECT_EQ(r.out, expected);
}

// A line of a group with conditional lines: its PLUS value and when it
// prints.
enum Print { kAlways, kPresent, kAbsent };
struct GroupLine {
    int16_t plus;
    Print print;
};

void condition(qvtest::ReportTablesBuilder& b, Print p) {
    if (p == kPresent) b.present_when("B = 1");
    if (p == kAbsent) b.absent_when("B = 1");
}

// The group's lines after its 01 entry as LINE entries carrying their field.
void elementary_lines(qvtest::ReportTablesBuilder& b, const std::vector<GroupLine>& ls) {
    for (const GroupLine& l : ls) {
        b.entry(5).line('1', l.plus).column(1).picture("X").source("A");
        condition(b, l.print);
    }
}

// As LINE items holding their fields.
void line_items(qvtest::ReportTablesBuilder& b, const std::vector<GroupLine>& ls) {
    for (const GroupLine& l : ls) {
        b.entry(5).line('1', l.plus);
        condition(b, l.print);
        b.entry(10).column(1).picture("X").source("A").entry(10).column(5).picture("X").source("C");
    }
}

// The conditional lines (next to each other) under one conditional item.
void held_lines(qvtest::ReportTablesBuilder& b, const std::vector<GroupLine>& ls) {
    bool open = false;
    for (const GroupLine& l : ls) {
        if (l.print == kAlways) {
            b.entry(5).line('1', l.plus).column(1).picture("X").source("A");
            open = false;
            continue;
        }
        if (!open) {
            b.entry(5);
            condition(b, l.print);
            open = true;
        }
        b.entry(10).line('1', l.plus).column(1).picture("X").source("A");
    }
}

struct ConditionalCase {
    const char* name;
    std::vector<GroupLine> lines;
    // Builds the group's lines after its 01 entry.
    void (*make)(qvtest::ReportTablesBuilder&, const std::vector<GroupLine>&);
};

const ConditionalCase kConditionalCases[] = {
    {"LineEntryInTheMiddle", {{1, kAlways}, {1, kPresent}, {1, kAlways}}, elementary_lines},
    {"LineEntryFirst", {{1, kPresent}, {2, kAlways}}, elementary_lines},
    {"LineEntryLastAbsent", {{2, kAlways}, {1, kAbsent}}, elementary_lines},
    {"LineItems", {{1, kAlways}, {3, kPresent}, {1, kAlways}, {1, kAbsent}}, line_items},
    {"ItemHoldingTwoLines", {{1, kAlways}, {1, kPresent}, {2, kPresent}, {1, kAlways}}, held_lines},
};

// Lines printed only under a condition never count in the lines a group
// needs at least: a group with PRESENT WHEN and ABSENT WHEN lines (each form
// the analysis leaves: a LINE entry carrying its field, a LINE item holding
// its fields, an item holding two lines) advances the page exactly when the
// lines it prints would pass LAST DETAIL 18, for every value of B and every
// LINE-COUNTER, in both dialects. Each case and dialect is a test of its
// own: each compiles and runs a program.
class ConditionalLines : public PageFitTest,
                         public ::testing::WithParamInterface<std::tuple<ConditionalCase, char>> {};

TEST_P(ConditionalLines, AdvanceThePageOnlyWhenThePrintedLinesPassTheRegion) {
    const auto& [c, dialect] = GetParam();
    start();
    analysis_letters();
    build->compatibility(dialect);
    build->report("R").page(20, 1, 3, 18).group(kDE, "DL");
    c.make(*build, c.lines);
    layout_only();
    fit_only();
    EXPECT_EQ(diagnostics(), std::vector<int>{30});
    auto all = pieces(blocks->table_control.page_fit_text.get());
    ASSERT_EQ(all.size(), 1u);
    qvtest::RunResult r = run_fit_text("CONDRUN",
                                       {"           PERFORM VARYING B FROM 0 BY 1 UNTIL B > 1",
                                        "             PERFORM VARYING R--1LCT FROM 10 BY 1",
                                        "                 UNTIL R--1LCT > 18",
                                        "               PERFORM TEST-FIT THRU TEST-FIT-X",
                                        "             END-PERFORM",
                                        "           END-PERFORM"},
                                       all[0], "B \" \" R--1LCT");
    EXPECT_EQ(r.exit_code, 0) << r.err;
    // The page advances from the LINE-COUNTER on at which the lines
    // printed for this B would end below line 18.
    std::string expected;
    for (int b = 0; b <= 1; ++b) {
        int printed = 0;
        for (const GroupLine& l : c.lines)
            if (l.print == kAlways || (l.print == kPresent) == (b == 1)) printed += l.plus;
        for (int lct = 10; lct <= 18; ++lct)
            if (lct + printed > 18) expected += std::to_string(b) + " +000" + std::to_string(lct) + "\n";
    }
    EXPECT_EQ(r.out, expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ConditionalLines,
                         ::testing::Combine(::testing::ValuesIn(kConditionalCases), ::testing::Values('0', '1')),
                         [](const ::testing::TestParamInfo<std::tuple<ConditionalCase, char>>& info) {
                             return std::string(std::get<0>(info.param).name) + "Dialect" + std::get<1>(info.param);
                         });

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

// Two reports: R1 (PAGE 60, own line printing) with one group REPEATED 3
// TIMES, R2 (no PAGE, a file with a handler call per line) with two.
void repeated_reports(qvtest::ReportTablesBuilder& b) {
    b.file("PRT1", '2').report("R1", 132).page(60);
    b.group(kDE, "D1").repeated(3).line('1', 1).entry(5).column(1).picture("X(30)").source("A");
    b.file("PRT2", '0').report("R2", 100);
    b.group(kDE, "D2").repeated(2, 40).line('1', 1).entry(5).column(1).picture("X(20)").source("B");
    b.group(kDE, "D3").repeated(4).line('1', 1).entry(5).column(5).picture("X(10)").source("C");
}

TEST_F(RepeatedTest, ProcedureDataAndPrintTexts) {
    repeated_reports(*build);
    run();
    EXPECT_EQ(diagnostics(), (std::vector<int>{296, 296}));
    auto& t = blocks->table_control;
    // One piece per repeated group; report 1's single group has its values
    // in the data, report 2's groups move theirs.
    const std::vector<Lines> procedures = {
        {"      *>PROCESS REPEATED GROUP", "           MOVE 5 TO R--1REDI", "           IF R--1LSZ < 0 MOVE 8 TO R--1REDI.",
         "           IF REPEATED-COUNTER IN R--1REB NOT = 0", "            MOVE R--1LSV TO R--1LCT",
         "            MOVE R--1RESF TO R--1FLP", "            IF R--1FLP = 0 GO TO R--1LR.",
         "           MOVE R--1LCT TO R--1LSV.", "           IF R--1FLP = 0", "            MOVE R--1LCT TO R--1LSV.",
         "           MOVE R--1FLP TO R--1RESF.", "       R--1LR.", "           ADD 1 TO REPEATED-COUNTER IN R--1REB."},
        {"      *>PROCESS REPEATED GROUP", "           MOVE 2 TO R--2REGM", "           MOVE 40 TO R--2RECW",
         "           MOVE 0 TO R--2REMG", "           MOVE 1 TO R--2RESC", "           MOVE 5 TO R--2REDI",
         "           IF R--2LSZ < 0 MOVE 8 TO R--2REDI.", "           IF REPEATED-COUNTER IN R--2REB NOT = 0",
         "            MOVE R--2LSV TO R--2LCT ELSE", "           MOVE R--2LCT TO R--2LSV.",
         "           ADD 1 TO REPEATED-COUNTER IN R--2REB."},
        {"      *>PROCESS REPEATED GROUP", "           MOVE 4 TO R--2REGM", "           MOVE 28 TO R--2RECW",
         "           MOVE 4 TO R--2REMG", "           MOVE 1 TO R--2RESC", "           MOVE 5 TO R--2REDI",
         "           IF R--2LSZ < 0 MOVE 8 TO R--2REDI.", "           IF REPEATED-COUNTER IN R--2REB NOT = 0",
         "            MOVE R--2LSV TO R--2LCT ELSE", "           MOVE R--2LCT TO R--2LSV.",
         "           ADD 1 TO REPEATED-COUNTER IN R--2REB."}};
    EXPECT_EQ(pieces(t.repeat_procedure_text.get()), procedures);
    auto data = pieces(t.repeat_data_text.get());
    ASSERT_EQ(data.size(), 2u);
    EXPECT_EQ(data[0], (Lines{"            03  R--1REB.",
                              "              05  R--1RELB         PICTURE 9(9) COMP-5 VALUE 39.",
                              "              05  R--1REUS         PICTURE 9(9) COMP-5 VALUE 0.",
                              "              05  R--1REWK         PICTURE 9(9) COMP-5 VALUE 0.",
                              "              05  R--1REGM         PICTURE 9(4) COMP-5 VALUE 3.",
                              "              05  REPEATED-COUNTER PICTURE 9(4) COMP-5 VALUE 0.",
                              "              05  R--1RECW         PICTURE 9(4) COMP-5 VALUE 51.",
                              "              05  R--1REDI         PICTURE 9 VALUE 5.",
                              "              05  R--1REFT         PICTURE 9 VALUE 1.",
                              "              05  R--1RESF         PICTURE 9 VALUE 0.",
                              "              05  R--1RESC         PICTURE 9 VALUE 1.",
                              "              05  R--1REMG         PICTURE 9(4) COMP-5 VALUE 0.",
                              "              05  R--1REDA.",
                              "               06  FILLER          PICTURE X(4) OCCURS 39."}));
    // Two groups: the values are moved, the larger waiting area is kept.
    EXPECT_EQ(data[1][4], "              05  R--2REGM         PICTURE 9(4) COMP-5 VALUE 0.");
    EXPECT_EQ(data[1][13], "               06  FILLER          PICTURE X(4) OCCURS 36.");
    auto print = pieces(t.repeat_print_text.get());
    ASSERT_EQ(print.size(), 2u);
    EXPECT_EQ(print[0], (Lines{"      *>PRINT WAITING REPEATED GROUPS", "       R--1REP.", "           MOVE 2 TO R--1REDI.",
                               "       R--1REPA.", "           CALL \"TQ2RELA\" USING R--1RCR R--1REB R--CLD",
                               "           MOVE R--CRC TO R--1DAT", "           MOVE -1 TO R--1LSZ",
                               "           PERFORM R--1L THRU R--1LX", "           IF   R--1REDI NOT = 0 GO TO R--1REPA.",
                               "           MOVE SPACES TO R--CRC.", "           MOVE 0 TO REPEATED-COUNTER IN R--1REB.",
                               "       R--1REPX."}));
    EXPECT_EQ(print[1], (Lines{"      *>PRINT WAITING REPEATED GROUPS", "       R--2REP.", "           MOVE 2 TO R--2REDI.",
                               "       R--2REPA.", "           CALL \"TQ2RELA\" USING R--2RCR R--2REB R--CLD",
                               "           CALL \"TQ2WPRT\" USING R2 R--CLD",
                               "           IF   R--2REDI NOT = 0 GO TO R--2REPA.",
                               // The unit form's common line buffer is left blank too.
                               "           MOVE SPACES TO R--CRC.",
                               "           MOVE 0 TO REPEATED-COUNTER IN R--2REB.", "       R--2REPX."}));
    EXPECT_EQ(t.support_routine_used, '1');
    EXPECT_EQ(report(1).widest_line.get(), 132);

    // Report 1's texts run: three repetitions prepared, then the waiting
    // ones handed to RELA (a recording stub here, which says it printed
    // them all), which sees the repeat data and the counter.
    Lines procedure = {"       MAIN-LINE.",
                       "           MOVE 1 TO R--1LCT",
                       "           PERFORM PREPARE THRU PREPARE-X 3 TIMES",
                       "           PERFORM R--1REP THRU R--1REPX",
                       "           DISPLAY \"AFTER \" REPEATED-COUNTER IN R--1REB",
                       "           STOP RUN.",
                       "       PREPARE."};
    procedure.insert(procedure.end(), procedures[0].begin(), procedures[0].end());
    procedure.push_back("       PREPARE-X.");
    procedure.insert(procedure.end(), print[0].begin(), print[0].end());
    std::string source = program("REPRUN", [&] {
        std::string d;
        for (const std::string& l : data[0]) d += l + "\n";
        return d;
    }(), procedure);
    source += R"(       IDENTIFICATION DIVISION.
       PROGRAM-ID. TQ2RELA.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       01  CALLS PIC 9(4) VALUE 0.
       LINKAGE SECTION.
       01  RCR.
           03  REB.
               05  LB   PIC 9(9) COMP-5.
               05  US   PIC 9(9) COMP-5.
               05  WK   PIC 9(9) COMP-5.
               05  GM   PIC 9(4) COMP-5.
               05  CNT  PIC 9(4) COMP-5.
               05  CW   PIC 9(4) COMP-5.
               05  DI   PIC 9.
               05  FT   PIC 9.
               05  SF   PIC 9.
               05  SC   PIC 9.
               05  MG   PIC 9(4) COMP-5.
       01  REB2 PIC X(24).
       01  CLD  PIC X(200).
       PROCEDURE DIVISION USING RCR REB2 CLD.
           ADD 1 TO CALLS
           IF CALLS > 5 DISPLAY "CALLED AGAIN AND AGAIN" STOP RUN END-IF
           DISPLAY "RELA " LENGTH OF REB " " LB " " GM " " CNT " " CW
               " " DI " " FT " " SC " " MG
           IF REB2 NOT = REB DISPLAY "NOT THE SAME DATA" END-IF
           MOVE 0 TO DI
           GOBACK.
       END PROGRAM TQ2RELA.
)";
    qvtest::TempDir dir;
    auto exe = qvtest::build_cobol(dir.path(), "reprun", source, {});
    ASSERT_FALSE(exe.empty());
    qvtest::RunResult r = qvtest::run({exe.string()}, {}, dir.path());
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.out, "RELA 24 0000000039 00003 00003 00051 2 1 1 00000\nAFTER 00000\n");
}

using IndicatorTest = PageFitTest;

// The report data copies compiled: each item declares, whatever its depth.
std::string indicator_program(const std::vector<Lines>& copies) {
    std::string source = "       IDENTIFICATION DIVISION.\n       PROGRAM-ID. EIB.\n       DATA DIVISION.\n"
                         "       WORKING-STORAGE SECTION.\n";
    for (const Lines& copy : copies)
        for (const std::string& l : copy) source += l + "\n";
    return source + "       PROCEDURE DIVISION.\n           STOP RUN.\n";
}

TEST_F(IndicatorTest, ItemsForEachCopy) {
    struct Case {
        const char* name;
        void (*tables)(qvtest::ReportTablesBuilder&);
        char second_component;
        Lines component, report_data;
    };
    const Case cases[] = {
        {"inside one OCCURS, the second component active",
         [](qvtest::ReportTablesBuilder& b) {
             b.report("R").page(60).group(kDE, "DL").entry(5).line('1', 1).occurs(5);
             b.entry(10).column(1).picture("X").source("A").indicator_condition('4', "A = 1");
         },
         '1',
         {"       01  R--1EIB.", "              02  R--3EID A = 1    PICTURE S9 COMP-5 OCCURS 5."},
         {"       01  R--1EIB.", "              02  R--3EID          PICTURE S9 COMP-5 OCCURS 5."}},
        {"five OCCURS levels: four tables",
         [](qvtest::ReportTablesBuilder& b) {
             b.report("R").page(60).group(kDE, "DL").entry(5).occurs(2).entry(10).occurs(2).entry(15).occurs(2);
             b.entry(20).occurs(2).entry(25).line('1', 1).occurs(2);
             b.entry(30).column(1).picture("X").source("A").indicator_condition('5', "A = 1");
         },
         '0', {},
         {"       01  R--1EIB.", "              02  R--7EIDG1 OCCURS 2.", "               03  R--7EIDG2 OCCURS 2.",
          "                04  R--7EIDG3 OCCURS 2.",
          "                 05  R--7EID       PICTURE S9 COMP-5 OCCURS 2."}},
        {"alternatives of kind 3 or below get no item",
         [](qvtest::ReportTablesBuilder& b) {
             b.report("R").page(60).group(kDE, "DL").line('1', 1);
             b.entry(5).column(1).picture("X").source("A").indicator_alternatives({{'4', "A = 1"}, {'2', "A = 2"}, {'6', "A = 3"}});
             b.entry(5).column(10).picture("X").source("B");
         },
         '0', {},
         {"       01  R--1EIB.", "              02  R--2EIDM1        PICTURE S9 COMP-5.",
          "              02  R--2EIDM3        PICTURE S9 COMP-5."}},
    };
    std::vector<Lines> copies;
    for (const Case& c : cases) {
        start();
        analysis_letters();
        state_byte(FitStateBytes::kSecondComponent) = c.second_component;
        c.tables(*build);
        run();
        auto component = pieces(state_handle(FitStateBytes::kComponentIndicatorText).get());
        auto report_data = pieces(state_handle(FitStateBytes::kIndicatorText).get());
        EXPECT_EQ(component.empty() ? Lines{} : component[0], c.component) << c.name;
        ASSERT_EQ(report_data.size(), 1u) << c.name;
        EXPECT_EQ(report_data[0], c.report_data) << c.name;
        EXPECT_EQ(state_byte(FitStateBytes::kSecondComponent), c.second_component == '0' ? '0' : '3') << c.name;
        copies.push_back(report_data[0]);
    }
    EXPECT_EQ(syntax_errors(indicator_program(copies)), "");
}

// A line whose presence is a multiple choice (kind "7"): the page-fit test
// counts it when one of its alternatives is chosen, naming the indicator each
// alternative held as one has (R--<e>EIDM<a>, as the indicator data declares
// them) and the condition text of the others; the test and the data compile.
TEST_F(IndicatorTest, MultipleChoiceLinesTestTheIndicatorsOfTheirAlternatives) {
    build->report("R").page(60, 1, 5, 50, 55);
    build->group(kDE, "DL").entry(5).line('1', 1).entry(10).column(1).picture("X").source("A");
    build->entry(5).line('1', 1).indicator_alternatives({{'4', "A = 1"}, {'1', "B = 2"}, {'6', "A = 3"}});
    build->entry(10).column(1).picture("X").source("B");
    layout_only();
    change(blocks->table_control.entries, 1, [](ybrw::EntryRecord& e) { e.page_fit_mark = '2'; });
    change(blocks->table_control.groups, 1, [](ybrw::GroupRecord& g) { g.complex_page_fit = '1'; });
    change(blocks->table_control.reports, 1, [](ybrw::ReportRecord& r) { r.page_fit_needed = '1'; });
    fit_only();
    auto fit = pieces(blocks->table_control.page_fit_text.get());
    auto data = pieces(state_handle(FitStateBytes::kIndicatorText).get());
    ASSERT_EQ(fit.size(), 1u);
    ASSERT_EQ(data.size(), 1u);
    EXPECT_EQ(fit[0], (Lines{"      *>COMPLEX PAGE-FIT TEST", "           MOVE 50 TO R--CNT.",
                             "           IF ((R--4EIDM1 NOT = 0 ) OR ((B = 2)) OR (R--4EIDM3 NOT = 0",
                             "           ))", "           SUBTRACT 1 FROM R--CNT.",
                             "           IF R--1PSN = 0 OR R--1LCT NOT < R--CNT", "            PERFORM R--1N."}));
    Lines procedure = {"       MAIN-LINE.", "           STOP RUN.", "       TEST-UNIT."};
    procedure.insert(procedure.end(), fit[0].begin(), fit[0].end());
    std::string source = program("KIND7", "", procedure);
    std::string declared;
    for (const std::string& l : data[0]) declared += l + "\n";
    source.insert(source.find("       PROCEDURE DIVISION."), declared);
    EXPECT_EQ(syntax_errors(source), "");
}

// The waiting words of a group REPEATED 3 TIMES whose 30-byte line gives
// 30 / 4 + 3 + 3 = 13 words a repetition; with WRAP a repetition keeps a
// part per column of the 132-column line, each part up to the group's end
// column 30 with its head and a word for codes (132 x (33 / 4 + 3) + 3 =
// 1455 words); each copy of the report saves them, and a save size past
// 16 bits is refused (298).
TEST_F(RepeatedTest, WaitingWordsAndTheCopiesSaveArea) {
    struct Case {
        const char* name;
        char wrap;
        int16_t copies, save_before;
        int32_t words;
        int16_t save_after;
        std::vector<int> diagnostics;
    };
    const Case cases[] = {
        {"plain", '0', 0, 0, 39, 0, {}},
        {"WRAP: a part per column", '1', 0, 0, 3 * 1455, 0, {}},
        {"saved with the copies", '0', 2, 10, 39, 10 + 4 * 39, {}},
        {"a save area past 16 bits", '0', 2, 32700, 39, 32767, {298}},
    };
    for (const Case& c : cases) {
        start();
        analysis_letters();
        build->report("R").page(60).group(kDE, "D1").repeated(3).line('1', 1);
        build->entry(5).column(1).picture("X(30)").source("A");
        layout_only();
        change(blocks->table_control.groups, 1, [&](ybrw::GroupRecord& g) { g.wrap_values = c.wrap; });
        change(blocks->table_control.reports, 1, [&](ybrw::ReportRecord& r) {
            r.report_copies.set(c.copies);
            r.copy_save_size.set(c.save_before);
        });
        const size_t before = diagnostics().size();
        fit_only();
        std::vector<int> issued = diagnostics_after(before);
        issued.erase(std::remove(issued.begin(), issued.end(), 296), issued.end());
        EXPECT_EQ(issued, c.diagnostics) << c.name;
        auto data = pieces(blocks->table_control.repeat_data_text.get());
        ASSERT_EQ(data.size(), 1u) << c.name;
        EXPECT_EQ(data[0][1], "              05  R--1RELB         PICTURE 9(9) COMP-5 VALUE " + std::to_string(c.words) + ".")
            << c.name;
        EXPECT_EQ(report(1).copy_save_size.get(), c.save_after) << c.name;
    }
}

}  // namespace
}  // namespace layout_test
