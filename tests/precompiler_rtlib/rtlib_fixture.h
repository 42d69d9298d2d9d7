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
#include "tests/precompiler_rtlib/expanded_source.h"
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
    // Files INITIATE, GENERATE and TERMINATE by YBPHSTB 7 in a table block of
    // 8-byte records (12 + 8 bytes).
    void file_statement_words(unsigned char* table) {
        int16_t length = 8, append = ybstb::kAppendKeyed;
        std::memcpy(table, &length, 2);
        for (const char* w : {"INITIATE", "GENERATE", "TERMINATE"}) {
            set_text(w);
            YBPHSTB(common.data(), &append, table);
        }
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
    // them and names the store in the common block.
    uint16_t load_source(const std::vector<std::string>& lines) {
        return load_store(common.data(), expanded_source(lines));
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
