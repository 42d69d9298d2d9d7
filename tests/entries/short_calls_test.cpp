// Every exported entry, called from a COBOL program compiled by cobc as the
// entry reference's rows give it: with each count of items from none to one
// less than it takes, and with all its items but one of them a byte shorter
// than its row says. Each call must end with the refusal its row names: the
// run ended with the entry and both counts named (status 16), RETURN-CODE 24
// for an item missing, the panel entry's fatal box (status 86), or the code
// the row gives a short item; where the row gives none, the entry works
// within the bytes it has. No call crashes or hangs, and none reads or
// writes past an item: every item is the last bytes of an area of its own on
// the heap, which the sanitized build guards; elsewhere eight guard bytes
// follow it and must come back unchanged.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/cobol.h"
#include "tests/support/tempdir.h"

namespace qvtest {
namespace {

// Items a row leaves to the caller's choice are passed with this many bytes.
constexpr int kChosenSize = 256;
constexpr int kGuard = QV_SANITIZED ? 0 : 8;

struct EntryRow {
    std::string name;
    std::string few;           // "exactly", "at-least", "code-24", "fatal-box"
    std::vector<int> sizes;    // the bytes each item needs (0: the caller chooses)
    std::vector<int> refusal;  // the code of each item when short (0: works within the item)
};

std::vector<EntryRow> read_rows() {
    std::vector<EntryRow> rows;
    std::ifstream in(QV_ENTRY_CALLS);
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        EntryRow row;
        int count = 0;
        std::getline(fields, row.name, '\t');
        std::getline(fields, row.few, '\t');
        fields >> count;
        for (std::string item; fields >> item;) {
            const size_t slash = item.find('/');
            row.sizes.push_back(std::stoi(item.substr(0, slash)));
            const std::string code = item.substr(slash + 1);
            row.refusal.push_back(code == "within" ? 0 : std::stoi(code));
        }
        EXPECT_EQ(static_cast<int>(row.sizes.size()), count) << line;
        rows.push_back(row);
    }
    return rows;
}

// One program for every row: its arguments name the row, the number of items
// to pass and each item's size; one CALL per row and count.
std::string program_for(const std::vector<EntryRow>& rows) {
    size_t most = 1;
    for (const EntryRow& r : rows) most = std::max(most, r.sizes.size());
    std::ostringstream s;
    s << "       IDENTIFICATION DIVISION.\n"
         "       PROGRAM-ID. SHORTCALL.\n"
         "       DATA DIVISION.\n"
         "       WORKING-STORAGE SECTION.\n"
         "       01 ARG              PIC X(16).\n"
         "       01 ROW-NO           PIC S9(4) COMP-5.\n"
         "       01 PASSED           PIC S9(4) COMP-5.\n"
         "       01 K                PIC S9(4) COMP-5.\n"
         "       01 GUARD            PIC S9(4) COMP-5 VALUE "
      << kGuard
      << ".\n"
         "       01 GUARD-BYTES      PIC X(8) VALUE ALL X\"A5\".\n"
         "       01 ITEMS.\n"
         "          05 ITEM OCCURS "
      << most
      << ".\n"
         "             10 ITEM-SIZE  PIC S9(9) COMP-5.\n"
         "             10 ITEM-PTR   USAGE POINTER.\n"
         "       LINKAGE SECTION.\n"
         "       01 AREA-BYTES       PIC X(40000).\n";
    for (size_t k = 1; k <= most; ++k) s << "       01 I" << k << " PIC X(40000).\n";
    s << "       PROCEDURE DIVISION.\n"
         "           ACCEPT ARG FROM ARGUMENT-VALUE\n"
         "           COMPUTE ROW-NO = FUNCTION NUMVAL(ARG)\n"
         "           ACCEPT ARG FROM ARGUMENT-VALUE\n"
         "           COMPUTE PASSED = FUNCTION NUMVAL(ARG)\n"
         "           PERFORM VARYING K FROM 1 BY 1 UNTIL K > PASSED\n"
         "               ACCEPT ARG FROM ARGUMENT-VALUE\n"
         "               COMPUTE ITEM-SIZE(K) = FUNCTION NUMVAL(ARG)\n"
         "               ALLOCATE ITEM-SIZE(K) + GUARD CHARACTERS\n"
         "                   RETURNING ITEM-PTR(K)\n"
         "               SET ADDRESS OF AREA-BYTES TO ITEM-PTR(K)\n"
         "               MOVE LOW-VALUES TO AREA-BYTES(1:ITEM-SIZE(K))\n"
         "               IF GUARD > 0\n"
         "                   MOVE GUARD-BYTES TO\n"
         "                       AREA-BYTES(ITEM-SIZE(K) + 1:GUARD)\n"
         "               END-IF\n"
         "           END-PERFORM\n";
    for (size_t k = 1; k <= most; ++k)
        s << "           IF PASSED >= " << k << " SET ADDRESS OF I" << k << " TO ITEM-PTR(" << k << ")\n"
          << "           END-IF\n";
    s << "           EVALUATE ROW-NO ALSO PASSED\n";
    for (size_t r = 0; r < rows.size(); ++r) {
        for (size_t n = 0; n <= rows[r].sizes.size(); ++n) {
            s << "           WHEN " << r + 1 << " ALSO " << n << "\n"
              << "               CALL \"" << rows[r].name << "\"";
            if (n > 0) s << " USING";
            for (size_t k = 1; k <= n; ++k) s << "\n                   I" << k << "(1:ITEM-SIZE(" << k << "))";
            s << "\n";
        }
    }
    s << "           END-EVALUATE\n"
         "           DISPLAY \"RC \" RETURN-CODE\n"
         "           PERFORM VARYING K FROM 1 BY 1 UNTIL K > PASSED\n"
         "               SET ADDRESS OF AREA-BYTES TO ITEM-PTR(K)\n"
         "               IF GUARD > 0 AND\n"
         "                  AREA-BYTES(ITEM-SIZE(K) + 1:GUARD) NOT = GUARD-BYTES\n"
         "                   DISPLAY \"OVERRUN \" K\n"
         "               END-IF\n"
         "           END-PERFORM\n"
         "           MOVE 0 TO RETURN-CODE\n"
         "           STOP RUN.\n";
    return s.str();
}

// One call: the row, the items passed and their sizes, what it must end with.
struct ShortCall {
    size_t row;
    std::vector<int> sizes;
    std::string what;  // the call, for the failure message
};

std::string rc_line(int code) {
    char text[32];
    std::snprintf(text, sizeof text, "RC +%09d", code);
    return text;
}

// Whether `r` is the refusal that `row` gives a call of `c`; else why not.
std::string judge(const EntryRow& row, const ShortCall& c, const RunResult& r) {
    const std::string all = r.out + r.err;
    if (all.find("Sanitizer") != std::string::npos || all.find("runtime error") != std::string::npos)
        return "a sanitizer report";
    // The run ends through libcob's handler of a fatal signal, or (status
    // 128 + the signal) through the signal; `timeout` gives 124 for a hang.
    // An entry may end the run itself with any other status (ExitProcess).
    if (r.exit_code == 124) return "hung";
    if (all.find("(signal SIG") != std::string::npos ||
        (r.exit_code > 128 && r.exit_code < 128 + 32))
        return "ended by a signal (status " + std::to_string(r.exit_code) + ")";
    if (r.out.find("OVERRUN") != std::string::npos) return "wrote past an item";
    const int passed = static_cast<int>(c.sizes.size());
    const int takes = static_cast<int>(row.sizes.size());
    if (passed < takes) {
        if (row.few == "code-24")
            return r.out.find(rc_line(24)) != std::string::npos ? "" : "no RETURN-CODE 24";
        if (row.few == "fatal-box") return r.exit_code == 86 ? "" : "no fatal box (status 86)";
        const std::string message = row.name + " called with " + std::to_string(passed) + " items; it takes " +
                                    (row.few == "at-least" ? "at least " : "exactly ") + std::to_string(takes);
        if (r.exit_code != 16 || r.err.find(message) == std::string::npos) return "the run did not end with \"" + message + "\"";
        return "";
    }
    for (size_t k = 0; k < c.sizes.size(); ++k) {
        const int needs = row.sizes[k] > 0 ? row.sizes[k] : kChosenSize;
        if (c.sizes[k] < needs && row.refusal[k] != 0 && r.out.find(rc_line(row.refusal[k])) == std::string::npos)
            return "no RETURN-CODE " + std::to_string(row.refusal[k]);
    }
    return "";
}

// The calls of each test are dealt to this many shards, each a ctest entry
// of its own that runs its share with `kWorkers` calls side by side: a
// shard's run stays a few minutes under load.
constexpr size_t kShards = 4;
constexpr int kWorkers = 2;

// The program built once for both tests, in a folder that lives as long as
// the test program.
class ShortCallsTest : public ::testing::TestWithParam<size_t> {
protected:
    static void SetUpTestSuite() {
        rows_ = new std::vector<EntryRow>(read_rows());
        home_ = new TempDir;
        program_ = new std::filesystem::path(build_cobol(home_->path(), "shortcall", program_for(*rows_)));
    }

    static void TearDownTestSuite() {
        delete program_;
        delete home_;
        delete rows_;
    }

    void SetUp() override {
        ASSERT_GT(rows_->size(), 100u) << "no entry rows in " << QV_ENTRY_CALLS;
        ASSERT_FALSE(program_->empty());
    }

    // Each row's items at the sizes the row gives (the chosen size where the
    // caller chooses).
    static std::vector<int> whole_items(const EntryRow& row) {
        std::vector<int> whole;
        for (int size : row.sizes) whole.push_back(size > 0 ? size : kChosenSize);
        return whole;
    }

    // Runs this shard's share of the calls side by side and fails for each
    // that does not end with its row's refusal.
    void run_calls(const std::vector<ShortCall>& all_calls) const {
        std::vector<ShortCall> calls;
        for (size_t i = GetParam(); i < all_calls.size(); i += kShards) calls.push_back(all_calls[i]);
        std::vector<std::string> faults(calls.size());
        std::atomic<size_t> next{0};
        auto worker = [&] {
            for (size_t i; (i = next++) < calls.size();) {
                const ShortCall& c = calls[i];
                std::vector<std::string> argv = {"/usr/bin/timeout", "60", program_->string(),
                                                 std::to_string(c.row + 1), std::to_string(c.sizes.size())};
                for (int size : c.sizes) argv.push_back(std::to_string(size));
                const RunResult r = run(argv, {{"QV_HOME", (home_->path() / "home").string()}, {"DISPLAY", "\x01"}},
                                        home_->path());
                const std::string fault = judge((*rows_)[c.row], c, r);
                if (!fault.empty()) faults[i] = (*rows_)[c.row].name + " with " + c.what + ": " + fault + "\n" + r.out + r.err;
            }
        };
        std::vector<std::thread> workers;
        for (int w = 0; w < kWorkers; ++w) workers.emplace_back(worker);
        for (std::thread& t : workers) t.join();
        for (const std::string& fault : faults) EXPECT_TRUE(fault.empty()) << fault;
    }

    static std::vector<EntryRow>* rows_;
    static TempDir* home_;
    static std::filesystem::path* program_;
};

std::vector<EntryRow>* ShortCallsTest::rows_ = nullptr;
TempDir* ShortCallsTest::home_ = nullptr;
std::filesystem::path* ShortCallsTest::program_ = nullptr;

TEST_P(ShortCallsTest, EachCountOfItemsBelowWhatAnEntryTakesIsRefused) {
    std::vector<ShortCall> calls;
    for (size_t r = 0; r < rows_->size(); ++r) {
        const std::vector<int> whole = whole_items((*rows_)[r]);
        for (size_t n = 0; n < whole.size(); ++n)
            calls.push_back({r, std::vector<int>(whole.begin(), whole.begin() + n), std::to_string(n) + " items"});
    }
    run_calls(calls);
}

TEST_P(ShortCallsTest, AnItemOneByteShortIsRefusedOrWorkedWithinItsBytes) {
    std::vector<ShortCall> calls;
    for (size_t r = 0; r < rows_->size(); ++r) {
        const std::vector<int> whole = whole_items((*rows_)[r]);
        for (size_t k = 0; k < whole.size(); ++k) {
            if ((*rows_)[r].sizes[k] <= 1) continue;  // no item of 0 bytes; the caller chooses the size
            std::vector<int> sizes = whole;
            --sizes[k];
            calls.push_back({r, sizes, "item " + std::to_string(k + 1) + " of " + std::to_string(sizes[k]) + " bytes"});
        }
    }
    run_calls(calls);
}

INSTANTIATE_TEST_SUITE_P(Shards, ShortCallsTest, ::testing::Range<size_t>(0, kShards));

}  // namespace
}  // namespace qvtest
