// Tables of the run (YBPHTAB) and their keyed search and keyed append
// (YBPHSTB). A table block names its table through its 8 library bytes:
// bytes 0-1 hold the record length, which the owner sets before the first
// use; at the first use the library files the table and writes a mark and
// the table number into bytes 2-7. Entries keep their key and, where the
// library knows it, their whole word, so that a keyed search compares the
// full word and never takes a permuted long word for a keyword.
#include <algorithm>
#include <cstring>

#include "precompiler/common/keyword_key.h"
#include "precompiler/rtlib/library.h"

namespace zeltq2rt {

void keyword_key(const char word[32], unsigned char key[8]) {
    std::string_view w(word, 32);
    ybrw::KeywordKey k = ybrw::keyword_key(w);
    std::memcpy(key, k.bytes, 8);
}

namespace detail {
namespace {

constexpr unsigned char kMark[2] = {'T', 'B'};
constexpr size_t kCount = 8, kCurrent = 10, kRecord = 12;
constexpr size_t kLongWordHandle = 12;  // in a keyword record

int16_t get16(const unsigned char* p) {
    int16_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
void set16(unsigned char* p, int16_t v) { std::memcpy(p, &v, sizeof v); }

void sync(unsigned char* block, const Table& t, int current) {
    set16(block + kCount, static_cast<int16_t>(t.entries.size()));
    set16(block + kCurrent, static_cast<int16_t>(current));
}

void load(unsigned char* block, const Table& t, int number) {
    const Entry& e = t.entries[static_cast<size_t>(number - 1)];
    std::memcpy(block + kRecord, e.record.data(), t.record_length);
}

uint64_t key_index(const std::array<unsigned char, 8>& key) {
    uint64_t k;
    std::memcpy(&k, key.data(), sizeof k);
    return k;
}

// The last entry leaves the key index (it is being removed).
void forget_last_key(Table& t) {
    auto filed = t.by_key.find(key_index(t.entries.back().key));
    if (filed == t.by_key.end()) return;
    filed->second.pop_back();
    if (filed->second.empty()) t.by_key.erase(filed);
}

Entry& append(unsigned char* block, Table& t, const unsigned char* key, std::string word) {
    if (t.entries.size() >= 0x7FFF) fail("table is full (32767 entries)");
    Entry e;
    std::memcpy(e.key.data(), key, 8);
    e.word = std::move(word);
    e.record.assign(block + kRecord, block + kRecord + t.record_length);
    t.by_key[key_index(e.key)].push_back(static_cast<uint32_t>(t.entries.size()));
    t.entries.push_back(std::move(e));
    sync(block, t, static_cast<int>(t.entries.size()));
    return t.entries.back();
}

// The word stored for a keyword record (a word over 8 characters), read from
// the text position at record bytes 12-15; empty when there is none.
std::string stored_long_word(const Entry& e) {
    if (e.record.size() < kLongWordHandle + 4) return {};
    uint32_t handle;
    std::memcpy(&handle, e.record.data() + kLongWordHandle, sizeof handle);
    if (!is_position(handle) && !is_text_handle(handle)) return {};
    Token t = read_token(handle, true);
    return t.found ? t.text : std::string();
}

// The key of a word of the text field (trailing blanks cut).
std::array<unsigned char, 8> key_of(std::string_view word) {
    ybrw::KeywordKey k = ybrw::keyword_key(word);
    std::array<unsigned char, 8> key;
    std::memcpy(key.data(), k.bytes, 8);
    return key;
}

bool word_matches(const Entry& e, std::string_view word) {
    if (!e.word.empty()) return e.word == word;
    if (!e.keyword_record || word.size() <= 8) return true;  // the key is all there is, or holds the whole word
    std::string stored = stored_long_word(e);
    return stored.empty() || stored == word;
}

}  // namespace

Table& table_for(unsigned char* block) {
    if (!block) fail("table call without a table block");
    Library& l = lib();
    int16_t length = get16(block);
    if (block[2] == 0 && block[3] == 0) {
        if (length <= 0 || length > 4096)
            fail("table block without a record length (its first two bytes must hold it before the first use)");
        if (l.tables.size() >= 0x7FFFFFFF) fail("too many tables");
        l.tables.emplace_back();
        l.tables.back().record_length = static_cast<uint16_t>(length);
        block[2] = kMark[0];
        block[3] = kMark[1];
        uint32_t id = static_cast<uint32_t>(l.tables.size());
        std::memcpy(block + 4, &id, sizeof id);
        return l.tables.back();
    }
    uint32_t id;
    std::memcpy(&id, block + 4, sizeof id);
    if (block[2] != kMark[0] || block[3] != kMark[1] || id == 0 || id > l.tables.size() ||
        l.tables[id - 1].record_length != static_cast<uint16_t>(length))
        fail("table block does not name a table of this run (its library bytes were overwritten)");
    return l.tables[id - 1];
}

// Finds the next entry after entry `after` (0 = from the first) filed under
// the key of `word` whose whole word is `word`; makes it current and reads it.
bool find_keyed(unsigned char* block, std::string_view word, int after) {
    Table& t = table_for(block);
    std::array<unsigned char, 8> key = key_of(word);
    auto filed = t.by_key.find(key_index(key));
    if (filed != t.by_key.end()) {
        const std::vector<uint32_t>& indexes = filed->second;
        const uint32_t from = static_cast<uint32_t>(after < 0 ? 0 : after);
        for (auto i = std::lower_bound(indexes.begin(), indexes.end(), from); i != indexes.end(); ++i) {
            if (!word_matches(t.entries[*i], word)) continue;
            sync(block, t, static_cast<int>(*i + 1));
            load(block, t, static_cast<int>(*i + 1));
            return true;
        }
    }
    set16(block + kCurrent, 0);
    return false;
}

void append_word(unsigned char* block, std::string_view word) {
    Table& t = table_for(block);
    append(block, t, key_of(word).data(), std::string(word));
}

void append_key(unsigned char* block, const unsigned char key[8]) {
    Table& t = table_for(block);
    append(block, t, key, {});
}

void table_operation(unsigned char* block, int16_t op) {
    Table& t = table_for(block);
    int count = static_cast<int>(t.entries.size());
    int current = get16(block + kCurrent);
    auto check = [&](int number, const char* what) {
        if (number < 1 || number > count)
            fail(std::string("table operation ") + std::to_string(op) + ": " + what + " entry " +
                 std::to_string(number) + " does not exist (the table holds " + std::to_string(count) + ")");
    };
    switch (op) {
        case ybtab::kReadNext:
            check(current + 1, "next");
            sync(block, t, current + 1);
            load(block, t, current + 1);
            break;
        case ybtab::kRead:
            check(current, "current");
            load(block, t, current);
            break;
        case ybtab::kRemoveLast:
            if (count == 0) fail("table operation 3: the table is empty");
            std::memcpy(block + kRecord, t.entries.back().record.data(), t.record_length);
            forget_last_key(t);
            t.entries.pop_back();
            sync(block, t, std::min(current, count - 1));
            break;
        case ybtab::kAppend:
            append(block, t, std::array<unsigned char, 8>{}.data(), {});
            break;
        case ybtab::kWriteBack:
            check(current, "current");
            std::memcpy(t.entries[static_cast<size_t>(current - 1)].record.data(), block + kRecord, t.record_length);
            break;
        case ybtab::kEmpty:
            t.entries.clear();
            t.by_key.clear();
            sync(block, t, 0);
            break;
        case ybtab::kAppendKeyed: {
            if (t.record_length < 8) fail("table operation 7 on records shorter than their key");
            append(block, t, block + kRecord, {}).keyword_record = true;
            break;
        }
        default:
            fail("table operation " + std::to_string(op) + " is not known");
    }
}

}  // namespace detail
}  // namespace zeltq2rt

using namespace zeltq2rt;
using namespace zeltq2rt::detail;

extern "C" int YBPHTAB(void* table_block, void* operation) {
    if (!operation) fail("YBPHTAB without an operation");
    table_operation(static_cast<unsigned char*>(table_block), get16(static_cast<unsigned char*>(operation)));
    return 0;
}
