// Resources, the clipboard shared by processes, COM start-up, the shell
// link written through its interface methods, special folders, identifier
// lists and the scripted folder browser.
#include "kernel_fixture.h"

#include "qvplat/clipboard.h"
#include "qvplat/com.h"
#include "qvplat/home.h"
#include "qvplat/last_error.h"
#include "qvplat/memory.h"
#include "qvplat/process.h"
#include "qvplat/resources.h"
#include "runtime/syscall/clipboard.h"
#include "runtime/syscall/com.h"
#include "runtime/syscall/memory.h"
#include "runtime/syscall/resources.h"
#include "runtime/syscall/shell.h"

#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

namespace qvtest {
namespace {

using namespace win;

// Fixture that clears the process-wide state its tests leave behind: the atom table and the
// XDG_CONFIG_HOME variable. The tests pass plain variables by address to the wrappers, which write
// their results back through them, and call some functions directly to see the same state from the
// other side.
class ShellTest : public KernelTest {
protected:
    // GoogleTest runs this even after a failed ASSERT has left the test body early, so the next
    // test starts without the atoms or the variable. The base class is torn down last.
    void TearDown() override {
        qvplat::atoms_reset();
        unsetenv("XDG_CONFIG_HOME");
        KernelTest::TearDown();
    }
    // A wide (UTF-16) field of `n` bytes holding `text`.
    static std::vector<char> wide(std::string_view text, size_t n = 1024) {
        // Only for ASCII text: each character goes into the low byte of its unit and the high byte
        // stays 0, so "AB" becomes 41 00 42 00. The caller must keep 2 * text.size() + 2 within
        // `n` to leave room for the terminator; the default 1024 bytes hold 511 characters.
        std::vector<char> out(n, 0);
        for (size_t i = 0; i < text.size(); ++i) out[2 * i] = text[i];
        return out;
    }
};

// Resources are kept as files in a folder named after the module with ".res" added. The first half
// writes one beside a made-up program, the second reads one beside the running test program
// through find, load, lock and size.
TEST_F(ShellTest, ResourcesAreUpdatedAndFoundBesideTheModuleFile) {
    std::string program = (home_.path() / "app.exe").string();
    write_file(program, "binary");
    // `keep` serves two calls: 0 at the beginning deletes no existing resources, and 0 at the end
    // discards none of the updates.
    int32_t rc = 0, keep = 0, update = 0;
    Field<1024> file(program), type("Bitmap"), name("Logo"), other("Missing");
    qv::entry::QX_BEGINUPDATERESOURCE(&record_, file, &keep, &update);
    ASSERT_GT(update, 0);
    char data[32000] = "PIXELS";
    // Six bytes, without the literal's NUL; the rest of the 32000-byte buffer must not reach the
    // file.
    int32_t language = 0, size = 6;
    qv::entry::QX_UPDATERESOURCE(&record_, &update, type, name, &language, data, &size, &rc);
    EXPECT_EQ(rc, 1);
    qv::entry::QX_ENDUPDATERESOURCE(&record_, &update, &keep, &rc);
    EXPECT_EQ(rc, 1);
    // Type and name were given as "Bitmap" and "Logo"; the folder and file carry them in upper
    // case.
    EXPECT_EQ(read_file(program + ".res/BITMAP/LOGO"), "PIXELS");

    // A module by its file: the handle, the resource chain, its data.
    int32_t module = static_cast<int32_t>(GetModuleHandleA(nullptr));
    ASSERT_GT(module, 0);
    HANDLE found = FindResourceA(module, "LOGO", "BITMAP");
    // The running program has no ".res" folder yet, so the search already fails at the type. This
    // has to come before the folder is created below.
    EXPECT_EQ(found, 0u) << "the test program has no resources";
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_TYPE_NOT_FOUND);

    // Through the platform with the program file given as a module.
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
    std::filesystem::create_directories(self.string() + ".res/BITMAP");
    // The folder lies beside the real test binary and not in the temporary home, so nothing else
    // would remove it. The destructor also runs when an ASSERT returns early.
    struct Cleanup {
        std::string folder;
        ~Cleanup() { std::filesystem::remove_all(folder); }
    } cleanup{self.string() + ".res"};
    write_file(self.string() + ".res/BITMAP/LOGO", "PIXELS");
    int32_t info = 0, loaded = 0, address = 0, length = 0;
    // The mixed-case names find the upper-case file written above.
    qv::entry::QX_FINDRESOURCE(&record_, &module, name, type, &info);
    ASSERT_GT(info, 0);
    // Each step feeds the next: the find result gives a loaded handle, the handle gives an
    // address. The size is asked of the find result, not of the loaded handle.
    qv::entry::QX_LOADRESOURCE(&record_, &module, &info, &loaded);
    qv::entry::QX_LOCKRESOURCE(&record_, &loaded, &address);
    qv::entry::QX_SIZEOFRESOURCE(&record_, &module, &info, &length);
    ASSERT_GT(address, 0);
    EXPECT_EQ(length, 6);
    // The address is a 32-bit number that must be turned into a pointer first. The length is given
    // because resource data has no terminator to rely on.
    EXPECT_EQ(std::string(static_cast<char*>(qvplat::address_pointer(static_cast<uint32_t>(address))), 6), "PIXELS");
    // The type exists now and only the name is missing; the 0 must replace the valid value `info`
    // still holds.
    qv::entry::QX_FINDRESOURCE(&record_, &module, other, type, &info);
    EXPECT_EQ(info, 0);
}

// The clipboard is followed through its whole cycle while forked children play the other process:
// the first tries to open it while the parent holds it, the second reads it after the close.
TEST_F(ShellTest, ClipboardIsSharedAndExclusiveWhileOpen) {
    Field<255> format_name("QV32 Panel Data");
    int32_t format = 0, owner = 0x100, rc = 0;
    qv::entry::QX_REGISTERCLIPBOARDFORMAT(&record_, format_name, &format);
    // Registered formats are numbered from 0xC000 up, apart from predefined ones such as CF_TEXT.
    EXPECT_GE(format, 0xC000);
    // Format names are compared without regard to case, so the second registration gives the same
    // number.
    EXPECT_EQ(RegisterClipboardFormatA("qv32 panel data"), static_cast<UINT>(format));

    // Put text: open, empty, hand over a block, close.
    qv::entry::QX_OPENCLIPBOARD(&record_, &owner, &rc);
    ASSERT_EQ(rc, 1);
    qv::entry::QX_EMPTYCLIPBOARD(&record_, &rc);
    EXPECT_EQ(rc, 1);
    // Five letters and the NUL, which CF_TEXT data needs as its end.
    HANDLE block = GlobalAlloc(GMEM_MOVEABLE, 6);
    std::memcpy(qvplat::address_pointer(block), "hello", 6);
    int32_t text_format = CF_TEXT, data = static_cast<int32_t>(block), put = 0;
    qv::entry::QX_SETCLIPBOARDDATA(&record_, &text_format, &data, &put);
    // Success returns the handle that was passed. From here the block belongs to the clipboard, so
    // the test does not free it.
    EXPECT_EQ(put, data);

    // Another process cannot open it meanwhile, and sees the data afterwards.
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    // The parent has the clipboard open at this moment. The child leaves through _exit, so it runs
    // neither the rest of the tests nor the exit handlers inherited from the parent; its status 0
    // means the open was refused with the right error.
    if (pid == 0) _exit(OpenClipboard(0x200) == 0 && GetLastError() == ERROR_ACCESS_DENIED ? 0 : 1);
    int status = 0;
    waitpid(pid, &status, 0);
    // The exit status means something only if the child ended by itself, so a child killed by a
    // signal fails here too.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    qv::entry::QX_CLOSECLIPBOARD(&record_, &rc);
    EXPECT_EQ(rc, 1);
    // This fork must follow the close, or the child's open would be refused like the first one.
    pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The steps depend on each other: the open is tried only if the format is there, and the
        // data is asked for only if the open succeeded.
        bool ok = IsClipboardFormatAvailable(CF_TEXT) && OpenClipboard(0x200);
        HANDLE got = ok ? GetClipboardData(CF_TEXT) : 0;
        ok = got && std::strcmp(static_cast<char*>(qvplat::address_pointer(got)), "hello") == 0;
        CloseClipboard();
        _exit(ok ? 0 : 1);
    }
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    // Failures are captured at every level.
    qv::entry::QX_CLOSECLIPBOARD(&record_, &rc);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(last_error(), static_cast<int32_t>(ERROR_CLIPBOARD_NOT_OPEN));
    // A number in the registered range for which no data was put.
    int32_t absent = 0xC0FF;
    qv::entry::QX_ISCLIPBOARDFORMATAVAILABLE(&record_, &absent, &rc);
    EXPECT_EQ(rc, 0);
    // The question needs no open clipboard; the text is still there after both closes.
    qv::entry::QX_ISCLIPBOARDFORMATAVAILABLE(&record_, &text_format, &rc);
    EXPECT_EQ(rc, 1);
}

// Goes from COM start-up through GUID parsing and object creation to a saved shortcut, which is
// then read back from disk. Afterwards it tries pointers that name no live object and ends with
// the task allocator.
TEST_F(ShellTest, ComStartsPerThreadAndTheShellLinkWritesAShortcutThatReadsBack) {
    int32_t reserved = 0, apartment = COINIT_APARTMENTTHREADED, multi = COINIT_MULTITHREADED;
    // The first start gives S_OK (0), the second S_FALSE (1) because the thread is already
    // started, and a different threading model is refused. Only the first two count and need a
    // matching CoUninitialize.
    EXPECT_EQ(qv::entry::QX_COINITIALIZEEX(&record_, &reserved, &apartment), 0);
    EXPECT_EQ(qv::entry::QX_COINITIALIZEEX(&record_, &reserved, &apartment), 1);
    EXPECT_EQ(qv::entry::QX_COINITIALIZEEX(&record_, &reserved, &multi), RPC_E_CHANGED_MODE);

    // These interfaces take their text as UTF-16, hence the wide fields.
    std::vector<char> clsid_text = wide("{00021401-0000-0000-C000-000000000046}");
    std::vector<char> link_text = wide("{000214EE-0000-0000-C000-000000000046}");
    std::vector<char> persist_text = wide("{0000010B-0000-0000-C000-000000000046}");
    char clsid[16], link_iid[16], persist_iid[16];
    // Starts at -1 so that a wrapper that never writes its result cannot pass for success.
    int32_t rc = -1;
    qv::entry::QX_CLSIDFROMSTRING(&record_, clsid_text.data(), clsid, &rc);
    EXPECT_EQ(rc, 0);
    qv::entry::QX_IIDFROMSTRING(&record_, link_text.data(), link_iid, &rc);
    qv::entry::QX_IIDFROMSTRING(&record_, persist_text.data(), persist_iid, &rc);
    EXPECT_EQ(rc, 0);
    std::vector<char> bad_text = wide("{not-a-guid}");
    char scratch[16];
    qv::entry::QX_CLSIDFROMSTRING(&record_, bad_text.data(), scratch, &rc);
    EXPECT_EQ(rc, CO_E_CLASSSTRING);

    int32_t outer = 0, context = 1, link = 0, persist = 0;
    qv::entry::QX_COCREATEINSTANCE(&record_, clsid, &outer, &context, link_iid, &link, &rc);
    ASSERT_EQ(rc, 0);
    ASSERT_GT(link, 0);
    // A second interface on the same object: the properties are set through `link`, the file is
    // written through `persist`. Each pointer holds its own reference and is released separately
    // below.
    qv::entry::QX_IUNKNOWN____QUERYINTERFACE(&record_, &link, persist_iid, &persist, &rc);
    ASSERT_EQ(rc, 0);

    int32_t show = 7, icon_index = 2;
    // The arguments hold a lone "%", a "%f" that looks like a launcher field code, and a quoted
    // pair of words, the cases the launcher line has to escape.
    Field<1024> folder("C:\\Ledger"), target("C:\\Ledger\\ledger.exe"), arguments("/company 42 50% %f \"two words\""),
        icon("C:\\Ledger\\ledger.ico");
    qv::entry::QX_ISHELLLINK____SETSHOWCMD(&record_, &link, &show, &rc);
    qv::entry::QX_ISHELLLINK____SETWORKINGDIR(&record_, &link, folder, &rc);
    qv::entry::QX_ISHELLLINK____SETPATH(&record_, &link, target, &rc);
    qv::entry::QX_ISHELLLINK____SETARGUMENTS(&record_, &link, arguments, &rc);
    qv::entry::QX_ISHELLLINK____SETICONLOCATION(&record_, &link, icon, &icon_index, &rc);
    // Each setter overwrites `rc`, so this checks the last one only; the earlier ones are proved
    // by the shortcut read back below.
    EXPECT_EQ(rc, 0);
    std::string file = (home_.path() / "Ledger.lnk").string();
    std::vector<char> name = wide(file);
    int32_t remember = 1;
    qv::entry::QX_IPERSISTFILE____SAVE(&record_, &persist, name.data(), &remember, &rc);
    ASSERT_EQ(rc, 0);
    qv::entry::QX_IUNKNOWN____RELEASEINTERFACE(&record_, &persist);
    qv::entry::QX_IUNKNOWN____RELEASEINTERFACE(&record_, &link);

    auto shortcut = qvplat::read_shortcut(file);
    // Must stop the test, since the lines below dereference the result.
    ASSERT_TRUE(shortcut);
    EXPECT_EQ(shortcut->target, "C:\\Ledger\\ledger.exe");
    EXPECT_EQ(shortcut->arguments, "/company 42 50% %f \"two words\"");
    EXPECT_EQ(shortcut->working_directory, "C:\\Ledger");
    EXPECT_EQ(shortcut->icon, "C:\\Ledger\\ledger.ico");
    EXPECT_EQ(shortcut->icon_index, 2);
    EXPECT_EQ(shortcut->show, 7);
    // Each argument quoted on the launcher's Exec line: a "%" is no field code
    // there, and a quoted argument stays one argument.
    const std::string launcher = read_file((home_.path() / "Ledger.desktop").string());
    // The drive is dropped and the backslashes turn to slashes, so C:\Ledger\ledger.exe becomes
    // /Ledger/ledger.exe; "50%" becomes "50%%" and "%f" becomes "%%f".
    EXPECT_NE(launcher.find("Exec=\"/Ledger/ledger.exe\" \"/company\" \"42\" \"50%%\" \"%%f\" \"two words\"\n"),
              std::string::npos)
        << launcher;

    // A released or foreign pointer is not followed.
    qv::entry::QX_ISHELLLINK____SETSHOWCMD(&record_, &link, &show, &rc);
    EXPECT_EQ(rc, E_POINTER);
    int32_t foreign = 0x12345678;
    qv::entry::QX_ISHELLLINK____SETPATH(&record_, &foreign, target, &rc);
    EXPECT_EQ(rc, E_POINTER);
    // Traced, the capture keeps the HRESULT the call returned.
    trace_on();
    qv::entry::QX_ISHELLLINK____SETPATH(&record_, &foreign, target, &rc);
    EXPECT_EQ(last_error(), E_POINTER);
    EXPECT_NE(event_log().find("SetPath    (com)                   Pre-Call"), std::string::npos);
    // Twice, for the two starts that succeeded.
    qv::entry::QX_COUNINITIALIZE(&record_);
    qv::entry::QX_COUNINITIALIZE(&record_);

    int32_t task_block = 0, none = 0;
    // Freeing a null block is allowed and does nothing.
    qv::entry::QX_COTASKMEMFREE(&record_, &none);
    // The 7 is there to be replaced: the wrapper writes 1, the task context, back into the
    // caller's variable.
    int32_t malloc_context = 7;
    EXPECT_EQ(qv::entry::QX_COGETMALLOC(&record_, &malloc_context, &task_block), 0);
    EXPECT_EQ(malloc_context, 1);
    EXPECT_GT(task_block, 0);
}

// Desktop and documents are looked up in a user-dirs.dirs file written here, the other folders by
// fixed rules.
TEST_F(ShellTest, SpecialFoldersFollowTheUsersXdgFolders) {
    std::filesystem::create_directories(home_.path() / "cfg");
    std::filesystem::create_directories(home_.path() / "Schreibtisch");
    write_file(home_.path() / "cfg" / "user-dirs.dirs",
               "XDG_DESKTOP_DIR=\"" + (home_.path() / "Schreibtisch").string() + "\"\n");
    // Points the lookup at the test's own file, so the result does not depend on the settings of
    // whoever runs the tests.
    setenv("XDG_CONFIG_HOME", (home_.path() / "cfg").c_str(), 1);
    int32_t owner = 0, desktop = CSIDL_DESKTOPDIRECTORY, token = 0, flags = 0, rc = -1;
    Field<1024> path("");
    qv::entry::QX_SHGETFOLDERPATH(&record_, &owner, &desktop, &token, &flags, path, &rc);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(path.str(), (home_.path() / "Schreibtisch").string());
    int32_t unknown = 0x77;
    qv::entry::QX_SHGETFOLDERPATH(&record_, &owner, &unknown, &token, &flags, path, &rc);
    EXPECT_EQ(rc, E_INVALIDARG);
    int32_t windows = CSIDL_WINDOWS;
    qv::entry::QX_SHGETFOLDERPATH(&record_, &owner, &windows, &token, &flags, path, &rc);
    EXPECT_EQ(path.str(), qvplat::windows_dir().string());
    // The machine's folders live in the run time's home, as its Windows
    // folder does; the common media folders are the user's.
    const struct {
        int32_t folder;
        std::string path;
    } machine[] = {
        {0x0023, (qvplat::home_dir() / "ProgramData").string()},                 // CSIDL_COMMON_APPDATA
        {0x0026, (qvplat::home_dir() / "Program Files").string()},               // CSIDL_PROGRAM_FILES
        {0x002B, (qvplat::home_dir() / "Program Files" / "Common Files").string()},  // CSIDL_PROGRAM_FILES_COMMON
        {0x0036, (qvplat::user_home() / "Pictures").string()},                   // CSIDL_COMMON_PICTURES
    };
    // The bindings are const, so the number is copied into a variable whose address the wrapper
    // can take.
    for (const auto& [folder, expected] : machine) {
        int32_t asked = folder;
        qv::entry::QX_SHGETFOLDERPATH(&record_, &owner, &asked, &token, &flags, path, &rc);
        EXPECT_TRUE(rc == 0 || rc == 1) << folder << ": " << rc;  // S_FALSE while the folder is not there
        EXPECT_EQ(path.str(), expected) << folder;
    }
    // A folder that does not exist: S_FALSE (1) with its path, and, traced,
    // the kept error is that of a path not found, not 1 ("Incorrect function.").
    write_file(home_.path() / "cfg" / "user-dirs.dirs",
               "XDG_DOCUMENTS_DIR=\"" + (home_.path() / "Dokumente").string() + "\"\n");
    // Tracing is switched on only now because the capture checked below depends on it. The
    // rewritten file must also count at once, within the same process.
    trace_on();
    int32_t documents = CSIDL_PERSONAL;
    qv::entry::QX_SHGETFOLDERPATH(&record_, &owner, &documents, &token, &flags, path, &rc);
    EXPECT_EQ(rc, 1);
    EXPECT_EQ(path.str(), (home_.path() / "Dokumente").string());
    EXPECT_EQ(last_error(), ERROR_PATH_NOT_FOUND);
}

// Each browse call takes the next answer from the script file: a folder, then a cancel, then
// nothing.
TEST_F(ShellTest, FolderBrowserTakesTheScriptedAnswer) {
    std::filesystem::create_directories(home_.path() / "data" / "2026");
    std::filesystem::create_directories(qvplat::home_dir() / "script");
    // Answers as an editor may leave them: CR LF line ends, a blank line between.
    write_file(qvplat::home_dir() / "script" / "browse",
               (home_.path() / "data" / "2026").string() + "\r\n \r\nCANCEL\r\n");

    // The start folder through the desktop folder, as the function service does.
    int32_t desktop = 0, rc = -1;
    qv::entry::QX_SHGETDESKTOPFOLDER(&record_, &desktop, &rc);
    ASSERT_EQ(rc, 0);
    std::vector<char> start = wide((home_.path() / "data").string(), 2048);
    // `attributes` works both ways: the bits set on entry are the ones asked about, and those that
    // hold for the folder come back.
    int32_t owner = 0, bind = 0, eaten = 0, start_list = 0, attributes = 0x20000000;
    qv::entry::QX_ISHELLFOLDER____PARSEDISPNAME(&record_, &desktop, &owner, &bind, start.data(), &eaten, &start_list,
                                                &attributes, &rc);
    ASSERT_EQ(rc, 0);
    EXPECT_EQ(attributes, 0x20000000);
    Field<1024> path("");
    qv::entry::QX_SHGETPATHFROMIDLIST(&record_, &start_list, path, &rc);
    EXPECT_EQ(rc, 1);
    EXPECT_EQ(path.str(), (home_.path() / "data").string());
    // The identifier list comes from the task allocator and is the caller's to free.
    qv::entry::QX_COTASKMEMFREE(&record_, &start_list);
    qv::entry::QX_IUNKNOWN____RELEASEINTERFACE(&record_, &desktop);

    // The structure holds 32-bit addresses, so both buffers come from GlobalAlloc; with GMEM_FIXED
    // the returned value is the address itself. 260 bytes is the size the Windows interface
    // requires for the display name.
    uint32_t display = GlobalAlloc(GMEM_FIXED, 260), title = GlobalAlloc(GMEM_FIXED, 32);
    std::strcpy(static_cast<char*>(qvplat::address_pointer(title)), "Choose the year");
    BROWSEINFOA info{};
    info.display_name.set(display);
    info.title.set(title);
    int32_t chosen = 0;
    qv::entry::QX_SHBROWSEFORFOLDER(&record_, &info, &chosen);
    ASSERT_GT(chosen, 0);
    // The display name is only the folder's last part; the full path comes from the identifier
    // list.
    EXPECT_STREQ(static_cast<char*>(qvplat::address_pointer(display)), "2026");
    qv::entry::QX_SHGETPATHFROMIDLIST(&record_, &chosen, path, &rc);
    EXPECT_EQ(path.str(), (home_.path() / "data" / "2026").string());
    // The line holding only a blank is skipped, so this call reads CANCEL.
    qv::entry::QX_SHBROWSEFORFOLDER(&record_, &info, &chosen);
    EXPECT_EQ(chosen, 0) << "cancelled";
    qv::entry::QX_SHBROWSEFORFOLDER(&record_, &info, &chosen);
    EXPECT_EQ(chosen, 0) << "no answer left: cancelled, never waiting";
    EXPECT_NE(read_file(qvplat::home_dir() / "journal" / "browse.log").find("Choose the year"), std::string::npos);
    // Freed only after the last browse, as `info` refers to both blocks in all three calls.
    GlobalFree(display);
    GlobalFree(title);
}

}  // namespace
}  // namespace qvtest
