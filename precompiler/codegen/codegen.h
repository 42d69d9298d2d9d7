// What the two code generation modules (YBRWGE in ge/, YBRWDP in dp/) share
// beyond the phases' common channel and tables (precompiler/common/channel.h):
// the phase state block fields that choose the generated forms, the console
// line of the traces, the support routine call with the recording of the
// routine's name, and the end of a program (END PROGRAM headers, copies of
// the recorded routines). Header-only, so that either module can use it without a link
// between them.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "precompiler/common/channel.h"
#include "precompiler/common/phase_blocks.h"
#include "precompiler/rtlib/rtlib.h"

extern "C" {
// The phase programs of the two modules (same three items as their dispatchers).
int YBHCRO(void* common, void* state, void* table_control);
int YBHCRQ(void* common, void* state, void* table_control);
int YBHCRM(void* common, void* state, void* table_control);
int YBHCRR(void* common, void* state, void* table_control);
int YBRWGE(void* common, void* state, void* table_control);
int YBRWDP(void* common, void* state, void* table_control);
}

namespace ybrw::codegen {

// --------------------------------------------------------------------------
// The phase state block fields that the generating phases read, by offset.
struct Options {
    int16_t segment_number;   // +0xd4: below 0 paragraphs, 0 sections, above 0 numbered sections
    char compatibility;       // +0x117
    char error_routine;       // +0x119
    char target_compiler;     // +0x11a: "1" to "4"
    char name_prefix;         // +0x130: "0" = %Y is "TQ2"
    char exit_statement;      // +0x131: not "0" = "EXIT." after exit paragraphs
    char routine_list;        // +0x133: not "0" = called routines are recorded
    char double_underscore;   // +0x1e2
    char file_print;          // +0x1e6
};
inline constexpr size_t kRoutineListHandleOffset = 0x1b4;

inline Options options_of(const PhaseStateBlock& state) {
    const auto* b = reinterpret_cast<const unsigned char*>(&state);
    int16_t segment;
    std::memcpy(&segment, b + 0xd4, 2);
    return Options{segment,         char(b[0x117]), char(b[0x119]), char(b[0x11a]), state_flag(b[0x130]),
                   char(b[0x131]), char(b[0x133]), state_flag(b[0x1e2]), char(b[0x1e6])};
}

// The routine list's stored-text handle (phase state block +0x1b4).
inline int32_t routine_list_handle(const PhaseStateBlock& state) {
    int32_t h;
    std::memcpy(&h, reinterpret_cast<const unsigned char*>(&state) + kRoutineListHandleOffset, 4);
    return h;
}
inline void set_routine_list_handle(PhaseStateBlock& state, int32_t h) {
    std::memcpy(reinterpret_cast<unsigned char*>(&state) + kRoutineListHandleOffset, &h, 4);
}

inline void console_line(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// The trace level character of the common block.
inline char trace_level(const PhaseCommonBlock& common) { return common.run_options.bytes[runopt::kTraceLevel]; }
// The comment suppression switch (+0x97): "0" = explanatory comment lines are written.
inline bool comments_wanted(const PhaseCommonBlock& common) {
    return reinterpret_cast<const unsigned char*>(&common)[0x97] == '0';
}

// The source channel and the report tables, as every phase calls them.
using ybrw::Channel;
using ybrw::Table;

// --------------------------------------------------------------------------
// Reports that several FDs name print through the shared-report entry
// `shared` ("R--nnMFL"); the FDs that name them are the group's files.
inline bool in_shared_group(const ReportFileRecord& file, int16_t shared) {
    return file.shared_file_state == '1' && file.shared_file_link.get() == shared;
}

// The first FD of the group (the file an INITIATE without UPON chooses);
// 0 = none. Leaves the table at the entry read last.
inline int16_t first_group_file(Table<ReportFileRecord>& files, int16_t shared) {
    for (int16_t f = 1; f <= files.count(); ++f)
        if (in_shared_group(files.read(f), shared)) return f;
    return 0;
}

// Report n of the group prints on the file kept in %U<n>FSL. Around the
// report's PERFORMs that file's block is copied into the shared block
// (`in`) and back after them, so that each file's block holds the file's
// state between them, whichever reports print on it. Only the leading part
// of the file's block, as long as the shared block, is copied back: the name
// part behind it stays the file's own. Leaves the table at its last entry.
inline void copy_file_block(Channel& ch, Table<ReportFileRecord>& files, int16_t n, int16_t shared, bool in) {
    char nn[8];
    std::snprintf(nn, sizeof nn, "%02d", shared);
    const std::string block = "%U" + std::string(nn) + "MFL";
    for (int16_t f = 1; f <= files.count(); ++f) {
        if (!in_shared_group(files.read(f), shared)) continue;
        const std::string file(files.rec().file_name.trimmed());
        ch.area_b("IF %U" + std::to_string(n) + "FSL = " + std::to_string(f));
        ch.area_b(in ? " MOVE " + file + " TO " + block + " END-IF "
                     : " MOVE " + block + " TO " + file + " (1:LENGTH OF " + block + ") END-IF ");
    }
}

// --------------------------------------------------------------------------
// What a GENERATE of report `r` runs (summary reporting), each a paragraph
// suffix of the report's procedures: the control-break test, the general
// subtotalling, and the UPON subtotalling of each DETAIL group that has one
// when the report keeps summary subtotals. The same whether the GENERATE is
// the program's own or a contained program's request on a GLOBAL report.
// Leaves the group table at the entry read last.
inline std::vector<std::string> summary_paragraphs(const ReportRecord& r, Table<GroupRecord>& groups) {
    std::vector<std::string> paragraphs = {"TCB"};
    if (r.general_subtotalling != '0') paragraphs.push_back("STL");
    if (r.allow_source_sum_corr == '0' || r.report_group_switch == '0') return paragraphs;
    int16_t g = r.first_group.get();
    for (int walk = 0; g > 0 && g <= groups.count() && walk < 10000; ++walk) {
        const GroupRecord& group = groups.read(g);
        if (group.sst_switch != '0')
            paragraphs.push_back("SST" + std::to_string(std::abs(int(group.control_level.get()))));
        g = group.next_group.get();
    }
    return paragraphs;
}

// --------------------------------------------------------------------------
// Support routines. Recording a routine: the expanded %Y is added as one more
// word to the routine list (a capture on its handle, which is stored back).
inline void record_routine(Channel& ch, PhaseStateBlock& state) {
    set_routine_list_handle(state, ch.begin_capture(routine_list_handle(state)));
    ch.more(" %Y");
    set_routine_list_handle(state, ch.end_capture());
}

// The call of the support routine named by %Y: "CALL "name" USING" in area B;
// the routine is recorded when the routine list switch is on.
inline void support_call(Channel& ch, PhaseStateBlock& state, TableControlBlock& tcb) {
    ch.area_b("%A %K%Y%K USING");
    tcb.support_routine_used = '1';
    if (options_of(state).routine_list != '0') record_routine(ch, state);
}

// --------------------------------------------------------------------------
// The end of a program's generated text: the END PROGRAM headers that follow
// and, at the end of the source, the copies of the recorded support routines.
// Used by the general procedures after a program with reports and by the
// statement rewriting after a program without REPORT SECTION.

// Copies the END PROGRAM headers at the read position (one per program that
// ends there); each withdraws the GLOBAL names of the nesting level it closes
// (file assignment kind 0) and lowers the level.
inline void end_program_headers(Channel& ch, const PhaseCommonBlock& common, PhaseStateBlock& state,
                                TableControlBlock& tcb) {
    Table<AssignmentRecord> assignments(tcb.assignments);
    I16& level = state.program_depth;
    for (int programs = 0; programs < 1000 && ch.look() == "END"; ++programs) {
        if (level.get() > 0) {
            for (int16_t n = assignments.count(); n >= 1; --n) {
                AssignmentRecord& a = assignments.read(n);
                if (a.program_level.get() != level.get()) continue;
                a.global_kind.set(0);
                assignments.write_back();
            }
            level.set(static_cast<int16_t>(level.get() - 1));
        }
        for (int guard = 0; guard < 1000; ++guard) {
            const std::string token = ch.look();
            if (token.empty()) return;
            ch.set_line_kind(1);
            ch.call(ybstm::kCopy);
            if (token == ".") break;
            ch.look();
            if (common.token_class.bytes[0] == '1') break;
        }
    }
}

// Each routine of the routine list once, as a program of its own under its
// full name ("COPY <name> IN <library>." and "END PROGRAM <name>."): a copy
// nested in one program is out of reach of the next, and a name cut to 8
// characters misses its CALL. The list is released.
inline void copy_recorded_routines(Channel& ch, const PhaseCommonBlock& common, PhaseStateBlock& state) {
    std::vector<std::string> names;
    ch.begin_read(routine_list_handle(state));
    for (int guard = 0; guard < 10000; ++guard) {
        const std::string recorded = ch.fetch();
        if (recorded.empty()) break;
        // The handlers of printer and test files are no members of the copy libraries.
        if (recorded.rfind("QJFH", 0) == 0 && (recorded.compare(4, 4, "PRNT") == 0 || recorded.compare(4, 4, "TEST") == 0))
            continue;
        if (std::find(names.begin(), names.end(), recorded) == names.end()) names.push_back(recorded);
    }
    ch.end_read();
    const bool suppress = options_of(state).routine_list != '2';
    for (const std::string& routine : names) {
        ch.area_a("COPY ");
        ch.append_joined(routine);
        if (state.copy_library_switch == '0') {
            ch.more(common.literal_delimiter == '"' ? " IN PHSLIBQ" : " IN PHSLIBA");
            if (suppress) ch.more(" SUPPRESS");
        } else {
            ch.more(" IN TQ2SLIB");
        }
        ch.more(".");
        ch.area_a("END PROGRAM ");
        ch.append_joined(routine);
        ch.more(".");
    }
    ch.release(routine_list_handle(state));
    set_routine_list_handle(state, 0);
}

// The end of the current program in the source: its END PROGRAM headers, and
// when the source ends there the recorded support routines, after an END
// PROGRAM header of the program's own when the source gives none. True when
// the source has ended.
inline bool finish_program(Channel& ch, const PhaseCommonBlock& common, PhaseStateBlock& state,
                           TableControlBlock& tcb) {
    const bool own_end = ch.look() == "END";
    if (own_end) end_program_headers(ch, common, state, tcb);
    const bool ended = ch.token_length() == 0;
    if (ended && tcb.support_routine_used != '0' && options_of(state).routine_list != '0' &&
        routine_list_handle(state) != 0) {
        if (!own_end) {
            ch.area_a("END PROGRAM ");
            ch.append_joined(std::string(state.program_name.trimmed()));
            ch.more(".");
        }
        copy_recorded_routines(ch, common, state);
    }
    return ended;
}

}  // namespace ybrw::codegen
