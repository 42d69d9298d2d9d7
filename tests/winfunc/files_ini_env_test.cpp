// Files, INI files, the environment and system information through the
// service: directories made with their parents, copies in each session role,
// the INI functions' outcomes, environment variables and name buffers.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/winfunc/function_records.h"
#include "tests/remote/remote_support.h"
#include "tests/winfunc/winfunc_fixture.h"

namespace qvtest {
namespace {

namespace fs = std::filesystem;

class FilesTest : public WinfuncTest {
protected:
    std::string read(const fs::path& p) {
        std::ifstream in(p);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(FilesTest, CreateDirectoryWithItsParents) {
    fs::create_directories(home() / "data");
    struct Case {
        std::string path;
        int32_t rc;
    } cases[] = {
        {(home() / "data/new/deep/").string(), 100},
        {(home() / "data/new/deep").string(), 100},       // exists
        {(home() / "data\\win\\style").string(), 100},    // backslashes too
        {"/proc/no/such/place", 0},
    };
    for (const Case& c : cases) {
        char path[1024];
        put(path, c.path);
        call(4, path);
        EXPECT_EQ(rc(), c.rc) << c.path;
    }
    EXPECT_TRUE(fs::is_directory(home() / "data/new/deep"));
    EXPECT_NE(block_.status.get(), 0) << "the failure's error code";
    // A path longer than 255 characters works on its first 255.
    std::string longer = (home() / "l").string() + "/" + std::string(300, 'x');
    char path[1024];
    put(path, longer);
    call(4, path);
    EXPECT_EQ(rc(), 100);
    EXPECT_TRUE(fs::is_directory(longer.substr(0, 255)));
    // A character that the 255th byte cuts is left out whole: the folder is
    // named by the characters before it, never by half of one.
    std::string prefix = (home() / "u").string() + "/";
    std::string cut = prefix + std::string(254 - prefix.size(), 'y') + "\xC3\xA9" + std::string(40, 'z');
    put(path, cut);
    call(4, path);
    EXPECT_EQ(rc(), 100);
    std::vector<std::string> made;
    for (const auto& entry : fs::directory_iterator(home() / "u")) made.push_back(entry.path().string());
    EXPECT_EQ(made, std::vector<std::string>{cut.substr(0, 254)});
    // A relative path whose first folder has a one-letter name is no drive
    // letter: every folder of it is made, from the current directory.
    const fs::path before = fs::current_path();
    fs::create_directories(home() / "here");
    fs::current_path(home() / "here");
    for (const char* relative : {"q/r/s", "q\\t", "x/y"}) {
        put(path, relative);
        call(4, path);
        EXPECT_EQ(rc(), 100) << relative;
    }
    fs::current_path(before);
    for (const char* made : {"q/r/s", "q/t", "x/y"}) EXPECT_TRUE(fs::is_directory(home() / "here" / made)) << made;
}

TEST_F(FilesTest, CopyFileHereAndInTheRoles) {
    std::ofstream(home() / "a.txt") << "alpha";
    char source[1024], target[1024];
    int32_t fail_if_exists = 1;
    put(source, (home() / "a.txt").string());
    put(target, (home() / "b.txt").string());
    call(3, source, target, &fail_if_exists);
    EXPECT_EQ(rc(), 1);
    EXPECT_EQ(read(home() / "b.txt"), "alpha");
    call(3, source, target, &fail_if_exists);
    EXPECT_EQ(rc(), 0) << "the target exists";
    EXPECT_NE(block_.status.get(), 0);
    EXPECT_FALSE(message().empty());
    // 1012 locally copies; on the display side it does nothing.
    put(target, (home() / "c.txt").string());
    call(1012, source, target, &fail_if_exists);
    EXPECT_EQ(rc(), 1);
    EXPECT_TRUE(fs::exists(home() / "c.txt"));
    hand_over('C');
    setenv("QVWAPI_REMOTE_FUNCTIONS", "1012", 1);
    put(target, (home() / "d.txt").string());
    call(1012, source, target, &fail_if_exists);
    EXPECT_EQ(rc(), 1);
    EXPECT_FALSE(fs::exists(home() / "d.txt"));
}

// On the display side, functions 3 and 1014 fetch their file from the
// application side (the transport's test peer serves the files it offers);
// function 3 deletes the fetched copy after the copy.
TEST_F(FilesTest, DisplaySideFetchesTheSourceFirst) {
    fs::path served = home() / "app side" / "report.txt";
    fs::create_directories(served.parent_path());
    std::ofstream(served) << "from the application side";
    setenv("QVWAPI_REMOTE_FUNCTIONS", "3 1014", 1);
    DisplayPeer peer((home() / "peer-cache").string(), false);
    peer.offered().add(served.string());
    peer.start();
    Nio nio;
    ASSERT_EQ(nio.connect(peer.port()), 0) << nio.message();
    global_.request_block.set(&nio.b);
    hand_over('C');
    char source[1024], target[1024];
    int32_t fail_if_exists = 0;
    put(source, served.string());
    put(target, (home() / "copied.txt").string());
    call(3, source, target, &fail_if_exists);
    EXPECT_EQ(rc(), 1) << message();
    EXPECT_EQ(read(home() / "copied.txt"), "from the application side");
    size_t cached = 0;
    for (const auto& entry : fs::recursive_directory_iterator(home()))
        if (entry.is_regular_file() && entry.path().filename() == "report.txt") ++cached;
    EXPECT_EQ(cached, 1u) << "only the served file; the fetched copy is gone";
    // 1014 prints a file of the application side after fetching it.
    qv::winfunc::RawPrintRecord raw;
    std::memset(&raw, ' ', sizeof raw);
    raw.printer.set("QV PDF Printer");
    raw.owner.set(0);
    raw.file_name.set(served.string());
    raw.prefix.fill('\0');
    raw.suffix.fill('\0');
    unsigned char settings[156] = {};
    call(1014, &raw, settings);
    EXPECT_EQ(rc(), 1) << message();
    std::string job;
    for (const auto& entry : fs::directory_iterator(home() / "spool"))
        if (entry.path().extension() == ".prn") job = read(entry.path());
    EXPECT_EQ(job, "from the application side");
    // A file the application side did not offer is not served: nothing copied.
    put(source, (home() / "secret.txt").string());
    std::ofstream(home() / "secret.txt") << "secret";
    put(target, (home() / "stolen.txt").string());
    call(3, source, target, &fail_if_exists);
    EXPECT_EQ(rc(), 0);
    EXPECT_FALSE(fs::exists(home() / "stolen.txt"));
    nio.send("BY");
    nio.call(qv::remote::kShutdown);
    peer.join();
    EXPECT_GE(peer.records_served(), 2);
}

class IniTest : public WinfuncTest {
protected:
    void SetUp() override {
        WinfuncTest::SetUp();
        std::memset(&request_, ' ', sizeof request_);
        request_.returned_length.set(-1);
        put(file_, (home() / "app.ini").string());
    }
    void ask(int16_t code, std::string_view section, std::string_view key, std::string_view value) {
        request_.section.set(section);
        request_.key.set(key);
        request_.value.set(value);
        call(code, &request_, file_);
    }
    qv::winfunc::IniRequest request_;
    char file_[1023];
};

TEST_F(IniTest, WriteThenRead) {
    ask(6, "Colours", "Back", "Blue sky");
    EXPECT_EQ(rc(), 1);
    ask(5, "Colours", "Back", "none");
    EXPECT_EQ(rc(), 1);
    EXPECT_EQ(request_.returned_length.get(), 8);
    EXPECT_EQ(request_.value.view().substr(0, 9), "Blue sky ");
    // A missing key returns the default; a blank default is one space.
    ask(5, "Colours", "Fore", "abc");
    EXPECT_EQ(request_.returned_length.get(), 3);
    EXPECT_EQ(request_.value.view().substr(0, 4), "abc ");
    // A blank default is passed as one space, which the profile reader drops
    // as it drops every default's trailing blanks: nothing is read.
    ask(5, "Colours", "Fore", "");
    EXPECT_EQ(request_.returned_length.get(), 0);
    // A blank key writes under a key of one space.
    ask(6, "Colours", "", "spaced");
    ask(5, "Colours", " ", "");
    EXPECT_EQ(request_.value.view().substr(0, 7), "spaced ");
}

TEST_F(IniTest, WriteSectionReplacesAndDeletes) {
    ask(6, "S", "old", "1");
    ask(7, "S", "", std::string("a=1\0b=2\0\0", 9));
    EXPECT_EQ(rc(), 1);
    ask(5, "S", "old", "gone");
    EXPECT_EQ(request_.value.view().substr(0, 5), "gone ");
    ask(5, "S", "b", "");
    EXPECT_EQ(request_.value.view().substr(0, 2), "2 ");
    ask(7, "S", "", std::string(4, '\0'));
    ask(5, "S", "a", "none");
    EXPECT_EQ(request_.value.view().substr(0, 5), "none ");
}

TEST_F(IniTest, MissingFileName) {
    for (int16_t code : {5, 6, 7}) {
        std::memset(file_, code == 5 ? '\0' : ' ', sizeof file_);
        ask(code, "S", "k", "v");
        EXPECT_EQ(rc(), 0);
        EXPECT_EQ(request_.returned_length.get(), 0);
        const char* prefix = code == 5 ? "GetPrivateProfileString: "
                             : code == 6 ? "WritePrivateProfileString: "
                                         : "WritePrivateProfileSection: ";
        EXPECT_EQ(message(), std::string(prefix) + "INI-FILE-FILENAME is missing or invalid.");
    }
}

TEST_F(WinfuncTest, EnvironmentVariables) {
    char name[512], value[64];
    int32_t length = 20;
    put(name, "QVWAPI_TEST_VAR");
    put(value, "hello world");
    call(138, &length, name, value);
    EXPECT_EQ(rc(), 1);
    EXPECT_EQ(std::string(value, 12), std::string("hello world") + '\0') << "trailing blanks become NULs";
    EXPECT_STREQ(std::getenv("QVWAPI_TEST_VAR"), "hello world");
    char buffer[64] = {};
    int32_t size = sizeof buffer;
    call(137, &size, name, buffer);
    EXPECT_EQ(rc(), 11);
    EXPECT_STREQ(buffer, "hello world");
    put(value, "");
    call(138, &length, name, value);
    EXPECT_EQ(rc(), 1);
    ASSERT_NE(std::getenv("QVWAPI_TEST_VAR"), nullptr) << "an empty value, not removed";
    EXPECT_STREQ(std::getenv("QVWAPI_TEST_VAR"), "");
    put(name, "QVWAPI_NOT_SET_ANYWHERE");
    call(137, &size, name, buffer);
    EXPECT_EQ(rc(), 0);
    unsetenv("QVWAPI_TEST_VAR");
}

TEST_F(WinfuncTest, SystemInformation) {
    char directory[1024] = {};
    int32_t size = 1024, length = 0;
    call(67, directory, &size, &length);
    EXPECT_EQ(rc(), length);
    EXPECT_GT(length, 0);
    size = 5;
    call(67, directory, &size, &length);
    EXPECT_EQ(rc(), 0);
    EXPECT_GT(length, 5);
    EXPECT_EQ(std::string(block_.message.view().substr(0, 42)), std::string("Directory is larger than buffer provided.") + '\0');
    char computer[32] = {}, user[260] = {};
    call(139, computer);
    EXPECT_NE(rc(), 0);
    EXPECT_NE(computer[0], '\0');
    call(140, user);
    EXPECT_NE(rc(), 0);
    unsigned char version[148] = {};
    call(58, version);
    EXPECT_NE(rc(), 0);
    EXPECT_EQ(version[0], 148);
    char folder[1024] = {};
    int32_t csidl = 0x001a;  // application data
    call(126, folder, &csidl);
    EXPECT_EQ(rc(), 1);
    EXPECT_EQ(block_.status.get(), 0);
    EXPECT_EQ(message(), "Operation completed ok");
}

}  // namespace
}  // namespace qvtest
