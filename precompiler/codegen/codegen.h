// What the two code generation modules (YBRWGE in ge/, YBRWDP in dp/) share
// beyond the phases' common channel and tables (precompiler/common/channel.h):
// the phase state block fields that choose the generated forms, the console
// line of the traces, and the support routine call with the recording of the
// routine's name. Header-only, so that either module can use it without a link
// between them.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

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
    return Options{segment,         char(b[0x117]), char(b[0x119]), char(b[0x11a]), char(b[0x130]),
                   char(b[0x131]), char(b[0x133]), char(b[0x1e2]), char(b[0x1e6])};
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

}  // namespace ybrw::codegen
