// The program-wide report items under "01  %UWSDA." (two halves: the first
// before the print lines, the second after them, both in the report data
// text), the report usage check, the argument items of FUNCTION clauses, the
// edit work fields and the function items.
#include <algorithm>
#include <cctype>
#include <set>
#include <string>

#include "precompiler/codegen/codegen.h"
#include "precompiler/codegen/dp/report_data.h"
#include "precompiler/common/kept_controls.h"
#include "precompiler/common/native_counters.h"

namespace ybrw::data {

namespace {

int digit(char c) { return c >= '1' && c <= '9' ? c - '0' : 0; }

// A token read as a decimal number (a leading "-" allowed); false when it
// holds anything else.
bool as_number(const std::string& token, int32_t* value) {
    if (token.empty()) return false;
    size_t i = token[0] == '-' ? 1 : 0;
    if (i == token.size()) return false;
    int64_t n = 0;
    for (; i < token.size(); ++i) {
        if (token[i] < '0' || token[i] > '9') return false;
        n = std::min<int64_t>(n * 10 + (token[i] - '0'), INT32_MAX);
    }
    *value = static_cast<int32_t>(token[0] == '-' ? -n : n);
    return true;
}

// The bytes a text literal holds, from its token (the 32 characters the
// channel shows) and the token's whole length: the characters between its
// delimiters, a doubled delimiter counted once, two hexadecimal digits of an
// X literal one byte.
int literal_bytes(const std::string& token, int length) {
    const size_t open = token.find_first_of("\"'");
    if (open == std::string::npos || length < int(open) + 2) return std::max(length - 2, 0);
    int characters = length - int(open) - 2;
    const char delimiter = token[open];
    for (size_t i = open + 1; i + 1 < token.size() && int(i) < length - 1; ++i)
        if (token[i] == delimiter && token[i + 1] == delimiter) {
            --characters;
            ++i;
        }
    const bool hexadecimal = open == 1 && (token[0] == 'X' || token[0] == 'x');
    return hexadecimal ? characters / 2 : characters;
}

}  // namespace

void DataPhase::first_half() {
    value_switch_off_ = false;
    // The view through which the routines' form of the break test compares
    // a control's bytes with the program's copy of them, whatever the
    // control's class and length.
    if (opt_.error_routine != '0' && !(opt_.target_compiler == '1' && opt_.file_print == '0')) {
        area_a("01  %UCKB%P X(");
        number(kKeptControlBytes);
        more(") BASED.");
    }
    area_a("01  %UWSDA.");
    control_item(2, "%UTMP", 4);
    struct Flagged {
        char TableControlBlock::*flag;
        const char* name;
    };
    static const Flagged kFirst[] = {
        {&TableControlBlock::byte_count_item_flag, "%UBYC"}, {&TableControlBlock::report_number_flag, "REPORT-NUMBER"},
        {&TableControlBlock::control_number_flag, "%UCNO"},
        {&TableControlBlock::break_line_flag, "%UCBL"},
    };
    // REPORT-NUMBER of a GLOBAL report kept in copies is set by the programs
    // it contains: it is declared GLOBAL beside that report's area instead.
    const bool global_number = global_report_copies() != 0;
    for (const Flagged& f : kFirst)
        if (tcb_.*f.flag != '0' && !(global_number && f.flag == &TableControlBlock::report_number_flag))
            control_item(2, f.name, 4);
    if (tcb_.file_number_flag != '0') chosen_file_items();
    control_item(2, "%UPSW", 4);
    if (tcb_.zero_item_flag != '0') control_item(2, "%UZRO", 4);
    if (tcb_.code_move_flag == '2') control_item(2, "%UCPF", 4);
    tcb_.wsda_declared = '1';
    if (tcb_.carriage_control_flag != '0') {
        area_b("02  %UCCVS%P X(4) VALUE %Q+ 0-%Q.");
        area_b("02  %UCCVR REDEFINES %UCCVS.");
        area_b(" 03  %UCCV%P X OCCURS 4.");
    }
}

// The first report of the program that is GLOBAL and kept in copies chosen
// by REPORT-NUMBER, or 0. The report in hand is left current.
int16_t DataPhase::global_report_copies() {
    const ReportRecord kept_report = reports_.rec();
    const int16_t kept_entry = reports_.current();
    int16_t found = 0;
    for (int16_t r = static_cast<int16_t>(tcb_.earlier_report_count.get() + 1); r > 0 && r <= reports_.count(); ++r) {
        const ReportRecord& report = reports_.read(r);
        if (report.global.get() != 0 && report.report_copies.get() != 0) {
            found = r;
            break;
        }
    }
    reports_.rec() = kept_report;
    reports_.set_current(kept_entry);
    return found;
}

// For each report of the program that several FDs name, the number of the
// file it prints on (see the statement rewriting): the first FD naming it
// until an INITIATE chooses.
void DataPhase::chosen_file_items() {
    const ReportRecord kept_report = reports_.rec();
    const int16_t kept_report_entry = reports_.current();
    const ReportFileRecord kept_file = files_.rec();
    const int16_t kept_file_entry = files_.current();
    for (int16_t r = static_cast<int16_t>(tcb_.earlier_report_count.get() + 1); r > 0 && r <= reports_.count(); ++r) {
        const ReportRecord& report = reports_.read(r);
        if (report.shared == '0') continue;
        const int16_t shared = report.file_entry.get();
        control_item(2, "%U" + digits(r) + "FSL", 4, codegen::first_group_file(files_, shared));
    }
    reports_.rec() = kept_report;
    reports_.set_current(kept_report_entry);
    files_.rec() = kept_file;
    files_.set_current(kept_file_entry);
}

void DataPhase::second_half() {
    resume_data();
    value_switch_off_ = false;
    running_length_ = 0;
    if (tcb_.printer_routine_switch != '0' || tcb_.report_file_flag != '0') report_file_items();
    usage_check();
    // Per loop with a column offset: where its occurrences start, and where
    // the last one printed ends.
    for (int i = 1; i <= digit(tcb_.horizontal_repetition_depth); ++i) {
        control_item(2, "%UCMD" + digits(i), 4);
        control_item(2, "%UCEN" + digits(i), 4);
    }
    value_switch_off_ = true;
    // A word, as the line counters: the line advance is computed by binary
    // arithmetic (cobc moves and subtracts words of one size natively).
    if (no_handler_file_) control_item(2, "%UADV", 4);
    if (tcb_.page_fit_used != '0') {
        control_item(2, "%UCNT", 2);
        control_item(2, "%UCND", 2);
    }
    if (running_length_ % 4 != 0) control_item(2, "FILLER", 2);
    for (int i = 1; i <= digit(tcb_.deepest_vertical_step); ++i) control_item(2, "%ULMD" + digits(i), 4);
    if (tcb_.function_expression_flag != '0') argument_items();
    for (int i = 1; i <= digit(tcb_.deepest_repetition); ++i) control_item(2, "%UCSV" + digits(i), 4);
    auto* declared = reinterpret_cast<I16*>(reinterpret_cast<unsigned char*>(&state_) + kSubscriptsDeclared);
    int level = digit(tcb_.standard_subscript_level);
    for (int k = declared->get() + 1; k <= level; ++k) control_item(2, "DATA-SUB-" + digits(k), 4);
    if (level > declared->get()) declared->set(static_cast<int16_t>(level));
    counter_names();
    native_save_words();
    value_switch_off_ = false;
    area_b("02  %UCCA.");
    control_item(3, "%UFCT", 2);
    control_item(3, "COLUMN-COUNTER", 2);
    if (widest_work_field_ != 0) edit_work_fields();
    if (tcb_.zero_item_flag != '0') {
        area_b("02  %UOVA.");
        for (const char* name : {"%UOFN", "%UECN", "%USCN"}) control_item(3, name, 2);
        area_b(" 03  %UCID%P 9 VALUE 0.");
        area_b(" 03  %UOFI%P 9 VALUE 0.");
    }
    value_switch_off_ = true;
    for (int i = 1; i <= tcb_.save_item_count.get(); ++i) control_item(2, "%UMOD" + digits(i), 4);
    value_switch_off_ = false;
    ch_.write_text(kept().edit_tables);
    ch_.release(kept().edit_tables);
    kept().edit_tables = 0;
    end_capture();
}

// One save word per size of the program's native counters.
void DataPhase::native_save_words() {
    std::set<int16_t> sizes;
    for (int16_t n = 1; n > 0 && n <= sums_.count(); ++n) {
        const SumRecord s = sums_.read(n);
        if (s.counter_report.get() > tcb_.earlier_report_count.get() && native_counter(s, state_))
            sizes.insert(s.integer_digits.get());
    }
    for (int16_t digits : sizes) {
        area_b("02  " + native_save_word(digits) + "%P S9(" + std::to_string(digits) + ") COMP-5.");
        running_length_ += binary_bytes(digits);
    }
    // A one-byte word would leave the column area that follows at an odd
    // offset: cobc would put slack before its SYNC words, and the field
    // routines, which take the area as it is laid out without slack, would
    // read its sizes a byte off.
    if (running_length_ % 4 != 0) filler(2, 4 - running_length_ % 4);
}

void DataPhase::usage_check() {
    reports_.set_current(tcb_.earlier_report_count.get());
    while (reports_.current() < reports_.count()) {
        const ReportRecord& r = reports_.read_next();
        ch_.set_line_from_record(r.rd_line.bytes);
        if (r.origin == '2') continue;
        if (r.origin == '1') {
            ch_.diagnostic(128);
            continue;
        }
        ch_.set_number(19);
        ch_.call(ybstm::kOpenDiagnostic);
        ch_.append_word(std::string(r.report_name.view()));
        ch_.call(ybstm::kIssueDiagnostic);
    }
}

// The argument items of FUNCTION clauses, read twice from the function
// expression text (name, kind, value, "?" per item): first the literal
// items, then the binary ones.
void DataPhase::argument_items() {
    int32_t text = tcb_.function_argument_text.get();
    ch_.begin_read(text);
    for (int guard = 0; guard < 10000; ++guard) {
        std::string name = ch_.fetch();
        if (name.empty()) break;
        std::string kind = ch_.fetch();
        int32_t value;
        std::string token = ch_.look();
        int length = literal_bytes(token, ch_.token_length());
        if (kind == "1" && !as_number(token, &value) && length > 0) {
            area_b("02  ");
            ch_.append_joined(name);
            more("%P X(");
            number(length);
            more(") VALUE ");
            ch_.copy_up_to('?');
            more(".");
            running_length_ += length;
        }
        ch_.skip_through('?');
    }
    if (running_length_ % 4 != 0) {
        area_b("02  FILLER%P X(");
        number(4 - running_length_ % 4);
        more(") VALUE SPACES.");
        running_length_ += 4 - running_length_ % 4;
    }
    ch_.set_handle_field(0);
    ch_.end_read();
    ch_.begin_read(text);
    for (int guard = 0; guard < 10000; ++guard) {
        std::string name = ch_.fetch();
        if (name.empty()) break;
        std::string kind = ch_.fetch();
        int32_t value = 0;
        if (kind == "7" || as_number(ch_.look(), &value)) {
            value_switch_off_ = false;
            control_item(2, name, 4, kind == "7" ? 0 : value);
        }
        ch_.skip_through('?');
    }
    ch_.end_read();
    value_switch_off_ = true;
}

void DataPhase::counter_names() {
    ch_.begin_read(tcb_.counter_name_list.get());
    for (int guard = 0; guard < 10000; ++guard) {
        std::string name = ch_.look();
        if (name.empty()) break;
        area_b("02  ");
        ch_.copy_token();
        more("%P S9(9) %C SYNC.");
    }
    ch_.end_read();
}

}  // namespace ybrw::data

namespace ybrw::data {

namespace {

// A picture without its insertion characters (quoted literals and the
// character after I, counted in `removed`) and without L, < and >; S is +
// for a field with two sign characters.
std::string cleaned_picture(const std::string& picture, char sign_kind, int* removed) {
    std::string out;
    for (size_t i = 0; i < picture.size(); ++i) {
        char c = picture[i];
        char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (c == '\'' || c == '"') {
            size_t close = picture.find(c, i + 1);
            if (close == std::string::npos) close = picture.size() - 1;
            *removed += static_cast<int>(close - i - 1);
            i = close;
        } else if (upper == 'I' && i + 1 < picture.size()) {
            ++*removed;
            ++i;
        } else if (upper == 'L' || c == '<' || c == '>') {
            continue;
        } else {
            out += upper == 'S' && sign_kind == '5' ? '+' : c;
        }
    }
    return out;
}

}  // namespace

// The work fields in which the procedures edit a field whose column or size
// is known only at run time: one redefinition per field over the widest.
void DataPhase::edit_work_fields() {
    int16_t width = static_cast<int16_t>((widest_work_field_ + 3) / 4 * 4);
    control_item(3, "%UCLN", 2, width);
    control_item(3, "%UILN", 2);
    area_b(" 03  %UFMC%P X VALUE ZERO.");
    area_b(" 03  FILLER%P XXX.");
    int16_t first = -1, previous = -1;
    bool shared_needed = false;
    auto work_field = [&](int16_t entry_no, const EntryRecord* e) {
        define_number('G', entry_no);
        area_b(" 03  %U%GTFA");
        if (first >= 0) {
            more(" REDEFINES %U");
            number(opt_.redefinition_target != '0' ? first : previous);
            more("TFA");
        } else {
            first = entry_no;
        }
        previous = entry_no;
        more(".");
        int size = e ? e->longest_literal.get() : 1;
        // Two sign characters take two places of the printed field and one
        // of the edited item: its sign, which they stand for.
        if (e && e->sign == '5') --size;
        int n = e && double_byte(*e) ? 2 * size : size;
        int removed = 0;
        if (e) ch_.set_line_from_record(e->entry_line.bytes);
        ch_.call(ybstm::kBeginLine);
        area_b("  04  %U%GTFF %P ");
        if (e == nullptr || e->picture.get() <= 1 || double_byte(*e)) {
            more("X(");
            number(n);
            more(")");
        } else {
            std::string picture = cleaned_picture(ch_.fetch_at(e->picture.get(), true), e->sign, &removed);
            ch_.append_word(picture);
            if (!picture.empty() && (picture[0] == 'S' || picture[0] == 's')) {
                if (e->sign != '0') sign_clause(e->sign);
                else if (opt_.default_sign != '0') more(" SIGN TRAILING");
            }
        }
        if (e && e->value_form == '2') more(" BLANK WHEN ZERO");
        if (e && e->justified != '0') more(" JUSTIFIED RIGHT");
        more(".");
        int rest = width - n + removed;
        if (rest > 0) {
            area_b("  04  FILLER%P X(");
            number(rest);
            more(").");
        }
    };
    reports_.set_current(tcb_.earlier_report_count.get());
    while (reports_.current() < reports_.count()) {
        read_report();
        if (report_.run_time_position == '0') continue;
        int16_t next = report_.first_entry.get();
        for (int guard = 0; next > 0 && next <= entries_.count() && guard <= entries_.count(); ++guard) {
            EntryRecord e = entries_.read(next);
            int16_t entry_no = next;
            next = e.next_entry.get();
            bool simple = e.next_level.get() <= e.level.get();
            if (!simple || e.longest_literal.get() == 0) continue;
            if (e.fixed_offset.get() != 0 && e.run_time_width == '0' && e.variable_size == '0') continue;
            // A one-column double-byte field takes two bytes: a work field
            // of its own, as the procedures name it.
            if (e.longest_literal.get() == 1 && e.content_kind != '4' && e.content_kind != '5' &&
                e.occurrence_copy == '0' && e.run_time_width == '0' && e.value_form == '0' && !double_byte(e)) {
                shared_needed = true;
                continue;
            }
            work_field(entry_no, &e);
        }
    }
    if (shared_needed) work_field(0, nullptr);
}

// The result field and the argument list of every FUNCTION call: the
// argument count, the result size and one length per argument.
void DataPhase::function_items() {
    kept().edit_tables = ch_.begin_capture(kept().edit_tables);
    for (int16_t f = 1; f <= functions_.count(); ++f) {
        FunctionClauseRecord call = functions_.read(f);
        int size = call.result_size.get();
        int decimals = call.result_decimals.get();
        // A numeric result item holds at most cobc's widest numeric item: the
        // decimals first, then the integer digits that fit. The argument area
        // tells the routine the size the item has.
        if (call.result_field != '0' && call.result_field != '1' && size > kMostCounterDigits) {
            decimals = std::min<int>(decimals, kMostCounterDigits);
            size = kMostCounterDigits;
        }
        if (call.result_field != '0') {
            area_b("02  %U");
            number(f);
            more("FIF%P ");
            if (call.result_field == '1') {
                more("X(");
                number(std::max(size, 1));
                more(")");
            } else {
                more("S");
                if (size - decimals > 0 || decimals == 0) {
                    more("9(");
                    number(std::max(size - decimals, 1));
                    more(")");
                }
                if (decimals > 0) {
                    more("V9(");
                    number(decimals);
                    more(")");
                }
            }
            more(".");
            // Padding to a whole number of 4-byte words, whatever the size.
            if (int pad = (4 - size % 4) % 4; pad != 0) {
                area_b("02  FILLER%P X(");
                number(pad);
                more(").");
            }
        }
        area_b("02  %U");
        number(f);
        more("FCA.");
        int32_t text = call.function_text.get();
        ch_.fetch_at_keep(text);
        // The arguments end at the "?" that closes the list (the stored text
        // goes on with what the analysis captured after it) or at its end.
        int count = 0;
        for (int guard = 0; guard < 1000; ++guard) {
            ch_.skip_through('?');
            std::string token = ch_.look();
            if (token.empty() || token == "?") break;
            ++count;
        }
        area_b(" 03  FILLER%P S9(4) %C SYNC VALUE ");
        number(count);
        more(".");
        area_b(" 03  FILLER%P S9(4) %C SYNC VALUE ");
        number(size);
        more(".");
        ch_.set_handle_field(text);
        ch_.skip_through('?');
        for (int k = 1; k <= count; ++k) {
            std::string kind = ch_.fetch();
            int length = kind == "7" ? 4 : kind == "1" ? argument_length() : 0;
            ch_.skip_through('?');
            area_b(" 03  %U");
            number(f);
            more("FCA");
            number(k);
            more("L%P S9(4) %C SYNC VALUE ");
            number(length);
            more(".");
        }
        if (count % 2 != 0) area_b("02  FILLER%P S9(4) %C SYNC VALUE 0.");
    }
    end_capture();
}

// The length of the argument item named next in the function text, as the
// function expression text declares it (name, kind digit, value): the
// literal's characters for a text literal, 4 for the binary item of a number;
// diagnostic 991 and 0 when the name is not there. The kind digit stands
// between the name and the value, so it is passed over first; read as the
// value it made every literal 4 long.
int DataPhase::argument_length() {
    std::string name = ch_.fetch();
    int32_t kept_position = ch_.handle_field();
    int length = -1;
    ch_.begin_read(tcb_.function_argument_text.get());
    for (int guard = 0; guard < 10000; ++guard) {
        std::string entry = ch_.fetch();
        if (entry.empty()) break;
        if (entry == name) {
            ch_.fetch();
            std::string value = ch_.look();
            int32_t ignored;
            // The same test argument_items declares the item by.
            if (as_number(value, &ignored)) length = 4;
            else length = literal_bytes(value, ch_.token_length());
            break;
        }
        ch_.skip_through('?');
    }
    ch_.end_read();
    ch_.set_handle_field(kept_position);
    if (length < 0) {
        ch_.diagnostic(991);
        length = 0;
    }
    return length;
}

}  // namespace ybrw::data
