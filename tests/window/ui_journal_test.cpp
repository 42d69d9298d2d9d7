// The user-interface journal's file: exact lines, one descriptor kept open,
// a new file after removal, renaming or a home change, whole lines from many
// threads, and no line lost by an abrupt exit.
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "qvplat/ui_journal.h"
#include "window_fixture.h"

namespace fs = std::filesystem;

namespace {

// How many descriptors of this process have `file` open.
int descriptors_on(const fs::path& file) {
    int count = 0;
    std::error_code ec;
    // The links are compared as text, so callers pass a canonical path. The kernel appends "
    // (deleted)" to the link of an unlinked file, so a descriptor left on a removed journal is not
    // counted.
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc/self/fd", ec)) {
        fs::path target = fs::read_symlink(entry.path(), ec);
        if (!ec && target == file) ++count;
    }
    return count;
}

class UiJournalTest : public qvtest::WindowTest {
protected:
    fs::path file() const { return home_ / "journal" / "ui.log"; }
    // Expected lines read the clock when they are compared, so they match only while the virtual
    // clock stands still between the write and the check.
    std::string clock() const { return std::to_string(qvplat::virtual_clock()); }
};

TEST_F(UiJournalTest, LinesAreExactAndOneDescriptorServesThemAll) {
    qvplat::journal_ui("text", {"0x10", "a\tb\\c\nd"});
    qvplat::journal_ui("beep", {});
    std::string c = clock();
    // A tab, backslash or newline inside a field is written as two characters, so a raw tab only
    // separates fields and a raw newline only ends a line.
    EXPECT_EQ(qvtest::read_file(file()), c + "\ttext\t0x10\ta\\tb\\\\c\\nd\n" + c + "\tbeep\n");
    for (int i = 0; i < 200; ++i) qvplat::journal_ui("text", {"x"});
    EXPECT_EQ(descriptors_on(fs::canonical(file())), 1);
    // The first two lines plus the 200 of the loop.
    EXPECT_EQ(qvplat::read_ui_journal().size(), 202u);

    qvplat::reset_window_system_for_testing();  // teardown closes it
    EXPECT_EQ(descriptors_on(fs::canonical(file())), 0);
    qvplat::journal_ui("after", {});
    EXPECT_EQ(qvplat::read_ui_journal().back(), c + "\tafter");
}

TEST_F(UiJournalTest, RemovedRenamedOrMovedJournalsGetANewFile) {
    qvplat::journal_ui("one", {});
    // An open descriptor would still reach the unlinked file, where "two" would be lost from view.
    fs::remove(file());
    qvplat::journal_ui("two", {});
    EXPECT_EQ(qvtest::read_lines(file()), std::vector<std::string>{clock() + "\ttwo"});

    // A descriptor follows its file through a rename, so "three" would land in ui.log.1 if the
    // path were not looked at again.
    fs::rename(file(), home_ / "journal" / "ui.log.1");
    qvplat::journal_ui("three", {});
    EXPECT_EQ(qvtest::read_lines(home_ / "journal" / "ui.log.1"), std::vector<std::string>{clock() + "\ttwo"});
    EXPECT_EQ(qvtest::read_lines(file()), std::vector<std::string>{clock() + "\tthree"});

    // The home directory goes too, so the next write has to recreate the whole path.
    fs::remove_all(home_.path());
    qvplat::journal_ui("four", {});
    EXPECT_EQ(qvtest::read_lines(file()), std::vector<std::string>{clock() + "\tfour"});

    qvtest::TempDir other;
    setenv("QV_HOME", other.path().c_str(), 1);
    qvplat::journal_ui("five", {});
    setenv("QV_HOME", home_.path().c_str(), 1);
    EXPECT_EQ(qvtest::read_lines(other / "journal" / "ui.log"), std::vector<std::string>{clock() + "\tfive"});
    EXPECT_EQ(qvtest::read_lines(file()), std::vector<std::string>{clock() + "\tfour"});
    // Nothing was journalled since QV_HOME was set back, so the descriptor is still on the other
    // home's file.
    EXPECT_EQ(descriptors_on(fs::canonical(other / "journal" / "ui.log")), 1);
}

TEST_F(UiJournalTest, ThreadsWriteWholeLines) {
    constexpr int kThreads = 8, kLines = 500;
    const std::string field(100, 'z');
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < kLines; ++i) qvplat::journal_ui("text", {field});
        });
    for (std::thread& t : threads) t.join();
    std::vector<std::string> lines = qvplat::read_ui_journal();
    ASSERT_EQ(lines.size(), static_cast<size_t>(kThreads * kLines));
    // All lines are identical, so any interleaved or torn write shows as a mismatch.
    for (const std::string& line : lines) ASSERT_EQ(line, clock() + "\ttext\t" + field);
}

TEST_F(UiJournalTest, AnAbruptExitLosesNoLine) {
    // Written before the fork, so the child starts with the journal already in use.
    qvplat::journal_ui("parent", {});
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        qvplat::journal_ui("child", {});
        // _exit runs no exit handlers and flushes no stdio buffers, so a line still held in the
        // process would be lost.
        _exit(111);
    }
    int status = 0;
    // Waiting first ensures the child's line is written before the journal is read.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 111);
    EXPECT_EQ(qvplat::read_ui_journal(), (std::vector<std::string>{clock() + "\tparent", clock() + "\tchild"}));
}

}  // namespace
