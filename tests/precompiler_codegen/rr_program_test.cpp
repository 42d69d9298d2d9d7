// Where the statement rewriting ends and what it leaves next: the end of a
// program (END PROGRAM, a following IDENTIFICATION DIVISION, the end of the
// source), the hand-over to another component, the report writer switched
// off, and the trace line.
#include "tests/precompiler_codegen/rr_fixture.h"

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
