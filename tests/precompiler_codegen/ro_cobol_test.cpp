// Generated group procedures compiled by cobc inside a small hand-written
// skeleton (the data items and the general procedures they perform) and run:
// a page heading and a DETAIL group with a relative line on pages of six
// detail lines.
#include "tests/precompiler_codegen/ro_fixture.h"
#include "tests/support/cobol.h"
#include "tests/support/tempdir.h"

namespace ro_test {
namespace {

class RoCobolTest : public RoTest {};

TEST_F(RoCobolTest, DetailLinesFillPagesUnderTheirHeading) {
    build->report("SALES");
    build->group(kPH).entry(5).line('2', 1).entry(10).column(1).value("HEAD");
    build->group(kDE, "DL").entry(5).line('1', 1).entry(10).column(1).source("ITEM-NAME");
    build->entry(10).column(8).source("ITEM-AMOUNT");
    finish();
    report(1, [](ybrw::ReportRecord& r) {
        r.page_limit.set(10);
        r.first_detail.set(3);
        r.last_detail.set(8);
        r.footing.set(9);
    });
    group(1, [](ybrw::GroupRecord& g) { g.line_count.set(1); });
    group(2, [](ybrw::GroupRecord& g) {
        g.control_level.set(1);
        g.generate_marker = '1';
        g.line_count.set(1);
        g.group_limit.set(8);
    });
    entry(5, [](ybrw::EntryRecord& e) {
        e.page_fit_mark = '1';
        e.first_line_kind = '1';
    });
    for (auto [n, offset, size] : {std::tuple{3, 1, 4}, {6, 1, 5}, {7, 8, 3}})
        entry(n, [&](ybrw::EntryRecord& e) {
            e.fixed_offset.set(offset);
            e.longest_literal.set(int16_t(size));
        });
    std::string procedures;
    for (const std::string& card : generate_cards()) procedures += card + "\n";
    std::string program = R"(       IDENTIFICATION DIVISION.
       PROGRAM-ID. ROTEST.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       01  R--1PSN  PIC S9(4) COMP VALUE -1.
       01  R--1LCT  PIC S9(4) COMP VALUE 0.
       01  R--1PCT  PIC 9(4) VALUE 0.
       01  R--1ERR  PIC S9(4) COMP VALUE 0.
       01  R--1REC  PIC X(20).
       01  R--FDL2.
           05  R--FD3  PIC X(4).
       01  R--FDL5.
           05  R--FD6  PIC X(5).
           05  FILLER  PIC XX.
           05  R--FD7  PIC ZZ9.
       01  ITEM-NAME   PIC X(5).
       01  ITEM-AMOUNT PIC 999.
       01  SHOW-LINE   PIC 99.
       01  DIGIT       PIC 9.
       PROCEDURE DIVISION.
       MAIN-LINE.
           PERFORM R--1I
           PERFORM VARYING ITEM-AMOUNT FROM 1 BY 1 UNTIL ITEM-AMOUNT > 7
               MOVE "ITEM" TO ITEM-NAME
               MOVE ITEM-AMOUNT TO DIGIT
               MOVE DIGIT TO ITEM-NAME (5:1)
               PERFORM R--1DE1 THRU R--1DE1X
           END-PERFORM
           DISPLAY "ERRORS " R--1ERR
           STOP RUN.
)" + procedures + R"(       R--RW-END.
           EXIT.
       R--1I.
           MOVE 0 TO R--1PSN.
       R--1N.
           ADD 1 TO R--1PCT
           DISPLAY "PAGE " R--1PCT
           MOVE 1 TO R--1PSN
           PERFORM R--1PH THRU R--1PHX
           MOVE 3 TO R--1LCT.
       R--1L.
           MOVE R--1LCT TO SHOW-LINE
           DISPLAY SHOW-LINE " " FUNCTION TRIM(R--1REC TRAILING).
       R--1LX.
           EXIT.
)";
    qvtest::TempDir dir;
    auto exe = qvtest::build_cobol(dir.path(), "rotest", program, {}, {"-debug", "-Wall"});
    ASSERT_FALSE(exe.empty()) << program;
    qvtest::RunResult r = qvtest::run({exe.string()}, {}, dir.path());
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.out,
              "PAGE 0001\n01 HEAD\n03 ITEM1    1\n04 ITEM2    2\n05 ITEM3    3\n06 ITEM4    4\n07 ITEM5    5\n08 ITEM6    6\n"
              "PAGE 0002\n01 HEAD\n03 ITEM7    7\nERRORS +0000\n")
        << program;
}

}  // namespace
}  // namespace ro_test
