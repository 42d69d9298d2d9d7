// OPEN and CLOSE split around the report files that their handler runs: the
// ordinary files stay in an OPEN or CLOSE of their own, the handled file's
// name becomes the moves and PERFORMs of its generated file procedures.
#include "tests/precompiler_codegen/rr_fixture.h"

namespace rr_test {
namespace {

class RrFiles : public RrTest {
protected:
    // Report R on file RF (entry 1): written by its handler ("0") or by COBOL ("2").
    void report_file(char device_kind, char name_kind = '3', char group_digit = '0', char first_page = '0') {
        build->file("RF", device_kind).report("R").group(kDE, "D").line('1', 1).entry(5).column(1).value("\"A\"");
        finish();
        ybrw::TableView<ybrw::ReportFileRecord> files(blocks->table_control.report_files);
        ybrw::ReportFileRecord& f = files.read(1);
        f.assignment_kind = name_kind;
        f.file_group_digit = group_digit;
        f.first_page_advancing = first_page;
        if (name_kind == '4') {
            // The file name item, kept by the analysis in its output text.
            ybrw::codegen::Channel ch(blocks->common);
            int32_t text = ch.begin_capture(blocks->table_control.generated_code_text.get());
            int32_t item;
            std::memcpy(&item, reinterpret_cast<unsigned char*>(&blocks->common) + zeltq2rt::cb::kNewItem, 4);
            ch.append_word("W-NAME");
            blocks->table_control.generated_code_text.set(ch.end_capture());
            (void)text;
            f.assignment_text.set(item);
        }
        files.write_back();
    }
    Lines body(const char* statement) { return statement_lines(statement); }
};

TEST_F(RrFiles, OpenAndCloseSplitAroundHandledFiles) {
    struct Case {
        char device_kind, name_kind, group_digit, first_page, file_print;
        const char* statement;
        Lines expect;
    };
    const Case cases[] = {
        {'0', '3', '0', '0', '1', "OPEN OUTPUT RF.",
         {"PERFORM R--1P SET R--1FNA TO ADDRESS OF R--1FNM MOVE \"1\" TO", "R--1FAI PERFORM R--1O ."}},
        {'0', '3', '0', '0', '0', "OPEN OUTPUT A RF B.",
         {"OPEN OUTPUT A SET R--1FNA TO ADDRESS OF R--1FNM MOVE \"1\" TO", "R--1FAI PERFORM R--1O", "OPEN OUTPUT B."}},
        {'0', '4', '0', '0', '0', "OPEN EXTEND RF.",
         {"SET R--1FNA TO ADDRESS OF W-NAME", "MOVE LENGTH OF W-NAME TO R--1FNL", "MOVE \"2\" TO R--1FAI PERFORM R--1O ."}},
        {'0', '3', '0', '1', '0', "CLOSE RF.",
         {"SET R--1FNA TO ADDRESS OF R--1FNM PERFORM R--1C PERFORM R--1O", "MOVE \"1\" TO R--1SPF ."}},
        {'0', '3', '0', '0', '0', "CLOSE RF WITH LOCK.", {"SET R--1FNA TO ADDRESS OF R--1FNM PERFORM R--1C PERFORM", "R--1O ."}},
        {'0', '3', '3', '0', '0', "OPEN OUTPUT RF.",
         {"SET R--1FNA TO ADDRESS OF R--1FNM MOVE \"1\" TO R--1FAI", "PERFORM R--1O  PERFORM R--1FN  PERFORM R--1FH ."}},
        // A file COBOL writes, and files that are no report files, stay as written.
        {'2', '3', '0', '0', '0', "OPEN INPUT X OUTPUT RF.", {"OPEN INPUT X OUTPUT RF."}},
        {'2', '3', '0', '0', '0', "CLOSE X RF WITH LOCK.", {"CLOSE X RF WITH LOCK."}},
    };
    // Generated pieces fill the line up to column 72 and go on at the next.
    for (const Case& c : cases) {
        SetUp();
        set_state(0x1e6, c.file_print);
        report_file(c.device_kind, c.name_kind, c.group_digit, c.first_page);
        EXPECT_EQ(body(c.statement), c.expect) << c.statement;
        EXPECT_TRUE(diagnostics.empty()) << c.statement;
    }
}

}  // namespace
}  // namespace rr_test
