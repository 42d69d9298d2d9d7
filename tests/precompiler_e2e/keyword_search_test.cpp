// The keyword tables as the parameter phase of the first module files them,
// searched through the library the way the later phases search them: every
// word is found under its own entry, and a word whose letters are those of a
// keyword in another order (the same key) is not taken for it.
#include <gtest/gtest.h>

#include <cstring>

#include "precompiler/common/phase_blocks.h"
#include "precompiler/rtlib/rtlib.h"
#include "tests/support/tempdir.h"

extern "C" int YBRWIN(void* common, void* state, void* command_line, void* options, void* file_run,
                      void* report_params, void* table_control);

namespace {

TEST(KeywordSearch, FiledTablesFindWholeWordsOnly) {
    qvtest::TempDir dir;
    qvtest::write_file(dir / "k.cob",
                       "       IDENTIFICATION DIVISION.\n       PROGRAM-ID. K.\n       PROCEDURE DIVISION.\n"
                       "           STOP RUN.\n");
    static ybrw::PhaseBlocks b;
    ybrw::prepare_for_run(b);
    b.file_run.component_switches.set("2000");
    std::string text = (dir / "k.cob").string() + "," + (dir / "k.cbl").string() + "," + (dir / "k.lst").string() + ";";
    for (char& c : text)
        if (c == '/') c = '\\';
    b.command_line.length.set(static_cast<uint16_t>(text.size()));
    std::memcpy(b.command_line.text, text.data(), text.size());
    zeltq2rt::begin_run({(dir / "k.cob").string(), "", ""});
    YBRWIN(&b.common, &b.state, &b.command_line, &b.options, &b.file_run, &b.report_params, &b.table_control);
    ASSERT_GT(b.state.reserved_words.header.count.get(), 100) << "the parameter phase filed table 1";

    auto find = [&](void* table, const char* word) {
        b.common.text_field.set(word);
        int16_t op = ybstb::kFind;
        YBPHSTB(&b.common, &op, table);
        int16_t current;
        std::memcpy(&current, static_cast<unsigned char*>(table) + 10, 2);
        return current;
    };
    EXPECT_GT(find(&b.state.reserved_words, "COMPUTATIONAL"), 0);
    EXPECT_EQ(b.state.reserved_words.record.class_code.get(), 107);
    EXPECT_EQ(find(&b.state.reserved_words, "COMPUTATIONLA"), 0);
    EXPECT_GT(find(&b.state.reserved_words, "FUNC"), 0);
    EXPECT_EQ(b.state.reserved_words.record.flag, '.');
    EXPECT_GT(find(&b.state.verbs, "END-TRANSCEIVE"), 0);
    EXPECT_EQ(find(&b.state.verbs, "END-TRANSCEIEV"), 0);
    EXPECT_EQ(find(&b.state.fd_words, "REPORT"), 5) << "clause numbers are entry numbers in filing order";
    EXPECT_EQ(find(&b.state.fd_words, "."), 2);
    EXPECT_EQ(find(&b.state.report_verbs, "GENERATE"), 7);
    EXPECT_EQ(std::string(b.state.report_verbs.record.component_tag.view()), "RR");
    std::string error;
    EXPECT_TRUE(zeltq2rt::end_run(&error)) << error;
}

}  // namespace
