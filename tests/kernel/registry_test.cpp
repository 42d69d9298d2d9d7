// The registry: the SQLite store behind the platform functions (trees, value
// types, bad paths, several processes, a crash), and the registry wrappers
// (result items, what the capture keeps, trace lines).
#include "kernel_fixture.h"

#include "qvplat/home.h"
#include "qvplat/last_error.h"
#include "runtime/syscall/registry.h"

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

namespace qvtest {
namespace {

using namespace win;

// Runs the registry functions and their QX_ wrappers against a store kept in registry.db under the
// home directory. Tests get handles from create or an open call, write and read values through
// them, and close them; the handles may outlive the key they name. Tests that edit the database
// directly or fork first call registry_reset, so that work afterwards starts from the file. The
// wrapper tests pass each number by address and check three results: the return code, the output
// items and the error captured for the caller.
class RegistryTest : public KernelTest {
protected:
    // Uses EXPECT because ASSERT cannot be used in a function that returns a value. After a failed
    // create the test therefore goes on with whatever the key holds, which starts as 0. The caller
    // owns the returned handle.
    uint32_t create(uint32_t parent, const char* path, uint32_t* disposition = nullptr) {
        uint32_t key = 0, disp = 0;
        EXPECT_EQ(RegCreateKeyExA(parent, path, 0, nullptr, 0, 0, nullptr, &key, &disp), 0) << path;
        if (disposition) *disposition = disp;
        return key;
    }
    // The length goes in as the capacity and comes back as the number of bytes stored, so a null
    // inside the value is kept in the result. "<missing>" stands for any failure, a value over 256
    // bytes included.
    std::string query_text(uint32_t key, const char* name) {
        char data[256] = {};
        uint32_t type = 0, length = sizeof data;
        if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<unsigned char*>(data), &length) != 0)
            return "<missing>";
        return std::string(data, length);
    }
    // The text is stored without a terminator, which is why query_text gives back exactly the same
    // characters. A failed ASSERT leaves only this helper, not the calling test.
    void set_text(uint32_t key, const char* name, std::string_view text) {
        ASSERT_EQ(RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const unsigned char*>(text.data()),
                                 static_cast<uint32_t>(text.size())),
                  0);
    }
};

TEST_F(RegistryTest, KeysValuesAndTypesRoundTrip) {
    uint32_t disposition = 0;
    uint32_t app = create(HKEY_CURRENT_USER, "Software\\Acme\\Ledger", &disposition);
    EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
    RegCloseKey(create(HKEY_CURRENT_USER, "SOFTWARE\\acme\\ledger\\", &disposition));
    EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY) << "names compare without case; a final backslash is allowed";

    const uint32_t dword = 0x01020304;
    const unsigned char binary[] = {0, 1, 2, 0xFF, 0};
    // The array has 9 bytes: two strings of 4 with their nulls, and the literal's own null that
    // ends the list.
    const char multi[] = "one\0two\0";
    // The lengths are explicit because the store must return the exact byte count: "Ledger" with
    // its null is 7. The last two rows cover the empty name and a value without data.
    struct Case {
        const char* name;
        uint32_t type;
        const void* data;
        uint32_t length;
    } cases[] = {
        {"Title", REG_SZ, "Ledger\0", 7},
        {"Count", REG_DWORD, &dword, 4},
        {"Blob", REG_BINARY, binary, sizeof binary},
        {"Lines", REG_MULTI_SZ, multi, sizeof multi},
        {"", REG_SZ, "default\0", 8},
        {"Empty", REG_BINARY, nullptr, 0},
    };
    for (const Case& c : cases)
        ASSERT_EQ(RegSetValueExA(app, c.name, 0, c.type, static_cast<const unsigned char*>(c.data), c.length), 0);

    uint32_t reopened = 0;
    // A second handle, opened under another spelling while the first is still open, must see what
    // was written through the first.
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "software\\ACME\\Ledger", 0, 0, &reopened), 0);
    for (const Case& c : cases) {
        unsigned char data[64];
        // The type starts at a number no row uses, so an output left unset cannot pass for a
        // match.
        uint32_t type = 99, length = sizeof data;
        ASSERT_EQ(RegQueryValueExA(reopened, c.name, nullptr, &type, data, &length), 0) << c.name;
        EXPECT_EQ(type, c.type) << c.name;
        ASSERT_EQ(length, c.length) << c.name;
        // The "Empty" row has a null data pointer, which memcmp must not be given even for a
        // length of 0.
        if (length) {
            EXPECT_EQ(std::memcmp(data, c.data, length), 0) << c.name;
        }
    }
    // A size query, a buffer too small, a missing value.
    uint32_t length = 0;
    // With a null buffer the call succeeds and only reports the size.
    EXPECT_EQ(RegQueryValueExA(reopened, "title", nullptr, nullptr, nullptr, &length), 0);
    EXPECT_EQ(length, 7u);
    unsigned char small[3] = {'x', 'x', 'x'};
    length = sizeof small;
    EXPECT_EQ(RegQueryValueExA(reopened, "Title", nullptr, nullptr, small, &length), ERROR_MORE_DATA);
    // The length item is overwritten with the size needed, 7, in place of the 3 passed in, so a
    // caller can enlarge its buffer and try again.
    EXPECT_EQ(length, 7u);
    EXPECT_EQ(small[0], 'x') << "a buffer too small is left untouched";
    EXPECT_EQ(RegDeleteValueA(reopened, "TITLE"), 0);
    EXPECT_EQ(RegDeleteValueA(reopened, "Title"), static_cast<int32_t>(ERROR_FILE_NOT_FOUND));
    // The value was deleted through the other handle, and this one sees it at once.
    EXPECT_EQ(query_text(app, "Title"), "<missing>");
    EXPECT_EQ(RegCloseKey(reopened), 0);
    // A closed handle is no longer valid, so a second close is an error rather than a silent
    // success.
    EXPECT_EQ(RegCloseKey(reopened), static_cast<int32_t>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(RegCloseKey(app), 0);
}

TEST_F(RegistryTest, TheDefaultValueIsNamedByANullOrAnEmptyName) {
    uint32_t key = create(HKEY_CLASSES_ROOT, "CLSID\\{X}\\InprocServer32", nullptr);
    set_text(key, nullptr, "C:\\control.ocx");
    EXPECT_EQ(query_text(key, nullptr), "C:\\control.ocx");
    EXPECT_EQ(query_text(key, ""), "C:\\control.ocx");
    RegCloseKey(key);
}

TEST_F(RegistryTest, BadHandlesAndPathsAreRefusedWithTheirCodes) {
    uint32_t key = 0;
    // One character over the limit; the 255 characters at the end of the test still pass.
    std::string long_name(256, 'k');
    // Each row breaks one rule: an empty part between two backslashes, a leading backslash, a part
    // too long, and two parents that are neither a root nor an open handle.
    struct Case {
        uint32_t parent;
        std::string path;
        int32_t code;
    } cases[] = {
        {HKEY_CURRENT_USER, "Software\\\\Twice", static_cast<int32_t>(ERROR_BAD_PATHNAME)},
        {HKEY_CURRENT_USER, "\\Leading", static_cast<int32_t>(ERROR_BAD_PATHNAME)},
        {HKEY_CURRENT_USER, "Software\\" + long_name, static_cast<int32_t>(ERROR_INVALID_PARAMETER)},
        {0x1234, "Software", static_cast<int32_t>(ERROR_INVALID_HANDLE)},
        {0, "Software", static_cast<int32_t>(ERROR_INVALID_HANDLE)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RegCreateKeyExA(c.parent, c.path.c_str(), 0, nullptr, 0, 0, nullptr, &key, nullptr), c.code)
            << c.path;
        // Open must refuse with the same code as create, so a malformed path is not reported as a
        // key that was not found.
        EXPECT_EQ(RegOpenKeyExA(c.parent, c.path.c_str(), 0, 0, &key), c.code) << c.path;
    }
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "No\\Such\\Key", 0, 0, &key),
              static_cast<int32_t>(ERROR_FILE_NOT_FOUND));
    // A name of 255 characters is still a name.
    RegCloseKey(create(HKEY_CURRENT_USER, std::string(255, 'n').c_str()));
}

TEST_F(RegistryTest, DeleteKeyRemovesTheWholeTreeAndRefusesRootsAndEmptyNames) {
    // One call creates every missing level of the path.
    uint32_t deep = create(HKEY_CURRENT_USER, "Software\\Acme\\A\\B\\C");
    set_text(deep, "V", "1");
    uint32_t sibling = create(HKEY_CURRENT_USER, "Software\\Other");
    // A null, an empty name and a lone backslash would all mean the parent itself; accepting them
    // here would wipe the whole current user tree.
    EXPECT_EQ(SHDeleteKeyA(HKEY_CURRENT_USER, nullptr), static_cast<int32_t>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(SHDeleteKeyA(HKEY_CURRENT_USER, ""), static_cast<int32_t>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(SHDeleteKeyA(HKEY_CURRENT_USER, "\\"), static_cast<int32_t>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(SHDeleteKeyA(HKEY_CURRENT_USER, "Software\\Missing"), static_cast<int32_t>(ERROR_FILE_NOT_FOUND));

    // The handle to the deepest key stays open on purpose while its tree goes.
    EXPECT_EQ(SHDeleteKeyA(HKEY_CURRENT_USER, "software\\acme"), 0);
    uint32_t key = 0;
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Acme\\A", 0, 0, &key),
              static_cast<int32_t>(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(query_text(deep, "V"), "<missing>");
    // A write through the surviving handle must fail with its own code; it must not bring the
    // deleted key back.
    EXPECT_EQ(RegSetValueExA(deep, "V", 0, REG_SZ, reinterpret_cast<const unsigned char*>("x"), 1),
              ERROR_KEY_DELETED);
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Other", 0, 0, &key), 0) << "siblings stay";
    RegCloseKey(key);
    RegCloseKey(sibling);
    // The handle still has to be closed, although its key is gone.
    RegCloseKey(deep);
}

// HKEY_CURRENT_CONFIG keeps its own tree, also in a store made while it was
// no root, whose first key of an application took the id after the four
// roots.
TEST_F(RegistryTest, CurrentConfigIsARootOfItsOwnAlsoInAnOlderStore) {
    RegCloseKey(create(HKEY_CURRENT_USER, "Software"));
    // Comes before the direct edit, so that the next registry call has to work from the file as
    // edited.
    qvplat::registry_reset();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((qvplat::home_dir() / "registry.db").c_str(), &db), SQLITE_OK);
    const char* older =
        "PRAGMA foreign_keys=ON;"
        "DELETE FROM reg_keys WHERE parent IS NULL AND name = 'HKEY_CURRENT_CONFIG';"
        "UPDATE reg_keys SET id = 5 WHERE parent = 2 AND name = 'Software';";
    EXPECT_EQ(sqlite3_exec(db, older, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);

    uint32_t config = create(HKEY_CURRENT_CONFIG, "Display\\Settings");
    set_text(config, "Mode", "wide");
    RegCloseKey(config);
    uint32_t key = 0;
    // Had the added root simply been taken to be id 5, it would be the same row as Software, and
    // Display would turn up beneath it.
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Display", 0, 0, &key), ERROR_FILE_NOT_FOUND);
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_CONFIG, "Display\\Settings", 0, 0, &key), 0);
    EXPECT_EQ(query_text(key, "Mode"), "wide");
    RegCloseKey(key);
    // Closing a root succeeds and does not retire it: the delete that follows still works through
    // the same handle.
    EXPECT_EQ(RegCloseKey(HKEY_CURRENT_CONFIG), 0);
    EXPECT_EQ(SHDeleteKeyA(HKEY_CURRENT_CONFIG, "Display"), 0);
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_CONFIG, "Display", 0, 0, &key), ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryTest, TwoProcessesWriteAtOnceAndACrashLosesNothingCommitted) {
    // Created before the fork, so the children have only to open the key.
    RegCloseKey(create(HKEY_CURRENT_USER, "Software\\Shared"));
    // An SQLite connection must not be carried across a fork, so the parent resets the store first
    // and each child starts its own.
    qvplat::registry_reset();
    constexpr int kChildren = 3, kValues = 40;
    std::vector<pid_t> children;
    for (int child = 0; child < kChildren; ++child) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            uint32_t key = 0;
            // Every non-zero code counts as a failure, so a store busy with another child's write
            // must make the caller wait, not return an error. In all, 3 children write 40 values
            // each, 120 together.
            int failures = RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Shared", 0, 0, &key) != 0;
            for (int i = 0; i < kValues; ++i) {
                std::string name = "c" + std::to_string(child) + "v" + std::to_string(i);
                failures += RegSetValueExA(key, name.c_str(), 0, REG_SZ,
                                           reinterpret_cast<const unsigned char*>(name.data()),
                                           static_cast<uint32_t>(name.size())) != 0;
            }
            // Ends without closing anything, as a crash would.
            _exit(failures == 0 ? 0 : 1);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        // Waiting for all the children first means the reads below see finished work only.
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    uint32_t key = 0;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Shared", 0, 0, &key), 0);
    for (int child = 0; child < kChildren; ++child)
        for (int i = 0; i < kValues; ++i) {
            std::string name = "c" + std::to_string(child) + "v" + std::to_string(i);
            // Each value is its own name, so a lost write and a mixed-up one both show.
            EXPECT_EQ(query_text(key, name.c_str()), name);
        }
    RegCloseKey(key);
}

// ---- the wrappers -----------------------------------------------------------

TEST_F(RegistryTest, WrappersStoreResultsAndCaptureTheReturnedCode) {
    Field<1024> subkey("Software\\Acme\\Wrapped"), no_class(""), name("Greeting");
    // The wrappers take handles as signed 32-bit items, hence the cast of the root constant.
    int32_t parent = static_cast<int32_t>(HKEY_CURRENT_USER), zero = 0, access = 0xF003F, key = 0,
            disposition = 0, rc = -1;
    qv::entry::QX_REGCREATEKEYEX(&record_, &parent, subkey, &zero, no_class, &zero, &access, nullptr, &key,
                                 &disposition, &rc);
    ASSERT_EQ(rc, 0);
    EXPECT_NE(key, 0);
    EXPECT_EQ(disposition, 1);

    Field<32767> data("Hello");
    int32_t type = REG_SZ, length = 6;
    qv::entry::QX_REGSETVALUEEX(&record_, &key, name, &zero, &type, data, &length, &rc);
    EXPECT_EQ(rc, 0);

    Field<32767> out("");
    // Room for 3 bytes, while the stored value has 6.
    int32_t out_type = 0, out_length = 3;
    qv::entry::QX_REGQUERYVALUEEX(&record_, &key, name, nullptr, &out_type, out, &out_length, &rc);
    EXPECT_EQ(rc, static_cast<int32_t>(ERROR_MORE_DATA));
    EXPECT_EQ(out_length, 6) << "the length needed";
    // The length is both input and output, so it is set afresh before the second try.
    out_length = 100;
    qv::entry::QX_REGQUERYVALUEEX(&record_, &key, name, nullptr, &out_type, out, &out_length, &rc);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(out.str(), "Hello");
    EXPECT_EQ(out_type, static_cast<int32_t>(REG_SZ));

    // Not tracing: a failed open records nothing (error path only when
    // tracing); a failed close is captured with the code it returned.
    SetLastError(5);
    Field<1024> missing("Software\\Nowhere");
    int32_t opened = 77;
    qv::entry::QX_REGOPENKEYEX(&record_, &parent, missing, &zero, &access, &opened, &rc);
    EXPECT_EQ(rc, static_cast<int32_t>(ERROR_FILE_NOT_FOUND));
    // A failed open leaves the caller's item alone, unlike the failed create below, which clears
    // it.
    EXPECT_EQ(opened, 77);
    // Neither the 5 planted beforehand nor the returned code shows here; the traced test below
    // makes the same failing open and finds 2.
    EXPECT_EQ(last_error(), 0);
    int32_t bogus = 0x4444;
    // Plants a different code for the thread, so a capture that read the thread's error would show
    // 5 and fail the check.
    SetLastError(5);
    qv::entry::QX_REGCLOSEKEY(&record_, &bogus, &rc);
    EXPECT_EQ(rc, static_cast<int32_t>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(last_error(), static_cast<int32_t>(ERROR_INVALID_HANDLE)) << "the returned code, not the thread's";

    // A failed create is judged by the handle item, which is cleared first:
    // a stale handle of the caller is not taken for a success.
    Field<1024> bad("Software\\\\Bad");
    // Works on a copy, because the call clears the item and the real handle is still needed for
    // the close at the end.
    int32_t stale = key;
    qv::entry::QX_REGCREATEKEYEX(&record_, &parent, bad, &zero, no_class, &zero, &access, nullptr, &stale,
                                 &disposition, &rc);
    EXPECT_EQ(rc, static_cast<int32_t>(ERROR_BAD_PATHNAME));
    EXPECT_EQ(stale, 0);
    EXPECT_EQ(last_error(), static_cast<int32_t>(ERROR_BAD_PATHNAME));

    // SHDeleteKey refuses the root; the refusal is traced only when tracing.
    Field<32767> empty("");
    // The empty path would mean the current user root itself.
    qv::entry::QX_SHDELETEKEY(&record_, &parent, empty, &rc);
    EXPECT_EQ(rc, static_cast<int32_t>(ERROR_INVALID_PARAMETER));
    Field<32767> tree("Software\\Acme");
    qv::entry::QX_SHDELETEKEY(&record_, &parent, tree, &rc);
    EXPECT_EQ(rc, 0);
    // The key went with its tree just above, yet closing its handle still succeeds.
    qv::entry::QX_REGCLOSEKEY(&record_, &key, &rc);
    EXPECT_EQ(rc, 0);
}

TEST_F(RegistryTest, TracedWrappersWriteTheirLinesAndCaptureWhenTracing) {
    trace_on();
    int32_t parent = static_cast<int32_t>(HKEY_CURRENT_USER), zero = 0, access = 0, key = 0, rc = -1;
    Field<1024> missing("Software\\Nowhere");
    qv::entry::QX_REGOPENKEYEX(&record_, &parent, missing, &zero, &access, &key, &rc);
    EXPECT_EQ(rc, 2);
    // Tracing is on, so the failed open is now captured for the caller as well as returned.
    EXPECT_EQ(last_error(), 2);

    Field<1024> subkey("Software\\T"), no_class(""), name("Gone");
    int32_t disposition = 0;
    qv::entry::QX_REGCREATEKEYEX(&record_, &parent, subkey, &zero, no_class, &zero, &access, nullptr, &key,
                                 &disposition, &rc);
    Field<32767> data("x");
    int32_t type = REG_SZ, length = 1;
    // The value must exist first, or the delete that follows would return an error.
    qv::entry::QX_REGSETVALUEEX(&record_, &key, name, &zero, &type, data, &length, &rc);
    qv::entry::QX_REGDELETEVALUE(&record_, &key, name, &rc);
    EXPECT_EQ(rc, 0);
    std::string log = event_log();
    // The search text includes the padding blanks, so a change to the column width of a trace line
    // breaks these checks.
    EXPECT_NE(log.find(">RegOpenKeyEx        (Subkey/hKey)"), std::string::npos);
    EXPECT_NE(log.find("RegCreateKeyEx       (Subkey/hKey) Software\\T"), std::string::npos);
    EXPECT_NE(log.find("RegDeleteVAlue      (Name/hKey/RC) Gone"), std::string::npos) << "the text as the log knows it";
}

}  // namespace
}  // namespace qvtest

namespace qvtest {
namespace {

// Needs no store or fixture, since it only looks up texts. It checks that each code has some text,
// not how the text reads, and prints a code without one in hex.
TEST(RegistryTexts, CodesOfTheKernelAreasHaveSystemTexts) {
    for (uint32_t code : {1018u, 1168u, 0x80004003u, 0x80040154u})
        EXPECT_TRUE(qvplat::system_error_text(code)) << std::hex << code;
}

}  // namespace
}  // namespace qvtest
