// Report files and report records: the FD and SD entries re-read from the
// FILE SECTION text the scanner kept (report file records, the reports that
// REPORT clauses name, shared-report entries), the SELECT entries re-read
// from the FILE-CONTROL text (print call texts, assignment kinds, page
// buffers, file assignments), and the report record set-up around an RD:
// the report name step, the made-up print file and print record, the
// clearing of a report record, the report mode flags and the page check.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "precompiler/analysis/condition_names.h"
#include "precompiler/analysis/file_entry_syntax.h"
#include "precompiler/analysis/report_analysis.h"
#include "qvplat/utf8.h"

namespace ybrw::analysis {
namespace {

// A word's position in this table plus one is its clause number, so REPORT at index 4 gives 5. The
// blank second slot keeps number 2 free for the period. Moving or inserting a word shifts the
// numbers behind it, and FdClause must follow.
constexpr std::string_view kFdWords[] = {"DATA",   "",       "FILE",   "LABEL",  "REPORT", "BLOCK", "RECORDING",
                                         "VALUE",  "RECORD", "REPORTS", "LINAGE", "STATUS", "STYLE"};
// FILE, VALUE and STATUS give 3, 8 and 12, which have no name here. They run into the default
// branch of fd_entry with the clauses that are merely passed over.
enum FdClause { kOther = 0, kData = 1, kPeriod = 2, kLabel = 4, kReport = 5, kBlock = 6, kRecording = 7,
                kRecord = 9, kReports = 10, kLinage = 11, kStyle = 13 };

// A fresh report file record: name and print word blank, numbers zero, the
// CODE length -1, the digits "0".
void clear_file_record(ReportFileRecord& f) {
    // The zeroes come first because the lines below overwrite parts of them. The record is a
    // single buffer used for one file after another, so whatever is not reset here would carry
    // over from the file before.
    std::memset(&f, 0, sizeof f);
    f.file_name.fill(' ');
    f.print_routine_word.fill(' ');
    f.code_width.set(-1);
    // Twelve one-character fields starting at print_mode are set in one stroke. This holds only
    // while they lie side by side in the record, so a field added or moved there needs the count
    // changed.
    std::memset(&f.print_mode, '0', 12);
}

// The field holds 30 bytes padded with blanks, so a longer word cannot match, and the padding is
// trimmed off before comparing.
bool is_name(const qv::Text<30>& field, std::string_view word) {
    return word.size() <= 30 && field.trimmed() == word;
}

}  // namespace

// ---- FD and SD entries ------------------------------------------------------------

void ReportAnalysis::report_files() {
    // The whole pass reads kept text elsewhere in the source channel, so the caller's read
    // position is saved here and put back at the end.
    uint32_t saved = ch_->position();
    uint32_t text = static_cast<uint32_t>(state_->file_section_text.get());
    if (text != 0) {
        ch_->set_position(text);
        // The bound on the passes, here and in the other loops, ends the reading even when the
        // text gives no word that would stop it.
        for (long guard = 0; guard < 100000; ++guard) {
            ch_->look();
            if (!ch_->is("FD") && !ch_->is("SD")) {
                stray_word();
                break;
            }
            // The form check reads the entry ahead and returns to its start, so fd_entry then
            // reads the same words again. An SD goes through fd_entry too, but without the check.
            if (ch_->is("FD")) check_entry_form(false);
            fd_entry();
        }
    }
    // Reports of earlier programs of the run do not count.
    if (all_file_ != 0 && tcb_->reports.header.count.get() > tcb_->earlier_report_count.get()) {
        ch_->set_line(all_line_);
        ch_->diagnostic(314);
    }
    // The SELECT entries come after the FDs because each one looks up the file record that its FD
    // appended.
    select_entries();
    ch_->set_position(saved);
}

// The clause number of the word at the read position (kPeriod at the end).
int ReportAnalysis::fd_clause_lookup() {
    // The word is only looked at: the read position returns to its start, while after_ keeps the
    // position behind it for a caller that wants to step over it.
    uint32_t kept = ch_->position();
    ch_->take(1);
    after_ = ch_->position();
    ch_->set_position(kept);
    // The end of the text counts as a period, so the loops that wait for a clause word or a period
    // also stop there.
    if (ch_->ended()) return kPeriod;
    if (ch_->is(".") && !ch_->literal()) return kPeriod;
    // A literal is never a clause word, even when its text is spelled like one.
    for (size_t i = 0; i < std::size(kFdWords); ++i)
        if (!kFdWords[i].empty() && ch_->is(kFdWords[i]) && !ch_->literal()) return static_cast<int>(i) + 1;
    return kOther;
}

// The reports are filed under their names, so that an FD naming thousands of
// reports or a qualifier finds its report without reading the table through.
// The search begins after the reports of earlier programs. Found: the report
// is current and read. Not found: the table is left as a search through it
// would leave it, the last report read and current, which the callers then
// fill anew and append.
bool ReportAnalysis::find_report(std::string_view name) {
    TableHeader& h = tcb_->reports.header;
    const int16_t earlier = tcb_->earlier_report_count.get();
    // The length is counted in characters, not bytes, so a name with multi-byte characters may
    // fill more than 30 bytes and still be looked up.
    if (qvplat::utf8::characters(name) > kReportNameLength) return false;
    // With 2 earlier reports and 5 in the table, the search starts behind entry 2. A failed search
    // leaves entry 5 current and read. If this program has no report yet, nothing is read and
    // current stays at the earlier count.
    h.current.set(earlier);
    if (keyed_report(ybstb::kFindNext, name)) return true;
    h.current.set(h.count.get() > earlier ? h.count.get() : earlier);
    if (h.count.get() > earlier) table(tcb_->reports, ybtab::kRead);
    return false;
}

// The report record appended, filed under its name.
void ReportAnalysis::append_report() {
    // The key is taken from the record in hand, so the name and the other fields must be filled in
    // before this call.
    keyed_report(ybstb::kAppendKeyed, report().report_name.trimmed());
}

// A keyed operation on the report table with `name` in the text field; the
// token there is put back afterwards. True when an entry is current.
bool ReportAnalysis::keyed_report(int16_t operation, std::string_view name) {
    // The keyed call takes its key from the common text field, which also holds the token the
    // callers are still working on. Without the copy they would go on with the report name instead
    // of their word.
    const auto token = common_->text_field;
    ch_->set_text(name);
    qv::I16 op;
    op.set(operation);
    YBPHSTB(common_, &op, &tcb_->reports);
    common_->text_field = token;
    return tcb_->reports.header.current.get() != 0;
}

// Reads one FD or SD entry into the file record in hand, clause by clause, and appends the record
// at the end. The next clause number is looked up after each clause, so every branch must leave
// the read position at the first word it does not own. On return the position is behind the entry
// and its record descriptions, at the next entry.
void ReportAnalysis::fd_entry() {
    ReportFileRecord& f = file();
    // The number this FD will have once its record is appended. Reports named in the entry store
    // it before the record is in the table, so no other file may be appended in between, except as
    // shared_report does it.
    const int16_t own = static_cast<int16_t>(tcb_->report_files.header.count.get() + 1);
    int block_chars = 0;
    bool linage = false;
    clear_file_record(f);
    f.assignment_kind = state_->c485;
    f.print_mode = '2';
    ch_->take(1);
    f.fd_line.set(static_cast<int32_t>(ch_->line()));
    int clause = fd_clause_lookup();
    long_fd_name_ = false;
    // A word from the clause table is not taken as the file name. A name over 30 characters is cut
    // here but only noted, since it is refused only when a REPORT clause shows that the file
    // carries reports.
    if (clause == kOther) {
        long_fd_name_ = ch_->length() > 30;
        f.file_name.set(ch_->text().substr(0, 30));
        ch_->skip();
        if (ch_->is("IS")) ch_->skip();
        if (ch_->is("GLOBAL")) {
            f.global_file = '1';
            ch_->skip();
        }
        clause = fd_clause_lookup();
    }
    // Takes at least one word and stops in front of the next clause word or the period. The
    // clause's own word is therefore passed even though the lookup would recognise it.
    auto pass_over = [&] {
        for (long guard = 0; guard < 1000000; ++guard) {
            ch_->take(1);
            if (fd_clause_lookup() != kOther) return;
        }
    };
    for (long guard = 0; guard < 100000; ++guard) {
        // Every clause word is shown as it is dispatched, the period too.
        if (trace_level() > '2') trace("RK:FD KW=" + std::string(common_->text_field.view()));
        if (clause == kPeriod) break;
        bool error;
        switch (clause) {
            case kData:
                // DATA and the word after it are taken together. Otherwise the RECORD of DATA
                // RECORD would be looked up as a RECORD clause of its own.
                ch_->take(2);
                for (long n = 0; n < 1000000 && fd_clause_lookup() == kOther; ++n) ch_->take(1);
                break;
            case kLabel:
                ch_->skip();
                // RECORD must be taken here for the same reason as after DATA: left standing, it
                // would open a RECORD clause.
                if (ch_->is("RECORD") || ch_->is("RECORDS")) ch_->take(1);
                if (fd_clause_lookup() == kOther) pass_over();
                break;
            case kBlock:
            case kRecord: {
                bool record = clause == kRecord;
                ch_->skip();
                if (ch_->is("CONTAINS")) ch_->skip();
                // Each number goes into the record length, and a TO behind it moves it down to the
                // smallest length. RECORD CONTAINS 80 TO 133 stores 80, copies it to the smallest
                // length at TO, then stores 133. A number that does not convert or lies outside 1
                // to 9999 leaves the earlier value standing.
                for (int n = 0; n < 100; ++n) {
                    int v = convert_integer(ch_->text(), &error);
                    if (!error && v >= 1 && v <= 9999) {
                        if (record) f.record_length.set(static_cast<int16_t>(v));
                        else block_chars = v;
                    }
                    ch_->skip();
                    if (!ch_->is("TO")) break;
                    if (record) f.smallest_record_length.set(f.record_length.get());
                    ch_->skip();
                }
                // A range given the wrong way round loses its lower bound: 133 TO 80 ends as
                // length 80 with smallest length 0.
                if (record && f.smallest_record_length.get() > f.record_length.get()) f.smallest_record_length.set(0);
                if (ch_->is("CHARACTERS")) {
                    ch_->take(1);
                } else if (!record && ch_->is("RECORDS")) {
                    ch_->take(1);
                    // A block counted in records says nothing about characters, so it must not
                    // serve as the record length further down.
                    block_chars = 0;
                }
                break;
            }
            case kRecording:
                ch_->skip();
                if (ch_->is("MODE")) {
                    ch_->skip();
                    if (ch_->is("IS")) ch_->skip();
                }
                // The test for the period keeps a missing mode letter from swallowing the end of
                // the entry.
                if (ch_->length() == 1 && !ch_->is(".")) {
                    ch_->take(1);
                    f.recording_mode = ch_->first();
                }
                break;
            case kStyle:
                if (f.style_position.get() != 0) duplicate("STYLE");
                // Only the place of the clause is kept, and its operands are passed over. When
                // STYLE is given twice, the later place replaces the earlier one.
                f.style_position.set(static_cast<int32_t>(ch_->position()));
                pass_over();
                break;
            case kReport:
            case kReports: {
                std::string word(ch_->text());
                if (dialect_refusal_) dialect_check(word);
                // after_ was set by the lookup that found this clause word, so this steps over
                // exactly that word.
                ch_->set_position(after_);
                if (f.first_report.get() != 0) duplicate(word);
                // A report file is kept by its name, of at most 30 characters.
                if (long_fd_name_) {
                    long_name(static_cast<uint32_t>(f.fd_line.get()));
                    long_fd_name_ = false;
                }
                ch_->look();
                if (ch_->is("IS") || ch_->is("ARE")) ch_->take(1);
                for (long n = 0; n < 100000 && fd_clause_lookup() == kOther; ++n) {
                    ch_->take(1);
                    // The whole word is measured because the text field holds only its beginning.
                    // A word that is too long is not looked up, so its cut form cannot be mistaken
                    // for a report that really has those 30 characters as its name.
                    const bool long_word = qvplat::utf8::characters(zeltq2rt::whole_text(common_)) > kReportNameLength;
                    const std::string name = report_name_in_hand(ch_->line());
                    if (!long_word && find_report(name)) {
                        shared_report();
                    } else if (name == "ALL") {
                        if (all_file_ != 0) {
                            ch_->diagnostic(313);
                        } else {
                            // ALL creates no report here. The file's number is remembered, and
                            // report_name_step gives it to each RD name not found in the table.
                            all_file_ = own;
                            all_line_ = ch_->line();
                        }
                    } else {
                        // The failed search left an old report in the record, so it is filled
                        // anew. Clearing starts at the file number and spares the name, so the
                        // name may be set before it but the file number only after it.
                        report().report_name.set(name);
                        clear_report_record();
                        report().file_entry.set(own);
                        append_report();
                        if (file().first_report.get() == 0) file().first_report.set(tcb_->reports.header.count.get());
                    }
                }
                if (file().first_report.get() == 0 && all_file_ == 0) diagnostic_with(21, "REPORT");
                break;
            }
            case kLinage:
                linage = true;
                [[fallthrough]];
            default:
                // The digit holds two marks: an FD clause adds 2 and a word of the SELECT entry
                // adds 1, so '3' means both. The test keeps a second FD clause from adding 2
                // again.
                if (file().other_clauses < '2') file().other_clauses = static_cast<char>(file().other_clauses + 2);
                pass_over();
                break;
        }
        clause = fd_clause_lookup();
    }
    ReportFileRecord& g = file();
    ch_->look();
    if (ch_->is(".")) ch_->take(1);
    // LINAGE and the record lengths are settled only now, because the clauses may come in any
    // order and the REPORT clause may be the last.
    if (g.first_report.get() != 0 || all_file_ != 0) {
        if (linage) ch_->diagnostic(38);
        // Without a RECORD clause, BLOCK CONTAINS 133 CHARACTERS gives a record length of 133.
        if (g.record_length.get() == 0) g.record_length.set(static_cast<int16_t>(block_chars));
        // With the flag at '0', one character comes off both lengths, so 133 becomes 132. The
        // tests for zero keep a length that was not given from turning negative.
        if (common_->run_options.bytes[runopt::kReportFlag] == '0') {
            if (g.smallest_record_length.get() > 0) g.smallest_record_length.set(static_cast<int16_t>(g.smallest_record_length.get() - 1));
            if (g.record_length.get() > 0) g.record_length.set(static_cast<int16_t>(g.record_length.get() - 1));
        }
        if (g.print_mode == '2' && g.smallest_record_length.get() == 0 &&
            (tcb_->dialect_level1 > '0' || (g.recording_mode == 'V' && state_->target_kind != '2')))
            g.print_mode = '1';
    }
    ch_->look();
    // Looking ahead has moved the line to the word behind the entry, so it is set back to the FD
    // for the diagnostics that follow.
    ch_->set_line(static_cast<uint32_t>(g.fd_line.get()));
    int level = ch_->literal() ? 0 : convert_level(ch_->text());
    if (level > 0) {
        // This mark decides later whether the file can have a print call: finish_select refuses
        // one for a file with record descriptions of its own.
        g.record_description = '1';
        if (g.first_report.get() != 0) {
            if (g.recording_mode != 'V' && g.smallest_record_length.get() == 0) ch_->diagnostic(8);
            if (flagging() > '3') diagnostic_with(193, "RECORD AFTER FD");
        }
        // Each data entry is skipped through its period until a word is not a level number, which
        // leaves the read position at the next FD or header.
        for (long guard = 0; level > 0 && guard < 1000000; ++guard) {
            ch_->skip_through('.');
            ch_->look();
            level = ch_->literal() ? 0 : convert_level(ch_->text());
        }
    }
    // The record in hand is normally the FD's own. After shared_report has built a shared entry it
    // is that entry, since the FD's record went into the table there.
    table(tcb_->report_files, ybtab::kAppend);
}

// A report that an earlier FD named too: the FDs that share it are linked to
// one shared-report entry "R--nnMFL", which becomes the report's file.
void ReportAnalysis::shared_report() {
    // There are three cases. A report already shared only gets this FD linked to its shared entry.
    // For a report not yet shared, an FD without a link builds the shared entry, and an FD that
    // already has one passes on the entry built last. The report record is written back in the
    // last two cases, where its file changes.
    ReportRecord& r = report();
    int16_t report_entry = tcb_->reports.header.current.get();
    bool write_report = true;
    if (r.shared != '0') {
        file().shared_file_state = '1';
        file().shared_file_link.set(r.file_entry.get());
        write_report = false;
    } else if (file().shared_file_state == '0') {
        // With one file in the table, this FD becomes entry 2 and the shared entry 3, named
        // "R--03MFL". The shared number is worked out before the append, since the count changes
        // with it.
        int16_t count = tcb_->report_files.header.count.get();
        int16_t shared_entry = static_cast<int16_t>(count + 2);
        file().shared_file_state = '1';
        file().shared_file_link.set(shared_entry);
        file().first_report.set(report_entry);
        // The FD must go into the table now, because the next read puts the first FD of the report
        // into the same record buffer. That FD then gets its mark and link and is written back.
        table(tcb_->report_files, ybtab::kAppend);
        tcb_->report_files.header.current.set(r.file_entry.get());
        table(tcb_->report_files, ybtab::kRead);
        file().shared_file_state = '1';
        file().shared_file_link.set(shared_entry);
        table(tcb_->report_files, ybtab::kWriteBack);
        tcb_->report_files.header.current.set(tcb_->report_files.header.count.get());
        // The FD just appended is read again as the pattern for the shared entry, which so takes
        // over its record length and other settings. Only the name, the print word and the sharing
        // fields are changed, and fd_entry appends the result when the entry ends.
        table(tcb_->report_files, ybtab::kRead);
        char name[32];
        std::snprintf(name, sizeof name, "R--%02dMFL", shared_entry);
        file().file_name.set(name);
        file().print_routine_word.fill(' ');
        file().shared_file_state = '2';
        file().shared_file_link.set(0);
        shared_built_ = shared_entry;
        r.file_entry.set(shared_entry);
    } else {
        r.file_entry.set(static_cast<int16_t>(shared_built_));
    }
    if (write_report) {
        // The mark sends a third FD naming this report into the first branch, so that it joins the
        // same shared entry instead of building another.
        r.shared = '1';
        table(tcb_->reports, ybtab::kWriteBack);
    }
    file().first_report.set(report_entry);
    tcb_->file_number_flag = '1';
}

// ---- SELECT entries ---------------------------------------------------------------

void ReportAnalysis::select_entries() {
    uint32_t text = static_cast<uint32_t>(state_->file_control_text.get());
    if (text == 0) return;
    ch_->set_position(text);
    int ordinal = 0;
    for (long guard = 0; guard < 100000; ++guard) {
        ch_->look();
        if (ch_->is("SELECT")) {
            check_entry_form(true);
            // The ordinal counts every SELECT, also one for which no file record is found, so it
            // gives the entry's place in the source and not its place in the file table.
            select_entry(++ordinal);
        } else {
            // A word in area A ends the file entries. One in area B is reported and its sentence
            // skipped, so that the SELECT entries behind it are still read.
            if (ch_->area_a() || ch_->length() == 0) return;
            stray_word();
            ch_->skip_through('.');
        }
    }
}

namespace {

// Words that begin what follows the file entries in area A.
bool begins_next_part(std::string_view word) {
    for (std::string_view header : {"WORKING-STORAGE", "LOCAL-STORAGE", "LINKAGE", "REPORT", "SCREEN", "COMMUNICATION",
                                    "PROCEDURE", "END", "IDENTIFICATION", "ID", "I-O-CONTROL", "FD", "SD"})
        if (word == header) return true;
    // A word beginning with a digit is taken as a level number, which in area A starts a record
    // description behind an FD.
    return !word.empty() && word.front() >= '0' && word.front() <= '9';
}

}  // namespace

// Collects the words of the entry up to its period, goes back to the start and hands them to the
// syntax check for a SELECT or an FD. At most one fault is reported for an entry, and the entry is
// analysed afterwards all the same.
void ReportAnalysis::check_entry_form(bool select) {
    const uint32_t kept = ch_->position();
    std::vector<EntryToken> tokens;
    for (int n = 0; n < 100000; ++n) {
        // The first word is exempt from the area A test, because FD and SD stand in area A
        // themselves and are among the words that end an entry.
        ch_->take(1);
        // An entry may go on in area A; an entry or header there ends it.
        if (ch_->ended() || (n > 0 && ch_->area_a() && begins_next_part(ch_->text()))) break;
        const std::string_view text = ch_->text();
        // The last member tells that the word is longer than the text held for it, so the check
        // knows when it sees only the beginning.
        tokens.push_back({std::string(text), ch_->line(), ch_->literal(), ch_->length() > static_cast<int>(text.size())});
        if (ch_->is(".") && !ch_->literal()) break;
    }
    ch_->set_position(kept);
    // Taking the words has changed the token in hand, so the first word is looked at again for the
    // caller.
    ch_->look();
    EntryFault fault;
    if (tokens.empty() || !(select ? select_entry_fault(tokens, &fault) : fd_entry_fault(tokens, &fault))) return;
    const uint32_t line = ch_->line();
    // The fault may lie behind the last word, when something is missing at the end. It is then
    // reported at the line of the last word.
    ch_->set_line(tokens[std::min(fault.at, tokens.size() - 1)].line);
    diagnostic_with(3, fault.word);
    ch_->set_line(line);
}

// In area A after the file entries only a header may stand.
void ReportAnalysis::stray_word() {
    if (ch_->ended()) return;
    if (!ch_->area_a() || !begins_next_part(ch_->text())) diagnostic_with(3, ch_->text());
}

// The circular search from the current file entry; an empty table has no
// file to find.
bool ReportAnalysis::find_file(std::string_view name) {
    TableHeader& h = tcb_->report_files.header;
    int count = h.count.get();
    if (count == 0 || name.size() > 30) return false;
    // The entry after the current one is tried first, so SELECTs in the order of the FDs are found
    // at once. With 3 files and entry 2 current the order is 3, 1, 2. Current 0 is treated as the
    // last entry, so the search starts with entry 1.
    int start = h.current.get() == 0 ? count : h.current.get();
    h.current.set(static_cast<int16_t>(start));
    for (int n = 0; n < count; ++n) {
        if (h.current.get() >= count) h.current.set(0);
        table(tcb_->report_files, ybtab::kReadNext);
        if (is_name(file().file_name, name)) return true;
    }
    return false;
}

// Opens the print call text and leaves it open, so that the caller can add USING operands. Each
// caller must close it with the "?" template. The text's number and the routine word go into the
// file record in hand, which must therefore be the right file.
void ReportAnalysis::print_call_text(std::string_view mode_name, bool using_flag) {
    // Under the name prefix switch (switch S) the call gets no routine stem:
    // it would CALL "CTL" or "USG", which no support routine is.
    if (state_->switch_s == '1')
        diagnostic_with(184, using_flag ? "CALL \"USG\" HAS NO ROUTINE" : "CALL \"CTL\" HAS NO ROUTINE");
    ch_->line_kind(0);
    ch_->append_template("");
    file().print_call_text.set(static_cast<int32_t>(ch_->new_item()));
    ch_->append_template("%A %Q");
    if (state_->switch_s != '1') ch_->append_template("%YF");
    file().print_routine_word.set(mode_name.substr(0, 4));
    ch_->append_template(using_flag ? "USG%Q" : "CTL%Q");
    ch_->append_template(" USING");
}

void ReportAnalysis::select_entry(int ordinal) {
    bool batch = false, external = false;
    ch_->skip();
    if (ch_->is("OPTIONAL")) ch_->take(1);
    ch_->take(1);
    std::string name(ch_->text());
    // A SELECT whose name has no file record is passed over through its period.
    if (!find_file(name)) {
        ch_->skip_through('.');
        return;
    }
    ReportFileRecord& f = file();
    // From here on the clauses change only the record in hand. finish_select writes it back at the
    // period.
    f.select_ordinal.set(static_cast<int16_t>(ordinal));
    for (long guard = 0; guard < 100000; ++guard) {
        ch_->look();
        if (ch_->ended()) return;
        if (ch_->literal()) {
            ch_->take(1);
            if (f.other_clauses == '0' || f.other_clauses == '2') ++f.other_clauses;
            continue;
        }
        std::string word(ch_->text());
        if (word == ".") {
            ch_->take(1);
            finish_select(batch, external);
            return;
        }
        if (word == "ASSIGN") {
            // ASSIGN is a clause like the others: cobc takes it after ORGANIZATION as well.
            ch_->skip();
            if (ch_->is("TO")) ch_->skip();
            if (ch_->literal()) {
                // The assignment kind follows the form of the operand: '3' for a literal, '4' for
                // a data item or one of the words VARYING, DYNAMIC and USING. Any other name keeps
                // the kind set at the FD.
                f.assignment_kind = '3';
                if (f.shared_file_state == '1') tcb_->file_kind_flag = '1';
            } else if (ch_->is("VARYING") || ch_->is("DYNAMIC") || ch_->is("USING")) {
                f.assignment_kind = '4';
                ch_->take(1);
            } else if (ch_->is("EXTERNAL")) {
                if (state_->target_kind < '2') {
                    f.external_or_batch = '1';
                } else {
                    f.assignment_kind = '0';
                    // With target kind '3' an EXTERNAL file needs a print call, which
                    // finish_select makes up when none is given.
                    if (state_->target_kind == '3') external = true;
                }
                ch_->take(1);
            } else if (state_->target_kind == '3' || condition_names().data_name(ch_->text())) {
                // A data item of the program (declared before the REPORT
                // SECTION) holds the file's name, as cobc takes such an
                // ASSIGN: its handler is given the item, not a DD-style
                // name made from the item's name.
                f.assignment_kind = '4';
            }
            ch_->line_kind(0);
            ch_->append_template("");
            f.assignment_text.set(static_cast<int32_t>(ch_->new_item()));
            // VARYING, DYNAMIC, USING and EXTERNAL were taken above, so what is copied here is the
            // operand behind them.
            ch_->copy(1);
            ch_->append_template("?");
        } else if (word == "ACCESS" || word == "PROCESSING" || word == "LOCK") {
            // Two words are taken so that the MODE of ACCESS MODE or LOCK MODE is not read as the
            // MODE clause below.
            ch_->take(2);
        } else if (word == "FILE" || word == "STATUS") {
            if (word == "FILE") {
                ch_->skip();
                if (!ch_->is("STATUS")) continue;
            }
            ch_->skip();
            if (ch_->is("IS")) ch_->take(1);
            ch_->line_kind(0);
            ch_->append_template("");
            f.file_status_text.set(static_cast<int32_t>(ch_->new_item()));
            // The status item is copied with its qualifiers: after each name an IN or OF is copied
            // too and the loop goes on to the next name. Another word ends it and stays to be read
            // as the next clause.
            for (int n = 0; n < 20; ++n) {
                ch_->copy_and_look();
                if (!ch_->is("IN") && !ch_->is("OF")) break;
                ch_->copy(1);
            }
            ch_->append_template("?");
        } else if (word == "TYPE") {
            ch_->skip();
            if (ch_->is("IS")) ch_->take(1);
            ch_->line_kind(0);
            ch_->append_template("");
            f.type_text.set(static_cast<int32_t>(ch_->new_item()));
            ch_->copy_and_look();
            if (ch_->is("DEFERRED")) ch_->copy(1);
            ch_->append_template("?");
        } else if (word == "MODE") {
            extension_flag_ = true;
            extension_check("MODE", true);
            ch_->take(2);
            if (ch_->is("IS")) ch_->take(1);
            if (ch_->is("BATCH")) {
                f.external_or_batch = '1';
                batch = true;
                continue;
            }
            // The mode name goes into a routine word of four characters, so a longer one gets 275
            // and no call is built.
            if (ch_->literal() || ch_->length() > 4) {
                ch_->diagnostic(275);
                continue;
            }
            // The name is copied before looking ahead for USING, because the look replaces the
            // text in hand.
            std::string mode(ch_->text());
            ch_->look();
            bool using_flag = ch_->is("USING");
            print_call_text(mode, using_flag);
            if (!using_flag) {
                ch_->append_template("?");
                continue;
            }
            // The USING operands end at the next clause word, the period or the
            // end of the entries, so no other clause goes into the call.
            ch_->skip();
            for (long n = 0; n < 10000; ++n) {
                if (ch_->ended()) break;
                std::string_view t = ch_->text();
                bool stop = false;
                for (std::string_view w : {".", "DUPLICATED", "FIRST", "WITH", "PAGE", "FILE", "STATUS", "ORGANIZATION",
                                           "ACCESS", "TYPE", "MODE", "ASSIGN", "LOCK", "PROCESSING", "RECORD",
                                           "RESERVE", "OPTIONAL"})
                    if (!ch_->literal() && t == w) stop = true;
                if (stop) break;
                ch_->append_template(" ");
                ch_->take(0);
                ch_->copy_and_look();
            }
            ch_->append_template("?");
        } else if (word == "WITH") {
            common_->layout_state = '0';
            char kind = '0';
            uint32_t kept = ch_->position();
            ch_->skip();
            if (ch_->is("PAGE")) {
                ch_->take(1);
                kind = '1';
            } else if (ch_->is("RANDOM")) {
                ch_->take(1);
                kind = '2';
            } else {
                // WITH can also belong to something else. Then the position goes back and only
                // WITH is passed, so the word behind it is judged for itself.
                ch_->set_position(kept);
                ch_->take(1);
                continue;
            }
            extension_check("PAGE BUFFER", false);
            ch_->look();
            if (kind == '1') {
                expect("BUFFER");
            } else if (ch_->is("PAGE")) {
                ch_->skip();
            } else {
                diagnostic_with(9, "PAGE");
            }
            if (file().page_buffer_kind != '0') ch_->diagnostic(276);
            // A second buffer clause gets 276, and its kind replaces the first.
            file().page_buffer_kind = kind;
        } else if (word == "DUPLICATED") {
            extension_check("DUPLICATED", false);
            if (f.duplication_count.get() != 0) ch_->diagnostic(276);
            ch_->skip();
            bool error;
            int v = convert_integer(ch_->text(), &error);
            // Valid counts are 2 to 9999. A refused word is not taken, so a period standing there
            // still ends the entry.
            if (error || v < 2 || v > 9999) {
                ch_->diagnostic(277);
                continue;
            }
            f.duplication_count.set(static_cast<int16_t>(v));
            tcb_->report_number_flag = '1';
            ch_->skip();
            if (ch_->is("TIMES")) ch_->skip();
        } else if (word == "FIRST") {
            extension_check("FIRST PAGE", false);
            ch_->skip();
            if (ch_->is("PAGE")) ch_->skip();
            else diagnostic_with(9, "PAGE");
            if (ch_->is("NO") || ch_->is("WITH")) {
                bool no = ch_->is("NO");
                f.first_page_advancing = no ? '1' : '2';
                if (no) tcb_->report_file_flag = '1';
                ch_->skip();
                expect("ADVANCING");
            } else {
                diagnostic_with(340, "FIRST");
            }
        } else if (word == "ORGANIZATION") {
            // The words of this clause are taken here one by one, since left over they would count
            // as other clauses in the last branch.
            ch_->skip();
            if (ch_->is("IS")) ch_->skip();
            if (ch_->is("LINE")) ch_->skip();
            if (ch_->is("SEQUENTIAL")) ch_->take(1);
        } else {
            ch_->take(1);
            if (f.other_clauses == '0' || f.other_clauses == '2') ++f.other_clauses;
        }
    }
}

void ReportAnalysis::finish_select(bool batch, bool external) {
    ReportFileRecord& f = file();
    // The mode starts again from '2' and becomes '0' below once the file has a print call, so a
    // value set at the FD does not survive its SELECT.
    f.print_mode = '2';
    // The default mode name fills in only when the entry named no mode, the file has no record
    // description and MODE BATCH was not given.
    if (state_->mo_text.view() != "    " && state_->mo_text.bytes[0] != 0 && f.print_call_text.get() == 0 &&
        f.record_description == '0' && !batch) {
        print_call_text(state_->mo_text.view(), false);
        ch_->append_template("?");
    }
    if (f.print_call_text.get() != 0) {
        if (f.record_description != '0') {
            ch_->diagnostic(145);
            f.print_call_text.set(0);
        } else {
            f.print_mode = '0';
            tcb_->printer_routine_switch = '1';
        }
    }
    // Duplication, page buffering, sharing and the external case above all need a print call. If
    // none was given, one is made up with 278. A file with its own record descriptions cannot take
    // it, so it gets 181 and loses its duplication and page buffer.
    bool needs_print = f.duplication_count.get() != 0 || f.page_buffer_kind != '0' || f.shared_file_state != '0' || external;
    if (needs_print && f.print_call_text.get() == 0) {
        std::string_view word = f.duplication_count.get() != 0 && state_->switch_s != '1' ? "DOSP" : "PRNT";
        ch_->set_line(static_cast<uint32_t>(f.fd_line.get()));
        if (f.record_description == '0') {
            made_up_print_record(word);
            diagnostic_with(278, word);
        } else {
            ch_->diagnostic(181);
            f.duplication_count.set(0);
            f.page_buffer_kind = '0';
        }
    }
    // This must precede the step below, which reads another file into the same buffer.
    table(tcb_->report_files, ybtab::kWriteBack);
    if (f.shared_file_state == '1' && (f.page_buffer_kind != '0' || f.type_text.get() != 0 ||
                                       f.duplication_count.get() != 0 || f.file_status_text.get() != 0 ||
                                       f.print_call_text.get() != 0)) {
        // The FD's record is copied by value because f refers to the buffer that the next read
        // overwrites. The report's file is the shared entry, so the print settings must stand
        // there. They are copied only when this FD has at least one of them, so an FD without any
        // does not blank those of another.
        ReportFileRecord kept = f;
        tcb_->report_files.header.current.set(f.shared_file_link.get());
        table(tcb_->report_files, ybtab::kRead);
        ReportFileRecord& s = file();
        s.page_buffer_kind = kept.page_buffer_kind;
        s.type_text = kept.type_text;
        s.duplication_count = kept.duplication_count;
        s.file_status_text = kept.file_status_text;
        s.print_call_text = kept.print_call_text;
        s.print_routine_word = kept.print_routine_word;
        if (kept.print_call_text.get() != 0) s.print_mode = '0';
        table(tcb_->report_files, ybtab::kWriteBack);
    }
    // The record in hand is the shared entry if the settings were just copied to it, otherwise the
    // FD's own. The assignment entry appended below points to that one through the current number.
    if (file().global_file != '0' && file().print_call_text.get() != 0) {
        // Requests of the programs it contains reach the file through an
        // entry point, which a contained program cannot have.
        if (state_->program_depth.get() > 1) {
            const uint32_t line = ch_->line();
            ch_->set_line(static_cast<uint32_t>(file().fd_line.get()));
            ch_->diagnostic(147);
            ch_->set_line(line);
        }
        AssignmentRecord& a = tcb_->assignments.record;
        std::memset(&a, 0, sizeof a);
        a.name = file().file_name;
        a.global_kind.set(-1);
        a.program_level.set(state_->program_depth.get());
        a.target.set(tcb_->report_files.header.current.get());
        table(tcb_->assignments, ybtab::kAppend);
        tcb_->global_file_switch = '1';
    }
}

// ---- report record set-up -----------------------------------------------------------

void ReportAnalysis::read_file(int entry) {
    if (entry < 1 || entry > tcb_->report_files.header.count.get()) return;
    // A file that is already current is not read again, which also keeps changes made to the
    // record in hand but not yet written back. A number outside the table is ignored, and the
    // record stays as it is.
    if (tcb_->report_files.header.current.get() == entry) return;
    tcb_->report_files.header.current.set(static_cast<int16_t>(entry));
    table(tcb_->report_files, ybtab::kRead);
}

// A report or report file named by more than 30 characters: the report
// writer keeps such names in 30 characters, and a name cut short no longer
// names what the program's own statements name. Refused at the name (the
// line in hand is kept for what follows).
void ReportAnalysis::long_name(uint32_t line) {
    const uint32_t kept = ch_->line();
    ch_->set_line(line);
    ch_->diagnostic(421);
    ch_->set_line(kept);
}

// The report name in hand, whole (the text field holds its first 32 bytes);
// a name of more than 30 characters gets diagnostic 421 and is kept by its
// first 30, as the FD's REPORT clause files it.
std::string ReportAnalysis::report_name_in_hand(uint32_t line) {
    std::string name = zeltq2rt::whole_text(common_);
    if (qvplat::utf8::characters(name) <= kReportNameLength) return name;
    long_name(line);
    size_t at = 0;
    // The cut goes character by character so that it never falls inside a multi-byte character: a
    // name of 31 two-byte characters is cut at byte 60, not 30.
    for (size_t n = 0; n < kReportNameLength; ++n) at = qvplat::utf8::next(name, at);
    return name.substr(0, at);
}

// Makes the report named by the RD and its file current together and works out the usable width.
// The RD's line must be in rd_line_ and the name classified beforehand, since consume steps to the
// position the classifier left.
void ReportAnalysis::report_name_step() {
    if (trace_level() > '1') trace("RK:REPORT " + std::string(common_->text_field.view()));
    consume();
    const std::string name = report_name_in_hand(ch_->line());
    if (!find_report(name)) {
        report().report_name.set(name);
        clear_report_record();
        if (all_file_ != 0) {
            // Clearing has set the file number to zero, so it is set only now. It must be in the
            // record before the append, because the read of the file further down relies on it.
            report().file_entry.set(static_cast<int16_t>(all_file_));
        } else {
            ch_->diagnostic(202);
            made_up_print_file();
        }
        append_report();
    } else if (report().first_group.get() != 0 || report().origin == '2') {
        // Described before: by groups, or by an earlier RD of this program.
        ch_->set_line(rd_line_);
        ch_->diagnostic(15);
        repeated_rd_ = true;
    }
    read_file(report().file_entry.get());
    // A file named by REPORTS ARE ALL, or a made-up one, has no first report yet and gets the
    // first one described for it.
    if (file().first_report.get() == 0) file().first_report.set(tcb_->reports.header.current.get());
    usable_width_ = file().record_length.get() != 0 ? file().record_length.get() : tcb_->default_record_length.get();
    if (state_->c483 != '0' && state_->c483 != 0) file().record_length.set(static_cast<int16_t>(usable_width_));
    // This mark shows that an RD was seen. A second RD for the same name finds it and gets 15,
    // even when the first had no groups.
    report().origin = '2';
    report_mode_flags();
}

void ReportAnalysis::made_up_print_file() {
    // One made-up file serves all reports without an FD. The first such report builds it and keeps
    // its number in the table-control block, and later ones only read it.
    if (tcb_->made_up_print_file.get() == 0) {
        clear_file_record(file());
        file().file_name.set("R--PFILE");
        file().record_length.set(tcb_->default_record_length.get());
        made_up_print_record("PRNT");
        table(tcb_->report_files, ybtab::kAppend);
        tcb_->made_up_print_file.set(tcb_->report_files.header.count.get());
    } else {
        read_file(tcb_->made_up_print_file.get());
    }
    report().file_entry.set(tcb_->made_up_print_file.get());
    usable_width_ = file().record_length.get() != 0 ? file().record_length.get() : tcb_->default_record_length.get();
}

// The file gets the default print call text written at the phase start.
void ReportAnalysis::made_up_print_record(std::string_view word) {
    uint32_t kept = ch_->position();
    uint32_t line = ch_->line();
    // The call is not built again: the generated text is opened for reading, and the file points
    // just behind the next "!" after the stored position. The caller is in the middle of its own
    // source, so position and line are put back afterwards.
    ch_->read_text(static_cast<uint32_t>(tcb_->generated_code_text.get()));
    ch_->set_position(static_cast<uint32_t>(tcb_->default_picture.get()));
    ch_->skip_through('!');
    file().print_call_text.set(static_cast<int32_t>(ch_->position()));
    file().print_routine_word.set(word.substr(0, 4));
    ch_->end_read();
    ch_->set_position(kept);
    ch_->set_line(line);
    file().print_mode = '0';
    tcb_->printer_routine_switch = '1';
}

void ReportAnalysis::clear_report_record() {
    ReportRecord& r = report();
    unsigned char* bytes = reinterpret_cast<unsigned char*>(&r);
    // The clearing works on the layout of the record: zeroes from the file number up to the flags,
    // then the character '0' over the flags. A numeric field placed among the flags would be
    // filled with '0' characters.
    std::memset(bytes + offsetof(ReportRecord, file_entry), 0, kReportFlagsOffset - offsetof(ReportRecord, file_entry));
    r.rd_line.set(static_cast<int32_t>(ch_->line()));
    std::memset(bytes + kReportFlagsOffset, '0', kReportFlagsLength);
    // The blank means that no format was given, which is what format_given tests.
    r.format_letter = ' ';
}

void ReportAnalysis::report_mode_flags() {
    ReportRecord& r = report();
    ReportFileRecord& f = file();
    r.rd_line.set(static_cast<int32_t>(rd_line_));
    // This must come before the last line, which tests for the kind '2' set here.
    if (thousand_flag_ && f.assignment_kind == '1') f.assignment_kind = '2';
    if (f.print_mode != '0' &&
        (tcb_->dialect_level1 > '0' || (f.recording_mode == 'V' && state_->target_kind != '2'))) {
        r.report_mode = '1';
        tcb_->byte_count_item_flag = '1';
    } else {
        // The smallest length matters only in the mode set above, so it is dropped for the other
        // files.
        f.smallest_record_length.set(0);
    }
    if (tcb_->dialect_level1 > '1') r.report_mode_digit = f.assignment_kind == '2' ? '3' : '2';
}

// The page regions brought into order at the end of an RD with PAGE LIMIT.
// A relative FOOTING is tested against LAST DETAIL, from which it is
// resolved, when LAST DETAIL is a number.
void ReportAnalysis::page_check() {
    ReportRecord& r = report();
    ch_->set_line(page_line_);
    int page = r.page_limit.get(), heading = r.heading.get(), first = r.first_detail.get(), footing = r.footing.get();
    bool last_number = r.variable_last_detail == '0';
    // When LAST DETAIL is not a number, its value is taken as 0 here and takes no part in the
    // comparisons.
    int last = last_number ? static_cast<int16_t>(r.last_detail.get()) : 0;
    bool relative = r.footing_plus == '1';
    bool adjusted = false;
    // The page is raised to the largest region given rather than the regions cut down: PAGE LIMIT
    // 50 with LAST DETAIL 55 becomes 55. However many values need this, 31 is given once.
    if (heading > page) page = heading, adjusted = true;
    if (heading == 0) heading = 1;
    if (first != 0 && first > page) page = first, adjusted = true;
    if (!relative && footing > page) page = footing, adjusted = true;
    if (last_number && last > page) page = last, adjusted = true;
    if (relative) {
        // A relative FOOTING counts from LAST DETAIL, or from FIRST DETAIL when that is missing or
        // not a number. With page 60, LAST DETAIL 55 and FOOTING plus 10 the sum is 65, so the
        // footing is dropped to 0.
        int base = last_number && last != 0 ? last : first;
        if (base + footing > page) {
            footing = 0;
            relative = false;
            adjusted = true;
        }
    }
    if (adjusted) ch_->diagnostic(31);
    if (first != 0) {
        if (!relative && footing != 0 && footing < first) footing = first, invalid_value_ = true;
        // FIRST DETAIL is moved down to the heading before LAST DETAIL is compared with it. With
        // heading 3, first 1 and last 2, first becomes 3 and then last becomes 3.
        if (heading > first) first = heading, invalid_value_ = true;
    }
    if (last_number && last != 0) {
        if (last < first) last = first, invalid_value_ = true;
        if (!relative && footing != 0 && footing < last) footing = 0, invalid_value_ = true;
        if (relative) {
            footing = last + footing;
            relative = false;
        }
    }
    // The flag is a member, so one already set before this method also brings 33.
    if (invalid_value_) ch_->diagnostic(33);
    r.page_limit.set(static_cast<int16_t>(page));
    r.heading.set(static_cast<int16_t>(heading));
    r.first_detail.set(static_cast<int16_t>(first));
    if (last_number) r.last_detail.set(last);
    r.footing.set(static_cast<int16_t>(footing));
    r.footing_plus = relative ? '1' : '0';
}

}  // namespace ybrw::analysis
