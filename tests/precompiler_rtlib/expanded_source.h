// Expanded-source records as the input pass leaves them in the main work
// store, made from fixed-format lines: the head record at unit 1, one record
// per line (program text, or a comment line for "*", "/" and blank lines),
// the end record and four zero bytes. Shared by the library's tests and its
// benchmark.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "precompiler/rtlib/rtlib.h"

namespace rtlib_test {

inline std::vector<unsigned char> expanded_source(const std::vector<std::string>& lines) {
    std::vector<unsigned char> store(4, 0);
    std::vector<size_t> starts;
    auto record = [&](uint8_t kind, uint8_t cls, const std::string& indicator_and_text, uint32_t number) {
        size_t len = indicator_and_text.size();
        size_t units = (24 + len + 3) / 4;
        size_t at = store.size();
        store.resize(at + units * 4, 0);
        unsigned char* r = store.data() + at;
        r[0] = static_cast<unsigned char>(units);
        r[1] = kind;
        r[9] = 8;
        r[10] = len > 1 ? 2 : 0;
        r[11] = len > 1 ? static_cast<unsigned char>(len) : 0;
        r[12] = cls;
        r[15] = 8;
        r[17] = static_cast<unsigned char>(number >> 16);
        r[18] = static_cast<unsigned char>(number >> 8);
        r[19] = static_cast<unsigned char>(number);
        r[20] = '0';
        r[21] = '0';
        std::memcpy(r + 24, indicator_and_text.data(), len);
        starts.push_back(at);
    };
    record(0x44, 0, "", 0);
    uint32_t number = 0;
    for (const std::string& l : lines) {
        std::string padded = l + std::string(80, ' ');
        char indicator = padded[6];
        std::string program = padded.substr(7, 65);
        while (!program.empty() && program.back() == ' ') program.pop_back();
        uint8_t cls = indicator == '*' ? 255 : indicator == '/' ? 254 : program.empty() ? 255 : 0;
        record(0x20, cls, std::string(1, indicator) + program, ++number);
    }
    record(0x00, 0, "", 0);
    for (size_t i = 0; i + 1 < starts.size(); ++i) {
        uint32_t next = static_cast<uint32_t>(starts[i + 1] / 4);
        store[starts[i] + 3] = static_cast<unsigned char>(next);
        store[starts[i] + 4] = static_cast<unsigned char>(next >> 8);
        store[starts[i] + 5] = static_cast<unsigned char>(next >> 16);
    }
    store.resize(store.size() + 4, 0);
    return store;
}

// Opens a work store holding `store` and names it in the common block.
inline uint16_t load_store(unsigned char* common, const std::vector<unsigned char>& store) {
    uint16_t handle = 0, attr = 0;
    hp_open(&handle, &attr);
    for (size_t at = 0; at < store.size(); at += 0x4000) {
        uint16_t len = static_cast<uint16_t>(std::min<size_t>(0x4000, store.size() - at));
        uint32_t pos = static_cast<uint32_t>(at);
        hp_write(&handle, &pos, &len, store.data() + at);
    }
    std::memcpy(common + zeltq2rt::cb::kMainStore, &handle, 2);
    return handle;
}

}  // namespace rtlib_test
