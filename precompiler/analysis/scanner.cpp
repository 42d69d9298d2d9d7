// The source scanner's frame: the entry YBHCSI, the resume points, the walk
// through the divisions in their order, the hand-offs to the other phases,
// the phase choice at the PROCEDURE DIVISION and the start of a further
// source program.
#include "precompiler/analysis/scanner.h"

#include <algorithm>
#include <cstring>

#include "precompiler/analysis/condition_names.h"
#include "precompiler/analysis/name_references.h"

namespace ybrw::analysis {
namespace {

Scanner the_scanner;

}  // namespace

void Scanner::run(PhaseCommonBlock& common, PhaseStateBlock& state) {
    Channel channel(common);
    common_ = &common;
    state_ = &state;
    ch_ = &channel;
    copy_before_ = false;
    special_names_flag_ = false;
    level_ = 0;
    last_hit_ = 0;

    Stage stage;
    switch (state.resume_point.get()) {
        case 1: stage = file_entries(true); break;
        case 2: stage = Stage::WsEntries; break;
        case 3: stage = linkage_entries(); break;
        case 4: stage = resume_after_report_analysis(); break;
        case 5: classify(); stage = Stage::ReportEntries; break;
        case 6: stage = Stage::AfterProcedure; break;
        default: stage = start_program(); break;
    }
    // Every stage moves the read position on or ends the walk; the bound
    // guards against a stage that stops moving on malformed input.
    for (long steps = 0; stage != Stage::Done && steps < 10000000; ++steps) {
        switch (stage) {
            case Stage::Identification: stage = identification(); break;
            case Stage::Environment: stage = environment(); break;
            case Stage::Data: stage = data_division(); break;
            case Stage::FileEntries: stage = file_entries(false); break;
            case Stage::WorkingStorage: stage = working_storage(); break;
            case Stage::WsEntries: stage = ws_entries(); break;
            case Stage::AfterWs: stage = after_working_storage(); break;
            case Stage::ReportSection: stage = report_section(); break;
            case Stage::ReportEntries: stage = report_entries(); break;
            case Stage::Procedure: stage = procedure(); break;
            case Stage::AfterProcedure: stage = after_procedure(); break;
            case Stage::Done: break;
        }
    }
    if (file_piece_open_) end_file_piece();
}

Scanner::Stage Scanner::start_program() {
    state_->program_depth.set(static_cast<int16_t>(state_->program_depth.get() + 1));
    // Condition-names of containing programs stay known to contained ones.
    if (state_->program_depth.get() == 1) {
        condition_names().clear();
        name_references().clear();
        noted_entry_ = UINT32_MAX;
    }
    std::memset(reinterpret_cast<unsigned char*>(state_) + offsetof(PhaseStateBlock, r246), 0, 14);
    std::memset(&state_->decimal_comma, '0', 12);
    state_->currency_sign = '$';
    // A contained program reads its numbers and pictures under the
    // DECIMAL-POINT IS COMMA and CURRENCY SIGN of the program that contains
    // it, as the compiler does.
    const size_t depth = static_cast<size_t>(std::max<int16_t>(state_->program_depth.get(), 1));
    if (depth > 1 && depth - 1 <= notations_.size()) {
        state_->decimal_comma = notations_[depth - 2].decimal_comma;
        state_->currency_sign = notations_[depth - 2].currency_sign;
    }
    return Stage::Identification;
}

Scanner::Stage Scanner::identification() {
    classify();
    if (scan_state_ == scan::kIdentification) {
        division_header();
    } else {
        ch_->look();
        if (ch_->is("ID")) {
            scan_state_ = scan::kIdentification;
            division_header();
        } else {
            generate("IDENTIFICATION DIVISION.");
            set_scan_position(scan::kIdentification);
        }
    }
    if (scan_state_ == scan::kProgramId) {
        // The word after PROGRAM-ID is the program's name, never a header:
        // a program named SD or FD is no file entry.
        ch_->copy();
        kept_line_ = ch_->line();
        period_check();
    } else {
        if (!switch_s()) program_id_missing();
        generate("PROGRAM-ID.");
    }
    program_name();
    if (state_->program_ended != '1') banner();
    comment_paragraphs();
    return Stage::Environment;
}

// The division header at the read position, or, when it is missing, the
// generated one (unless a COPY came before); the scan position becomes the
// division's either way. Pending COPY statements are passed on after it.
void Scanner::division_or_generated(int state, std::string_view text) {
    if (scan_state_ == state) {
        division_header();
    } else {
        if (!copy_before_) {
            ch_->line_kind(2);
            ch_->append_template(text);
        }
        set_scan_position(state);
    }
    while (copy_flag_) copy_pass_through();
}

Scanner::Stage Scanner::environment() {
    division_or_generated(scan::kEnvironment, "ENVIRONMENT DIVISION.");
    if (scan_state_ == scan::kIdmsControl) {
        section_header();
        copy_pass_through();
    }
    configuration();
    state_->special_names_state = '0';
    if (scan_state_ == scan::kSpecialNames) special_names();
    else state_->special_names_point.set(static_cast<int32_t>(place(static_cast<uint32_t>(state_->special_names_point.get()))));
    const size_t depth = static_cast<size_t>(std::max<int16_t>(state_->program_depth.get(), 1));
    notations_.resize(depth);
    notations_[depth - 1] = {state_->decimal_comma, state_->currency_sign};
    if (state_->switch_i != '2') state_->switch_i = '1';
    state_->io_state = '0';
    input_output();
    if (trace_level() > '1') trace("SI: FOUND DATA DIVISION");
    return Stage::Data;
}

Scanner::Stage Scanner::data_division() {
    division_or_generated(scan::kData, "DATA DIVISION.");
    if (scan_state_ == scan::kUnlistedBeforeWs) unlisted_section();
    while (copy_flag_) copy_pass_through();
    if (scan_state_ > scan::kData && scan_state_ <= scan::kFd) {
        state_->data_section = 'F';
        if (scan_state_ == scan::kFile) {
            section_header();
            while (copy_flag_) copy_pass_through();
        } else {
            generate("FILE SECTION.");
            set_scan_position(scan::kFile);
        }
        for (int guard = 0; (scan_state_ < scan::kFd || scan_state_ == scan::kDataEntry) && guard < 1000000; ++guard)
            copy_pass_through();
        return Stage::FileEntries;
    }
    return Stage::WorkingStorage;
}

// FD and SD entries with their record entries (resumed at the look at the
// next level number).
Scanner::Stage Scanner::file_entries(bool resumed) {
    for (;;) {
        if (!resumed) {
            if (scan_state_ != scan::kFd) return Stage::WorkingStorage;
            if (report_writer()) begin_file_piece();
            ch_->copy_through('.');
        }
        resumed = false;
        for (;;) {
            level_look();
            if (level_ > 0 || (!ch_->area_a() && !ch_->ended())) {
                if (data_components()) {
                    if (file_piece_open_) end_file_piece();
                    return data_entry_exit(1);
                }
                ch_->copy_through('.');
                continue;
            }
            classify();
            // A word in area A that begins no header or entry: one before an FD.
            if (scan_state_ == 0) stray_word(true);
            check_after_header();
            if (scan_state_ == scan::kUnlistedBeforeWs) unlisted_section();
            if (scan_state_ == scan::kDataEntry) continue;
            break;
        }
        if (file_piece_open_) end_file_piece();
        if (scan_state_ != scan::kFd) return Stage::WorkingStorage;
    }
}

Scanner::Stage Scanner::data_entry_exit(int resume_point) {
    state_->resume_point.set(static_cast<int16_t>(resume_point));
    common_->phase_subcode.set(0);
    common_->next_phase.set(switch_v() ? "VS" : switch_u() ? "UD" : "PD");
    return Stage::Done;
}

// The REPORT SECTION: handed to the report section analysis when the report
// writer is on, else passed on as data entries.
Scanner::Stage Scanner::report_section() {
    state_->data_section = 'R';
    start_working_storage();
    end_working_storage();
    if (report_writer()) {
        common_->next_phase.set("RK");
        state_->resume_point.set(4);
        return Stage::Done;
    }
    if (scan_state_ == scan::kReport) {
        section_header();
    } else {
        generate("REPORT SECTION.");
    }
    set_scan_position(scan::kRd);
    check_after_header();
    return Stage::ReportEntries;
}

Scanner::Stage Scanner::report_entries() {
    for (int guard = 0; guard < 10000000; ++guard) {
        if (scan_state_ == scan::kRd) {
            ch_->copy_through('.');
            classify();
            continue;
        }
        level_look();
        if (level_ > 0) {
            if (switch_v()) return data_entry_exit(5);
            entry_with_subordinates();
            classify();
            continue;
        }
        if (scan_state_ > scan::kRd || ch_->ended()) break;
        ch_->copy_through('.');
        classify();
    }
    return Stage::Procedure;
}

// Back from the report section analysis: what follows the REPORT SECTION.
Scanner::Stage Scanner::resume_after_report_analysis() {
    set_scan_position(scan::kLinkageEnd);
    classify();
    check_after_header();
    if (scan_state_ == scan::kWorkingStorage) {
        header_skip();
        return Stage::WsEntries;
    }
    return scan_state_ < scan::kProcedure ? Stage::AfterWs : Stage::Procedure;
}

Scanner::Stage Scanner::procedure() {
    if (trace_level() > '1') trace("SI: FOUND PROCEDURE DIVISION");
    end_working_storage();
    procedure_header();
    if (state_->w228.get() % 8 > 3) {
        ch_->line_kind(3);
        ch_->append_template(">>XA");
    }
    common_->phase_subcode.set(0);
    if (report_writer()) {
        common_->next_phase.set("RR");
        common_->phase_subcode.set(1);
    } else if (switch_u()) {
        common_->next_phase.set("UP");
    } else if (switch_p()) {
        common_->next_phase.set("PP");
    } else if (!switch_v()) {
        if (switch_s()) common_->next_phase.set("SP");
        else ch_->copy_and_look_as_set();
    } else {
        ch_->look();
        if (ch_->is("DECLARATIVES")) {
            common_->next_phase.set("VR");
            common_->phase_subcode.set(1);
        } else {
            common_->next_phase.set("VA");
        }
    }
    return Stage::Done;
}

// Resume point 6: END sentences, the end of the source, or a further program.
Scanner::Stage Scanner::after_procedure() {
    for (int guard = 0; guard < 1000000; ++guard) {
        ch_->look();
        if (!ch_->is("END")) break;
        ch_->copy();
        rest_of_sentence();
        int16_t depth = state_->program_depth.get();
        if (depth > 0) state_->program_depth.set(static_cast<int16_t>(depth - 1));
    }
    if (ch_->length() == 0) {
        ch_->line_kind(0);
        ch_->copy(0);
        return Stage::Done;
    }
    state_->program_ended = '1';
    // The routine list (+436) is kept: the support routines that every
    // program of the source recorded are copied once, at the source's end.
    for (qv::I32* text : {&state_->special_literals, &state_->using_list, &state_->text396})
        ch_->release(static_cast<uint32_t>(text->get()));
    for (qv::I32* handle : {&state_->ws_end_point, &state_->ws_start_point, &state_->handle424,
                            &state_->special_names_point, &state_->handle400})
        handle->set(0);
    return start_program();
}

}  // namespace ybrw::analysis

extern "C" int YBHCSI(void* common, void* state) {
    ybrw::analysis::the_scanner.run(*static_cast<ybrw::PhaseCommonBlock*>(common),
                                    *static_cast<ybrw::PhaseStateBlock*>(state));
    return 0;
}
