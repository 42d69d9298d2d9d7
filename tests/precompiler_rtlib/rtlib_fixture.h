// Test fixture of the run-time library: a fresh run, a phase common block, a
// main work store filled with expanded-source records made from fixed-format
// lines, and short calls of the channel.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "precompiler/rtlib/rtlib.h"
#include "tests/support/tempdir.h"

namespace rtlib_test {

namespace cb = zeltq2rt::cb;

class Channel : public ::testing::Test {
protected:
    void SetUp() override {
        zeltq2rt::begin_run({"prog.cob", (dir / "prog.cbl").string(), (dir / "prog.lst").string()});
    }

    qvtest::TempDir dir;

    std::array<unsigned char, 220> common{};

    void call(int16_t code) { YBPHSTM(common.data(), &code); }
    void call(int16_t code, int16_t count) {
        set16(cb::kCount, count);
        call(code);
    }
    void tmpl(const std::string& text, int16_t kind = 1) {
        std::vector<unsigned char> rec(4 + (text.size() + 3) / 4 * 4, ' ');
        int16_t code = 28, len = static_cast<int16_t>(text.size());
        std::memcpy(rec.data(), &code, 2);
        std::memcpy(rec.data() + 2, &len, 2);
        std::memcpy(rec.data() + 4, text.data(), text.size());
        set16(cb::kCount, kind);
        YBPHSTM(common.data(), rec.data());
    }
    void set_text(const std::string& text) {
        std::memset(common.data() + cb::kText, ' ', 32);
        std::memcpy(common.data() + cb::kText, text.data(), std::min<size_t>(text.size(), 32));
    }
    std::string text() const {
        std::string s(reinterpret_cast<const char*>(common.data() + cb::kText), 32);
        while (!s.empty() && s.back() == ' ') s.pop_back();
        return s;
    }
    void set16(int offset, int16_t v) { std::memcpy(common.data() + offset, &v, 2); }
    int16_t get16(int offset) const {
        int16_t v;
        std::memcpy(&v, common.data() + offset, 2);
        return v;
    }
    void set32(int offset, uint32_t v) { std::memcpy(common.data() + offset, &v, 4); }
    uint32_t get32(int offset) const {
        uint32_t v;
        std::memcpy(&v, common.data() + offset, 4);
        return v;
    }
    uint32_t line() const {
        const unsigned char* p = common.data() + cb::kLine;
        return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
    }
    void set_line(uint32_t n) {
        for (int i = 0; i < 4; ++i) common[cb::kLine + i] = static_cast<unsigned char>(n >> (24 - 8 * i));
    }

    // Lays fixed-format lines (columns 1-72) out as the input pass leaves
    // them: head record at unit 1, one record per line, end record; the
    // store's handle goes to common +0xcc.
    uint16_t load_source(const std::vector<std::string>& lines) {
        uint16_t handle = 0, attr = 0;
        hp_open(&handle, &attr);
        std::vector<unsigned char> store(4, 0);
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
            return at;
        };
        std::vector<size_t> starts;
        starts.push_back(record(0x44, 0, "", 0));
        uint32_t number = 0;
        for (const std::string& l : lines) {
            std::string padded = l + std::string(80, ' ');
            char indicator = padded[6];
            std::string program = padded.substr(7, 65);
            while (!program.empty() && program.back() == ' ') program.pop_back();
            uint8_t cls = indicator == '*' ? 255 : indicator == '/' ? 254 : program.empty() ? 255 : 0;
            starts.push_back(record(0x20, cls, std::string(1, indicator) + program, ++number));
        }
        starts.push_back(record(0x00, 0, "", 0));
        for (size_t i = 0; i + 1 < starts.size(); ++i) {
            uint32_t next = static_cast<uint32_t>(starts[i + 1] / 4);
            store[starts[i] + 3] = static_cast<unsigned char>(next);
            store[starts[i] + 4] = static_cast<unsigned char>(next >> 8);
            store[starts[i] + 5] = static_cast<unsigned char>(next >> 16);
        }
        store.resize(store.size() + 4, 0);
        uint32_t pos = 0;
        for (size_t at = 0; at < store.size(); at += 0x4000) {
            uint16_t len = static_cast<uint16_t>(std::min<size_t>(0x4000, store.size() - at));
            pos = static_cast<uint32_t>(at);
            hp_write(&handle, &pos, &len, store.data() + at);
        }
        std::memcpy(common.data() + cb::kMainStore, &handle, 2);
        return handle;
    }

    // The generated source as written at the end of the run.
    std::vector<std::string> output() {
        std::string error;
        EXPECT_TRUE(zeltq2rt::end_run(&error)) << error;
        std::vector<std::string> lines;
        std::string all = qvtest::read_file(dir / "prog.cbl"), line;
        for (char c : all) {
            if (c == '\n') {
                lines.push_back(line);
                line.clear();
            } else {
                line.push_back(c);
            }
        }
        return lines;
    }
};

}  // namespace rtlib_test
