// Printer codes of the STYLE clauses of report files and reports: the
// printer-file statement of a file, and the generated groups that carry the
// codes as literal entries: a file heading (FH) and footing (FF) group for
// the file's style, a style heading (SH) and footing (SF) group for the
// report's style, and a finishing group (FN) for the printer file's last
// codes; and the begin and end codes of styled group items and entries,
// put around them as code entries.
#include <cstring>

#include "precompiler/layout/layout.h"

extern "C" int YBPHSTY(void* request) __attribute__((weak));

namespace ybrw::layout {
namespace {

// Without the service in the module, no printer file is known: no codes.
void no_styles(StyleRequest& r) {
    r.escape_form = r.more_output = '0';
    r.printer_file_state = '0';
    r.code_length.set(0);
    r.code_byte_count.set(0);
    r.diagnostic.set(0);
}

void module_service(StyleRequest& r) {
    if (YBPHSTY != nullptr)
        YBPHSTY(&r);
    else
        no_styles(r);
}

StyleService service = module_service;

// The request lives as long as the module: its function stays at the last
// one asked for, from run to run ("0" before the first).
StyleRequest& request() {
    static StyleRequest r = [] {
        StyleRequest init;
        std::memset(&init, '0', sizeof init);
        init.name_count.set(0);
        init.text_length.set(0);
        init.statement.fill(' ');
        init.code_length.set(0);
        init.code_byte_count.set(0);
        init.code_text.fill(' ');
        init.diagnostic.set(0);
        init.diagnostic_name.fill(' ');
        return init;
    }();
    return r;
}

}  // namespace

StyleService set_style_service(StyleService replacement) {
    StyleService before = service;
    service = replacement ? replacement : module_service;
    return before;
}

bool Phase::styles_requested() const { return request().function != '0'; }

void Phase::request_deferred() { request().deferred = '1'; }

// A new report file: the printer-file state the service gave for the file
// before is not this file's.
void Phase::new_style_file() { request().printer_file_state = '0'; }

void Phase::start_styles() {
    request().code_delimiter = ch.literal_delimiter();
}

void Phase::call_style_service(const unsigned char* source_line) {
    StyleRequest& r = request();
    service(r);
    int16_t n = r.diagnostic.get();
    if (n == 0) return;
    ch.set_line_from_record(source_line);
    if (n == 331 || n == 332 || n == 330 || n == 372)
        ch.diagnostic(n, std::string(r.diagnostic_name.trimmed()));
    else
        ch.diagnostic(n);
}

void Phase::printer_file_statement() {
    StyleRequest& r = request();
    r.function = '1';
    std::string printer = ch.fetch_at_keep(file.type_text.get());
    r.statement.set(printer);
    r.text_length.set(int16_t(printer.size()));
    if (ch.fetch() == "DEFERRED") r.deferred = '1';
    call_style_service(file.fd_line.bytes);
}

int16_t Phase::style_link_of_file() const { return int16_t(file.style_position.get() & 0xFFFF); }

void Phase::file_style(bool begin) {
    const int16_t link = style_link_of_file();
    bool codes = generated_group(begin ? kFH : kFF, link, -2);
    StyleRequest& r = request();
    bool changed = false;
    if (begin) {
        if (r.printer_file_state != '0' && file.printer_file_state == '0') {
            file.printer_file_state = r.printer_file_state;
            changed = true;
            if ((r.printer_file_state > '3' || r.deferred == '1') && file.print_call_text.get() == 0)
                install_printer_routine();
        }
        if (codes && !(file_group_bits() & 1)) {
            add_file_group_bit(1);
            changed = true;
        }
        // Escape forms are resolved as the handler prints the lines, by the
        // style routine of a file with the page buffer mark: deferred styles
        // give the file that mark, with or without PAGE BUFFER.
        if (r.deferred == '1' && file.print_call_text.get() != 0 && file.page_buffer_kind == '0') {
            file.page_buffer_kind = '1';
            changed = true;
        }
    } else {
        if (codes && file_group_bits() < 4) {
            add_file_group_bit(4);
            changed = true;
        }
        if (file_escape_ && file.print_call_text.get() == 0) {
            install_printer_routine();
            mark_file_lines();
            changed = true;
        }
    }
    if (changed) save_file();
}

void Phase::report_style(bool begin) {
    if (generated_group(begin ? kSH : kSF, report.style_entry.get(), -1)) (begin ? report.sh_group_switch : report.sf_group_switch) = '1';
}

void Phase::finish_file_styles() {
    StyleRequest& r = request();
    r.function = '9';
    call_style_service(file.fd_line.bytes);
    if (r.code_length.get() > 0) {
        EntryRecord code{};
        clear_entry(code);
        code.level.set(1);
        code.implicit_entry_kind = '7';
        store_codes(code, 0, false);
        entries.rec() = code;
        int16_t n = entries.append();
        make_generated_group(kFN, n);
        // The file's record was sized with its reports already.
        bool changed = widen_file_line(file, report.widest_line.get());
        if (!(file_group_bits() & 2)) {
            add_file_group_bit(2);
            changed = true;
        }
        if (changed) save_file();
    }
    r.deferred = '0';
}

void Phase::install_printer_routine() {
    const bool installed = file.record_description == '0';
    if (installed) {
        int32_t kept = ch.handle_field();
        ch.set_handle_field(tcb.default_picture.get());
        ch.skip_through('!');
        file.print_call_text.set(ch.handle_field());
        ch.set_handle_field(kept);
        file.print_routine_word.set("PRNT");
        tcb.printer_routine_switch = '1';
        file.print_mode = '0';
    } else {
        file.printer_file_state = '0';
        file.type_text.set(0);
    }
    // Set after the skip through the stored text, which moves the channel's
    // line with it.
    ch.set_line_from_record(file.fd_line.bytes);
    ch.diagnostic(installed ? 375 : 379);
}

void Phase::mark_file_lines() {
    for (int16_t n = 1; n <= lines.count(); ++n) {
        LineRecord& line = lines.read(n);
        if (line.line_file.get() != file_no || line.line_record_flag != '0') continue;
        line.line_record_flag = '1';
        if (line.counted_fields != '0') line.direct_print = '0';
        lines.write_back();
    }
}

int Phase::file_group_bits() const { return file.file_group_digit >= '0' ? file.file_group_digit - '0' : 0; }
void Phase::add_file_group_bit(int bit) { file.file_group_digit = char('0' + (file_group_bits() | bit)); }

void Phase::clear_entry(EntryRecord& e) {
    std::memset(&e, 0, sizeof e);
    std::memset(reinterpret_cast<unsigned char*>(&e) + kEntryZeroedLength, '0', sizeof e - kEntryZeroedLength);
}

bool Phase::generated_group(int16_t type, int16_t link, int16_t fallback) {
    EntryRecord carrier{};
    clear_entry(carrier);
    carrier.level.set(1);
    carrier.next_level.set(2);
    carrier.style_entry.set(link != 0 ? link : fallback);
    carrier.entry_line = report.rd_line;
    StyleRequest& r = request();
    style_names(carrier.style_entry.get());
    r.negate = carrier.conditional_entry;
    r.transient = '0';
    r.function = type == kSH || type == kFH ? '2' : '3';
    call_style_service(carrier.entry_line.bytes);
    if (r.code_length.get() <= 0) return false;
    // A file's groups belong to its own report; for its other reports the
    // codes are asked for (the service keeps its style stack) but not kept.
    if (type >= kFH && file.first_report.get() != report_no) return true;
    // The carrier (01) and one code entry below it per piece of codes.
    carrier.next_entry.set(int16_t(entries.count() + 2));
    entries.rec() = carrier;
    const int16_t carrier_no = entries.append();
    append_code_entries(carrier, type == kSH || type == kFH ? '7' : '8', 2, 0, 0);
    make_generated_group(type, carrier_no);
    return true;
}

void Phase::make_generated_group(int16_t type, int16_t first_entry) {
    GroupRecord g = blank_group();
    g.group_type.set(type);
    // The group starts at its first entry (the carrier), so that every code
    // entry after it is printed.
    g.first_entry.set(first_entry);
    g.owning_report.set(report_no);
    if (type == kSH || type == kFH) {
        // At the front of the chain: laid out with the report's groups.
        g.next_group.set(report.first_group.get());
        groups.rec() = g;
        report.first_group.set(groups.append());
        return;
    }
    if (last_group != 0) {
        groups.read(last_group).next_group.set(int16_t(groups.count() + 1));
        groups.write_back();
    }
    groups.rec() = g;
    group_no = last_group = groups.append();
    group_pass();
    if (type == kFN) {
        group.owning_report.set(file.first_report.get());
        save_group();
    }
    if (group.end_column.get() > report.widest_line.get()) report.widest_line.set(group.end_column.get());
}

// Fills the statement text with the names of style clause `link`.
void Phase::style_names(int16_t link) {
    StyleRequest& r = request();
    r.statement.fill(' ');
    r.name_count.set(0);
    r.text_length.set(0);
    if (link <= 0 || link > styles.count()) return;
    const StyleRecord style = styles.read(link);
    std::string text;
    int16_t count = style.name_count.get();
    if (count > 0) {
        text = ch.fetch_at_keep(style.style_names.get());
        for (int16_t i = 1; i < count; ++i) text += " " + ch.fetch();
    }
    if (text.size() > 100) text.resize(100);
    r.statement.set(text);
    r.text_length.set(int16_t(text.size()));
    r.name_count.set(count);
}

void Phase::append_code_entries(const EntryRecord& owner, char kind, int16_t level, int16_t next, int16_t next_level) {
    StyleRequest& r = request();
    const bool inside_line = gw.open_line_level != 0;
    for (int guard = 0; guard < 64; ++guard) {
        EntryRecord code{};
        clear_entry(code);
        code.entry_line = owner.entry_line;
        code.level.set(level);
        code.implicit_entry_kind = kind;
        if (inside_line) {
            code.column.set(1);
            code.column_kind = '1';
            // One line takes one form of codes: escape forms or printer codes
            // (a mixed line is reported once).
            const char form = r.escape_form != '0' ? '1' : '2';
            if (gw.line_escape_mode == '0') {
                gw.line_escape_mode = form;
            } else if (gw.line_escape_mode != form && gw.line_escape_mode != '3') {
                ch.set_line_from_record(owner.entry_line.bytes);
                ch.diagnostic(378);
                gw.line_escape_mode = '3';
            }
        }
        store_codes(code, owner.style_entry.get(), inside_line);
        const bool more = r.more_output == '1';
        code.next_entry.set(more ? int16_t(entries.count() + 2) : next);
        code.next_level.set(more ? level : next_level);
        entries.rec() = code;
        entries.append();
        if (!more) break;
        service(r);
        if (r.code_length.get() <= 0) break;
    }
}

// The begin codes of a styled group item: code entries put in front of its
// first subordinate. Its end is then due when the item closes.
void Phase::begin_item_codes(EntryRecord& e) {
    StyleRequest& r = request();
    // The codes of a DEFERRED printer file inside a line are applied when
    // the line prints.
    if (file.page_buffer_kind == '1' && gw.open_line_level != 0 && e.level.get() > gw.open_line_level) {
        ch.set_line_from_record(e.entry_line.bytes);
        ch.diagnostic(377);
    }
    style_names(e.style_entry.get());
    r.negate = e.conditional_entry;
    r.transient = '1';
    r.function = '2';
    call_style_service(e.entry_line.bytes);
    // The service began a style level whether or not it gave codes: the
    // item's end takes it off again, so that every later end answers the
    // begin it belongs to.
    ctx.style_started = '1';
    if (r.code_length.get() <= 0) return;
    const int16_t next = e.next_entry.get(), level = e.next_level.get();
    const int16_t first_code = int16_t(entries.count() + 1);
    e.next_entry.set(first_code);
    append_code_entries(e, '1', level, next, level);
    if (gw.open_line_level != 0) move_codes_to_first_field(e, first_code, next);
}

// Inside a line the begin codes take the place of the item's first
// positioned field, which follows them one column on. A field under a
// condition of its own may be absent where the codes print, so it keeps its
// place; a multiple choice whose alternatives all have a WHEN is present
// exactly when the item is, whose condition joins theirs.
void Phase::move_codes_to_first_field(const EntryRecord& item, int16_t code_no, int16_t first) {
    for (int16_t n = first, guard = entries.count(); n > 0 && n <= entries.count() && guard > 0; --guard) {
        EntryRecord f = entries.read(n);
        if (f.level.get() <= item.level.get()) break;
        const bool group_item = f.next_level.get() > f.level.get();
        if (!group_item && f.column_kind != '0') {
            if ((f.repetition_entry.get() == 0 || f.occurrence_copy != '0') &&
                (f.condition_kind == '0' || f.condition_kind == '8' ||
                 (f.condition_kind == '7' && item.condition_kind == '1')) &&
                f.column_kind < '7') {
                if (f.column_count.get() != 0) {
                    // A COLUMN list: the codes take its first place, which
                    // then follows them one column on.
                    const int16_t first_place = int16_t(f.column.get() + 1);
                    if (first_place <= 0 || first_place > positions.count()) return;
                    PositionRecord& element = positions.read(first_place);
                    EntryRecord& code = entries.read(code_no);
                    code.column.set(int16_t(element.value.get()));
                    code.column_kind = element.kind;
                    entries.write_back();
                    element = positions.read(first_place);
                    element.value.set(1);
                    element.kind = '1';
                    positions.write_back();
                    return;
                }
                EntryRecord& code = entries.read(code_no);
                code.column = f.column;
                code.column_kind = f.column_kind;
                entries.write_back();
                f.column.set(1);
                f.column_kind = '1';
                entries.read(n) = f;
                entries.write_back();
            }
            return;
        }
        n = f.next_entry.get();
    }
    ch.set_line_from_record(item.entry_line.bytes);
    ch.diagnostic(337);
}

// The end codes of the innermost open item, put after its last subordinate;
// true when code entries were made (the walk goes on with them).
bool Phase::end_item_codes() {
    ctx.style_started = '0';
    const EntryRecord item = entries.read(ctx.entry);
    StyleRequest& r = request();
    style_names(item.style_entry.get());
    r.function = '3';
    call_style_service(item.entry_line.bytes);
    if (r.code_length.get() <= 0) return false;
    int16_t last_no = ctx.entry;
    EntryRecord last = item;
    for (int guard = entries.count(); guard > 0 && last.next_level.get() > item.level.get(); --guard) {
        if (last.next_entry.get() <= 0 || last.next_entry.get() > entries.count()) break;
        last_no = last.next_entry.get();
        last = entries.read(last_no);
    }
    const int16_t level = int16_t(item.level.get() + 1);
    const int16_t next = last.next_entry.get(), next_level = last.next_level.get();
    last.next_entry.set(int16_t(entries.count() + 1));
    last.next_level.set(level);
    entries.read(last_no) = last;
    entries.write_back();
    gw.next_entry = int16_t(entries.count() + 1);
    gw.next_level = level;
    append_code_entries(item, '8', level, next, next_level);
    return true;
}

void Phase::split_elementary_entry(EntryRecord& e, int16_t entry_no) {
    // The entry keeps its LINE, its style, its repetition and a simple
    // presence condition and becomes a group item, so that the codes (or an
    // EDI field's separator) print only with the field and once for each of
    // its occurrences; a new subordinate takes the name, the picture, the
    // content and the column. The item of a multiple choice prints when one
    // of the alternatives does (their conditions joined), the alternatives
    // stay with the subordinate.
    EntryRecord s = e;
    s.level.set(int16_t(e.level.get() + 1));
    s.style_entry.set(0);
    s.line_entry.set(0);
    s.repetition_entry.set(0);
    s.after_marker = '0';
    s.conditional_entry = '0';
    if (s.condition_kind <= '6') {
        s.condition.set(0);
        s.condition_kind = '0';
    }
    const char last_in_line = e.last_in_line;
    const int16_t s_no = split_off(e, entry_no, s);
    // A field printed at the places of a COLUMN list: the item holds the
    // first place; the others come back at the item's level with its
    // style, each an item of its own around its place.
    if (s.column_count.get() != 0 && e.style_entry.get() > 0) {
        noted_style_entry_ = s_no;
        noted_style_link_ = e.style_entry.get();
        noted_style_level_ = e.level.get();
        // PRESENT WHEN and ABSENT WHEN only: the indicator tests (GROUP
        // INDICATE, entry indicators) are named after the entry that holds
        // them, which the places are not.
        const bool simple = e.condition_kind == '1' || e.condition_kind == '2';
        noted_condition_ = simple ? e.condition.get() : 0;
        noted_condition_kind_ = simple ? e.condition_kind : '0';
        noted_conditional_entry_ = simple ? e.conditional_entry : '0';
    }
    e.data_name.set(0);
    if (e.condition_kind == '7') {
        combine_alternatives(e);
    } else if (e.condition_kind == '8') {
        e.condition.set(0);
        e.condition_kind = '0';
    }
    e.last_in_line = last_in_line;
    entries.read(entry_no) = e;
    entries.write_back();
}

void Phase::store_codes(EntryRecord& e, int16_t link, bool inside_line) {
    StyleRequest& r = request();
    const int16_t bytes = r.code_byte_count.get();
    e.content_kind = '1';
    e.content.set(ch.new_item());
    e.longest_literal.set(bytes);
    e.shortest_literal.set(bytes);
    // The code length, byte count and text fields make a template record.
    r.code_byte_count.set(r.code_length.get());
    r.code_length.set(ybstm::kTemplate);
    ch.set_line_kind(1);
    YBPHSTM(ch.block(), &r.code_length);
    ch.emit("?");
    if (r.escape_form != '0') {
        e.escape_entry = '1';
        tcb.style_routine_state = '1';
        if (file.printer_file_state >= '2' && file.printer_file_state <= '4') file.printer_file_state += 4;
        if (r.escape_form == '1') {
            file_escape_ = true;
            // Escape codes are sent by the printer routine at run time:
            // noted once, unless the printer file is DEFERRED anyway.
            if (!escape_noted_ && r.deferred != '1') {
                ch.set_line_from_record(e.entry_line.bytes);
                ch.diagnostic(358);
                escape_noted_ = true;
            }
        }
    }
    if (!inside_line) {
        e.fixed_offset.set(bytes);
        // Codes outside a line go to the file's record on their own, a piece
        // at a time: the report's widest line takes in each piece, so that
        // the record holds it whole however narrow the lines are (the codes
        // of the generated groups, of a styled item around its lines).
        if (bytes > report.widest_line.get()) report.widest_line.set(bytes);
    }
    if (link > 0 && link <= styles.count()) {
        const StyleRecord style = styles.read(link);
        if (style.condition_kind != '0') {
            e.condition.set(style.condition.get());
            e.condition_kind = style.condition_kind;
            e.conditional_entry = '1';
        }
    }
}

}  // namespace ybrw::layout
