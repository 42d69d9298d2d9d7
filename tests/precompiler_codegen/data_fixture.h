// Shared pieces of the code generation tests (report data, general
// procedures): the layout tests' run, blocks and table readers, the options
// the code generation reads, the call of YBRWDP, and the generated data as
// card-image lines.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "precompiler/codegen/dp/report_data.h"
#include "precompiler/common/channel.h"
#include "precompiler/layout/layout.h"
#include "precompiler/rtlib/library.h"
#include "precompiler/rtlib/rtlib.h"
#include "tests/precompiler_layout/layout_fixture.h"
#include "tests/support/report_tables_builder.h"

namespace data_test {

using ybrw::layout::kCF;
using ybrw::layout::kDE;
using ybrw::layout::kPH;

class DataTest : public layout_test::LayoutTest {
protected:
    void SetUp() override { start(); }

    // A fresh run (the layout tests' start) with the options the code
    // generation reads and the letters the earlier phases define.
    void start() {
        LayoutTest::start();
        ybrw::Channel ch(blocks->common);
        blocks->common.literal_delimiter = '"';
        ch.define_letter('Q', "\"");
        ch.define_letter('U', "R--");
        ch.define_letter('C', "COMP-5");
        state_byte(0x1c1) = '\x1b';
        int16_t nine = 9;
        std::memcpy(reinterpret_cast<unsigned char*>(&blocks->state) + 0xe2, &nine, 2);
        for (size_t offset : {0x109, 0x10a, 0x114, 0x116, 0x117, 0x119, 0x124, 0x125, 0x126, 0x130, 0x131, 0x132, 0x133,
                              0x1e6})
            state_byte(offset) = '0';
        state_byte(0x11a) = '2';
        common_byte(0x97) = '1';  // no comment lines unless a test asks for them
        blocks->table_control.control_length_default.set(20);
    }
    char& state_byte(size_t offset) { return reinterpret_cast<char*>(&blocks->state)[offset]; }
    char& common_byte(size_t offset) { return reinterpret_cast<char*>(&blocks->common)[offset]; }

    // Finishes the tables, runs the layout module and then the data module.
    void run() {
        build->finish();
        YBRWTB(&blocks->common, &blocks->state, &blocks->table_control);
        ASSERT_EQ(next_phase(), "RM");
        run_data();
    }
    void run_data() {
        testing::internal::CaptureStdout();
        YBRWDP(&blocks->common, &blocks->state, &blocks->table_control);
        console = testing::internal::GetCapturedStdout();
    }

    // The generated data (the text placed at the end of WORKING-STORAGE) as
    // card images.
    std::vector<std::string> card_images() {
        using namespace zeltq2rt::detail;
        int32_t handle = blocks->state.ws_end_point.get();
        if (handle == 0) return {};
        std::vector<std::string> lines = render_text(text_of_handle(uint32_t(handle), "test"));
        for (std::string& l : lines) l.erase(l.find_last_not_of(' ') + 1);
        return lines;
    }
    // The same without the sequence and indicator area.
    std::vector<std::string> data_lines() {
        std::vector<std::string> lines;
        for (const std::string& l : card_images()) lines.push_back(l.size() > 7 ? l.substr(7) : std::string());
        return lines;
    }
    std::string data_text() {
        std::string all;
        for (const std::string& l : data_lines()) all += l + "\n";
        return all;
    }
    // The lines from the first one that begins with `first` (after blanks)
    // up to, not including, the first after it that begins with `stop`.
    std::vector<std::string> section(const std::string& first, const std::string& stop) {
        std::vector<std::string> out;
        bool in = false;
        for (const std::string& l : data_lines()) {
            std::string t = l.substr(std::min(l.find_first_not_of(' '), l.size()));
            if (!in && t.rfind(first, 0) == 0) in = true;
            else if (in && !stop.empty() && t.rfind(stop, 0) == 0) break;
            if (in) out.push_back(l);
        }
        return out;
    }

    // Lines as single-blank separated words, continuation lines joined to
    // the line they continue (they start at column 12 with no level).
    static std::vector<std::string> words(const std::vector<std::string>& lines) {
        std::vector<std::string> out;
        for (const std::string& l : lines) {
            std::string w;
            for (size_t i = 0; i < l.size(); ++i)
                if (l[i] != ' ' || (!w.empty() && w.back() != ' ')) w += l[i];
            while (!w.empty() && w.back() == ' ') w.pop_back();
            bool level = l.size() > 6 && std::isdigit(static_cast<unsigned char>(l[4])) &&
                         std::isdigit(static_cast<unsigned char>(l[5])) && l[6] == ' ';
            bool continuation = l.rfind("    ", 0) == 0 && l.size() > 4 && l[4] != ' ' && !level && !out.empty();
            if (continuation) out.back() += " " + w;
            else out.push_back(w);
        }
        return out;
    }

};

}  // namespace data_test
