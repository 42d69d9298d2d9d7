// Files, directories and paths: the path policy, the platform functions on
// real files, and the file wrappers (name scan, captures, bounded items).
#include "kernel_fixture.h"

#include "qvplat/files.h"
#include "qvplat/home.h"
#include "qvplat/last_error.h"
#include "qvplat/paths.h"
#include "runtime/syscall/files.h"

#include <filesystem>
#include <unistd.h>

namespace qvtest {
namespace {

using namespace win;

class FilesTest : public KernelTest {};

TEST_F(FilesTest, PathPolicyMapsBackslashesAndDrives) {
    setenv("QV_DRIVE_D", "/data/", 1);
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"dir\\file.txt", "dir/file.txt"},
        {"C:\\apps\\x.ini", "/apps/x.ini"},
        {"c:x.ini", "/x.ini"},
        {"d:\\cust\\a.dat", "/data/cust/a.dat"},
        {"/already/linux", "/already/linux"},
        // The last name's trailing blanks and dots go, as Windows drops them:
        // a blank-padded name names the file without its padding.
        {"data\\report \xC3\xA9.dat       ", "data/report \xC3\xA9.dat"},
        {"a.txt. . ", "a.txt"},
        {"dir \\x", "dir /x"},
        {"dir\\", "dir/"},
        {"..", ".."},
        // A name of blanks alone names no file: the path is its folder.
        {"   ", ""},
        {"dir\\   ", "dir/"},
        {"C:   ", "/"},
    };
    for (const Case& c : cases) EXPECT_EQ(qvplat::native_path(c.in), c.out) << c.in;
    unsetenv("QV_DRIVE_D");
    // A Linux file whose name ends in a blank is still reached by that name.
    const std::string trailing = (home_.path() / "trail ").string();
    write_file(trailing, "x");
    EXPECT_EQ(qvplat::native_path(trailing), trailing);
    EXPECT_TRUE(qvplat::is_bare_file_name("app.ini"));
    EXPECT_FALSE(qvplat::is_bare_file_name("sub\\app.ini"));
    EXPECT_FALSE(qvplat::is_bare_file_name("C:app.ini"));
}

TEST_F(FilesTest, PlatformFileFunctionsOnRealFiles) {
    std::string a = (home_.path() / "a.txt").string(), b = (home_.path() / "b.txt").string();
    HANDLE h = CreateFileA(a.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, 0);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD n = 0;
    ASSERT_TRUE(WriteFile(h, "hello world", 11, &n, nullptr));
    EXPECT_EQ(n, 11u);
    char back[4];
    EXPECT_FALSE(ReadFile(h, back, sizeof back, &n, nullptr)) << "opened for writing only";
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_EQ(n, 0u);
    FILETIME when{};
    when.low.set(0);
    when.high.set(0);
    SYSTEMTIME st{};
    st.year.set(2020), st.month.set(2), st.day.set(29), st.hour.set(12);
    ASSERT_TRUE(SystemTimeToFileTime(&st, &when));
    EXPECT_EQ((uint64_t{when.high.get()} << 32 | when.low.get()), 132274512000000000ULL);
    ASSERT_TRUE(SetFileTime(h, nullptr, nullptr, &when));
    FILETIME written{};
    ASSERT_TRUE(GetFileTime(h, nullptr, nullptr, &written));
    EXPECT_EQ(written.low.get(), when.low.get());
    ASSERT_TRUE(CloseHandle(h));
    EXPECT_FALSE(CloseHandle(h));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);

    EXPECT_EQ(CreateFileA(a.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, 0), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_FILE_EXISTS);
    EXPECT_EQ(CreateFileA((home_.path() / "none").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, 0),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(CreateFileA((home_.path() / "no\\dir\\x").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, 0),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);

    ASSERT_TRUE(CopyFileA(a.c_str(), b.c_str(), 1));
    EXPECT_FALSE(CopyFileA(a.c_str(), b.c_str(), 1));
    EXPECT_EQ(GetLastError(), ERROR_FILE_EXISTS);
    // A copy onto the file itself, by another spelling of its name, is
    // refused and leaves it whole.
    const std::string a_again = (home_.path() / "." / "a.txt").string();
    EXPECT_FALSE(CopyFileA(a.c_str(), a_again.c_str(), 0));
    EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
    EXPECT_EQ(read_file(a), "hello world");
    EXPECT_FALSE(MoveFileA(a.c_str(), b.c_str())) << "a move never replaces";
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    std::string c = (home_.path() / "c.txt").string();
    ASSERT_TRUE(MoveFileA(a.c_str(), c.c_str()));
    EXPECT_EQ(read_file(c), "hello world");
    HANDLE reading = CreateFileA(c.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, 0);
    ASSERT_NE(reading, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(WriteFile(reading, "x", 1, &n, nullptr)) << "opened for reading only";
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_TRUE(CloseHandle(reading));
    // A copy onto its own source (named the same or another way) fails as a
    // sharing violation and leaves the file whole.
    for (const std::string& same : {c, (home_.path() / "." / "c.txt").string(), c + "   "}) {
        EXPECT_FALSE(CopyFileA(c.c_str(), same.c_str(), 0)) << same;
        EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION) << same;
        EXPECT_EQ(read_file(c), "hello world") << same;
    }
    // A target of blanks names no file: the move and the copy fail, and the
    // file keeps its name (no file called " " takes it over).
    for (const char* blanks : {" ", "    "}) {
        const std::string target = (home_.path() / blanks).string();
        EXPECT_FALSE(MoveFileA(c.c_str(), target.c_str())) << "[" << blanks << "]";
        EXPECT_FALSE(CopyFileA(c.c_str(), target.c_str(), 0)) << "[" << blanks << "]";
        EXPECT_EQ(read_file(c), "hello world");
        EXPECT_FALSE(std::filesystem::exists(target));
    }

    WIN32_FIND_DATAA found{};
    HANDLE find = FindFirstFileA((home_.path() / "*.TXT").c_str(), &found);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    EXPECT_EQ(std::string(found.file_name.bytes), "b.txt");
    EXPECT_EQ(found.size_low.get(), 11u);
    ASSERT_TRUE(FindNextFileA(find, &found));
    EXPECT_EQ(std::string(found.file_name.bytes), "c.txt");
    EXPECT_FALSE(FindNextFileA(find, &found));
    EXPECT_EQ(GetLastError(), ERROR_NO_MORE_FILES);
    EXPECT_TRUE(FindClose(find));

    std::string dir = (home_.path() / "sub").string();
    EXPECT_TRUE(CreateDirectoryA(dir.c_str(), nullptr));
    EXPECT_FALSE(CreateDirectoryA(dir.c_str(), nullptr));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_FALSE(DeleteFileA(dir.c_str()));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_TRUE(DeleteFileA(c.c_str()));
    EXPECT_FALSE(DeleteFileA(c.c_str()));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

// A search names files as Windows does: only "*" and "?" are wildcards
// ("[" and "]" are parts of names), "?" stands for one character, UTF-8 or
// not, and case is ignored beyond ASCII too.
TEST_F(FilesTest, FindFirstFileMatchesWindowsWildcardsOnly) {
    for (const char* name : {"help [1].hlp", "h1.hlp", "\xC3\xA9t\xC3\xA9 \xE5\x90\x8D.txt", "README"})
        write_file(home_.path() / name, "x");
    struct Case {
        const char* pattern;
        const char* found;  // nullptr: no match
    } cases[] = {
        {"help [1].hlp", "help [1].hlp"},
        {"HELP [1].HLP", "help [1].hlp"},
        {"h[1].hlp", nullptr},
        {"\xC3\x89T\xC3\x89 \xE5\x90\x8D.TXT", "\xC3\xA9t\xC3\xA9 \xE5\x90\x8D.txt"},
        {"?t? ?.txt", "\xC3\xA9t\xC3\xA9 \xE5\x90\x8D.txt"},
        {"*\xE5\x90\x8D*", "\xC3\xA9t\xC3\xA9 \xE5\x90\x8D.txt"},
        {"h?.hlp", "h1.hlp"},
        // A name without an extension as the DOS rules have it: ".*" at the
        // end also matches no extension at all (so "*.*" is every file), and
        // a final "." matches only a name without one.
        {"READ*.*", "README"},
        {"readme.*", "README"},
        {"READ*.", "README"},
        {"h1.", nullptr},
    };
    for (const Case& c : cases) {
        WIN32_FIND_DATAA found{};
        HANDLE find = FindFirstFileA((home_.path() / c.pattern).c_str(), &found);
        if (!c.found) {
            EXPECT_EQ(find, INVALID_HANDLE_VALUE) << c.pattern;
            continue;
        }
        ASSERT_NE(find, INVALID_HANDLE_VALUE) << c.pattern;
        EXPECT_EQ(std::string(found.file_name.bytes), c.found) << c.pattern;
        FindClose(find);
    }
}

TEST_F(FilesTest, FullPathNameResolvesNamesAndReportsTheSizeNeeded) {
    char buffer[512];
    char* part = nullptr;
    DWORD n = GetFullPathNameA("/x/./y/../z.txt", sizeof buffer, buffer, &part);
    EXPECT_EQ(std::string(buffer, n), "/x/z.txt");
    EXPECT_STREQ(part, "z.txt");
    part = nullptr;
    GetFullPathNameA("C:\\dir\\", sizeof buffer, buffer, &part);
    EXPECT_STREQ(buffer, "/dir/");
    EXPECT_EQ(part, nullptr);
    EXPECT_EQ(GetFullPathNameA("/abc/def", 4, buffer, &part), 9u);
    EXPECT_EQ(GetFullPathNameA("   ", sizeof buffer, buffer, &part), 0u) << "a name of blanks names nothing";
    EXPECT_EQ(GetLastError(), ERROR_INVALID_NAME);
}

TEST_F(FilesTest, WrappersEndNamesInTheFieldAndCaptureFailures) {
    struct Cwd {
        std::filesystem::path saved = std::filesystem::current_path();
        ~Cwd() { std::filesystem::current_path(saved); }
    } cwd;
    std::filesystem::current_path(home_.path());
    write_file(home_.path() / "doomed.t", "x");
    // An eight-character name followed by blanks: NULs in 9..255, blanks after.
    Field<1024> name("doomed.t", ' ');
    int32_t rc = -1;
    qv::entry::QX_DELETEFILE(&record_, name, &rc);
    EXPECT_EQ(rc, 1);
    EXPECT_FALSE(std::filesystem::exists(home_.path() / "doomed.t"));
    EXPECT_EQ(name.bytes[8], '\0');
    EXPECT_EQ(name.bytes[254], '\0');
    EXPECT_EQ(name.bytes[255], ' ');

    // A name that fills all 255 characters and more, with no NUL at all:
    // passed terminated by the item's end, never read beyond it.
    Field<1024> full(std::string(1024, 'q'), 'q');
    qv::entry::QX_DELETEFILE(&record_, full, &rc);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(full.bytes[1023], 'q');

    // CreateFile failure is captured at every level; CloseHandle only when tracing.
    Field<1024> missing("missing.dat");
    int32_t access = static_cast<int32_t>(GENERIC_READ), zero = 0, open = OPEN_EXISTING, handle = 0;
    qv::entry::QX_CREATEFILE(&record_, missing, &access, &zero, nullptr, &open, &zero, &zero, &handle);
    EXPECT_EQ(handle, -1);
    EXPECT_EQ(last_error(), 2);
    int32_t bogus = 0x1000;
    qv::entry::QX_CLOSEHANDLE(&record_, &bogus, &rc);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(last_error(), 2) << "a failed close is not captured while not tracing";

    // Read through the wrappers, then a directory that exists (183, no capture).
    write_file(home_.path() / "data.txt", "0123456789");
    Field<1024> data_name("data.txt");
    qv::entry::QX_CREATEFILE(&record_, data_name, &access, &zero, nullptr, &open, &zero, &zero, &handle);
    ASSERT_GT(handle, 0);
    char buffer[32767] = {};
    int32_t want = 100, got = 0;
    qv::entry::QX_READFILE(&record_, &handle, buffer, &want, &got, nullptr, &rc);
    EXPECT_EQ(got, 10);
    EXPECT_STREQ(buffer, "0123456789");
    qv::entry::QX_CLOSEHANDLE(&record_, &handle, &rc);
    EXPECT_EQ(rc, 1);

    Field<32767> dir(home_.path().string());
    int32_t error = -1;
    qv::entry::QK_CREATEDIRECTORYERR(dir, nullptr, &rc, &error);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(error, 183);
    EXPECT_EQ(last_error(), 2) << "QK_CREATEDIRECTORYERR keeps no error";
}

TEST_F(FilesTest, GetFullPathNameWrapperFillsTheFilePartOrSaysTooShort) {
    trace_on();
    Field<1024> name("/tmp/some/file.dat"), part("unchanged");
    Field<32767> buffer("");
    int32_t length = 100, rc = 0;
    qv::entry::QX_GETFULLPATHNAME(&record_, name, &length, buffer, part, &rc);
    EXPECT_EQ(rc, 18);
    EXPECT_EQ(buffer.str(), "/tmp/some/file.dat");
    EXPECT_EQ(part.str(), "file.dat");
    Field<1024> part2("unchanged");
    length = 5;
    qv::entry::QX_GETFULLPATHNAME(&record_, name, &length, buffer, part2, &rc);
    EXPECT_EQ(rc, 19);
    EXPECT_EQ(part2.str(), "unchanged");
    EXPECT_NE(event_log().find(">GetFullPathName   (BufSizeNeeded) Path buffer supplied is too short!"),
              std::string::npos);

    Field<1024> from("one.txt"), to("two.txt");
    int32_t fail_if = 0;
    qv::entry::QX_COPYFILE(&record_, from, to, &fail_if, &rc);
    EXPECT_NE(event_log().find("CopyFile one.txt to two.txt"), std::string::npos);
}

}  // namespace
}  // namespace qvtest
