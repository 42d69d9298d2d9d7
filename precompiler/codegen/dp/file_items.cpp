// The items of report files: the control block of each file written through
// a file handler (a record of its own, captured apart, for a GLOBAL file),
// the first-page switch of the others, and the literal items of files whose
// assigned name is a literal.
#include "precompiler/codegen/dp/report_data.h"

namespace ybrw::data {

namespace {

// The characters after the last hyphen of `name` (all of it without one).
std::string after_last_hyphen(const std::string& name) {
    size_t hyphen = name.rfind('-');
    return hyphen == std::string::npos ? name : name.substr(hyphen + 1);
}

}  // namespace

void DataPhase::file_name_literals() {
    for (int16_t f = 1; f <= files_.count(); ++f) {
        const ReportFileRecord& file = files_.read(f);
        if (file.assignment_kind != '3' || file.assignment_text.get() == 0) continue;
        ch_.set_handle_field(file.assignment_text.get());
        ch_.look();
        int length = ch_.token_length() - 2;
        if (length <= 0) continue;
        area_a("01  %U");
        number(f);
        more("FNM%P X(");
        number(length);
        more(")");
        area_b("VALUE ");
        ch_.copy_token();
        more(".");
    }
}

// A one-character item of the block with VALUE `value` under the literal rule.
void DataPhase::file_character(const std::string& size, const std::string& value) {
    area_b("  04  FILLER%P X" + size);
    literal_value(value);
    more(".");
}

void DataPhase::report_file_items() {
    value_switch_off_ = false;
    for (int16_t f = 1; f <= files_.count(); ++f) {
        ReportFileRecord file = files_.read(f);
        if (file.print_call_text.get() == 0) {
            if (file.first_page_advancing == '1') {
                area_b("02  %U");
                number(f);
                more("SPF%P X VALUE %Q1%Q.");
                low_values_filler(2, 3);
            }
            continue;
        }
        define_number('N', f);
        define_text('R', "  04  %U%N");
        define_text('J', std::string(1, opt_.picture_escape) + "T36");
        bool global = file.global_file != '0';
        if (global) kept().global_files = ch_.begin_capture(kept().global_files);
        record_header(std::string(file.file_name.trimmed()), global);
        ch_.set_line_from_record(file.fd_line.bytes);
        ch_.call(ybstm::kBeginLine);
        int16_t record_size = file.record_length.get() != 0 ? file.record_length.get() : tcb_.default_record_length.get();
        control_item(4, "FILLER", 2, std::max<int16_t>(file.code_width.get(), 0));
        control_item(4, "FILLER", 2, record_size);
        area_b("%RFAI");
        binary_picture(1, 0);
        control_item(4, "FILLER", 1, 0);
        control_item(4, "FILLER", 2);
        file_character("(4)", std::string(file.print_routine_word.view()));
        bool status = file.file_status_text.get() != 0;
        if (status) area_b("%RFST%P XX.");
        else low_values_filler(4, 2);
        file_character("", status ? "1" : "0");
        file_character("", std::string(1, file.printer_file_state));
        control_item(4, "FILLER", 2, file.duplication_count.get());
        file_character("", file.recording_mode == '\0' ? " " : std::string(1, file.recording_mode));
        control_item(4, "FILLER", 1, file.page_buffer_kind - '0');
        file_character("(4)", std::string(file.file_name.view().substr(0, 4)));
        low_values_filler(4, 6);
        area_b("  04  %U");
        number(f);
        more(file.first_page_advancing == '1' ? "SPF%P X VALUE %Q1%Q." : "SPF%P X VALUE %Q0%Q.");
        low_values_filler(4, 1);
        low_values_filler(4, 24);
        if (file.assignment_kind > '0') {
            int length = 0;
            if (file.assignment_kind == '3' && file.assignment_text.get() != 0) {
                ch_.set_handle_field(file.assignment_text.get());
                ch_.look();
                length = ch_.token_length() - 2;
            }
            area_b("%RFNL");
            binary_picture(2, length);
            control_item(4, "FILLER", 2);
            area_b("%RFNA%JPOINTER.");
        } else {
            area_b("  04  DDNAME%P X(8) VALUE ");
            // A file that no SELECT assigns (the print file made up for
            // reports that no FD names) is known by its own name.
            std::string dd = file.assignment_text.get() != 0 ? ch_.fetch_at(file.assignment_text.get())
                                                             : std::string(file.file_name.trimmed());
            dd = after_last_hyphen(dd).substr(0, 8);
            if (dd.empty()) {
                more("SPACES.");
            } else {
                more("%Q");
                ch_.append_joined(dd);
                more("%Q.");
            }
        }
        int16_t copies = file.duplication_count.get();
        bool copies_kept = (opt_.target_compiler == '1' && opt_.file_print == '0') ||
                           (opt_.name_prefix == '0' && opt_.target_compiler == '2');
        if (copies > 0 && copies_kept) {
            area_b("  04  FILLER%P X(64)  OCCURS ");
            number(copies);
            more(".");
        }
        if (global) end_capture();
    }
}

}  // namespace ybrw::data
