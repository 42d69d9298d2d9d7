// The statements that add one SUM operand into one counter: ADD or COMPUTE
// with the counter's name (qualified by its report) or generated name, the
// subscripts mapped from the operand's dimensions, the size error handling
// the counter asks for and the propagation of the size overflow indicator;
// one statement per value for an operand that lists its values, and the
// rolling forward of counters kept per control level.
#include <algorithm>
#include <cstring>

#include "precompiler/common/native_counters.h"
#include "precompiler/layout/layout.h"
#include "precompiler/layout/sums.h"

namespace ybrw::layout {
namespace {

constexpr int16_t kDimensions = 4;

std::string trimmed(std::string_view s) {
    std::string t(s);
    t.erase(t.find_last_not_of(' ') + 1);
    return t;
}

}  // namespace

uint32_t function_line(const FunctionRecord& f) {
    uint32_t line;
    std::memcpy(&line, &f.operand_tokens, 4);
    return line;
}

// Adds the operand of function entry `function_no` into counter
// `counter_no`. `walk` is the section's walk (its current entry is the
// operand's item) in cross-footing and summing between groups.
SumPhase::Added SumPhase::add_operand(int16_t counter_no, int16_t function_no, const Walk* walk) {
    Call& c = call_;
    c = Call{};
    const FunctionRecord f = functions_.read(function_no);
    diagnostic_line_ = function_line(f);
    c.counter_no = counter_no;
    c.counter = sums_.read(counter_no);
    c.e = c.counter.counter_number.get();
    const ReportRecord counter_report = reports_.read(c.counter.counter_report.get());
    c.counter_report = trimmed(counter_report.report_name.view());
    c.sum_overflow_text = counter_report.sum_overflow_literal.get();
    c.file_handler = files_.read(counter_report.file_entry.get()).print_call_text.get();
    c.kind = f.operand_kind;
    c.text = f.operand_position.get();
    c.count = f.count != '0';
    c.operand_no = f.tokens_before.get();
    c.operand_item = c.operand_no > 0 && c.operand_no <= sums_.count();
    int16_t start;  // alternative or value list start of the operand's (else the counter's) record
    if (!c.operand_item) {
        c.operand_dims = c.counter.dimension_count.get();
        if (c.counter.rounded != '0') diagnostic(256);
        start = c.counter.alternative_or_list_start.get();
    } else {
        c.operand = sums_.read(c.operand_no);
        if (section_ == kCrossFooting) {
            if (c.operand.pending_cross_foot_count.get() != 0) return Added::held_back;
            functions_.read(function_no).term_start = '1';  // its cross-foot addition is written
            functions_.write_back();
        }
        c.operand_extra = c.operand.extra_dimension_size.get();
        c.operand_dims = c.operand.dimension_count.get();
        if (c.operand.function_count.get() != 0) c.option = c.operand.size_error_option;
        if (c.operand.content_kind != '3') {
            const EntryRecord item = entries_.read(c.operand.counter_number.get());
            c.text = item.content.get();
            c.kind = item.content_kind;
        }
        start = c.operand.alternative_or_list_start.get();
    }
    c.operand_dims = std::clamp<int16_t>(c.operand_dims, 0, kDimensions);

    if (c.kind == '8') {
        // One statement per alternative, each under its condition; the
        // first that applies ends the list.
        const int32_t end = sum_labels().label;
        const EntryRecord entry = walk != nullptr ? walk->entry : EntryRecord{};
        const int16_t entry_no = walk != nullptr ? walk->entry_no : int16_t(0);
        for (int16_t a = start; a > 0 && a <= alternatives_.count(); ++a) {
            const PresenceRecord alternative = alternatives_.read(a);
            const bool conditioned = alternative.condition.get() != 0;
            if (conditioned) open_condition(alternative.condition_kind, alternative.condition.get(), entry, entry_no);
            c.kind = alternative.source_kind;
            c.text = alternative.source.get();
            generate_operand(walk, int16_t(alternative.source.get() & 0xFFFF));
            if (alternative.last == '0') {
                area_b("GO TO ");
                section_label(end);
                more("E.");
            }
            if (conditioned) close_condition();
            if (alternative.last != '0') break;
        }
        // The end label takes the list's first label number; a list whose
        // alternatives opened no condition takes that number for itself.
        if (sum_labels().label == end) ++sum_labels().label;
        area_a_label(end);
        more("E.");
    } else {
        generate_operand(walk, start);
    }
    overflow_propagation();
    return c.operand_item && section_ == kCrossFooting ? Added::written
                                                       : (c.statements > 0 ? Added::written : Added::nothing);
}

// A listed operand (a value list, or an entry placed several times) in the
// sections that walk the entries, without a loop of its own: one statement
// per value; else one statement.
void SumPhase::generate_operand(const Walk* walk, int16_t list_start) {
    const Call& c = call_;
    const bool walking = walk != nullptr && (section_ == kCrossFooting || section_ == kSummingBetween);
    if (walking && (c.kind == '4' || c.kind == '5' || walk->entry.occurrence_copy != '0') &&
        walk->repetition.counter_name.get() == 0)
        value_list(list_start);
    else
        one_statement();
}

void SumPhase::one_statement() {
    Call& c = call_;
    if (c.kind > '7') {
        // No statement form adds such an operand.
        diagnostic(988);
        return;
    }
    const bool level_test = c.operand_extra != 0 && section_ != kCrossFooting;
    int32_t level_label = 0;
    if (level_test) {
        level_label = ++sum_labels().level;
        area_b("IF %UCNO < ");
        number(c.operand_extra);
        more(" GO TO %UMC");
        number(level_label);
        more(".");
    }
    c.level_mode = '0';
    const bool rounded = c.counter.rounded != '0';
    const bool native = c.kind != '7' && native_counter(c.counter, state_);
    if (native) {
        area_b("MOVE ");
        counter_reference();
        more(" TO " + native_save_word(c.counter.integer_digits.get()) + ".");
    }
    if (c.kind == '7') {
        area_b("COMPUTE ");
        counter_reference();
        if (rounded) more(" ROUNDED");
        more(" = ");
        counter_reference();
        more(" + ");
    } else {
        area_b("ADD ");
    }
    if (c.count) {
        more("1");
    } else if (c.operand_item && c.operand.content_kind == '3') {
        if (c.operand.counter_name.get() != 0) {
            stored_item(c.operand.counter_name.get());
            more(" IN ");
            ch_.append_joined(trimmed(report_.report_name.view()));
        } else {
            more("%U");
            number(c.operand.counter_number.get());
            more("SUM");
        }
        if (c.operand_dims > 0 || c.operand_extra != 0) operand_subscripts();
    } else {
        stored_text(c.text);
    }
    if (c.kind != '7') {
        more(" TO ");
        counter_reference();
        if (rounded) more(" ROUNDED");
    }
    const char option = c.counter.size_error_option;
    // A counter made for a SUM term or a further place of a SUM list
    // (overflow kind not 0) takes the report's size error state or its STOP
    // as well: a total past it is never silently truncated. A term whose
    // operands fill cobc's widest item leaves its counter no room for the
    // additions.
    const bool error_state = option == '1' || option == '2';
    if (native) {
        native_bounds_test();
    } else if (option != '0' && (c.counter.overflow_kind == '0' || error_state)) {
        area_b(" ON SIZE ERROR");
        size_error_action(option);
    }
    more(".");
    // A counter widened past its printed picture (it sums a wider item):
    // a total past the picture's integer digits, either way, is a size
    // error, not a total printed without its high-order digits.
    const int16_t printed = c.counter.printed_integer_digits.get();
    const int16_t nines = printed < c.counter.integer_digits.get() ? printed : int16_t(0);
    if (option != '0' && nines > 0) {
        const std::string bound(size_t(nines), '9');
        area_b("IF ");
        counter_reference();
        more(" > " + bound + " OR ");
        counter_reference();
        more(" < -" + bound);
        size_error_action(option);
        more(".");
    }
    if (level_test) {
        area_a("%UMC");
        number(level_label);
        more(".");
    }
    c.level_mode = '1';
    ++c.statements;
}

// After an addition into a native counter: a total past the counter's
// picture puts the saved total back and runs the size error action.
void SumPhase::native_bounds_test() {
    const Call& c = call_;
    const int16_t digits = c.counter.integer_digits.get();
    const std::string nines(size_t(digits), '9');
    more(".");
    area_b("IF ");
    counter_reference();
    more(" > " + nines + " OR ");
    counter_reference();
    more(" < -" + nines);
    area_b(" MOVE " + native_save_word(digits) + " TO ");
    counter_reference();
    size_error_action(c.counter.size_error_option);
}

// The counter's name and, when it has them, its level subscript and
// occurrence subscripts.
void SumPhase::counter_reference() {
    const Call& c = call_;
    if (c.counter.counter_name.get() != 0) {
        stored_item(c.counter.counter_name.get());
        more(" IN ");
        ch_.append_joined(c.counter_report);
    } else {
        more("%U");
        number(c.e);
        more("SUM");
    }
    counter_subscripts();
}

void SumPhase::counter_subscripts() {
    Call& c = call_;
    const int16_t extra = c.counter.extra_dimension_size.get();
    const int16_t dims = std::clamp<int16_t>(c.counter.dimension_count.get(), 0, kDimensions);
    if (extra == 0 && dims == 0) return;
    more(" (");
    if (extra != 0) {
        if (section_ == kCrossFooting || c.level_mode == '1') more("%UCNO");
        else if (c.level_mode == '2') more("%UTMP");
        else number(extra);
        if (dims > 0) more(" ");
    }
    if (c.rolling || !c.operand_item) {
        loop_names(1, dims);
    } else {
        // Each counter dimension takes the operand dimension of the same
        // identifier, or the one as far from the operand's last dimension.
        const int16_t operand_count = c.expanding ? c.width : c.operand_dims;
        int16_t k = 1;
        for (int16_t j = 1; j <= dims; ++j) {
            int16_t found = 0;
            for (; k <= std::min(operand_count, kDimensions) && found == 0; ++k)
                if (c.operand.dimension_identifiers[k - 1] == c.counter.dimension_identifiers[j - 1] ||
                    operand_count - k == dims - j)
                    found = k;
            if (found == 0) {
                diagnostic(263);
                break;
            }
            // A listed dimension (no size of its own in the record) is not compared.
            const int16_t operand_size = c.operand.dimension_sizes[found - 1].get();
            if (operand_size != 0 && operand_size != c.counter.dimension_sizes[j - 1].get()) {
                ch_.set_line(diagnostic_line_);
                ch_.diagnostic_number(262, found);
            }
            if (j > 1) more(" ");
            const int position = (c.expanding ? c.odometer_width : 0) + found - operand_count;
            if (position >= 1 && position <= kDimensions) number(c.odometer[size_t(position - 1)] + 1);
            else loop_names(found, found);
        }
    }
    more(")");
}

void SumPhase::operand_subscripts() {
    const Call& c = call_;
    more(" (");
    if (c.operand_extra != 0) {
        if (section_ == kCrossFooting || c.level_mode != '0') more("%UCNO");
        else number(c.operand_extra);
        if (c.operand_dims > 0) more(" ");
    }
    loop_names(1, c.operand_dims);
    more(")");
}

void SumPhase::size_error_action(char option) {
    const Call& c = call_;
    if (option <= '1') {
        // The size error state of the counter's own report: an addition
        // UPON a DETAIL of another report runs in that report's procedures.
        more(c.file_handler == 0 ? " MOVE 0 TO " : " MOVE 11 TO ");
        const int16_t owner = c.counter.counter_report.get();
        if (owner > 0) {
            more("%U");
            number(owner);
        } else {
            more("%R");
        }
        more(c.file_handler == 0 ? "SZE" : "ERR");
    } else if (option == '2') {
        more(" STOP ");
        stored_text(c.sum_overflow_text);
    } else {
        more(" MOVE 1 TO %U");
        number(c.e);
        more("SOI");
        counter_subscripts();
    }
}

// A counter summed into another passes its size overflow on; written only
// after an addition of the same call.
void SumPhase::overflow_propagation() {
    Call& c = call_;
    if (c.statements == 0 || c.count || c.option <= '2' || c.counter.size_error_option <= '2') return;
    area_b("IF %U");
    number(c.operand_item ? c.operand.counter_number.get() : c.e);
    more("SOI");
    if (c.operand_dims > 0 || c.operand_extra != 0) operand_subscripts();
    more(" NOT = 0 MOVE 1 TO %U");
    number(c.e);
    more("SOI");
    counter_subscripts();
    more(".");
}

// The values of a listed operand, one statement each, the odometer counting
// the places over the dimensions that no open loop numbers.
void SumPhase::value_list(int16_t start) {
    Call& c = call_;
    const SumRecord current = c.operand_item ? c.operand : c.counter;
    c.odometer = {};
    c.width = int16_t(depth_ + 1);
    c.odometer_width = int16_t(c.width - current.dimension_count.get());
    if (c.odometer_width < 1 || c.odometer_width > kDimensions) {
        // The entry has more dimensions than the open loops can number.
        diagnostic(988);
        return;
    }
    c.expanding = true;
    int32_t skip = 0;
    if (c.odometer_width > 1 && depth_ > 0) {
        // The values are added in the first pass of the enclosing loops only.
        area_b("IF 1 < ");
        for (int16_t d = int16_t(c.width - 1), i = 0; d >= 1 && i < c.odometer_width - 1; --d, ++i) {
            if (i > 0) more(" OR ");
            loop_names(d, d);
        }
        skip = ++sum_labels().skip;
        more(" GO TO %U");
        number(skip);
        more("MSP.");
    }
    for (int16_t v = int16_t(start + 1); v > 0 && v <= values_.count(); ++v) {
        const PositionRecord value = values_.read(v);
        if (value.value.get() != 0) {
            c.text = value.value.get();
            c.kind = value.kind;
            one_statement();
        }
        for (int16_t p = c.odometer_width; p >= 1; --p) {
            const int dimension = p + current.dimension_count.get();
            // The counter's sizes: the listed entry's record has none for the
            // dimensions its values stand for.
            const int16_t size = dimension <= kDimensions ? c.counter.dimension_sizes[dimension - 1].get() : int16_t(0);
            if (++c.odometer[size_t(p - 1)] < size) break;
            c.odometer[size_t(p - 1)] = 0;
        }
        if (value.place == '3') break;
    }
    if (skip != 0) {
        area_a("%U");
        number(skip);
        more("MSP.");
    }
    c.expanding = false;
}

// Rolls a counter kept per control level (or the generated counters of an
// entry's SUM terms) from the level being produced into the level before it.
void SumPhase::roll_forward(int16_t item_no) {
    Call& c = call_;
    c = Call{};
    c.rolling = true;
    c.counter_report = trimmed(report_.report_name.view());
    c.file_handler = files_.read(report_.file_entry.get()).print_call_text.get();
    c.sum_overflow_text = report_.sum_overflow_literal.get();
    int16_t s = item_no;
    const bool own = sums_.read(item_no).content_kind == '3';
    if (!own)
        while (s > 1 && sums_.read(s).overflow_kind != '1') --s;
    for (int16_t first = s; s > 0 && s <= sums_.count(); ++s) {
        c.counter = sums_.read(s);
        if (s != first && c.counter.overflow_kind == '0') break;
        c.counter_no = s;
        c.e = c.counter.counter_number.get();
        const char option = c.counter.size_error_option;
        int32_t level_label = 0;
        if (option > '2') {
            level_label = ++sum_labels().level;
            area_b("IF %UCNO = 1 GO TO %UMC");
            number(level_label);
            more(".");
        } else {
            area_b("IF %UCNO > 1");
        }
        area_b(" SUBTRACT 1 FROM %UCNO GIVING %UTMP");
        area_b(" ADD ");
        c.level_mode = '1';
        counter_reference();
        more(" TO ");
        c.level_mode = '2';
        counter_reference();
        if (option != '0') {
            area_b(" ON SIZE ERROR");
            size_error_action(option);
        }
        more(".");
        if (option > '2') {
            area_b("IF %U");
            number(c.e);
            more("SOI");
            c.level_mode = '1';
            counter_subscripts();
            more(" NOT = 0 MOVE 1 TO %U");
            number(c.e);
            more("SOI");
            c.level_mode = '2';
            counter_subscripts();
            more(".");
            area_a("%UMC");
            number(level_label);
            more(".");
        }
        if (own) break;
    }
    c.rolling = false;
}

}  // namespace ybrw::layout
