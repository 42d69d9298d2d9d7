// The seven phase blocks that the precompiler driver owns and passes by
// reference to the phase modules, byte for byte, plus the table block of the
// run-time library.
//
// The driver allocates every block once per run and passes the same storage
// on every call; the phases share their run state only through these blocks,
// the library's tables and work stores, and its source channel. Every offset
// below is part of the interface between the driver, the library and the four
// phase modules, so each one is checked at compile time.
//
// Numbers are little-endian (the machine's order) except the length word of
// the command-line parameter, which is big-endian. Flag characters hold the
// characters "0" and "1", never binary zero. Fields whose use belongs to a
// later phase, the driver or the library are kept as anonymous byte runs
// (`rNNN`, named after their offset); their owners give them names in views of
// their own over the same bytes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "precompiler/common/report_tables.h"
#include "precompiler/common/table_block.h"
#include "qvplat/record.h"

namespace ybrw {

using qv::BeU16;
using qv::I16;
using qv::I32;
using qv::Text;

// Sizes of the blocks, in the order in which YBRWIN receives them.
inline constexpr size_t kCommonBlockSize = 220;
inline constexpr size_t kStateBlockSize = 492;
inline constexpr size_t kCommandLineSize = 256;
inline constexpr size_t kOptionBlockSize = 320;
inline constexpr size_t kFileRunBlockSize = 316;
inline constexpr size_t kReportParamBlockSize = 32;
inline constexpr size_t kTableControlBlockSize = 1100;

// Record of the first keyword table (reserved words): 20 bytes.
struct ReservedWordRecord {
    unsigned char key[8];       // keyword key (big-endian halves)
    unsigned char r8[4];
    I32 long_word_position;     // 12: where a word of more than 8 characters is stored, else 0
    I16 class_code;             // 16: the word's class for the later phases
    char flag;                  // 18: "." on flagged words, else blank
    unsigned char r19;
};
QV_RECORD_SIZE(ReservedWordRecord, 20);
QV_FIELD_AT(ReservedWordRecord, long_word_position, 12);
QV_FIELD_AT(ReservedWordRecord, class_code, 16);
QV_FIELD_AT(ReservedWordRecord, flag, 18);

// Record of the second, third and fifth keyword tables: key and long-word
// position only (the tables answer whether a word belongs to them): 16 bytes.
struct KeywordRecord {
    unsigned char key[8];
    unsigned char r8[4];
    I32 long_word_position;     // 12
};
QV_RECORD_SIZE(KeywordRecord, 16);
QV_FIELD_AT(KeywordRecord, long_word_position, 12);

// Record of the fourth keyword table (report verbs and registers): 60 bytes,
// of which the front end fills 18.
struct ReportVerbRecord {
    unsigned char key[8];
    unsigned char r8[4];
    I32 long_word_position;     // 12
    Text<2> component_tag;      // 16: "RR", "VR", "PP" or blanks
    unsigned char r18[42];
};
QV_RECORD_SIZE(ReportVerbRecord, 60);
QV_FIELD_AT(ReportVerbRecord, component_tag, 16);

using ReservedWordTable = TableBlock<ReservedWordRecord>;
using KeywordTable = TableBlock<KeywordRecord>;
using ReportVerbTable = TableBlock<ReportVerbRecord>;
QV_RECORD_SIZE(ReservedWordTable, 32);
QV_RECORD_SIZE(KeywordTable, 28);
QV_RECORD_SIZE(ReportVerbTable, 72);

// ---------------------------------------------------------------------------
// Channel slot of the phase common block (24 bytes). The meaning of the slot
// beyond these values belongs to the source channel.
struct ChannelSlot {
    I32 value;                  // slot 1: number field; slot 2: item handle;
                                // slot 3: resume point (3-byte record position, 1-byte column)
    I16 word4;                  // 4: set to 12 at initialisation
    unsigned char r6[2];
    I32 word8;                  // 8: set to 0 at initialisation
    unsigned char r12[6];
    I16 store_handle;           // 18: copy of the main work-store handle (slots 1 and 2)
    unsigned char r20[4];
};
QV_RECORD_SIZE(ChannelSlot, 24);
QV_FIELD_AT(ChannelSlot, word4, 4);
QV_FIELD_AT(ChannelSlot, word8, 8);
QV_FIELD_AT(ChannelSlot, store_handle, 18);

// Offsets inside the 16 run option characters (common block 148 to 163).
namespace runopt {
inline constexpr size_t kListingOff = 0;     // 148: "1" = nothing is listed
inline constexpr size_t kTraceLevel = 4;     // 152
inline constexpr size_t kExpansion = 8;      // 156
inline constexpr size_t kLineDelivery = 13;  // 161
inline constexpr size_t kReportFlag = 15;    // 163
}  // namespace runopt

// ---------------------------------------------------------------------------
// Phase common block (220 bytes): item 1 of every phase and the first
// argument of every source-channel and table call of the library.
struct PhaseCommonBlock {
    char run_state;                   // 0: "1" before each phase of the first module; "3" before a diagnostic
    char literal_delimiter;           // 1: apostrophe or quotation mark
    unsigned char escape_char;        // 2: X'1B'
    char scanner_state;               // 3
    char return_code;                 // 4: digit; above "4" ends the run
    char layout_state;                // 5
    unsigned char shift_out;          // 6
    unsigned char shift_in;           // 7
    unsigned char line_number[4];     // 8: listing line number of a diagnostic (3 bytes, most significant first) and a 0
    unsigned char key[8];             // 12: token key (channel area)
    I16 token_length;                 // 20
    Text<4> token_class;              // 22
    I16 line_kind;                    // 26
    unsigned char r28[8];
    Text<32> text_field;              // 36: word or text handed to or from the source channel (67: %-letter)
    ChannelSlot slot1;                // 68: value = number field
    ChannelSlot slot2;                // 92: value = item handle
    ChannelSlot slot3;                // 116: value = resume point / stored-text append position
    unsigned char r140[8];
    Text<16> run_options;             // 148 to 163 (see runopt)
    Text<2> last_phase;               // 164
    Text<2> next_phase;               // 166: blanks = none
    I16 phase_subcode;                // 168
    I16 r170;                         // 170: read by the report phases
    Text<24> component_list;          // 172: "RWVLSCPHUX" and 14 blanks
    unsigned char r196[8];
    I16 work_store_handle;            // 204: main work store
    unsigned char store_open_parameter[2];  // 206: second item of the store open, the driver's
    I32 next_free_position;           // 208: kept by the input pass (4-byte units)
    unsigned char r212[8];

    I32& number_field() { return slot1.value; }
    I32& resume_point() { return slot3.value; }
};
QV_RECORD_SIZE(PhaseCommonBlock, kCommonBlockSize);
QV_FIELD_AT(PhaseCommonBlock, return_code, 4);
QV_FIELD_AT(PhaseCommonBlock, shift_out, 6);
QV_FIELD_AT(PhaseCommonBlock, line_number, 8);
QV_FIELD_AT(PhaseCommonBlock, key, 12);
QV_FIELD_AT(PhaseCommonBlock, token_length, 20);
QV_FIELD_AT(PhaseCommonBlock, token_class, 22);
QV_FIELD_AT(PhaseCommonBlock, line_kind, 26);
QV_FIELD_AT(PhaseCommonBlock, text_field, 36);
QV_FIELD_AT(PhaseCommonBlock, slot1, 68);
QV_FIELD_AT(PhaseCommonBlock, slot2, 92);
QV_FIELD_AT(PhaseCommonBlock, slot3, 116);
QV_FIELD_AT(PhaseCommonBlock, run_options, 148);
QV_FIELD_AT(PhaseCommonBlock, last_phase, 164);
QV_FIELD_AT(PhaseCommonBlock, next_phase, 166);
QV_FIELD_AT(PhaseCommonBlock, phase_subcode, 168);
QV_FIELD_AT(PhaseCommonBlock, component_list, 172);
QV_FIELD_AT(PhaseCommonBlock, work_store_handle, 204);
QV_FIELD_AT(PhaseCommonBlock, store_open_parameter, 206);
QV_FIELD_AT(PhaseCommonBlock, next_free_position, 208);

// ---------------------------------------------------------------------------
// Phase state block (492 bytes): item 2 of every phase but the input pass.
// Never cleared as a whole by the front end: a field keeps its value until a
// phase sets it.
struct PhaseStateBlock {
    unsigned char r0[4];
    ReservedWordTable reserved_words;  // 4: first keyword table
    KeywordTable verbs;                // 36: second keyword table
    ReportVerbTable report_verbs;      // 64: fourth keyword table
    KeywordTable scope_words;          // 136: third keyword table
    KeywordTable fd_words;             // 164: fifth keyword table
    I32 long_keyword_text;             // 192: stored text of the keywords longer than 8 characters
    unsigned char r196[16];
    I16 generation_setting;            // 212: -1; -2 for an "ICL-" target computer
    I16 w214;                          // 214: 2
    I16 component_mask;                // 216: bits 0 to 3 for component switches 1 to 4
    I16 ctrlen;                        // 218: CTRLEN value
    unsigned char r220[2];
    I16 release_number;                // 222: 1372
    I16 program_depth;                 // 224: raised at each source program, lowered at END PROGRAM
    I16 character_size;                // 226: of the object computer: 6, 8 or 9
    I16 w228;                          // 228: 0, or 3
    unsigned char r230[2];
    I32 run_date;                      // 232: DDMMYY
    I32 run_time;                      // 236: HHMMSS
    unsigned char r240[4];
    I16 w244;                          // 244: 160 once the object computer is classified
    unsigned char r246[2];             // 246: zeroed with 248..259 at each source program
    I16 scan_position;                 // 248: scan state of the last accepted header
    I16 resume_point;                  // 250: where the scanner goes on, 1 to 6; else a new program
    I32 file_control_text;             // 252: stored text of the SELECT entries (FILE-CONTROL text), 0 = none
    I32 file_section_text;             // 256: stored text of the FD/SD entries, a piece each (FILE SECTION text)
    unsigned char r260[4];
    Text<4> component_switches;        // 264: switches 1 to 4
    char component_switch5;            // 268: the driver's; read by the scanner
    unsigned char r269[7];
    char c276;                         // 276: "1"
    char usage_digit;                  // 277
    char level_char;                   // 278
    char ans68;                        // 279
    char autovar;                      // 280
    char c281;                         // 281
    char target_kind;                  // 282
    char fg_digit;                     // 283
    char oldval;                       // 284
    char c285;                         // 285: "0"
    char data_section;                 // 286: "F", "W", "L", "R": the data section in hand
    char program_ended;                // 287: "1" once a source program was scanned to its end
    Text<4> mo_text;                   // 288
    char decimal_comma;                // 292: "1" DECIMAL-POINT IS COMMA
    char sign_clause;                  // 293: "0", "1" LEADING, "2" other; one more with SEPARATE
    char past_working_storage;         // 294: "1" past WORKING-STORAGE (LINKAGE, a later section, a control
                                       //      declared after the report data); "2" a WORKING-STORAGE header
                                       //      supplied before the report data, every control declared before it
    char linkage_state;                // 295: "1" LINKAGE header passed on; "2" no USING phrase
    char ws_state;                     // 296: "0", "1" start point placed, "2" end point placed
    char io_state;                     // 297: INPUT-OUTPUT state
    char special_names_state;          // 298: "0", "1" header, "3" clauses
    char procedure_start;              // 299: "1" once the statement rewriting ran the program's procedure start
    char collating_sequence;           // 300: "1" the OBJECT-COMPUTER paragraph names a program collating sequence
    char report_section_seen;          // 301: "1" set by the report section analysis
    char currency_sign;                // 302: "$" unless SPECIAL-NAMES names another
    unsigned char r303;
    char switch_s;                     // 304: "1" with switch S
    char c305;                         // 305: "1" with switch S or target kind "2"
    char switch_i;                     // 306: "2" with switch I
    char c307;                         // 307: option character 61
    Text<16> source_computer;          // 308
    Text<20> object_computer;          // 324
    unsigned char option_area[40];     // 344: option characters (32 + 8), shown in the banner
    unsigned char r384[4];
    I32 special_literals;              // 388: stored text of the SPECIAL-NAMES "literal IS name" clauses
    I32 ws_end_point;                  // 392: insertion point at the end of WORKING-STORAGE
    I32 text396;                       // 396: a later phase's text, released at a further program
    I32 handle400;                     // 400: zeroed at a further program
    I32 ws_start_point;                // 404: insertion point at the start of WORKING-STORAGE
    I32 special_names_point;           // 408: SPECIAL-NAMES insertion point
    unsigned char r412[12];
    I32 handle424;                     // 424: zeroed at a further program
    I32 banner_point;                  // 428: insertion point of the banner's USING line
    unsigned char r432[4];
    I32 text436;                       // 436: the routine list, kept to the source's end
    I32 using_list;                    // 440: stored text of the USING list
    I32 program_id_point;              // 444: RECURSIVE insertion point in PROGRAM-ID (0: none; -line: INITIAL)
    char c448;                         // 448: "1" after the command line; "2" for "ICL-"; then the object computer class
    unsigned char escape_sequence[3];  // 449: X'1B' "A*"
    Text<20> program_name;             // 452
    I32 program_name_position;         // 472: read position of the PROGRAM-ID name as written
    unsigned char r476[5];
    char c481;                         // 481
    char switch_d;                     // 482: "1" with switch D
    char c483;                         // 483: option character 9
    char copy_library_switch;          // 484: "0" copies support routines from PHSLIBQ/PHSLIBA, else TQ2SLIB
    char c485;                         // 485: option character 7
    char cm_digit;                     // 486
    unsigned char r487[5];
};
QV_RECORD_SIZE(PhaseStateBlock, kStateBlockSize);
QV_FIELD_AT(PhaseStateBlock, reserved_words, 4);
QV_FIELD_AT(PhaseStateBlock, verbs, 36);
QV_FIELD_AT(PhaseStateBlock, report_verbs, 64);
QV_FIELD_AT(PhaseStateBlock, scope_words, 136);
QV_FIELD_AT(PhaseStateBlock, fd_words, 164);
QV_FIELD_AT(PhaseStateBlock, long_keyword_text, 192);
QV_FIELD_AT(PhaseStateBlock, generation_setting, 212);
QV_FIELD_AT(PhaseStateBlock, w214, 214);
QV_FIELD_AT(PhaseStateBlock, component_mask, 216);
QV_FIELD_AT(PhaseStateBlock, ctrlen, 218);
QV_FIELD_AT(PhaseStateBlock, release_number, 222);
QV_FIELD_AT(PhaseStateBlock, w228, 228);
QV_FIELD_AT(PhaseStateBlock, run_date, 232);
QV_FIELD_AT(PhaseStateBlock, run_time, 236);
QV_FIELD_AT(PhaseStateBlock, component_switches, 264);
QV_FIELD_AT(PhaseStateBlock, component_switch5, 268);
QV_FIELD_AT(PhaseStateBlock, c276, 276);
QV_FIELD_AT(PhaseStateBlock, usage_digit, 277);
QV_FIELD_AT(PhaseStateBlock, level_char, 278);
QV_FIELD_AT(PhaseStateBlock, autovar, 280);
QV_FIELD_AT(PhaseStateBlock, target_kind, 282);
QV_FIELD_AT(PhaseStateBlock, c285, 285);
QV_FIELD_AT(PhaseStateBlock, mo_text, 288);
QV_FIELD_AT(PhaseStateBlock, switch_s, 304);
QV_FIELD_AT(PhaseStateBlock, c307, 307);
QV_FIELD_AT(PhaseStateBlock, source_computer, 308);
QV_FIELD_AT(PhaseStateBlock, object_computer, 324);
QV_FIELD_AT(PhaseStateBlock, option_area, 344);
QV_FIELD_AT(PhaseStateBlock, program_depth, 224);
QV_FIELD_AT(PhaseStateBlock, character_size, 226);
QV_FIELD_AT(PhaseStateBlock, w244, 244);
QV_FIELD_AT(PhaseStateBlock, scan_position, 248);
QV_FIELD_AT(PhaseStateBlock, resume_point, 250);
QV_FIELD_AT(PhaseStateBlock, file_control_text, 252);
QV_FIELD_AT(PhaseStateBlock, file_section_text, 256);
QV_FIELD_AT(PhaseStateBlock, data_section, 286);
QV_FIELD_AT(PhaseStateBlock, program_ended, 287);
QV_FIELD_AT(PhaseStateBlock, decimal_comma, 292);
QV_FIELD_AT(PhaseStateBlock, special_names_state, 298);
QV_FIELD_AT(PhaseStateBlock, procedure_start, 299);
QV_FIELD_AT(PhaseStateBlock, collating_sequence, 300);
QV_FIELD_AT(PhaseStateBlock, report_section_seen, 301);
QV_FIELD_AT(PhaseStateBlock, currency_sign, 302);
QV_FIELD_AT(PhaseStateBlock, special_literals, 388);
QV_FIELD_AT(PhaseStateBlock, ws_end_point, 392);
QV_FIELD_AT(PhaseStateBlock, ws_start_point, 404);
QV_FIELD_AT(PhaseStateBlock, special_names_point, 408);
QV_FIELD_AT(PhaseStateBlock, handle424, 424);
QV_FIELD_AT(PhaseStateBlock, banner_point, 428);
QV_FIELD_AT(PhaseStateBlock, text436, 436);
QV_FIELD_AT(PhaseStateBlock, using_list, 440);
QV_FIELD_AT(PhaseStateBlock, program_id_point, 444);
QV_FIELD_AT(PhaseStateBlock, c448, 448);
QV_FIELD_AT(PhaseStateBlock, program_name, 452);
QV_FIELD_AT(PhaseStateBlock, program_name_position, 472);
QV_FIELD_AT(PhaseStateBlock, escape_sequence, 449);
QV_FIELD_AT(PhaseStateBlock, c481, 481);
QV_FIELD_AT(PhaseStateBlock, c483, 483);
QV_FIELD_AT(PhaseStateBlock, c485, 485);
QV_FIELD_AT(PhaseStateBlock, cm_digit, 486);
QV_FIELD_AT(PhaseStateBlock, copy_library_switch, 484);

// The zero bytes with which the generated program clears and tests its own
// counters, switches and fillers. Under a PROGRAM COLLATING SEQUENCE cobc
// gives the figurative LOW-VALUES the alphabet's first character, so such a
// program gets a hexadecimal literal, which stays binary zero; the text of
// every other program is unchanged.
inline const char* zero_bytes(const PhaseStateBlock& state) {
    return state.collating_sequence == '1' ? "ALL X%Q00%Q" : "LOW-VALUES";
}

// ---------------------------------------------------------------------------
// Command-line parameter (256 bytes): set by the driver, never changed.
struct CommandLineParameter {
    BeU16 length;      // 0: big-endian
    char text[254];    // 2: file names and switch groups
};
QV_RECORD_SIZE(CommandLineParameter, kCommandLineSize);
QV_FIELD_AT(CommandLineParameter, text, 2);

// ---------------------------------------------------------------------------
// Option block (320 bytes): reset by the parameter phase for every source
// program, then changed by the option parser and by option directives in the
// source during the input pass.
struct OptionBlock {
    char listing;                 // 0: "1"; switches N and X: "0"
    char switch_gx;               // 1: "0"; G: "1"; X: "2"
    char switch_w;                // 2: "1"; W: "0"
    char switch_c;                // 3: "1"; C: "0"
    char c4;                      // 4
    char cc_marker;               // 5: conditional compilation marker, blank
    char c6;                      // 6
    char c7;                      // 7
    char quote_char;              // 8
    char c9;                      // 9
    char c10[2];                  // 10
    char expansion;               // 12: "1"; J: "0"
    char end_check;               // 13: end-of-source check
    char c14;                     // 14
    char c15;                     // 15
    char c16[6];                  // 16
    char c22;                     // 22
    char c23;                     // 23
    char monitor_level;           // 24: monitor and trace level digit
    char c25;                     // 25
    char c26;                     // 26
    char c27;                     // 27
    Text<4> component_switches;   // 28: component switches 1 to 4
    unsigned char page_length;    // 32
    char c33;                     // 33
    char listing_spacing;         // 34
    char stop_after_input;        // 35: "0" = stop after the input pass
    char c36[4];                  // 36
    char c40;                     // 40: "2"
    char switch_v;                // 41: "1"; V: "0"
    unsigned char shift_out;      // 42: X'0E'
    unsigned char shift_in;       // 43: X'0F'
    Text<4> mo_text;              // 44
    unsigned char line_width;     // 48: 0 stands for 256
    unsigned char ctrlen;         // 49: 0 stands for 256
    char ans68;                   // 50
    char autovar;                 // 51
    char c52;                     // 52
    char source_format;           // 53: "0" fixed, "1" free
    char c54;                     // 54
    char c55;                     // 55
    char c56;                     // 56
    char c57;                     // 57
    char fg_digit;                // 58
    char sosi;                    // 59
    char c60;                     // 60
    char c61;                     // 61
    char oldval;                  // 62
    char switch_a;                // 63
    char c64[4];                  // 64
    char blanks68[24];            // 68: blanks
    unsigned char zero92[198];    // 92: binary zero
    char c290[6];                 // 290: "010000"
    unsigned char r296[16];
    char comp_digit;              // 312
    unsigned char r313[7];
};
QV_RECORD_SIZE(OptionBlock, kOptionBlockSize);
// The one-byte counts of the option block (line width, CTRLEN) as numbers:
// 0 stands for 256.
inline int16_t byte_count(unsigned char value) { return value == 0 ? int16_t(256) : int16_t(value); }

// A flag character of the phase state block that the parameter phase may
// leave binary zero (the name prefix, the double underscore switch): zero
// counts as "0", off.
inline char state_flag(unsigned char value) { return value == 0 ? '0' : char(value); }
QV_FIELD_AT(OptionBlock, cc_marker, 5);
QV_FIELD_AT(OptionBlock, quote_char, 8);
QV_FIELD_AT(OptionBlock, expansion, 12);
QV_FIELD_AT(OptionBlock, end_check, 13);
QV_FIELD_AT(OptionBlock, monitor_level, 24);
QV_FIELD_AT(OptionBlock, component_switches, 28);
QV_FIELD_AT(OptionBlock, page_length, 32);
QV_FIELD_AT(OptionBlock, stop_after_input, 35);
QV_FIELD_AT(OptionBlock, c40, 40);
QV_FIELD_AT(OptionBlock, switch_v, 41);
QV_FIELD_AT(OptionBlock, mo_text, 44);
QV_FIELD_AT(OptionBlock, line_width, 48);
QV_FIELD_AT(OptionBlock, ctrlen, 49);
QV_FIELD_AT(OptionBlock, ans68, 50);
QV_FIELD_AT(OptionBlock, source_format, 53);
QV_FIELD_AT(OptionBlock, fg_digit, 58);
QV_FIELD_AT(OptionBlock, switch_a, 63);
QV_FIELD_AT(OptionBlock, blanks68, 68);
QV_FIELD_AT(OptionBlock, zero92, 92);
QV_FIELD_AT(OptionBlock, c290, 290);
QV_FIELD_AT(OptionBlock, comp_digit, 312);

// ---------------------------------------------------------------------------
// File and run block (316 bytes): set by the driver before the first call;
// the parameter phase resets bytes 4 to 31 (keeping 27) for every program.
struct FileRunBlock {
    Text<4> component_switches;   // 0: switches 1 to 4, the driver's
    char c4[4];                   // 4
    char monitor_level;           // 8: copy of option 24
    char c9[3];                   // 9
    char expansion;               // 12: option 12 after the input pass
    char c13[10];                 // 13
    char fg_default;              // 23: "0"
    char c24[2];                  // 24
    char dialect;                 // 26: "0" none, "1" ICL, "2" ICLO
    char target_compiler;         // 27: the driver's; keyword CM
    char switch_s;                // 28
    char level_copy;              // 29
    char switch_d;                // 30
    char switch_i;                // 31
    char pp_flag;                 // 32
    unsigned char resume_state;   // 33: 0 complete, 1 call again, 3 suspended, 9 open failed
    char next_line_indicator;     // 34
    unsigned char r35[3];
    char cm_digit;                // 38
    char routine_copies;          // 39: the driver's: "1" sets option character 61 (the routine list switch)
    unsigned char r40[4];
    Text<79> input_name;          // 44
    char extension_kind;          // 123: "1" default extension added, "2" extension CBL
    Text<80> intermediate_name;   // 124 (79 characters written)
    Text<80> listing_name;        // 204 (79 characters written)
    unsigned char r284[4];
    I16 page_check;               // 288: the driver's
    unsigned char r290[6];
    Text<20> pass_area;           // 296: the input pass's
};
QV_RECORD_SIZE(FileRunBlock, kFileRunBlockSize);
QV_FIELD_AT(FileRunBlock, monitor_level, 8);
QV_FIELD_AT(FileRunBlock, expansion, 12);
QV_FIELD_AT(FileRunBlock, fg_default, 23);
QV_FIELD_AT(FileRunBlock, dialect, 26);
QV_FIELD_AT(FileRunBlock, target_compiler, 27);
QV_FIELD_AT(FileRunBlock, level_copy, 29);
QV_FIELD_AT(FileRunBlock, pp_flag, 32);
QV_FIELD_AT(FileRunBlock, resume_state, 33);
QV_FIELD_AT(FileRunBlock, next_line_indicator, 34);
QV_FIELD_AT(FileRunBlock, cm_digit, 38);
QV_FIELD_AT(FileRunBlock, routine_copies, 39);
QV_FIELD_AT(FileRunBlock, input_name, 44);
QV_FIELD_AT(FileRunBlock, extension_kind, 123);
QV_FIELD_AT(FileRunBlock, intermediate_name, 124);
QV_FIELD_AT(FileRunBlock, listing_name, 204);
QV_FIELD_AT(FileRunBlock, page_check, 288);
QV_FIELD_AT(FileRunBlock, pass_area, 296);

// ---------------------------------------------------------------------------
// Report parameter block (32 bytes): set up by the first module's dispatcher
// and the parameter phase; read by the report section analysis, which takes
// each default that is not zero into the table-control block.
struct ReportParamBlock {
    unsigned char r0[4];
    I16 ctrlen_default;           // 4: option CTRLEN, 0 taken as 256
    I16 default6;                 // 6: report defaults, cleared on each first call
    I16 default8;                 // 8
    I16 default10;                // 10
    I16 default12;                // 12
    I16 line_limit;               // 14: option line width, 0 taken as 256
    unsigned char r16[12];
    char c28;                     // 28: read by the report section analysis
    char autovar;                 // 29: "1" when the AUTOVAR switch is on
    char dialect1;                // 30: read by the report section analysis
    char dialect2;                // 31
};
QV_RECORD_SIZE(ReportParamBlock, kReportParamBlockSize);
QV_FIELD_AT(ReportParamBlock, ctrlen_default, 4);
QV_FIELD_AT(ReportParamBlock, default6, 6);
QV_FIELD_AT(ReportParamBlock, line_limit, 14);
QV_FIELD_AT(ReportParamBlock, c28, 28);
QV_FIELD_AT(ReportParamBlock, autovar, 29);
QV_FIELD_AT(ReportParamBlock, dialect1, 30);

// ---------------------------------------------------------------------------
// Table-control block (1,100 bytes): the report section analysis fills it
// from the REPORT SECTION; every later phase reads it, completes it and
// writes parts back. A 160-byte header of run-wide defaults, stored-text
// handles and feature flags, then the seventeen table blocks of the report
// tables (records in report_tables.h). Handles are the library's 32-bit
// stored-text or item handles, 0 = none. Where a later phase reads a byte
// under another name, the comment gives it in brackets.
struct TableControlBlock {
    unsigned char r0[4];
    I16 control_length_default;   // 0x04: report parameter +0x04 when not zero
    I16 default_code_width;       // 0x06: report parameter +0x06; 0 after an earlier program
    I16 dialect_limit;            // 0x08: 5 with a dialect; report parameter +0x08 [spacing threshold]
    I16 default10;                // 0x0a: report parameter +0x0a, bound of 0x08 [spacing step]
    char dialect_level1;          // 0x0c: dialect digit 1 [spacing mode]
    char dialect_level2;          // 0x0d: dialect digit 2
    unsigned char r14[2];
    I16 maximum_record_length;    // 0x10: report parameter +0x0c when not zero
    I16 default_record_length;    // 0x12: 256 or report parameter +0x0e; the made-up file, default LINE LIMIT
    I32 generated_code_text;      // 0x14: the analysis's output capture [analysis output text]
    I32 cross_foot_text;          // 0x18: later phases' captures, to 0x30
    I32 summing_between_text;     // 0x1c
    I32 general_subtotalling_text;  // 0x20
    I32 sst_text;                 // 0x24
    I32 control_break_test_text;  // 0x28
    I32 conditional_reset_text;   // 0x2c
    I32 repeat_procedure_text;    // 0x30
    I32 sum_operand_text;         // 0x34: operand texts of SUM/COUNT terms [work text]
    I32 page_fit_text;            // 0x38
    I32 sum_counter_text;         // 0x3c
    I32 control_footing_names;    // 0x40: first words of CF identifiers that name no control [sum name text]
    I32 group_indicate_text;      // 0x44
    I32 upon_name_text;           // 0x48: group names of UPON phrases
    I32 report_data_text;         // 0x4c: released at the analysis start
    I32 repeat_data_text;         // 0x50
    I32 repeat_print_text;        // 0x54: released at the analysis start
    I32 line_capture_text;        // 0x58
    I32 counter_name_list;        // 0x5c: released at the analysis start
    I32 released_text60;          // 0x60: released at the analysis start
    unsigned char r100[4];        // 0x64
    I32 function_argument_text;   // 0x68: generated argument items of FUNCTION clauses [function expression text]
    I16 save_item_count;          // 0x6c: zeroed with 0x6e at the start of each source program
    unsigned char r110[2];        // 0x6e
    char banner_switch;           // 0x70: "0" until the banner comment is captured (the driver presets 0x70..0x73 "0")
    char support_routine_used;    // 0x71
    char record_area_flag;        // 0x72
    char style_routine_state;     // 0x73
    I16 made_up_print_file;       // 0x74: report file entry of "R--PFILE" (0 = not made)
    I16 line_buffer_width;        // 0x76: cleared by the analysis; the layout phase's
    I32 default_picture;          // 0x78: item after "%UUNDEF": " X ", two literals, "!" and the print call
    I32 report_section_text;      // 0x7c: cleared by the analysis (see docs/REPORT-TABLES.md)
    I16 earlier_report_count;     // 0x80: report table count at the analysis start
    I16 earlier_assignment_count; // 0x82: file assignment table count at the analysis start
    // 0x84: 28 feature flags, "0" at the analysis start; "1" asks a later
    // phase for the feature. The analysis sets the ones marked "analysis:".
    char page_fit_used;           // 0x84
    char deepest_repetition;      // 0x85
    char deepest_vertical_step;   // 0x86
    char standard_subscript_level;  // 0x87
    char horizontal_repetition_depth;  // 0x88
    char code_move_flag;          // 0x89: analysis: a CODE clause accepted
    char printer_routine_switch;  // 0x8a: analysis: a print call text kept, or the made-up print record
    char sums_needed;             // 0x8b
    char urda_declared;           // 0x8c
    char page_fit_phase_flag;     // 0x8d
    char byte_count_item_flag;    // 0x8e: analysis: a report file in report mode
    char report_number_flag;      // 0x8f: analysis: a SELECT with DUPLICATED
    char repeat_request_flag;     // 0x90
    char control_breaks_needed;   // 0x91
    char break_line_flag;         // 0x92: analysis: a CONTROL HEADING FOR/OR PAGE
    char double_byte_flag;        // 0x93
    char repeat_phase_flag;       // 0x94: analysis: an ERROR clause
    char file_kind_flag;          // 0x95: analysis: a shared-report file assigned to a literal
    char report_file_flag;        // 0x96: analysis: FIRST PAGE NO ADVANCING
    char use_global_switch;       // 0x97: analysis: a GLOBAL RD
    char exrs_declared;           // 0x98
    char wsda_declared;           // 0x99
    char global_file_switch;      // 0x9a: analysis: a GLOBAL report file with a print call text
    char control_number_flag;     // 0x9b: analysis: a CONTROL FOOTING for several controls
    char zero_item_flag;          // 0x9c: analysis: an entry with WRAP values
    char carriage_control_flag;   // 0x9d: analysis: CODE and a file without print call text
    char file_number_flag;        // 0x9e: analysis: a report named by more than one FD
    char function_expression_flag;  // 0x9f: analysis: a FUNCTION argument literal or expression
    ReportFileTable report_files;         // 0x0a0
    ReportTable reports;                  // 0x100
    ControlTable controls;                // 0x1b8
    GroupTable groups;                    // 0x1d4
    LineTable lines;                      // 0x23c
    EntryTable entries;                   // 0x270
    RepetitionTable repetitions;          // 0x2e0
    PresenceTable presence;               // 0x308
    PositionTable positions;              // 0x324
    SumTable sums;                        // 0x338
    FunctionTable functions;              // 0x38c
    Table3ac table_3ac;                   // 0x3ac
    UponTable upon;                       // 0x3c0
    OperandListTable operand_lists;       // 0x3d8
    FunctionClauseTable function_clauses; // 0x3e8
    StyleTable styles;                    // 0x400
    AssignmentTable assignments;          // 0x418
};
QV_RECORD_SIZE(TableControlBlock, kTableControlBlockSize);
QV_FIELD_AT(TableControlBlock, control_length_default, 0x04);
QV_FIELD_AT(TableControlBlock, default_code_width, 0x06);
QV_FIELD_AT(TableControlBlock, dialect_limit, 0x08);
QV_FIELD_AT(TableControlBlock, default10, 0x0a);
QV_FIELD_AT(TableControlBlock, dialect_level1, 0x0c);
QV_FIELD_AT(TableControlBlock, dialect_level2, 0x0d);
QV_FIELD_AT(TableControlBlock, maximum_record_length, 0x10);
QV_FIELD_AT(TableControlBlock, default_record_length, 0x12);
QV_FIELD_AT(TableControlBlock, generated_code_text, 0x14);
QV_FIELD_AT(TableControlBlock, cross_foot_text, 0x18);
QV_FIELD_AT(TableControlBlock, repeat_procedure_text, 0x30);
QV_FIELD_AT(TableControlBlock, sum_operand_text, 0x34);
QV_FIELD_AT(TableControlBlock, control_footing_names, 0x40);
QV_FIELD_AT(TableControlBlock, upon_name_text, 0x48);
QV_FIELD_AT(TableControlBlock, report_data_text, 0x4c);
QV_FIELD_AT(TableControlBlock, repeat_print_text, 0x54);
QV_FIELD_AT(TableControlBlock, counter_name_list, 0x5c);
QV_FIELD_AT(TableControlBlock, released_text60, 0x60);
QV_FIELD_AT(TableControlBlock, function_argument_text, 0x68);
QV_FIELD_AT(TableControlBlock, save_item_count, 0x6c);
QV_FIELD_AT(TableControlBlock, banner_switch, 0x70);
QV_FIELD_AT(TableControlBlock, style_routine_state, 0x73);
QV_FIELD_AT(TableControlBlock, made_up_print_file, 0x74);
QV_FIELD_AT(TableControlBlock, line_buffer_width, 0x76);
QV_FIELD_AT(TableControlBlock, default_picture, 0x78);
QV_FIELD_AT(TableControlBlock, report_section_text, 0x7c);
QV_FIELD_AT(TableControlBlock, earlier_report_count, 0x80);
QV_FIELD_AT(TableControlBlock, earlier_assignment_count, 0x82);
QV_FIELD_AT(TableControlBlock, page_fit_used, 0x84);
QV_FIELD_AT(TableControlBlock, code_move_flag, 0x89);
QV_FIELD_AT(TableControlBlock, printer_routine_switch, 0x8a);
QV_FIELD_AT(TableControlBlock, byte_count_item_flag, 0x8e);
QV_FIELD_AT(TableControlBlock, report_number_flag, 0x8f);
QV_FIELD_AT(TableControlBlock, break_line_flag, 0x92);
QV_FIELD_AT(TableControlBlock, repeat_phase_flag, 0x94);
QV_FIELD_AT(TableControlBlock, file_kind_flag, 0x95);
QV_FIELD_AT(TableControlBlock, report_file_flag, 0x96);
QV_FIELD_AT(TableControlBlock, use_global_switch, 0x97);
QV_FIELD_AT(TableControlBlock, global_file_switch, 0x9a);
QV_FIELD_AT(TableControlBlock, control_number_flag, 0x9b);
QV_FIELD_AT(TableControlBlock, zero_item_flag, 0x9c);
QV_FIELD_AT(TableControlBlock, carriage_control_flag, 0x9d);
QV_FIELD_AT(TableControlBlock, file_number_flag, 0x9e);
QV_FIELD_AT(TableControlBlock, function_expression_flag, 0x9f);
QV_FIELD_AT(TableControlBlock, report_files, 0x0a0);
QV_FIELD_AT(TableControlBlock, reports, 0x100);
QV_FIELD_AT(TableControlBlock, controls, 0x1b8);
QV_FIELD_AT(TableControlBlock, groups, 0x1d4);
QV_FIELD_AT(TableControlBlock, lines, 0x23c);
QV_FIELD_AT(TableControlBlock, entries, 0x270);
QV_FIELD_AT(TableControlBlock, repetitions, 0x2e0);
QV_FIELD_AT(TableControlBlock, presence, 0x308);
QV_FIELD_AT(TableControlBlock, positions, 0x324);
QV_FIELD_AT(TableControlBlock, sums, 0x338);
QV_FIELD_AT(TableControlBlock, functions, 0x38c);
QV_FIELD_AT(TableControlBlock, table_3ac, 0x3ac);
QV_FIELD_AT(TableControlBlock, upon, 0x3c0);
QV_FIELD_AT(TableControlBlock, operand_lists, 0x3d8);
QV_FIELD_AT(TableControlBlock, function_clauses, 0x3e8);
QV_FIELD_AT(TableControlBlock, styles, 0x400);
QV_FIELD_AT(TableControlBlock, assignments, 0x418);
inline constexpr size_t kFeatureFlagsOffset = 0x84;
inline constexpr size_t kFeatureFlagsLength = 28;

// Every report table of the block, in block order.
template <typename Visit>
void for_each_report_table(TableControlBlock& block, Visit&& visit) {
    visit(block.report_files); visit(block.reports); visit(block.controls); visit(block.groups);
    visit(block.lines); visit(block.entries); visit(block.repetitions); visit(block.presence);
    visit(block.positions); visit(block.sums); visit(block.functions); visit(block.table_3ac);
    visit(block.upon); visit(block.operand_lists); visit(block.function_clauses); visit(block.styles);
    visit(block.assignments);
}

// The seven blocks of one run, as a driver or a test holds them. Zeroed by
// default; `prepare_for_run` sets what binary zero would get wrong.
struct PhaseBlocks {
    PhaseCommonBlock common{};
    PhaseStateBlock state{};
    CommandLineParameter command_line{};
    OptionBlock options{};
    FileRunBlock file_run{};
    ReportParamBlock report_params{};
    TableControlBlock table_control{};
};

// The driver's start values: the phase codes blank (a zeroed code is not
// blank and would name a phase), the driver's run option characters 158, 159
// and 161 "0" (161 "0" = no line delivery), all component switches off, the
// target compiler code and the report parameters' dialect characters "0";
// the record length of every report table (the library needs it before the
// first use), the report phases' four switches at 0x70 "0", and the copy
// library switch "1" (support routines copied from TQ2SLIB; no phase sets it).
inline void prepare_for_run(PhaseBlocks& blocks) {
    blocks.common.last_phase.fill(' ');
    blocks.common.next_phase.fill(' ');
    blocks.common.run_options.bytes[10] = '0';
    blocks.common.run_options.bytes[11] = '0';
    blocks.common.run_options.bytes[runopt::kLineDelivery] = '0';
    blocks.state.component_switches.fill('0');
    blocks.state.component_switch5 = '0';
    blocks.state.copy_library_switch = '1';
    blocks.file_run.component_switches.fill('0');
    blocks.file_run.target_compiler = '0';
    blocks.report_params.c28 = '0';
    blocks.report_params.dialect1 = '0';
    blocks.report_params.dialect2 = '0';
    blocks.table_control.dialect_level1 = '0';
    blocks.table_control.dialect_level2 = '0';
    for_each_report_table(blocks.table_control, [](auto& table) {
        table.header.record_length.set(static_cast<int16_t>(sizeof table.record));
    });
    blocks.table_control.banner_switch = '0';
    blocks.table_control.support_routine_used = '0';
    blocks.table_control.record_area_flag = '0';
    blocks.table_control.style_routine_state = '0';
}

}  // namespace ybrw
