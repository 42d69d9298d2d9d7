// The checks of a report group at its 01 entry (TYPE against the PAGE clause
// and the groups already seen, the report flags each type sets, REPEATED,
// NEXT GROUP), the split of an 01 entry that carries a LINE, and the checks
// of GROUP INDICATE digits and ROUNDED on single entries.
#include <cstring>

#include "precompiler/layout/layout.h"

namespace ybrw::layout {

// Runs once the 01 entry of a group has been read. The order matters: the split comes before the
// type checks, and the type is settled in the switch before REPEATED, NEXT GROUP and page advance
// are judged, since those depend on the final type.
void Phase::group_entry_checks(EntryRecord& e, int16_t entry_no) {
    if (tracing_groups()) {
        std::string name = e.data_name.get() != 0 ? ch.fetch_at(e.data_name.get()) : "(NONAME)";
        name.resize(32, ' ');
        console_line("RL:GROUP " + name);
    }
    // A next level of 0 or 1 means that no subordinate entry follows the 01.
    const bool alone = e.next_level.get() <= 1;
    if (alone && flagging_above('3')) ch.diagnostic(193, "GROUP 01-LEVEL ONLY");
    if (group.next_group_kind == '4' && alone && e.line_entry.get() == 0 && group.group_type.get() < kCF)
        new_empty_line(e);
    if (e.line_entry.get() != 0) split_first_entry(e, entry_no);
    group.group_line = e.entry_line;

    // A group without TYPE is diagnosed and carried on as a detail, so the switch below still
    // counts it.
    if (group.group_type.get() == 0) {
        ch.diagnostic(52);
        group.group_type.set(kDE);
    }
    // The diagnostic must come first, because it names the type that is then replaced by kDE.
    auto duplicate = [&] {
        ch.diagnostic(44, group_type_code(group.group_type.get()));
        group.group_type.set(kDE);
    };
    // Page groups need a page limit; without one the group becomes a detail and the page heading
    // and footing flags stay untouched, so a later group of that type is not taken for a
    // duplicate.
    auto page_test = [&] {
        if (report.page_limit.get() == 0) {
            ch.diagnostic(47, group_type_code(group.group_type.get()));
            group.group_type.set(kDE);
        } else if (group.group_type.get() == kPH) {
            report.page_heading_kind = '1';
        } else {
            report.page_footing_switch = '1';
            if (report.code_identifier != '0') report.code_identifier = tcb.code_move_flag = '2';
        }
    };
    switch (group.group_type.get()) {
    case kDE:
        report.detail_group_count.set(int16_t(report.detail_group_count.get() + 1));
        // For a detail, control_level holds its ordinal in the report: the first gets 1, the
        // second 2.
        group.control_level.set(report.detail_group_count.get());
        break;
    case kCH:
        if (group.control_level.get() < 0 && (e.condition_kind != '0' || e.data_name.get() != 0)) report.ch_page = '2';
        [[fallthrough]];
    case kCF:
        // Only '0' is raised, so a value set elsewhere survives.
        if (report.control_break_test == '0') report.control_break_test = '1';
        break;
    case kPH:
        if (report.page_heading_kind != '0')
            duplicate();
        else
            page_test();
        break;
    case kRH:
        if (report.report_heading_kind == '0')
            report.report_heading_kind = '1';
        else
            duplicate();
        break;
    case kRF:
        // '2' records a report footing in a report without a page limit, '1' one with it.
        if (report.report_footing_kind == '0')
            report.report_footing_kind = report.page_limit.get() == 0 ? '2' : '1';
        else
            duplicate();
        break;
    default:
        if (group.group_type.get() >= kSH) break;  // the generated style groups
        if (report.page_footing_switch != '0')
            duplicate();
        else
            page_test();
        break;
    }
    // Read again here because duplicate or page_test may have turned the group into a detail. A
    // second report heading therefore does not overwrite rh_line.
    const int type = group.group_type.get();
    if (type == kRH) rc.rh_line = e.entry_line.get();
    if (type == kRF) rc.rf_line = e.entry_line.get();
    if (group.next_group_kind != '0' && (type == kPH || type == kRF)) {
        ch.diagnostic(115);
        group.next_group_kind = '0';
    }
    if (group.repeated_width.get() != 0) {
        if (type > kCF) {
            ch.diagnostic(243);
            group.repeated_width.set(0);
            group.repeated_count.set(0);
        } else {
            if (report.page_limit.get() != 0) report.first_line_flag = '1';
            tcb.page_fit_phase_flag = report.page_fit_needed = tcb.repeat_request_flag = '1';
            // The shared buffer only grows: with a width of 132, a limit of 160 raises it to 160,
            // while a limit of 80 leaves it alone.
            if (report.line_limit.get() > tcb.line_buffer_width.get())
                tcb.line_buffer_width.set(report.line_limit.get());
        }
    }
    if (report.allow_source_sum_corr != '0' && type == kDE) {
        // Two records are appended: one with the group number, then a cleared one whose position
        // is kept. The second clear keeps the group number out of it.
        operand_lists.clear_record();
        operand_lists.rec().value.set(group_no);
        operand_lists.append();
        operand_lists.clear_record();
        gw.operand_list_position = operand_lists.append();
    }
    if (e.multiple_page == '0' && type < kPH) {
        e.multiple_page = '1';
        gw.advance_switch = true;
    } else if (e.multiple_page == '2') {
        group.inner_page_advance = '2';
    }
}

void Phase::split_first_entry(EntryRecord& e, int16_t entry_no) {
    // The 01 entry keeps its name, style and a simple presence condition; a
    // new subordinate entry takes the LINE, the content, the repetition and
    // a multiple-choice condition.
    EntryRecord s = e;
    s.level.set(2);
    s.data_name.set(0);
    s.style_entry.set(0);
    // Kinds up to '6' stay on the 01 and kinds above move down; the test on e below is the exact
    // complement, so just one of the two entries keeps the condition.
    if (s.condition_kind <= '6') {
        s.condition.set(0);
        s.condition_kind = '0';
    }
    split_off(e, entry_no, s);
    e.line_entry.set(0);
    e.repetition_entry.set(0);
    if (e.condition_kind > '6') {
        e.condition.set(0);
        e.condition_kind = '0';
    }
    ew.has_repetition = false;
    entries.read(entry_no) = e;
    entries.write_back();
}

void Phase::clear_content_switches(EntryRecord& e) {
    // Fills 27 bytes with the character '0', not binary zero, running on from content_kind into
    // the members after it. Reordering or adding members there changes what is cleared.
    std::memset(&e.content_kind, '0', 27);
}

void Phase::group_indicate_check(EntryRecord& e) {
    int32_t v = e.condition.get();
    // Strips offsets of 100000, 10000 and 1000 to reach the ordinal: 111002 gives w = 11002 and
    // then u = 2. In a control group, 2 passes at level 2 or -2 but draws 249 at level 1.
    int32_t w = v >= 100000 ? v - 100000 : v;
    const int type = group.group_type.get();
    bool flag_line = true;
    if (type != kDE) {
        // Types beyond kPF lose the condition altogether and return before any report or group
        // flag is set.
        if (type > kPF) {
            ch.set_line_from_record(e.entry_line.bytes);
            ch.diagnostic(236);
            e.condition_kind = '0';
            e.condition.set(0);
            return;
        }
        int32_t u = w >= 10000 ? w - 10000 : w;
        if (u >= 1000) u -= 1000;
        if (type == kCH || type == kCF) {
            int32_t ordinal = group.control_level.get();
            if (u > (ordinal < 0 ? -ordinal : ordinal)) ch.diagnostic(249);
        } else {
            if (w != u) {
                ch.diagnostic(343);
                // Drops the two lower offsets but keeps the 100000: 111002 becomes 100002.
                e.condition.set(v - w + u);
            }
            flag_line = false;
        }
    }
    if (flag_line && w >= 10000) report.first_line_flag = '1';
    // after_mark never falls back: '2' overrides, and '1' is set only over '0'.
    if (e.after_marker > '2')
        report.after_mark = '2';
    else if (report.after_mark == '0')
        report.after_mark = '1';
    group.group_indicate_flag = '1';
}

void Phase::rounded_check(EntryRecord& e) {
    char kind = e.content_kind;
    bool printable_kind = kind == '3' || kind == '5' || kind == '6' || kind == '7' || kind == '8';
    char line_kind = '0';
    // The range test keeps the read within the line table; otherwise line_kind stays '0', as for
    // an entry with no line.
    if (e.line_entry.get() > 0 && e.line_entry.get() <= lines.count()) line_kind = lines.read(e.line_entry.get()).line_kind;
    // ROUNDED stays only if the content kind and value form allow it and the entry has a column, a
    // line kind other than '0', or no name. A named entry with neither column nor such a line
    // loses it.
    if (printable_kind && e.value_form != '0' && (e.column.get() != 0 || line_kind != '0' || e.data_name.get() == 0))
        return;
    ch.set_line_from_record(e.entry_line.bytes);
    ch.diagnostic(256);
    e.rounded = '0';
}

}  // namespace ybrw::layout
