// Whole runs of cobc-compiled programs: the fatal boxes and the exit status
// that end a run, the single running copy across two processes, and the
// termination signal.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <thread>
#include <utility>

#include "qvplat/message_box.h"
#include "tests/support/cobol.h"
#include "tests/support/cobol_panels.h"
#include "tests/support/panel_builder.h"
#include "tests/support/tempdir.h"

namespace qvtest {
namespace {

namespace fs = std::filesystem;
using namespace qv::panel;

constexpr int kFatalStatus = 86;

// Shows the panel of panels.bin: "wait" displays it and waits for an event,
// "return" displays it without waiting, "short" passes a 100-byte Panel-2,
// "short1" a 100-byte Panel-1 and "short4" a 50-byte Panel-4, each followed
// by other data; "second" shows it, then asks for a MAIN of another name;
// "later" shows it, then a panel LATER with the 100-byte Panel-2, "later20"
// the same with a 20-byte Panel-2, shorter than any header; "three" passes
// only three items, "omitted" Panel-3 as OMITTED; then closes it.
// Prints every event.
const std::string kProgram = R"(       IDENTIFICATION DIVISION.
       PROGRAM-ID. ONEPANEL.
)" + qvtest::panels_file() + R"(       WORKING-STORAGE SECTION.
)" + qvtest::panel_items("P") + R"(       01  SHORT-2                   PIC X(100).
       01  TINY-2                    PIC X(20).
       01  SHORT-1                   PIC X(100).
       01  AFTER-1                   PIC X(300).
       01  SHORT-4                   PIC X(50).
       01  AFTER-4                   PIC X(300).
       01  MODE-WORD                 PIC X(8).
       01  SHOWN-EVENT               PIC -(4)9.
       PROCEDURE DIVISION.
           ACCEPT MODE-WORD FROM ARGUMENT-VALUE
           OPEN INPUT PANELS
)" + qvtest::read_panel("P") + R"(           CLOSE PANELS
           MOVE 1 TO P-ACTION
           IF MODE-WORD = "wait"
               MOVE 0 TO P-ACTION
           END-IF
           EVALUATE MODE-WORD
               WHEN "short"
                   MOVE P-2 TO SHORT-2
                   CALL "QV32" USING P-1 SHORT-2 P-3 P-4
               WHEN "short1"
                   MOVE P-1 TO SHORT-1
                   CALL "QV32" USING SHORT-1 P-2 P-3 P-4
               WHEN "short4"
                   MOVE P-4 TO SHORT-4
                   CALL "QV32" USING P-1 P-2 P-3 SHORT-4
               WHEN "three"
                   CALL "QV32" USING P-1 P-2 P-3
               WHEN "omitted"
                   CALL "QV32" USING P-1 P-2 OMITTED P-4
               WHEN OTHER
                   CALL "QV32" USING P-1 P-2 P-3 P-4
           END-EVALUATE
           MOVE P-EVENT TO SHOWN-EVENT
           DISPLAY "EVENT " SHOWN-EVENT
           IF MODE-WORD = "later" OR MODE-WORD = "later20"
               MOVE "LATER" TO P-NAME
               IF MODE-WORD = "later"
                   MOVE P-2 TO SHORT-2
                   CALL "QV32" USING P-1 SHORT-2 P-3 P-4
               ELSE
                   MOVE P-2 TO TINY-2
                   CALL "QV32" USING P-1 TINY-2 P-3 P-4
               END-IF
               DISPLAY "LATER SHOWN"
           END-IF
           IF MODE-WORD = "second"
               MOVE "MAIN2" TO P-NAME
               MOVE 1 TO P-ACTION
               CALL "QV32" USING P-1 P-2 P-3 P-4
               DISPLAY "SECOND MAIN SHOWN"
           END-IF
           MOVE 2 TO P-ACTION
           CALL "QV32" USING P-1 P-2 P-3 P-4
           MOVE P-EVENT TO SHOWN-EVENT
           DISPLAY "CLOSED " SHOWN-EVENT
           STOP RUN.
)";

BuiltPanel main_panel(bool single_copy, int16_t type = kPanelMain) {
    PanelBuilder b("MAIN", type);
    b.title({"Main"});
    BuiltPanel items = b.build();
    if (single_copy) items.panel4[4] = 'N';
    return items;
}

class CobolRuns : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        build_dir_ = new TempDir;
        program_ = build_cobol(build_dir_->path(), "onepanel", kProgram, {"qv32"});
    }
    static void TearDownTestSuite() { delete build_dir_; }

    RunResult run_in(const fs::path& work, const fs::path& home, const std::string& mode) {
        return run({program_.string(), mode},
                   {{"QV_HOME", home.string()}, {"QV", "\x01"}, {"QV_32L", "\x01"}, {"QV_HEADLESS", "1"}}, work);
    }

    // A first copy that waits in its event loop (its script holds until the
    // file "go" appears in its home, then closes its main window) and, once its
    // main window is listed, a second copy that returns at once, in
    // `second_home`. Gives both runs.
    std::pair<RunResult, RunResult> run_beside_a_waiting_copy(const fs::path& work, const fs::path& home,
                                                              const fs::path& second_home) {
        fs::path go = home / "go";
        fs::create_directories(home / "script");
        write_file(home / "script" / "input", "waitfile " + go.string() + "\nsyscommand close\n");
        RunResult first;
        std::thread a([&] { first = run_in(work, home, "wait"); });
        auto listed = [&] {
            if (!fs::exists(home / "desktop")) return false;
            for (const auto& entry : fs::directory_iterator(home / "desktop"))
                if (entry.path().extension() == ".list" && fs::file_size(entry.path()) > 0) return true;
            return false;
        };
        for (int i = 0; i < 200 && !listed(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        RunResult second = run_in(work, second_home, "return");
        write_file(go, "");
        a.join();
        return {first, second};
    }

    static TempDir* build_dir_;
    static fs::path program_;
};
TempDir* CobolRuns::build_dir_ = nullptr;
fs::path CobolRuns::program_;

// Every rule of the request check (and of the item check before it) that
// ends a run: the box, the exit status, and no return to the program.
TEST_F(CobolRuns, FatalBoxesEndTheRunWithTheirStatus) {
    ASSERT_FALSE(program_.empty());
    const char* const kFatal = "Tavolin (QV32) FATAL error!";
    const char* const kInvalid = "contains invalid data";
    struct Case {
        const char* name;
        const char* mode;
        void (*spoil)(BuiltPanel&);
        const char* caption;
        const char* text;
        bool first_call_returns = false;
        const char* panel = nullptr;   // the panel the box names, where the case says
    } cases[] = {
        {"blank header", "return", [](BuiltPanel& p) { std::fill(p.panel2.begin(), p.panel2.begin() + 24, ' '); },
         kFatal, kInvalid},
        {"zero header", "return", [](BuiltPanel& p) { std::fill(p.panel2.begin(), p.panel2.begin() + 24, 0); },
         kFatal, kInvalid},
        {"unknown panel type", "return", [](BuiltPanel& p) { put_at<int16_t>(p.panel2, 10, 8); }, kFatal, kInvalid},
        {"total length 164", "return", [](BuiltPanel& p) { put_at<uint32_t>(p.panel2, 2, 164); }, kFatal, kInvalid},
        {"packed length not below the total", "return",
         [](BuiltPanel& p) { put_at<uint32_t>(p.panel2, 6, get_at<uint32_t>(p.panel2, 2)); }, kFatal, kInvalid},
        {"Panel-2 shorter than its header", "short", [](BuiltPanel&) {}, kFatal, kInvalid},
        {"Panel-1 length beyond the item", "return", [](BuiltPanel& p) { put_at<int32_t>(p.panel2, 12, 5000); },
         kFatal, kInvalid},
        {"Panel-3 length beyond the item", "return", [](BuiltPanel& p) { put_at<int32_t>(p.panel2, 16, 5000); },
         kFatal, kInvalid},
        {"Panel-4 length negative", "return", [](BuiltPanel& p) { put_at<int32_t>(p.panel2, 20, -1); }, kFatal,
         kInvalid},
        // The definition declares what the short item holds: only the
        // fixed part's length tells that it is short.
        {"Panel-1 shorter than its fixed part", "short1", [](BuiltPanel& p) { put_at<int32_t>(p.panel2, 12, 100); },
         kFatal, kInvalid},
        {"Panel-4 shorter than its fixed part", "short4", [](BuiltPanel& p) { put_at<int32_t>(p.panel2, 20, 50); },
         kFatal, kInvalid},
        // An item the caller did not pass at all.
        {"three items", "three", [](BuiltPanel&) {}, kFatal, kInvalid},
        {"Panel-3 omitted", "omitted", [](BuiltPanel&) {}, kFatal, kInvalid},
        {"a later panel's Panel-2 shorter than its header", "later", [](BuiltPanel&) {}, kFatal, kInvalid, true,
         "LATER"},
        // Too short for any header: the item check refuses it before the
        // definition is read, and the box names the request's panel still.
        {"a later panel's Panel-2 shorter than any header", "later20", [](BuiltPanel&) {}, kFatal, kInvalid, true,
         "LATER"},
        {"second MAIN", "second", [](BuiltPanel&) {}, kFatal,
         "You tried to open a second MAIN or a MAIN with an invalid WORKING-SET.", true},
        {"first panel not a MAIN", "return", [](BuiltPanel& p) { put_at<int16_t>(p.panel2, 10, kPanelPopup); },
         "Tavolin (QV32) startup error!", "Your first panel is not a MAIN"},
        {"newer layout", "return", [](BuiltPanel& p) { put_at<int16_t>(p.panel2, 0, -9); },
         "Tavolin (QV32): You need a newer version!", "requires a newer version of QV32.DLL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir work, home;
        BuiltPanel items = main_panel(false);
        c.spoil(items);
        write_panel_records(work / "panels.bin", items);
        RunResult r = run_in(work.path(), home.path(), c.mode);
        EXPECT_EQ(r.exit_code, kFatalStatus) << r.out << r.err;
        EXPECT_EQ(r.out.find("EVENT") != std::string::npos, c.first_call_returns) << r.out;
        EXPECT_EQ(r.out.find("SECOND MAIN SHOWN"), std::string::npos) << "the failing call does not return";
        std::vector<qvplat::MessageBoxEntry> boxes = qvplat::read_box_journal(home / "journal" / "messagebox.log");
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].caption, c.caption);
        EXPECT_NE(boxes[0].text.find(c.text), std::string::npos) << boxes[0].text;
        EXPECT_NE(boxes[0].text.find("Runtime:\tQV32.DLL V2.1.326\t(Supports level 0008)"), std::string::npos);
        // Nobody saw the box: its caption and text went to standard error too.
        EXPECT_NE(r.err.find(c.caption), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.text), std::string::npos) << r.err;
        if (c.panel) {
            EXPECT_NE(boxes[0].text.find(std::string("Panel:  \t") + c.panel), std::string::npos) << boxes[0].text;
        }
    }
}

TEST_F(CobolRuns, SecondCopyGetsTheRunEndAndBringsTheFirstToTheFront) {
    ASSERT_FALSE(program_.empty());
    TempDir work, home;
    write_panel_records(work / "panels.bin", main_panel(true));
    auto [first, second] = run_beside_a_waiting_copy(work.path(), home.path(), home.path());

    EXPECT_EQ(second.exit_code, 0) << second.err;
    EXPECT_NE(second.out.find("EVENT  8010"), std::string::npos) << second.out;
    EXPECT_NE(second.out.find("CLOSED  8010"), std::string::npos) << second.out;
    EXPECT_EQ(first.exit_code, 0) << first.err;
    EXPECT_NE(first.out.find("EVENT  8010"), std::string::npos) << first.out;
    std::string journal = read_file(home / "journal" / "ui.log");
    EXPECT_NE(journal.find("\tforeground\t"), std::string::npos);
    EXPECT_NE(journal.find("\trestore\t"), std::string::npos);
    size_t mains = 0;
    for (size_t at = journal.find("\tcreate\t"); at != std::string::npos; at = journal.find("\tcreate\t", at + 1))
        if (journal.compare(journal.find('\t', at + 8) + 1, 6, "QV_02P") == 0) ++mains;
    EXPECT_EQ(mains, 1u) << "the second copy made no window";
}

// Beside a first copy waiting in its loop, a second copy runs on its own
// when the single-copy flag is blank, when the MAIN is an MDI Main, or when
// it runs under another home.
TEST_F(CobolRuns, SecondCopiesThatAreNotHeldBack) {
    ASSERT_FALSE(program_.empty());
    struct Case {
        const char* name;
        bool single_copy;
        int16_t type;
        bool other_home;
    } cases[] = {
        {"flag blank", false, kPanelMain, false},
        {"MDI Main", true, kPanelMdiMain, false},
        {"another home", true, kPanelMain, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir work, home, other;
        write_panel_records(work / "panels.bin", main_panel(c.single_copy, c.type));
        auto [first, second] = run_beside_a_waiting_copy(work.path(), home.path(), c.other_home ? other.path() : home.path());
        EXPECT_EQ(second.exit_code, 0) << second.err;
        EXPECT_NE(second.out.find("EVENT     0"), std::string::npos) << second.out;
        EXPECT_EQ(first.exit_code, 0) << first.err;
        EXPECT_NE(first.out.find("EVENT  8010"), std::string::npos) << first.out;
    }
}

// The running copy of `program` among the processes, or 0.
pid_t running_copy_of(const fs::path& program) {
    const fs::path wanted = fs::canonical(program);
    for (const auto& entry : fs::directory_iterator("/proc")) {
        std::error_code error;
        if (fs::read_symlink(entry.path() / "exe", error) == wanted)
            return static_cast<pid_t>(std::stol(entry.path().filename().string()));
    }
    return 0;
}

// SIGTERM reaches a program waiting in its panel's event loop (its script
// holds on a file that never comes): it ends as a user ending the session
// would, well within the bound and long before the script's 30 s, with the
// signal's status and its trace log whole.
TEST_F(CobolRuns, TerminationSignalEndsAWaitingProgramWithinTheBound) {
    ASSERT_FALSE(program_.empty());
    TempDir work, home;
    write_panel_records(work / "panels.bin", main_panel(false));
    fs::create_directories(home / "script");
    write_file(home / "script" / "input", "waitfile " + (home / "never").string() + "\n");
    RunResult r;
    std::thread a([&] {
        r = run({program_.string(), "wait"},
                {{"QV_HOME", home.path().string()}, {"QV", "\x01"}, {"QV_32L", "1F"}, {"QV_HEADLESS", "1"}},
                work.path());
    });
    auto waiting = [&] {
        return fs::exists(home / "journal" / "ui.log") &&
               read_file(home / "journal" / "ui.log").find("\tinput\twaitfile") != std::string::npos;
    };
    for (int i = 0; i < 600 && !waiting(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const pid_t pid = running_copy_of(program_);
    EXPECT_GT(pid, 0);
    const auto signalled = std::chrono::steady_clock::now();
    if (pid > 0) kill(pid, SIGTERM);
    a.join();
    EXPECT_LT(std::chrono::steady_clock::now() - signalled, std::chrono::seconds(10));
    EXPECT_EQ(r.exit_code, 128 + SIGTERM) << r.out << r.err;
    EXPECT_NE(read_file(home / "journal" / "ui.log").find("\tendsignal\t15"), std::string::npos);
    const std::string log = read_file(home / "Windows" / "EVENT.LOG");
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), '\n');
}

}  // namespace
}  // namespace qvtest
