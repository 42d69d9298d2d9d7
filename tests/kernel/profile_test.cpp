// Profile (INI) files: the reader and writer with the Windows rules, and the
// profile wrappers (forms of the string writer, composed trace lines).
#include "kernel_fixture.h"

#include "qvplat/home.h"
#include "qvplat/last_error.h"
#include "qvplat/profile.h"
#include "runtime/syscall/profile.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace qvtest {
namespace {

using namespace win;

// Exercises INI reads and writes at two levels: the Windows-style functions called directly, and
// the QX_ entry wrappers, which take fixed-size fields and leave a result code, a captured error
// and trace lines. A typical test lays down a file with known bytes, makes its calls and compares
// the whole file afterwards, so line endings, order and comment lines count as much as values. The
// helpers work on app.ini in the test's home folder, while a bare file name given to the functions
// or wrappers lands in the Windows directory instead.
class ProfileTest : public KernelTest {
protected:
    std::string ini() { return (home_.path() / "app.ini").string(); }
    // The string is built from the returned count, not from the terminator, so a count that
    // disagrees with the text fails the comparison. An empty file argument means ini(), and values
    // beyond 255 characters would be cut by the buffer.
    std::string get(const char* section, const char* key, const char* def = "dflt", const std::string& file = "") {
        char buffer[256];
        std::string f = file.empty() ? ini() : file;
        DWORD n = GetPrivateProfileStringA(section, key, def, buffer, sizeof buffer, f.c_str());
        return std::string(buffer, n);
    }
};

TEST_F(ProfileTest, ReadsWithTheWindowsRules) {
    write_file(ini(),
               "; comment\r\n"
               "[Main]\r\n"
               "  Name = Ledger  \r\n"
               "Quoted=\"  padded  \"\r\n"
               "Count=-42xyz\r\n"
               "Empty=\r\n"
               "[ other ]\r\n"
               "Name=second\r\n"
               "[MAIN]\r\n"
               "Name=ignored, the first section counts\r\n");
    EXPECT_EQ(get("main", "NAME"), "Ledger");
    // Quotes are stripped but the blanks inside them stay, whereas the unquoted Name above loses
    // its blanks on both sides.
    EXPECT_EQ(get("Main", "Quoted"), "  padded  ");
    // A key that is present without a value gives an empty string, not the default "dflt".
    EXPECT_EQ(get("Main", "Empty"), "");
    // Blanks inside the brackets do not belong to the name, so "[ other ]" is found as "Other".
    EXPECT_EQ(get("Other", "Name"), "second");
    EXPECT_EQ(get("Main", "Missing", "def   "), "def") << "trailing blanks of the default go";
    EXPECT_EQ(get("Nope", "Name", nullptr), "");
    EXPECT_EQ(get("Main", "Name", "d", (home_.path() / "missing.ini").string()), "d");
    // Parsing stops at the first character that is no digit, so "-42xyz" gives -42. The result
    // needs the cast to compare as a signed number.
    EXPECT_EQ(static_cast<int32_t>(GetPrivateProfileIntA("Main", "Count", 7, ini().c_str())), -42);
    // An empty value counts as 0; the default 7 is for a key that does not exist, as the next
    // check shows.
    EXPECT_EQ(GetPrivateProfileIntA("Main", "Empty", 7, ini().c_str()), 0u);
    EXPECT_EQ(GetPrivateProfileIntA("Main", "None", 7, ini().c_str()), 7u);

    // Lists of sections and keys, and a cut value.
    char list[64];
    DWORD n = GetPrivateProfileStringA(nullptr, nullptr, "", list, sizeof list, ini().c_str());
    // The count takes in the null after each name but not the extra null ending the list: 5 + 6 +
    // 5 = 16. The second "[MAIN]" is listed although lookups stop at the first. The explicit
    // length keeps std::string from ending at the first null.
    EXPECT_EQ(std::string(list, n), std::string("Main\0other\0MAIN\0", 16));
    n = GetPrivateProfileStringA("Main", nullptr, "", list, sizeof list, ini().c_str());
    // Keys come in file order, without the comment line: 5 + 7 + 6 + 6 = 24 bytes.
    EXPECT_EQ(std::string(list, n), std::string("Name\0Quoted\0Count\0Empty\0", 24));
    char small[4];
    // Four bytes hold three characters and the terminator, and the returned count is that of the
    // characters copied.
    EXPECT_EQ(GetPrivateProfileStringA("Main", "Name", "", small, sizeof small, ini().c_str()), 3u);
    EXPECT_STREQ(small, "Led");
}

// Section and key names compare without case beyond ASCII too, as the
// Windows functions compare them; a write finds the entry it replaces.
TEST_F(ProfileTest, NamesMatchWithoutCaseBeyondAscii) {
    write_file(ini(), "[Param\xC3\xA8tres]\r\nCl\xC3\xA9=valeur\r\n");
    EXPECT_EQ(get("PARAM\xC3\x88TRES", "CL\xC3\x89"), "valeur");
    // Folding case does not drop accents: a plain "e" is a different name.
    EXPECT_EQ(get("Param\xC3\xA8tres", "Cle"), "dflt");
    ASSERT_TRUE(WritePrivateProfileStringA("PARAM\xC3\x88TRES", "CL\xC3\x89", "neu", ini().c_str()));
    // Only the value changes. The file keeps its own spelling of both names, and no second section
    // appears for the upper-case one.
    EXPECT_EQ(read_file(ini()), "[Param\xC3\xA8tres]\r\nCl\xC3\xA9=neu\r\n");
}

// A file saved with the UTF-8 byte order mark (as Windows editors write
// UTF-8) has its first section like any other; a write keeps the mark.
TEST_F(ProfileTest, AByteOrderMarkIsNoPartOfTheFirstSection) {
    write_file(ini(), "\xEF\xBB\xBF[Colours]\r\nBack=Blue\r\n");
    EXPECT_EQ(get("Colours", "Back"), "Blue");
    char list[32];
    DWORD n = GetPrivateProfileStringA(nullptr, nullptr, "", list, sizeof list, ini().c_str());
    // Seven letters and a null make 8; the mark's three bytes would show up here if they were
    // taken into the name.
    EXPECT_EQ(std::string(list, n), std::string("Colours\0", 8));
    ASSERT_TRUE(WritePrivateProfileStringA("Colours", "Fore", "Red", ini().c_str()));
    EXPECT_EQ(read_file(ini()), "\xEF\xBB\xBF[Colours]\r\nBack=Blue\r\nFore=Red\r\n");
}

// A file reached through a symbolic link is written where the link points:
// the link stays a link, and the file it names gets the entry.
TEST_F(ProfileTest, AWriteThroughALinkChangesTheFileItNames) {
    const std::string target = (home_.path() / "shared.ini").string();
    const std::string link = (home_.path() / "linked.ini").string();
    write_file(target, "[S]\nk=old\n");
    ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
    ASSERT_TRUE(WritePrivateProfileStringA("S", "k", "new", link.c_str()));
    struct stat st {};
    // lstat looks at the link itself, where stat would follow it to the target. A writer that
    // renamed a new file over the path would leave a regular file here.
    ASSERT_EQ(::lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(read_file(target), "[S]\nk=new\n");
}

TEST_F(ProfileTest, WritesKeepOtherLinesAndFollowTheDeleteRules) {
    write_file(ini(), "[A]\r\nk1=v1\r\n; keep me\r\n\r\n[B]\r\nk=v\r\n");
    EXPECT_TRUE(WritePrivateProfileStringA("A", "k2", "v2", ini().c_str()));
    EXPECT_TRUE(WritePrivateProfileStringA("a", "K1", "new", ini().c_str()));
    EXPECT_TRUE(WritePrivateProfileStringA("C", "x", "1", ini().c_str()));
    // A new key goes after the last non-blank line of its section, so k2 follows the comment but
    // precedes the blank line. The existing k1 is replaced in place, and the new section goes to
    // the end.
    EXPECT_EQ(read_file(ini()), "[A]\r\nk1=new\r\n; keep me\r\nk2=v2\r\n\r\n[B]\r\nk=v\r\n[C]\r\nx=1\r\n");
    EXPECT_TRUE(WritePrivateProfileStringA("A", "k2", nullptr, ini().c_str()));
    EXPECT_TRUE(WritePrivateProfileStringA("B", nullptr, nullptr, ini().c_str()));
    // A null value removes the key and a null key removes the section. The blank line before "[B]"
    // belongs to A, so it survives the removal of B.
    EXPECT_EQ(read_file(ini()), "[A]\r\nk1=new\r\n; keep me\r\n\r\n[C]\r\nx=1\r\n");
    // The literal's own terminator supplies the second null that ends the list.
    const char section[] = "p=1\0q=2\0";
    EXPECT_TRUE(WritePrivateProfileSectionA("A", section, ini().c_str()));
    // All old keys of the section give way to the new ones, while its comment and blank line stay.
    EXPECT_EQ(read_file(ini()), "[A]\r\n; keep me\r\np=1\r\nq=2\r\n\r\n[C]\r\nx=1\r\n");
    // A bare name lives in the Windows directory; a missing folder fails.
    EXPECT_TRUE(WritePrivateProfileStringA("S", "k", "v", "bare.ini"));
    // A file created by the write gets plain newlines, whereas the CRLF file above kept its own
    // endings.
    EXPECT_EQ(read_file(qvplat::windows_dir() / "bare.ini"), "[S]\nk=v\n");
    SetLastError(0);
    EXPECT_FALSE(WritePrivateProfileStringA("S", "k", "v", (home_.path() / "no/such/dir.ini").c_str()));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
}

// A write changes one entry of a shared file, so reading, changing and storing must exclude other
// processes as one step, or a child would put back a file lacking another's key. The 4 children
// write 25 keys each, 100 in all, and the child number in the key keeps them apart.
TEST_F(ProfileTest, ConcurrentWritersOfSeveralProcessesLoseNothing) {
    constexpr int kChildren = 4, kKeys = 25;
    std::vector<pid_t> children;
    for (int child = 0; child < kChildren; ++child) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            int failures = 0;
            for (int i = 0; i < kKeys; ++i) {
                std::string key = "c" + std::to_string(child) + "k" + std::to_string(i);
                failures += !WritePrivateProfileStringA("S", key.c_str(), key.c_str(), ini().c_str());
            }
            // The child reports through its exit status, because a failed expectation in its
            // memory would never reach the parent. _exit also skips the exit handlers and the
            // flushing of buffers inherited from the parent.
            _exit(failures ? 1 : 0);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    for (int child = 0; child < kChildren; ++child)
        for (int i = 0; i < kKeys; ++i) {
            std::string key = "c" + std::to_string(child) + "k" + std::to_string(i);
            EXPECT_EQ(get("S", key.c_str()), key);
        }
}

TEST_F(ProfileTest, StringWriterWrapperChoosesItsFormAndTracesComposedLines) {
    trace_on();
    Field<1024> file("app.ini"), section("Main"), key("Name"), empty("");
    Field<32767> value("Ledger"), blanks("   ");
    int32_t rc = -1;
    qv::entry::QX_WRITEPRIVATEPROFILESTRING(&record_, section, key, value, file, &rc);
    EXPECT_EQ(rc, 1);
    Field<1024> other("Other");
    // A value of blanks alone is stored as it is; it is not taken for the empty value that deletes
    // a key further down.
    qv::entry::QX_WRITEPRIVATEPROFILESTRING(&record_, section, other, blanks, file, &rc);
    Field<32767> out("");
    int32_t size = 100;
    Field<1024> none("none");
    qv::entry::QX_GETPRIVATEPROFILESTRING(&record_, section, key, none, out, &size, file, &rc);
    EXPECT_EQ(out.str(), "Ledger");
    EXPECT_EQ(rc, 6);
    // An empty value removes the key, an empty key the whole section.
    qv::entry::QX_WRITEPRIVATEPROFILESTRING(&record_, section, key, empty, file, &rc);
    qv::entry::QX_GETPRIVATEPROFILESTRING(&record_, section, key, none, out, &size, file, &rc);
    EXPECT_EQ(out.str(), "none");
    // The bare name went to the Windows directory here too. Name is gone, and Other still has its
    // three blanks.
    EXPECT_EQ(read_file(qvplat::windows_dir() / "app.ini"), "[Main]\nOther=   \n");
    qv::entry::QX_WRITEPRIVATEPROFILESTRING(&record_, section, empty, value, file, &rc);
    EXPECT_EQ(read_file(qvplat::windows_dir() / "app.ini"), "");
    int32_t deflt = 9;
    // The section no longer exists, so the default 9 comes back, and the trace shows it with a
    // sign and nine digits.
    qv::entry::QX_GETPRIVATEPROFILEINT(&record_, section, key, &deflt, file, &rc);
    EXPECT_EQ(rc, 9);

    std::string log = event_log();
    EXPECT_NE(log.find("WritePrivateProfileString app.ini [Main] Name=Ledger"), std::string::npos);
    EXPECT_NE(log.find("GetPrivateProfileString app.ini [Main] Name=Ledger"), std::string::npos);
    EXPECT_NE(log.find("GetPrivateProfileInt app.ini [Main] Name=+000000009"), std::string::npos);
}

TEST_F(ProfileTest, SectionWriterCapturesItsFailureAtEveryLevel) {
    Field<1024> section("S"), file((home_.path() / "missing/dir.ini").string());
    // The rest of the array is zero-filled, which gives the list its closing double null.
    char data[32767] = "a=1\0b=2";
    int32_t rc = -1;
    qv::entry::QX_WRITEPRIVATEPROFILESECTION(&record_, section, data, file, &rc);
    EXPECT_EQ(rc, 0);
    // Tracing was never switched on in this test, yet the failure is captured.
    EXPECT_EQ(last_error(), static_cast<int32_t>(ERROR_PATH_NOT_FOUND));
    Field<1024> good((home_.path() / "ok.ini").string());
    qv::entry::QX_WRITEPRIVATEPROFILESECTION(&record_, section, data, good, &rc);
    EXPECT_EQ(rc, 1);
    EXPECT_EQ(read_file(home_.path() / "ok.ini"), "[S]\na=1\nb=2\n");
}

}  // namespace
}  // namespace qvtest
