// Shared pieces of the layout module's tests: a fresh run of the library,
// the blocks, the report-table builder, the call of YBRWTB with its console
// lines captured, and readers of the tables and diagnostics afterwards.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "precompiler/common/phase_blocks.h"
#include "precompiler/layout/layout.h"
#include "precompiler/rtlib/library.h"
#include "precompiler/rtlib/rtlib.h"
#include "tests/support/report_tables_builder.h"

namespace layout_test {

class LayoutTest : public ::testing::Test {
protected:
    void SetUp() override { start(); }

    // A fresh run and a fresh builder (a table of cases calls it per case).
    void start() {
        zeltq2rt::begin_run({"rep.cob", "", ""});
        blocks = std::make_unique<ybrw::PhaseBlocks>();
        build = std::make_unique<qvtest::ReportTablesBuilder>(*blocks);
    }

    // Finishes the tables and runs the module as the driver does.
    void run() {
        build->finish();
        run_module();
    }
    // Runs the module on tables already finished (and perhaps changed).
    void run_module() {
        testing::internal::CaptureStdout();
        YBRWTB(&blocks->common, &blocks->state, &blocks->table_control);
        console = testing::internal::GetCapturedStdout();
    }

    template <typename Block>
    auto read(Block& block, int n) {
        block.header.current.set(static_cast<int16_t>(n));
        int16_t op = ybtab::kRead;
        YBPHTAB(&block, &op);
        return block.record;
    }
    // Changes record `n` of a table in place.
    template <typename Block, typename Change>
    void change(Block& block, int n, Change change_record) {
        read(block, n);
        change_record(block.record);
        int16_t op = ybtab::kWriteBack;
        YBPHTAB(&block, &op);
    }
    // The first item stored at `position`.
    std::string item_text(int32_t position) {
        unsigned char* cb = reinterpret_cast<unsigned char*>(&blocks->common);
        std::memcpy(cb + zeltq2rt::cb::kReadPosition, &position, 4);
        int16_t one = 1, code = ybstm::kTake;
        std::memcpy(cb + zeltq2rt::cb::kCount, &one, 2);
        YBPHSTM(cb, &code);
        std::string t(reinterpret_cast<char*>(cb + zeltq2rt::cb::kText), 32);
        return t.substr(0, t.find(' '));
    }
    // The words of the item at `position` up to its "?", joined by blanks.
    std::string item_words(int32_t position) {
        std::string text;
        unsigned char* cb = reinterpret_cast<unsigned char*>(&blocks->common);
        std::memcpy(cb + zeltq2rt::cb::kReadPosition, &position, 4);
        for (int guard = 0; guard < 40; ++guard) {
            int16_t one = 1, code = ybstm::kTake;
            std::memcpy(cb + zeltq2rt::cb::kCount, &one, 2);
            YBPHSTM(cb, &code);
            std::string t(reinterpret_cast<char*>(cb + zeltq2rt::cb::kText), 32);
            t.erase(t.find_last_not_of(' ') + 1);
            text += (text.empty() ? "" : " ") + t;
            if (t == "?") break;
        }
        return text;
    }
    // The items of stored text `text`, joined by blanks.
    std::string text_items(int32_t text) {
        unsigned char* cb = reinterpret_cast<unsigned char*>(&blocks->common);
        std::memcpy(cb + zeltq2rt::cb::kNumber, &text, 4);
        int16_t code = ybstm::kReadText;
        YBPHSTM(cb, &code);
        std::string all;
        for (int guard = 0; guard < 100; ++guard) {
            int16_t one = 1;
            std::memcpy(cb + zeltq2rt::cb::kCount, &one, 2);
            code = ybstm::kTake;
            YBPHSTM(cb, &code);
            int16_t length;
            std::memcpy(&length, cb + zeltq2rt::cb::kTokenLength, 2);
            if (length == 0) break;
            std::string t(reinterpret_cast<char*>(cb + zeltq2rt::cb::kText), 32);
            all += (all.empty() ? "" : " ") + t.substr(0, t.find_last_not_of(' ') + 1);
        }
        code = ybstm::kEndReadText;
        YBPHSTM(cb, &code);
        return all;
    }
    // Defines a %-letter as the report section analysis does.
    void define_letter(char letter, const std::string& value) {
        unsigned char* cb = reinterpret_cast<unsigned char*>(&blocks->common);
        std::string field(32, ' ');
        field.replace(0, value.size(), value);
        field[31] = letter;
        std::memcpy(cb + zeltq2rt::cb::kText, field.data(), 32);
        int16_t one = 1, code = ybstm::kDefineLetter;
        std::memcpy(cb + zeltq2rt::cb::kCount, &one, 2);
        YBPHSTM(cb, &code);
    }
    // The %-letters the report section analysis defines that the report
    // phases' texts use.
    void analysis_letters() {
        for (auto [letter, value] : {std::pair{'U', "R--"}, {'A', "CALL"}, {'K', "\""}, {'Q', "\""}, {'Y', "TQ2"}, {'X', "TQ2"}})
            define_letter(letter, value);
    }
    // The pieces of a stored text, each as its card-image lines (trailing
    // blanks cut).
    std::vector<std::vector<std::string>> pieces(int32_t handle) {
        using namespace zeltq2rt::detail;
        std::vector<std::vector<std::string>> all;
        if (handle == 0) return all;
        for (uint32_t index = text_of_handle(uint32_t(handle), "test"); all.size() < 100;) {
            StoredText& t = text_at(index);
            uint32_t next = t.next_piece;
            t.next_piece = 0;
            std::vector<std::string> lines = render_text(index);
            t.next_piece = next;
            for (std::string& l : lines) l.erase(l.find_last_not_of(' ') + 1);
            all.push_back(lines);
            if (next == 0) break;
            index = text_of_handle(next, "test");
        }
        // A capture ends with an empty piece after the last end of piece.
        if (!all.empty() && all.back().empty()) all.pop_back();
        return all;
    }
    ybrw::EntryRecord entry(int n) { return read(blocks->table_control.entries, n); }
    ybrw::GroupRecord group(int n) { return read(blocks->table_control.groups, n); }
    ybrw::LineRecord line(int n) { return read(blocks->table_control.lines, n); }
    ybrw::ReportRecord report(int n = 1) { return read(blocks->table_control.reports, n); }
    ybrw::SumRecord sum(int n) { return read(blocks->table_control.sums, n); }
    ybrw::FunctionRecord function(int n) { return read(blocks->table_control.functions, n); }
    int count(const ybrw::TableHeader& header) const { return header.count.get(); }

    // The numbers of the diagnostics issued, in order.
    std::vector<int> diagnostics() const {
        std::vector<int> numbers;
        for (const auto& d : zeltq2rt::diagnostics()) numbers.push_back(d.number);
        return numbers;
    }
    const zeltq2rt::Diagnostic* diagnostic(int number) const {
        for (const auto& d : zeltq2rt::diagnostics())
            if (d.number == number) return &d;
        return nullptr;
    }
    std::string next_phase() const { return std::string(blocks->common.next_phase.view()); }

    std::unique_ptr<ybrw::PhaseBlocks> blocks;
    std::unique_ptr<qvtest::ReportTablesBuilder> build;
    std::string console;
};

}  // namespace layout_test
