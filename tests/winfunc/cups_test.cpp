// Printing to a real CUPS scheduler that the test starts on a socket of its
// own, with one raw queue: the printer list shows the CUPS printer as the
// default, and raw files and screen prints reach its queue as jobs titled
// with the document's name. Skipped where the scheduler cannot be started
// (no cupsd installed, or not run as root).
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "runtime/winfunc/function_records.h"
#include "tests/support/tempdir.h"
#include "tests/winfunc/winfunc_fixture.h"

extern char** environ;

namespace qvtest {
namespace {

namespace fs = std::filesystem;

class CupsTest : public WinfuncTest {
protected:
    void SetUp() override {
        WinfuncTest::SetUp();
        if (::geteuid() != 0 || !fs::exists("/usr/sbin/cupsd") || std::system("command -v lpadmin >/dev/null") != 0)
            GTEST_SKIP() << "a CUPS scheduler of the test's own needs root and cupsd";
        root_ = home() / "cups";
        for (const char* folder : {"spool", "tmp", "cache", "state"}) fs::create_directories(root_ / folder);
        std::ofstream(root_ / "cupsd.conf") << "Listen " << socket().string() << "\nLogLevel warn\nWebInterface No\n"
                                            << "DirtyCleanInterval 0\n"
                                            << "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n";
        std::ofstream(root_ / "cups-files.conf")
            << "ServerRoot " << root_.string() << "\nRequestRoot " << (root_ / "spool").string() << "\nTempDir "
            << (root_ / "tmp").string() << "\nCacheDir " << (root_ / "cache").string() << "\nStateDir "
            << (root_ / "state").string() << "\nErrorLog " << (root_ / "error_log").string()
            << "\nServerBin /usr/lib/cups\nDataDir /usr/share/cups\nFileDevice Yes\n";
        const std::string conf = (root_ / "cupsd.conf").string(), files = (root_ / "cups-files.conf").string();
        const char* argv[] = {"cupsd", "-f", "-c", conf.c_str(), "-s", files.c_str(), nullptr};
        ASSERT_EQ(posix_spawnp(&scheduler_, "cupsd", nullptr, nullptr, const_cast<char**>(argv), environ), 0);
        setenv("CUPS_SERVER", socket().c_str(), 1);
        // Ready when its socket takes a connection ("lpstat -r" ends with
        // status 0 whether a scheduler runs or not), bounded so that a broken
        // scheduler fails the test.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!listening()) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << text_of(root_ / "error_log");
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        add_printer("qvtest");
    }
    // A raw queue named `name`, made the scheduler's default.
    void add_printer(const std::string& name) {
        const std::string out = (root_ / "lpadmin.out").string();
        const std::string command = "lpadmin -p " + name + " -v file:///dev/null -E -m raw >" + out +
                                    " 2>&1 && lpadmin -d " + name + " >>" + out + " 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << text_of(out) << text_of(root_ / "error_log");
    }
    void TearDown() override {
        if (scheduler_ > 0) {
            ::kill(scheduler_, SIGTERM);
            int status = 0;
            ::waitpid(scheduler_, &status, 0);
        }
        WinfuncTest::TearDown();
    }
    fs::path socket() const { return root_ / "cups.sock"; }
    bool listening() const {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, socket().c_str(), sizeof address.sun_path - 1);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const bool connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        ::close(fd);
        return connected;
    }
    // A file's bytes, or "" when it is missing (the scheduler renames its
    // files into place while the test reads the folder).
    static std::string text_of(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // The queued job whose control file names `title`: its data file's bytes
    // (waits for the scheduler to take the job, at most 30 seconds).
    std::string job_titled(const std::string& title) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        for (;;) {
            std::error_code ec;
            for (const auto& entry : fs::directory_iterator(root_ / "spool", ec)) {
                const std::string name = entry.path().filename().string();
                if (name[0] != 'c' || text_of(entry.path()).find(title) == std::string::npos) continue;
                const fs::path data = root_ / "spool" / ("d" + name.substr(1) + "-001");
                if (fs::exists(data)) return text_of(data);
            }
            if (std::chrono::steady_clock::now() > deadline) return "(no job titled " + title + ")";
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }

    // The printer list (function 8 at level 2, records of 944 bytes) in
    // `list_`; its count.
    int32_t list_printers() {
        char selector[80];
        put(selector, "DEFAULT");
        int32_t level = 2, count = 0;
        call(8, selector, &level, &count, list_);
        return count;
    }

    fs::path root_;
    pid_t scheduler_ = 0;
    char list_[23600] = {};
};

TEST_F(CupsTest, PrinterListShowsTheCupsDefault) {
    const int32_t count = list_printers();
    ASSERT_EQ(rc(), 1) << message();
    ASSERT_EQ(count, 2);
    const char* list = list_;
    EXPECT_EQ(std::string(list + 15, 14), "QV PDF Printer");
    EXPECT_EQ(list[12], '\0') << "the built-in printer is not the default";
    EXPECT_EQ(std::string(list + 944 + 15, 7), "qvtest ");
    EXPECT_EQ(list[944 + 12], '1') << "CUPS's default printer";
    EXPECT_EQ(std::string(list + 944 + 115, 6), "CUPS: ");
}

// A printer added and the default changed show in the very next list.
TEST_F(CupsTest, PrinterListFollowsTheSchedulersChanges) {
    ASSERT_EQ(list_printers(), 2);
    add_printer("ledger");
    const int32_t count = list_printers();
    ASSERT_EQ(rc(), 1) << message();
    ASSERT_EQ(count, 3);
    const char* list = list_;
    EXPECT_EQ(std::string(list + 944 + 15, 7), "ledger ");
    EXPECT_EQ(list[944 + 12], '1') << "the new default";
    EXPECT_EQ(std::string(list + 2 * 944 + 15, 7), "qvtest ");
    EXPECT_EQ(list[2 * 944 + 12], '\0') << "no longer the default";
}

TEST_F(CupsTest, JobsReachTheQueueWithTheirDocumentNames) {
    std::ofstream(home() / "job.txt", std::ios::binary) << "PAYROLL\fPAGE 2";
    qv::winfunc::RawPrintRecord raw;
    std::memset(&raw, ' ', sizeof raw);
    raw.printer.set("qvtest");
    raw.owner.set(0);
    raw.document.set("Ledger run");
    raw.file_name.set((home() / "job.txt").string());
    raw.prefix.fill('\0');
    raw.suffix.fill('\0');
    raw.page_split.set("N");
    raw.form_feed_mode.set("N");
    unsigned char settings[156] = {};
    call(1014, &raw, settings);
    ASSERT_EQ(rc(), 1) << message();
    EXPECT_EQ(job_titled("Ledger run"), "PAYROLL\fPAGE 2");

    // Step by step (130 to 136): a document name that fills its 50
    // characters ends there; the data type after it is no part of the title.
    int32_t printer = 0;
    unsigned char name[104] = {};
    std::memcpy(name, "qvtest", 6);
    call(130, &printer, name, settings);
    ASSERT_EQ(rc(), 1) << message();
    char document[60];
    std::memset(document, 'L', 50);
    std::memcpy(document + 50, "RAW       ", 10);
    call(131, &printer, document);
    ASSERT_GT(rc(), 0) << message();
    int32_t counts[2] = {5, 0};
    char data[] = "LEDGE";
    call(132, &printer);
    call(133, &printer, counts, data);
    call(134, &printer);
    call(135, &printer);
    call(136, &printer);
    const std::string title(50, 'L');
    EXPECT_EQ(job_titled(title), "LEDGE");
    for (const auto& entry : fs::directory_iterator(root_ / "spool")) {
        if (entry.path().filename().string()[0] != 'c') continue;
        EXPECT_EQ(text_of(entry.path()).find(title + "RAW"), std::string::npos) << "the title ran into the data type";
    }

    qv::winfunc::ScreenPrintRecord screen;
    std::memset(&screen, ' ', sizeof screen);
    screen.printer.set("qvtest");
    screen.window.set(0);
    screen.area.set("H");
    call(1015, &screen, settings);
    ASSERT_EQ(rc(), 1) << message();
    EXPECT_EQ(job_titled("Tavolin Screen Print").substr(0, 5), "%PDF-");
}

}  // namespace
}  // namespace qvtest
