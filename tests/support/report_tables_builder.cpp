// The report-table builder of the report phases' tests (see the header).
#include "tests/support/report_tables_builder.h"

#include <cstring>
#include <stdexcept>

#include "precompiler/rtlib/rtlib.h"

namespace qvtest {
namespace {

// Collects the tables of a report program in memory and writes them to the phase blocks in one go.
// The constructor prepares the blocks; the calls that follow append records to vectors and link
// them by 1-based number. A qualifier such as deferred(), page(), next_group() or picture()
// changes the latest file, report, group or entry, so the order of calls is the structure of the
// report. Texts go to YBPHSTM at once and are kept as handles, while the records wait until
// finish() has set the chains and appends them through YBPHTAB.
template <typename Record>
void fill_flags(Record& r, size_t zeroed) {
    // The record is cleared to binary zeros, then the bytes from `zeroed` to its end become the
    // character '0'. With 0x48, bytes 0 to 0x47 stay zero and the flags behind them read '0'.
    // Fields must be set after this call, as it overwrites the whole record.
    std::memset(&r, 0, sizeof r);
    std::memset(reinterpret_cast<unsigned char*>(&r) + zeroed, '0', sizeof r - zeroed);
}

// The block has one record area, so each record is copied into it and appended before the next one
// takes its place. The vector's order becomes the order of appending, which the 1-based numbers
// stored in other records count on.
template <typename Block>
void append_all(Block& block, const std::vector<decltype(block.record)>& records) {
    int16_t op = ybtab::kAppend;
    for (const auto& r : records) {
        block.record = r;
        YBPHTAB(&block, &op);
    }
}

// The offset counts bytes from the start of the state block and is not checked, so it must lie
// inside the block.
void set_state(ybrw::PhaseStateBlock& state, size_t offset, char c) {
    reinterpret_cast<unsigned char*>(&state)[offset] = static_cast<unsigned char>(c);
}

}  // namespace

// prepare_for_run() comes first, so that the settings below are laid over the prepared blocks.
// Record lengths are taken from the record types themselves and follow a change of their size.
ReportTablesBuilder::ReportTablesBuilder(ybrw::PhaseBlocks& blocks) : b_(blocks) {
    ybrw::prepare_for_run(b_);
    ybrw::for_each_report_table(b_.table_control, [](auto& table) {
        table.header.record_length.set(static_cast<int16_t>(sizeof table.record));
    });
    auto* tcb = reinterpret_cast<unsigned char*>(&b_.table_control);
    std::memset(tcb + 0x70, '0', 4);
    std::memset(tcb + ybrw::kFeatureFlagsOffset, '0', ybrw::kFeatureFlagsLength);
    // The default picture is a text handle from item(), not the character itself.
    b_.table_control.default_picture.set(item("X"));
    b_.common.literal_delimiter = '"';
    // %Q, the literal delimiter, as the analysis defines it.
    unsigned char* cb = reinterpret_cast<unsigned char*>(&b_.common);
    // The text field is 32 bytes, blank-padded. Text, letter and count must be in the block before
    // the call, because YBPHSTM is given just the block and the operation code.
    std::memset(cb + zeltq2rt::cb::kText, ' ', 32);
    cb[zeltq2rt::cb::kText] = '"';
    cb[zeltq2rt::cb::kLetter] = 'Q';
    int16_t one = 1, define = ybstm::kDefineLetter;
    std::memcpy(cb + zeltq2rt::cb::kCount, &one, 2);
    YBPHSTM(cb, &define);
    b_.common.layout_state = '0';
    b_.common.run_options.fill('0');
    b_.common.next_phase.set("RL");
    // Starting values: compatibility(), flagging() and decimal_point_is_comma() later overwrite
    // bytes 0x117, 0x11b and 0x124.
    set_state(b_.state, 0x108, '2');
    set_state(b_.state, 0x116, '0');
    set_state(b_.state, 0x117, '1');
    set_state(b_.state, 0x11b, '0');
    set_state(b_.state, 0x124, '0');
    set_state(b_.state, 0x125, '0');
    set_state(b_.state, 0x12e, '$');
}

// This and the next three setters write straight into the blocks, so they take effect at once and
// do not wait for finish().
ReportTablesBuilder& ReportTablesBuilder::compatibility(char c) {
    set_state(b_.state, 0x117, c);
    return *this;
}
ReportTablesBuilder& ReportTablesBuilder::flagging(char c) {
    set_state(b_.state, 0x11b, c);
    return *this;
}
ReportTablesBuilder& ReportTablesBuilder::decimal_point_is_comma() {
    set_state(b_.state, 0x124, '1');
    return *this;
}
ReportTablesBuilder& ReportTablesBuilder::trace(char level) {
    b_.common.run_options.bytes[ybrw::runopt::kTraceLevel] = level;
    return *this;
}

// Stores the words as item() does but returns the kNumber field in place of the item's handle.
// item() zeroes that field before the capture starts, so the value comes from this capture and not
// from an earlier one.
int32_t ReportTablesBuilder::text(const std::string& words) {
    item(words);
    int32_t handle;
    std::memcpy(&handle, reinterpret_cast<unsigned char*>(&b_.common) + zeltq2rt::cb::kNumber, 4);
    return handle;
}

// Stores a text in the common block's text store and returns its handle. The handle is read right
// after kCapture, before further calls work in the same block. An empty text appends no words but
// still gets a handle.
int32_t ReportTablesBuilder::item(const std::string& word) {
    unsigned char* cb = reinterpret_cast<unsigned char*>(&b_.common);
    int32_t zero = 0, handle;
    std::memcpy(cb + zeltq2rt::cb::kNumber, &zero, 4);
    int16_t code = ybstm::kCapture;
    YBPHSTM(cb, &code);
    std::memcpy(&handle, cb + zeltq2rt::cb::kNewItem, 4);
    // Words one by one; a word longer than the text field goes out in pieces
    // joined to it.
    size_t at = 0;
    // Blanks separate words, and a run of them counts as one break. "A B" gives two kAppendWord
    // calls; a 40-character word gives 32 characters with kAppendWord and the remaining 8 with
    // kAppendJoined.
    while (at < word.size()) {
        size_t end = word.find(' ', at);
        if (end == std::string::npos) end = word.size();
        for (size_t piece = at; piece < end; piece += 32) {
            std::string text = word.substr(piece, std::min<size_t>(32, end - piece));
            // Blanking first keeps the tail of a longer earlier piece out of a shorter one.
            std::memset(cb + zeltq2rt::cb::kText, ' ', 32);
            std::memcpy(cb + zeltq2rt::cb::kText, text.data(), text.size());
            code = piece == at ? ybstm::kAppendWord : ybstm::kAppendJoined;
            YBPHSTM(cb, &code);
        }
        at = word.find_first_not_of(' ', end);
        if (at == std::string::npos) break;
    }
    // Closes the capture for an empty text too, so that the next item() starts a new one.
    code = ybstm::kEndCapture;
    YBPHSTM(cb, &code);
    return handle;
}

// Adds a file, to which the following report() calls belong until the next file(). printer_file(),
// deferred() and file_style() change the latest file, so one must exist before they are called.
ReportTablesBuilder& ReportTablesBuilder::file(const std::string& name, char device_kind, int16_t record_length) {
    ybrw::ReportFileRecord f;
    fill_flags(f, 0x48);
    f.file_name.set(name);
    f.print_routine_word.fill(' ');
    f.print_mode = device_kind;
    f.smallest_record_length.set(record_length);
    f.code_width.set(0);
    files_.push_back(f);
    return *this;
}

// File, report and entry styles share one list; the result is the new record's 1-based number. The
// names are stored as one text and `count` is taken as given, so the caller must make the two
// agree.
int16_t ReportTablesBuilder::add_style(const std::string& names, int16_t count) {
    ybrw::StyleRecord st{};
    st.style_names.set(item(names));
    st.name_count.set(count);
    st.condition_kind = '0';
    st.r7 = '0';
    styles_.push_back(st);
    return static_cast<int16_t>(styles_.size());
}

ReportTablesBuilder& ReportTablesBuilder::printer_file(const std::string& printer) {
    files_.back().type_text.set(item(printer));
    return *this;
}

ReportTablesBuilder& ReportTablesBuilder::deferred() {
    files_.back().page_buffer_kind = '1';
    return *this;
}

ReportTablesBuilder& ReportTablesBuilder::file_style(const std::string& names, int16_t count) {
    files_.back().style_position.set(add_style(names, count));
    return *this;
}

ReportTablesBuilder& ReportTablesBuilder::report_style(const std::string& names, int16_t count) {
    reports_.back().style_entry.set(add_style(names, count));
    return *this;
}

// Starts a report on the latest file, adding PRINT-FILE if there is none. The previous report's
// operand list is closed only if it added operands: if it began with 2 in the list and there are
// now 5, the fifth is marked as its last.
ReportTablesBuilder& ReportTablesBuilder::report(const std::string& name, int16_t line_limit) {
    if (files_.empty()) file("PRINT-FILE");
    // The last SUM operand of the report before it ends that report's list.
    if (!functions_.empty() && !reports_.empty() && reports_.back().functions_before.get() < int16_t(functions_.size()))
        functions_.back().last_of_report = '1';
    ybrw::ReportRecord r{};
    std::memset(reinterpret_cast<unsigned char*>(&r) + ybrw::kReportFlagsOffset, '0', ybrw::kReportFlagsLength);
    r.report_name.set(name);
    r.file_entry.set(static_cast<int16_t>(files_.size()));
    // The report is not in the list yet, hence the + 1. A later report on the same file finds the
    // field set and leaves it alone.
    if (files_.back().first_report.get() == 0) files_.back().first_report.set(static_cast<int16_t>(reports_.size() + 1));
    r.line_limit.set(line_limit);
    r.rd_line.set(static_cast<int32_t>(10 + reports_.size()));
    // These counts are also the 0-based index of the report's first operand and first control, so
    // they must be taken before the FINAL slot is added below.
    r.functions_before.set(static_cast<int16_t>(functions_.size()));
    r.controls_before.set(static_cast<int16_t>(controls_.size()));
    r.format_letter = ' ';
    std::memset(r.format_delimiters, ' ', sizeof r.format_delimiters);
    // The analysis's defaults: OVERFLOW and SUM OVERFLOW "1", ALLOW SOURCE
    // SUM CORR, the report described by an RD.
    r.overflow_option = r.sum_overflow_option = '1';
    r.allow_source_sum_corr = '1';
    r.origin = '2';
    // Every report has its FINAL slot in the control table.
    ybrw::ControlRecord final_slot{};
    // FINAL is control 1 of the report and sits at index controls_before; the names given to
    // controls() follow as 2, 3 and so on.
    final_slot.control_counter_switch = final_slot.reference_modified = '0';
    controls_.push_back(final_slot);
    r.control_levels.set(1);
    reports_.push_back(r);
    return *this;
}

// Sets the third and fourth delimiters; the first two keep the blanks from report().
ReportTablesBuilder& ReportTablesBuilder::edi(char letter, char element, char component) {
    reports_.back().format_letter = letter;
    reports_.back().format_delimiters[2] = element;
    reports_.back().format_delimiters[3] = component;
    return *this;
}

ReportTablesBuilder& ReportTablesBuilder::page(int16_t limit, int16_t heading, int16_t first_detail,
                                               int16_t last_detail, int16_t footing) {
    ybrw::ReportRecord& r = reports_.back();
    r.page_limit.set(limit);
    r.heading.set(heading != 0 ? heading : int16_t(1));
    r.first_detail.set(first_detail);
    r.first_detail_given = first_detail != 0 ? '1' : '0';
    r.last_detail.set(last_detail);
    r.footing.set(footing);
    return *this;
}

// The field now holds a text handle instead of a line number, and the flag tells the two apart.
// Call it after page(), which would put a number back and leave the flag set.
ReportTablesBuilder& ReportTablesBuilder::last_detail_item(const std::string& name) {
    reports_.back().last_detail.set(item(name));
    reports_.back().variable_last_detail = '1';
    return *this;
}

// Appends the names behind the report's FINAL slot, so it must come before the next report() and
// before groups that refer to them. Two names give 3 control levels. FINAL has its slot in either
// case; `final_given` sets just the flag. The level count comes from this call's names alone, so
// give them together.
ReportTablesBuilder& ReportTablesBuilder::controls(const std::vector<std::string>& names, bool final_given) {
    ybrw::ReportRecord& r = reports_.back();
    ybrw::ControlRecord c{};
    c.control_counter_switch = c.reference_modified = '0';
    for (const std::string& name : names) {
        c.control_name.set(item(name + " ?"));  // as the analysis writes it, ended by "?"
        c.name_words.set(1);
        controls_.push_back(c);
    }
    r.control_levels.set(static_cast<int16_t>(names.size() + 1));
    r.final_control = final_given ? '1' : '0';
    return *this;
}

// Adds a group together with its level-1 entry, so first_entry is the number that entry is about
// to get, and calls such as line() or column() right after group() apply to it.
ReportTablesBuilder& ReportTablesBuilder::group(int16_t type, const std::string& name, int16_t control) {
    ybrw::GroupRecord g;
    fill_flags(g, ybrw::kGroupZeroedLength);
    g.group_type.set(type);
    g.control_level.set(control);
    g.first_entry.set(static_cast<int16_t>(entries_.size() + 1));
    ybrw::ReportRecord& r = reports_.back();
    // Types 2 and 3 are tied to a control, and 0 means no tie. Control 1 is FINAL and control 2
    // the first name. The slot takes this group's number, and the report counts its groups of that
    // type.
    if ((type == 2 || type == 3) && control > 0) {
        ybrw::ControlRecord& c = controls_[size_t(r.controls_before.get() + control - 1)];
        (type == 2 ? c.ch_group : c.cf_group).set(static_cast<int16_t>(groups_.size() + 1));
        if (type == 3) r.cf_groups.set(int16_t(r.cf_groups.get() + 1));
        if (type == 2) r.ch_groups.set(int16_t(r.ch_groups.get() + 1));
    }
    if (!name.empty()) g.group_name.set(item(name));
    groups_.push_back(g);
    // Kept in step with groups_, so that finish() can tell where one report's chain ends.
    group_report_.push_back(static_cast<int>(reports_.size()));
    entry(1, name);
    return *this;
}

ReportTablesBuilder& ReportTablesBuilder::next_group(char kind, int16_t value) {
    groups_.back().next_group_kind = kind;
    groups_.back().next_group_value.set(value);
    return *this;
}

// A step of 0 is stored as -1.
ReportTablesBuilder& ReportTablesBuilder::repeated(int16_t count, int16_t step) {
    groups_.back().repeated_count.set(count);
    groups_.back().repeated_width.set(step != 0 ? step : int16_t(-1));
    return *this;
}

// Level 1 stays 1 and deeper levels are multiplied by ten, so 2 becomes 20 and 3 becomes 30. The
// source line is derived from the entry's number by source_line_of().
ReportTablesBuilder& ReportTablesBuilder::entry(int16_t level, const std::string& name) {
    ybrw::EntryRecord e;
    fill_flags(e, ybrw::kEntryZeroedLength);
    e.level.set(level == 1 ? int16_t(1) : int16_t(level * 10));
    e.entry_line.set(static_cast<int32_t>(source_line_of(static_cast<int>(entries_.size() + 1))));
    if (!name.empty()) e.data_name.set(item(name));
    entries_.push_back(e);
    entry_report_.push_back(static_cast<int>(reports_.size()));
    return *this;
}

// The reference is good until the next entry is added, since the vector may then move its records.
// There must be an entry already.
ybrw::EntryRecord& ReportTablesBuilder::current_entry() { return entries_.back(); }

// Links a new line record to the current entry. A second call for the same entry replaces the
// link.
ReportTablesBuilder& ReportTablesBuilder::line(char kind, int16_t value) {
    ybrw::LineRecord l;
    fill_flags(l, ybrw::kLineZeroedLength);
    l.line_kind = kind;
    l.line_value.set(value);
    lines_.push_back(l);
    current_entry().line_entry.set(static_cast<int16_t>(lines_.size()));
    return *this;
}

// The list must not be empty, as its first kind becomes the line's kind. line_value then holds the
// number of positions before the list: with 4 stored already, three values give line_value 4,
// value_count 3 and positions 5 to 7.
ReportTablesBuilder& ReportTablesBuilder::line_list(const std::vector<std::pair<char, int16_t>>& values) {
    std::vector<std::pair<int32_t, char>> list;
    for (const auto& [kind, value] : values) list.emplace_back(value, kind);
    line(values.front().first, add_positions(list));
    lines_.back().value_count.set(static_cast<int16_t>(values.size()));
    return *this;
}

ReportTablesBuilder& ReportTablesBuilder::column(int16_t value, char kind) {
    current_entry().column.set(value);
    current_entry().column_kind = kind;
    return *this;
}

// Returns how many positions came before the list, which is the 0-based index of its first value.
// Places run '1', '2', '3' for first, middle and last; a single value gets '1'.
int16_t ReportTablesBuilder::add_positions(const std::vector<std::pair<int32_t, char>>& values) {
    auto before = static_cast<int16_t>(positions_.size());
    for (size_t i = 0; i < values.size(); ++i) {
        ybrw::PositionRecord p{};
        p.value.set(values[i].first);
        p.kind = values[i].second;
        p.place = i == 0 ? '1' : i + 1 == values.size() ? '3' : '2';
        positions_.push_back(p);
    }
    return before;
}

// The column field holds the index of the list in the positions, not a column number; column_count
// gives its length. The repetition record added at the end lets varying() follow without an
// occurs().
ReportTablesBuilder& ReportTablesBuilder::columns(const std::vector<int16_t>& values) {
    std::vector<std::pair<int32_t, char>> list;
    for (int16_t v : values) list.emplace_back(v, '2');
    current_entry().column.set(add_positions(list));
    current_entry().column_count.set(static_cast<int16_t>(values.size()));
    current_entry().column_kind = '2';
    // The analysis gives a COLUMN list an empty repetition record of its own.
    occurs(0);
    return *this;
}

ReportTablesBuilder& ReportTablesBuilder::source_list(const std::vector<std::string>& operands) {
    std::vector<std::pair<int32_t, char>> list;
    for (const std::string& o : operands) list.emplace_back(item(o + " ?"), '6');
    int16_t before = add_positions(list);
    // Two numbers share the field: the operand count in the high 16 bits and the positions before
    // the list in the low 16. Three operands after 5 positions give 0x00030005. The unsigned casts
    // keep a sign from spreading into the upper half.
    current_entry().content.set(static_cast<int32_t>(uint32_t(operands.size()) << 16 | uint16_t(before)));
    current_entry().content_kind = '5';
    current_entry().list_content = '1';
    return *this;
}

ReportTablesBuilder& ReportTablesBuilder::picture(const std::string& text) {
    current_entry().picture.set(item(text));
    return *this;
}

ReportTablesBuilder& ReportTablesBuilder::source(const std::string& operand) {
    current_entry().content.set(item(operand + " ?"));
    current_entry().content_kind = '6';
    return *this;
}

// Unlike source(), this leaves content_kind as the entry has it.
ReportTablesBuilder& ReportTablesBuilder::source_text(const std::string& text) {
    current_entry().content.set(item(text + " ?"));
    return *this;
}

// The quotes become part of the stored text. numeric_value() stores its digits without them and
// marks the entry through value_form.
ReportTablesBuilder& ReportTablesBuilder::value(const std::string& literal) {
    current_entry().content.set(item("\"" + literal + "\""));
    current_entry().content_kind = '1';
    return *this;
}

ReportTablesBuilder& ReportTablesBuilder::numeric_value(const std::string& digits) {
    current_entry().content.set(item(digits));
    current_entry().content_kind = '1';
    current_entry().value_form = '1';
    return *this;
}

// Content is the number of the function clause record here, not a text handle; kind '9' goes with
// that meaning.
ReportTablesBuilder& ReportTablesBuilder::function_call(const std::string& name) {
    ybrw::FunctionClauseRecord f{};
    f.function_text.set(item(name + " ?"));
    f.result_field = '0';
    f.expression_argument = '0';
    function_clauses_.push_back(f);
    current_entry().content.set(static_cast<int32_t>(function_clauses_.size()));
    current_entry().content_kind = '9';
    current_entry().function = '1';
    return *this;
}

ReportTablesBuilder& ReportTablesBuilder::sum(const std::vector<std::string>& operands) {
    current_entry().content_kind = '3';
    add_operands(operands, false);
    return *this;
}

// Differs from sum() in the content kind and in letting the caller start a term at each operand.
ReportTablesBuilder& ReportTablesBuilder::sum_terms(const std::vector<std::string>& operands, bool new_term) {
    current_entry().content_kind = '7';
    add_operands(operands, new_term);
    return *this;
}

// Operands go to the end of the shared list, and the entry records where they start and how many
// there are. A second call for the same entry would replace both, so pass them together. For three
// operands term_start is 1, 0, 0, or 1, 1, 1 with `new_term`. The end-of-report mark is left to
// report() and finish().
void ReportTablesBuilder::add_operands(const std::vector<std::string>& operands, bool new_term) {
    ybrw::EntryRecord& e = current_entry();
    e.functions_before.set(static_cast<int16_t>(functions_.size()));
    e.function_count.set(static_cast<int16_t>(operands.size()));
    bool first = true;
    for (const std::string& operand : operands) {
        ybrw::FunctionRecord f{};
        f.operand_position.set(item(operand + " ?"));
        f.term_start = first || new_term ? '1' : '0';
        f.last_of_report = '0';
        f.operand_kind = '6';
        f.count = '0';
        functions_.push_back(f);
        first = false;
    }
}

// Marks the latest operand alone, so it must follow the sum() or sum_terms() that added it.
ReportTablesBuilder& ReportTablesBuilder::count() {
    functions_.back().count = '1';
    return *this;
}

// Applies to the operands added so far, in earlier reports too, but not to later ones. The field
// is one byte, so 300 is stored as 255 and a negative number as 0.
ReportTablesBuilder& ReportTablesBuilder::operand_digits(int16_t digits) {
    const int kept = digits < 0 ? 0 : digits > 255 ? 255 : digits;
    for (ybrw::FunctionRecord& f : functions_) f.operand_digits = static_cast<uint8_t>(kept);
    return *this;
}

// The entry's condition is the number of the first presence record, and the list runs to the
// record whose `last` is '1'. An empty condition means an unconditional choice: {"A", "X"}, {"",
// "Y"} gives kinds '1' and '0', and the entry gets '8'.
ReportTablesBuilder& ReportTablesBuilder::alternatives(const std::vector<std::pair<std::string, std::string>>& choices) {
    ybrw::EntryRecord& e = current_entry();
    e.content_kind = '8';
    // "7" when the last alternative has a condition too, as the analysis leaves it.
    e.condition_kind = choices.empty() || choices.back().first.empty() ? '8' : '7';
    e.condition.set(static_cast<int32_t>(presence_.size() + 1));
    for (size_t i = 0; i < choices.size(); ++i) {
        ybrw::PresenceRecord p{};
        if (!choices[i].first.empty()) p.condition.set(item(choices[i].first + " ?"));
        p.source.set(item(choices[i].second + " ?"));
        p.condition_kind = choices[i].first.empty() ? '0' : '1';
        p.source_kind = '6';
        p.last = i + 1 == choices.size() ? '1' : '0';
        p.r15 = '0';
        presence_.push_back(p);
    }
    return *this;
}

ReportTablesBuilder& ReportTablesBuilder::reset_on(int16_t control) {
    current_entry().reset_level.set(control);
    return *this;
}

// A fixed count is stored as both minimum and maximum. The entry points to its newest repetition
// record, so a repeated call replaces the earlier one.
ReportTablesBuilder& ReportTablesBuilder::occurs(int16_t count, int16_t step) {
    ybrw::RepetitionRecord r;
    fill_flags(r, ybrw::kRepetitionZeroedLength);
    r.occurs_maximum.set(count);
    r.occurs_minimum.set(count);
    r.step.set(step);
    repetitions_.push_back(r);
    current_entry().repetition_entry.set(static_cast<int16_t>(repetitions_.size()));
    return *this;
}

// occurs() sets both limits to the maximum, then the minimum is lowered in the record just added.
ReportTablesBuilder& ReportTablesBuilder::occurs_depending(int16_t minimum, int16_t maximum, const std::string& item_name) {
    occurs(maximum);
    ybrw::RepetitionRecord& r = repetitions_.back();
    r.occurs_minimum.set(minimum);
    r.depending_item.set(item(item_name + " ?"));
    r.depending_kind = '6';
    return *this;
}

// The entry needs a repetition record first, from occurs(), occurs_depending() or columns(),
// because its number is used as an index without a check.
ReportTablesBuilder& ReportTablesBuilder::varying(const std::string& list) {
    repetitions_[size_t(current_entry().repetition_entry.get() - 1)].varying_text.set(item(list + " ?"));
    return *this;
}

ReportTablesBuilder& ReportTablesBuilder::subscripting() {
    reports_.back().allow_automatic_varying = '1';
    return *this;
}

// The condition is stored without the closing "?" that source() and the operand lists add.
ReportTablesBuilder& ReportTablesBuilder::present_when(const std::string& condition) {
    current_entry().condition.set(item(condition));
    current_entry().condition_kind = '1';
    return *this;
}

// The kind is set after present_when(), which would otherwise put '1' back. indicator_condition()
// keeps the same order.
ReportTablesBuilder& ReportTablesBuilder::absent_when(const std::string& condition) {
    present_when(condition);
    current_entry().condition_kind = '2';
    return *this;
}

// The entry asks for indicator data as the ERROR clause does: the analysis
// marks the entry, the report and the table-control block.
void ReportTablesBuilder::indicator_request() {
    current_entry().error = '1';
    reports_.back().error_used = '1';
    b_.table_control.repeat_phase_flag = '1';
}

ReportTablesBuilder& ReportTablesBuilder::indicator_condition(char kind, const std::string& condition) {
    present_when(condition);
    current_entry().condition_kind = kind;
    indicator_request();
    return *this;
}

ReportTablesBuilder& ReportTablesBuilder::indicator_alternatives(const std::vector<std::pair<char, std::string>>& list) {
    // Taken before the loop, so it is the number of the first record the loop adds.
    current_entry().condition.set(static_cast<int32_t>(presence_.size() + 1));
    current_entry().condition_kind = '7';
    indicator_request();
    for (size_t i = 0; i < list.size(); ++i) {
        ybrw::PresenceRecord a{};
        a.condition.set(item(list[i].second));
        a.condition_kind = list[i].first;
        a.source_kind = a.r15 = '0';
        a.last = i + 1 == list.size() ? '1' : '0';
        presence_.push_back(a);
    }
    return *this;
}

ReportTablesBuilder& ReportTablesBuilder::style(const std::string& names, int16_t count) {
    current_entry().style_entry.set(add_style(names, count));
    return *this;
}

// The condition field carries the plain value here, not a text handle; kind '3' marks the
// difference.
ReportTablesBuilder& ReportTablesBuilder::indicate(int32_t value) {
    current_entry().condition.set(value);
    current_entry().condition_kind = '3';
    current_entry().after_marker = '1';
    return *this;
}

ReportTablesBuilder& ReportTablesBuilder::wrap(char form) {
    current_entry().wrap = form;
    return *this;
}

ReportTablesBuilder& ReportTablesBuilder::multiple_page(char form) {
    current_entry().multiple_page = form;
    return *this;
}

// The values belong to the line record, so the entry needs its own line() first; without one, at()
// throws. The group is flagged as well.
ReportTablesBuilder& ReportTablesBuilder::wrap_values(int32_t after, int32_t to, int16_t step) {
    ybrw::LineRecord& l = lines_.at(static_cast<size_t>(current_entry().line_entry.get() - 1));
    l.wrap_after.set(after);
    l.wrap_to.set(to);
    l.wrap_step.set(step);
    groups_.back().wrap_values = '1';
    return *this;
}

ReportTablesBuilder& ReportTablesBuilder::rounded() {
    current_entry().rounded = '1';
    return *this;
}

// Shares value_form with numeric_value(), so the later of the two calls decides.
ReportTablesBuilder& ReportTablesBuilder::blank_when_zero() {
    current_entry().value_form = '2';
    return *this;
}

// The lengths are taken as given and not measured from the literals.
ReportTablesBuilder& ReportTablesBuilder::sizes(int16_t longest, int16_t shortest) {
    current_entry().longest_literal.set(longest);
    current_entry().shortest_literal.set(shortest);
    return *this;
}

// Controls are numbered as in group(): 1 is the report's FINAL slot.
ReportTablesBuilder& ReportTablesBuilder::indicator_count(int16_t control, int16_t count) {
    controls_[size_t(reports_.back().controls_before.get() + control - 1)].after_conditions.set(count);
    return *this;
}

// Call it once the description is complete. A second call does nothing, so the tables are not
// appended twice, and records added after the first call do not reach the blocks.
void ReportTablesBuilder::finish() {
    if (finished_) return;
    finished_ = true;
    // Entries: next entry and next level within each report.
    for (size_t i = 0; i < entries_.size(); ++i) {
        // An entry ends its chain when the next one belongs to another report. With entries 1 to 3
        // in one report and 4 in the next, next_entry becomes 2, 3, 0, 0. The test also guards the
        // look at entry i + 1 below.
        bool last = i + 1 == entries_.size() || entry_report_[i + 1] != entry_report_[i];
        entries_[i].next_entry.set(last ? int16_t(0) : static_cast<int16_t>(i + 2));
        entries_[i].next_level.set(last ? int16_t(0) : entries_[i + 1].level.get());
    }
    // Groups: the chain of each report.
    for (size_t i = 0; i < groups_.size(); ++i) {
        ybrw::ReportRecord& r = reports_[size_t(group_report_[i] - 1)];
        // Zero means no group seen yet, so the report keeps the number of its first one.
        if (r.first_group.get() == 0) r.first_group.set(static_cast<int16_t>(i + 1));
        bool last = i + 1 == groups_.size() || group_report_[i + 1] != group_report_[i];
        groups_[i].next_group.set(last ? int16_t(0) : static_cast<int16_t>(i + 2));
    }
    // No report() follows the last report to close its operand list, so that happens here.
    if (!functions_.empty()) functions_.back().last_of_report = '1';
    auto& t = b_.table_control;
    // Appending copies the records, so it has to wait until the chains, first groups and end marks
    // above are set.
    append_all(t.report_files, files_);
    append_all(t.reports, reports_);
    append_all(t.controls, controls_);
    append_all(t.groups, groups_);
    append_all(t.lines, lines_);
    append_all(t.entries, entries_);
    append_all(t.repetitions, repetitions_);
    append_all(t.functions, functions_);
    append_all(t.positions, positions_);
    append_all(t.presence, presence_);
    append_all(t.function_clauses, function_clauses_);
    append_all(t.styles, styles_);
}

}  // namespace qvtest
