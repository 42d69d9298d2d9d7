// The control-break test of a report: the paragraphs %RTCB to %RTCBX that
// each DETAIL procedure performs. They find the most major control whose
// value changed (FINAL is break level 1), produce the control footings from
// the most minor control up to it with the old values in the controls, reset
// the counters reset on those controls, and produce the control headings
// from that level down.
//
// Three forms: form 0 copies and compares the controls in generated
// statements, form 1 hands them to the run-time routines CTCP, CTUS and CTRS,
// form 2 copies them with CTMV. Form 0 works on the controls' bytes: it saves
// `control(1:)` (a reference-modified control as written) into %RTCL<i>,
// compares the copies (by INSPECT under a program collating sequence, so
// that the bytes decide) and moves a saved copy back into `control(1:)`, so a
// packed or binary control keeps its value exactly (an UNSTRING into such a
// control, or a MOVE of it to an alphanumeric copy, would change it).
// Form 2 hands CTMV each value area with its own length (LENGTH OF the
// area), the control with its saved length.
#include <algorithm>

#include "precompiler/common/kept_controls.h"
#include "precompiler/common/run_time_errors.h"
#include "precompiler/layout/layout.h"
#include "precompiler/layout/sums.h"

namespace ybrw::layout {

// {control name text}: the control's reference up to its "?" end marker.
void SumPhase::control_name(const ControlRecord& control) {
    const int32_t kept = ch_.handle_field();
    ch_.set_handle_field(control.control_name.get());
    ch_.copy_up_to('?');
    ch_.set_handle_field(kept);
}

// The control's bytes: its reference, with "(1:)" unless it carries a
// reference modifier of its own.
void SumPhase::control_bytes(const ControlRecord& control) {
    control_name(control);
    if (control.reference_modified == '0') more("(1:)");
}

void SumPhase::break_routine_call(const char* word, int16_t tested) {
    area_b("%A %K%XCT");
    ch_.append_joined(word);
    more("%K USING %RCTB");
    const int16_t base = report_.controls_before.get();
    const int16_t first = int16_t(base + 1 + (report_.control_levels.get() - tested));
    for (int16_t c = first; c < first + tested; ++c) {
        more(" ");
        control_name(controls_.read(c));
    }
    more(".");
    tcb_.support_routine_used = '1';
}

// The call head of a routine named after the routine prefix (%X), which
// stays as it is: %Y is the prefix that %X stands for, so redefining %Y as
// the routine's name made every later call name the routine twice.
void SumPhase::routine_head(const std::string& routine) {
    area_b("%A %K" + routine + "%K USING");
    tcb_.support_routine_used = '1';
    if (opt_.routine_list == '0') return;
    auto* handle = reinterpret_cast<I32*>(reinterpret_cast<unsigned char*>(&state_) + kRoutineListHandle);
    handle->set(ch_.begin_capture(handle->get()));
    more(" " + routine);
    handle->set(ch_.end_capture());
}

void SumPhase::length_argument(const ControlRecord& control, int16_t i) {
    if (opt_.target_compiler == '1' && opt_.file_print == '0') {
        area_b("%RCTS");
        number(i + 1);
        return;
    }
    area_b("BY CONTENT LENGTH OF ");
    control_name(control);
}

void SumPhase::control_break_test() {
    const int16_t count = report_.control_levels.get();
    const int16_t base = report_.controls_before.get();
    // Every report's controls start with its FINAL level (the analysis keeps
    // the slot, named by no data item, for each report): it is break level 1
    // and never tested; the tested controls follow it.
    const bool final_slot = count > 0 && controls_.read(int16_t(base + 1)).control_name.get() == 0;
    const int16_t f = report_.final_control != '0' || final_slot ? 1 : 0;
    const int16_t n = int16_t(std::max(0, count - f));
    const int16_t first_tested = int16_t(base + 1 + f);
    int form = 0;
    if (opt_.target_compiler == '1' && opt_.file_print == '0') form = 2;
    else if (opt_.error_routine != '0') form = 1;
    else if (opt_.routine_list != '0') form = 2;

    ReportFileRecord file = files_.read(report_.file_entry.get());
    begin_text(tcb_.control_break_test_text);
    if (comments()) line(">TEST CONTROL BREAK", line_kind_comment);
    if (opt_.segment_number >= 0) {
        area_a("%R-TEST-CTLS SECTION");
        if (opt_.segment_number > 0) {
            more(" ");
            number(opt_.segment_number);
        }
        more(".");
    }
    area_a("%RTCB.");
    area_b(run_time_error::terminated_test());
    area_b(run_time_error::terminated_exit("%RTCBX"));
    area_b(run_time_error::kBeforeInitiateTest);
    if (file.file_status_text.get() != 0) {
        area_b("MOVE ZEROS TO ");
        if (file.print_call_text.get() == 0) {
            ch_.set_handle_field(file.file_status_text.get());
            ch_.copy_up_to('?');
        } else {
            more("%U");
            number(report_.file_entry.get());
            more("FST");
        }
    }

    if (n == 0) {
        area_b("IF %RCBK NOT < 0 MOVE 0 TO %RCBK GO TO %RTCBX.");
    } else if (form == 1) {
        // Once the routines hold the values of the last break (%RCKV 1),
        // controls whose bytes all equal the program's copies of them are
        // no break: the routine would set the level and RETURN-CODE to 0
        // and change nothing else. The bytes are seen through %UCKB, so
        // the control's class does not matter; its length is taken at run
        // time (a group with OCCURS DEPENDING changes it), and a changed
        // length is left to the routine. A reference-modified control has
        // no address to take: its report is always handed to the routine.
        // The kept length stands first in its compare: cobc then compares
        // the binary item with the control's length inline, where the
        // length first is a library call on every GENERATE.
        const int16_t first = int16_t(base + 1 + (count - n));
        bool viewable = true;
        for (int16_t i = 1; i <= n; ++i)
            viewable = viewable && controls_.read(int16_t(first + i - 1)).reference_modified == '0';
        auto view = [&](int16_t i, const char* indent) {
            area_b(std::string(indent) + "SET ADDRESS OF %UCKB TO ADDRESS OF ");
            control_name(controls_.read(int16_t(first + i - 1)));
        };
        if (viewable) {
            area_b("IF %RCKO = 1 AND %RCKV = 1 AND %RCBK NOT < 0");
            for (int16_t i = 1; i <= n; ++i) {
                view(i, " ");
                area_b(" IF %RCKL");
                number(i);
                more(" = LENGTH OF ");
                control_name(controls_.read(int16_t(first + i - 1)));
                area_b("  AND %UCKB(1:%RCKL");
                number(i);
                more(") = %RCK");
                number(i);
                more("(1:%RCKL");
                number(i);
                more(")");
            }
            area_b(" MOVE 0 TO %RCBK MOVE 0 TO RETURN-CODE GO TO %RTCBX.");
        }
        break_routine_call("CP", n);
        // A first test, a break or the last test: the routine took the
        // controls' values as those of the next compare; the copies hold
        // them when each control fits its copy.
        if (viewable) {
            area_b("IF %RCBK NOT = 0 MOVE 0 TO %RCKV");
            area_b(" IF RETURN-CODE = 0 AND %RCKO = 1");
            for (int16_t i = 1; i <= n; ++i) {
                area_b("  MOVE LENGTH OF ");
                control_name(controls_.read(int16_t(first + i - 1)));
                more(" TO %RCKL");
                number(i);
            }
            for (int16_t i = 1; i <= n; ++i) {
                area_b(i == 1 ? "  IF " : "   AND ");
                more("%RCKL");
                number(i);
                more(" > 0 AND %RCKL");
                number(i);
                more(" NOT > ");
                number(kKeptControlBytes);
            }
            area_b("   MOVE 1 TO %RCKV");
            for (int16_t i = 1; i <= n; ++i) {
                view(i, "   ");
                area_b("   MOVE %UCKB(1:%RCKL");
                number(i);
                more(") TO %RCK");
                number(i);
            }
            more(".");
        }
        area_b("IF %RCBK = 0 GO TO %RTCBX.");
    } else {
        for (int16_t i = 1; i <= n; ++i) {
            ControlRecord control = controls_.read(int16_t(first_tested + i - 1));
            if (form == 0) {
                area_b("MOVE ");
                control_bytes(control);
                more(" TO %RTCL");
                number(i);
                continue;
            }
            routine_head("%XCTMV");
            area_b("BY REFERENCE ");
            control_name(control);
            length_argument(control, i);
            area_b("BY REFERENCE %RTCL");
            number(i);
            area_b("BY CONTENT LENGTH OF %RTCL");
            number(i);
        }
        area_b("IF %RCBK < 0 GO TO %RTCBC.");
        area_b("MOVE 0 TO %RCBK");
        // Under a program collating sequence cobc compares the copies
        // through the alphabet, which may give two bytes one place; INSPECT
        // matches bytes, as the break routines of form 1 compare them.
        const bool by_bytes = state_.collating_sequence == '1';
        for (int16_t i = 1; i <= n; ++i) {
            if (by_bytes) {
                area_b("MOVE 0 TO %UTMP INSPECT %RTCL");
                number(i);
                more(" TALLYING %UTMP");
                area_b(" FOR ALL %RCTL");
                number(i);
                area_b(i < n ? "IF %UTMP = 0" : "IF %UTMP = 1");
            } else {
                area_b("IF %RTCL");
                number(i);
                more(i < n ? " NOT = %RCTL" : " = %RCTL");
                number(i);
            }
            if (i < n) {
                area_b("MOVE ");
                number(f + i);
                more(" TO %RCBK GO TO %RTCBC.");
            } else {
                more(" GO TO %RTCBX.");
                area_b("MOVE ");
                number(f + n);
                more(" TO %RCBK.");
            }
        }
        area_a("%RTCBC.");
    }
    area_b("IF %RCBK = -1");
    area_b(" MOVE 1 TO %RCBK");
    if (form != 1 && n > 0) area_b(" MOVE %RTCLS TO %RCTLS");
    more(report_.ch_groups.get() != 0 ? " GO TO %RTCBL." : " GO TO %RTCBX.");
    if (n > 0) {
        if (form == 1) break_routine_call("US", n);
        else area_b("PERFORM %RTCBE.");
    }

    if (report_.cf_groups.get() != 0) {
        for (int16_t index = count; index >= 1; --index) {
            const int16_t control_no = int16_t(base + index);
            ControlRecord control = controls_.read(control_no);
            const int16_t footing = control.cf_group.get();
            if (footing == 0) continue;
            GroupRecord group = groups_.read(footing);
            const bool layout_only = group.group_layout_kind == '1';
            if (layout_only && control.control_counter_switch == '0') continue;
            if (index < count) {
                area_b("IF %RCBK > ");
                number(index);
                more(" GO TO %RTCBJ.");
            }
            if (!layout_only) {
                if (control.multiple_cf_place.get() != 0) {
                    area_b("MOVE ");
                    number(control.multiple_cf_place.get());
                    more(" TO %UCNO");
                }
                area_b("PERFORM %RCF");
                number(group.control_level.get());
                more(" THRU %RCF");
                number(group.control_level.get());
                more("X.");
            }
            if (control.control_counter_switch != '0') {
                area_b(std::string("MOVE ") + zero_bytes(state_) + " TO %U");
                number(control_no);
                more("SCR");
                if (report_.decimal_counters == '1') {
                    more(" INITIALIZE %U");
                    number(control_no);
                    more("SCR REPLACING NUMERIC BY ZERO");
                }
                more(".");
            }
        }
        if (n > 0) {
            area_a("%RTCBJ.");
            if (form == 1) {
                break_routine_call("RS", n);
            } else {
                area_b("MOVE %RTCLS TO %RCTLS");
                area_b("PERFORM %RTCBE.");
            }
        }
    }

    if (report_.ch_groups.get() != 0) {
        area_b("IF %RCBK = -2 GO TO %RTCBX.");
        area_a("%RTCBL.");
        for (int16_t k = 1; k <= count; ++k) {
            if (controls_.read(int16_t(base + k)).ch_group.get() == 0) continue;
            if (k < count) {
                area_b("IF %RCBK NOT > ");
                number(k);
            }
            area_b("PERFORM %RCH");
            number(k);
            more(" THRU %RCH");
            number(k);
            more("X.");
        }
    }
    area_a("%RTCBX.");
    if (opt_.exit_statement != '0') area_b("EXIT.");

    if (form != 1 && n > 0) {
        area_a("%RTCBE.");
        for (int16_t i = 1; i <= n; ++i) {
            ControlRecord control = controls_.read(int16_t(first_tested + i - 1));
            if (i < n) {
                area_b("IF %RCBK NOT > ");
                number(f + i);
            }
            if (form == 2) {
                routine_head("%XCTMV");
                area_b("BY REFERENCE %RCTL");
                number(i);
                area_b("BY CONTENT LENGTH OF %RCTL");
                number(i);
                area_b("BY REFERENCE ");
                control_name(control);
                length_argument(control, i);
                more(".");
            } else {
                area_b("MOVE %RCTL");
                number(i);
                more(" TO ");
                control_bytes(control);
                more(".");
            }
        }
    }
    end_piece(tcb_.control_break_test_text);
}

}  // namespace ybrw::layout
