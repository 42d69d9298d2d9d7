// GLOBAL names of containing programs and programs without a REPORT
// SECTION. A report, DETAIL group or report file that a containing program
// declared GLOBAL cannot be performed from a contained program: its use
// becomes a call of the GLOBAL request routine with the number of its file
// assignment entry and a request code, which runs the container's request
// block. A program without REPORT SECTION starts with the reports of earlier
// programs out of its own reach (its END PROGRAM headers, which withdraw the
// GLOBAL names of each program that ends, are copied by the program end).
#include <cstring>
#include <string>

#include "precompiler/codegen/dp/rr.h"

namespace ybrw::codegen::rr {

namespace {

// The request number of a file assignment entry (the container's block).
constexpr int32_t kGlobalRequest = 131072;

}  // namespace

int16_t StatementRewriting::global_entry(const std::string& name, int16_t kind) {
    for (int16_t n = assignments.count(); n >= 1; --n) {
        const AssignmentRecord& a = assignments.read(n);
        const int16_t k = a.global_kind.get();
        const bool fits = kind == kGlobalDetailBase ? k > kGlobalDetailBase : k == kind;
        if (fits && table_name(a.name) == name) return n;
    }
    return 0;
}

int16_t StatementRewriting::global_detail(const std::string& name, const std::string& qualifier) {
    for (int16_t n = assignments.count(); n >= 1; --n) {
        const AssignmentRecord& a = assignments.read(n);
        if (a.global_kind.get() <= kGlobalDetailBase || table_name(a.name) != name) continue;
        if (qualifier.empty()) return n;
        // The group's report is the first GLOBAL report entry after it.
        for (int16_t m = int16_t(n + 1); m <= assignments.count(); ++m) {
            const AssignmentRecord& r = assignments.read(m);
            if (r.global_kind.get() != kGlobalReport) continue;
            if (table_name(r.name) == qualifier) return n;
            break;
        }
    }
    return 0;
}

void StatementRewriting::gbls_call(int16_t entry, int16_t request) {
    int16_t e = entry;
    for (assignments.read(e); assignments.rec().global_kind.get() > kGlobalReport && e < assignments.count();)
        assignments.read(++e);
    out(std::string(output ? " " : "") + "MOVE " + std::to_string(kGlobalRequest + e) + " TO %UTMP");
    ch.area_b("MOVE " + std::to_string(request) + " TO %UPSW");
    ch.area_b("%A %Q%XGBLS%Q USING %UTMP %UPSW ");
    tcb.support_routine_used = '1';
    declare_wsda();
}

// The two work items of the generated statements, once per program.
void StatementRewriting::declare_wsda() {
    if (tcb.wsda_declared != '0') return;
    tcb.wsda_declared = '1';
    set_handle_at(st::kDataDeclarations, ch.begin_capture(handle_at(st::kDataDeclarations)));
    ch.area_a("01  %UWSDA.");
    ch.area_b("02  %UTMP%P S9(9) %C.");
    ch.area_b("02  %UPSW%P S9(9) %C.");
    set_handle_at(st::kDataDeclarations, ch.end_capture());
}

// The PROCEDURE DIVISION of a program without REPORT SECTION begins.
void StatementRewriting::reportless_program_start() {
    unsigned char* t = reinterpret_cast<unsigned char*>(&tcb);
    std::memset(t + kFeatureFlagsOffset - 16, 0, 16);
    std::memset(t + kFeatureFlagsOffset, '0', kFeatureFlagsLength);
    // The reports of earlier and containing programs are not this program's
    // own (their procedures are elsewhere); the GLOBAL ones stay reachable
    // through the file assignment table. The groups and files go.
    tcb.earlier_report_count.set(reports.count());
    tcb.earlier_assignment_count.set(assignments.count());
    groups.empty();
    files.empty();
    // The letters of the declarations this phase writes, which the report
    // analysis and the report data phase define for programs with reports.
    ch.define_letter('C', state.switch_s != '1' ? "COMP-5" : state.level_char == '2' ? "COMP-4" : "BINARY");
    ch.define_letter('P', std::string(1, sw(st::kPictureEscape)) + "T36PICTURE");
    look();
    const uint32_t header_line = line();
    reportless_note_due = false;
    if (report_clause_in_files())
        ch.diagnostic_at(4, header_line);
    else
        reportless_note_due = true;
}

// Whether a SELECT entry carries a report clause (MODE, PAGE, DUPLICATED;
// ACCESS MODE is none) or, when none does, an FD or SD entry a REPORT clause.
bool StatementRewriting::report_clause_in_files() {
    const int32_t kept = ch.handle_field();
    bool found = false;
    if (handle_at(st::kFileControlText) != 0) {
        ch.set_handle_field(handle_at(st::kFileControlText));
        for (int guard = 0; !found && guard < 1000000; ++guard) {
            const std::string w = take();
            if (w.empty()) break;
            if (w == "ACCESS")
                take();
            else
                found = w == "MODE" || w == "PAGE" || w == "DUPLICATED";
        }
    }
    if (!found && handle_at(st::kFileSectionText) != 0) {
        ch.set_handle_field(handle_at(st::kFileSectionText));
        bool in_file_entry = false;
        for (int guard = 0; !found && guard < 1000000; ++guard) {
            const std::string w = take();
            if (w.empty()) break;
            if (w == "FD" || w == "SD")
                in_file_entry = true;
            else if (w == ".")
                in_file_entry = false;
            else
                found = in_file_entry && (w == "REPORT" || w == "REPORTS");
        }
    }
    ch.set_handle_field(kept);
    look();
    return found;
}

}  // namespace ybrw::codegen::rr
