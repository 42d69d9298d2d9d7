// Each report's control area (LINE-COUNTER, PAGE-COUNTER, report state,
// control values, date and time, the save slots of report copies) and its
// SUM counters, captured into the sum counter text and inserted into the
// area. Byte counts follow the sizes GnuCOBOL gives the items (binary items
// of 1-2, 3-4, 5-9 and 10-18 digits take 1, 2, 4 and 8 bytes), so that the
// save slots of report copies hold the whole area.
#include <algorithm>

#include "precompiler/codegen/dp/report_data.h"
#include "precompiler/common/kept_controls.h"
#include "precompiler/common/native_counters.h"
#include "qvplat/utf8.h"

namespace ybrw::data {

// The bytes of the filler a counter of `total` digits is laid over, so that
// it takes the room the run-time routines count for it (binary digit limit
// L: above L - 1 digits 8 bytes, below 4 digits 2, else 4); 0 = no filler.
int DataPhase::match_size(int total) const {
    if (opt_.name_prefix != '0' || opt_.target_compiler == '3') return 0;
    int limit = opt_.binary_digit_limit > 0 ? opt_.binary_digit_limit : 9;
    int x = limit > 6 ? total - 1 : total;
    if (x > limit) return total < 17 ? 8 : 0;
    if (x < 4) return total < 3 ? 2 : 0;
    return total < 8 ? 4 : 0;
}

// Alignment to 4 bytes of the counted part of the area: a filler of
// LOW-VALUES (a binary filler would not take 1 or 3 bytes under cobc).
void DataPhase::alignment_filler() {
    if (running_length_ % 4 != 0) low_values_filler(3, 4 - running_length_ % 4);
}

void DataPhase::control_area() {
    value_switch_off_ = false;
    level_base_ = 0;
    resume_data();
    if (report_.kept_text.get() != 0) {
        ch_.set_handle_field(report_.kept_text.get());
        ch_.call(ybstm::kCopyEntry);
    }
    ch_.set_line_from_record(report_.rd_line.bytes);
    ch_.call(ybstm::kBeginLine);
    if (is_global_report() && report_.report_copies.get() != 0 && global_report_copies() == reports_.current())
        area_a("01  REPORT-NUMBER%P S9(9) %C SYNC VALUE 0 GLOBAL.");
    record_header(std::string(report_.report_name.trimmed()), is_global_report());
    running_length_ = 0;
    control_item(3, "%RRCA", 0);
    int at = 4;
    if (report_.repeated_group_count.get() != 0) {
        control_item(4, "%RRCR", 0);
        at = 5;
    }
    const ReportFileRecord& file = files_.rec();
    bool unit_form = file.print_call_text.get() == 0 && file.print_mode == '0';
    if (unit_form) {
        control_item(at, "%RLCT", 4);
        control_item(at, "%RPCT", 4);
        control_item(at, "%RLSZ", 4, -1);
        control_item(at, "%RIND", 4, report_.page_limit.get() == 0 ? 1 : 0);
        control_item(at, "REPORT-FILE-UNIT-NUMBER", 4, (file.assignment_text.get() & 0xFFFF) - 1);
        control_item(at, "%RPSN", 4, -1);
        control_item(at, "%RERR", 2);
        control_item(at, "FILLER", 2, report_.widest_line.get());
    } else {
        control_item(at, "%RPCT", 4);
        control_item(at, "%RLCT", 4);
        control_item(at, "%RPSN", 4, -1);
        control_item(at, "%RLSZ", 2);
        control_item(at, "LINE-LIMIT", 2, report_.line_limit.get());
        if (file.print_mode == '0') {
            handler_block(at);
        } else {
            control_item(at, "%RERR", 2);
            control_item(at, "FILLER", 2, report_.widest_line.get());
        }
    }
    int32_t fixed_part = running_length_;
    running_length_ = 0;
    if (int code_length = report_.code_width.get(); code_length > 0) {
        int n = (code_length + 3) / 4 * 4;
        write_level(at);
        more("CODE-VALUE%P X(");
        number(n);
        more(") VALUE ");
        if (report_.code_item.get() != 0 && report_.code_identifier == '0') {
            ch_.set_handle_field(report_.code_item.get());
            ch_.copy_token();
        } else {
            more("SPACES");
        }
        more(".");
        running_length_ += n;
    }
    alignment_filler();
    if (report_.sum_state_switch != '0') {
        ch_.set_line_kind(zeltq2rt::line_kind::kAreaB);
        ch_.set_number(tcb_.sum_counter_text.get());
        ch_.call(ybstm::kInsertionPoint);
        tcb_.sum_counter_text.set(ch_.number());
        running_length_ += report_.sum_area_length.get();
        alignment_filler();
    }
    bool indicate = report_.after_mark != '0';
    bool break_test = report_.control_break_test != '0';
    if (indicate || break_test) control_item(3, "%RRST", 0);
    if (indicate) {
        control_item(4, "%RGIS", 0);
        ch_.set_line_kind(zeltq2rt::line_kind::kAreaB);
        ch_.set_number(tcb_.group_indicate_text.get());
        ch_.call(ybstm::kInsertionPoint);
        tcb_.group_indicate_text.set(ch_.number());
        running_length_ += indicate_lengths_[report_number_];
    }
    sized_controls_.clear();
    if (break_test) {
        control_item(4, "%RCTB", 0);
        control_item(5, "%RCBK", 2);
        control_items();
    }
    // After value areas of a control's own length the bytes are not known
    // here. A binary SYNC filler, which cobc aligns, puts what follows back
    // on a 4-byte boundary: the routines find a report's control area by its
    // address at a multiple of 4 or 2 past one, and the next report's area
    // (with nothing SYNC of this report between) would start at any byte.
    if (sized_controls_.empty()) alignment_filler();
    else control_item(4, "FILLER", 4);
    struct Counted {
        bool present;
        const char* name;
    };
    const Counted counted[] = {
        {report_.line_limit_item.get() != 0, "%RLLM"},
        {report_.first_line_flag != '0', "%RFLP"},
        {report_.repeated_group_count.get() != 0, "%RLSV"},
        {report_.sum_state_switch != '0' || (report_.overflow_option != '0' && report_.arithmetic_source != '0'),
         "%RSZE"},
        {report_.single_spacing != '0', "%RSNG"},
        {report_.repeated_group_count.get() > 1, "%RRID"},
    };
    for (const Counted& c : counted)
        if (c.present) control_item(3, c.name, 4);
    date_time_items();
    if (report_.repeated_group_count.get() != 0) {
        ch_.set_line_kind(zeltq2rt::line_kind::kAreaB);
        ch_.set_number(tcb_.repeat_data_text.get());
        ch_.call(ybstm::kInsertionPoint);
        tcb_.repeat_data_text.set(ch_.number());
        running_length_ += 24;
    }
    if (int copies = report_.report_copies.get(); copies != 0) {
        // A slot holds the whole area (the copy save size counts the state
        // kept beside it), rounded up to whole 4-byte words; value areas of
        // their controls' lengths are added by their constants, with room
        // for the slack bytes cobc may put after each and before the filler
        // that aligns what follows them.
        int32_t area = fixed_part + running_length_ + report_.copy_save_size.get();
        if (!sized_controls_.empty()) {
            area_b("78  %RMRK VALUE ");
            // An even size: the next report's area then starts at a multiple
            // of 4 or 2 past one, where the routines look for it.
            number(area + area % 2 + 6 * static_cast<int32_t>(sized_controls_.size()) + 6);
            for (int i : sized_controls_) {
                for (int twice = 0; twice < 2; ++twice) {
                    more(" + %RCTK");
                    number(i);
                }
            }
            more(".");
        }
        // The copies lie outside the report's area, which is moved in and
        // out of them; a GLOBAL report's area is a record of its own.
        if (is_global_report()) area_a("01  %RMRA.");
        area_b("02  %RMRP OCCURS ");
        number(copies);
        more(".");
        if (!sized_controls_.empty()) {
            area_b(" 03  FILLER%P X(%RMRK).");
        } else {
            area_b(" 03  FILLER%P X(4) OCCURS ");
            number((area + 3) / 4);
            more(".");
        }
    }
    end_capture();
}

void DataPhase::handler_block(int at) {
    control_item(at, "%RRAI", 1, 0);
    control_item(at, "FILLER", 1, 0);
    write_level(at);
    more("FILLER%P X(30)");
    // The print handler reads the name in 30 bytes: a longer one is cut
    // between characters.
    literal_value(std::string(qvplat::utf8::whole_chars(report_.report_name.view(), kReportNameLength)));
    more(".");
    running_length_ += 30;
    control_item(at, "FILLER", 1, 0);
    control_item(at, "%RHDP", 1, 0);
    control_item(at, "FILLER", 2, report_.page_limit.get());
    control_item(at, "FILLER", 2, report_.code_width.get());
    control_item(at, "%RERR", 2);
    control_item(at, "FILLER", 2);
    control_item(at, "%RRNM", 2);
    if (files_.rec().page_buffer_kind != '0') {
        low_values_filler(at, 8);
        control_item(at, "COLUMN-OFFSET", 2);
        control_item(at, "%RABL", 2);
        value_switch_off_ = true;
        control_item(at, "%RHLD", 1);
        value_switch_off_ = false;
        low_values_filler(at, 19);
    } else if (edi_letter() == ' ') {
        low_values_filler(at, 32);
    } else {
        low_values_filler(at, 28);
        control_item(at, "FILLER", 2, static_cast<unsigned char>(report_.format_delimiters[0]));
        write_level(at);
        more("FILLER%P X");
        literal_value(std::string(1, report_.format_delimiters[2]));
        more(".");
        running_length_ += 1;
        low_values_filler(at, 1);
    }
    control_item(at, "FILLER", 2, report_.widest_line.get());
    value_switch_off_ = true;
    control_item(at, "%RFCT", 2);
    value_switch_off_ = false;
    low_values_filler(at, 4);
}

// The control values of the break test: the lengths of the controls and the
// areas of the last and the new control values, as the test's form needs.
// Each value area takes its control's own length (a constant `%RCTK<i>` of
// LENGTH OF the control), so a control longer than the default length is
// compared whole. The constant can name only an item declared before the
// report data: in a program with sections after WORKING-STORAGE (LINKAGE,
// LOCAL-STORAGE), and for a subscripted or reference-modified control, the
// area keeps the default length.
void DataPhase::control_items() {
    int count = report_.control_levels.get();
    int16_t base = report_.controls_before.get();
    // FINAL is break level 1 and holds no value; the analysis keeps its slot
    // (no data-name) first among the report's controls.
    bool final_slot = count > 0 && base + 1 <= controls_.count() &&
                      controls_.read(static_cast<int16_t>(base + 1)).control_name.get() == 0;
    int values = count - (report_.final_control != '0' || final_slot ? 1 : 0);
    if (values <= 0 && count <= 0) return;
    auto size_items = [&] {
        for (int i = 1; i <= count; ++i) {
            write_level(5);
            more("%RCTS");
            number(i);
            more("%P S9(4) %C VALUE ZERO.");
            running_length_ += 2;
        }
    };
    auto value_areas = [&] {
        // With FINAL alone nothing is tested and the areas are never named
        // (an empty group is no COBOL).
        if (values <= 0) return;
        int length = std::max<int>(tcb_.control_length_default.get(), 1);
        std::vector<bool> own(static_cast<size_t>(std::max(values, 0)) + 1, false);
        for (int i = 1; i <= values; ++i) {
            int16_t number_of_control = static_cast<int16_t>(base + count - values + i);
            if (number_of_control > controls_.count()) break;
            const ControlRecord control = controls_.read(number_of_control);
            own[i] = control_length_constant(control, i);
            if (own[i]) sized_controls_.push_back(i);
        }
        for (const char* area : {"CTL", "TCL"}) {
            control_item(5, std::string("%R") + area + "S", 0);
            for (int i = 1; i <= values; ++i) {
                write_level(6);
                more(std::string("%R") + area);
                number(i);
                if (own[i]) {
                    more("%P X(%RCTK");
                    number(i);
                    more(").");
                } else {
                    more("%P X(");
                    number(length);
                    more(").");
                    running_length_ += length;
                }
            }
        }
    };
    if (opt_.target_compiler == '1' && opt_.file_print == '0') {
        size_items();
        value_areas();
    } else if (opt_.error_routine != '0') {
        control_item(5, "%RCTC", 2, count);
        control_item(5, "%RCTA", 4);
        size_items();
        kept_values(values, base, count);
    } else {
        value_areas();
    }
}

// The routines' form of the break test keeps the values of the last break in
// the routines; the program keeps a copy of its own (%RCK<i>, of a fixed size,
// with %RCKL<i> the control's length in bytes when it was taken) so that a
// test that finds every control unchanged, as most tests do, compares the
// bytes in place instead of calling. %RCKO is 1 when every tested control can
// be compared so (else the copies are never used), %RCKV 1 while the copies
// hold the routines' values. No item here depends on the control's length or
// class, so any control the routines take compiles.
void DataPhase::kept_values(int values, int16_t base, int count) {
    if (values <= 0) return;
    bool all_plain = true;
    for (int i = 1; i <= values; ++i) {
        int16_t number_of_control = static_cast<int16_t>(base + count - values + i);
        all_plain = all_plain && number_of_control <= controls_.count() &&
                    plain_control(controls_.read(number_of_control));
    }
    // Under a program collating sequence two different bytes may compare
    // equal; the routines compare bytes.
    const bool bytes_compare = state_.collating_sequence != '1';
    control_item(4, "%RCKS", 0);
    // An item, not a constant: cobc warns of a condition on a constant.
    write_level(5);
    more(all_plain && bytes_compare ? "%RCKO%P 9 VALUE 1." : "%RCKO%P 9 VALUE 0.");
    write_level(5);
    more("%RCKV%P 9 VALUE 0.");
    running_length_ += 2;
    for (int i = 1; i <= values; ++i) {
        write_level(5);
        more("%RCKL");
        number(i);
        more("%P S9(9) %C VALUE 0.");
        write_level(5);
        more("%RCK");
        number(i);
        more("%P X(");
        number(kKeptControlBytes);
        more(").");
        running_length_ += 4 + kKeptControlBytes;
    }
}

// The words of a control's reference; empty when it has none.
std::vector<std::string> DataPhase::control_words(const ControlRecord& control) {
    std::vector<std::string> words;
    int32_t handle = control.control_name.get();
    if (handle == 0) return words;
    int32_t kept = ch_.handle_field();
    ch_.set_handle_field(handle);
    for (int guard = 0; guard < 64; ++guard) {
        std::string t = ch_.fetch();
        if (t.empty() || t == "?") break;
        words.push_back(t);
    }
    ch_.set_handle_field(kept);
    return words;
}

// A control named by a data-name (qualified or not), without subscripts or
// reference modification.
bool DataPhase::plain_control(const ControlRecord& control) {
    if (control.reference_modified != '0') return false;
    std::vector<std::string> words = control_words(control);
    return !words.empty() && std::find(words.begin(), words.end(), "(") == words.end();
}

// `78  %RCTK<i> VALUE LENGTH OF <control>.` when cobc can take the length
// of the control at this place; false otherwise.
bool DataPhase::control_length_constant(const ControlRecord& control, int i) {
    // "2": the program supplied no WORKING-STORAGE before its report data,
    // but every control was declared before it (in the FILE SECTION).
    if (state_.past_working_storage == '1' || !plain_control(control)) return false;
    std::vector<std::string> words = control_words(control);
    area_b("78  %RCTK");
    number(i);
    more(" VALUE LENGTH OF");
    for (const std::string& w : words) ch_.append_word(w);
    more(".");
    return true;
}

void DataPhase::date_time_items() {
    auto part = [&](const char* letters) {
        write_level(4);
        more(std::string("%U") + letters + "%P XX.");
    };
    auto separator = [&] {
        write_level(4);
        more("FILLER%P X.");
    };
    if (report_.current_date_used != '0') {
        control_item(3, "%RCUD", 0);
        part("MM");
        separator();
        part("DD");
        separator();
        part("YY");
        control_item(3, "%RDTE", 0);
        for (const char* p : {"YY", "MM", "DD"}) part(p);
        running_length_ += 14;
    }
    if (report_.time_of_day_used != '0') {
        control_item(3, "%RTIM", 0);
        for (const char* p : {"HH", "MM", "SS"}) part(p);
        running_length_ += 6;
    }
}

// ---------------------------------------------------------------------------
// Sum counters.

void DataPhase::sum_counters() {
    resume(tcb_.sum_counter_text);
    level_base_ = 0;
    value_switch_off_ = true;
    int32_t kept_length = running_length_;
    running_length_ = 0;
    sum_area_ = 0;
    control_item(3, "%RSCS", 0);
    sum_round(false);
    // A report whose counters are not in the sum table still gets a sum
    // area with an item: an empty group is no valid COBOL.
    if (sum_area_ == 0) {
        low_values_filler(4, 4);
        sum_area_ = 4;
    }
    if (int rest = sum_area_ % 4; rest != 0) {
        low_values_filler(4, 4 - rest);
        sum_area_ += 4 - rest;
    }
    if (report_.sum_overflow_option > '2') {
        control_item(4, "%RSOS", 0);
        sum_round(true);
    }
    // A report with packed counters tests its counters against their zero
    // image, not zero bytes: the image is made in place and the counters
    // are kept meanwhile in a work area as long as the counters.
    if (report_.decimal_counters == '1') {
        const int32_t work = (sum_area_ + 3) / 4 * 4;
        write_level(3);
        more("%RSCW%P X(");
        number(work);
        more(").");
        sum_area_ += work;
    }
    report_.sum_area_length.set(static_cast<int16_t>(std::min<int32_t>(sum_area_, INT16_MAX)));
    reports_.read(report_number_);
    reports_.rec().sum_area_length.set(report_.sum_area_length.get());
    reports_.write_back();
    ch_.call(ybstm::kIssueDiagnostic);
    end_capture();
    running_length_ = kept_length;
    value_switch_off_ = false;
}

void DataPhase::sum_round(bool second) {
    int16_t group_number = report_.first_group.get();
    for (int guard = 0; group_number > 0 && group_number <= groups_.count() && guard <= groups_.count(); ++guard) {
        GroupRecord group = groups_.read(group_number);
        if (group.sum_reset_switch != '0') {
            if (!second) {
                write_level(4);
                more("%U");
                number(group_number);
                more("SCB");
                if (group.cf_controls.get() != 0) {
                    more("  OCCURS ");
                    number(group.cf_controls.get());
                }
                more(".");
            }
            counters_of('P', second, group_number, 0, group.cf_controls.get());
        }
        if (group.conditional_reset != '0') {
            if (!second) {
                area_b("  04  %U");
                number(group_number);
                more("SCC.");
            }
            counters_of('C', second, group_number, 0, 0);
        }
        group_number = group.next_group.get();
    }
    if (report_.control_break_test != '2') return;
    int16_t base = report_.controls_before.get();
    for (int16_t c = 1; c <= report_.control_levels.get() && base + c <= controls_.count(); ++c) {
        int16_t control_number = static_cast<int16_t>(base + c);
        if (controls_.read(control_number).control_counter_switch == '0') continue;
        if (!second) {
            area_b("  04  %U");
            number(control_number);
            more("SCR.");
        }
        counters_of('K', second, 0, control_number, 0);
    }
}

// The counters of one owner: 'P' the plain counters of a group, 'C' its
// counters with a pending state, 'K' the counters of a control.
void DataPhase::counters_of(char kind, bool second, int16_t group_number, int16_t control_number,
                            int16_t multiple) {
    int16_t base = report_.controls_before.get();
    for (int16_t n = static_cast<int16_t>(report_.first_sum_number.get() + 1); n > 0 && n <= sums_.count(); ++n) {
        SumRecord s = sums_.read(n);
        if (s.counter_report.get() != report_number_) break;
        bool taken = kind == 'K' ? s.owner_number.get() + control_number == base
                                 : s.owner_number.get() == group_number && (s.pending_kind == '0') == (kind == 'P');
        if (!taken || (second && s.overflow_kind == '2')) continue;
        write_counter(s, kind, second, multiple);
    }
}

void DataPhase::write_counter(const SumRecord& s, char kind, bool second, int16_t multiple) {
    define_number('G', s.counter_number.get());
    ch_.set_line(0);
    int32_t bytes = 1;
    std::vector<int16_t> dimensions;
    if (s.extra_dimension_size.get() != 0 && (kind != 'P' || second)) dimensions.push_back(s.extra_dimension_size.get());
    for (int d = 0; d < std::clamp<int>(s.dimension_count.get(), 0, 4); ++d) dimensions.push_back(s.dimension_sizes[d].get());
    bool extra_first = dimensions.size() > size_t(std::clamp<int>(s.dimension_count.get(), 0, 4));
    const char* stem = second ? "%U%GSOI" : "%U%GSUM";
    int relative = 6;
    for (size_t d = 0; d + 1 < dimensions.size(); ++d) {
        write_level(relative++);
        more(stem);
        number(extra_first ? static_cast<int32_t>(d) : static_cast<int32_t>(d + 1));
        more(" OCCURS ");
        number(dimensions[d]);
        more(".");
        bytes *= std::max<int16_t>(dimensions[d], 1);
    }
    int size = 2;
    write_level(relative);
    if (second) {
        more("%U%GSOI%P S9(4) %C SYNC");
    } else {
        // A counter past the widest numeric item keeps its decimals first (a
        // decimal dropped would be lost at every addition), its integer digits
        // giving way (a total past them is the size error the report tells);
        // one past a binary item is packed decimal, laid over no filler.
        const int decimals = std::clamp<int>(s.decimal_digits.get(), 0, kMostCounterDigits);
        const int integers = std::clamp<int>(s.integer_digits.get(), 0, kMostCounterDigits - decimals);
        int total = integers + decimals;
        const bool packed = total > kMostBinaryDigits;
        int match = packed ? 0 : match_size(total);
        size = packed ? packed_bytes(total) : std::max(match, binary_bytes(std::max(total, 1)));
        bool dimensioned = !dimensions.empty();
        if (match != 0) {
            if (dimensioned) {
                more("%U%GSMG.");
                write_level(relative + 1);
                more("%U%GSMF%P X(");
                number(match);
                more(") OCCURS ");
                number(dimensions.back());
                more(".");
                write_level(relative);
                more("%U%GSMH REDEFINES %U%GSMG.");
                ++relative;
            } else {
                more("%U%GSMF%P X(");
                number(match);
                more(").");
            }
            write_level(relative);
        }
        if (s.counter_name.get() != 0) {
            ch_.set_handle_field(s.counter_name.get());
            ch_.copy_token();
        } else {
            more("%U%GSUM");
        }
        if (match != 0 && !dimensioned) more(" REDEFINES %U%GSMF");
        ch_.set_line_from_record(s.sum_line.bytes);
        ch_.call(ybstm::kBeginLine);
        more("%P S");
        if (integers != 0) {
            more("9(");
            number(integers);
            more(")");
        }
        if (decimals != 0) {
            more("V9(");
            number(decimals);
            more(")");
        }
        if (total == 0) more("9");
        // A truncating binary usage (or packed decimal): cobc's ON SIZE ERROR
        // then tests the counter's picture digits, not only its bytes, so a total past its
        // picture gives the size error the report reports at TERMINATE. A
        // native counter's additions test its picture themselves.
        more(packed ? " PACKED-DECIMAL" : native_counter(s, state_) ? " COMP-5" : " BINARY");
    }
    bytes *= size;
    if (!dimensions.empty()) {
        more(" OCCURS ");
        number(dimensions.back());
        bytes *= std::max<int16_t>(dimensions.back(), 1);
    }
    more(".");
    if (kind == 'P' && !second && multiple != 0) bytes *= multiple;
    sum_area_ += bytes;
}

}  // namespace ybrw::data
