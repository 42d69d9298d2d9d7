// The chain's node store: nodes in blocks, and the record texts in a pool of
// large chunks, each text only as long as its last column that is not blank.
#include <sys/mman.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <type_traits>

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

// Nodes live in mapped blocks that are unmapped without running destructors.
static_assert(std::is_trivially_destructible_v<Node>);

ChainRecord::ChainRecord() : LineHeader{}, text(kBlankColumns), stored(0) { clear_header(); }

void ChainRecord::expand(LineRecord& out) const {
    std::memcpy(static_cast<LineHeader*>(&out), static_cast<const LineHeader*>(this), sizeof(LineHeader));
    std::memcpy(out.text, text, stored);
    std::memset(out.text + stored, ' ', size_t(kTextColumns - stored));
}

void* NodeStore::map(size_t bytes) {
    void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
    return p;
}

void NodeStore::unmap(void* p, size_t bytes) {
    if (p) munmap(p, bytes);
}

void NodeStore::emplace_back() {
    if (size_ == blocks_.size() << kShift) blocks_.push_back(static_cast<Node*>(map(sizeof(Node) * kBlock)));
    Node& n = *new (&(*this)[size_++]) Node;
    n.rec.clear_header();
    n.rec.text = kBlankColumns;
    n.rec.stored = 0;
    n.rec.chunk = 0;
    n.next = 0;
    n.suppressed = false;
    n.file = 0;
    n.file_line = 0;
}

void NodeStore::clear() {
    size_ = 0;
    for (Node* b : blocks_) unmap(b, sizeof(Node) * kBlock);
    std::vector<Node*>().swap(blocks_);
    for (char* c : chunks_) unmap(c, kChunk);
    std::vector<char*>().swap(chunks_);
    chunk_used_ = kChunk;
    std::vector<uint32_t>().swap(block_holds_);
    std::vector<uint32_t>().swap(chunk_holds_);
}

void NodeStore::hold(size_t i) {
    if (block_holds_.size() < blocks_.size()) block_holds_.resize(blocks_.size());
    if (chunk_holds_.size() < chunks_.size()) chunk_holds_.resize(chunks_.size());
    ++block_holds_[i >> kShift];
    if (uint16_t c = (*this)[i].rec.chunk) ++chunk_holds_[c - 1];
}

void NodeStore::let_go(size_t i) {
    size_t b = i >> kShift;
    if (uint16_t c = (*this)[i].rec.chunk; c && --chunk_holds_[c - 1] == 0) {
        unmap(chunks_[c - 1], kChunk);
        chunks_[c - 1] = nullptr;
    }
    if (--block_holds_[b] == 0) {
        unmap(blocks_[b], sizeof(Node) * kBlock);
        blocks_[b] = nullptr;
    }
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
        to.chunk = 0;
        return;
    }
    if (chunk_used_ + size_t(n) > kChunk) {
        chunks_.push_back(static_cast<char*>(map(kChunk)));
        chunk_used_ = 0;
    }
    char* place = chunks_.back() + chunk_used_;
    chunk_used_ += size_t(n);
    std::memcpy(place, from.text, size_t(n));
    to.text = place;
    to.stored = uint16_t(n);
    to.chunk = uint16_t(chunks_.size());
}

}  // namespace ybrw::input
