// GENERATE, INITIATE and TERMINATE: each operand becomes a PERFORM of the
// procedure that the report procedure phases generate for the report or its
// DETAIL group; and the lookups of reports, groups and report files by name
// that the other report statements share.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "precompiler/codegen/dp/rr.h"
#include "qvplat/utf8.h"

namespace ybrw::codegen::rr {

namespace {

std::string cut30(std::string s) {
    if (s.size() > 30) s.resize(30);
    return s;
}

// A report's name as its record keeps it: the word whole, cut to its first
// 30 characters.
std::string report_word(const std::string& word) {
    size_t at = 0;
    for (size_t n = 0; n < kReportNameLength && at < word.size(); ++n) at = qvplat::utf8::next(word, at);
    return word.substr(0, at);
}

// "PERFORM R--<n><name> THRU R--<n><name>X ".
std::string perform_thru(int n, const std::string& name) {
    const std::string p = "%U" + std::to_string(n) + name;
    return "PERFORM " + p + " THRU " + p + "X ";
}

// The DETAIL group's procedure name: DE and its ordinal, as the report
// procedure phase names it.
std::string detail_name(const GroupRecord& g) {
    const int ordinal = std::abs(int(g.control_level.get()));
    return ordinal == 0 ? std::string("DE") : "DE" + std::to_string(ordinal);
}

}  // namespace

int16_t StatementRewriting::report_lookup() {
    global_report = 0;
    const bool global_search = !global_search_off;
    global_search_off = false;
    const std::string name = report_word(ch.whole_text());
    const int16_t first = report_number_of_program_first();
    for (int16_t r = first; r <= reports.count(); ++r)
        if (table_name(reports.read(r).report_name) == name) return r;
    reports.set_current(0);
    // A GLOBAL report of a containing program, the innermost first.
    const int16_t e = global_search ? global_entry(name, kGlobalReport) : 0;
    if (e == 0) return 0;
    const int16_t r = assignments.rec().target.get();
    if (r < 1 || r > reports.count()) return 0;
    global_report = e;
    reports.read(r);
    return r;
}

int16_t StatementRewriting::file_lookup() {
    const std::string name = cut30(ch.text());
    for (int16_t f = 1; f <= files.count(); ++f)
        if (table_name(files.read(f).file_name) == name) return f;
    files.set_current(0);
    return 0;
}

// A file, report or group of this program named `word`; the tables' current
// entries are left as they were.
bool StatementRewriting::names_report_item(const std::string& word) {
    const std::string name = cut30(word);
    bool found = false;
    const int16_t file = files.current(), report = reports.current(), group = groups.current();
    for (int16_t f = 1; f <= files.count() && !found; ++f) found = table_name(files.read(f).file_name) == name;
    for (int16_t r = report_number_of_program_first(); r <= reports.count() && !found; ++r)
        found = table_name(reports.read(r).report_name) == report_word(word);
    if (!found) {
        ch.set_text(word);
        key_operation(ybstb::kFind, &tcb.groups);
        found = groups.current() != 0;
    }
    if (file != 0) files.read(file);
    else files.set_current(0);
    if (report != 0) reports.read(report);
    else reports.set_current(0);
    if (group != 0) groups.read(group);
    else groups.set_current(0);
    return found;
}

int16_t StatementRewriting::group_lookup() {
    qualified = false;
    qualifier_name.clear();
    const std::string name = ch.text();
    key_operation(ybstb::kFind, &tcb.groups);
    int16_t found = groups.current();
    // The groups of an RD that repeats a report's name (refused there) were
    // given to no report: the name finds no group.
    if (found != 0) {
        const int16_t owner = groups.read(found).owning_report.get();
        if (owner < 1 || owner > reports.count()) found = 0;
    }
    const uint32_t kept_line = line();
    const std::string next = look();
    std::string qualifier;
    if (next == "IN" || next == "OF") {
        qualifier = take(2);
        qualifier_name = cut30(qualifier);
        qualified = true;
    }
    if (found == 0) {
        set_line(kept_line);
        return 0;
    }
    bool in_named = false;
    int16_t report = 0;
    if (qualified) {
        ch.set_text(qualifier);
        report = report_lookup();
        int16_t g = found;
        groups.read(g);
        for (int guard = 0; report != 0 && g != 0 && groups.rec().owning_report.get() != report && guard < 10000;
             ++guard) {
            ch.set_text(name);
            key_operation(ybstb::kFindNext, &tcb.groups);
            g = groups.current();
        }
        if (report != 0 && g != 0) {
            in_named = true;
            found = g;
        } else {
            diagnostic(128);
            groups.read(found);
        }
    }
    if (!in_named) {
        report = groups.rec().owning_report.get();
        reports.read(report);
        if (reports.count() > 1) {
            ch.set_text(name);
            key_operation(ybstb::kFindNext, &tcb.groups);
            const bool another = groups.current() != 0;
            groups.read(found);
            if (another) {
                set_line(kept_line);
                diagnostic_with(127, name, table_name(reports.rec().report_name));
            }
        }
    } else {
        reports.read(report);
    }
    groups.read(found);
    if (reports.rec().file_entry.get() != 0) files.read(reports.rec().file_entry.get());
    set_line(kept_line);
    return found;
}

// GENERATE of a name that is neither a DETAIL group nor a report of this
// program: a GLOBAL DETAIL group (IN/OF its report), or unqualified a GLOBAL
// report, of a containing program.
StatementRewriting::GlobalOutcome StatementRewriting::generate_global(const std::string& name) {
    const bool first = operand_count == 1;
    const GlobalOutcome none = first ? GlobalOutcome::kNotFound : GlobalOutcome::kNextStatement;
    if (assignments.count() == 0) return none;
    auto refused = [&](int16_t entry) {
        int16_t e = entry;
        for (assignments.read(e); assignments.rec().global_kind.get() != kGlobalReport && e < assignments.count();)
            assignments.read(++e);
        const int16_t r = assignments.rec().target.get();
        return r >= 1 && r <= reports.count() && reports.read(r).extension_refused == '2';
    };
    const int16_t detail = global_detail(name, qualifier_name);
    if (detail != 0) {
        const int16_t request = assignments.read(detail).global_kind.get();
        if (!refused(detail)) gbls_call(detail, request);
        output = true;
        return GlobalOutcome::kDone;
    }
    if (qualified) return none;
    const int16_t report = global_entry(name, kGlobalReport);
    if (report == 0) return none;
    if (assignments.rec().break_copy == '0') return GlobalOutcome::kNoBreakTest;
    if (!refused(report)) gbls_call(report, 4);
    output = true;
    return GlobalOutcome::kDone;
}

// A word after a statement's operands that names no report or group of the
// statement: cobc reads it on as part of the statement (PERFORM ... THRU ...
// W-N) or refuses it, unless it is a verb or a word that may follow a
// statement.
void StatementRewriting::stray_word_after_operands(const std::string& word, uint32_t at) {
    if (may_follow_statement(word)) return;
    const uint32_t kept = line();
    set_line(at);
    diagnostic_with(3, word);
    set_line(kept);
}

// Whether the report or group `named` (a table entry number, reports
// negative) was named before in the statement; diagnostic 22 when it was.
// A name written twice is a slip: one statement never means to print a group
// or to start or end a report twice over.
bool StatementRewriting::named_again(std::vector<int>& seen, int named, const std::string& word, uint32_t at) {
    if (std::find(seen.begin(), seen.end(), named) == seen.end()) {
        seen.push_back(named);
        return false;
    }
    const uint32_t kept = line();
    set_line(at);
    diagnostic_with(22, word);
    set_line(kept);
    return true;
}

// GENERATE: a DETAIL group (PERFORM of its procedure) or a report (summary
// reporting: the control-break test and the subtotalling procedures).
void StatementRewriting::generate() {
    std::vector<int> seen;
    for (int guard = 0; guard < 100000 && read_operand(); ++guard) {
        const bool first = operand_count == 1;
        const std::string name = ch.text();
        const uint32_t at = line();
        bool done = false;
        if (group_lookup() != 0) {
            GroupRecord& g = groups.rec();
            if (g.group_type.get() != 1) {
                if (!first) {
                    stray_word_after_operands(name, at);
                    ch.set_handle_field(operand_start);
                    return;
                }
                ch.diagnostic_at(131, line());
                continue;
            }
            if (named_again(seen, groups.current(), name, at)) continue;
            // The group is named even where the report was refused and
            // nothing is generated, so that it is not reported as never
            // generated (146).
            if (reports.rec().extension_refused != '2')
                on_chosen_file(reports.current(), {perform_thru(reports.current(), detail_name(g))});
            if (g.generate_marker == '0') {
                g.generate_marker = '1';
                groups.write_back();
            }
            done = true;
        }
        if (!done) {
            int16_t local = 0;
            if (!qualified) {
                ch.set_text(name);
                global_search_off = true;
                local = report_lookup();
            }
            if (local == 0) {
                const GlobalOutcome g = generate_global(cut30(name));
                if (g == GlobalOutcome::kDone) continue;
                if (g == GlobalOutcome::kNextStatement) {
                    stray_word_after_operands(name, at);
                    ch.set_handle_field(operand_start);
                    return;
                }
                diagnostic(g == GlobalOutcome::kNoBreakTest ? 133 : 131);
                continue;
            }
            ReportRecord& r = reports.rec();
            const int16_t n = reports.current();
            if (named_again(seen, -n, name, at)) continue;
            if (r.control_break_test == '0') {
                diagnostic(133);
                continue;
            }
            if (sw(st::kFlaggingLevel) > '3' && r.detail_group_count.get() > 1)
                diagnostic_with(193, ">1 DETAILS IN SUMMARY REP");
            if (r.extension_refused != '2') {
                std::vector<std::string> performs;
                for (const std::string& paragraph : codegen::summary_paragraphs(r, groups))
                    performs.push_back(perform_thru(n, paragraph));
                on_chosen_file(n, performs);
            }
        }
        ReportRecord& r = reports.rec();
        if (r.extension_refused == '0') {
            r.extension_refused = '1';
            reports.write_back();
        }
    }
}

// INITIATE and TERMINATE: PERFORM R--<n>I or R--<n>T for each report named.
void StatementRewriting::initiate_or_terminate(bool initiate) {
    std::vector<int> seen;
    for (int guard = 0; guard < 100000 && read_operand(); ++guard) {
        const std::string name = ch.text();
        const uint32_t at = line();
        if (report_lookup() == 0) {
            if (operand_count > 1) {
                stray_word_after_operands(name, at);
                ch.set_handle_field(operand_start);
                return;
            }
            diagnostic(132);
            continue;
        }
        // A GLOBAL report of a containing program counts by its file
        // assignment entry, a report of this program by its report number.
        if (named_again(seen, global_report != 0 ? 100000 + global_report : -reports.current(), name, at)) {
            if (initiate && look() == "UPON") take(2);
            continue;
        }
        if (global_report != 0) {
            gbls_call(global_report, initiate ? 2 : 3);
            // The file a GLOBAL report of a containing program prints on is
            // chosen by that program's own INITIATE: UPON here is refused and
            // read over, so that it is not left in the statement.
            if (initiate && look() == "UPON") {
                diagnostic(394);
                take(2);
            }
            continue;
        }
        const int16_t n = reports.current();
        if (initiate) choose_file(n);
        on_chosen_file(n, {"PERFORM %U" + std::to_string(n) + (initiate ? "I " : "T ")});
        ReportRecord& r = reports.rec();
        char& done = initiate ? r.initiate_switch : r.terminate_switch;
        if (done == '0') {
            done = '1';
            reports.write_back();
        }
    }
}

// A report that several FDs name prints through the control block of its
// shared file (%U<nn>MFL, nn the report's file) and keeps in %U<n>FSL the
// number of the file it prints on: the file named after UPON, else the first
// FD naming it (also the item's initial value, for a DETAIL generated before
// INITIATE). An INITIATE of an active report is refused at run time, and its
// file stays. UPON a file whose FD does not name the report is refused and
// read over.
void StatementRewriting::choose_file(int16_t report) {
    const int16_t shared = reports.rec().file_entry.get();
    const bool upon = look() == "UPON";
    int16_t chosen = 0;
    if (upon) {
        take(2);
        const int16_t f = file_lookup();
        if (f != 0 && in_shared_group(files.read(f), shared)) chosen = f;
        if (chosen == 0) diagnostic(148);
    } else if (reports.read(report).shared != '0') {
        chosen = first_group_file(files, shared);
    }
    reports.read(report);
    if (chosen == 0) return;
    const std::string n = std::to_string(report);
    std::string line = "IF %U" + n + "PSN < 0 MOVE " + std::to_string(chosen) + " TO %U" + n + "FSL";
    if (options_of(state).file_print != '0') {
        ch.area_b(line);
        line = " PERFORM %U" + std::to_string(chosen) + "P";
    }
    ch.area_b(line + " END-IF ");
    output = true;
}

// The PERFORMs `performs` of report n; a report that several FDs name runs
// them on the block of the file it prints on (copy_file_block).
void StatementRewriting::on_chosen_file(int16_t n, const std::vector<std::string>& performs) {
    const bool shared = reports.read(n).shared != '0';
    const int16_t entry = reports.rec().file_entry.get();
    if (shared) copy_file_block(ch, files, n, entry, true);
    for (const std::string& text : performs) {
        if (shared) ch.area_b(text);
        else out(text);
    }
    if (shared) copy_file_block(ch, files, n, entry, false);
    output = true;
    reports.read(n);
}

}  // namespace ybrw::codegen::rr
