// The copy members in copybooks/ against the C++ records: a COBOL program
// compiled by cobc copies every member and reports each record's length and,
// for every named field, its offset and length, which must be the C++
// record's.
#include <gtest/gtest.h>

#include <cstddef>
#include <sstream>
#include <string>
#include <vector>

#include "qvplat/winsock.h"
#include "runtime/common/api_control_block.h"
#include "runtime/common/mask_records.h"
#include "runtime/common/panel_records.h"
#include "runtime/common/trace_records.h"
#include "runtime/panel/panel_definition.h"
#include "tests/support/cobol.h"
#include "tests/support/tempdir.h"

namespace qvtest {
namespace {

// One named COBOL field and the place the C++ record gives it. program() uses the name and the
// number flag to make the compiled program measure the field; the test turns offset and size into
// the line that program must print.
struct Field {
    const char* cobol;  // the field's name; a table's first element for OCCURS
    // Chooses the value moved in to find the field: 1 when true, all X when false. The offset is
    // found by counting zero bytes up to the first other byte, so a field marked true must hold a
    // nonzero first byte when its value is 1. Four bytes at offset 12 with the low byte first give
    // 12; with the high byte first they would give 15 and fail.
    bool number;
    size_t offset;
    size_t size;  // of one element
};

// Ties a copy member to a C++ record. The same entry drives the COBOL source and the expected
// output, so the two stay in step when a member is added or moved in the table.
struct Member {
    const char* name;      // copy member
    const char* record;    // its 01, or the 01 the test puts around its fields
    bool own_level_01;     // the member holds its 01
    // The C++ sizeof, compared with LENGTH OF the 01. It catches missing or extra bytes after the
    // last listed field, which no field offset would show.
    size_t size;
    // Unnamed filler has no entry here. A filler of the wrong length still shows, because it
    // shifts the fields behind it or changes the record's length.
    std::vector<Field> fields;
};

// Takes offset and size from the C++ declaration, so a changed record changes the expected output
// without an edit here. No object is needed, as sizeof does not evaluate its operand. offsetof is
// sure to work only for standard-layout types, so the records must stay such.
#define QV_F(TYPE, FIELD, COBOL, NUMBER) \
    Field { COBOL, NUMBER, offsetof(TYPE, FIELD), sizeof(TYPE::FIELD) }
// For a table. The offset is that of the whole array, which is also that of element 1, but the
// size is that of one element, because LENGTH OF a name with the subscript (1) is one occurrence.
// For ten entries of 4 bytes QV_F would expect 40 where COBOL reports 4.
#define QV_T(TYPE, FIELD, COBOL) \
    Field { COBOL, true, offsetof(TYPE, FIELD), sizeof(TYPE::FIELD[0]) }

// The hand-kept list of what is compared. A field added to both a record and its copy member is
// not checked by name until it gets an entry here, though the record's length is compared in any
// case.
std::vector<Member> members() {
    using qv::ApiControlBlock;
    using qv::DateTimeMask;
    using qv::LocaleBlock;
    using qv::NumericMask;
    using qv::TemplateMask;
    using qv::TraceControlRecord;
    using qv::TraceLine;
    using qv::panel::Panel1;
    using qv::panel::Panel2Header;
    using qv::panel::Panel4;
    using qv::panel::StringRequest;
    using qv::panel::TextExtentRecord;
    using win::SockAddrIn;
    using win::WsaData;
    // The QVMASKRC entry mixes fields of NumericMask, TemplateMask and DateTimeMask under a single
    // 01. Each offset counts from the start of its own C++ type, so the copy member has to lay the
    // three layouts over the same storage from its first byte; the length expected is that of
    // NumericMask. The panel members bring no 01 of their own, so theirs is written by program().
    return {
        {"QVTRREC", "QV-TRACE-RECORD", true, sizeof(TraceControlRecord),
         {QV_F(TraceControlRecord, first_call, "QV-TR-FIRST-CALL", false),
          QV_F(TraceControlRecord, slot, "QV-TR-SLOT", true),
          QV_F(TraceControlRecord, program, "QV-TR-PROGRAM", false),
          QV_F(TraceControlRecord, stamp, "QV-TR-STAMP", false),
          QV_F(TraceControlRecord, level, "QV-TR-LEVEL", false),
          QV_F(TraceControlRecord, version, "QV-TR-VERSION", false),
          QV_F(TraceControlRecord, program_code, "QV-TR-CODE", false),
          QV_F(TraceControlRecord, date_copy, "QV-TR-DATE", false),
          QV_F(TraceControlRecord, time_copy, "QV-TR-TIME", false)}},
        {"QVTRLIN", "QV-TRACE-LINE", true, sizeof(TraceLine),
         {QV_F(TraceLine, calling, "QV-TL-CALLING", false), QV_F(TraceLine, called, "QV-TL-CALLED", false),
          QV_F(TraceLine, separator, "QV-TL-SEPARATOR", false), QV_F(TraceLine, text, "QV-TL-TEXT", false),
          QV_F(TraceLine, field1, "QV-TL-VALUE1", false), QV_F(TraceLine, field2, "QV-TL-VALUE2", false),
          QV_F(TraceLine, field3, "QV-TL-VALUE3", false), QV_F(TraceLine, field4, "QV-TL-VALUE4", false),
          QV_F(TraceLine, field5, "QV-TL-VALUE5", false), QV_F(TraceLine, tail, "QV-TL-TAIL", false),
          QV_F(TraceLine, flags, "QV-TL-FLAGS", false)}},
        {"QVAPICB", "QV-API-CONTROL-BLOCK", true, sizeof(ApiControlBlock),
         {QV_F(ApiControlBlock, return_code, "QV-API-RC", true), QV_F(ApiControlBlock, status, "QV-API-STATUS", true),
          QV_F(ApiControlBlock, message, "QV-API-MESSAGE", false),
          QV_F(ApiControlBlock, function_code, "QV-API-FUNCTION", true)}},
        {"QVSTRREQ", "QV-STRING-REQUEST", true, sizeof(StringRequest),
         {QV_F(StringRequest, language, "QV-SR-LANGUAGE", true), QV_F(StringRequest, type, "QV-SR-TYPE", true),
          QV_F(StringRequest, number, "QV-SR-NUMBER", true)}},
        {"QVLOCALE", "QV-LOCALE-BLOCK", true, sizeof(LocaleBlock),
         {QV_F(LocaleBlock, date_separator, "QV-LB-DATE-SEP", false),
          QV_F(LocaleBlock, date_order, "QV-LB-DATE-ORDER", false),
          QV_F(LocaleBlock, time_separator, "QV-LB-TIME-SEP", false),
          QV_F(LocaleBlock, time_format, "QV-LB-TIME-FORMAT", false),
          QV_F(LocaleBlock, decimal_point, "QV-LB-DECIMAL", false),
          QV_F(LocaleBlock, thousands_separator, "QV-LB-THOUSANDS", false),
          QV_F(LocaleBlock, negative_sign, "QV-LB-NEGATIVE", false),
          QV_F(LocaleBlock, positive_sign, "QV-LB-POSITIVE", false),
          QV_F(LocaleBlock, currency_symbol, "QV-LB-CURRENCY", false),
          QV_F(LocaleBlock, sign_characters, "QV-LB-SIGN-CHARS", false)}},
        {"QVMASKRC", "QV-MASK-RECORD", true, sizeof(NumericMask),
         {QV_F(NumericMask, options, "QV-MK-OPTIONS", false), QV_F(NumericMask, decimal_point, "QV-MK-DECIMAL", false),
          QV_F(NumericMask, thousands, "QV-MK-THOUSANDS", false),
          QV_F(NumericMask, leading_zeros, "QV-MK-ZEROS", false),
          QV_F(NumericMask, positive_sign, "QV-MK-POSITIVE", false),
          QV_F(NumericMask, negative_sign, "QV-MK-NEGATIVE", false),
          QV_F(NumericMask, currency_symbol, "QV-MK-CURRENCY", false),
          QV_F(NumericMask, string_pool, "QV-MK-POOL", false),
          QV_F(TemplateMask, options, "QV-MK-T-OPTIONS", false),
          QV_F(TemplateMask, placeholder, "QV-MK-PLACEHOLDER", false),
          QV_F(TemplateMask, pattern, "QV-MK-PATTERN", false),
          QV_F(DateTimeMask, options, "QV-MK-D-OPTIONS", false),
          QV_F(DateTimeMask, separator, "QV-MK-SEPARATOR", false)}},
        {"QVTXTEXT", "QV-TEXT-EXTENT", true, sizeof(TextExtentRecord),
         {QV_F(TextExtentRecord, width, "QV-TE-WIDTH", true), QV_F(TextExtentRecord, height, "QV-TE-HEIGHT", true),
          QV_F(TextExtentRecord, ave_char_width, "QV-TE-AVE-WIDTH", true),
          QV_F(TextExtentRecord, char_height, "QV-TE-CHAR-HEIGHT", true)}},
        {"QVPANEL1", "W-PANEL-1", false, sizeof(Panel1),
         {QV_F(Panel1, panel_name, "QV-P1-PANEL-NAME", false), QV_F(Panel1, working_set, "QV-P1-WORKING-SET", true),
          QV_F(Panel1, event, "QV-P1-EVENT", true), QV_F(Panel1, action, "QV-P1-ACTION", true),
          QV_F(Panel1, event_panel_name, "QV-P1-EVENT-PANEL", false),
          QV_F(Panel1, event_working_set, "QV-P1-EVENT-SET", true), QV_F(Panel1, window, "QV-P1-WINDOW", true),
          QV_F(Panel1, language, "QV-P1-LANGUAGE", true), QV_F(Panel1, field, "QV-P1-FIELD", true),
          QV_F(Panel1, insert_position, "QV-P1-INSERT-POSITION", true),
          QV_F(Panel1, message, "QV-P1-MESSAGE", false), QV_F(Panel1, message_kind, "QV-P1-MESSAGE-KIND", false),
          QV_F(Panel1, window_x, "QV-P1-WINDOW-X", true), QV_F(Panel1, window_y, "QV-P1-WINDOW-Y", true),
          QV_F(Panel1, window_width, "QV-P1-WINDOW-WIDTH", true),
          QV_F(Panel1, window_height, "QV-P1-WINDOW-HEIGHT", true)}},
        {"QVPANEL2", "W-PANEL-2", false, sizeof(Panel2Header),
         {QV_F(Panel2Header, layout_version, "QV-P2-LAYOUT-VERSION", true),
          QV_F(Panel2Header, total_length, "QV-P2-TOTAL-LENGTH", true),
          QV_F(Panel2Header, packed_length, "QV-P2-PACKED-LENGTH", true),
          QV_F(Panel2Header, panel_type, "QV-P2-PANEL-TYPE", true),
          QV_F(Panel2Header, panel1_length, "QV-P2-PANEL1-LENGTH", true),
          QV_F(Panel2Header, panel3_length, "QV-P2-PANEL3-LENGTH", true),
          QV_F(Panel2Header, panel4_length, "QV-P2-PANEL4-LENGTH", true),
          QV_F(Panel2Header, timer_offset, "QV-P2-TIMER-OFFSET", true),
          QV_F(Panel2Header, text_position, "QV-P2-TEXT-POSITION", true),
          QV_F(Panel2Header, attribute_offset, "QV-P2-ATTRIBUTE-OFFSET", true),
          QV_F(Panel2Header, status_fields_offset, "QV-P2-STATUS-FIELDS", true),
          QV_F(Panel2Header, mask_table, "QV-P2-MASK-TABLE", true),
          QV_T(Panel2Header, string_tables, "QV-P2-STRING-TABLE(1)"),
          QV_F(Panel2Header, control_table, "QV-P2-CONTROL-TABLE", true),
          QV_F(Panel2Header, page_flags, "QV-P2-PAGE-FLAGS", true),
          QV_F(Panel2Header, extension_table, "QV-P2-EXTENSION-TABLE", true),
          QV_F(Panel2Header, menu_table, "QV-P2-MENU-TABLE", true),
          QV_F(Panel2Header, table_128, "QV-P2-TABLE-128", true),
          QV_F(Panel2Header, status_bar_table, "QV-P2-STATUS-BAR-TABLE", true),
          QV_F(Panel2Header, font_table, "QV-P2-FONT-TABLE", true),
          QV_F(Panel2Header, table_140, "QV-P2-TABLE-140", true),
          QV_F(Panel2Header, colour_table, "QV-P2-COLOUR-TABLE", true),
          QV_T(Panel2Header, tables_148, "QV-P2-TABLE-148(1)"),
          QV_F(Panel2Header, panel_version, "QV-P2-PANEL-VERSION", true),
          QV_F(Panel2Header, panel_flags, "QV-P2-PANEL-FLAGS", true),
          QV_F(Panel2Header, language_count, "QV-P2-LANGUAGE-COUNT", true),
          QV_F(Panel2Header, page_count, "QV-P2-PAGE-COUNT", true),
          QV_F(Panel2Header, control_count, "QV-P2-CONTROL-COUNT", true),
          QV_F(Panel2Header, field_count, "QV-P2-FIELD-COUNT", true),
          QV_F(Panel2Header, mask_count, "QV-P2-MASK-COUNT", true),
          QV_F(Panel2Header, menu_count, "QV-P2-MENU-COUNT", true),
          QV_F(Panel2Header, strings_per_language, "QV-P2-STRINGS-PER-LANGUAGE", true),
          QV_F(Panel2Header, string_entries, "QV-P2-STRING-ENTRIES", true),
          QV_F(Panel2Header, ex_style, "QV-P2-EX-STYLE", true), QV_F(Panel2Header, style, "QV-P2-STYLE", true),
          QV_F(Panel2Header, max_width, "QV-P2-MAX-WIDTH", true),
          QV_F(Panel2Header, max_height, "QV-P2-MAX-HEIGHT", true),
          QV_F(Panel2Header, modal, "QV-P2-MODAL", false),
          QV_F(Panel2Header, caption_string, "QV-P2-CAPTION-STRING", true),
          QV_F(Panel2Header, background_colour, "QV-P2-BACKGROUND-COLOUR", false),
          QV_F(Panel2Header, design_char_width, "QV-P2-DESIGN-CHAR-WIDTH", true),
          QV_F(Panel2Header, design_char_height, "QV-P2-DESIGN-CHAR-HEIGHT", true),
          QV_F(Panel2Header, font_count, "QV-P2-FONT-COUNT", true),
          QV_F(Panel2Header, status_cell_count, "QV-P2-STATUS-CELL-COUNT", true),
          QV_F(Panel2Header, own_menu, "QV-P2-OWN-MENU", true),
          QV_F(Panel2Header, colour_count, "QV-P2-COLOUR-COUNT", true)}},
        {"QVPANEL4", "W-PANEL-4", false, sizeof(Panel4),
         {QV_F(Panel4, module_handle, "QV-P4-MODULE-HANDLE", true),
          QV_F(Panel4, single_copy, "QV-P4-SINGLE-COPY", false),
          QV_F(Panel4, registry_name1, "QV-P4-REGISTRY-NAME1", false),
          QV_F(Panel4, registry_name2, "QV-P4-REGISTRY-NAME2", false),
          QV_F(Panel4, release, "QV-P4-RELEASE", false), QV_F(Panel4, build, "QV-P4-BUILD", false),
          QV_F(Panel4, help_type, "QV-P4-HELP-TYPE", false),
          QV_F(Panel4, help_location, "QV-P4-HELP-LOCATION", false)}},
        {"QVWSADAT", "QV-WSA-DATA", true, sizeof(WsaData),
         {QV_F(WsaData, version, "QV-WSA-VERSION", true), QV_F(WsaData, high_version, "QV-WSA-HIGH-VERSION", true),
          QV_F(WsaData, description, "QV-WSA-DESCRIPTION", false),
          QV_F(WsaData, system_status, "QV-WSA-SYSTEM-STATUS", false),
          QV_F(WsaData, max_sockets, "QV-WSA-MAX-SOCKETS", true),
          QV_F(WsaData, max_udp_datagram, "QV-WSA-MAX-UDP-DG", true),
          QV_F(WsaData, vendor_info, "QV-WSA-VENDOR-INFO", true)}},
        {"QVSOCKAD", "QV-SOCKADDR-IN", true, sizeof(SockAddrIn),
         {QV_F(SockAddrIn, family, "QV-SA-FAMILY", true), QV_F(SockAddrIn, port, "QV-SA-PORT", false),
          QV_F(SockAddrIn, address, "QV-SA-ADDRESS", false)}},
    };
}

// The program: for each record its length; for each field its offset (the
// LOW-VALUES in front of the field's first written byte) and its length.
std::string program(const std::vector<Member>& all) {
    std::ostringstream s;
    // Fixed-format COBOL: seven blanks put a line in column 8, where divisions and 01 levels
    // start, and eleven put statements in column 12. The PIC 9(5) counters display as five digits
    // with leading zeros, the form the test expects.
    s << "       IDENTIFICATION DIVISION.\n       PROGRAM-ID. CPYCHECK.\n       DATA DIVISION.\n"
         "       WORKING-STORAGE SECTION.\n       01 W-OFFSET PIC 9(5).\n       01 W-LENGTH PIC 9(5).\n";
    // The members share one WORKING-STORAGE and the statements below name fields without
    // qualification, so a field name listed here must be unique across the copy members; a
    // duplicate would be ambiguous to the compiler.
    for (const Member& m : all) {
        // The 01 has to come before the COPY, so that the copied fields become its subordinates
        // and can be cleared and measured as one record.
        if (!m.own_level_01) s << "       01 " << m.record << ".\n";
        s << "       COPY " << m.name << ".\n";
    }
    s << "       PROCEDURE DIVISION.\n";
    for (const Member& m : all) {
        // Prints the record's name and length, for example a 16-byte record as its name, a blank
        // and 00016.
        s << "           MOVE LENGTH OF " << m.record << " TO W-LENGTH\n"
          << "           DISPLAY \"" << m.record << " \" W-LENGTH\n";
        for (const Field& f : m.fields) {
            // Clears the whole record before each field. Otherwise bytes left by the field
            // measured before would stop the count too early: after a field at offset 0, the next
            // one would also report 0.
            s << "           MOVE LOW-VALUES TO " << m.record << "\n";
            // Either value makes the field's first byte nonzero, which is where the count below
            // stops.
            if (f.number) s << "           MOVE 1 TO " << f.cobol << "\n";
            else s << "           MOVE ALL \"X\" TO " << f.cobol << "\n";
            // INSPECT TALLYING adds to its counter instead of setting it, so without the reset
            // each offset would include the ones before. The count of leading LOW-VALUES is then
            // the number of bytes in front of the field: 8 for a field that starts at offset 8.
            s << "           MOVE 0 TO W-OFFSET\n"
              << "           INSPECT " << m.record << " TALLYING W-OFFSET\n"
              << "               FOR LEADING LOW-VALUES\n"
              << "           MOVE LENGTH OF " << f.cobol << " TO W-LENGTH\n"
              << "           DISPLAY \"" << f.cobol << " \" W-OFFSET \" \" W-LENGTH\n";
        }
    }
    // Nothing sets another return code, so a run that gets this far ends with 0, which the test
    // asserts.
    s << "           STOP RUN.\n";
    return s.str();
}

// Builds the expected text from the table, then compiles and runs the generated program and
// compares its whole output.
TEST(CopyMembers, MatchTheRecordsTheLibraryReads) {
    const std::vector<Member> all = members();
    std::ostringstream expected;
    // Pads to the width of PIC 9(5): 148 becomes 00148. The number must have at most five digits,
    // since the count of zeros is an unsigned subtraction, and the COBOL counters hold no more
    // either.
    auto five = [](size_t n) {
        std::string text = std::to_string(n);
        return std::string(5 - text.size(), '0') + text;
    };
    for (const Member& m : all) {
        expected << m.record << ' ' << five(m.size) << '\n';
        // Same order and spacing as the DISPLAY statements in program(): name, offset, length,
        // with single blanks between and a line end after each. A change to one needs the same
        // change in the other.
        for (const Field& f : m.fields) expected << f.cobol << ' ' << five(f.offset) << ' ' << five(f.size) << '\n';
    }
    TempDir dir;
    const auto exe = build_cobol(dir.path(), "cpycheck", program(all), {});
    // An empty path means the build failed, so the test stops before trying to run it. A listed
    // name that the copy member does not define shows up here, as a compile error, not as a
    // difference in the output.
    ASSERT_FALSE(exe.empty());
    const RunResult run = qvtest::run({exe.string()}, {}, dir.path());
    // Checked before the output, so that a program that broke off is reported with its error text
    // and not as a list of missing lines.
    ASSERT_EQ(run.exit_code, 0) << run.err;
    // One comparison of the full text: a single wrong length early in a record typically shows as
    // a run of shifted offsets after it, so the first differing line is the one to look at.
    EXPECT_EQ(run.out, expected.str());
}

}  // namespace
}  // namespace qvtest
