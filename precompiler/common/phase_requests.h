// Two requests every generating phase sends in one form: a template text for
// the source channel (the code 28 request record: code, length, the text
// padded to a multiple of 4), and the operations on a report table or a
// phase's own table through its table block (`TableView`: count, current
// entry, the current entry's record, read, write back, append).
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "precompiler/common/table_block.h"
#include "precompiler/rtlib/rtlib.h"

namespace ybrw {

// Sends template `text` with the line kind `kind` set in the common block.
inline void send_template(unsigned char* common, std::string_view text, int16_t kind) {
    std::vector<unsigned char> request(4 + (text.size() + 3) / 4 * 4, ' ');
    int16_t code = ybstm::kTemplate, length = static_cast<int16_t>(text.size());
    std::memcpy(request.data(), &code, 2);
    std::memcpy(request.data() + 2, &length, 2);
    std::memcpy(request.data() + 4, text.data(), text.size());
    std::memcpy(common + zeltq2rt::cb::kCount, &kind, 2);
    YBPHSTM(common, request.data());
}

// A table reached through its table block: the library keeps count and
// current entry; the record of the current entry lies behind the 12-byte
// header. An entry that does not exist ends the run through the library's abort.
template <typename Record>
class TableView {
public:
    explicit TableView(unsigned char* block) : block_(block) {}
    explicit TableView(TableBlock<Record>& block) : block_(reinterpret_cast<unsigned char*>(&block)) {}

    Record& rec() { return *reinterpret_cast<Record*>(block_ + kTableRecordOffset); }
    int16_t count() const { return header().count.get(); }
    int16_t current() const { return header().current.get(); }
    void set_current(int16_t n) { header().current.set(n); }

    // Reads entry `n` (from 1) into the record area.
    Record& read(int16_t n) {
        set_current(n);
        op(ybtab::kRead);
        return rec();
    }
    Record& read_next() {
        op(ybtab::kReadNext);
        return rec();
    }
    void write_back() { op(ybtab::kWriteBack); }
    // Appends the record area; returns the new entry's number.
    int16_t append() {
        op(ybtab::kAppend);
        return count();
    }
    void pop() { op(ybtab::kRemoveLast); }
    void empty() { op(ybtab::kEmpty); }
    void clear_record() { std::memset(&rec(), 0, sizeof(Record)); }

private:
    TableHeader& header() const { return *reinterpret_cast<TableHeader*>(block_); }
    void op(int16_t code) { YBPHTAB(block_, &code); }

    unsigned char* block_;
};

}  // namespace ybrw
