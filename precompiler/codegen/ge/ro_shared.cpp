// Pieces the group procedures share: the positioning call %RM, the NEXT GROUP
// handling at the end of a group, and the group indicator statements (set
// after the group printed, reset at a control break, also for a control
// footing that serves several controls).
#include <cstdlib>

#include "precompiler/codegen/ge/ro.h"

namespace ybrw::codegen::ro {

// PERFORM %RM THRU %RMX; the report then needs the general positioning
// procedure, so its entry is written back at the end of the report.
void ReportProcedures::positioning_call() {
    ch.area_b("PERFORM %RM THRU %RMX");
    report().procedure_m_switch = '1';
    report_changed = true;
}

// A control footing that serves several controls runs once per control
// broken, %UCNO naming which: each run skips its NEXT GROUP when the break
// is of a higher level than the control it runs for.
bool ReportProcedures::skip_next_group_of_lower_footings() {
    const int16_t base = report().controls_before.get();
    const int16_t total = report().control_levels.get();
    bool written = false;
    for (int k = 2; k <= total; ++k) {
        const ControlRecord& c = controls.read(int16_t(base + k));
        if (c.cf_group.get() != group_number()) continue;
        ch.area_b("IF %UCNO = ");
        ch.emit_number(c.multiple_cf_place.get());
        ch.more(" AND %RCBK < ");
        ch.emit_number(k);
        ch.more(" GO TO %LW.");
        written = true;
    }
    return written;
}

void ReportProcedures::next_group_handling() {
    GroupRecord& gr = group();
    ReportRecord& rr = report();
    const int n = gr.control_level.get();
    const int32_t v = gr.next_group_value.get();
    const char kind = gr.next_group_kind;
    const bool device5 = file().print_mode == '5';
    bool paragraph_w = false;
    int32_t t = 0;
    bool move_target = true;
    if (n != 0) {
        if (gr.group_type.get() == 3 && gr.cf_controls.get() != 0) {
            paragraph_w = skip_next_group_of_lower_footings();
        } else if (gr.group_type.get() == 3 && n != 1) {
            ch.area_b("IF %RCBK < ");
            ch.emit_number(n);
            ch.more(" GO TO %LW.");
            paragraph_w = true;
        }
        if (kind == '4') {
            t = rr.variable_last_detail == '0' ? rr.footing.get() : rr.page_limit.get();
        } else if (kind == '2' || kind == '3') {
            ch.area_b("IF %RLCT NOT < ");
            ch.emit_number(v);
            ch.area_b(" MOVE ");
            ch.emit_number(gr.group_limit.get());
            ch.more(" TO %RLCT");
            if (device5) positioning_call();
            ch.more(" MOVE ");
            ch.emit_number(v);
            ch.more(" TO %RSNG ELSE");
            t = v;
        } else {
            advance_by(v);
            if (device5) positioning_output();
            move_target = false;
        }
    } else if (kind == '4') {
        t = rr.page_limit.get();
    } else {
        const int32_t own_end = gr.fixed_end.get() + gr.variable_lines.get();
        const int32_t e = kind == '1' ? v + own_end : v;
        const int16_t type = gr.group_type.get();
        if (rr.page_limit.get() != 0 &&
            ((type == 6 && rr.first_detail_given != '0' && e >= rr.first_detail.get()) ||
             (type == 5 && e > rr.page_limit.get())))
            ch.diagnostic_at(113, uint32_t(gr.group_line.get()));
        if (kind == '1') {
            advance_by(v);
            move_target = false;
        } else {
            if (v <= own_end) ch.diagnostic_at(112, uint32_t(gr.group_line.get()));
            t = v;
        }
    }
    if (move_target) {
        ch.area_b("MOVE ");
        ch.emit_number(t);
        ch.more(" TO %RLCT");
        if (device5)
            positioning_output();
        else
            ch.more(".");
    }
    if (paragraph_w) ch.area_a("%LW.");
}

// MOVE 1 TO the indicator of every indicated entry of the group: the group
// has printed them.
void ReportProcedures::indicator_setting() {
    const int16_t kept = entry_number();
    bool written = false;
    int16_t next = group().first_entry.get();
    for (int guard = 0; next != 0 && guard < entries.count(); ++guard) {
        EntryRecord& e = entries.read(next);
        if (e.entry_code_switch == '0') {
            next = e.next_sibling.get();
        } else {
            if (e.condition_kind == '3' && e.occurrence_copy != '2') {
                if (!written) ch.area_b("MOVE 1 TO");
                written = true;
                ch.more(" %U");
                ch.emit_number(entry_number());
                ch.more("GII");
            }
            next = e.next_entry.get();
        }
        if (e.next_level.get() <= 1) break;
    }
    if (written)
        ch.more(".");
    else
        ch.diagnostic_at(985, uint32_t(group().group_line.get()));
    if (kept != 0) entries.read(kept);
}

// A GROUP INDICATE entry inside a repetition is shown at its first
// occurrence only: its indicator is set as soon as it has been presented.
// The places of a COLUMN list are copies of one entry sharing the first
// copy's indicator, set once the last place of the set is presented.
void ReportProcedures::occurrence_indicator_setting(char occurrence_copy, int16_t entry) {
    if (occurrence_copy != '0') {
        if (g.copy_number < g.copy_set_size) return;
        entry = g.copy_first;
    }
    ch.area_b("MOVE 1 TO %U");
    ch.emit_number(entry);
    ch.more("GII.");
}

// The indicators the break of control `control` (1 = the highest) resets.
void ReportProcedures::indicator_reset(int control) {
    ReportRecord& rr = report();
    if (rr.after_mark == '1') {
        if (control == rr.control_levels.get()) {
            ch.area_b(std::string("MOVE ") + zero_bytes(state) + " TO");
            ch.area_b(" %RGIS");
            ch.more(".");
        }
        return;
    }
    const int16_t control_entry = int16_t(rr.controls_before.get() + control);
    if (controls.current() != control_entry) controls.read(control_entry);
    const int16_t wanted = controls.rec().after_conditions.get();
    if (wanted <= 0) return;
    ch.area_b("MOVE 0 TO");
    const int16_t kept_group = group_number();
    const int16_t kept_entry = entry_number();
    int found = 0;
    int16_t next_group = rr.first_group.get();
    for (int gg = 0; next_group != 0 && found < wanted && gg < groups.count(); ++gg) {
        GroupRecord& gr = groups.read(next_group);
        next_group = gr.next_group.get();
        int16_t next = gr.first_entry.get();
        for (int guard = 0; next != 0 && found < wanted && guard < entries.count(); ++guard) {
            EntryRecord& e = entries.read(next);
            if (e.condition_kind == '3' && e.occurrence_copy != '2' && e.condition.get() % 1000 == control) {
                ch.more(" %U");
                ch.emit_number(entry_number());
                ch.more("GII");
                ++found;
            }
            if (e.next_level.get() <= 1) break;
            next = e.next_entry.get();
        }
    }
    if (groups.current() != kept_group) groups.read(kept_group);
    if (kept_entry != 0 && entries.current() != kept_entry) entries.read(kept_entry);
    ch.more(".");
}

// A control footing that serves several controls resets, per control whose
// footing it is, the indicators of that control when %UCNO names it.
void ReportProcedures::multiple_footing_code() {
    const int16_t base = report().controls_before.get();
    const int16_t total = report().control_levels.get();
    for (int k = 1; k <= total; ++k) {
        ControlRecord& c = controls.read(int16_t(base + k));
        if (c.cf_group.get() != group_number() || c.after_conditions.get() == 0) continue;
        ch.area_b("IF %UCNO = ");
        ch.emit_number(c.multiple_cf_place.get());
        indicator_reset(k);
    }
}

}  // namespace ybrw::codegen::ro
