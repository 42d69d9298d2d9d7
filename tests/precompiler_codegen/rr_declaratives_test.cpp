// The DECLARATIVES taken apart: USE BEFORE REPORTING sections moved into the
// deferred statements text (SUPPRESS there becoming MOVE 1 TO R--PSW) and
// recorded in their groups, other USE sections kept under the header, and the
// diagnostics of the USE sentences.
#include "tests/precompiler_codegen/rr_fixture.h"

namespace rr_test {
namespace {

class RrDeclaratives : public RrTest {
protected:
    void SetUp() override {
        RrTest::SetUp();
        build->file("PRN").report("R").page(60).group(kPH, "HEAD").line('1', 1).entry(5).column(1).value("\"H\"")
            .group(kDE, "D").line('1', 1).entry(5).column(1).value("\"A\"");
        finish();
    }
    Lines deferred() {
        int32_t h;
        std::memcpy(&h, reinterpret_cast<unsigned char*>(&blocks->state) + 0x18c, 4);
        return h == 0 ? Lines{} : trimmed(rendered(h));
    }
    ybrw::GroupRecord group(int16_t g) {
        ybrw::TableView<ybrw::GroupRecord> groups(blocks->table_control.groups);
        return groups.read(g);
    }
};

// Only USE BEFORE REPORTING sections: the DECLARATIVES disappear, the section
// (with its conditional SUPPRESS) goes to the deferred statements text, and
// the group records the section's name.
TEST_F(RrDeclaratives, OnlyUseBeforeReportingSectionsDisappear) {
    Lines out = trimmed(rewrite({
        "       PROCEDURE DIVISION.",
        "       DECLARATIVES.",
        "       BEFORE-D SECTION.",
        "           USE BEFORE REPORTING D.",
        "       B-1.",
        "           IF A = 0 SUPPRESS PRINTING END-IF.",
        "       END DECLARATIVES.",
        "       MAIN-PARA.",
        "           GENERATE D.",
        "           STOP RUN.",
    }));
    Lines expect = {"PROCEDURE DIVISION.", "R--MAIN SECTION.", "MAIN-PARA.", "PERFORM R--1DE1 THRU R--1DE1X .",
                    "STOP RUN."};
    EXPECT_EQ(out, expect);
    Lines moved = {"BEFORE-D SECTION.", "B-1.", "IF A = 0", "MOVE 1 TO R--PSW END-IF."};
    EXPECT_EQ(deferred(), moved);
    ybrw::GroupRecord d = group(2);
    EXPECT_EQ(d.use_procedure_switch, '1');
    ybrw::codegen::Channel ch(blocks->common);
    EXPECT_EQ(ch.fetch_at(d.use_procedure_name.get()), "BEFORE-D");
    EXPECT_TRUE(diagnostics.empty());
    EXPECT_EQ(phase(), "RO");
}

// A USE AFTER ERROR section stays with the DECLARATIVES header; the USE
// BEFORE REPORTING section of the page heading moves and clears the report's
// fixed page heading flag.
TEST_F(RrDeclaratives, OtherUseSectionsStayUnderTheHeader) {
    change_report(1, [](ybrw::ReportRecord& r) { r.page_heading_fixed = '1'; });
    Lines out = trimmed(rewrite({
        "       PROCEDURE DIVISION.",
        "       DECLARATIVES.",
        "       ERR-S SECTION.",
        "           USE AFTER ERROR PROCEDURE ON INFILE.",
        "       E-1.",
        "           DISPLAY \"ERROR\".",
        "       HEAD-S SECTION.",
        "           USE BEFORE REPORTING HEAD.",
        "       H-1.",
        "           ADD 1 TO PAGE-COUNTER.",
        "       END DECLARATIVES.",
        "       MAIN-S SECTION.",
        "           STOP RUN.",
    }));
    Lines expect = {"PROCEDURE DIVISION.", "DECLARATIVES.",  "ERR-S SECTION.", "USE AFTER ERROR PROCEDURE ON INFILE.",
                    "E-1.", "DISPLAY \"ERROR\".", "END DECLARATIVES.", "MAIN-S SECTION.", "STOP RUN."};
    EXPECT_EQ(out, expect);
    Lines moved = {"HEAD-S SECTION.", "H-1.", "ADD 1 TO R--1PCT."};
    EXPECT_EQ(deferred(), moved);
    EXPECT_EQ(report(1).page_heading_fixed, '0');
    EXPECT_TRUE(diagnostics.empty());
}

struct UseCase {
    Lines sections;
    std::vector<int> diagnostics;
};

TEST_F(RrDeclaratives, UseSentencesInError) {
    const UseCase cases[] = {
        {{"       S1 SECTION.", "           USE BEFORE REPORTING NOSUCH.", "       P1.", "           EXIT."}, {135}},
        {{"       S1 SECTION.", "           USE BEFORE REPORTING D.", "       S2 SECTION.",
          "           USE BEFORE REPORTING D."},
         {138}},
        {{"       S1 SECTION.", "           USE BEFORE REPORTING D.", "       P1.", "           GENERATE D."}, {136}},
    };
    for (const UseCase& c : cases) {
        SetUp();
        Lines source = {"       PROCEDURE DIVISION.", "       DECLARATIVES."};
        source.insert(source.end(), c.sections.begin(), c.sections.end());
        source.insert(source.end(), {"       END DECLARATIVES.", "       M.", "           STOP RUN."});
        rewrite(source);
        EXPECT_EQ(diagnostic_numbers(), c.diagnostics) << ::testing::PrintToString(c.sections);
    }
}

// The end of the source inside the DECLARATIVES ends the program cleanly.
TEST_F(RrDeclaratives, SourceEndingInsideTheDeclaratives) {
    rewrite({"       PROCEDURE DIVISION.", "       DECLARATIVES.", "       S1 SECTION.",
             "           USE BEFORE REPORTING D.", "       P1.", "           EXIT."});
    EXPECT_EQ(diagnostic_numbers(), std::vector<int>{7});
    EXPECT_EQ(phase(), "RO");
}

}  // namespace
}  // namespace rr_test
