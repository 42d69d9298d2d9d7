// The kernel-side wrapper families' trace lines compared whole (trace text
// and value area, 115 characters), a call or a few per family (locale,
// registry, profile, files, memory, process, crypto, shell, clipboard): the pre-call
// line, then the family's result or failure line as the wrapper's table gives
// it.
#include "kernel_fixture.h"
#include "runtime/syscall/clipboard.h"
#include "runtime/syscall/crypto.h"
#include "runtime/syscall/files.h"
#include "runtime/syscall/locale.h"
#include "runtime/syscall/memory.h"
#include "runtime/syscall/process.h"
#include "runtime/syscall/profile.h"
#include "runtime/syscall/registry.h"
#include "runtime/syscall/shell.h"
#include "tests/support/log_text.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <sstream>

namespace qvtest {
namespace {

// Cuts or fills `text` with blanks to exactly `width` characters, as the log's fixed columns need:
// "Main" at width 6 gets two blanks, at width 2 it becomes "Ma".
std::string pad(std::string_view text, size_t width) {
    std::string out(text.substr(0, std::min(text.size(), width)));
    out.resize(width, ' ');
    return out;
}

// Trace text and value fields 1-5 (20, 15, 15, 15, 15 characters).
std::string line(std::string_view text, std::initializer_list<std::string_view> values = {}) {
    // The widths add up to the compared area: 35 + 20 + 4 * 15 = 115. Fields not given stay blank
    // through the last pad, and a value too long for its field is cut, not moved into the next
    // one.
    std::string out = pad(text, 35);
    size_t field = 0;
    for (std::string_view v : values) out += pad(v, field++ == 0 ? 20 : 15);
    return pad(out, 115);
}

std::string pre_call(std::string_view name) { return line(name, {"Pre-Call"}); }

// Two groups of four hex digits, high word first, with a leading blank: 0x40 gives " 0000 0040h".
std::string hex(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, " %04X %04Xh", value >> 16, value & 0xFFFF);
    return text;
}

// A sign and ten digits: -5 gives "-0000000005". The value is widened before it is negated,
// because the smallest int32_t has no positive counterpart in 32 bits.
std::string number(int32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%c%010lld", value < 0 ? '-' : '+',
                  value < 0 ? -static_cast<long long>(value) : static_cast<long long>(value));
    return text;
}

// Reads the growing event log in portions: `seen_` remembers how far the last look went, so each
// call of new_lines() gives only what was written since.
class WholeLinesTest : public KernelTest {
protected:
    // The wrapper module's lines written since the last look, text and values only.
    std::vector<std::string> new_lines() {
        std::vector<std::string> out;
        // No log file simply means that nothing has been written yet.
        if (!std::filesystem::exists(qv::trace::event_log_path())) return out;
        std::istringstream in(event_log());
        std::string l;
        size_t n = 0;
        while (std::getline(in, l)) {
            // The count covers every line of the log, also those of other modules, or the next
            // look would start at the wrong place.
            if (n++ < seen_) continue;
            // The module name stands at column 15 and the compared area at column 24; 24 + 115 =
            // 139 is the shortest line that holds it whole. Shorter lines are passed over before
            // compare() could go out of range.
            if (l.size() >= 139 && l.compare(15, 8, "QV_API  ") == 0) out.push_back(l.substr(24, 115));
        }
        seen_ = n;
        return out;
    }
    size_t seen_ = 0;
};

// Each case makes its calls and returns the lines they should have written; the loop at the end
// compares these with the log.
TEST_F(WholeLinesTest, EachFamilyWritesItsLinesWhole) {
    trace_on();
    struct Case {
        const char* family;
        // The expected lines are built after the calls, because they contain handles and ids known
        // only then.
        std::function<std::vector<std::string>(qv::TraceControlRecord&)> call;   // gives the lines expected
    };
    const Case cases[] = {
        {"locale: IsCharAlpha",
         [](qv::TraceControlRecord& r) {
             // A digit is no letter, so the result is 0; the -1 in `rc` shows that the wrapper
             // wrote it.
             char digit = '5';
             int32_t rc = -1;
             qv::entry::QX_ISCHARALPHA(&r, &digit, &rc);
             return std::vector<std::string>{pre_call("IsCharAlpha"),
                                             line("IsCharAlpha            (Char/BOOL)", {"5", "", "+0000000000"})};
         }},
        {"registry: RegCreateKeyEx, RegDeleteValue",
         [](qv::TraceControlRecord& r) {
             // The predefined root key HKEY_CURRENT_USER.
             int32_t parent = static_cast<int32_t>(0x80000001u), zero = 0, access = 0, key = 0, rc = -1,
                     disposition = 0;
             Field<1024> subkey("Software\\T"), no_class(""), name("Gone");
             qv::entry::QX_REGCREATEKEYEX(&r, &parent, subkey, &zero, no_class, &zero, &access, nullptr, &key,
                                          &disposition, &rc);
             qv::entry::QX_REGDELETEVALUE(&r, &key, name, &rc);   // no such value yet: 2
             Field<32767> data("x");
             int32_t type = 1, length = 1;
             // Creates the value, so that the same delete call now succeeds and writes the other
             // form of its line: without the ">" and with result 0.
             qv::entry::QX_REGSETVALUEEX(&r, &key, name, &zero, &type, data, &length, &rc);
             qv::entry::QX_REGDELETEVALUE(&r, &key, name, &rc);
             // Value names show 20 bytes as they stand: the NULs after "Gone" as ".".
             const std::string shown = as_logged(std::string("Gone") + std::string(16, '\0'));
             const std::string handle = hex(static_cast<uint32_t>(key));
             // The empty strings keep the count right for the result lines of RegCreateKeyEx and
             // RegSetValueEx, whose text is not compared. "RegDeleteVAlue" is spelled as the
             // success line has it.
             return std::vector<std::string>{
                 pre_call("RegCreateKeyEx"), std::string(), pre_call("RegDeleteValue"),
                 line(">RegDeleteValue     (Name/hKey/RC)", {shown, handle, "", "", "+0000000002"}),
                 pre_call("RegSetValueEx"), std::string(), pre_call("RegDeleteValue"),
                 line("RegDeleteVAlue      (Name/hKey/RC)", {shown, handle, "", "", "+0000000000"})};
         }},
        {"profile: GetPrivateProfileInt",
         [](qv::TraceControlRecord& r) {
             Field<1024> section("Main"), key("Name"), file("app.ini");
             // The default 9 comes back as the result. Its line shows a sign and nine digits, one
             // fewer than number() gives, so it is written out here.
             int32_t deflt = 9, rc = 0;
             qv::entry::QX_GETPRIVATEPROFILEINT(&r, section, key, &deflt, file, &rc);
             return std::vector<std::string>{pre_call("GetPrivateProfileInt"),
                                             pad("GetPrivateProfileInt app.ini [Main] Name=+000000009", 115)};
         }},
        {"files: GetFullPathName, a buffer too short",
         [](qv::TraceControlRecord& r) {
             Field<1024> name("/tmp/some/file.dat"), part("unchanged");
             Field<32767> buffer("");
             // The path has 18 characters, so a buffer length of 5 is certain to be too short.
             int32_t length = 5, rc = 0;
             qv::entry::QX_GETFULLPATHNAME(&r, name, &length, buffer, part, &rc);
             // The message has 34 characters and runs across the value fields; line() would cut it
             // to the 20 of the first, so it is put together with pad().
             return std::vector<std::string>{
                 pre_call("GetFullPathName"),
                 pad(pad(">GetFullPathName   (BufSizeNeeded)", 35) + "Path buffer supplied is too short!", 115)};
         }},
        {"memory: GlobalAlloc, GlobalSize, GlobalAddAtom",
         [](qv::TraceControlRecord& r) {
             int32_t flags = 0x40, size = 64, handle = 0, got = 0;
             qv::entry::QX_GLOBALALLOC(&r, &flags, &size, &handle);
             // Asks for the size of the block just allocated, so the handle in both result lines
             // must be the same.
             qv::entry::QX_GLOBALSIZE(&r, &handle, &got);
             Field<255> name("Ledger");
             // Atoms for names start at 0xC000, which is negative as int16_t. The cast to uint16_t
             // below keeps the high word 0: " 0000 C000h" and not " FFFF C000h".
             int16_t atom = 0;
             qv::entry::QX_GLOBALADDATOM(&r, name, &atom);
             return std::vector<std::string>{
                 pre_call("GlobalAlloc"),
                 line("GlobalAlloc   (Size/Flags/hGlobal)", {"+0000000064", hex(0x40), hex(static_cast<uint32_t>(handle))}),
                 pre_call("GlobalSize"),
                 line("GlobalSize          (hGlobal/Size)", {hex(static_cast<uint32_t>(handle)), "+0000000064"}),
                 pre_call("GlobalAddAtom"),
                 line("GlobalAddAtom          (Name/Atom)",
                      {as_logged(std::string("Ledger") + std::string(14, '\0')), hex(static_cast<uint16_t>(atom))})};
         }},
        {"process: CreateMutex, GetCurrentProcessId",
         [](qv::TraceControlRecord& r) {
             // 25 characters, more than the first field holds; the line shows the first 20,
             // "QV-WHOLE-LINES-MUTEX".
             Field<255> name("QV-WHOLE-LINES-MUTEX-0001");
             int32_t owner = 0, handle = 0, id = 0;
             qv::entry::QX_CREATEMUTEX(&r, nullptr, &owner, name, &handle);
             qv::entry::QX_GETCURRENTPROCESSID(&r, &id);
             return std::vector<std::string>{
                 pre_call("CreateMutex"),
                 line("CreateMutex     (MutexName/hMutex)", {"QV-WHOLE-LINES-MUTEX", hex(static_cast<uint32_t>(handle))}),
                 pre_call("GetCurrentProcessId"),
                 line("GetCurrentProcessId    (ProcessID)", {hex(static_cast<uint32_t>(id))})};
         }},
        {"crypto: CryptAcquireContext (failing, then verifying), CryptReleaseContext",
         [](qv::TraceControlRecord& r) {
             Field<255> container("Whole_Lines_Key"), provider("Microsoft Enhanced Cryptographic Provider v1.0");
             int32_t prov = 0, type = 1 /* PROV_RSA_FULL */, zero = 0, rc = -1;
             qv::entry::QX_CRYPTACQUIRECONTEXT(&r, &prov, container, provider, &type, &zero, &rc);   // no such key set
             Field<255> none("");
             // CRYPT_VERIFYCONTEXT asks for a provider without a stored key set, so this call
             // succeeds with an empty container name where the one before failed.
             int32_t verify = static_cast<int32_t>(0xF0000000u);
             qv::entry::QX_CRYPTACQUIRECONTEXT(&r, &prov, none, provider, &type, &verify, &rc);
             // Taken before the release, while `prov` still surely holds the handle that both
             // result lines show.
             const std::string handle = number(prov);
             qv::entry::QX_CRYPTRELEASECONTEXT(&r, &prov, &zero, &rc);
             // A failure fills no value: its line is not written, and the error line only for a
             // caller who traces (this caller's level is "0").
             return std::vector<std::string>{pre_call("CryptAcquireContext"), pre_call("CryptAcquireContext"),
                                             line("CryptAcquireContext         (hCSP)", {handle}),
                                             pre_call("CryptReleaseContext"),
                                             line("CryptReleaseContext         (hCSP)", {handle})};
         }},
        {"shell: SHGetFolderPath (its pre-call text as the table spells it)",
         [](qv::TraceControlRecord& r) {
             int32_t owner = 0, folder = 0x24 /* CSIDL_WINDOWS */, token = 0, flags = 0, rc = -1;
             Field<1024> path("");
             qv::entry::QX_SHGETFOLDERPATH(&r, &owner, &folder, &token, &flags, path, &rc);
             EXPECT_EQ(rc, 0);
             // The two texts differ in one letter, "path" and "Path", and both must stay as they
             // are. The result line carries no values.
             return std::vector<std::string>{pre_call("SHGetFolderpathA"), line("SHGetFolderPathA")};
         }},
        {"clipboard: RegisterClipboardFormat",
         [](qv::TraceControlRecord& r) {
             Field<255> name("Ledger rows");
             int32_t format = 0;
             qv::entry::QX_REGISTERCLIPBOARDFORMAT(&r, name, &format);
             char shown[16];
             // The same form as number() gives for a positive value.
             std::snprintf(shown, sizeof shown, "+%010d", format);
             return std::vector<std::string>{pre_call("RegisterClipboardFormat"),
                                             line("RegisterClipboardFormat  (Name/ID)", {"Ledger rows", shown})};
         }},
    };
    for (const Case& c : cases) {
        // Drops whatever was logged before this case, so that `got` holds its lines alone.
        new_lines();
        // Has to run before the next look at the log: this call makes the wrappers write the
        // lines.
        std::vector<std::string> expected = c.call(record_);
        std::vector<std::string> got = new_lines();
        // An empty expected line stands for a line this table does not fix.
        std::string shown;
        for (const std::string& l : got) shown += "\n" + l;
        // Stops the test on a different count, since the loop below indexes both lists with the
        // same `i`. The message shows the lines that were found.
        ASSERT_EQ(got.size(), expected.size()) << c.family << shown;
        for (size_t i = 0; i < got.size(); ++i)
            if (!expected[i].empty()) {
                EXPECT_EQ(got[i], expected[i]) << c.family << ", line " << i + 1;
            }
    }
}

}  // namespace
}  // namespace qvtest
