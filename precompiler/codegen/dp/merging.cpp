// Two table steps of the report data phase: line merging (consecutive
// one-line-apart print lines of a group, and the copies of a repeated line,
// printed by one record) and the GLOBAL entries of the file assignment table
// (GLOBAL reports, their named DETAIL groups, and the link of a named group
// to a USE GLOBAL procedure of the same name).
#include <cstring>

#include "precompiler/codegen/dp/report_data.h"

namespace ybrw::data {

namespace {

constexpr int16_t kGlobalReport = 2;
constexpr int16_t kUseGlobalProcedure = 1;
constexpr int16_t kGlobalDetailBase = 4;

}  // namespace

// The next line start of a group's entry walk from `cursor` (0 = none):
// entries without a line are passed over; a line entry moves the cursor to
// its next sibling. `mergeable` tells whether the line may be merged.
int16_t DataPhase::next_line_start(int16_t& cursor, bool& mergeable) {
    for (int guard = 0; cursor > 0 && cursor <= entries_.count() && guard <= entries_.count(); ++guard) {
        int16_t number = cursor;
        EntryRecord e = entries_.read(number);
        if (e.line_entry.get() == 0) {
            cursor = e.next_entry.get();
            continue;
        }
        cursor = e.next_sibling.get();
        LineRecord& line = lines_.read(e.line_entry.get());
        int16_t file = line.line_file.get();
        if (file > 0 && file <= files_.count() && file != files_.current()) files_.read(file);
        const ReportFileRecord& f = files_.rec();
        mergeable = e.condition_kind == '0' && f.print_mode != '0' && f.code_width.get() <= 0 &&
                    line.wrap_step.get() == 0 && !(e.repetition_entry.get() != 0 && line.repeat_by_occurrence == '0') &&
                    line.line_record_flag == '0' && line.highest_column.get() != 0 && line.line_counter_flag == '0' &&
                    !(line.region_kind != '0' && reports_.rec().report_mode != '0') && line.run_time_flag == '0' &&
                    !(line.direct_print != '0' && tcb_.dialect_level2 < '3');
        if (mergeable && line.repeat_by_occurrence != '0') {
            int16_t count = line.value_count.get();
            if (count == 0 && e.repetition_entry.get() > 0 && e.repetition_entry.get() <= repetitions_.count())
                count = repetitions_.read(e.repetition_entry.get()).occurs_maximum.get();
            lines_.read(e.line_entry.get());
            int width = count * (line.line_data_width.get() + 2) - 2;
            line.line_data_width.set(static_cast<int16_t>(width));
            line.merge_state = '4';
            line.direct_print = '0';
            lines_.write_back();
            widen_file_line(static_cast<int16_t>(width));
            mergeable = false;
        }
        return number;
    }
    return 0;
}

void DataPhase::widen_file_line(int16_t width) {
    if (files_.current() == 0) return;
    if (ybrw::widen_file_line(files_.read(files_.current()), width)) files_.write_back();
}

void DataPhase::set_merge_state(int16_t entry, char state, int16_t width) {
    LineRecord& line = lines_.read(entries_.read(entry).line_entry.get());
    if (width != 0) line.line_data_width.set(width);
    line.merge_state = state;
    line.direct_print = '0';
    lines_.write_back();
    if (width != 0) widen_file_line(width);
}

void DataPhase::merge_lines() {
    for (int16_t g = 1; g <= groups_.count(); ++g) {
        GroupRecord group = groups_.read(g);
        if (group.repeated_width.get() != 0 || group.line_count.get() == 0 || group.inner_page_advance != '0') continue;
        int16_t cursor = group.first_entry.get();
        bool mergeable = false;
        int16_t start = next_line_start(cursor, mergeable);
        while (start != 0) {
            if (!mergeable || lines_.read(entries_.read(start).line_entry.get()).repetition_fit != '0') {
                start = next_line_start(cursor, mergeable);
                continue;
            }
            EntryRecord first = entries_.read(start);
            int total = lines_.read(first.line_entry.get()).line_data_width.get();
            int16_t last = 0, next = 0;
            bool next_mergeable = false;
            for (;;) {
                next = next_line_start(cursor, next_mergeable);
                if (next == 0 || !next_mergeable) break;
                EntryRecord e = entries_.read(next);
                const LineRecord& line = lines_.read(e.line_entry.get());
                if (e.level.get() != first.level.get() || e.parent_entry.get() != first.parent_entry.get() ||
                    line.line_kind != '1')
                    break;
                int add = line.line_data_width.get() + 1 + (line.line_value.get() > 1 ? 1 : 0);
                if (total + add > tcb_.maximum_record_length.get()) break;
                total += add;
                bool ends_set = line.repetition_fit != '0';
                set_merge_state(next, '2', 0);
                last = next;
                if (ends_set) {
                    next = next_line_start(cursor, next_mergeable);
                    break;
                }
            }
            if (last != 0) {
                set_merge_state(start, '1', static_cast<int16_t>(total));
                set_merge_state(last, '3', 0);
            }
            start = next;
            mergeable = next_mergeable;
        }
    }
}

void DataPhase::append_assignment(const std::string& name, char break_copy, int16_t kind) {
    AssignmentRecord& a = assignments_.rec();
    std::memset(&a, 0, sizeof a);
    a.name.set(name.substr(0, kReportNameLength));
    a.break_copy = break_copy;
    a.global_kind.set(kind);
    a.program_level.set(opt_.nesting_level);
    a.target.set(report_number_);
    assignments_.append();
}

void DataPhase::register_global_report() {
    append_assignment(std::string(report_.report_name.view()), report_.control_break_test != '0' ? '1' : '0',
                      kGlobalReport);
    ReportRecord& r = reports_.read(report_number_);
    r.global.set(assignments_.count());
    reports_.write_back();
    report_ = r;
}

void DataPhase::register_global_group(const GroupRecord& group) {
    std::string name = ch_.fetch_at(group.group_name.get());
    append_assignment(name, '0', static_cast<int16_t>(kGlobalDetailBase + group.control_level.get()));
}

void DataPhase::link_use_global(int16_t group_number) {
    GroupRecord& group = groups_.read(group_number);
    if (group.group_name.get() == 0) return;
    std::string name = ch_.fetch_at(group.group_name.get()).substr(0, kReportNameLength);
    for (int16_t n = assignments_.count(); n >= 1; --n) {
        const AssignmentRecord& a = assignments_.read(n);
        if (a.global_kind.get() != kUseGlobalProcedure || a.name.trimmed() != name) continue;
        GroupRecord& g = groups_.read(group_number);
        g.use_procedure_switch = '2';
        int32_t handle = g.use_procedure_name.get();
        handle = (handle & ~0xFFFF) | n;
        g.use_procedure_name.set(handle);
        groups_.write_back();
        return;
    }
}

}  // namespace ybrw::data
