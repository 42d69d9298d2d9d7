// The chain's node store: nodes in blocks, and the record texts in a pool of
// large chunks, each text only as long as its last column that is not blank.
#include <algorithm>
#include <cstring>

#include "precompiler/frontend/input/pass.h"

namespace ybrw::input {

namespace {

// The text of a record that stores no columns: reads of any column see blanks.
const char kBlankColumns[kTextColumns + 1] =
    "                                                                                                                                "
    "                                                                                                                                ";

// The last column of a record's text that is not blank (0: all blank).
int last_non_blank(const char* text) {
    int n = kTextColumns;
    while (n >= 8) {
        uint64_t word;
        std::memcpy(&word, text + n - 8, 8);
        if (word != 0x2020202020202020ULL) break;
        n -= 8;
    }
    while (n > 0 && text[n - 1] == ' ') --n;
    return n;
}

}  // namespace

ChainRecord::ChainRecord() : LineHeader{}, text(kBlankColumns), stored(0) { clear_header(); }

void ChainRecord::expand(LineRecord& out) const {
    std::memcpy(static_cast<LineHeader*>(&out), static_cast<const LineHeader*>(this), sizeof(LineHeader));
    std::memcpy(out.text, text, stored);
    std::memset(out.text + stored, ' ', size_t(kTextColumns - stored));
}

void NodeStore::emplace_back() {
    if (size_ == blocks_.size() << kShift) blocks_.push_back(std::unique_ptr<Node[]>(new Node[kBlock]));
    Node& n = (*this)[size_++];
    n.rec.clear_header();
    n.rec.text = kBlankColumns;
    n.rec.stored = 0;
    n.next = 0;
    n.suppressed = false;
    n.file = 0;
    n.file_line = 0;
}

void NodeStore::clear() {
    size_ = 0;
    blocks_.clear();
    blocks_.shrink_to_fit();
    chunks_.clear();
    chunks_.shrink_to_fit();
    chunk_used_ = kChunk;
}

void NodeStore::put(ChainRecord& to, const LineRecord& from) {
    std::memcpy(static_cast<LineHeader*>(&to), static_cast<const LineHeader*>(&from), sizeof(LineHeader));
    int n = std::min(std::max<int>(from.end_column, from.start_column - 1), kTextColumns);
    if (std::memcmp(from.text + n, kBlankColumns, size_t(kTextColumns - n)) != 0) n = last_non_blank(from.text);
    if (n <= to.stored && to.text != kBlankColumns) {
        // The record's own columns: written over in place, blank after the text.
        char* own = const_cast<char*>(to.text);
        std::memcpy(own, from.text, size_t(n));
        std::memset(own + n, ' ', size_t(to.stored - n));
        return;
    }
    if (n == 0) {
        to.text = kBlankColumns;
        to.stored = 0;
        return;
    }
    if (chunk_used_ + size_t(n) > kChunk) {
        chunks_.push_back(std::unique_ptr<char[]>(new char[kChunk]));
        chunk_used_ = 0;
    }
    char* place = chunks_.back().get() + chunk_used_;
    chunk_used_ += size_t(n);
    std::memcpy(place, from.text, size_t(n));
    to.text = place;
    to.stored = uint16_t(n);
}

}  // namespace ybrw::input
