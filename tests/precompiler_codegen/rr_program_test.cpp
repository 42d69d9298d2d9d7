// The program around the statement rewriting: its DECLARATIVES taken apart,
// where the rewriting ends and what it leaves next.

#include "tests/precompiler_codegen/rr_fixture.h"

// The DECLARATIVES taken apart: USE BEFORE REPORTING sections moved into the
// deferred statements text (SUPPRESS there becoming MOVE 1 TO R--PSW) and
// recorded in their groups, other USE sections kept under the header, and the
// diagnostics of the USE sentences.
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

// The same the other way round: the USE BEFORE REPORTING section comes
// first and moves, with the plain section after it; the header is written
// when the USE AFTER ERROR section is met, and the moved sections are not
// read again (they stayed a second time, and the group's USE gave 138).
// The report's registers name its items in every section, the plain ones
// too (the report of the USE section they follow, else the first).
TEST_F(RrDeclaratives, SectionsMovedBeforeAStayingOneAreNotKept) {
    Lines out = trimmed(rewrite({
        "       PROCEDURE DIVISION.",
        "       DECLARATIVES.",
        "       HEAD-S SECTION.",
        "           USE BEFORE REPORTING HEAD.",
        "       H-1.",
        "           PERFORM HELP-S.",
        "       HELP-S SECTION.",
        "       P-1.",
        "           ADD 1 TO PAGE-COUNTER.",
        "           IF LINE-COUNTER > 5 SUPPRESS PRINTING.",
        "       ERR-S SECTION.",
        "           USE AFTER ERROR PROCEDURE ON INFILE.",
        "       E-1.",
        "           DISPLAY PAGE-COUNTER.",
        "       END DECLARATIVES.",
        "       MAIN-S SECTION.",
        "           STOP RUN.",
    }));
    Lines expect = {"PROCEDURE DIVISION.", "DECLARATIVES.",  "ERR-S SECTION.", "USE AFTER ERROR PROCEDURE ON INFILE.",
                    "E-1.", "DISPLAY R--1PCT.", "END DECLARATIVES.", "MAIN-S SECTION.", "STOP RUN."};
    EXPECT_EQ(out, expect);
    Lines moved = {"HEAD-S SECTION.", "H-1.", "PERFORM HELP-S.", "HELP-S SECTION.", "P-1.", "ADD 1 TO R--1PCT.",
                   "IF R--1LCT > 5", "MOVE 1 TO R--PSW."};
    EXPECT_EQ(deferred(), moved);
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
        // In a plain section moved with a USE section, and in one kept with a
        // USE AFTER section.
        {{"       S1 SECTION.", "           USE BEFORE REPORTING D.", "       S2 SECTION.", "       P2.",
          "           INITIATE R."},
         {136}},
        {{"       S1 SECTION.", "           USE AFTER ERROR PROCEDURE ON INFILE.", "       P1.",
          "           TERMINATE R."},
         {136}},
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

// Where the statement rewriting ends and what it leaves next: the end of a
// program (END PROGRAM, a following IDENTIFICATION DIVISION, the end of the
// source), the hand-over to another component, the report writer switched
// off, and the trace line.
namespace rr_test {
namespace {

class RrProgram : public RrTest {
protected:
    void one_report() {
        build->file("PRN").report("R").group(kDE, "D").line('1', 1).entry(5).column(1).value("\"A\"");
        finish();
    }
    int16_t resume_point() {
        int16_t v;
        std::memcpy(&v, reinterpret_cast<unsigned char*>(&blocks->state) + 0xfa, 2);
        return v;
    }
};

TEST_F(RrProgram, TheNextPhase) {
    struct Case {
        const char* name;
        char report_section;
        Lines tail;
        std::string phase;
        int16_t resume;
        Lines expect_tail;  // the lines after the PROCEDURE DIVISION header
    };
    const Case cases[] = {
        {"reports follow", '1', {"       END PROGRAM A."}, "RO", 0, {}},
        {"no REPORT SECTION: END PROGRAM copied here", '0', {"       END PROGRAM A."}, "  ", 0, {"END PROGRAM A."}},
        {"no REPORT SECTION: the scan goes on", '0', {"       END PROGRAM A.", "       ID DIVISION."}, "SI", 6,
         {"END PROGRAM A."}},
        {"next program", '0', {"       IDENTIFICATION DIVISION."}, "SI", 6, {}},
        {"ID DIVISION", '0', {"       ID DIVISION."}, "SI", 6, {}},
        {"end of the source", '0', {}, "  ", 0, {}},
        {"END alone is passed", '1', {"       END-P.", "           EXIT."}, "RO", 0, {"END-P.", "    EXIT."}},
        {"IDENTIFICATION alone is passed", '1', {"       IDENTIFICATION."}, "RO", 0, {"IDENTIFICATION."}},
    };
    for (const Case& c : cases) {
        SetUp();
        one_report();
        set_state(0x12d, c.report_section);
        Lines source = {"       PROCEDURE DIVISION.", "           STOP RUN."};
        source.insert(source.end(), c.tail.begin(), c.tail.end());
        Lines out = rewrite(source);
        EXPECT_EQ(phase(), c.phase) << c.name;
        EXPECT_EQ(resume_point(), c.resume) << c.name;
        Lines expect = {"PROCEDURE DIVISION.", "    STOP RUN."};
        expect.insert(expect.end(), c.expect_tail.begin(), c.expect_tail.end());
        EXPECT_EQ(out, expect) << c.name;
    }
}

TEST_F(RrProgram, OtherComponentsAndTheSwitchedOffReportWriter) {
    // VALIDATE with the second component on: handed over with "VR".
    file_keywords(true);
    set_state(0x109, '1');
    one_report();
    rewrite({"       PROCEDURE DIVISION.", "           VALIDATE X."});
    EXPECT_EQ(phase(), "VR");
    int16_t flag;
    std::memcpy(&flag, reinterpret_cast<unsigned char*>(&blocks->common) + 0xa8, 2);
    EXPECT_EQ(flag, 0);

    // With the component off the word passes; at the program end with the
    // second component switch "1": diagnostic 2029.
    SetUp();
    set_state(0x109, '1');
    one_report();
    Lines out = rewrite({"       PROCEDURE DIVISION.", "           VALIDATE X.", "           GENERATE D."});
    EXPECT_EQ(out[1], "    VALIDATE X.");
    EXPECT_EQ(diagnostic_numbers(), std::vector<int>{2029});

    // Second component owning the PROCEDURE DIVISION: "VS" for "3", "VA" else.
    for (auto [sw, code] : {std::pair{'3', "VS"}, {'2', "VA"}}) {
        SetUp();
        set_state(0x109, sw);
        one_report();
        rewrite({"       PROCEDURE DIVISION.", "           GENERATE D."});
        EXPECT_EQ(phase(), code);
    }

    // The report writer switched off: report statements stay as written.
    SetUp();
    set_state(0x108, '0');
    one_report();
    out = rewrite({"       PROCEDURE DIVISION.", "           INITIATE R GENERATE D."});
    EXPECT_EQ(out[1], "    INITIATE R GENERATE D.");
}

TEST_F(RrProgram, TraceLineAndFlaggedStatements) {
    one_report();
    blocks->common.run_options.bytes[ybrw::runopt::kTraceLevel] = '3';
    set_state(0x11b, '2');
    rewrite({"       PROCEDURE DIVISION.", "           GENERATE D."});
    EXPECT_EQ(console, "RR:2:GENERATE" + std::string(24, ' ') + "\n");
    EXPECT_EQ(diagnostic_numbers(), std::vector<int>{192});
}

// The generated procedures are sections: a PROCEDURE DIVISION that begins
// with paragraphs gets a section header first; one that begins with a
// section does not.
TEST_F(RrProgram, MainSectionWhereTheProceduresAreSections) {
    one_report();
    int16_t zero = 0;
    std::memcpy(reinterpret_cast<unsigned char*>(&blocks->state) + 0xd4, &zero, 2);
    Lines out = rewrite({"       PROCEDURE DIVISION.", "       P.", "           STOP RUN."});
    EXPECT_EQ(out, (Lines{"PROCEDURE DIVISION.", "R--MAIN SECTION.", "P.", "    STOP RUN."}));
    EXPECT_EQ(state_at(0x12f), '2');
    SetUp();
    std::memcpy(reinterpret_cast<unsigned char*>(&blocks->state) + 0xd4, &zero, 2);
    one_report();
    out = rewrite({"       PROCEDURE DIVISION.", "       S SECTION.", "           STOP RUN."});
    EXPECT_EQ(out, (Lines{"PROCEDURE DIVISION.", "S SECTION.", "    STOP RUN."}));
    EXPECT_EQ(state_at(0x12f), '1');
}

}  // namespace
}  // namespace rr_test
