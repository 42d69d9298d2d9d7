// No caller's bytes can forge a line of EVENT.LOG: a text or raw value that
// holds a line end (or any other control byte) stays inside its own line,
// shown as ".". One call per wrapper family that puts a caller's text or raw
// bytes into its lines, plus a whole line handed to QX_DB_LOG.
#include "kernel_fixture.h"
#include "runtime/syscall/files.h"
#include "runtime/syscall/locale.h"
#include "runtime/syscall/memory.h"
#include "runtime/syscall/process.h"
#include "runtime/syscall/registry.h"

#include <functional>
#include <sstream>

extern "C" int QX_DB_LOG(void* line);

namespace qvtest {
namespace {

// What a hostile caller passes: a line end followed by what would pass for
// the next numbered line of the log.
constexpr std::string_view kForged = "ab\n99999 FAKE|LINE\r\n";

struct ForgingCall {
    const char* family;
    std::function<void(qv::TraceControlRecord&)> call;
};

// Every line of the log is 167 characters behind a 5-digit line number, and
// none is the caller's.
void expect_only_numbered_lines(const std::string& log, const char* family) {
    std::istringstream lines(log);
    std::string line;
    int count = 0;
    while (std::getline(lines, line)) {
        ++count;
        EXPECT_EQ(line.size(), 167u) << family << ": " << line;
        EXPECT_NE(line.rfind("99999 FAKE", 0), 0u) << family << ": the caller's bytes began a line";
        for (unsigned char c : line) EXPECT_GE(c, 0x20) << family << ": control byte in " << line;
    }
    EXPECT_GT(count, 2) << family << ": nothing was logged";
    EXPECT_NE(log.find("ab.99999 FAKE|LINE"), std::string::npos) << family << ": the text is not shown masked";
}

class LogLineTest : public KernelTest {};

TEST_F(LogLineTest, CallersBytesNeverStartALineOfTheEventLog) {
    const ForgingCall calls[] = {
        {"locale (text converted in place)",
         [](qv::TraceControlRecord& r) {
             Field<32767> text(kForged);
             int32_t count = static_cast<int32_t>(kForged.size()), rc = 0;
             qv::entry::QX_CHARUPPERBUFF(&r, text, &count, &rc);
             count = 0;  // a failing call writes its failure line too
             qv::entry::QX_CHARUPPERBUFF(&r, text, &count, &rc);
         }},
        {"process (raw sound name)",
         [](qv::TraceControlRecord& r) {
             Field<32767> sound(kForged);
             int32_t module = 0, flags = 0, rc = 0;
             qv::entry::QX_PLAYSOUND(&r, sound, &module, &flags, &rc);
         }},
        {"memory (raw atom name)",
         [](qv::TraceControlRecord& r) {
             Field<255> name(kForged);
             int16_t atom = 0;
             qv::entry::QX_GLOBALADDATOM(&r, name, &atom);
         }},
        {"registry (raw subkey)",
         [](qv::TraceControlRecord& r) {
             Field<1024> subkey(kForged);
             int32_t root = static_cast<int32_t>(0x80000001u), zero = 0, access = 0x20019, key = 0, rc = 0;
             qv::entry::QX_REGOPENKEYEX(&r, &root, subkey, &zero, &access, &key, &rc);
         }},
        {"files (text file name)",
         [](qv::TraceControlRecord& r) {
             Field<1024> name(kForged);
             int32_t access = static_cast<int32_t>(0x80000000u), zero = 0, open = 3, handle = 0;
             qv::entry::QX_CREATEFILE(&r, name, &access, &zero, nullptr, &open, &zero, &zero, &handle);
         }},
        {"a whole line handed to the log",
         [](qv::TraceControlRecord& r) {
             // A traced call first: the module registers and the log opens.
             Field<32767> text("ab");
             int32_t count = 2, rc = 0;
             qv::entry::QX_CHARUPPERBUFF(&r, text, &count, &rc);
             qv::TraceLine line;
             line.blank();
             std::memcpy(line.bytes() + qv::TraceLine::kValueOffset, kForged.data(), kForged.size());
             QX_DB_LOG(&line);
         }},
    };
    for (const ForgingCall& c : calls) {
        trace_on();
        std::remove(qv::trace::event_log_path().c_str());
        c.call(record_);
        expect_only_numbered_lines(event_log(), c.family);
    }
}

}  // namespace
}  // namespace qvtest
