// The registry functions of the service: values under the application's key
// and under a major key, the checks' messages, and what a query returns; a
// cobc program whose MAIN panel names its key.
#include "qvplat/registry.h"
#include "runtime/winfunc/function_records.h"
#include "tests/support/cobol.h"
#include "tests/support/cobol_panels.h"
#include "tests/support/panel_builder.h"
#include "tests/winfunc/winfunc_fixture.h"

namespace qvtest {
namespace {

// Passes one record and one major key item to the service in each run(). SetUp leaves a
// handed-over application whose key Software\N1\N2 is supplied; the state "K" says so, and
// Messages sets it to NUL to get the refusal. A test changes the record through fill(), sets
// major_[0] when it wants another root, and reads the outcome from run() and from the record.
class RegistryTest : public WinfuncTest {
protected:
    void SetUp() override {
        WinfuncTest::SetUp();
        global_.registry_key_state.set("K");
        global_.registry_key.set("Software\\N1\\N2", '\0');
        hand_over('L');
        // A NUL in the first byte names no major key, and 1104 then writes below the application's
        // key.
        std::memset(major_, 0, sizeof major_);
    }
    // Builds the record afresh. The blanks go in first to clear what the last call left, but they
    // also make the format a blank and the byte count 0x20202020, so both are set afterwards, to
    // NUL for text and 0 unless the caller says otherwise.
    void fill(std::string_view subkey, std::string_view name, std::string_view data, char format = '\0',
              int32_t bytes = 0) {
        std::memset(&r_, ' ', sizeof r_);
        r_.subkey.set(subkey);
        r_.value_name.set(name);
        r_.data.set(data);
        r_.format.bytes[0] = format;
        r_.data_bytes.set(bytes);
    }
    // Gives one string to compare. Any return code other than 0 reads as "ok", so a test that
    // cares which success code came back has to ask rc() itself.
    std::string run(int16_t code) {
        call(code, &r_, major_);
        return rc() == 0 ? message() : "ok";
    }
    // Looks at the registry past the service. Any failure to open reads as absent, and the handle
    // is closed again so that the check leaves nothing open.
    bool key_exists(uint32_t root, const char* path) {
        uint32_t key = 0;
        if (win::RegOpenKeyExA(root, path, 0, 1, &key) != 0) return false;
        win::RegCloseKey(key);
        return true;
    }
    qv::winfunc::RegistryRecord r_;
    char major_[1024];
};

// The steps build on each other: Colour, Bin and Blank are stored below Settings, and the deletion
// of the application's whole key comes last because it takes Settings along.
TEST_F(RegistryTest, SetQueryDelete) {
    fill("Settings", "Colour", "Blue");
    EXPECT_EQ(run(1004), "ok");
    EXPECT_TRUE(key_exists(win::HKEY_CURRENT_USER, "Software\\N1\\N2\\Settings"));
    fill("Settings", "Colour", "x");
    EXPECT_EQ(run(1005), "ok");
    EXPECT_EQ(r_.format.bytes[0], '\0');
    // Blue counts 4: neither the padding blanks nor a closing NUL is included.
    EXPECT_EQ(r_.data_bytes.get(), 4);
    EXPECT_EQ(r_.data.view().substr(0, 6), "Blue  ");
    // A binary value takes its length from the byte count, here 4, since it may hold NUL bytes.
    // The string constructor needs its length for the same reason: without it the literal would
    // end after the second byte.
    fill("Settings", "Bin", std::string("\1\2\0\3", 4), 'B', 4);
    EXPECT_EQ(run(1004), "ok");
    fill("Settings", "Bin", "");
    EXPECT_EQ(run(1005), "ok");
    EXPECT_EQ(r_.format.bytes[0], 'B');
    // fill left blanks in the data, so the fifth byte was written by the query: a NUL follows a
    // binary value where a blank follows a text.
    EXPECT_EQ(r_.data.view().substr(0, 5), std::string("\1\2\0\3\0", 5));
    fill("Settings", "Blank", "");
    EXPECT_EQ(run(1004), "ok");
    fill("Settings", "Blank", "");
    run(1005);
    EXPECT_EQ(r_.data_bytes.get(), 1) << "all spaces write a one-character string";
    fill("Settings", "Colour", "");
    EXPECT_EQ(run(1006), "ok");
    // The first 1006 removed the value but left the key, so the same record now fails on the value
    // name and not on the subkey.
    EXPECT_EQ(run(1006), "Value name was not found in the registry.");
    // A subkey that only begins with a blank names a key of its own: 1007
    // deletes that key and leaves the application's key in place.
    uint32_t old_key = 0;
    ASSERT_EQ(win::RegCreateKeyExA(win::HKEY_CURRENT_USER, "Software\\N1\\N2\\ Old", 0, nullptr, 0, 0x3F, nullptr,
                                   &old_key, nullptr),
              0);
    win::RegCloseKey(old_key);
    fill(" Old", "", "");
    EXPECT_EQ(run(1007), "ok");
    EXPECT_FALSE(key_exists(win::HKEY_CURRENT_USER, "Software\\N1\\N2\\ Old"));
    EXPECT_TRUE(key_exists(win::HKEY_CURRENT_USER, "Software\\N1\\N2\\Settings"));
    fill("", "", "");
    EXPECT_EQ(run(1107), "REGISTRY-SUBKEY is missing or invalid.") << "only 1007 takes a blank subkey";
    EXPECT_TRUE(key_exists(win::HKEY_CURRENT_USER, "Software\\N1\\N2\\Settings"));
    EXPECT_EQ(run(1007), "ok") << "a blank subkey deletes the application's whole key";
    EXPECT_FALSE(key_exists(win::HKEY_CURRENT_USER, "Software\\N1\\N2"));
    EXPECT_TRUE(key_exists(win::HKEY_CURRENT_USER, "Software\\N1"));
}

// Each row gives one cause for a refusal and expects its message. The counts 1024 and -1 lie just
// outside 0 to 1023. The subkey of 250 characters is too long only once joined: Software\N1\N2
// (14), a backslash and 250 make 265, more than 255.
TEST_F(RegistryTest, Messages) {
    struct Case {
        int16_t code;
        std::string subkey, name;
        char format;
        int32_t bytes;
        char major;
        std::string message;
    } cases[] = {
        {1004, " ", "V", '\0', 0, 0, "REGISTRY-SUBKEY is missing or invalid."},
        {1004, "S", "", '\0', 0, 0, "REGISTRY-VALUENAME is missing or invalid."},
        {1004, "S", "V", 'B', 1024, 0, "REGISTRY-DATA-BYTES is < 0 or > 1023."},
        {1004, "S", "V", 'B', -1, 0, "REGISTRY-DATA-BYTES is < 0 or > 1023."},
        {1004, "S", "V", 'X', 0, 0, "REGISTRY-DATA-FORMAT is not TEXT or BINARY."},
        {1004, std::string(250, 'k'), "V", '\0', 0, 0, "Registry key length exceeds 255 bytes."},
        {1005, "Nowhere", "V", '\0', 0, 0, "Subkey was not found in the registry."},
        {1006, "Nowhere", "V", '\0', 0, 0, "Subkey was not found in the registry."},
        {1104, "S", "V", '\0', 0, '9', "EX-REGISTRY-MAJOR-KEY missing or invalid."},
        {1107, " ", "", '\0', 0, '1', "REGISTRY-SUBKEY is missing or invalid."},
    };
    for (const Case& c : cases) {
        fill(c.subkey, c.name, "d", c.format, c.bytes);
        major_[0] = c.major;
        EXPECT_EQ(run(c.code), c.message) << c.code << " " << c.subkey.substr(0, 10);
    }
    // The view needs its length, as a plain "\0" would give an empty one. The last row left '1' in
    // the major key, so 1104 is refused without the panel's keys even when a root is named.
    global_.registry_key_state.set(std::string_view("\0", 1));
    fill("S", "V", "d");
    EXPECT_EQ(run(1104), "Registry keys not supplied in Main panel.");
}

// With '3' the subkey is taken straight from HKEY_LOCAL_MACHINE, without the Software\N1\N2
// prefix; with NUL, at the end, the prefix is back.
TEST_F(RegistryTest, MajorKeysAndValueTypes) {
    fill("Vendor\\Tool", "Path", "/opt/tool");
    major_[0] = '3';
    EXPECT_EQ(run(1104), "ok");
    EXPECT_TRUE(key_exists(win::HKEY_LOCAL_MACHINE, "Vendor\\Tool"));
    EXPECT_FALSE(key_exists(win::HKEY_CURRENT_USER, "Software\\N1\\N2\\Vendor"));
    fill("Vendor\\Tool", "Path", "keep");
    EXPECT_EQ(run(1105), "ok");
    EXPECT_EQ(r_.data.view().substr(0, 10), "/opt/tool ");
    // An expandable string and a value longer than REGISTRY-DATA are refused.
    uint32_t key = 0;
    // 1104 has already made this key, so the call opens it. The two values are written directly
    // because they are of a type and a size that the service refuses.
    ASSERT_EQ(win::RegCreateKeyExA(win::HKEY_LOCAL_MACHINE, "Vendor\\Tool", 0, nullptr, 0, 0x3F, nullptr, &key, nullptr), 0);
    win::RegSetValueExA(key, "Expand", 0, win::REG_EXPAND_SZ, reinterpret_cast<const unsigned char*>("%HOME%"), 7);
    std::string big(1024, 'b');
    win::RegSetValueExA(key, "Big", 0, win::REG_BINARY, reinterpret_cast<const unsigned char*>(big.data()), 1024);
    win::RegCloseKey(key);
    fill("Vendor\\Tool", "Expand", "keep");
    EXPECT_EQ(run(1105), "Data format is not BINARY or TEXT.");
    EXPECT_EQ(r_.data_bytes.get(), 7) << "the size read is stored before the type is judged";
    fill("Vendor\\Tool", "Big", "keep");
    EXPECT_EQ(run(1105), "Value is longer than REGISTRY-DATA (1023 bytes).");
    EXPECT_EQ(r_.data_bytes.get(), 1024);
    EXPECT_EQ(r_.data.view().substr(0, 5), "keep ") << "1105 leaves the data until a value is read";
    major_[0] = '\0';
    fill("Own", "V", "mine");
    EXPECT_EQ(run(1104), "ok");
    EXPECT_TRUE(key_exists(win::HKEY_CURRENT_USER, "Software\\N1\\N2\\Own"));
}


// Every major key from "1" to "5" names a root of its own that keeps values.
TEST_F(RegistryTest, EveryMajorKeyKeepsItsValues) {
    // The subkey is the same under all five roots and the value carries the digit: for '4' the
    // text is "tray 4" and the key has to exist below HKEY_USERS. Each round deletes its key with
    // 1107, which needs no value name.
    const struct {
        char major;
        uint32_t root;
    } roots[] = {{'1', win::HKEY_CURRENT_USER},  {'2', win::HKEY_CLASSES_ROOT}, {'3', win::HKEY_LOCAL_MACHINE},
                 {'4', win::HKEY_USERS},         {'5', win::HKEY_CURRENT_CONFIG}};
    for (const auto& r : roots) {
        SCOPED_TRACE(r.major);
        major_[0] = r.major;
        fill("Profile\\Printer", "Tray", std::string("tray ") + r.major);
        EXPECT_EQ(run(1104), "ok");
        EXPECT_TRUE(key_exists(r.root, "Profile\\Printer"));
        fill("Profile\\Printer", "Tray", "");
        EXPECT_EQ(run(1105), "ok");
        EXPECT_EQ(r_.data.view().substr(0, 7), std::string("tray ") + r.major + " ");
        fill("Profile\\Printer", "", "");
        EXPECT_EQ(run(1107), "ok");
        EXPECT_FALSE(key_exists(r.root, "Profile\\Printer"));
    }
}
// A file type is registered by the default values of HKEY_CLASSES_ROOT's
// keys, which 1104 writes and 1105 reads under the name "(Default)".
TEST_F(RegistryTest, DefaultValueOfAKeyBelowAMajorKey) {
    fill(".ldg", "(default)", "ledgerfile");
    major_[0] = '2';
    EXPECT_EQ(run(1104), "ok");
    uint32_t key = 0;
    ASSERT_EQ(win::RegOpenKeyExA(win::HKEY_CLASSES_ROOT, ".ldg", 0, 1, &key), 0);
    char value[64] = {};
    uint32_t type = 0, size = sizeof value;
    // A null name asks for the key's unnamed value, so finding the text here shows that 1104 did
    // not store a value literally called "(default)".
    EXPECT_EQ(win::RegQueryValueExA(key, nullptr, nullptr, &type, reinterpret_cast<unsigned char*>(value), &size), 0);
    win::RegCloseKey(key);
    EXPECT_EQ(std::string(value), "ledgerfile");
    fill(".ldg", "(Default)", "keep");
    EXPECT_EQ(run(1105), "ok");
    EXPECT_EQ(r_.data.view().substr(0, 11), "ledgerfile ");
}

// Uses the plain fixture because RegistryTest hands over in its SetUp. After a hand-over 1004
// refuses a blank subkey, so the return code 1 for this blank record shows that it was not
// checked.
TEST_F(WinfuncTest, RegistryBeforeTheHandOverDoesNothing) {
    qv::winfunc::RegistryRecord r;
    std::memset(&r, ' ', sizeof r);
    call(1004, &r);
    EXPECT_EQ(rc(), 1);
}

// The MAIN panel's Panel-4 names the key (N1, N2); the program then keeps
// a value below it, reads it back, and tries the deletions that must not
// take the whole key.
const std::string kRegistryProgram = R"(       IDENTIFICATION DIVISION.
       PROGRAM-ID. REGDEMO.
)" + qvtest::panels_file() + R"(       WORKING-STORAGE SECTION.
       COPY QVAPICB.
)" + qvtest::panel_items("P") + R"(       01  REG-RECORD.
           05 REG-SUBKEY             PIC X(254).
           05 REG-VALUENAME          PIC X(32).
           05 REG-DATA               PIC X(1023).
           05 REG-FORMAT             PIC X.
           05 REG-BYTES              PIC S9(9) COMP-5.
       01  MAJOR-KEY                 PIC X(1024) VALUE LOW-VALUES.
       01  UNUSED                    PIC X(4).
       01  RC-SHOW                   PIC -9.
       01  BYTES-SHOW                PIC -9(4).
       PROCEDURE DIVISION.
           OPEN INPUT PANELS
)" + qvtest::read_panel("P") + R"(           CLOSE PANELS
           MOVE "N1" TO P-4(6:50)
           MOVE "N2" TO P-4(56:30)
           MOVE 1 TO P-ACTION
           CALL "QV32" USING P-1 P-2 P-3 P-4
           MOVE "Settings" TO REG-SUBKEY
           MOVE "Colour" TO REG-VALUENAME
           MOVE "Blue" TO REG-DATA
           MOVE LOW-VALUE TO REG-FORMAT
           MOVE 1004 TO QV-API-FUNCTION
           PERFORM CALL-SERVICE
           DISPLAY "SET " RC-SHOW
           MOVE ALL "x" TO REG-DATA
           MOVE 1005 TO QV-API-FUNCTION
           PERFORM CALL-SERVICE
           MOVE REG-BYTES TO BYTES-SHOW
           DISPLAY "QUERY " RC-SHOW " " BYTES-SHOW
               " [" REG-DATA(1:6) "]"
           MOVE "Software\N1\N2\Settings" TO REG-SUBKEY
           MOVE "1" TO MAJOR-KEY(1:1)
           MOVE 1105 TO QV-API-FUNCTION
           PERFORM CALL-SERVICE
           DISPLAY "EX QUERY " RC-SHOW " [" REG-DATA(1:6) "]"
           MOVE SPACES TO REG-SUBKEY REG-VALUENAME
           MOVE LOW-VALUE TO MAJOR-KEY(1:1)
           MOVE 1107 TO QV-API-FUNCTION
           PERFORM CALL-SERVICE
           DISPLAY "EX DELETE BLANK " RC-SHOW " " QV-API-MESSAGE(1:40)
           MOVE "Settings" TO REG-SUBKEY
           MOVE "Colour" TO REG-VALUENAME
           MOVE 1005 TO QV-API-FUNCTION
           PERFORM CALL-SERVICE
           DISPLAY "STILL THERE " RC-SHOW
           MOVE SPACES TO REG-SUBKEY
           MOVE 1007 TO QV-API-FUNCTION
           PERFORM CALL-SERVICE
           DISPLAY "DELETE KEY " RC-SHOW
           MOVE "Settings" TO REG-SUBKEY
           MOVE 1005 TO QV-API-FUNCTION
           PERFORM CALL-SERVICE
           DISPLAY "GONE " RC-SHOW " " QV-API-MESSAGE(1:40)
           MOVE 2 TO P-ACTION
           CALL "QV32" USING P-1 P-2 P-3 P-4
           STOP RUN.
       CALL-SERVICE.
           CALL "QVWAPI" USING QV-API-CONTROL-BLOCK REG-RECORD
               MAJOR-KEY UNUSED UNUSED UNUSED UNUSED
           MOVE QV-API-RC TO RC-SHOW.
)";

// Runs the program and compares its DISPLAY lines, where 1 is success and 0 a refusal. EX QUERY
// finds the same value by its full path below HKEY_CURRENT_USER. STILL THERE proves that the
// refused 1107 deleted nothing, before 1007 with a blank subkey removes the key and GONE finds it
// missing.
TEST(RegistryCobol, TheMainPanelsKeyAndDeletionsOfIt) {
    TempDir work, home;
    PanelBuilder b("MAIN", qv::panel::kPanelMain);
    b.title({"Main"});
    write_panel_records(work / "panels.bin", b.build());
    auto program = build_cobol(work.path(), "regdemo", kRegistryProgram);
    ASSERT_FALSE(program.empty());
    RunResult r = run({program.string()},
                      {{"QV_HOME", home.path().string()}, {"QV", "\x01"}, {"QV_32L", "\x01"}, {"QV_HEADLESS", "1"}},
                      work.path());
    EXPECT_EQ(r.exit_code, 0) << r.err;
    // PIC -9 shows a blank in place of a plus sign, hence the two blanks after SET. The messages
    // are cut at 40 characters and keep their padding: two blanks after a text of 38, three after
    // one of 37.
    EXPECT_EQ(r.out,
              "SET  1\n"
              "QUERY  1  0004 [Blue  ]\n"
              "EX QUERY  1 [Blue  ]\n"
              "EX DELETE BLANK  0 REGISTRY-SUBKEY is missing or invalid.  \n"
              "STILL THERE  1\n"
              "DELETE KEY  1\n"
              "GONE  0 Subkey was not found in the registry.   \n");
}

}  // namespace
}  // namespace qvtest
