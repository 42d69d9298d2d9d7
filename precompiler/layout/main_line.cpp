// The layout phase's entry YBHCRL: the main line (subscript names, the
// report walk, the line buffer width, the next phase), the report pass (file,
// copies, EDI separator literals, the group walk, page regions, the dummy
// DETAIL group, generated control footings) and the group pass (region end,
// the entry walk, REPEATED checks, placement, duplicate 01 names).
#include <cstring>

#include "precompiler/layout/layout.h"
#include "precompiler/rtlib/rtlib.h"

namespace ybrw::layout {
namespace {

template <typename Block>
unsigned char* bytes(Block& block) {
    return reinterpret_cast<unsigned char*>(&block);
}

}  // namespace

Options Options::from(const PhaseStateBlock& state) {
    const auto* b = reinterpret_cast<const unsigned char*>(&state);
    return Options{char(b[0x108]), char(b[0x116]), char(b[0x117]), char(b[0x11b]),
                   char(b[0x124]), char(b[0x125]), char(b[0x12e])};
}

std::string group_type_code(int type) {
    static constexpr std::string_view kCodes = "DECHCFPHPFRHRFSHSFFHFFFN";
    if (type < 1 || type > 12) return "??";
    return std::string(kCodes.substr(size_t(type - 1) * 2, 2));
}

Phase::Phase(PhaseCommonBlock& common_block, PhaseStateBlock& state, TableControlBlock& table_control)
    : ch(common_block),
      common(common_block),
      tcb(table_control),
      opt(Options::from(state)),
      files(bytes(tcb.report_files)),
      reports(bytes(tcb.reports)),
      controls(bytes(tcb.controls)),
      groups(bytes(tcb.groups)),
      lines(bytes(tcb.lines)),
      entries(bytes(tcb.entries)),
      repetitions(bytes(tcb.repetitions)),
      positions(bytes(tcb.positions)),
      sums(bytes(tcb.sums)),
      functions(bytes(tcb.functions)),
      operand_lists(bytes(tcb.operand_lists)),
      styles(bytes(tcb.styles)),
      function_clauses(bytes(tcb.function_clauses)),
      presence(bytes(tcb.presence)),
      stack_(stack_block_) {
    int16_t length = kLevelContextRecord;
    std::memcpy(stack_block_, &length, 2);
}

void Phase::run() {
    // What the phase writes outside the report tables (the subscript names,
    // the EDI separator literals, rewritten pictures, generated counter
    // names) are stored items that later phases read by their handles; they
    // are captured into a text of the phase's own that is never placed, so
    // none of them lands in the generated program.
    ch.begin_capture(0);

    // The previous program's print-waiting procedures may still be held here.
    if (tcb.repeat_print_text.get() != 0) ch.release(tcb.repeat_print_text.get());

    for (int n = 1; n <= kRepetitionLevels; ++n) {
        subscript_names[size_t(n - 1)] = ch.new_item();
        ch.emit("DATA-SUB-");
        ch.emit_number(n);
        ch.emit(" ");
    }

    start_styles();
    for (int16_t n = int16_t(tcb.earlier_report_count.get() + 1); n > 0 && n <= reports.count(); ++n) {
        report_no = n;
        report_pass();
        // The file's finishing codes follow its last report.
        int16_t next_file = n < reports.count() ? reports.read(int16_t(n + 1)).file_entry.get() : int16_t(0);
        if (file_no != 0 && next_file != file_no && styles_requested()) {
            finish_file_styles();
            save_report();
        }
    }

    int16_t buffer = tcb.line_buffer_width.get();
    if (buffer > 0 && buffer < largest_record_width) tcb.line_buffer_width.set(largest_record_width);

    ch.end_capture();

    if (tcb.page_fit_phase_flag != '0' || tcb.repeat_phase_flag != '0')
        common.next_phase.set("RS");
    else if (tcb.control_breaks_needed != '0' || tcb.sums_needed != '0')
        common.next_phase.set("RN");
    else
        common.next_phase.set("RM");
}

void Phase::report_pass() {
    report = reports.read(report_no);
    if (report.file_entry.get() != file_no && report.file_entry.get() > 0 &&
        report.file_entry.get() <= files.count()) {
        file_no = report.file_entry.get();
        file = files.read(file_no);
        file_escape_ = false;
        new_style_file();
    }
    report.report_copies.set(file.duplication_count.get());
    if (file.page_buffer_kind == '1') request_deferred();
    if (file.type_text.get() != 0) printer_file_statement();
    last_group = 0;
    for (int16_t g = report.first_group.get(), walked = 0; g > 0 && g <= groups.count() && walked++ < groups.count();
         g = groups.read(g).next_group.get())
        last_group = g;
    file_style(true);
    report_style(true);
    if (file.print_call_text.get() != 0 && file.assignment_kind == '3') tcb.file_kind_flag = '1';
    rc = ReportCounters{};
    group_names.clear();
    if (tracing_groups()) console_line("RL:REPORT " + std::string(report.report_name.view()));

    if (edi_report()) {
        edi_element_literal = ch.new_item();
        emit_literal_character(report.format_delimiters[2]);
        edi_component_literal = ch.new_item();
        emit_literal_character(report.format_delimiters[3]);
    }
    report.first_sum_number.set(sums.count());
    report.operand_list_start.set(operand_lists.count());
    running_function = report.functions_before.get();

    // The group chain. A chain that runs past the table's count (a loop or
    // a number out of range) is an inconsistency of the tables: reported,
    // and the walk ends.
    int walked = 0;
    for (int16_t g = report.first_group.get(); g != 0;) {
        if (g < 0 || g > groups.count() || ++walked > groups.count()) {
            ch.set_line_from_record(report.rd_line.bytes);
            ch.diagnostic(998);
            break;
        }
        group_no = last_group = g;
        group_pass();
        g = group.next_group.get();
    }

    report_style(false);
    file_style(false);
    if (report.page_limit.get() != 0) complete_page_regions();

    if (report.detail_group_count.get() == 0) {
        GroupRecord dummy = blank_group();
        dummy.group_type.set(kDE);
        dummy.control_level.set(1);
        dummy.group_layout_kind = '2';
        dummy.group_line = report.rd_line;
        dummy.owning_report.set(report_no);
        if (last_group != 0) {
            groups.read(last_group).next_group.set(int16_t(groups.count() + 1));
            groups.write_back();
        }
        groups.rec() = dummy;
        int16_t n = groups.append();
        if (report.first_group.get() == 0) report.first_group.set(n);
        last_group = n;
    }

    if (report.cf_groups.get() < report.control_levels.get()) add_missing_control_footings();

    report.operand_list_end.set(operand_lists.count());
    if (report.control_break_test != '0') tcb.control_breaks_needed = '1';
    save_report();

    if (file.smallest_record_length.get() > largest_record_width)
        largest_record_width = file.smallest_record_length.get();
    if (file_no != 0) {
        if (widen_file_line(file, report.widest_line.get())) save_file();
        if (file.print_mode != '0' && file.code_width.get() <= 0) tcb.record_area_flag = '1';
    }
}

GroupRecord Phase::blank_group() {
    GroupRecord g{};
    std::memset(reinterpret_cast<unsigned char*>(&g) + kGroupZeroedLength, '0', sizeof g - kGroupZeroedLength);
    return g;
}

void Phase::group_pass() {
    group = groups.read(group_no);
    gw = GroupWork{};
    ew = EntryWork{};
    ctx = LevelContext{};
    saved_contexts = 0;
    if (stack_.count() > 0) stack_.empty();
    group.left_column.set(9999);
    group.owning_report.set(report_no);
    group.first_function.set(running_function);
    gw.next_entry = group.first_entry.get();
    gw.next_level = 99;
    int type = group.group_type.get();
    if (type >= kDE && type <= kCF) {
        int16_t page_limit = report.page_limit.get();
        int16_t footing = report.footing.get();
        int16_t last_detail = int16_t(report.last_detail.get() & 0xFFFF);
        if (group.group_limit_given != '0')
            gw.region_end = group.group_limit.get();
        else if (report.variable_last_detail != '0')
            gw.region_end = report.first_detail.get() != 0 ? report.first_detail.get() : int16_t(1);
        else if (type == kCF)
            gw.region_end = report.footing_plus == '0' ? (footing != 0 ? footing : page_limit)
                                                       : int16_t(page_limit - footing);
        else
            gw.region_end = last_detail != 0 ? last_detail : footing != 0 ? footing : page_limit;
    }

    if (group.group_layout_kind == '0') {
        // Every step of the walk reads an entry; splits append at most a few
        // entries per entry, so a walk longer than that is a chain that does
        // not end (the bound is fixed here: appended entries cannot raise it).
        const int limit = 8 * entries.count() + 64;
        int steps = 0;
        while (gw.next_level > 1) {
            if (gw.next_entry <= 0 || gw.next_entry > entries.count() || ++steps > limit) {
                ch.diagnostic(998);
                break;
            }
            entry_pass();
        }
        while (ctx.level != 0) close_group_item(ctx.entry);
    }

    ch.set_line_from_record(group.group_line.bytes);
    if (gw.kind3) ch.diagnostic(259);
    type = group.group_type.get();
    if (compatibility() && type > kCF && group.first_line_kind == '1') {
        group.end_line.set(int16_t(group.end_line.get() + 1));
        group.fixed_end.set(int16_t(group.fixed_end.get() + 1));
    }
    if (group.repeated_width.get() != 0) {
        if (group.first_line_kind == '5' && group.fixed_line == '0') ch.diagnostic(297);
        if (group.line_count.get() == 0 || group.inner_page_advance != '0') {
            ch.diagnostic(240);
            group.repeated_width.set(0);
            group.repeated_count.set(0);
        } else {
            report.repeated_group_count.set(int16_t(report.repeated_group_count.get() + 1));
        }
    }
    group.function_count.set(int16_t(running_function - group.first_function.get()));
    group.left_column.set(group.left_column.get() == 9999 ? int16_t(0) : int16_t(group.left_column.get() - 1));
    if (type >= kPH && report.page_limit.get() != 0) place_group();
    if (gw.operand_list_position != 0) {
        operand_lists.read(gw.operand_list_position).value.set(operand_lists.count());
        operand_lists.write_back();
    }

    // Two groups of one report with the same 01 name: the later one loses
    // its name. Whole names are compared: two names of 30 characters beyond
    // ASCII may share the 32 bytes the channel's text field holds.
    if (group.first_entry.get() > 0 && group.first_entry.get() <= entries.count()) {
        EntryRecord& first = entries.read(group.first_entry.get());
        if (first.data_name.get() != 0) {
            std::string name = zeltq2rt::whole_word(static_cast<uint32_t>(first.data_name.get()));
            if (!group_names.insert(name).second) {
                ch.set_line_from_record(first.entry_line.bytes);
                ch.diagnostic(42);
                entries.read(group.first_entry.get()).data_name.set(0);
                entries.write_back();
            }
        }
    }
    save_group();
}

// The delimiter itself is written doubled inside the literal: the figurative
// QUOTE is the quotation mark to cobc whatever the delimiter, so under APOST
// it would have put a quotation mark where the apostrophe belongs.
void Phase::emit_literal_character(char c) {
    if (c == ch.literal_delimiter()) {
        ch.emit("%Q%Q%Q%Q?");
        return;
    }
    ch.emit("%Q");
    ch.append_joined(std::string(1, c));
    ch.emit("%Q?");
}

void Phase::push_context() {
    std::memcpy(&stack_.rec(), &ctx, sizeof ctx);
    stack_.append();
    ++saved_contexts;
}

void Phase::pop_context() {
    stack_.pop();
    std::memcpy(&ctx, &stack_.rec(), sizeof ctx);
    --saved_contexts;
}

}  // namespace ybrw::layout

extern "C" int YBHCRL(void* common, void* state, void* table_control) {
    ybrw::layout::Phase(qv::record_at<ybrw::PhaseCommonBlock>(common), qv::record_at<ybrw::PhaseStateBlock>(state),
                        qv::record_at<ybrw::TableControlBlock>(table_control))
        .run();
    return 0;
}
