// REPEATED groups: how many repetitions fit side by side and how many
// columns apart they lie (diagnostics 295, 242, 245, 296 for what had to be
// computed or was refused), the words that keep the waiting repetitions,
// the line widths they reach, and three captured texts: the procedure that
// prepares one repetition (one piece per group), the report's repeat data
// %RREB and its print-waiting paragraphs %RREP to %RREPX (one piece each per
// report).
#include <algorithm>

#include "precompiler/layout/page_fit.h"

namespace ybrw::layout {
namespace {
// The most 4-byte words the waiting area %RREDA may declare: the largest item
// the COBOL compiler takes (256 MiB).
constexpr int32_t kWaitingWordLimit = (256 << 20) / 4 - 1;
}  // namespace

// The count: what fits in the line when none was given, or when the given
// one does not fit (242). A count is never below 1, whatever the widths.
void FitPhase::settle_count(int32_t line_limit) {
    const int32_t step = group_.repeated_width.get();
    int32_t fits;
    if (step > 0) {
        fits = (line_limit - group_.end_column.get()) / step + 1;
    } else {
        // No step given: as many as fit with the group's own width apart.
        const int32_t width = std::max<int32_t>(1, group_.right_column.get() - group_.left_column.get());
        fits = (line_limit - group_.right_column.get()) / width + 1;
    }
    fits = std::clamp<int32_t>(fits, 1, INT16_MAX);
    if (step > 0 && group_.repeated_count.get() > fits) {
        ch_.diagnostic(242);
        group_.repeated_count.set(0);
    }
    if (group_.repeated_count.get() <= 0) {
        group_line();
        ch_.diagnostic_number(295, fits);
        group_.repeated_count.set(int16_t(fits));
        save_group();
    }
}

void FitPhase::repeated_group() {
    repeated_group_no_ = group_no_;
    const int16_t given_count = group_.repeated_count.get();
    const int16_t given_step = group_.repeated_width.get();
    const int32_t line_limit = report_.line_limit.get();
    group_line();
    settle_count(line_limit);
    const int32_t count = group_.repeated_count.get();

    if (group_.first_entry.get() > 0 && group_.first_entry.get() <= entries_.count()) {
        const EntryRecord first = entries_.read(group_.first_entry.get());
        if (first.multiple_page == '2') repeat_line_size_ = true;
        int64_t words = first.fixed_offset.get() / 4 + 3 * int64_t(group_.line_count.get()) + 3;
        if (group_.wrap_values != '0') {
            // A wrapped line goes on in as many parts as its text needs, each
            // holding at least one character of it: room for a part per
            // column of the widest line, so that no part is lost however the
            // words fall. A part ends at the wrap column (the group's end
            // column; the whole width when that is known only at run time)
            // and takes its head of two words and one more for code bytes.
            const int64_t width = std::max<int64_t>(
                {int64_t(report_.line_limit.get()), int64_t(report_.required_line_width.get()), 1});
            const int64_t part = std::clamp<int64_t>(group_.end_column.get(), 1, width);
            words = std::max<int64_t>(2 * words, int64_t(group_.line_count.get()) * width * ((part + 3) / 4 + 3) + 3);
        }
        words *= count;
        waiting_words_ = int32_t(std::min<int64_t>(std::max<int64_t>(waiting_words_, words), INT32_MAX));
    }
    if (waiting_words_ > kWaitingWordLimit) {
        group_line();
        ch_.diagnostic(298);
        waiting_words_ = kWaitingWordLimit;
    }

    const int32_t left = group_.left_column.get(), right = group_.right_column.get();
    if (given_step > 0) {
        if (group_.end_column.get() - left > given_step) {
            group_line();
            ch_.diagnostic(245);
        }
    } else {
        int32_t step = line_limit - right;
        const int32_t gaps = count - 1, width = right - left;
        if (gaps != 0) {
            step /= gaps;
            if (step < width) {
                group_line();
                ch_.diagnostic(242);
                step = width;
            }
        } else {
            step = width;
        }
        group_.repeated_width.set(int16_t(std::clamp<int32_t>(step, 0, INT16_MAX)));
        if (count > 1) {
            group_line();
            ch_.diagnostic_number(296, group_.repeated_width.get());
        }
        save_group();
    }
    repeat_count_ = int16_t(count);
    repeat_step_ = group_.repeated_width.get();
    const int32_t step = repeat_step_;

    if (left > 0 || group_.repeat_column_walk != '0') column_walk();
    if (line_limit > report_.widest_line.get()) report_.widest_line.set(int16_t(line_limit));
    if (file_no_ != 0 && widen_file_line(file_, report_.widest_line.get())) {
        files_.read(file_no_) = file_;
        files_.write_back();
    }

    const bool shared_values = report_.repeated_group_count.get() != 1;
    const bool run_time_limit = report_.line_limit_item.get() != 0;
    begin_text(tcb_.repeat_procedure_text);
    if (comments()) comment(">PROCESS REPEATED GROUP");
    if (given_count == 0 && run_time_limit) {
        line("COMPUTE %RREGM = 1 + ((%RLLM");
        more(" - ");
        number(right);
        more(")");
        more(" / ");
        number(step);
        more(")");
    } else if (shared_values) {
        line("MOVE ");
        number(count);
        more(" TO %RREGM");
    }
    if (given_step < 0 && run_time_limit) {
        line("COMPUTE %RRECW = (%RLLM");
        more(" - ");
        number(right);
        more(")");
        if (count - 1 > 1) {
            more(" / ");
            number(count - 1);
        }
    } else if (shared_values) {
        line("MOVE ");
        number(step);
        more(" TO %RRECW");
    }
    if (shared_values) {
        line("MOVE ");
        number(left);
        more(" TO %RREMG");
        line("MOVE ");
        number(group_.first_line_kind - '0');
        more(" TO %RRESC");
    }
    line("MOVE 5 TO %RREDI");
    line("IF %RLSZ < 0 MOVE 8 TO %RREDI.");
    line("IF REPEATED-COUNTER IN %RREB NOT = 0");
    line(" MOVE %RLSV TO %RLCT");
    if (report_.page_limit.get() == 0) {
        more(" ELSE");
        line("MOVE %RLCT TO %RLSV.");
        line("ADD 1 TO REPEATED-COUNTER IN %RREB.");
    } else {
        line(" MOVE %RRESF TO %RFLP");
        line(" IF %RFLP = 0 GO TO %U");
        number(group_no_);
        more("LR.");
        line("MOVE %RLCT TO %RLSV.");
        line("IF %RFLP = 0");
        line(" MOVE %RLCT TO %RLSV.");
        line("MOVE %RFLP TO %RRESF.");
        label("%U");
        number(group_no_);
        more("LR.");
        line("ADD 1 TO REPEATED-COUNTER IN %RREB.");
    }
    end_text(tcb_.repeat_procedure_text);
}

// The columns the repetitions reach: lines whose fields are counted at run
// time widen the line buffer and the report to the last repetition's end.
void FitPhase::column_walk() {
    const int32_t step = repeat_step_, count = repeat_count_;
    const bool by_siblings = group_.left_column.get() == 0 || group_.wrap_values != '0';
    int walked = 0;
    for (int16_t n = group_.first_entry.get(); n > 0 && n <= entries_.count() && walked++ < entries_.count();) {
        const EntryRecord e = entries_.read(n);
        int16_t next = e.next_level.get() > 1 ? e.next_entry.get() : int16_t(0);
        const int16_t l = e.line_entry.get();
        if (l > 0 && l <= lines_.count()) {
            const LineRecord line_record = lines_.read(l);
            if (line_record.highest_column.get() != 0) {
                if (line_record.counted_fields != '0') {
                    const int32_t width = line_record.line_data_width.get();
                    const int32_t reach = std::min<int32_t>(
                        (width - line_record.highest_column.get() + step) * (count - 1) + width, INT16_MAX);
                    if (reach > tcb_.line_buffer_width.get()) tcb_.line_buffer_width.set(int16_t(reach));
                    if (reach > report_.widest_line.get()) report_.widest_line.set(int16_t(reach));
                }
                if (by_siblings) next = e.next_sibling.get();
            }
        }
        n = next;
    }
}

void FitPhase::repeat_data() {
    if (report_.repeated_group_count.get() == 1 && group_no_ != repeated_group_no_ && repeated_group_no_ != 0) {
        group_no_ = repeated_group_no_;
        group_ = groups_.read(group_no_);
    }
    const bool single = report_.repeated_group_count.get() == 1;
    auto only_one = [&](int32_t v) { return single ? v : 0; };
    begin_text(tcb_.repeat_data_text);
    line(" 03  %RREB.");
    ch_.set_line_from_record(report_.rd_line.bytes);
    ch_.call(ybstm::kBeginLine);
    int32_t transfer = 0;
    if (file_.print_mode != '0') transfer = 1;
    if (file_.print_call_text.get() != 0) transfer = 2;
    struct Item {
        const char* name;
        const char* picture;
        int32_t value;
    };
    const Item items[] = {
        {"%RRELB%P 9", "(9) %C", waiting_words()},
        {"%RREUS%P 9", "(9) %C", 0},
        {"%RREWK%P 9", "(9) %C", 0},
        {"%RREGM%P 9", "(4) %C", only_one(repeat_count_)},
        {"REPEATED-COUNTER%P 9", "(4) %C", 0},
        {"%RRECW%P 9", "(4) %C", only_one(repeat_step_)},
        {"%RREDI%P 9", "", 5},
        {"%RREFT%P 9", "", transfer},
        {"%RRESF%P 9", "", 0},
        {"%RRESC%P 9", "", only_one(group_.first_line_kind - '0')},
        {"%RREMG%P 9", "(4) %C", only_one(group_.left_column.get())},
    };
    for (const Item& item : items) {
        line("   05  ");
        more(item.name);
        more(item.picture);
        more(" VALUE ");
        number(item.value);
        more(".");
    }
    line("   05  %RREDA.");
    line("    06  FILLER%P X(4) OCCURS ");
    number(waiting_words());
    more(".");
    end_text(tcb_.repeat_data_text);
}

void FitPhase::print_waiting() {
    begin_text(tcb_.repeat_print_text);
    if (comments()) comment(">PRINT WAITING REPEATED GROUPS");
    label("%RREP.");
    line("MOVE 2 TO %RREDI.");
    label("%RREPA.");
    line("%A %K%XRELA%K USING ");
    more("%RRCR %RREB");
    more(" %UCLD");
    tcb_.support_routine_used = '1';
    const bool own_record = file_.print_mode != '0';
    if (own_record) {
        if (repeat_line_size_) {
            line("PERFORM %RM THRU %RMX");
            report_.procedure_m_switch = '1';
        }
        if (report_.report_mode != '0') line("MOVE %RLSZ TO %UBYC");
        line("MOVE %UCRC TO %U");
        number(file_no_);
        const bool record_item = file_.code_width.get() == 0 && common_.run_options.bytes[runopt::kReportFlag] != '0' &&
                                 file_.print_mode != '5';
        more(record_item ? "REC" : "DAT");
        line("MOVE -1 TO %RLSZ");
        line("PERFORM %RL THRU %RLX");
    } else {
        if (file_.print_call_text.get() == 0) {
            line("%A %K%XWPRT%K USING ");
            ch_.append_word(report_.report_name.view());
        } else {
            // The handler call is a statement of its own after the merge.
            line("");
            stored_part(file_.print_call_text.get());
            ch_.append_word(file_.file_name.view());
            more(" %RRCA");
        }
        more(" %UCLD");
    }
    line("IF   %RREDI NOT = 0 ");
    more("GO TO %RREPA.");
    line("MOVE SPACES TO %UCRC.");
    line("MOVE 0 TO REPEATED-COUNTER IN %RREB.");
    label("%RREPX.");
    if (state_switch(FitStateBytes::kExitStatement)) line("EXIT.");
    end_text(tcb_.repeat_print_text);
}

}  // namespace ybrw::layout
