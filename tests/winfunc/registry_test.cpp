// The registry functions of the service: values under the application's key
// and under a major key, the checks' messages, and what a query returns.
#include "qvplat/registry.h"
#include "runtime/winfunc/function_records.h"
#include "tests/winfunc/winfunc_fixture.h"

namespace qvtest {
namespace {

class RegistryTest : public WinfuncTest {
protected:
    void SetUp() override {
        WinfuncTest::SetUp();
        global_.registry_key_state.set("K");
        global_.registry_key.set("Software\\N1\\N2", '\0');
        hand_over('L');
        std::memset(major_, 0, sizeof major_);
    }
    void fill(std::string_view subkey, std::string_view name, std::string_view data, char format = '\0',
              int32_t bytes = 0) {
        std::memset(&r_, ' ', sizeof r_);
        r_.subkey.set(subkey);
        r_.value_name.set(name);
        r_.data.set(data);
        r_.format.bytes[0] = format;
        r_.data_bytes.set(bytes);
    }
    std::string run(int16_t code) {
        call(code, &r_, major_);
        return rc() == 0 ? message() : "ok";
    }
    bool key_exists(uint32_t root, const char* path) {
        uint32_t key = 0;
        if (win::RegOpenKeyExA(root, path, 0, 1, &key) != 0) return false;
        win::RegCloseKey(key);
        return true;
    }
    qv::winfunc::RegistryRecord r_;
    char major_[1024];
};

TEST_F(RegistryTest, SetQueryDelete) {
    fill("Settings", "Colour", "Blue");
    EXPECT_EQ(run(1004), "ok");
    EXPECT_TRUE(key_exists(win::HKEY_CURRENT_USER, "Software\\N1\\N2\\Settings"));
    fill("Settings", "Colour", "x");
    EXPECT_EQ(run(1005), "ok");
    EXPECT_EQ(r_.format.bytes[0], '\0');
    EXPECT_EQ(r_.data_bytes.get(), 4);
    EXPECT_EQ(r_.data.view().substr(0, 6), "Blue  ");
    fill("Settings", "Bin", std::string("\1\2\0\3", 4), 'B', 4);
    EXPECT_EQ(run(1004), "ok");
    fill("Settings", "Bin", "");
    EXPECT_EQ(run(1005), "ok");
    EXPECT_EQ(r_.format.bytes[0], 'B');
    EXPECT_EQ(r_.data.view().substr(0, 5), std::string("\1\2\0\3\0", 5));
    fill("Settings", "Blank", "");
    EXPECT_EQ(run(1004), "ok");
    fill("Settings", "Blank", "");
    run(1005);
    EXPECT_EQ(r_.data_bytes.get(), 1) << "all spaces write a one-character string";
    fill("Settings", "Colour", "");
    EXPECT_EQ(run(1006), "ok");
    EXPECT_EQ(run(1006), "Value name was not found in the registry.");
    fill("", "", "");
    EXPECT_EQ(run(1007), "ok") << "a blank subkey deletes the application's whole key";
    EXPECT_FALSE(key_exists(win::HKEY_CURRENT_USER, "Software\\N1\\N2"));
    EXPECT_TRUE(key_exists(win::HKEY_CURRENT_USER, "Software\\N1"));
}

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
    global_.registry_key_state.set(std::string_view("\0", 1));
    fill("S", "V", "d");
    EXPECT_EQ(run(1104), "Registry keys not supplied in Main panel.");
}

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
    ASSERT_EQ(win::RegCreateKeyExA(win::HKEY_LOCAL_MACHINE, "Vendor\\Tool", 0, nullptr, 0, 0x3F, nullptr, &key, nullptr), 0);
    win::RegSetValueExA(key, "Expand", 0, win::REG_EXPAND_SZ, reinterpret_cast<const unsigned char*>("%HOME%"), 7);
    std::string big(1024, 'b');
    win::RegSetValueExA(key, "Big", 0, win::REG_BINARY, reinterpret_cast<const unsigned char*>(big.data()), 1024);
    win::RegCloseKey(key);
    fill("Vendor\\Tool", "Expand", "keep");
    EXPECT_EQ(run(1105), "Data format is not BINARY or TEXT.");
    fill("Vendor\\Tool", "Big", "keep");
    EXPECT_EQ(run(1105), "Value is longer than REGISTRY-DATA (1023 bytes).");
    EXPECT_EQ(r_.data.view().substr(0, 5), "keep ") << "1105 leaves the data until a value is read";
    major_[0] = '\0';
    fill("Own", "V", "mine");
    EXPECT_EQ(run(1104), "ok");
    EXPECT_TRUE(key_exists(win::HKEY_CURRENT_USER, "Software\\N1\\N2\\Own"));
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
    EXPECT_EQ(win::RegQueryValueExA(key, nullptr, nullptr, &type, reinterpret_cast<unsigned char*>(value), &size), 0);
    win::RegCloseKey(key);
    EXPECT_EQ(std::string(value), "ledgerfile");
    fill(".ldg", "(Default)", "keep");
    EXPECT_EQ(run(1105), "ok");
    EXPECT_EQ(r_.data.view().substr(0, 11), "ledgerfile ");
}

TEST_F(WinfuncTest, RegistryBeforeTheHandOverDoesNothing) {
    qv::winfunc::RegistryRecord r;
    std::memset(&r, ' ', sizeof r);
    call(1004, &r);
    EXPECT_EQ(rc(), 1);
}

}  // namespace
}  // namespace qvtest
