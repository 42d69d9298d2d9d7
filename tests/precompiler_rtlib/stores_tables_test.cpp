// Work stores, tables and the keyed search of the run-time library.
#include "tests/precompiler_rtlib/rtlib_fixture.h"

namespace rtlib_test {
namespace {

using Stores = Channel;

TEST_F(Stores, WritePastTheEndExtendsWithZerosAndStoresStayApart) {
    uint16_t a = 0, b = 0, attr = 0;
    hp_open(&a, &attr);
    hp_open(&b, &attr);
    ASSERT_NE(a, 0);
    ASSERT_NE(a, b);
    uint32_t pos = 100;
    uint16_t len = 4;
    hp_write(&a, &pos, &len, "WXYZ");
    pos = 0;
    hp_write(&b, &pos, &len, "abcd");

    unsigned char got[104];
    // The buffer is filled with 0xEE first, so the zeros found in bytes 0-99 must come from the
    // store and not from the array itself.
    std::memset(got, 0xEE, sizeof got);
    pos = 0;
    len = 104;
    hp_read(&a, &pos, &len, got);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(got[i], 0) << "gap byte " << i;
    EXPECT_EQ(std::string(reinterpret_cast<char*>(got + 100), 4), "WXYZ");

    // Writing inside the store changes only those bytes.
    pos = 2;
    len = 1;
    hp_write(&a, &pos, &len, "Q");
    len = 4;
    pos = 0;
    // This read goes to b: its four bytes must still be abcd after both writes into a.
    hp_read(&b, &pos, &len, got);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(got), 4), "abcd");
}

// EXPECT_EXIT runs its statement in a child process, so an abort there leaves this process and its
// stores as they were. The opens, the first write and the close stand outside it, so they hold for
// the checks that follow.
TEST_F(Stores, MisuseEndsTheRunWithAMessage) {
    uint16_t h = 0, attr = 0;
    hp_open(&h, &attr);
    uint32_t pos = 0;
    uint16_t len = 8;
    hp_write(&h, &pos, &len, "12345678");
    unsigned char buf[16];
    // The store holds 8 bytes, so a read of 9 from position 0 runs one byte over.
    len = 9;
    EXPECT_EXIT(hp_read(&h, &pos, &len, buf), ::testing::ExitedWithCode(zeltq2rt::kAbortExitStatus), "past the end");
    uint16_t bad = 77;
    len = 1;
    EXPECT_EXIT(hp_read(&bad, &pos, &len, buf), ::testing::ExitedWithCode(zeltq2rt::kAbortExitStatus), "not open");
    hp_close(&h);
    EXPECT_EXIT(hp_write(&h, &pos, &len, "x"), ::testing::ExitedWithCode(zeltq2rt::kAbortExitStatus), "not open");
    // An item the caller left out is a misuse too, not a stray address.
    hp_open(&h, &attr);
    EXPECT_EXIT(hp_write(&h, nullptr, &len, "x"), ::testing::ExitedWithCode(zeltq2rt::kAbortExitStatus),
                "_HPWRITE without");
    EXPECT_EXIT(hp_read(&h, &pos, nullptr, buf), ::testing::ExitedWithCode(zeltq2rt::kAbortExitStatus),
                "_HPREAD without");
    EXPECT_EXIT(hp_read(&h, &pos, &len, nullptr), ::testing::ExitedWithCode(zeltq2rt::kAbortExitStatus),
                "_HPREAD without");
}

// A table block with a record of 20 bytes (as keyword table 1).
struct Block {
    // A 12-byte header, then the record area. The caller sets the record length in bytes 0-1;
    // count is at 8 and current at 10. Zero filling makes a new block an empty table. The area is
    // 20 bytes whatever length is given, so a longer record would not fit.
    unsigned char bytes[12 + 20]{};
    explicit Block(int16_t record_length = 20) { std::memcpy(bytes, &record_length, 2); }
    int16_t count() const { return get(8); }
    int16_t current() const { return get(10); }
    void set_current(int16_t v) { std::memcpy(bytes + 10, &v, 2); }
    int16_t get(int at) const {
        int16_t v;
        std::memcpy(&v, bytes + at, 2);
        return v;
    }
    unsigned char* record() { return bytes + 12; }
    void op(int16_t operation) { YBPHTAB(bytes, &operation); }
};

// The operations used are 4 append, 1 step and read, 2 read current, 3 remove last, 5 rewrite
// current and 6 empty. Records pass through the one area in the block, so it must be filled before
// 4 or 5 and is overwritten by a read.
TEST_F(Stores, TableOperationsKeepCountAndCurrentInTheBlock) {
    Block t;
    for (char c : std::string("ABC")) {
        std::memset(t.record(), c, 20);
        t.op(4);
        EXPECT_EQ(t.current(), t.count());
    }
    EXPECT_EQ(t.count(), 3);
    // Operation 1 moves current on before it reads, so starting from 0 yields entries 1, 2 and 3,
    // and the loop ends when current reaches the count of 3.
    t.set_current(0);
    std::string seen;
    while (t.current() < t.count()) {
        t.op(1);
        seen.push_back(static_cast<char>(t.record()[0]));
    }
    EXPECT_EQ(seen, "ABC");

    t.set_current(2);
    std::memset(t.record(), 'b', 20);
    t.op(5);
    // Clearing the area makes the next check prove that operation 2 fetched the rewritten record 2
    // from the table.
    std::memset(t.record(), 0, 20);
    t.op(2);
    EXPECT_EQ(t.record()[19], 'b');

    t.op(3);  // pop: the last record is left in the area
    EXPECT_EQ(t.count(), 2);
    EXPECT_EQ(t.record()[0], 'C');
    t.op(6);
    EXPECT_EQ(t.count(), 0);
    EXPECT_EQ(t.current(), 0);
}

TEST_F(Stores, TableMisuseAborts) {
    Block t;
    t.op(4);
    // Current is moved to 2 by hand while the table holds one record; the library notices only at
    // the next operation.
    t.set_current(2);
    EXPECT_EXIT(t.op(2), ::testing::ExitedWithCode(zeltq2rt::kAbortExitStatus), "does not exist");
    Block no_length(0);
    EXPECT_EXIT(no_length.op(4), ::testing::ExitedWithCode(zeltq2rt::kAbortExitStatus), "record length");
    Block empty;
    EXPECT_EXIT(empty.op(3), ::testing::ExitedWithCode(zeltq2rt::kAbortExitStatus), "empty");
    t.bytes[5] ^= 0x40;  // the library's bytes overwritten
    EXPECT_EXIT(t.op(2), ::testing::ExitedWithCode(zeltq2rt::kAbortExitStatus), "does not name a table");
}

// Pads the word with blanks to the 32 characters of a text field before taking its key. The copy
// has no length check, so a word must not exceed 32 characters.
std::string key_hex(const std::string& word) {
    char w[32];
    std::memset(w, ' ', 32);
    std::memcpy(w, word.data(), word.size());
    unsigned char k[8];
    zeltq2rt::keyword_key(w, k);
    std::string s;
    char buf[4];
    for (unsigned char b : k) {
        std::snprintf(buf, sizeof buf, "%02X", b);
        s += buf;
    }
    return s;
}

TEST_F(Stores, KeyRuleOfTheKeywordTables) {
    // In the two short words here the first letter stands in the last byte and zero in its place:
    // AND ends in 41. OPTIONAL fills all eight bytes and is its own key.
    EXPECT_EQ(key_hex("AND"), "004E442020202041");
    EXPECT_EQ(key_hex("COMPUTATIONAL"), "BCB0B2B046455463");
    EXPECT_EQ(key_hex("."), "002020202020202E");
    EXPECT_EQ(key_hex("OPTIONAL"), "4F5054494F4E414C");
    // Over 8 characters the key is an order-free sum: permuted tails collide.
    EXPECT_EQ(key_hex("COMPUTATIONAL"), key_hex("COMPUTATIONLA"));
    EXPECT_EQ(key_hex("END-TRANSCEIVE"), key_hex("END-TRANSCEIEV"));
}

// Files the keyword words as the parameter phase does: long words stored
// through the channel (37, 24, 39), the record keyed by YBPHTAB 7 with the
// stored word's handle at record bytes 12-15.
TEST_F(Stores, KeyedSearchComparesTheWholeWordSoPermutedWordsNeverMatch) {
    Block t;
    set32(cb::kNumber, 1);
    call(ybstm::kCapture);
    for (std::string word : {"COMPUTATIONAL", "AND", "END-TRANSCEIVE", "OPTIONAL"}) {
        char w[32];
        std::memset(w, ' ', 32);
        std::memcpy(w, word.data(), word.size());
        std::memset(t.record(), 0, 20);
        zeltq2rt::keyword_key(w, t.record());
        // A word of up to 8 characters is held whole by its key, so its handle stays zero. For a
        // longer one kNewItem is read before the append, while it still names the place the word
        // is about to take.
        if (word.size() > 8) {
            uint32_t where = get32(cb::kNewItem);
            std::memcpy(t.record() + 12, &where, 4);
            set_text(word);
            call(ybstm::kAppendWord);
        }
        // The word's length serves as a payload, to show later that a find brought back the right
        // record.
        int16_t code = static_cast<int16_t>(word.size());
        std::memcpy(t.record() + 16, &code, 2);
        t.op(7);
    }
    call(ybstm::kEndCapture);

    struct Case {
        const char* word;
        // Entries count from 1, and 0 means not found. COMPUTATIONLA has the same key as entry 1,
        // so only the comparison with the stored word can reject it.
        int entry;
    } cases[] = {{"COMPUTATIONAL", 1}, {"AND", 2},           {"END-TRANSCEIVE", 3}, {"OPTIONAL", 4},
                 {"COMPUTATIONLA", 0}, {"END-TRANSCEIEV", 0}, {"DNA", 0},           {"OPTIONLA", 0}};
    for (const Case& c : cases) {
        set_text(c.word);
        int16_t op = ybstb::kFind;
        YBPHSTB(common.data(), &op, t.bytes);
        EXPECT_EQ(t.current(), c.entry) << c.word;
        // The payload is checked only after a hit: record byte 16 follows the 12-byte header, and
        // COMPUTATIONAL must give 13 there.
        if (c.entry) {
            EXPECT_EQ(t.get(12 + 16), static_cast<int16_t>(std::strlen(c.word))) << "record read";
        }
    }
}

TEST_F(Stores, KeyedAppendAndFindNextByTheTextField) {
    Block t(8);
    int16_t append = ybstb::kAppendKeyed, find = ybstb::kFind, next = ybstb::kFindNext;
    for (const char* w : {"TOTAL-AMOUNT", "TOTAL-AMOUNT", "TOTAL-AMONUT", "DETAIL-LINE"}) {
        set_text(w);
        std::memset(t.record(), 0, 8);
        // Each record carries its own entry number, so the 2 seen after the find-next shows that
        // the record was read and not just current moved.
        t.record()[0] = static_cast<unsigned char>(t.count() + 1);
        YBPHSTB(common.data(), &append, t.bytes);
    }
    set_text("TOTAL-AMOUNT");
    YBPHSTB(common.data(), &find, t.bytes);
    EXPECT_EQ(t.current(), 1);
    // Find-next goes on from the current entry with the same text field, so neither may be changed
    // between the calls.
    YBPHSTB(common.data(), &next, t.bytes);
    EXPECT_EQ(t.current(), 2);
    EXPECT_EQ(t.record()[0], 2);
    YBPHSTB(common.data(), &next, t.bytes);
    EXPECT_EQ(t.current(), 0) << "the permuted TOTAL-AMONUT is not the same word";
    // Removed entries are no longer found; emptied tables find nothing.
    int16_t remove_last = ybtab::kRemoveLast, empty = ybtab::kEmpty;
    // Three removals take the count from 4 to 1, leaving only the first TOTAL-AMOUNT: the find
    // still gives 1, but the find-next no longer reaches the second.
    YBPHTAB(t.bytes, &remove_last);
    YBPHTAB(t.bytes, &remove_last);
    YBPHTAB(t.bytes, &remove_last);
    set_text("TOTAL-AMOUNT");
    YBPHSTB(common.data(), &find, t.bytes);
    EXPECT_EQ(t.current(), 1);
    YBPHSTB(common.data(), &next, t.bytes);
    EXPECT_EQ(t.current(), 0);
    YBPHTAB(t.bytes, &empty);
    YBPHSTB(common.data(), &find, t.bytes);
    EXPECT_EQ(t.current(), 0);
}

}  // namespace
}  // namespace rtlib_test
