// Shared pieces of the statement rewriting phase's tests: a fresh run of the
// library over a PROCEDURE DIVISION given as fixed-format lines, the keyword
// tables as the parameter phase files them, reports made by the report-table
// builder, and the phase run with the generated source read back.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "precompiler/codegen/codegen.h"
#include "precompiler/common/keyword_key.h"
#include "precompiler/common/phase_blocks.h"
#include "precompiler/frontend/frontend.h"
#include "precompiler/rtlib/library.h"
#include "precompiler/rtlib/rtlib.h"
#include "tests/precompiler_rtlib/expanded_source.h"
#include "tests/support/report_tables_builder.h"
#include "tests/support/tempdir.h"

namespace rr_test {

using Lines = std::vector<std::string>;

inline constexpr int16_t kDE = 1, kCH = 2, kCF = 3, kPH = 4, kPF = 5, kRH = 6, kRF = 7;

class RrTest : public ::testing::Test {
protected:
    void SetUp() override {
        zeltq2rt::begin_run({"prog.cob", (dir / "prog.cbl").string(), ""});
        blocks = std::make_unique<ybrw::PhaseBlocks>();
        build = std::make_unique<qvtest::ReportTablesBuilder>(*blocks);
        for (size_t off : {0x108})  // full report writer level
            set_state(off, '2');
        for (size_t off : {0x109, 0x10a, 0x10b, 0x11b, 0x12b, 0x12f, 0x130}) set_state(off, '0');
        set_state(0x12d, '1');
        int16_t segment = -1;
        std::memcpy(reinterpret_cast<unsigned char*>(&blocks->state) + 0xd4, &segment, 2);
        blocks->state.release_number.set(1372);
        blocks->common.literal_delimiter = '"';
        entry_flag(1);
        file_keywords();
    }

    void set_state(size_t offset, char c) { reinterpret_cast<char*>(&blocks->state)[offset] = c; }
    char state_at(size_t offset) { return reinterpret_cast<char*>(&blocks->state)[offset]; }
    void entry_flag(int16_t v) { std::memcpy(reinterpret_cast<unsigned char*>(&blocks->common) + 0xa8, &v, 2); }
    // A binary field of the phase state block (handles, counters, levels).
    template <typename T>
    T state_value(size_t offset) {
        T v;
        std::memcpy(&v, reinterpret_cast<unsigned char*>(&blocks->state) + offset, sizeof v);
        return v;
    }
    template <typename T>
    void set_state_value(size_t offset, T v) {
        std::memcpy(reinterpret_cast<unsigned char*>(&blocks->state) + offset, &v, sizeof v);
    }

    // The verb table and the report verb table, filed in the parameter
    // phase's order with the report words tagged "RR" (VALIDATE, ALLOW and
    // REJECT "VR" when `second` is on).
    void file_keywords(bool second = false) {
        auto& s = blocks->state;
        s.verbs.header.record_length.set(sizeof(ybrw::KeywordRecord));
        s.report_verbs.header.record_length.set(sizeof(ybrw::ReportVerbRecord));
        for (auto* t : {&s.verbs.header, &s.report_verbs.header}) {
            int16_t op = ybtab::kEmpty;
            YBPHTAB(t, &op);
        }
        for (int16_t table : {2, 4}) {
            ybrw::frontend::KeywordRequest request{};
            request.function.set(table);
            request.more = '0';
            for (int guard = 0; guard < 500; ++guard) {
                ybrw::frontend::next_keyword(request);
                if (request.more == '0') break;
                blocks->common.text_field = request.word;
                int16_t op = ybstb::kAppendKeyed;
                if (table == 2) {
                    std::memset(&s.verbs.record, 0, sizeof s.verbs.record);
                    YBPHSTB(&blocks->common, &op, &s.verbs);
                } else {
                    std::memset(&s.report_verbs.record, 0, sizeof s.report_verbs.record);
                    int16_t code = request.code.get();
                    s.report_verbs.record.component_tag.set(code == 1 ? "RR" : code == 2 && second ? "VR" : "  ");
                    YBPHSTB(&blocks->common, &op, &s.report_verbs);
                }
            }
        }
    }

    // Finishes the tables as the layout phase leaves them: owning reports,
    // DETAIL ordinals counted per report.
    void finish() {
        build->finish();
        auto& t = blocks->table_control;
        ybrw::TableView<ybrw::ReportRecord> reports(t.reports);
        ybrw::TableView<ybrw::GroupRecord> groups(t.groups);
        for (int16_t r = 1; r <= reports.count(); ++r) {
            int16_t g = reports.read(r).first_group.get();
            int16_t details = 0;
            for (int guard = 0; g != 0 && guard < 1000; ++guard) {
                ybrw::GroupRecord& gr = groups.read(g);
                gr.owning_report.set(r);
                if (gr.group_type.get() == kDE) gr.control_level.set(++details);
                groups.write_back();
                g = gr.next_group.get();
            }
            reports.read(r).detail_group_count.set(details);
            reports.write_back();
        }
        file_groups_by_name();
    }
    // Files the named groups under their names' keys, as the analysis files
    // them (the entry numbers stay).
    void file_groups_by_name() {
        auto& t = blocks->table_control;
        ybrw::TableView<ybrw::GroupRecord> groups(t.groups);
        ybrw::TableView<ybrw::EntryRecord> entries(t.entries);
        std::vector<ybrw::GroupRecord> all;
        for (int16_t g = 1; g <= groups.count(); ++g) all.push_back(groups.read(g));
        groups.empty();
        ybrw::codegen::Channel ch(blocks->common);
        for (ybrw::GroupRecord g : all) {
            const int32_t name = entries.read(g.first_entry.get()).data_name.get();
            g.group_name.set(name);
            const std::string word = name == 0 ? std::string() : ch.fetch_at(name);
            if (!word.empty()) std::memcpy(g.key, ybrw::keyword_key(word).bytes, 8);
            groups.rec() = g;
            int16_t op = ybtab::kAppendKeyed;
            YBPHTAB(&t.groups, &op);
        }
    }
    template <typename Change>
    void change_report(int16_t r, Change change) {
        ybrw::TableView<ybrw::ReportRecord> reports(blocks->table_control.reports);
        change(reports.read(r));
        reports.write_back();
    }
    ybrw::ReportRecord report(int16_t r) {
        ybrw::TableView<ybrw::ReportRecord> reports(blocks->table_control.reports);
        return reports.read(r);
    }

    // Runs the phase over `source` (fixed-format lines, the PROCEDURE DIVISION
    // header first); the generated source, from column 8 with trailing blanks
    // cut.
    Lines rewrite(const Lines& source) {
        rtlib_test::load_store(reinterpret_cast<unsigned char*>(&blocks->common), rtlib_test::expanded_source(source));
        blocks->common.next_phase.set("  ");
        testing::internal::CaptureStdout();
        YBHCRR(&blocks->common, &blocks->state, &blocks->table_control);
        console = testing::internal::GetCapturedStdout();
        std::string error;
        EXPECT_TRUE(zeltq2rt::end_run(&error)) << error;
        diagnostics = zeltq2rt::diagnostics();
        Lines cards;
        std::string all = qvtest::read_file(dir / "prog.cbl"), line;
        for (char c : all) {
            if (c != '\n') {
                line.push_back(c);
                continue;
            }
            cards.push_back(line);
            line.clear();
        }
        return strip(cards);
    }
    // The lines generated for `statement`, written after a PROCEDURE
    // DIVISION header and `before`, leading blanks cut.
    Lines statement_lines(const std::string& statement, const Lines& before = {}) {
        Lines source = {"       PROCEDURE DIVISION."};
        source.insert(source.end(), before.begin(), before.end());
        source.push_back("           " + statement);
        Lines out = trimmed(rewrite(source));
        return Lines(out.begin() + std::min(out.size(), 1 + before.size()), out.end());
    }
    // Card images from column 8, trailing blanks cut.
    static Lines strip(const Lines& cards) {
        Lines out;
        for (std::string l : cards) {
            l.erase(l.find_last_not_of(' ') + 1);
            out.push_back(l.size() > 7 ? l.substr(7) : std::string());
        }
        return out;
    }
    static Lines trimmed(const Lines& lines) {
        Lines out;
        for (const std::string& l : lines) out.push_back(l.substr(std::min(l.size(), l.find_first_not_of(' '))));
        return out;
    }
    // A stored text as written, from column 8.
    static Lines rendered(int32_t handle) {
        return strip(zeltq2rt::detail::render_text(zeltq2rt::detail::text_of_handle(uint32_t(handle), "test")));
    }
    std::string phase() { return std::string(blocks->common.next_phase.view()); }
    std::vector<int> diagnostic_numbers() const {
        std::vector<int> n;
        for (const auto& d : diagnostics) n.push_back(d.number);
        return n;
    }

    qvtest::TempDir dir;
    std::unique_ptr<ybrw::PhaseBlocks> blocks;
    std::unique_ptr<qvtest::ReportTablesBuilder> build;
    std::string console;
    std::vector<zeltq2rt::Diagnostic> diagnostics;
};

}  // namespace rr_test
