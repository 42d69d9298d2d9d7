// What ybrw accepts, cobc compiles: report sources cut off inside their
// REPORT SECTION (at every line end and in the middle of every line) and
// presence conditions written wrong either fail in ybrw with a numbered error
// (exit 1), or the generated source passes `cobc -fsyntax-only`. The runs go
// four at a time.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/precompiler_e2e/precompiled.h"

namespace {

namespace fs = std::filesystem;
using qvtest::lines_of;

struct Sample {
    std::string name, source;
};

// The source cut after `lines` lines, and after half of the next line's text.
std::vector<Sample> cuts(const std::string& name, const std::string& source) {
    std::vector<std::string> lines = lines_of(source);
    size_t from = 0, to = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].find("REPORT SECTION.") != std::string::npos) from = i + 1;
        if (lines[i].find("PROCEDURE DIVISION") != std::string::npos) to = i;
    }
    std::vector<Sample> samples;
    std::string head;
    for (size_t i = 0; i < to; ++i) {
        if (i >= from) {
            const std::string& line = lines[i];
            size_t end = line.find_last_not_of(' ') + 1;
            samples.push_back({name + "_" + std::to_string(i) + "a", head});
            samples.push_back({name + "_" + std::to_string(i) + "b", head + line.substr(0, (end + 8) / 2) + "\n"});
        }
        head += lines[i] + "\n";
    }
    return samples;
}

class AcceptedSources : public qvtest::Precompiled {
protected:
    // Each sample through ybrw and, when it passes, cobc: the failures.
    std::vector<std::string> failures(const std::vector<Sample>& samples) {
        for (const Sample& s : samples) qvtest::write_file(dir / (s.name + ".cob"), s.source);
        std::vector<std::string> found(samples.size());
        std::atomic<size_t> next{0};
        auto work = [&] {
            for (size_t i; (i = next++) < samples.size();) {
                const std::string& name = samples[i].name;
                auto r = ybrw(name);
                if (r.exit_code == 1 && r.err.find(": error: ") != std::string::npos) continue;
                if (r.exit_code != 0) {
                    found[i] = name + ": ybrw exit " + std::to_string(r.exit_code) + "\n" + r.err;
                    continue;
                }
                auto compiled = cobc({"-fsyntax-only", "-I", support.string()}, name + ".cbl");
                if (compiled.exit_code != 0)
                    found[i] = name + ": ybrw passed it, cobc did not\n" + samples[i].source + compiled.err;
            }
        };
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t) threads.emplace_back(work);
        for (std::thread& t : threads) t.join();
        std::vector<std::string> failed;
        for (const std::string& f : found)
            if (!f.empty()) failed.push_back(f);
        return failed;
    }
};

TEST_F(AcceptedSources, CutReportSectionsFailOrCompile) {
    std::vector<Sample> samples;
    for (const char* name : {"presence", "control_sums", "heading_footing"}) {
        std::vector<Sample> more = cuts(name, qvtest::read_file(cases / (std::string(name) + ".cob")));
        samples.insert(samples.end(), more.begin(), more.end());
    }
    for (const std::string& failure : failures(samples)) ADD_FAILURE() << failure;
}

TEST_F(AcceptedSources, PresenceConditionsWrittenWrongFailOrCompile) {
    const std::string source = qvtest::read_file(cases / "presence.cob");
    const std::string condition = "WS-KEY NOT = SPACE";
    const char* const written[] = {
        "WS-KEY = = SPACE", "= SPACE",           "WS-KEY = .",        "WS-KEY NOT",         "WS-KEY = SPACE AND",
        "AND WS-KEY = SPACE", "WS-KEY * = 1",     "WS-KEY = (SPACE",   "WS-KEY = SPACE)",    "WS-KEY IS",
        "WS-KEY = SPACE AND OR WS-KEY = \"AB\"",  "NOT WS-KEY = SPACE", "WS-KEY = SPACE OR = \"AB\"",
        "(WS-KEY = SPACE) AND NOT WS-KEY = \"AB\"", "WS-KEY IS NOT ALPHABETIC",
    };
    std::vector<Sample> samples;
    int n = 0;
    for (const char* w : written) {
        std::string text = source;
        text.replace(text.find(condition), condition.size(), w);
        samples.push_back({"condition_" + std::to_string(++n), text});
    }
    for (const std::string& failure : failures(samples)) ADD_FAILURE() << failure;
}

// A condition without a relation, class or sign test compiles only when each
// part standing alone is a level-88 condition-name (qualified as written, of
// any data section);
// after a relation a lone operand is the object of an abbreviated relation.
// A data item, literal or expression standing alone is refused with 246 and
// what to write instead.
TEST_F(AcceptedSources, LoneOperandConditionsAreConditionNamesOrRefused) {
    std::string source = qvtest::read_file(cases / "condition_names.cob");
    source.replace(source.find("       REPORT SECTION."), 0,
                   "       LOCAL-STORAGE SECTION.\n       01  L-FLAG PIC X.\n           88  L-ON VALUE \"Y\".\n"
                   "       LINKAGE SECTION.\n       01  K-FLAG PIC X.\n           88  K-ON VALUE \"Y\".\n");
    const std::string present = "C-NEW OF W-ROW\n";
    const struct {
        const char* condition;
        const char* refused;  // the word the diagnostic names, "" when ybrw passes it
    } conditions[] = {
        {"C-OLD", ""},
        {"NOT C-OLD", ""},
        {"(C-OLD)", ""},
        {"C-OLD AND NOT C-NEW IN W-OTHER", ""},
        {"C-NEW OF W-CODE OF W-ROW", ""},
        {"C-OLD OR W-QTY > 5", ""},
        {"W-QTY > 5 OR W-QTY", ""},
        {"(W-QTY) = 5", ""},
        {"(W-QTY + 1) > 5", ""},
        {"W-QTY IS NOT ZERO", ""},
        {"W-QTY IS POSITIVE", ""},
        {"L-ON OR K-ON", ""},
        {"W-QTY", "- W-QTY is not a condition-name; write a relation (A = B), a class or sign test, "
                  "or a level-88 condition-name"},
        {"NOT W-QTY", "W-QTY is not a condition-name"},
        {"W-QTY OR C-OLD", "W-QTY is not a condition-name"},
        {"C-OLD AND (W-QTY)", "W-QTY is not a condition-name"},
        {"C-OLD OF W-OTHER", "C-OLD is not a condition-name"},
        {"C-NEW OF W-QTY", "C-NEW is not a condition-name"},
        {"PAGE-COUNTER", "PAGE-COUNTER is not a condition-name"},
        {"L-FLAG", "L-FLAG is not a condition-name"},
        {"1", "- an operand alone is no condition;"},
        {"W-QTY + 1", "- an operand alone is no condition;"},
        {"FUNCTION LENGTH(W-QTY)", "- an operand alone is no condition;"},
    };
    std::vector<Sample> samples;
    int n = 0;
    for (const auto& c : conditions) {
        std::string text = source;
        text.replace(text.find("C-NEW OF W-ROW\n"), present.size() - 1, c.condition);
        samples.push_back({"lone_" + std::to_string(++n), text});
    }
    for (const std::string& failure : failures(samples)) ADD_FAILURE() << failure;
    n = 0;
    for (const auto& c : conditions) {
        auto r = ybrw("lone_" + std::to_string(++n));
        if (*c.refused == '\0') {
            EXPECT_EQ(r.exit_code, 0) << c.condition << "\n" << r.err;
            continue;
        }
        EXPECT_EQ(r.exit_code, 1) << c.condition;
        EXPECT_NE(r.err.find(std::string(": error: 246 condition in error ") + (c.refused[0] == '-' ? "" : "- ") +
                             c.refused),
                  std::string::npos)
            << c.condition << "\n" << r.err;
    }
}

// The condition of a STYLE clause is held to the same rule.
TEST_F(AcceptedSources, StyleConditionIsAConditionNameOrRefused) {
    std::string source = qvtest::read_file(cases / "styled_presence.cob");
    source.replace(source.find("VALUE 0.") + 8, 0, "\n           88  W-TWO    VALUE 2.");
    const std::string styled = "VALUE \"R\" STYLE UNDERLINE";
    const size_t at = source.find(styled) + styled.size();
    std::string named = source, item = source;
    named.insert(at, " WHEN W-TWO");
    item.insert(at, " WHEN W-I");
    fs::copy_file(cases / "styled_presence.rwp", dir / "LASER.RWP");
    for (const std::string& failure : failures({{"style_named", named}, {"style_item", item}}))
        ADD_FAILURE() << failure;
    EXPECT_EQ(ybrw("style_named").exit_code, 0);
    auto r = ybrw("style_item");
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_NE(r.err.find(": error: 246 condition in error - W-I is not a condition-name;"), std::string::npos) << r.err;
}

// A source cut off inside a report group entry (a half word after SOURCE)
// is refused: the PROCEDURE DIVISION is missing (12), the run fails.
TEST_F(AcceptedSources, SourceEndingInAGroupEntryIsAnError) {
    std::string source = qvtest::read_file(cases / "presence.cob");
    source.erase(source.find("SOURCE WS-KEY.") + 9);
    qvtest::write_file(dir / "cut.cob", source + "\n");
    auto r = ybrw("cut");
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_NE(r.err.find(": error: 12 the source ends inside the REPORT SECTION"), std::string::npos) << r.err;
}

}  // namespace
