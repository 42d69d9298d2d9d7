// A stand-in of the layout module, built only for the tests: on "RL" it
// prints the table-control block (header, feature flags, every record of
// every report table by field name, the texts that the handles name, as
// canonical text: the words one blank apart) on standard output and ends the
// run. The tests load it as libybrwtb.so from a folder of their own.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "precompiler/common/phase_blocks.h"
#include "precompiler/rtlib/rtlib.h"

namespace {

using namespace ybrw;

enum class Kind { Word, Byte, Number, Handle, Char, Text, Chars };

struct Field {
    const char* name;
    size_t offset;
    Kind kind;
    size_t size;
    // A Number field that holds a text position when the character at
    // `kind_at` is one of `text_kinds` (an entry's content, a condition).
    size_t kind_at = 0;
    const char* text_kinds = nullptr;
};

#define F(Record, field, kind) Field{#field, offsetof(Record, field), Kind::kind, sizeof(Record::field)}

PhaseCommonBlock* cb = nullptr;

void call(int16_t code) {
    qv::I16 request;
    request.set(code);
    YBPHSTM(cb, &request);
}

// The words of the item at `handle` up to its "?" (a whole stored text for a
// stored-text handle), one blank apart.
std::string canonical(uint32_t handle) {
    if (handle == 0) return "0";
    bool whole = handle < 0x00100000;
    qv::I32 kept = cb->slot2.value;
    cb->slot2.value.set(static_cast<int32_t>(handle));
    call(ybstm::kReadItems);
    std::string text;
    for (int n = 0; n < 400; ++n) {
        cb->line_kind.set(1);
        call(ybstm::kTake);
        if (cb->token_length.get() == 0) break;
        std::string word(cb->text_field.trimmed());
        if (!whole && (word == "?" || word == "!")) break;
        text += (text.empty() ? "" : " ") + word;
    }
    call(ybstm::kReadItemsEnd);
    cb->slot2.value = kept;
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20) c = '~';
    return "\"" + text + "\"";
}

std::string value(const unsigned char* base, const Field& f) {
    const unsigned char* p = base + f.offset;
    char buffer[64];
    switch (f.kind) {
        case Kind::Byte:
            std::snprintf(buffer, sizeof buffer, "%d", *p);
            return buffer;
        case Kind::Word: {
            int16_t v;
            std::memcpy(&v, p, 2);
            std::snprintf(buffer, sizeof buffer, "%d", v);
            return buffer;
        }
        case Kind::Number: {
            int32_t v;
            std::memcpy(&v, p, 4);
            if (f.text_kinds != nullptr && std::strchr(f.text_kinds, static_cast<char>(base[f.kind_at])) != nullptr)
                return canonical(static_cast<uint32_t>(v));
            std::snprintf(buffer, sizeof buffer, "%d", v);
            return buffer;
        }
        case Kind::Handle: {
            uint32_t v;
            std::memcpy(&v, p, 4);
            return canonical(v);
        }
        case Kind::Char:
        case Kind::Chars:
        case Kind::Text: {
            std::string s(reinterpret_cast<const char*>(p), f.size);
            if (f.kind == Kind::Text)
                while (!s.empty() && s.back() == ' ') s.pop_back();
            for (char& c : s)
                if (static_cast<unsigned char>(c) < 0x20) c = '~';
            return "\"" + s + "\"";
        }
    }
    return {};
}

void print(const std::string& prefix, const unsigned char* base, const std::vector<Field>& fields) {
    for (const Field& f : fields) std::printf("%s.%s = %s\n", prefix.c_str(), f.name, value(base, f).c_str());
}

template <typename Record>
void dump_table(const char* name, TableBlock<Record>& block, const std::vector<Field>& fields) {
    int count = block.header.count.get();
    std::printf("%s: %d\n", name, count);
    block.header.current.set(0);
    for (int i = 1; i <= count; ++i) {
        qv::I16 op;
        op.set(ybtab::kReadNext);
        YBPHTAB(&block, &op);
        print(std::string(name) + "[" + std::to_string(i) + "]", reinterpret_cast<const unsigned char*>(&block.record),
              fields);
    }
}

const std::vector<Field> kHeader = {
    F(TableControlBlock, control_length_default, Word), F(TableControlBlock, default_code_width, Word),
    F(TableControlBlock, dialect_limit, Word), F(TableControlBlock, default10, Word),
    F(TableControlBlock, dialect_level1, Char), F(TableControlBlock, dialect_level2, Char),
    F(TableControlBlock, maximum_record_length, Word), F(TableControlBlock, default_record_length, Word),
    F(TableControlBlock, generated_code_text, Handle), F(TableControlBlock, sum_operand_text, Handle),
    F(TableControlBlock, control_footing_names, Handle), F(TableControlBlock, upon_name_text, Handle),
    F(TableControlBlock, function_argument_text, Handle), F(TableControlBlock, made_up_print_file, Word),
    F(TableControlBlock, default_picture, Handle), F(TableControlBlock, report_section_text, Number),
    F(TableControlBlock, earlier_report_count, Word), F(TableControlBlock, earlier_assignment_count, Word),
};

const std::vector<Field> kFile = {
    F(ReportFileRecord, file_name, Text), F(ReportFileRecord, print_routine_word, Text),
    F(ReportFileRecord, first_report, Word), F(ReportFileRecord, assignment_text, Handle),
    F(ReportFileRecord, print_call_text, Handle), F(ReportFileRecord, type_text, Handle),
    F(ReportFileRecord, style_position, Number), F(ReportFileRecord, fd_line, Number),
    F(ReportFileRecord, record_length, Word), F(ReportFileRecord, smallest_record_length, Word),
    F(ReportFileRecord, code_width, Word), F(ReportFileRecord, select_ordinal, Word),
    F(ReportFileRecord, duplication_count, Word), F(ReportFileRecord, shared_file_link, Word),
    F(ReportFileRecord, file_status_text, Handle),
    Field{"digits", offsetof(ReportFileRecord, print_mode), Kind::Chars, 12},
};
// The twelve digits from print_mode on, as one string: print mode, assignment
// kind, page buffer, (state), recording mode, (group), external or batch,
// record description, first page, other clauses, GLOBAL, shared state.

const std::vector<Field> kReport = {
    F(ReportRecord, report_name, Text), F(ReportRecord, file_entry, Word), F(ReportRecord, first_group, Word),
    F(ReportRecord, page_limit, Word), F(ReportRecord, heading, Word), F(ReportRecord, first_detail, Word),
    F(ReportRecord, last_detail, Number), F(ReportRecord, footing, Word), F(ReportRecord, line_limit, Word),
    F(ReportRecord, line_limit_item, Handle), F(ReportRecord, code_item, Handle),
    F(ReportRecord, control_levels, Word), F(ReportRecord, controls_before, Word),
    F(ReportRecord, functions_before, Word), F(ReportRecord, global, Word), F(ReportRecord, page_control_level, Word),
    F(ReportRecord, ch_groups, Word), F(ReportRecord, cf_groups, Word), F(ReportRecord, overflow_literal, Handle),
    F(ReportRecord, sum_overflow_literal, Handle), F(ReportRecord, rd_line, Number),
    F(ReportRecord, first_entry, Word), F(ReportRecord, style_entry, Word), F(ReportRecord, code_width, Word),
    Field{"flags", kReportFlagsOffset, Kind::Chars, kReportFlagsLength},
};

const std::vector<Field> kControl = {
    F(ControlRecord, control_name, Handle), F(ControlRecord, name_words, Word),
    F(ControlRecord, control_counter_switch, Char), F(ControlRecord, reference_modified, Char),
    F(ControlRecord, ch_group, Word), F(ControlRecord, cf_group, Word), F(ControlRecord, multiple_cf_place, Word),
    F(ControlRecord, after_conditions, Word),
};
#define TEXT_IF(Record, field, kind_field, kinds) \
    Field{#field, offsetof(Record, field), Kind::Number, 4, offsetof(Record, kind_field), kinds}
const std::vector<Field> kGroup = {
    F(GroupRecord, group_name, Handle), F(GroupRecord, group_type, Word), F(GroupRecord, next_group, Word),
    F(GroupRecord, first_entry, Word), F(GroupRecord, group_limit, Word), F(GroupRecord, next_group_value, Word),
    F(GroupRecord, repeated_count, Word), F(GroupRecord, repeated_width, Word), F(GroupRecord, control_level, Word),
    F(GroupRecord, cf_controls, Word), F(GroupRecord, next_group_kind, Char), F(GroupRecord, group_limit_given, Char),
    F(GroupRecord, wrap_values, Char),
};
const std::vector<Field> kLine = {
    F(LineRecord, line_value, Word), F(LineRecord, value_count, Word), F(LineRecord, wrap_after, Number),
    F(LineRecord, wrap_to, Number), F(LineRecord, wrap_step, Word), F(LineRecord, line_kind, Char),
};
const std::vector<Field> kEntry = {
    F(EntryRecord, next_entry, Word), F(EntryRecord, level, Word), F(EntryRecord, next_level, Word),
    F(EntryRecord, line_entry, Word), F(EntryRecord, entry_line, Number), F(EntryRecord, data_name, Handle),
    F(EntryRecord, picture, Handle), F(EntryRecord, column, Word), F(EntryRecord, column_count, Word),
    TEXT_IF(EntryRecord, content, content_kind, "1367"), F(EntryRecord, longest_literal, Word),
    F(EntryRecord, shortest_literal, Word), F(EntryRecord, functions_before, Word),
    F(EntryRecord, function_count, Word), F(EntryRecord, repetition_entry, Word),
    TEXT_IF(EntryRecord, condition, condition_kind, "12456"), F(EntryRecord, style_entry, Word),
    F(EntryRecord, reset_level, Word), F(EntryRecord, column_kind, Char), F(EntryRecord, condition_kind, Char),
    F(EntryRecord, after_marker, Char), F(EntryRecord, content_kind, Char), F(EntryRecord, rounded, Char),
    F(EntryRecord, value_form, Char), F(EntryRecord, column_counter_used, Char), F(EntryRecord, fixed, Char),
    F(EntryRecord, sum_overflow_flag, Char), F(EntryRecord, sign, Char), F(EntryRecord, justified, Char),
    F(EntryRecord, display1, Char), F(EntryRecord, overflow_flag, Char), F(EntryRecord, error, Char),
    F(EntryRecord, line_counter_used, Char), F(EntryRecord, function, Char), F(EntryRecord, list_content, Char),
    F(EntryRecord, multiple_page, Char), F(EntryRecord, wrap, Char), F(EntryRecord, leading_sign, Char),
    F(EntryRecord, trailing_sign, Char),
};
const std::vector<Field> kRepetition = {
    F(RepetitionRecord, occurs_maximum, Word), F(RepetitionRecord, occurs_minimum, Word),
    F(RepetitionRecord, varying_text, Handle), F(RepetitionRecord, depending_item, Handle),
    F(RepetitionRecord, step, Word), F(RepetitionRecord, step_unit, Char), F(RepetitionRecord, depending_kind, Char),
};
const std::vector<Field> kPresence = {
    TEXT_IF(PresenceRecord, condition, condition_kind, "12456"), TEXT_IF(PresenceRecord, source, source_kind, "1367"),
    F(PresenceRecord, size, Word), F(PresenceRecord, style_entry, Word), F(PresenceRecord, condition_kind, Char),
    F(PresenceRecord, source_kind, Char), F(PresenceRecord, last, Char),
};

const std::vector<Field> kStyle = {
    F(StyleRecord, style_names, Handle), F(StyleRecord, name_count, Word), F(StyleRecord, condition_kind, Char),
    F(StyleRecord, condition, Handle),
};

const std::vector<Field> kPosition = {F(PositionRecord, value, Number), F(PositionRecord, kind, Char),
                                      F(PositionRecord, place, Char)};

const std::vector<Field> kFunction = {
    F(FunctionRecord, operand_position, Handle), F(FunctionRecord, first_upon, Word),
    F(FunctionRecord, tokens_before, Word), F(FunctionRecord, operand_digits, Byte), F(FunctionRecord, operand_decimals, Byte),
    F(FunctionRecord, operand_tokens, Word), F(FunctionRecord, upon_tokens, Word), F(FunctionRecord, term_start, Char), F(FunctionRecord, last_of_report, Char),
    F(FunctionRecord, operand_kind, Char), F(FunctionRecord, count, Char),
};
const std::vector<Field> kUpon = {
    F(UponRecord, name_position, Handle), F(UponRecord, upon_line, Number), F(UponRecord, first_function, Word),
    F(UponRecord, report, Word),
};
const std::vector<Field> kFunctionClause = {
    F(FunctionClauseRecord, function_text, Handle), F(FunctionClauseRecord, argument_count, Word),
    F(FunctionClauseRecord, result_field, Char), F(FunctionClauseRecord, expression_argument, Char),
};

const std::vector<Field> kAssignment = {
    F(AssignmentRecord, name, Text), F(AssignmentRecord, global_kind, Word), F(AssignmentRecord, program_level, Word),
    F(AssignmentRecord, target, Word),
};

}  // namespace

extern "C" int YBRWTB(void* common, void* /*state*/, void* table_control) {
    cb = static_cast<PhaseCommonBlock*>(common);
    auto& tcb = *static_cast<TableControlBlock*>(table_control);
    std::printf("phase = %.2s\n", cb->next_phase.bytes);
    print("header", reinterpret_cast<const unsigned char*>(&tcb), kHeader);
    std::printf("header.flags = \"%.28s\"\n", reinterpret_cast<const char*>(&tcb) + kFeatureFlagsOffset);
    dump_table("report_files", tcb.report_files, kFile);
    dump_table("reports", tcb.reports, kReport);
    dump_table("controls", tcb.controls, kControl);
    dump_table("groups", tcb.groups, kGroup);
    dump_table("lines", tcb.lines, kLine);
    dump_table("entries", tcb.entries, kEntry);
    dump_table("repetitions", tcb.repetitions, kRepetition);
    dump_table("presence", tcb.presence, kPresence);
    dump_table("positions", tcb.positions, kPosition);
    dump_table("styles", tcb.styles, kStyle);
    dump_table("functions", tcb.functions, kFunction);
    dump_table("upon", tcb.upon, kUpon);
    dump_table("function_clauses", tcb.function_clauses, kFunctionClause);
    dump_table("assignments", tcb.assignments, kAssignment);
    std::fflush(stdout);
    cb->next_phase.fill(' ');
    return 0;
}
