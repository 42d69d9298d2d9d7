// Shared pieces of the report procedure phase's tests: a fresh run of the
// library, the blocks with the options the phase reads, the report-table
// builder, the layout fields set by hand, and the phase run with its output
// captured and rendered as fixed-format lines (from column 8, trailing blanks
// cut, so that area B shows as four leading blanks).
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "precompiler/codegen/codegen.h"
#include "precompiler/codegen/ge/ro.h"
#include "precompiler/common/phase_blocks.h"
#include "precompiler/rtlib/library.h"
#include "precompiler/rtlib/rtlib.h"
#include "tests/support/report_tables_builder.h"

namespace ro_test {

using Lines = std::vector<std::string>;

// Group types as the tables number them.
inline constexpr int16_t kDE = 1, kCH = 2, kCF = 3, kPH = 4, kPF = 5, kRH = 6, kRF = 7;

class RoTest : public ::testing::Test {
protected:
    void SetUp() override { start(); }

    void start() {
        zeltq2rt::begin_run({"rep.cob", "", ""});
        blocks = std::make_unique<ybrw::PhaseBlocks>();
        build = std::make_unique<qvtest::ReportTablesBuilder>(*blocks);
        for (auto [letter, value] : {std::pair{'U', "R--"}, {'A', "CALL"}, {'K', "\""}, {'Q', "\""}}) define(letter, value);
        segment(-1);
        set_state(0x117, '0');  // compatibility
        set_state(0x119, '0');
        set_state(0x11a, '2');  // target compiler
        set_state(0x130, '0');  // name prefix
        set_state(0x131, '0');  // exit statement
        set_state(0x133, '0');  // routine list
        set_state(0x1e2, '1');  // double underscore
        set_state(0x1e6, '0');
        comments(false);
        blocks->common.next_phase.set("RO");
    }

    void define(char letter, const std::string& value) {
        unsigned char* cb = reinterpret_cast<unsigned char*>(&blocks->common);
        std::string field(32, ' ');
        field.replace(0, value.size(), value);
        field[31] = letter;
        std::memcpy(cb + zeltq2rt::cb::kText, field.data(), 32);
        int16_t one = 1, code = ybstm::kDefineLetter;
        std::memcpy(cb + zeltq2rt::cb::kCount, &one, 2);
        YBPHSTM(cb, &code);
    }
    void set_state(size_t offset, char c) { reinterpret_cast<unsigned char*>(&blocks->state)[offset] = c; }
    void segment(int16_t n) { std::memcpy(reinterpret_cast<unsigned char*>(&blocks->state) + 0xd4, &n, 2); }
    void comments(bool on) { reinterpret_cast<unsigned char*>(&blocks->common)[0x97] = on ? '0' : '1'; }

    // Finishes the tables and sets what the layout phase would: each group's
    // owning report, and "0" layout kinds.
    void finish() {
        build->finish();
        auto& t = blocks->table_control;
        for (int r = 1; r <= t.reports.header.count.get(); ++r) {
            int16_t g = read(t.reports, r).first_group.get();
            for (int guard = 0; g != 0 && guard < 1000; ++guard) {
                change(t.groups, g, [&](ybrw::GroupRecord& gr) { gr.owning_report.set(int16_t(r)); });
                g = read(t.groups, g).next_group.get();
            }
        }
    }

    // Runs the phase program with its output captured; the rendered lines.
    Lines generate() { return strip(generate_cards()); }
    // The same as fixed-format card images, columns 1 to 72.
    Lines generate_cards() {
        unsigned char* cb = reinterpret_cast<unsigned char*>(&blocks->common);
        int32_t zero = 0, handle;
        std::memcpy(cb + zeltq2rt::cb::kNumber, &zero, 4);
        int16_t code = ybstm::kCapture;
        YBPHSTM(cb, &code);
        testing::internal::CaptureStdout();
        YBHCRO(&blocks->common, &blocks->state, &blocks->table_control);
        console = testing::internal::GetCapturedStdout();
        code = ybstm::kEndCapture;
        YBPHSTM(cb, &code);
        std::memcpy(&handle, cb + zeltq2rt::cb::kNumber, 4);
        return zeltq2rt::detail::render_text(zeltq2rt::detail::text_of_handle(uint32_t(handle), "test"));
    }
    static Lines strip(const Lines& cards) {
        Lines out;
        for (std::string l : cards) {
            l.erase(l.find_last_not_of(' ') + 1);
            out.push_back(l.size() > 7 ? l.substr(7) : std::string());
        }
        return out;
    }
    // Runs `step` on a phase object whose report, file, group and entry
    // `entry_number` are current (the entry fetched as the walk fetches it);
    // the lines it writes.
    template <typename Step>
    Lines piece(int entry_number, Step step) {
        using ybrw::codegen::ro::ReportProcedures;
        ReportProcedures p(blocks->common, blocks->state, blocks->table_control);
        p.reports.read(1);
        p.files.read(p.report().file_entry.get());
        p.groups.read(p.report().first_group.get());
        p.ch.define_letter('U', "R--");
        p.ch.define_letter('Y', "TQ2");
        p.ch.define_letter('X', "%Y");
        p.ch.define_number('N', 1);
        p.ch.define_letter('R', "%U%N");
        p.group_names();
        p.g.next_to_fetch = int16_t(entry_number);
        p.fetch_entry();
        ybrw::Channel ch(blocks->common);
        int32_t handle = ch.begin_capture(0);
        step(p);
        ch.end_capture();
        return render(handle);
    }
    static Lines render(int32_t handle) {
        return strip(zeltq2rt::detail::render_text(zeltq2rt::detail::text_of_handle(uint32_t(handle), "test")));
    }
    // The lines from the first that begins with `first` (after blanks) through
    // the first that begins with `last`.
    static Lines between(const Lines& lines, const std::string& first, const std::string& last) {
        Lines out;
        bool in = false;
        for (const std::string& l : lines) {
            std::string trimmed = l.substr(std::min(l.size(), l.find_first_not_of(' ')));
            if (!in && trimmed.rfind(first, 0) == 0) in = true;
            if (in) out.push_back(l);
            if (in && trimmed.rfind(last, 0) == 0) break;
        }
        return out;
    }
    static std::string joined(const Lines& lines) {
        std::string all;
        for (const std::string& l : lines) all += l + "\n";
        return all;
    }

    // A captured text of pieces, each one comment line holding its text, as
    // the earlier phases leave one piece per report or group.
    int32_t pieces(const std::vector<std::string>& texts) {
        unsigned char* cb = reinterpret_cast<unsigned char*>(&blocks->common);
        ybrw::Channel ch(blocks->common);
        int32_t handle = ch.begin_capture(0);
        for (const std::string& t : texts) {
            ch.area_b(t);
            int16_t code = ybstm::kIssueDiagnostic;
            YBPHSTM(cb, &code);
        }
        ch.end_capture();
        return handle;
    }
    // Appends a FUNCTION clause entry: its text (name, "?", then per argument
    // its kind, the argument and "?"; a last "?") and its argument count.
    void add_function(const std::string& text, int16_t arguments) {
        ybrw::FunctionClauseRecord f{};
        f.function_text.set(build->item(text));
        f.argument_count.set(arguments);
        f.result_field = '0';
        f.expression_argument = '0';
        blocks->table_control.function_clauses.record = f;
        int16_t op = ybtab::kAppend;
        YBPHTAB(&blocks->table_control.function_clauses, &op);
    }
    // The words of stored text `handle`, joined by blanks.
    std::string words(int32_t handle) {
        ybrw::Channel ch(blocks->common);
        ch.begin_read(handle);
        std::string all;
        for (int guard = 0; guard < 100; ++guard) {
            std::string w = ch.fetch();
            if (w.empty()) break;
            all += (all.empty() ? "" : " ") + w;
        }
        ch.end_read();
        return all;
    }

    template <typename Block>
    decltype(Block::record) read(Block& block, int n) {
        block.header.current.set(static_cast<int16_t>(n));
        int16_t op = ybtab::kRead;
        YBPHTAB(&block, &op);
        return block.record;
    }
    template <typename Block, typename Change>
    void change(Block& block, int n, Change change_record) {
        read(block, n);
        change_record(block.record);
        int16_t op = ybtab::kWriteBack;
        YBPHTAB(&block, &op);
    }
    void group(int n, const std::function<void(ybrw::GroupRecord&)>& f) { change(blocks->table_control.groups, n, f); }
    void entry(int n, const std::function<void(ybrw::EntryRecord&)>& f) { change(blocks->table_control.entries, n, f); }
    void line(int n, const std::function<void(ybrw::LineRecord&)>& f) { change(blocks->table_control.lines, n, f); }
    void report(int n, const std::function<void(ybrw::ReportRecord&)>& f) { change(blocks->table_control.reports, n, f); }
    void file(int n, const std::function<void(ybrw::ReportFileRecord&)>& f) { change(blocks->table_control.report_files, n, f); }

    std::vector<int> diagnostics() const {
        std::vector<int> numbers;
        for (const auto& d : zeltq2rt::diagnostics()) numbers.push_back(d.number);
        return numbers;
    }
    std::string next_phase() const { return std::string(blocks->common.next_phase.view()); }

    std::unique_ptr<ybrw::PhaseBlocks> blocks;
    std::unique_ptr<qvtest::ReportTablesBuilder> build;
    std::string console;
};

}  // namespace ro_test
