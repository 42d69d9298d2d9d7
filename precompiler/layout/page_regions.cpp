// Page regions of a report with a PAGE clause: the placement of each heading
// and footing group (after its layout), the defaults of FIRST DETAIL, LAST
// DETAIL and FOOTING, whether the REPORT HEADING and REPORT FOOTING get pages
// of their own, and the check of every group's lines against its region.
#include "precompiler/layout/layout.h"

namespace ybrw::layout {
namespace {

int16_t low16(int32_t v) { return int16_t(v & 0xFFFF); }

// The last line a DETAIL or CONTROL HEADING may take when LAST DETAIL is a
// data item (its handle is no line): an absolute FOOTING is that line itself,
// a relative one (FOOTING PLUS n, or none given) lies that far above the page
// limit.
int16_t variable_body_end(const ReportRecord& report) {
    return report.footing_plus == '0' ? report.footing.get()
                                      : int16_t(report.page_limit.get() - report.footing.get());
}

}  // namespace

void Phase::place_group() {
    bool relative = group.first_line_kind == '1';
    int16_t end_line = group.end_line.get();
    switch (group.group_type.get()) {
    case kPH:
        rc.page_heading_end = relative ? int16_t(report.heading.get() - 1 + end_line) : end_line;
        if (group.fixed_end.get() > 0) report.page_heading_fixed = '1';
        if (relative)
            report.page_heading_kind = '2';
        else
            report.page_heading_first_line.set(group.first_line_value.get());
        break;
    case kPF:
        if (relative) {
            if (flagging_above('3')) ch.diagnostic(193, "RELATIVE LINE STARTS PF");
            rc.footing_default = int16_t(report.page_limit.get() - end_line);
        } else {
            rc.footing_default = int16_t(group.first_line_value.get() - 1);
        }
        break;
    case kRH:
        // A NEXT GROUP moves the line the page heading follows: the lines a
        // NEXT GROUP PLUS skips, or the absolute NEXT GROUP line, belong to
        // the heading when the page heading shares its page.
        rc.report_heading_end = end_line;
        if (group.next_group_kind == '1')
            rc.report_heading_end = int16_t(end_line + group.next_group_value.get());
        else if (group.next_group_kind == '2' || group.next_group_kind == '3')
            rc.report_heading_end = std::max(end_line, group.next_group_value.get());
        if (group.next_group_kind != '4') report.report_heading_kind = '2';
        break;
    case kRF:
        if (group.first_line_kind != '4' && group.first_line_kind != '5' && group.first_line_kind != '7')
            report.report_footing_kind = '2';
        break;
    default:
        break;
    }
    if (group.group_type.get() >= kRF) {
        rc.rf_end_line = end_line;
        rc.rf_first_value = group.first_line_value.get();
        rc.rf_first_kind = group.first_line_kind;
    }
}

void Phase::complete_page_regions() {
    const int16_t page_limit = report.page_limit.get();
    ch.set_line_from_record(report.rd_line.bytes);

    int16_t v = rc.page_heading_end;
    if (report.report_heading_kind == '2' && report.page_heading_kind == '2') v = int16_t(v + rc.report_heading_end);
    if (report.first_detail_given == '0')
        report.first_detail.set(int16_t(v + 1));
    else if (report.page_heading_kind != '0' && v >= report.first_detail.get())
        report.first_detail_test = '1';
    if (rc.footing_default == 0) rc.footing_default = page_limit;

    const bool footings = report.cf_groups.get() != 0;
    if (report.footing.get() == 0) {
        if (report.variable_last_detail == '0') {
            if (!compatibility() && footings)
                report.footing.set(rc.footing_default);
            else
                report.footing.set(report.last_detail.get() != 0 ? low16(report.last_detail.get()) : rc.footing_default);
            if (footings) ch.diagnostic_number(347, report.footing.get());
        } else {
            report.footing_plus = '1';
            if (footings) ch.diagnostic(347, "PLUS 0");
        }
    }
    if (report.last_detail.get() == 0) {
        if (report.footing_plus == '0') {
            report.last_detail.set(report.footing.get());
        } else {
            report.last_detail.set(rc.footing_default - report.footing.get());
            report.footing.set(rc.footing_default);
            report.footing_plus = '0';
        }
        if (report.last_detail.get() < page_limit) ch.diagnostic_number(344, report.last_detail.get());
    }

    int walked = 0;
    for (int16_t g = report.first_group.get(); g > 0 && g <= groups.count() && ++walked <= groups.count();) {
        group = groups.read(g);
        group_line_check();
        groups.read(g) = group;
        groups.write_back();
        g = group.next_group.get();
    }

    ch.set_line_from_record(report.rd_line.bytes);
    if (rc.deepest_line < page_limit) ch.diagnostic(30);

    if (report.report_heading_kind == '2') {
        int32_t w;
        if (report.page_heading_first_line.get() == 0) {
            // The older dialect counts a relative heading one line deeper
            // (its group end line); that line is given back before the
            // heading lines are set against the body.
            w = rc.report_heading_end + rc.page_heading_end;
            if (compatibility() && report.page_heading_kind == '2') w -= 1;
            if (!compatibility() && report.first_detail.get() != 0)
                w -= report.first_detail.get();
            else if (report.variable_last_detail != '0')
                w -= variable_body_end(report);
            else
                w -= low16(report.last_detail.get());
        } else {
            w = rc.report_heading_end - report.page_heading_first_line.get();
        }
        if (w >= 0) {
            report.report_heading_kind = '1';
            I32 line;
            line.set(rc.rh_line);
            ch.set_line_from_record(line.bytes);
            ch.diagnostic(106);
        }
    }
    if (report.report_footing_kind == '2') {
        if (rc.rf_first_kind == '1') {
            // In the older dialect a relative REPORT FOOTING without PAGE
            // FOOTING is printed from the line after FOOTING: past the page
            // limit it takes a page of its own.
            // After a PAGE FOOTING it follows that footing's last line (its
            // group end line counts the dialect's extra line).
            const bool past_limit =
                compatibility()
                    ? (report.page_footing_switch == '0'
                           ? report.footing.get() + 1 + rc.rf_end_line > page_limit
                           : rc.page_footing_end + rc.rf_end_line - 1 > page_limit)
                    : rc.rf_end_line > page_limit - rc.deepest_line;
            if (past_limit) report.report_footing_kind = '1';
        } else if (rc.rf_first_value <= report.footing.get()) {
            report.report_footing_kind = '1';
        }
        if (report.report_footing_kind == '1') {
            I32 line;
            line.set(rc.rf_line);
            ch.set_line_from_record(line.bytes);
            ch.diagnostic(107);
        }
    }
}

void Phase::group_line_check() {
    ch.set_line_from_record(group.group_line.bytes);
    const int16_t page_limit = report.page_limit.get();
    const int type = group.group_type.get();
    const bool body = type >= kDE && type <= kCF;
    int16_t lower;
    if (body) {
        lower = report.first_detail.get();
        int16_t upper;
        if (type == kCF)
            upper = report.footing_plus != '0' ? page_limit : report.footing.get();
        else
            upper = report.variable_last_detail != '0' ? variable_body_end(report) : low16(report.last_detail.get());
        if (group.group_limit_given != '0') {
            if (group.group_limit.get() > upper || group.group_limit.get() < lower) ch.diagnostic(353);
        } else {
            group.group_limit.set(upper);
        }
    } else {
        if (group.group_limit_given != '0') ch.diagnostic(354);
        lower = report.heading.get();
        if (type == kPH) {
            group.group_limit.set(report.first_detail.get() != 0 ? int16_t(report.first_detail.get() - 1) : page_limit);
        } else {
            group.group_limit.set(page_limit);
            if (type == kPF)
                lower = int16_t((report.variable_last_detail == '0' ? report.footing.get() : report.first_detail.get()) + 1);
        }
    }

    char kind = group.first_line_kind;
    if (kind >= '2' && kind <= '6' && group.first_line_value.get() < lower) ch.diagnostic(94);
    if (kind != '0') {
        int32_t fixed = group.fixed_end.get() + group.variable_lines.get();
        int32_t end = group.end_line.get();
        if (kind == '1' || kind == '7') {
            int32_t shift = body ? report.first_detail.get() - group.first_line_value.get() : lower - 1;
            fixed += shift;
            end += shift;
        }
        if (end > rc.deepest_line) rc.deepest_line = int16_t(end);
        if (type == kPF) rc.page_footing_end = int16_t(end);
        if (body && (kind == '1' || kind == '7') && group.group_limit.get() > rc.deepest_line)
            rc.deepest_line = group.group_limit.get();
        if (group.inner_page_advance == '0') {
            if (fixed > group.group_limit.get()) {
                ch.diagnostic(96);
            } else if (end > group.group_limit.get()) {
                ch.diagnostic(260);
                group.overflow_check = '1';
            }
        }
    }
    if (group.next_group_kind == '2' && group.control_level.get() != 0) {
        report.single_spacing = '1';
        int16_t body_end = report.footing_plus != '0' ? page_limit : report.footing.get();
        if (group.next_group_value.get() < report.first_detail.get() || group.next_group_value.get() > body_end)
            ch.diagnostic(114);
    }
}

}  // namespace ybrw::layout
