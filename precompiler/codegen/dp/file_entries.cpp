// The FD and SELECT entries of the program, put back where the scanner set
// them aside: every FD (and SD) entry is one piece of the FILE SECTION text,
// the SELECT entries are the FILE-CONTROL text. A report file's FD loses its
// report clauses and gains the record `%GREC` that the line printing
// procedures write; its SELECT loses the clauses only the report writer
// reads. The FD and SELECT of a file run by a file handler are dropped. Files
// that carry no report are put back as they stand.
//
// A piece is rewritten by reading it into a scratch text, then releasing the
// piece and capturing the scratch text into it again, so that it comes out at
// its own insertion point.
#include <algorithm>
#include <vector>

#include "precompiler/codegen/dp/report_data.h"

namespace ybrw::data {

namespace {

// Numbers of the FD clause words in the parameter phase's keyword table.
enum FdWord : int16_t { kData = 1, kRecord = 9, kReport = 5, kReports = 10, kStyle = 13 };

// Words that begin a SELECT clause: the operands of a dropped MODE ... USING
// end at the first of them.
constexpr std::string_view kSelectClauseWords[] = {
    ".", "ASSIGN", "ORGANIZATION", "ACCESS", "FILE", "STATUS", "RECORD", "RESERVE", "OPTIONAL", "LOCK",
    "PROCESSING", "SHARING", "PADDING", "COLLATING", "ALTERNATE", "DUPLICATED", "FIRST", "WITH", "TYPE", "MODE"};

}  // namespace

// The token at the read position (described, not moved); "" at the end.
std::string DataPhase::word_here() {
    std::string word = ch_.look();
    if (ch_.token_length() == 0 || ch_.source_state() == '3') return {};
    return word;
}

bool DataPhase::literal_here() {
    return ch_.block()[zeltq2rt::cb::kTokenMark] == '2';
}

// The word after the one at the read position, the read position kept.
std::string DataPhase::word_after() {
    int32_t kept = ch_.handle_field();
    std::string next = ch_.fetch(2);
    ch_.set_handle_field(kept);
    ch_.look();
    return literal_here() ? std::string() : next;
}

void DataPhase::pass_word() { ch_.fetch(); }

// The pieces of a chained stored text, first to last: each insertion point
// placed (into a scratch capture that is then dropped) hands back the next.
std::vector<int32_t> DataPhase::pieces_of(int32_t text) {
    std::vector<int32_t> pieces;
    int32_t scratch = ch_.begin_capture(0);
    I32 handle;
    handle.set(text);
    for (int guard = 0; guard < 100000; ++guard) {
        pieces.push_back(handle.get());
        ch_.play_piece(handle);
        if (handle.get() == pieces.back()) break;
    }
    ch_.end_capture();
    ch_.release(scratch);
    return pieces;
}

// Replaces the content of `piece` by the scratch text `rewritten` (released).
void DataPhase::refill(int32_t piece, int32_t rewritten) {
    ch_.release(piece);
    if (rewritten == 0) return;
    ch_.begin_capture(piece);
    ch_.write_text(rewritten);
    ch_.end_capture();
    ch_.release(rewritten);
}

// The report file entry named `name`: the program's files follow those of
// the enclosing programs, so the table is searched from its end.
int16_t DataPhase::file_named(const std::string& name) {
    for (int16_t f = files_.count(); f >= 1; --f)
        if (files_.read(f).file_name.trimmed() == name) return f;
    return 0;
}

int16_t DataPhase::file_of_select(int16_t ordinal) {
    for (int16_t f = files_.count(); f >= 1; --f)
        if (files_.read(f).select_ordinal.get() == ordinal) return f;
    return 0;
}

void DataPhase::file_entries() {
    if (state_.file_section_text.get() != 0)
        for (int32_t piece : pieces_of(state_.file_section_text.get())) fd_piece(piece);
    if (state_.file_control_text.get() != 0) select_entries();
}

void DataPhase::fd_piece(int32_t piece) {
    ch_.begin_read(piece);
    std::string kind = word_here();
    int16_t f = 0;
    if (kind == "FD" || kind == "SD") f = file_named(word_after());
    if (f == 0 || kind == "SD") {
        ch_.end_read();
        return;
    }
    ReportFileRecord file = files_.read(f);
    if (file.print_call_text.get() != 0) {
        ch_.end_read();
        handler_file_diagnostics(file);
        refill(piece, 0);
        return;
    }
    if (file.first_report.get() == 0) {
        ch_.end_read();
        return;
    }
    int32_t rewritten = ch_.begin_capture(0);
    copy_fd_clauses();
    report_file_record(file, f);
    // The record entries of the file, up to the next file entry.
    for (std::string word = word_here(); !word.empty(); word = word_here()) {
        if (!literal_here() && (word == "FD" || word == "SD")) break;
        ch_.copy_through('.');
    }
    ch_.end_capture();
    ch_.end_read();
    refill(piece, rewritten);
}

void DataPhase::handler_file_diagnostics(const ReportFileRecord& file) {
    char kind = file.other_clauses;
    if (kind == '1' || kind == '3') ch_.diagnostic_at(184, uint32_t(file.fd_line.get()));
    if (kind > '1' && kind <= '3') ch_.diagnostic_at(185, uint32_t(file.fd_line.get()));
}

// The FD entry through its period, without the REPORT(S), DATA RECORD(S) and
// STYLE clauses (each dropped up to the next clause word).
void DataPhase::copy_fd_clauses() {
    bool dropping = false;
    for (int guard = 0; guard < 100000; ++guard) {
        std::string word = word_here();
        if (word.empty()) return;
        bool literal = literal_here();
        if (!literal && word == ".") {
            ch_.copy_token();
            return;
        }
        int16_t clause = 0;
        if (!literal) {
            int16_t op = ybstb::kFind;
            YBPHSTB(ch_.block(), &op, &state_.fd_words);
            clause = state_.fd_words.header.current.get();
        }
        if (clause == kData || clause == kReport || clause == kReports || clause == kStyle) {
            dropping = true;
            pass_word();
            if (clause == kData && word_here() == "RECORD") pass_word();
            continue;
        }
        if (clause != 0) dropping = false;
        if (dropping)
            pass_word();
        else
            ch_.copy_token();
    }
}

// 01 %GREC: the line data (%GRCH, in %GDAT) after the carriage-control
// character and the code area when the file has them. The record is fixed: a variable
// record would give a sequential file record-length headers, and a printed
// report file is read as lines.
void DataPhase::report_file_record(const ReportFileRecord& file, int16_t f) {
    define_number('F', f);
    define_text('G', "%U%F");
    const int16_t offset = std::max<int16_t>(file.code_width.get(), 0);
    const bool control_character = file.print_mode == '5';
    area_a("01  %GREC.");
    if (control_character && opt_.carriage_position == '1') area_b(" 03  %GCCC%P X.");
    if (offset > 0) {
        area_b(" 03  %GCDE.");
        area_b("   05  FILLER%P X OCCURS ");
        number(offset);
        more(".");
    }
    if (control_character && opt_.carriage_position != '1') area_b(" 03  %GCCC%P X.");
    // Without the record suffix option (switch V) the repeated-group
    // printing moves its lines into %GDAT even where the others move them
    // into %GREC: the data part is named then too.
    const bool data_named = common_.run_options.bytes[runopt::kReportFlag] == '0';
    if (offset > 0 || control_character || data_named) area_b(" 03  %GDAT.");
    int size = file.record_length.get() - offset;
    if (file.record_length.get() == 0 || tcb_.dialect_level2 != '0') size = file.shared_file_link.get();
    if (size <= 0) size = 4;
    area_b("   05  %GRCH%P X OCCURS ");
    number(size);
    more(".");
}

// The SELECT entries: those of handler files dropped, those of report files
// copied clause by clause, the others as they stand.
void DataPhase::select_entries() {
    ch_.begin_read(state_.file_control_text.get());
    int32_t rewritten = ch_.begin_capture(0);
    int16_t ordinal = 0;
    for (std::string word = word_here(); !word.empty(); word = word_here()) {
        if (word != "SELECT" || literal_here()) {
            ch_.copy_through('.');
            continue;
        }
        int16_t f = file_of_select(++ordinal);
        const ReportFileRecord* file = f != 0 ? &files_.read(f) : nullptr;
        if (file && file->print_call_text.get() != 0)
            ch_.skip_through('.');
        else if (file && file->first_report.get() != 0)
            select_clauses();
        else
            ch_.copy_through('.');
    }
    ch_.end_capture();
    ch_.end_read();
    refill(state_.file_control_text.get(), rewritten);
}

// One SELECT entry through its period without the report writer's clauses:
// TYPE [IS] name [DEFERRED], MODE [IS] name [USING ...] (not the MODE of
// ACCESS or LOCK), FIRST PAGE NO/WITH ADVANCING, DUPLICATED n [TIMES], WITH
// PAGE BUFFER, WITH RANDOM PAGE, and EXTERNAL after ASSIGN for target "1".
void DataPhase::select_clauses() {
    std::string previous;
    auto pass_if = [&](std::initializer_list<std::string_view> words) {
        std::string w = word_here();
        for (std::string_view candidate : words)
            if (!literal_here() && w == candidate) {
                pass_word();
                return true;
            }
        return false;
    };
    for (int guard = 0; guard < 100000; ++guard) {
        std::string word = word_here();
        if (word.empty()) return;
        if (literal_here()) {
            ch_.copy_token();
            previous.clear();
            continue;
        }
        if (word == ".") {
            ch_.copy_token();
            return;
        }
        if (word == "ASSIGN") {
            ch_.copy_token();
            if (word_here() == "TO" && !literal_here()) ch_.copy_token();
            if (opt_.target_compiler == '1') pass_if({"EXTERNAL"});
            previous = "ASSIGN";
            continue;
        }
        if (word == "FIRST") {
            pass_word();
            pass_if({"PAGE"});
            pass_if({"NO", "WITH"});
            pass_if({"ADVANCING"});
            continue;
        }
        if (word == "TYPE") {
            pass_word();
            pass_if({"IS"});
            pass_word();
            pass_if({"DEFERRED"});
            continue;
        }
        if (word == "MODE" && previous != "ACCESS" && previous != "LOCK") {
            pass_word();
            pass_if({"IS"});
            pass_word();
            if (pass_if({"USING"})) select_operands_dropped();
            continue;
        }
        if (word == "DUPLICATED") {
            pass_word();
            pass_word();
            pass_if({"TIMES"});
            continue;
        }
        if (word == "WITH") {
            std::string next = word_after();
            if (next == "PAGE" || next == "RANDOM") {
                pass_word();
                pass_word();
                pass_if({"BUFFER", "PAGE"});
                continue;
            }
        }
        ch_.copy_token();
        previous = word;
    }
}

// The operands of MODE ... USING, up to the next clause word or the period.
void DataPhase::select_operands_dropped() {
    for (int guard = 0; guard < 100000; ++guard) {
        std::string word = word_here();
        if (word.empty()) return;
        if (!literal_here())
            for (std::string_view clause : kSelectClauseWords)
                if (word == clause) return;
        pass_word();
    }
}

}  // namespace ybrw::data
