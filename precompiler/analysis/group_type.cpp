// The TYPE clause of a report group: the group type, and for a CONTROL
// HEADING or CONTROL FOOTING the control (or controls) it belongs to, linked
// in the report control table, with the group's control level.
#include <cstring>

#include "precompiler/analysis/report_analysis.h"

namespace ybrw::analysis {
namespace {

constexpr int kControlHeading = 2;
constexpr int kControlFooting = 3;
// Compared with code_ after classify(), unlike the two constants above, which are values of the
// group type.
constexpr int kPageWord = 37;
constexpr int kReportWord = 41;

}  // namespace

// The keyword TYPE may be left out: group_type_ is then already set on entry, and that value is
// used without reading another word. Otherwise an optional IS is passed and the next word must
// classify as a group type. The type goes to entry_ at once, but to the group record only at the
// end, so an early return leaves the record's type and level untouched.
ClauseExit ReportAnalysis::type_clause() {
    uint32_t clause_line = ch_->line();
    if (entry_.group_type != 0) duplicate(entry_.clause_word);
    int type = group_type_;
    if (type != 0) {
        ch_->set_line(clause_line);
        extension_check("OMISSION OF TYPE KEYWORD", false);
    } else {
        if (dialect_refusal_) dialect_check("TYPE");
        ch_->look();
        if (ch_->is("IS")) ch_->take(1);
        classify();
        if (code_ != code::kGroupType || group_type_ == 0) {
            ch_->diagnostic(43);
            entry_.group_type = 0;
            return ClauseExit::Classify;
        }
        consume();
        type = group_type_;
    }
    entry_.group_type = type;
    // Stays 0 for a type that belongs to no control.
    int level = 0;
    bool page = false;
    if (type == kControlHeading || type == kControlFooting) {
        // Controls are numbered through the whole table, so the number of those before this report
        // turns a table index into a level: with 4 before, control 6 has level 2.
        int before = report().controls_before.get();
        // Cleared so that the test after control_numbering() sees only a state set during this
        // clause.
        common_->layout_state = '0';
        ch_->look();
        if (ch_->is("FOR") || ch_->is("ON")) {
            ch_->set_line(clause_line);
            extension_check("FOR/ON AFTER CONTROL", true);
            ch_->skip();
        }
        classify();
        int control = 0;
        bool named = true;
        bool no_name = false;
        if (code_ == kPageWord) {
            if (no_page()) ch_->diagnostic(239);
            else page = true;
            consume();
            ch_->look();
            if (ch_->is("OR")) {
                ch_->take(1);
                classify();
            } else {
                // PAGE without OR names no control, so the group is linked to the report's first
                // one, which gives level 1.
                control = before + 1;
                named = false;
            }
        }
        if (named) {
            if (code_ == code::kUserWord || code_ == kReportWord) {
                control = resolve_control_reference();
                if (control == 0) {
                    ch_->diagnostic(49);
                    return ClauseExit::Classify;
                }
            } else {
                // Without a name the last control in the table is taken; for a footing the loop
                // below goes on upwards from it.
                control = tcb_->controls.header.count.get();
                if ((multiple_controls_ && type == kControlHeading) || page) {
                    ch_->diagnostic(235);
                } else {
                    if (multiple_controls_) {
                        if (token_ == "ALL") consume();
                        else ch_->diagnostic(288);
                    }
                    ch_->set_line(clause_line);
                    extension_check("TYPE CH/CF ALONE", false);
                }
                common_->layout_state = '0';
                no_name = true;
            }
        }
        assign_control(control, type);
        int further = 0;
        if (no_name && type == kControlFooting) {
            // CF without a name (or ALL): the footing of every control of the
            // report, FINAL only when the CONTROL clause named it.
            int final_marker = final_named_ ? 0 : 1;
            for (int c = control - 1; c > before + final_marker; --c) {
                assign_control(c, type);
                control = c;
                ++further;
            }
        } else if (type == kControlFooting) {
            classify();
            while (code_ == code::kUserWord || code_ == kReportWord) {
                int c = resolve_control_reference();
                if (c == 0) {
                    ch_->diagnostic(49);
                    break;
                }
                ++further;
                // The last control linked decides the level computed below.
                control = c;
                assign_control(c, type);
                classify();
            }
        }
        if (further != 0) {
            // The first control is not in further, hence the 1 added.
            group().cf_controls.set(static_cast<int16_t>(further + 1));
            control_numbering();
            extension_check("MULTIPLE CF", false);
            tcb_->control_number_flag = '1';
            if (common_->layout_state != '0') {
                entry_.group_type = 0;
                return ClauseExit::Classify;
            }
        }
        ch_->look();
        if (ch_->is("OR")) {
            ch_->skip();
            if (!ch_->is("PAGE") || page) {
                ch_->diagnostic(43);
                entry_.group_type = 0;
                return ClauseExit::Classify;
            }
            ch_->take(1);
            if (no_page()) ch_->diagnostic(239);
            else page = true;
        }
        level = control - before;
    }
    if (page) {
        if (type == kControlHeading) {
            extension_check("PAGE PHRASE", false);
            tcb_->break_line_flag = '1';
            report().ch_page = '1';
            // Keeps the smallest level among the PAGE headings, 0 meaning none yet: 3 followed by
            // 2 leaves 2. The comparison needs the positive level, so it comes before the
            // negation.
            int lowest = report().page_control_level.get();
            if (lowest == 0 || lowest > level) report().page_control_level.set(static_cast<int16_t>(level));
            // A negative level in the group record marks a heading with the PAGE phrase: level 2
            // is stored as -2.
            level = -level;
        } else {
            ch_->diagnostic(346);
        }
    }
    if (entry().level.get() == 1) {
        group().group_type.set(static_cast<int16_t>(type));
        group().control_level.set(static_cast<int16_t>(level));
    } else {
        diagnostic_with(45, "TYPE");
    }
    return ClauseExit::Classify;
}

// The group in hand becomes the control's heading or footing (50 when the
// control has one already: it keeps its first).
bool ReportAnalysis::assign_control(int control, int type) {
    ControlTable& controls = tcb_->controls;
    controls.header.current.set(static_cast<int16_t>(control));
    table(controls, ybtab::kRead);
    // The link refers into the table's record buffer, so the row must be read first and written
    // back after the change.
    qv::I16& link = type == kControlHeading ? controls.record.ch_group : controls.record.cf_group;
    if (link.get() != 0) {
        ch_->diagnostic(50);
        return false;
    }
    link.set(group_.group_number);
    // Counts links, not groups: one footing linked to three controls adds 3.
    qv::I16& count = type == kControlHeading ? report().ch_groups : report().cf_groups;
    count.set(static_cast<int16_t>(count.get() + 1));
    table(controls, ybtab::kWriteBack);
    return true;
}

}  // namespace ybrw::analysis
