// The traced-wrapper engine, driven through entries built from test
// descriptors over a scripted platform call: which level decides which
// line, the capture in its two forms, twins, nested activations, the kept
// errors and their hand-out (QX_GETLASTERROR, QK_GET_RC_INFO), the
// common-dialog decoder and the exact lines in EVENT.LOG.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>

#include "qvplat/last_error.h"
#include "qvplat/window.h"
#include "runtime/common/api_control_block.h"
#include "runtime/syscall/api.h"
#include "runtime/syscall/error_capture.h"
#include "tests/syscall/trace_fixture.h"

#define TEST_ENTRIES(X)                               \
    X(QX_PROBE, 4, LOCAL, kProbe, Traced)             \
    X(QK_PROBE, 3, LOCAL, kProbe, Twin)               \
    X(QX_PROBEALWAYS, 4, LOCAL, kProbeAlways, Traced) \
    X(QX_PROBEDIALOG, 3, LOCAL, kDialog, Traced)      \
    X(QX_PROBEOUTER, 2, LOCAL, kOuter, Traced)        \
    X(QX_PROBEHOTOUTER, 2, LOCAL, kHotOuter, Traced)  \
    X(QX_PROBEHEX, 4, LOCAL, kProbeHex, Traced)       \
    X(QX_PROBETEXT, 3, LOCAL, kProbeText, Traced)     \
    X(QK_PROBETEXT, 2, LOCAL, kProbeText, Twin)
TEST_ENTRIES(QV_DECLARE_ENTRY)

namespace {

using namespace qv::wrap;
using qvtest::body;
using qvtest::caller_record;
using qvtest::fields;
using qvtest::pad;

// The scripted platform: what the next call returns and leaves as the
// thread's last error.
struct Platform {
    int32_t result = 1;
    uint32_t error = 0;
    int32_t dialog_error = 0;
    int calls = 0;
} g_platform;

int32_t platform_call(Call& c) {
    ++g_platform.calls;
    c.items.set_i32_at(3, 0, 0x44434241);  // writes "ABCD" through its area item
    win::SetLastError(g_platform.error);
    return g_platform.result;
}

// Item 2 a number, item 3 an area the call writes, item 4 the result; the
// failure line carries values, so the capture writes it before the error line.
constexpr Wrapper kProbe{
    .name = "QX_PROBE",
    .items = {item::record(), item::number(), item::area(20), item::result()},
    .pre_text = "Probe",
    .call = platform_call,
    .fail = FailTest::Zero,
    .capture = Capture::WhenTracing,
    .ok = {"Probe                 (Value/RC)", {val::number(1, 2), val::result(2)}},
    .bad = {">Probe                (Value/RC)", {val::number(1, 2), val::result(2)}},
};

// Item 2 a text in an area declared at 8 bytes: the call keeps what it read.
std::string g_text_read;
constexpr Wrapper kProbeText{
    .name = "QX_PROBETEXT",
    .items = {item::record(), item::area(8), item::result()},
    .pre_text = "ProbeText",
    .call = [](Call& c) {
        g_text_read = c.items.text(2, c.items.size(2));
        return 1;
    },
};

// Captured at every level; the failure line has no values.
constexpr Wrapper kProbeAlways{
    .name = "QX_PROBEALWAYS",
    .items = {item::record(), item::number(), item::area(20), item::result()},
    .pre_text = "ProbeAlways",
    .call = platform_call,
    .fail = FailTest::ZeroOrMinusOne,
    .capture = Capture::Always,
    .ok = {"ProbeAlways                  (RC)", {val::result(1)}},
    .bad = {">ProbeAlways                 (RC)"},
};

// Texts with display flags: the flagged raw bytes show in hexadecimal, the
// unflagged text and literal as they stand.
constexpr Wrapper kProbeHex{
    .name = "QX_PROBEHEX",
    .items = {item::record(), item::number(), item::area(20), item::result()},
    .call = platform_call,
    .fail = FailTest::Never,
    .ok = {"ProbeHex",
           {val::raw_hex(36, 3, 4), val::text(51, 3, 4), val::literal(21, "WXYZ", 'H'), val::literal(66, "LIT")}},
};

constexpr Wrapper kDialog{
    .name = "QX_PROBEDIALOG",
    .items = {item::record(), item::area(36), item::result()},
    .pre_text = "ProbeDialog",
    .call = [](Call&) { return g_platform.result; },
    .capture = Capture::CommonDialog,
    .ok = {"ProbeDialog"},
    .bad = {">ProbeDialog"},
    .dialog_error = [] { return g_platform.dialog_error; },
};

// A wrapper whose platform call re-enters the module, as a window procedure
// does inside a dispatch: the inner call fails with code 5.
constexpr Wrapper kOuter{
    .name = "QX_PROBEOUTER",
    .items = {item::record(), item::result()},
    .pre_text = "ProbeOuter",
    .call =
        [](Call& c) {
            qv::TraceControlRecord inner = caller_record("INNER", '0');
            int32_t value = 9, result = 0;
            char area[20] = {};
            g_platform = {.result = 0, .error = 5};
            qv::entry::QX_PROBEALWAYS(&inner, &value, area, &result);
            // The inner failure is not this activation's.
            return c.state.kept_last_error == 0 ? 1 : 0;
        },
    .fail = FailTest::Never,
};

// The same re-entry from a hot entry, whose untraced call runs inline: 1
// when the inner failure stayed off the outer activation's state.
int32_t reenter_from_hot() {
    LayerState* outer = active_state(kApiModule);
    qv::TraceControlRecord inner = caller_record("INNER", '0');
    int32_t value = 9, result = 0;
    char area[20] = {};
    g_platform = {.result = 0, .error = 5};
    qv::entry::QX_PROBEALWAYS(&inner, &value, area, &result);
    return outer && active_state(kApiModule) == outer && outer->kept_last_error == 0 ? 1 : 0;
}

// Calls of the hot entry that ran inline (its typed call), and on which thread.
std::atomic<int> g_inline_calls{0};
std::atomic<std::thread::id> g_inline_thread{};

constexpr Wrapper kHotOuter{
    .name = "QX_PROBEHOTOUTER",
    .items = {item::record(), item::result()},
    .call = [](Call&) { return reenter_from_hot(); },
    .fail = FailTest::Never,
    .hot = true,
    .typed_call =
        [](void* const*) {
            g_inline_calls.fetch_add(1);
            g_inline_thread.store(std::this_thread::get_id());
            return reenter_from_hot();
        },
};

}  // namespace

using namespace qv::wrap;
TEST_ENTRIES(QV_DEFINE_ENTRY)

namespace {

class EngineTest : public qvtest::WrapperTest {
protected:
    int32_t probe(qv::TraceControlRecord& rec, int32_t value, int32_t result, uint32_t error) {
        g_platform = {.result = result, .error = error};
        int32_t out = -99;
        char area[20];
        std::memset(area, '.', sizeof area);
        qv::entry::QX_PROBE(&rec, &value, area, &out);
        EXPECT_EQ(std::string(area, 4), "ABCD");
        return out;
    }
    int32_t get_last_error(qv::TraceControlRecord& rec) {
        int32_t code = -99;
        qv::entry::QX_GETLASTERROR(&rec, &code);
        return code;
    }
};

const std::string kPreCall = fields({"Pre-Call"});

// Which level decides which line. Each case: the wrapper module's own
// variable, the caller's level, the platform's outcome, and the lines.
struct LevelCase {
    const char* name;
    const char* own;   // value of QV_API, or null (the log is then switched on by another module)
    char caller_level;
    int32_t result;
    std::vector<std::string> lines;
};

class LevelTable : public EngineTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(LevelTable, WritesTheLinesItsLevelsAllow) {
    const LevelCase& tc = GetParam();
    if (tc.own) api_level(tc.own);
    else log_on_by_other_module();
    qv::TraceControlRecord rec = caller_record("MODA", tc.caller_level);
    EXPECT_EQ(probe(rec, 7, tc.result, 2), tc.result);  // the result item is written at every level
    EXPECT_EQ(api_lines(), tc.lines);
}

const std::string kErrorText2 = pad("The system cannot find the file specified. ", 65) + "+0000000002(Rc)";

INSTANTIATE_TEST_SUITE_P(
    Engine, LevelTable,
    ::testing::Values(
        LevelCase{"CallerTracesOwnOff", nullptr, '5', 1, {}},
        LevelCase{"CallerTracesOwnOffFailure", nullptr, '5', 0, {}},
        LevelCase{"OwnLevelOne", "1F", '5', 0, {}},
        LevelCase{"OwnLevelNotADigit", "YF", '5', 0, {}},
        LevelCase{"Success",
                  "2F",
                  '0',
                  1,
                  {body("MODA", "Probe", kPreCall),
                   body("MODA", "Probe                 (Value/RC)", fields({"+0000000007", "+0000000001"}))}},
        // The caller does not trace: the failure line (it has values) is
        // written by the module's level; the error line needs the caller's.
        LevelCase{"FailureCallerQuiet",
                  "2F",
                  '0',
                  0,
                  {body("MODA", "Probe", kPreCall),
                   body("MODA", ">Probe                (Value/RC)", fields({"+0000000007", "+0000000000"}))}},
        LevelCase{"FailureCallerTraces",
                  "9F",
                  '5',
                  0,
                  {body("MODA", "Probe", kPreCall),
                   body("MODA", ">Probe                (Value/RC)", fields({"+0000000007", "+0000000000"})),
                   body("MODA", ">Probe", kErrorText2)}}),
    [](const ::testing::TestParamInfo<LevelCase>& info) { return std::string(info.param.name); });

TEST_F(EngineTest, TheSizedFormReadsTheWholeBufferItIsGiven) {
    qv::TraceControlRecord rec = caller_record("MODA", '0');
    char name[81] = "P05 printer, a name longer than the declared eight bytes";
    int32_t out = 0;
    qv::entry::QX_PROBETEXT(&rec, name, &out);
    EXPECT_EQ(g_text_read, "P05 prin") << "the typed form keeps to the declared size";
    qv::entry::sized::QX_PROBETEXT({{2, sizeof name}}, &rec, name, &out);
    EXPECT_EQ(g_text_read, name);
    EXPECT_EQ(out, 1);
    // A buffer smaller than declared, without a NUL: read within it only;
    // the twin numbers its items as its namesake.
    char small[5] = {'A', 'B', 'C', 'D', 'E'};
    qv::entry::sized::QK_PROBETEXT({{2, sizeof small}}, small, &out);
    EXPECT_EQ(g_text_read, "ABCDE");
}

TEST_F(EngineTest, LinesCarryTheModulesRecordTail) {
    api_level("2F");
    qv::TraceControlRecord rec = caller_record("MODA", '0');
    probe(rec, 7, 1, 0);
    std::vector<std::string> lines = log_lines();
    ASSERT_GE(lines.size(), 5u);
    const std::string& last = lines.back();
    ASSERT_EQ(last.size(), 167u);
    EXPECT_EQ(last.substr(139, 26), api_tail());
    EXPECT_EQ(last.substr(165), "  ");
}

TEST_F(EngineTest, CaptureWhenTracingKeepsTheEarlierErrorWhileUntraced) {
    qv::TraceControlRecord rec = caller_record("MODA", '5');
    probe(rec, 7, 0, 2);
    EXPECT_EQ(get_last_error(rec), 0);
    // At every level: kept although no line is written.
    g_platform = {.result = -1, .error = 3};
    int32_t value = 0, out = 0;
    char area[20];
    qv::entry::QX_PROBEALWAYS(&rec, &value, area, &out);
    EXPECT_EQ(out, -1);
    EXPECT_EQ(get_last_error(rec), 3);
    // A failure of a platform call made directly does not reach the kept code.
    win::SetLastError(87);
    EXPECT_EQ(get_last_error(rec), 3);
    EXPECT_TRUE(log_lines().empty());
}

TEST_F(EngineTest, FailureWithoutValuesGivesOneErrorLineUnderTheWholeText) {
    api_level("2F");
    qv::TraceControlRecord rec = caller_record("MODA", '5');
    g_platform = {.result = 0, .error = 32};  // a system text longer than 65 characters
    int32_t value = 0, out = 0;
    char area[20];
    qv::entry::QX_PROBEALWAYS(&rec, &value, area, &out);
    const std::string shown = "The process cannot access the file because it is being used by an";
    ASSERT_EQ(shown.size(), 65u);
    EXPECT_EQ(api_lines(), (std::vector<std::string>{
                               body("MODA", "ProbeAlways", kPreCall),
                               body("MODA", ">ProbeAlways                 (RC)", shown + "+0000000032(Rc)")}));
}

TEST_F(EngineTest, CodeWithoutSystemTextIsNamedUnspecified) {
    api_level("2F");
    qv::TraceControlRecord rec = caller_record("MODA", '5');
    g_platform = {.result = 0, .error = 2};
    int32_t value = 0, out = 0;
    char area[20];
    qv::entry::QX_PROBEALWAYS(&rec, &value, area, &out);
    g_platform = {.result = 0, .error = 424242};
    qv::entry::QX_PROBEALWAYS(&rec, &value, area, &out);
    std::vector<std::string> lines = api_lines();
    ASSERT_EQ(lines.size(), 4u);  // two calls of two lines each
    EXPECT_EQ(lines[3], body("MODA", ">ProbeAlways                 (RC)",
                             pad("FormatMessage: Unspecified Windows error.", 65) + "+0000424242(Rc)"));
    // The kept text is not left paired with the earlier code's text.
    qv::ApiControlBlock block;
    std::memset(&block, 'x', sizeof block);
    qv::entry::QK_GET_RC_INFO(&block);
    EXPECT_EQ(block.status.get(), 424242);
    EXPECT_EQ(block.message.view(), std::string(255, ' '));
}

TEST_F(EngineTest, GetRcInfoHandsOutTheKeptCodeAndText) {
    qv::ApiControlBlock block;
    std::memset(&block, 'x', sizeof block);
    block.return_code.set(77);
    block.function_code.set(263);
    qv::entry::QK_GET_RC_INFO(&block);  // before any failure
    EXPECT_EQ(block.status.get(), 0);
    EXPECT_EQ(block.message.view(), std::string(255, ' '));

    qv::TraceControlRecord rec = caller_record("MODA", '0');
    g_platform = {.result = 0, .error = 2};
    int32_t value = 0, out = 0;
    char area[20];
    qv::entry::QX_PROBEALWAYS(&rec, &value, area, &out);
    qv::entry::QK_GET_RC_INFO(&block);
    EXPECT_EQ(block.status.get(), 2);
    EXPECT_EQ(block.message.view(), pad("The system cannot find the file specified.\r\n", 255));
    EXPECT_EQ(block.return_code.get(), 77);
    EXPECT_EQ(block.function_code.get(), 263);
}

TEST_F(EngineTest, CommonDialogFailureKeepsItsCodeForGetRcInfoOnly) {
    api_level("2F");
    qv::TraceControlRecord rec = caller_record("MODA", '5');
    g_platform = {.result = 0, .error = 2};
    int32_t value = 0, out = 0;
    char area[36] = {};
    qv::entry::QX_PROBEALWAYS(&rec, &value, area, &out);

    g_platform = {.result = 0, .error = 6, .dialog_error = 0};  // a cancelled dialog
    qv::entry::QX_PROBEDIALOG(&rec, area, &out);
    qv::ApiControlBlock block;
    qv::entry::QK_GET_RC_INFO(&block);
    EXPECT_EQ(block.status.get(), 0);
    EXPECT_EQ(block.message.trimmed(), "CDERR-GENERALCODES: User selected Cancel or other unclassified error.");
    EXPECT_EQ(get_last_error(rec), 2);

    g_platform.dialog_error = 0x100C;
    qv::entry::QX_PROBEDIALOG(&rec, area, &out);
    g_platform.dialog_error = 0x7777;
    qv::entry::QX_PROBEDIALOG(&rec, area, &out);
    std::vector<std::string> lines = api_lines();
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[lines.size() - 3],
              body("MODA", ">ProbeDialog",
                   pad("+000004108", 23) + pad("Flags value specified DN_DEFAULTPRN but the printer descr", 57)));
    EXPECT_EQ(lines.back(), body("MODA", ">ProbeDialog", pad("+000030583", 23) + pad("Unknown error.", 57)));
}

TEST_F(EngineTest, TwinTracesUnderTheModulesLevelNamingTheLastCaller) {
    api_level("2F");
    int32_t value = 4, out = 0;
    char area[20];
    g_platform = {.result = 1};
    // Before any traced call the module is unregistered: level "0".
    qv::entry::QK_PROBE(&value, area, &out);
    EXPECT_EQ(out, 1);
    EXPECT_TRUE(api_lines().empty());

    qv::TraceControlRecord rec = caller_record("MODA", '0');
    probe(rec, 7, 1, 0);
    qv::entry::QK_PROBE(&value, area, &out);
    std::vector<std::string> lines = api_lines();
    ASSERT_EQ(lines.size(), 3u);  // no pre-call line for the twin
    EXPECT_EQ(lines[2], body("MODA", "Probe                 (Value/RC)", fields({"+0000000004", "+0000000001"})));
}

// An error line that the caller's level holds back leaves nothing behind
// in the trace line: a twin's next line shows only its own values.
TEST_F(EngineTest, HeldBackErrorLineLeavesNothingForTheNextLine) {
    api_level("2F");
    qv::TraceControlRecord rec = caller_record("MODA", '0');
    int32_t value = 4, out = 0;
    char area[36] = {};
    const std::string twin_line = body("MODA", "Probe                 (Value/RC)", fields({"+0000000004", "+0000000001"}));
    probe(rec, 7, 0, 2);  // last-error capture
    g_platform = {.result = 1};
    qv::entry::QK_PROBE(&value, area, &out);
    EXPECT_EQ(api_lines().back(), twin_line);
    g_platform = {.result = 0, .dialog_error = 0x3002};
    qv::entry::QX_PROBEDIALOG(&rec, area, &out);  // error-code trace
    g_platform = {.result = 1};
    qv::entry::QK_PROBE(&value, area, &out);
    EXPECT_EQ(api_lines().back(), twin_line);
}

TEST_F(EngineTest, BlankOrLowValueCallerNamesLeaveTheCallingColumnBlank) {
    api_level("2F");
    qv::TraceControlRecord rec = caller_record("", '0');
    probe(rec, 7, 1, 0);
    std::memset(rec.program.bytes, 0, 8);
    probe(rec, 7, 1, 0);
    for (const std::string& line : api_lines()) EXPECT_EQ(line.substr(0, 8), "        ");
}

TEST_F(EngineTest, NestedCallRunsOnFreshStateThatIsDropped) {
    api_level("2F");
    qv::TraceControlRecord rec = caller_record("MODA", '5');
    int32_t out = -1;
    qv::entry::QX_PROBEOUTER(&rec, &out);
    EXPECT_EQ(out, 1);                  // the outer state did not see the inner capture
    EXPECT_EQ(get_last_error(rec), 0);  // nor does the next outer call
    std::vector<std::string> lines = api_lines();
    // The inner activation registers again, traces at the module's level
    // and names its own caller.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], body("MODA", "ProbeOuter", kPreCall));
    EXPECT_EQ(lines[1], body("INNER", "ProbeAlways", kPreCall));
}

// The first call registers the untraced module through the engine; the
// later ones run inline, and an entry reached inside them still gets a
// fresh state.
TEST_F(EngineTest, HotEntryInlineKeepsNestedCallsOnFreshStates) {
    qv::TraceControlRecord rec = caller_record("MODA", '0');
    for (int call = 0; call < 3; ++call) {
        int32_t out = -1;
        qv::entry::QX_PROBEHOTOUTER(&rec, &out);
        EXPECT_EQ(out, 1) << "call " << call;
        EXPECT_EQ(active_state(kApiModule), nullptr);
    }
    EXPECT_EQ(get_last_error(rec), 0);
}

// Only the first thread runs hot calls inline; another thread's calls go
// through the engine and leave the first thread's inline way as it was.
TEST_F(EngineTest, HotEntryRunsInlineOnTheFirstThreadOnly) {
    qv::TraceControlRecord rec = caller_record("MODA", '0');
    int32_t out = -1;
    qv::entry::QX_PROBEHOTOUTER(&rec, &out);  // registers the module through the engine
    ASSERT_EQ(out, 1);
    const int before = g_inline_calls.load();
    qv::entry::QX_PROBEHOTOUTER(&rec, &out);
    ASSERT_EQ(out, 1);
    ASSERT_EQ(g_inline_calls.load(), before + 1) << "the first thread's quiet call runs inline";
    EXPECT_EQ(g_inline_thread.load(), std::this_thread::get_id());
    std::thread other([] {
        qv::TraceControlRecord own = caller_record("MODB", '0');
        for (int call = 0; call < 3; ++call) {
            int32_t result = -1;
            qv::entry::QX_PROBEHOTOUTER(&own, &result);
            EXPECT_EQ(result, 1) << "call " << call;
        }
    });
    other.join();
    EXPECT_EQ(g_inline_calls.load(), before + 1) << "another thread's calls go through the engine";
    qv::entry::QX_PROBEHOTOUTER(&rec, &out);
    EXPECT_EQ(out, 1);
    EXPECT_EQ(g_inline_calls.load(), before + 2) << "the first thread still runs inline";
    EXPECT_EQ(active_state(kApiModule), nullptr);
}

TEST_F(EngineTest, OmittedItemsReadAsZeroAndTakeNoWrites) {
    qv::TraceControlRecord rec = caller_record("MODA", '0');
    g_platform = {.result = 5};
    EXPECT_EQ(qv::entry::QX_PROBE(&rec, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(g_platform.calls, 1);
    qv::entry::QX_NONFATALMESSAGEBOX(&rec, nullptr, nullptr, nullptr);
    std::vector<qvplat::MessageBoxEntry> boxes = qvplat::message_box_journal();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "\rThe active window is:  , set +0000.\r\rPlease contact the application developer with details.");
}

TEST_F(EngineTest, MainEntryRegistersOnceAndWritesProgramStarted) {
    api_level("2F");
    qv::entry::QV_API();
    qv::entry::QV_API();
    EXPECT_EQ(api_lines(), (std::vector<std::string>{body("", "Program started", "")}));
}

TEST_F(EngineTest, MainEntryBelowLevelTwoWritesNothing) {
    log_on_by_other_module();
    api_level("1");
    qv::entry::QV_API();
    EXPECT_TRUE(api_lines().empty());
}

TEST_F(EngineTest, CallerLevelFiveOwnLevelZeroWritesNothingEvenForGetLastError) {
    log_on_by_other_module();
    qv::TraceControlRecord rec = caller_record("MODA", '5');
    get_last_error(rec);
    EXPECT_TRUE(api_lines().empty());
}

TEST_F(EngineTest, GetLastErrorTracesItsCodeInDecimal) {
    api_level("2F");
    qv::TraceControlRecord rec = caller_record("MODA", '0');
    probe(rec, 7, 0, 2);
    EXPECT_EQ(get_last_error(rec), 2);
    std::vector<std::string> lines = api_lines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[2], body("MODA", "GetLastError", kPreCall));
    EXPECT_EQ(lines[3], body("MODA", "GetLastError           (ErrorCode)", fields({"+0000000002"})));
}

TEST_F(EngineTest, TextValuesHonourTheirDisplayFlag) {
    api_level("2F");
    qv::TraceControlRecord rec = caller_record("MODA", '0');
    int32_t value = 0, out = 0;
    char area[20] = {};
    g_platform = {.result = 1};
    qv::entry::QX_PROBEHEX(&rec, &value, area, &out);
    std::vector<std::string> lines = api_lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], body("MODA", "ProbeHex", fields({"", " 5758 595Ah", " 4142 4344h", "ABCD", "LIT"})));
}

// The non-fatal box: text, caption, style and owner, and no registration.
struct BoxCase {
    const char* name;
    std::string panel;  // 8 characters
    int16_t set;
    std::string message;
    std::string expected_text;
};

class NonfatalBox : public EngineTest, public ::testing::WithParamInterface<BoxCase> {};

const std::string kBoxTail = ".\r\rPlease contact the application developer with details.";

TEST_P(NonfatalBox, ShowsTheTextAndGoesOn) {
    const BoxCase& tc = GetParam();
    api_level("2F");
    qv::TraceControlRecord rec = caller_record("QV_20P", '5');
    win::HWND window = win::CreateWindowExA(0, "STATIC", "", 0, 0, 0, 10, 10, 0, 0, 0, nullptr);
    ASSERT_NE(window, 0u);
    auto owner = static_cast<int32_t>(window);
    char cell[10];
    std::memcpy(cell, tc.panel.data(), 8);
    std::memcpy(cell + 8, &tc.set, 2);
    std::string message = tc.message;
    qv::entry::QX_NONFATALMESSAGEBOX(&rec, &owner, cell, message.data());
    std::vector<qvplat::MessageBoxEntry> boxes = qvplat::message_box_journal();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "QV32 detected a (Nonfatal) Internal Error in program QV_20P  ");
    EXPECT_EQ(boxes[0].text, tc.expected_text);
    EXPECT_EQ(boxes[0].style, 0x30u);
    EXPECT_EQ(boxes[0].owner, window);
    EXPECT_TRUE(log_lines().empty());  // no registration, no line
    // The layer stays unregistered until QV_API, whose line names the box's caller.
    qv::entry::QV_API();
    EXPECT_EQ(api_lines(), (std::vector<std::string>{body("QV_20P", "Program started", "")}));
}

INSTANTIATE_TEST_SUITE_P(
    Engine, NonfatalBox,
    ::testing::Values(
        BoxCase{"SetOne", "MAIN    ", 1, std::string("Lost a cell") + '\0',
                "Lost a cell\rThe active window is:  MAIN, set +0001" + kBoxTail},
        BoxCase{"NegativeSet", "CUSTOMER", -3, std::string("x") + '\0',
                "x\rThe active window is:  CUSTOMER, set -0003" + kBoxTail},
        BoxCase{"LargeSet", "P1      ", 12345, std::string("y") + '\0',
                "y\rThe active window is:  P1, set +2345" + kBoxTail},
        BoxCase{"LongMessage", "MAIN    ", 1, std::string(1100, 'm'), std::string(1024, 'm')},
        // The 1,024th byte inside a UTF-8 character: the text stops before it.
        BoxCase{"LongMessageCutBeforeAWholeCharacter", "MAIN    ", 1,
                std::string(1023, 'm') + "\xC3\xA9\xE2\x82\xAC m" + '\0',
                std::string(1023, 'm')}),
    [](const ::testing::TestParamInfo<BoxCase>& info) { return std::string(info.param.name); });

TEST(CommonDialogTable, KnowsEveryCodeAndNamesTheRestUnknown) {
    EXPECT_EQ(common_dialog_error_text(0xFFFF), "The dialog box could not be created; possibly bad window handle.");
    EXPECT_EQ(common_dialog_error_text(0x3003), "OPEN-SAVE-FILESPEC is too small.");
    EXPECT_EQ(common_dialog_error_text(0x5000), "CCERR-CHOOSECOLORCODES");
    EXPECT_EQ(common_dialog_error_text(0x5001), "Unknown error.");
    EXPECT_EQ(common_dialog_error_text(-1), "Unknown error.");
}

}  // namespace
