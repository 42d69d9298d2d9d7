// The dialogs of the service answered by the scripted user: the file, font and
// colour dialogs, the folder browser, and shortcut files.

#include <filesystem>
#include <fstream>
#include <sstream>

#include "runtime/winfunc/function_records.h"
#include "tests/support/tempdir.h"
#include "tests/winfunc/winfunc_fixture.h"

// The file, font and colour dialogs through the service, answered by the
// scripted user: what comes back into the caller's records and a cancel.
namespace qvtest {
namespace {

namespace fs = std::filesystem;

// Each test queues the scripted user's replies with answer(), runs a service function by number
// through the fixture, then checks rc(), message() and the records the caller passed in. The reply
// has to be queued before the call that opens the dialog.
class DialogsTest : public WinfuncTest {
protected:
    // Appends, so several replies for one kind of dialog queue up in order. The temporary stream
    // closes at the end of the statement, which puts the line on disk before the next call runs.
    void answer(const std::string& kind, const std::string& line) {
        fs::create_directories(home() / "script");
        std::ofstream(home() / "script" / kind, std::ios::app) << line << "\n";
    }
};

TEST_F(DialogsTest, OpenFileDialogFillsTheNameAndOffsets) {
    qv::winfunc::FileDialogRecord record{};
    // The counts here include the closing NUL: 15 characters plus one, and below 3 plus one.
    std::memcpy(record.title.bytes, "Choose a ledger", 16);
    std::memcpy(record.default_extension.bytes, "dat", 4);
    record.file_buffer_size.set(200);
    record.title_buffer_size.set(100);
    record.filter_index.set(1);
    char folder[1024] = {}, filter[1024] = {}, custom[1024] = {}, file[1024] = {}, title[1024] = {};
    // The length is spelled out because a string copy would stop at the NUL after "Ledgers". The
    // 15 bytes end with the two NULs that close the filter list.
    std::memcpy(filter, "Ledgers\0*.dat\0\0", 15);
    answer("open", "/data/books/ledger.dat");
    call(53, &record, folder, filter, custom, file, title);
    EXPECT_EQ(rc(), 1) << message();
    EXPECT_STREQ(file, "/data/books/ledger.dat");
    EXPECT_STREQ(title, "ledger.dat");
    // Offsets count from 0 in the full path: "/data/books/" is 12 characters, so the name starts
    // at 12. The dot is at 18 and the extension at 19.
    EXPECT_EQ(record.file_offset.get(), 12);
    EXPECT_EQ(record.extension_offset.get(), 19);
    EXPECT_EQ(record.file_buffer_size.get(), 200) << "the record itself is kept";
    // A cancel: return code 0, the offsets still copied back.
    answer("save", "CANCEL");
    call(57, &record, folder, filter, custom, file, title);
    EXPECT_EQ(rc(), 0);
    // The record was not reset between the calls, so 12 is the first call's value surviving the
    // cancel.
    EXPECT_EQ(record.file_offset.get(), 12);
}

TEST_F(DialogsTest, FileBufferSizeBeyondTheItemIsRefused) {
    qv::winfunc::FileDialogRecord record{};
    record.file_buffer_size.set(5000);
    static char items[5][1024];
    // The first argument is item 2 in the messages, so items[3], the file name buffer, is item 6.
    // Its stated size of 1024 is what the count 5000 is checked against.
    call_sized(53, {{&record, sizeof record},
                    {items[0], 1024},
                    {items[1], 1024},
                    {items[2], 1024},
                    {items[3], 1024},
                    {items[4], 1024}});
    EXPECT_EQ(rc(), 0);
    EXPECT_EQ(message(), "FUNC-OPEN-FILE-DIALOG: the count 5000 in item 2 does not fit item 6 (1024 bytes).");
}

TEST_F(DialogsTest, FontAndColour) {
    qv::winfunc::FontDialogRecord font{};
    unsigned char logfont[60] = {};
    // The face name takes bytes 28 to 59: 5 letters and 27 blanks, with no NUL. The string
    // comparison after the call therefore also needs the service to end the new name with a NUL.
    std::memcpy(logfont + 28, "Arial", 5);
    std::memset(logfont + 33, ' ', 27);
    answer("font", "DejaVu Sans,12,bold");
    call(128, &font, logfont);
    EXPECT_EQ(rc(), 1) << message();
    // The size comes back in tenths of a point: 12 becomes 120.
    EXPECT_EQ(font.point_size.get(), 120);
    EXPECT_STREQ(reinterpret_cast<char*>(logfont + 28), "DejaVu Sans");
    qv::winfunc::ColourDialogRecord colour{};
    colour.colour.set(0x00010203);
    unsigned char custom[64] = {};
    answer("color", "#112233");
    call(129, &colour, custom);
    EXPECT_EQ(rc(), 1);
    // Red sits in the lowest byte, so #112233 (red 11, green 22, blue 33) reads as 0x00332211.
    EXPECT_EQ(colour.colour.get(), 0x00332211u);
}

}  // namespace
}  // namespace qvtest

// The folder browser (answered by the scripted user) and shortcut files
// through the service: flags, the chosen path, a cancel, and a shortcut made
// on the desktop or in a folder with its write-backs and COM outcome.
namespace qvtest {
namespace {

namespace fs = std::filesystem;

class ShellTest : public WinfuncTest {
protected:
    void answer(const std::string& line) {
        fs::create_directories(home() / "script");
        std::ofstream(home() / "script/browse", std::ios::app) << line << "\n";
    }
    std::string slurp(const fs::path& p) {
        std::ifstream in(p);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(ShellTest, BrowseForAFolder) {
    fs::create_directories(home() / "books");
    qv::winfunc::BrowseRequest request;
    // Blanks leave every switch off; the owner is a number, so it is set to zero again after the
    // fill.
    std::memset(&request, ' ', sizeof request);
    request.owner.set(0);
    char title[300] = "Where are the books?";
    char folder[1024] = {};
    answer((home() / "books").string());
    call(1010, &request, title, folder);
    EXPECT_EQ(rc(), 1) << message();
    EXPECT_EQ(std::string(folder), (home() / "books").string());
    // Everything behind the path must be NUL up to the full 1024 bytes, so no stale bytes remain
    // for the caller.
    EXPECT_EQ(std::string(folder + std::strlen(folder), 1024 - std::strlen(folder)),
              std::string(1024 - std::strlen(folder), '\0'));
    answer("CANCEL");
    call(1010, &request, title, folder);
    // A cancel still returns 1 here, unlike the file dialogs' 0; the caller recognises it by the
    // folder being all NULs.
    EXPECT_EQ(rc(), 1);
    EXPECT_EQ(std::string(folder, 1024), std::string(1024, '\0'));
    // Each switch adds its own flags; a folder in item 4 is the root, one
    // that is not there is ignored (the desktop).
    struct Case {
        // Byte offset in the request of the switch to set to 'Y'. The root goes into the folder
        // item, and the last two strings are what the journal should show.
        size_t at;
        std::string root, flags, journal_root;
    } cases[] = {
        {8, "", "0x8050", ""},
        {4, (home() / "books").string(), "0x1000", (home() / "books").string()},
        {11, (home() / "nowhere").string(), "0x0040", ""},
    };
    for (const Case& c : cases) {
        // Starts each case from a blank request; otherwise the previous case's switch would add
        // its flags too.
        std::memset(&request, ' ', sizeof request);
        request.owner.set(0);
        reinterpret_cast<char*>(&request)[c.at] = 'Y';
        std::memset(folder, 0, sizeof folder);
        std::memcpy(folder, c.root.data(), c.root.size());
        answer("CANCEL");
        call(1010, &request, title, folder);
        EXPECT_EQ(rc(), 1);
    }
    std::vector<std::string> journal = read_lines(home() / "journal" / "browse.log");
    // Two calls before the loop and three in it. Each line holds title, flags, root and answer,
    // separated by tabs, and the cases start at index 2.
    ASSERT_EQ(journal.size(), 5u);
    EXPECT_EQ(journal[0], "Where are the books?\t0x0000\t\t" + (home() / "books").string());
    for (size_t k = 0; k < std::size(cases); ++k)
        EXPECT_EQ(journal[k + 2], "Where are the books?\t" + cases[k].flags + "\t" + cases[k].journal_root + "\tCANCEL");
}

TEST_F(ShellTest, ShortcutInAFolderWithItsCorrections) {
    fs::create_directories(home() / "links");
    qv::winfunc::ShortcutRequest r;
    std::memset(&r, ' ', sizeof r);
    r.show_command.set(9);
    r.name.set("Payroll");
    // The trailing backslash tests the joining of folder and name: the link must still land
    // directly in "links".
    r.folder.set((home() / "links").string() + "\\");
    r.working_directory.set("/srv/payroll");
    r.target.set("/usr/bin/payroll");
    r.arguments.set("--month 12");
    r.icon_file.set("/usr/share/icons/payroll.png");
    r.icon_index.set(0);
    call(1013, &r);
    EXPECT_EQ(rc(), 1) << message();
    EXPECT_EQ(message(), "Operation completed ok");
    // The request is corrected in place: show command 9 and icon index 0 both come back as 1.
    EXPECT_EQ(r.show_command.get(), 1);
    EXPECT_EQ(r.icon_index.get(), 1);
    fs::path link = home() / "links" / "Payroll.desktop";
    ASSERT_TRUE(fs::exists(link)) << "one separator between folder and name";
    std::string entry = slurp(link);
    EXPECT_NE(entry.find("/usr/bin/payroll"), std::string::npos) << entry;
    EXPECT_NE(entry.find("--month 12"), std::string::npos) << entry;
    // A blank name.
    r.name.fill(' ');
    call(1013, &r);
    EXPECT_EQ(rc(), 1) << message();
    EXPECT_TRUE(fs::exists(home() / "links" / "YOU FORGOT THE NAME.desktop"));
    // A folder that is not there: the save's failure fails the call.
    r.folder.set((home() / "nowhere").string());
    call(1013, &r);
    EXPECT_EQ(rc(), 0);
    EXPECT_NE(block_.status.get(), 0);
    EXPECT_NE(message(), "Operation completed ok");
}

TEST_F(ShellTest, ShortcutOnTheDesktop) {
    // Copied into a string because the setenv below may invalidate the pointer getenv returned.
    const std::string real_home = std::getenv("HOME") ? std::getenv("HOME") : "";
    setenv("HOME", home().c_str(), 1);
    // A user's own configuration folder could name a different desktop folder, so the lookup is
    // left with the temporary HOME alone.
    unsetenv("XDG_CONFIG_HOME");
    fs::create_directories(home() / "Desktop");
    qv::winfunc::ShortcutRequest r;
    std::memset(&r, ' ', sizeof r);
    r.show_command.set(1);
    r.name.set("Ledger");
    // A folder of NULs asks for the desktop; the service writes the folder it chose back into this
    // field.
    r.folder.fill('\0');
    r.target.set("/usr/bin/ledger");
    call(1013, &r);
    EXPECT_EQ(rc(), 1) << message();
    // Cuts the field at its first NUL so that the padding does not take part in the comparison.
    std::string folder(r.folder.view().substr(0, r.folder.view().find('\0')));
    EXPECT_FALSE(folder.empty());
    EXPECT_EQ(folder, (home() / "Desktop").string());
    EXPECT_TRUE(fs::exists(home() / "Desktop" / "Ledger.desktop")) << folder;
    setenv("HOME", real_home.c_str(), 1);
}

}  // namespace
}  // namespace qvtest
