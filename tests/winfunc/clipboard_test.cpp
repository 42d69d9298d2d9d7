// The clipboard functions through the service: put, get and test under an
// application's format name, buffer sizes against the caller's items; a
// cobc program's calls and the service's trace lines in EVENT.LOG.
#include "qvplat/memory.h"
#include "runtime/winfunc/function_records.h"
#include "tests/support/cobol.h"
#include "tests/support/tempdir.h"
#include "tests/winfunc/winfunc_fixture.h"

namespace qvtest {
namespace {

// Drives the clipboard functions 1001 (put), 1002 (get) and 1003 (test), first by direct calls
// through the fixture, then from a compiled COBOL program whose output and trace lines are
// compared. A direct test builds a request, passes it with its data item and reads back the return
// code, the message and the data size. The order of the calls matters, because each one works on
// what the earlier ones left on the clipboard.
class ClipboardTest : public WinfuncTest {
protected:
    qv::winfunc::ClipboardRequest request(std::string_view name, int32_t size) {
        qv::winfunc::ClipboardRequest r;
        std::memset(&r, ' ', sizeof r);
        r.owner.set(0);
        r.format_name.set(name);
        r.buffer_size.set(size);
        // No stored length can be -1, so a test can tell a GET that wrote this field from one that
        // left it alone.
        r.data_size.set(-1);
        return r;
    }
};

TEST_F(ClipboardTest, PutGetAndTest) {
    auto test = request("MYDATA", 0);
    call(1003, &test);
    EXPECT_EQ(rc(), 0);
    EXPECT_EQ(message(), "FUNC-CLIPBOARD-TEST clipboard does not contain data of specified format.");
    char data[100] = "0123456789";
    auto get = request("MYDATA", 100);
    // An absent format is a failure for TEST but not for GET, which returns 1 here too; only the
    // size left at -1 tells the caller that no data came.
    call(1002, &get, data);
    EXPECT_EQ(rc(), 1) << "nothing of the format: nothing to do";
    EXPECT_EQ(get.data_size.get(), -1);

    auto put = request("MYDATA", 10);
    // The request's size, not the item's, decides what is stored: 10 of the 100 bytes, as the GET
    // below confirms.
    call_sized(1001, {{&put, sizeof put}, {data, sizeof data}});
    EXPECT_EQ(rc(), 1) << message();
    call(1003, &test);
    EXPECT_EQ(rc(), 1);
    char got[100];
    // The dots show where the GET stops writing: after 10 bytes the eleventh is still a dot.
    std::memset(got, '.', sizeof got);
    auto same_name = request("MYDATA  ", 100);
    call_sized(1002, {{&same_name, sizeof same_name}, {got, sizeof got}});
    EXPECT_EQ(rc(), 1);
    EXPECT_EQ(same_name.data_size.get(), 10);
    EXPECT_EQ(std::string(got, 11), "0123456789.");
    auto small = request("MYDATA", 5);
    // Size and item agree on 5 bytes, but 10 are stored. The GET is refused, yet it reports 10, so
    // a caller can learn the size it needs.
    call_sized(1002, {{&small, sizeof small}, {got, 5}});
    EXPECT_EQ(rc(), 0);
    EXPECT_EQ(small.data_size.get(), 10);
    EXPECT_EQ(message(), "FUNC-CLIPBOARD-GET target buffer is smaller than specified CLIPBOARD-BUFFER-SIZE.");
    // PUT of nothing leaves the clipboard as it was.
    auto empty = request("MYDATA", 0);
    call(1001, &empty, data);
    EXPECT_EQ(rc(), 1);
    // Had the empty PUT cleared the clipboard first, this would return 0 as it did at the start.
    call(1003, &test);
    EXPECT_EQ(rc(), 1);
}

// A block the clipboard does not take (a blank name registers no format)
// is freed: nothing is left behind in global memory.
TEST_F(ClipboardTest, APutThatFailsKeepsNoBlock) {
    auto busy_blocks = [] {
        win::HANDLE heaps[50] = {};
        size_t n = 0;
        for (win::DWORD h = 0; h < win::GetProcessHeaps(50, heaps); ++h) {
            // A zeroed entry starts the walk at the heap's first block and HeapWalk keeps its
            // place in it, so each heap needs a fresh one.
            win::PROCESS_HEAP_ENTRY e{};
            while (win::HeapWalk(heaps[h], &e)) n += e.flags.get() == win::PROCESS_HEAP_ENTRY_BUSY;
        }
        return n;
    };
    char data[10] = "blank";
    auto put = request("", 10);
    call(1001, &put, data);  // empties the clipboard: blocks it handed out go
    EXPECT_EQ(rc(), 0);
    // Counted only after one failed PUT: blocks freed by that first call would otherwise lower the
    // later count and could hide a leaked one.
    const size_t before = busy_blocks();
    call(1001, &put, data);
    EXPECT_EQ(rc(), 0);
    EXPECT_EQ(busy_blocks(), before);
}

TEST_F(ClipboardTest, BufferSizesBeyondTheItemsAreRefused) {
    char data[100] = {};
    auto put = request("BIG", 200);
    call_sized(1001, {{&put, sizeof put}, {data, sizeof data}});
    EXPECT_EQ(rc(), 0);
    EXPECT_EQ(message(), "FUNC-CLIPBOARD-PUT source buffer is smaller than specified CLIPBOARD-BUFFER-SIZE.");
    // Nothing was stored as BIG, and a GET of an absent format returns 1; the 0 expected here
    // means that the size is checked against the item before the format is looked up.
    auto get = request("BIG", 32001);
    call_sized(1002, {{&get, sizeof get}, {data, sizeof data}});
    EXPECT_EQ(rc(), 0);
    EXPECT_EQ(message(), "FUNC-CLIPBOARD-GET target buffer is smaller than specified CLIPBOARD-BUFFER-SIZE.");
}

// CALL-SERVICE always passes the 100-byte buffer, so the call with SMALL-BUFFER is written out: it
// claims 100 bytes for a 5-byte item. "MY" must not match the stored "MY DATA", which shows that a
// name does not end at its first blank. The last name is "A", carriage return, line feed, "B", for
// the trace check.
constexpr const char* kClipboardProgram = R"(
       IDENTIFICATION DIVISION.
       PROGRAM-ID. CLIPDEMO.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       COPY QVAPICB.
       01 CLIP-REQUEST.
          05 CLIP-OWNER     PIC S9(9) COMP-5 VALUE 0.
          05 CLIP-FORMAT    PIC X(8).
          05 CLIP-SIZE      PIC S9(9) COMP-5.
          05 CLIP-DATA-SIZE PIC S9(9) COMP-5.
       01 CLIP-BUFFER       PIC X(100).
       01 SMALL-BUFFER      PIC X(5).
       01 UNUSED            PIC X(4).
       01 RC-SHOW           PIC -9.
       01 SIZE-SHOW         PIC -9(4).
       PROCEDURE DIVISION.
           MOVE "MY DATA" TO CLIP-FORMAT
           MOVE 10 TO CLIP-SIZE
           MOVE "0123456789" TO CLIP-BUFFER
           MOVE 1001 TO QV-API-FUNCTION
           PERFORM CALL-SERVICE
           DISPLAY "PUT " RC-SHOW
           MOVE "MY" TO CLIP-FORMAT
           MOVE 1003 TO QV-API-FUNCTION
           PERFORM CALL-SERVICE
           DISPLAY "TEST MY " RC-SHOW " " QV-API-MESSAGE(1:40)
           MOVE "MY DATA " TO CLIP-FORMAT
           PERFORM CALL-SERVICE
           DISPLAY "TEST MY DATA " RC-SHOW
           MOVE ALL "." TO CLIP-BUFFER
           MOVE 100 TO CLIP-SIZE
           MOVE -1 TO CLIP-DATA-SIZE
           MOVE 1002 TO QV-API-FUNCTION
           PERFORM CALL-SERVICE
           MOVE CLIP-DATA-SIZE TO SIZE-SHOW
           DISPLAY "GET " RC-SHOW " " SIZE-SHOW " "
               CLIP-BUFFER(1:12)
           MOVE 5 TO CLIP-SIZE
           MOVE -1 TO CLIP-DATA-SIZE
           PERFORM CALL-SERVICE
           MOVE CLIP-DATA-SIZE TO SIZE-SHOW
           DISPLAY "GET 5 " RC-SHOW " " SIZE-SHOW " "
               QV-API-MESSAGE(1:40)
           MOVE 100 TO CLIP-SIZE
           CALL "QVWAPI" USING QV-API-CONTROL-BLOCK CLIP-REQUEST
               SMALL-BUFFER UNUSED UNUSED UNUSED UNUSED
           MOVE QV-API-RC TO RC-SHOW
           DISPLAY "GET SHORT ITEM " RC-SHOW " " QV-API-MESSAGE(1:40)
           MOVE X"410D0A42" TO CLIP-FORMAT
           MOVE 1003 TO QV-API-FUNCTION
           PERFORM CALL-SERVICE
           STOP RUN.
       CALL-SERVICE.
           CALL "QVWAPI" USING QV-API-CONTROL-BLOCK CLIP-REQUEST
               CLIP-BUFFER UNUSED UNUSED UNUSED UNUSED
           MOVE QV-API-RC TO RC-SHOW.
)";

// The trace text (35 characters) and value positions 1-80 of the service's
// EVENT.LOG lines.
struct ServiceLine {
    std::string text, values;
};
std::vector<ServiceLine> service_lines(const std::filesystem::path& log) {
    std::vector<ServiceLine> lines;
    // The bars and the padding to eight characters are part of the match, so the wrappers' own
    // lines are passed over.
    const std::string called = "|QVWAPI  |";
    for (const std::string& line : read_lines(log)) {
        size_t at = line.find(called);
        if (at == std::string::npos) continue;
        at += called.size();
        // substr throws if a line ends before the value area, so a line cut short there fails the
        // test instead of comparing as blank.
        lines.push_back({line.substr(at, 35), line.substr(at + 35, 80)});
    }
    return lines;
}

TEST(ClipboardCobol, NamesWithBlanksAndTheTraceLines) {
    TempDir home;
    auto program = build_cobol(home.path(), "clipdemo", kClipboardProgram);
    ASSERT_FALSE(program.empty());
    RunResult r = run({program.string()},
                      {{"QV_HOME", home.path().string()}, {"QVWAPI", "2F"}, {"QV_API", "2F"}, {"QV", "\x01"}}, home.path());
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.out,
              "PUT  1\n"
              "TEST MY  0 FUNC-CLIPBOARD-TEST clipboard does not c\n"
              "TEST MY DATA  1\n"
              "GET  1  0010 0123456789..\n"
              "GET 5  0  0010 FUNC-CLIPBOARD-GET target buffer is smal\n"
              "GET SHORT ITEM  0 FUNC-CLIPBOARD-GET target buffer is smal\n");
    const std::vector<ServiceLine> lines = service_lines(home / "Windows" / "EVENT.LOG");
    // Seven calls write one line each, and the four that fail (TEST MY, both short GETs and the
    // last TEST) add a message line: 7 + 4 = 11. The assertion also guards the indexing below.
    ASSERT_EQ(lines.size(), 11u) << read_file(home / "Windows" / "EVENT.LOG");
    auto values = [](std::string first, std::string second = "", std::string third = "") {
        // The columns add up to the 80 value positions: 20 + 15 + 45.
        first.resize(20, ' ');
        second.resize(15, ' ');
        third.resize(45, ' ');
        return first + second + third;
    };
    // PUT and GET: name, size and format identifier (sign and ten digits);
    // TEST: the name alone; a failure: its message over positions 1-80.
    const std::string format = lines[0].values.substr(35, 11);
    // Windows gives registered formats identifiers from 0xC000 up. The exact number is not fixed,
    // so it is taken from the PUT line and the GET lines must repeat it.
    EXPECT_GE(std::stoi(format), 0xC000);
    // The GET message is 81 characters long, so its full stop falls outside the 80 positions; the
    // TEST message has 72 and is padded with 8 blanks.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"FUNC-CLIPBOARD-PUT  (Type/Size/ID) ", values("MY DATA", "+0000000010", format)},
        {"FUNC-CLIPBOARD-TEST (Type/Size/ID) ", values("MY")},
        {"Clipboard format not available:    ",
         "FUNC-CLIPBOARD-TEST clipboard does not contain data of specified format.        "},
        {"FUNC-CLIPBOARD-TEST (Type/Size/ID) ", values("MY DATA")},
        {"FUNC-CLIPBOARD-GET  (Type/Size/ID) ", values("MY DATA", "+0000000100", format)},
        {"FUNC-CLIPBOARD-GET  (Type/Size/ID) ", values("MY DATA", "+0000000005", format)},
        {"Paste from Clipboard failed:       ",
         "FUNC-CLIPBOARD-GET target buffer is smaller than specified CLIPBOARD-BUFFER-SIZE"},
        {"FUNC-CLIPBOARD-GET  (Type/Size/ID) ", values("MY DATA", "+0000000100", format)},
        {"Paste from Clipboard failed:       ",
         "FUNC-CLIPBOARD-GET target buffer is smaller than specified CLIPBOARD-BUFFER-SIZE"},
        {"FUNC-CLIPBOARD-TEST (Type/Size/ID) ", values("A..B")},  // a name's control bytes show as "."
        {"Clipboard format not available:    ",
         "FUNC-CLIPBOARD-TEST clipboard does not contain data of specified format.        "},
    };
    for (size_t k = 0; k < expected.size(); ++k) {
        EXPECT_EQ(lines[k].text, expected[k].first) << k;
        EXPECT_EQ(lines[k].values, expected[k].second) << k;
    }
    // The wrappers' lines under the service (level 2) show it so too.
    const std::string log = read_file(home / "Windows" / "EVENT.LOG");
    EXPECT_NE(log.find("|RegisterClipboardFormat  (Name/ID) A..B "), std::string::npos) << log;
    // Only the carriage return can be checked this way, since line feeds end the log's own lines.
    EXPECT_EQ(log.find('\r'), std::string::npos);
}

}  // namespace
}  // namespace qvtest
