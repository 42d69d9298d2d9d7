// The report section analysis' frame: the entry YBHCRK, the start-up of the
// phase (stored texts and tables of an earlier program, %-letters, the
// default print call text, the report defaults, the report files), the
// REPORT SECTION header, one body per RD and the hand-off to "RL".
#include "precompiler/analysis/report_analysis.h"

#include <cstdio>
#include <cstring>

namespace ybrw::analysis {
namespace {

ReportAnalysis the_analysis;

}  // namespace

void ReportAnalysis::run(PhaseCommonBlock& common, PhaseStateBlock& state, ReportParamBlock& params,
                         TableControlBlock& tcb) {
    Channel channel(common);
    common_ = &common;
    state_ = &state;
    params_ = &params;
    tcb_ = &tcb;
    ch_ = &channel;
    // Whether the program's own WORKING-STORAGE may still follow (its header
    // was supplied before the report data), before a control changes it.
    const bool data_may_follow = state.past_working_storage == '2';
    start_up();
    // One body per RD; anything else up to the next RD is reported once and passed over.
    for (long guard = 0; section_state_ == '0' && guard < 1000000; ++guard) {
        classify();
        if (section_state_ != '0') break;
        if (code_ != code::kEnd) {
            ch_->diagnostic(11);
            skip_groups();
            continue;
        }
        report_body();
    }
    // The text ended inside the REPORT SECTION: no PROCEDURE DIVISION
    // follows, and what the report procedures need is not there.
    if (section_state_ == '2') ch_->diagnostic(12);
    undefined_names(data_may_follow || data_section_follows());
    // The generated-code capture ends with the phase, so that whatever a later
    // phase writes goes where that phase sends it.
    tcb.generated_code_text.set(static_cast<int32_t>(ch_->end_capture()));
    common.next_phase.set("RL");
}

// Whether the REPORT SECTION ended at the header of a data section: a
// WORKING-STORAGE (or LOCAL-STORAGE, LINKAGE) SECTION after it declares items
// the report may name, which the scanner reads only later.
bool ReportAnalysis::data_section_follows() {
    if (section_state_ != '1') return false;
    const uint32_t kept = ch_->position();
    ch_->look();
    bool data = false;
    for (std::string_view header : {"WORKING-STORAGE", "LOCAL-STORAGE", "LINKAGE"})
        data = data || (!ch_->literal() && ch_->is(header));
    ch_->set_position(kept);
    return data;
}

// The SOURCE, SUM and CONTROL names of the REPORT SECTION that nothing
// defines, and SUM names of items that hold no number, each said at its
// line. Not when the data names are not all known: the scanner passed data
// text it did not read entry by entry, or the program's own WORKING-STORAGE
// may follow the REPORT SECTION.
void ReportAnalysis::undefined_names(bool data_may_follow) {
    std::vector<NameReferences::Reference> undefined = name_references().take_undefined(state_->decimal_comma != '0');
    if (!name_references().data_known() || data_may_follow) return;
    const uint32_t line = ch_->line();
    for (const NameReferences::Reference& r : undefined) {
        ch_->set_line(r.line);
        if (r.alphanumeric) {
            ch_->diagnostic(293);
            continue;
        }
        switch (r.use) {
        case NameReferences::Use::Sum: diagnostic_with(86, r.name); break;
        case NameReferences::Use::Source: diagnostic_with(416, "SOURCE", r.name); break;
        case NameReferences::Use::Operand: diagnostic_with(416, "operand", r.name); break;
        case NameReferences::Use::Control: diagnostic_with(27, r.name); break;
        }
    }
    ch_->set_line(line);
}

void ReportAnalysis::start_up() {
    tcb_->generated_code_text.set(static_cast<int32_t>(ch_->capture(static_cast<uint32_t>(tcb_->generated_code_text.get()))));
    unsigned char* header = reinterpret_cast<unsigned char*>(tcb_);
    std::memset(header + offsetof(TableControlBlock, made_up_print_file), 0, 16);
    tcb_->earlier_report_count.set(tcb_->reports.header.count.get());
    tcb_->earlier_assignment_count.set(tcb_->assignments.header.count.get());
    std::memset(header + kFeatureFlagsOffset, '0', kFeatureFlagsLength);
    if (state_->program_ended == '1') {
        tcb_->default_code_width.set(0);
        for (qv::I32* text : {&tcb_->counter_name_list, &tcb_->released_text60, &tcb_->report_data_text,
                              &tcb_->repeat_print_text, &tcb_->function_argument_text, &tcb_->control_footing_names})
            ch_->release(static_cast<uint32_t>(text->get()));
        for_each_report_table(*tcb_, [&](auto& t) {
            if (static_cast<void*>(&t) != &tcb_->reports && static_cast<void*>(&t) != &tcb_->assignments)
                table(t, ybtab::kEmpty);
        });
    } else {
        // A further REPORT SECTION of the same program (refused with 17):
        // the UPON names of the sections before were resolved by their own
        // sum phase, which left group numbers in place of the names.
        table(tcb_->upon, ybtab::kEmpty);
    }
    section_state_ = '0';
    in_group_ = false;
    extension_flag_ = false;
    thousand_flag_ = false;
    error_flag_ = false;
    all_file_ = 0;
    all_line_ = 0;
    shared_built_ = 0;
    dialect_refusal_ = state_->fg_digit == '2' || state_->fg_digit == '6';
    define_letters();
    default_print_call();
    take_defaults();
    report_files();
    uint32_t line = ch_->line();
    ch_->look();
    if (dialect_refusal_) {
        dialect_check("REPORT SECTION");
        ch_->look();
    }
    report_section_header();
    ch_->set_line(line);
    state_->report_section_seen = '1';
    std::memset(&tcb_->positions.record, 0, sizeof tcb_->positions.record);
    table(tcb_->positions, ybtab::kAppend);
}

void ReportAnalysis::define_letters() {
    std::string quote(1, common_->literal_delimiter);
    ch_->define_letter('Q', quote);
    ch_->define_letter('K', quote);
    ch_->define_letter('U', "R--");
    ch_->define_letter('A', "CALL");
    // The support routines are programs of the compiler's own: their names
    // never take the "_" or "__" of a target's external names.
    ch_->define_letter('X', "%Y");
    if (state_->switch_s != '1') {
        ch_->define_letter('Y', "TQ2");
        ch_->define_letter('C', "COMP-5");
    } else {
        ch_->define_letter('Y', "YBR");
        ch_->define_letter('C', state_->level_char == '2' ? "COMP-4" : "BINARY");
    }
}

void ReportAnalysis::hex_literal(unsigned char c) {
    char digits[3];
    std::snprintf(digits, sizeof digits, "%02X", c);
    ch_->append_template("X%Q");
    ch_->append_joined(digits);
    ch_->append_template("%Q");
}

// The default print call text: the undefined item, the default picture and
// two one-character literals, then after "!" the call of the print routine.
void ReportAnalysis::default_print_call() {
    ch_->append_template("%UUNDEF?");
    tcb_->default_picture.set(static_cast<int32_t>(ch_->new_item()));
    ch_->append_template(" X ");
    hex_literal(common_->shift_out);
    ch_->append_template("?");
    hex_literal(common_->shift_in);
    ch_->append_template("? ? ! ");
    ch_->line_kind(0);
    ch_->append_template("%A %K");
    ch_->append_template(state_->switch_s == '1' ? "YBRFH" : "%YF");
    ch_->append_template("CTL%Q");
    ch_->append_template(" USING ?");
}

// The run-wide report defaults. The thousand in the parameter block's third
// value is read, not taken off the driver's block, so that every source
// program of the run sees it alike.
void ReportAnalysis::take_defaults() {
    tcb_->default_record_length.set(256);
    if (params_->ctrlen_default.get() != 0) tcb_->control_length_default.set(params_->ctrlen_default.get());
    if (params_->default6.get() != 0) tcb_->default_code_width.set(params_->default6.get());
    if (params_->dialect1 != '0' && params_->dialect1 != 0) tcb_->dialect_level1 = params_->dialect1;
    if (params_->dialect2 != '0' && params_->dialect2 != 0) tcb_->dialect_level2 = params_->dialect2;
    if (params_->default10.get() != 0) tcb_->default10.set(params_->default10.get());
    int third = params_->default8.get();
    if (third > 999) {
        third -= 1000;
        thousand_flag_ = true;
    }
    if (third != 0 && third < tcb_->default10.get()) tcb_->dialect_limit.set(static_cast<int16_t>(third));
    if (tcb_->dialect_level1 < '2') tcb_->dialect_limit.set(9999);
    if (params_->default12.get() != 0) tcb_->maximum_record_length.set(params_->default12.get());
    if (params_->line_limit.get() != 0) tcb_->default_record_length.set(params_->line_limit.get());
}

void ReportAnalysis::report_section_header() {
    if (ch_->is("RD")) {
        if (!switch_s()) ch_->diagnostic(17);
        return;
    }
    if (!ch_->is("REPORT")) ch_->diagnostic(17);
    ch_->take(1);
    ch_->skip();
    if (ch_->is(".")) ch_->take(1);
    else ch_->diagnostic(10);
}

void ReportAnalysis::report_body() {
    error_flag_ = false;
    overflow_given_ = sum_overflow_given_ = false;
    invalid_value_ = false;
    extended_ = false;
    in_group_ = false;
    control_counter_ = 1;
    multiple_controls_ = false;
    final_named_ = false;
    repeated_rd_ = false;
    ch_->look();
    rd_line_ = page_line_ = ch_->line();
    // An RD outside area A is reported and still taken: left unread it would
    // start the same description again and again.
    if (ch_->is("RD")) {
        if (!ch_->area_a()) ch_->diagnostic(11);
        ch_->take(1);
        if (dialect_refusal_) dialect_check("RD");
    } else {
        ch_->diagnostic(11);
    }
    tcb_->report_files.header.current.set(0);
    classify();
    if (code_ == code::kUserWord) {
        report_name_step();
    } else {
        ch_->diagnostic(14);
        made_up_print_file();
        char name[32];
        std::snprintf(name, sizeof name, "R--RD%03d", tcb_->reports.header.count.get() + 1);
        report().report_name.set(name);
        clear_report_record();
        report_mode_flags();
        // The report goes to the made-up print file, not to file entry 1
        // (which may be an input file).
        report().file_entry.set(tcb_->made_up_print_file.get());
        report().origin = '2';
        append_report();
        if (file().first_report.get() == 0) {
            file().first_report.set(tcb_->reports.header.count.get());
        }
    }
    ReportRecord& r = report();
    r.allow_source_sum_corr = state_->ans68;
    r.allow_automatic_varying = state_->autovar;
    if (params_->c28 == '1') r.allow_source_sum_corr = '1';
    if (params_->autovar == '1') r.allow_automatic_varying = '1';
    r.sum_overflow_option = '1';
    r.overflow_option = '1';
    r.final_control = '1';
    functions_at_rd_ = tcb_->functions.header.count.get();
    r.functions_before.set(functions_at_rd_);
    r.controls_before.set(tcb_->controls.header.count.get());
    r.first_entry.set(static_cast<int16_t>(tcb_->entries.header.count.get() + 1));
    std::memset(&tcb_->controls.record, 0, sizeof tcb_->controls.record);
    tcb_->controls.record.control_counter_switch = '0';
    tcb_->controls.record.reference_modified = '0';
    table(tcb_->controls, ybtab::kAppend);
    r.control_levels.set(1);
    code_ = 0;
    rd_entry();
    in_group_ = true;
    classify();
    if (code_ != code::kEnd && convert_level(token_) != 1) ch_->diagnostic(41);
    group_entries();
    finish_report();
}

// Words up to the next RD, SECTION or DIVISION header or the end of the
// source passed over.
void ReportAnalysis::skip_groups() {
    for (long guard = 0; guard < 100000000; ++guard) {
        classify();
        if (code_ == code::kEnd) return;
        consume();
    }
}

void ReportAnalysis::finish_report() {
    ReportRecord& r = report();
    if (r.first_group.get() != 0) {
        tcb_->groups.record.next_group.set(0);
        table(tcb_->groups, ybtab::kWriteBack);
    }
    if (tcb_->report_files.header.current.get() != 0) {
        // The file's STYLE is read with the first description of its first
        // report; a repeated one finds it read already.
        if (!repeated_rd_ && tcb_->reports.header.current.get() == file().first_report.get()) kept_style_clause();
        table(tcb_->report_files, ybtab::kWriteBack);
    }
    if (r.page_limit.get() != 0) page_check();
    if (tcb_->functions.header.count.get() > functions_at_rd_) {
        tcb_->functions.record.last_of_report = '1';
        table(tcb_->functions, ybtab::kWriteBack);
    }
    r.kept_text.set(0);
    table(tcb_->reports, ybtab::kWriteBack);
}

// The FD's STYLE clause, kept by position, is read now that the report's
// file is known; its style entry replaces the position's first two bytes.
void ReportAnalysis::kept_style_clause() {
    uint32_t position = static_cast<uint32_t>(file().style_position.get());
    if (position == 0) return;
    char kept_state = section_state_;
    uint32_t kept_position = ch_->position();
    ch_->set_position(position);
    ch_->take(1);
    int found = style_clause(0);
    if (found != 0 && tcb_->styles.record.condition.get() != 0) ch_->diagnostic(371);
    ch_->set_position(kept_position);
    section_state_ = kept_state;
    int16_t entry = static_cast<int16_t>(found);
    std::memcpy(file().style_position.bytes, &entry, 2);
}

}  // namespace ybrw::analysis

extern "C" int YBHCRK(void* common, void* state, void* report_params, void* table_control) {
    ybrw::analysis::the_analysis.run(*static_cast<ybrw::PhaseCommonBlock*>(common),
                                     *static_cast<ybrw::PhaseStateBlock*>(state),
                                     *static_cast<ybrw::ReportParamBlock*>(report_params),
                                     *static_cast<ybrw::TableControlBlock*>(table_control));
    return 0;
}
