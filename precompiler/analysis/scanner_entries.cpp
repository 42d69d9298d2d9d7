// The scanner's special entries: the computer paragraphs and the object
// computer's class, SPECIAL-NAMES, FILE-CONTROL with its SELECT entries,
// FD and SD entries, WORKING-STORAGE, CONSTANT and LINKAGE entries with the
// USING list, the PROCEDURE DIVISION header and its USING phrase, and the
// COPY, EXEC and unlisted-section pass-through.
//
// The SELECT entries and the FD/SD entries (with their record entries) are
// written into stored texts placed by insertion points where they stood: the
// FILE-CONTROL text (one piece) and the FILE SECTION text (one piece per
// file entry). The generated source shows them unchanged; the report section
// analysis re-reads them from the handles in the phase state block, and a
// later phase may fill the pieces with rewritten entries.
#include <algorithm>
#include <cctype>
#include <iterator>
#include <string>
#include <string_view>

#include "precompiler/analysis/condition_names.h"
#include "precompiler/analysis/name_references.h"
#include "precompiler/analysis/scanner.h"

namespace ybrw::analysis {
namespace {

// First run of digits at or after position `start` (from 1) up to position 16.
int series_number(const std::string& word, size_t start) {
    size_t i = start - 1;
    while (i < 16 && i < word.size() && !std::isdigit(static_cast<unsigned char>(word[i]))) ++i;
    int value = 0;
    for (int n = 0; i < 16 && i < word.size() && std::isdigit(static_cast<unsigned char>(word[i])) && n < 6; ++i, ++n)
        value = value * 10 + (word[i] - '0');
    return value;
}

// A computer name as the generated paragraph writes it: a COBOL word. The
// environment may name the computer with characters no word holds
// (IBM-PC/XT); each of them becomes a hyphen, and a hyphen neither begins nor
// ends the word. The name kept in the phase state, which classifies the computer,
// is left as it was given.
std::string computer_word(std::string_view name) {
    std::string word(name.substr(0, name.find_last_not_of(' ') + 1));
    for (char& c : word)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-') c = '-';
    word.erase(0, word.find_first_not_of('-'));
    while (!word.empty() && word.back() == '-') word.pop_back();
    return word.empty() ? std::string("IBM-PC") : word;
}

// A word that begins a clause of a data entry, which ends the index names
// of an INDEXED BY phrase.
bool entry_clause_word(std::string_view word) {
    for (std::string_view w :
         {"ASCENDING", "DESCENDING", "VALUE", "VALUES", "PIC", "PICTURE", "USAGE", "COMP", "COMPUTATIONAL", "DISPLAY",
          "BINARY", "PACKED-DECIMAL", "SIGN", "JUST", "JUSTIFIED", "BLANK", "SYNC", "SYNCHRONIZED", "REDEFINES",
          "EXTERNAL", "GLOBAL", "OCCURS", "IS"})
        if (word == w) return true;
    return false;
}

}  // namespace

// ---- shared services ------------------------------------------------------------

void Scanner::level_look() {
    ch_->look();
    copy_flag_ = false;
    level_ = level_number();
    std::string_view t = ch_->text();
    if (t == "COPY" || t == "COPYIDMS") {
        copy_flag_ = true;
        level_ = 1;
        name_references().data_unseen();
    }
    if (level_ > 0 && !copy_flag_) note_data_entry(level_);
    if (level_ == 77) level_ = 1;
}

// The level number in hand (one or two digits), else 0.
int Scanner::level_number() const {
    std::string_view t = ch_->text();
    if (!ch_->literal() && (t.size() == 1 || t.size() == 2) && std::isdigit(static_cast<unsigned char>(t[0])) &&
        std::isdigit(static_cast<unsigned char>(t.back())))
        return std::stoi(std::string(t));
    return 0;
}

// Notes the data entry at the read position (its level number in hand) in the
// condition-name table, once per entry; the token in hand, the read position,
// the line and the line kind stay as they were.
void Scanner::note_data_entry(int level) {
    const uint32_t at = ch_->position();
    if (at == noted_entry_) return;
    noted_entry_ = at;
    const Channel::Token token = ch_->keep();
    const int16_t kind = common_->line_kind.get();
    const uint32_t line = ch_->line();
    ch_->take(2);
    const std::string name(ch_->literal() ? "" : ch_->text());
    bool occurs = false;
    const std::string picture = level == 88 || level == 66 ? std::string() : picture_of_entry(&occurs);
    ch_->set_position(at);
    ch_->set_line(line);
    common_->line_kind.set(kind);
    ch_->restore(token);
    condition_names().note_entry(level, name, occurs);
    if (level != 88) {
        const int digits = picture_integer_digits(picture), decimals = picture_decimal_digits(picture);
        condition_names().note_digits(name, digits, decimals);
        condition_names().note_alphanumeric(name, !picture.empty() && digits == 0 && decimals == 0);
    }
}

// The PICTURE string of the entry whose name was just read ("" without one),
// read up to the entry's period; whether the entry has an OCCURS clause. The
// names after INDEXED [BY] are noted as names of the program's data.
std::string Scanner::picture_of_entry(bool* occurs) {
    std::string picture;
    bool index_names = false;
    for (int guard = 0; guard < 200; ++guard) {
        ch_->take(1);
        if (ch_->length() == 0 || ch_->area_a() || (!ch_->literal() && ch_->is("."))) break;
        if (!ch_->literal() && ch_->is("OCCURS")) *occurs = true;
        if (!ch_->literal() && (ch_->is("INDEXED") || (index_names && ch_->is("BY")))) {
            index_names = true;
            continue;
        }
        if (index_names && !ch_->literal() && !entry_clause_word(ch_->text())) {
            condition_names().note_index(ch_->text());
            continue;
        }
        index_names = false;
        if (ch_->literal() || !(ch_->is("PIC") || ch_->is("PICTURE"))) continue;
        ch_->look();
        if (!ch_->literal() && ch_->is("IS")) ch_->take(1);
        common_->token_class.bytes[2] = '1';
        ch_->take(1);
        picture = std::string(ch_->text());
    }
    return picture;
}

// The rest of the OBJECT-COMPUTER paragraph, passed on as rest_of_sentence()
// does; a PROGRAM COLLATING SEQUENCE is noted: the program's comparisons of
// alphanumeric items then follow its alphabet, not the bytes.
bool Scanner::rest_of_object_computer() {
    for (long guard = 0; guard < 10000000; ++guard) {
        ch_->look();
        if (ch_->area_a() || ch_->length() == 0) return false;
        if (!ch_->literal() && ch_->is("COLLATING")) state_->collating_sequence = '1';
        ch_->copy();
        if (ch_->is(".")) return true;
    }
    return false;
}

// Passes the rest of a sentence on; true when it ended with its period.
bool Scanner::rest_of_sentence() {
    for (long guard = 0; guard < 10000000; ++guard) {
        ch_->look();
        if (ch_->area_a() || ch_->length() == 0) return false;
        ch_->copy();
        if (ch_->is(".")) return true;
    }
    return false;
}

void Scanner::skip_to_period() {
    ch_->line_kind(2);
    ch_->skip_up_to('.');
    if (!ch_->area_a()) ch_->take(1);
}

void Scanner::entry_with_subordinates() {
    for (long guard = 0; guard < 10000000; ++guard) {
        ch_->copy();
        ch_->copy_entry();
        level_look();
        if (level_ <= 1) break;
    }
}

void Scanner::copy_pass_through() {
    for (long guard = 0; guard < 1000000; ++guard) {
        for (long n = 0; n < 10000000; ++n) {
            ch_->copy_and_look();
            if (ch_->is(".")) {
                ch_->copy();
                break;
            }
            if (ch_->ended() || ch_->area_a() || ch_->token_class() == '4') break;
        }
        ch_->look();
        if (ch_->is("COPY") || ch_->is("COPYIDMS")) continue;
        level_look();
        if (level_ > 0) {
            scan_state_ = scan::kDataEntry;
            return;
        }
        classify();
        if ((scan_state_ != 0 && !copy_flag_) || ch_->ended()) return;
    }
}

void Scanner::exec_pass_through() {
    for (long guard = 0; guard < 10000000; ++guard) {
        if (ch_->length() == 0 || ch_->is("END-EXEC")) break;
        ch_->copy_and_look();
    }
    if (ch_->length() == 0) return;
    ch_->copy_and_look();
    if (ch_->is(".")) ch_->copy();
}

void Scanner::unlisted_section() {
    for (long guard = 0; guard < 10000000; ++guard) {
        ch_->look();
        if (int level = level_number(); level > 0) note_data_entry(level);
        ch_->copy();
        ch_->copy_entry();
        uint32_t kept = ch_->position();
        ch_->take(2);
        bool stop = ch_->is("SECTION") || ch_->is("DIVISION") || ch_->ended();
        ch_->set_position(kept);
        if (stop) break;
    }
    classify();
}

// ---- CONFIGURATION SECTION --------------------------------------------------------

void Scanner::configuration() {
    if (scan_state_ == scan::kConfiguration) {
        section_header();
    } else {
        if (state_->program_depth.get() <= 1 && !copy_before_) {
            ch_->line_kind(2);
            ch_->append_template("CONFIGURATION SECTION.");
        }
        set_scan_position(scan::kConfiguration);
    }
    object_word_ = std::string(state_->object_computer.view().substr(0, 16));
    source_seen_ = object_seen_ = false;
    auto computer_text = [&](std::string_view name, size_t blanks) {
        ch_->append_template("  ");
        ch_->append_joined(computer_word(name) + std::string(blanks, ' '));
        ch_->append_template(".");
    };
    for (long guard = 0; guard < 1000000; ++guard) {
        if (scan_state_ == scan::kSourceComputer) {
            source_seen_ = true;
            ch_->copy();
            paragraph_period();
            if (scan_state_ != 0) {
                computer_text(state_->source_computer.view(), 16);
                continue;
            }
            bool period = false;
            for (long n = 0; n < 10000000; ++n) {
                ch_->look();
                if (ch_->is("DEBUGGING")) common_->scanner_state = '1';
                if (ch_->area_a() || ch_->length() == 0) break;
                ch_->copy();
                if (ch_->is(".")) {
                    period = true;
                    break;
                }
            }
            end_computer_paragraph(period);
        } else if (scan_state_ == scan::kObjectComputer) {
            object_seen_ = true;
            ch_->copy();
            paragraph_period();
            if (scan_state_ != 0) {
                computer_text(state_->object_computer.view(), 12);
                continue;
            }
            ch_->copy();
            object_word_ = std::string(common_->text_field.view().substr(0, 16));
            end_computer_paragraph(ch_->is(".") || rest_of_object_computer());
        } else if (scan_state_ == scan::kMemory) {
            skip_to_period();
            classify();
        } else {
            break;
        }
    }
    if (state_->program_depth.get() <= 1 && !copy_before_) {
        if (!source_seen_) {
            source_seen_ = true;
            ch_->line_kind(2);
            ch_->append_template("SOURCE-COMPUTER.");
            computer_text(state_->source_computer.view(), 16);
        }
        if (!object_seen_) {
            object_seen_ = true;
            ch_->line_kind(2);
            ch_->append_template("OBJECT-COMPUTER.");
            computer_text(state_->object_computer.view(), 12);
        }
    }
    classify_object_computer();
    state_->w244.set(160);
}

// The end of a computer paragraph: its period supplied when missing.
void Scanner::end_computer_paragraph(bool period) {
    if (!period && switch_s()) {
        ch_->diagnostic(5);
        ch_->append_template(".");
    }
    classify();
    check_after_header();
}

// The object computer's dialect class and character size from its name; a
// name of no known family is judged by the source computer's name.
void Scanner::classify_object_computer() {
    std::string word = object_word_;
    word.resize(16, ' ');
    std::string source(state_->source_computer.view());
    char klass = '1';
    int16_t size = 8;
    for (int pass = 0; pass < 2; ++pass) {
        bool fallback = false;
        if (word.compare(0, 3, "IBM") == 0) {
            klass = '1';
            size = 8;
        } else if (word.compare(0, 3, "ICL") == 0) {
            int n = series_number(word, word[3] == '-' ? 5 : 4);
            if ((n >= 1900 && n <= 1909) || (n >= 2901 && n <= 2909)) {
                klass = '0';
                size = 6;
            } else if (n == 2900 || (n >= 2911 && n <= 2999) || (n >= 3900 && n <= 3999) || n == 39) {
                klass = '2';
                size = 8;
                state_->c285 = '0';
            } else {
                fallback = true;
            }
        } else if (word.compare(0, 3, "UNI") == 0) {
            int n = series_number(word, 5);
            if ((n >= 1100 && n <= 1199) || n == 11) {
                klass = '3';
                size = 9;
                state_->c285 = '0';
                state_->c276 = '1';
            } else {
                klass = '1';
                size = 8;
            }
        } else {
            fallback = true;
        }
        if (!fallback) break;
        klass = '1';
        size = 8;
        if (word == source) break;
        word = source;
    }
    state_->c448 = klass;
    state_->character_size.set(size);
}

// ---- SPECIAL-NAMES ------------------------------------------------------------------

void Scanner::special_names() {
    ch_->copy();
    special_names_flag_ = true;
    paragraph_period();
    state_->special_names_point.set(static_cast<int32_t>(place(static_cast<uint32_t>(state_->special_names_point.get()))));
    state_->special_names_state = '1';
    if (scan_state_ != 0) return;
    state_->special_names_state = '3';
    decimal_count_ = 0;
    special_word_ = SpecialWord::None;
    written_ = false;
    for (long guard = 0; guard < 10000000; ++guard) {
        ch_->look();
        if (ch_->literal() && report_writer()) {
            literal_clause();
            continue;
        }
        if (ch_->is("DECIMAL-POINT") || ch_->is("COMMA")) ++decimal_count_;
        if (ch_->is("CURRENCY") || ch_->is("SIGN") || ch_->is(".")) special_word_ = SpecialWord::None;
        if (ch_->is("CURRENCY")) {
            currency_clause();
            continue;
        }
        if (ch_->is("SIGN")) {
            sign_clause();
            continue;
        }
        if (ch_->is(".")) {
            if (!written_) {
                ch_->take(1);
                state_->special_names_state = '1';
            } else {
                ch_->copy();
                written_ = false;
            }
            ch_->look();
            if (ch_->area_a() || ch_->ended()) break;
            continue;
        }
        if (ch_->ended() || ch_->area_a() || ch_->token_class() == '4') {
            classify();
            if (scan_state_ != 0 || ch_->ended()) break;
        }
        note_special_name();
        ch_->copy();
        written_ = true;
    }
    if (decimal_count_ == 2) state_->decimal_comma = '1';
    if (scan_state_ == 0) classify();
}

// The names a SPECIAL-NAMES clause defines that a report entry may use: the
// class name after CLASS, the condition-names of a switch's ON and OFF
// STATUS, and the symbolic characters of a SYMBOLIC CHARACTERS clause (its
// words up to the next clause, IS, ARE and the alphabet after IN left out).
void Scanner::note_special_name() {
    if (ch_->literal()) return;
    const std::string word(ch_->text());
    if (word.empty() || !std::isalpha(static_cast<unsigned char>(word[0]))) return;
    static const char* const kClauses[] = {"ALPHABET", "CLASS", "CURRENCY", "DECIMAL-POINT", "SYMBOLIC",
                                           "SWITCH",   "CONSOLE", "CRT",    "CURSOR",        "LOCALE"};
    const bool clause = std::any_of(std::begin(kClauses), std::end(kClauses), [&](const char* k) { return word == k; });
    if (special_word_ == SpecialWord::ClassName) {
        condition_names().note_class(word);
        special_word_ = SpecialWord::None;
        return;
    }
    if (special_word_ == SpecialWord::SwitchStatus) {
        if (word == "STATUS" || word == "IS") return;
        condition_names().note_switch_status(word);
        special_word_ = SpecialWord::None;
        return;
    }
    if (word == "ON" || word == "OFF") {
        special_word_ = SpecialWord::SwitchStatus;
        return;
    }
    if (clause) {
        special_word_ = word == "CLASS" ? SpecialWord::ClassName
                        : word == "SYMBOLIC" ? SpecialWord::Symbolic
                                             : SpecialWord::None;
        return;
    }
    if (special_word_ != SpecialWord::Symbolic) return;
    if (word == "IN") special_word_ = SpecialWord::Alphabet;
    else if (word != "CHARACTERS" && word != "CHARACTER" && word != "IS" && word != "ARE")
        condition_names().note_symbolic(word);
}

// `literal IS name`: recorded in the special literal list for the report
// section analysis and removed from the output; `literal THRU literal` and a
// plain literal are passed on.
void Scanner::literal_clause() {
    uint32_t kept = ch_->position();
    std::string literal(common_->text_field.view());
    ch_->skip();
    if (ch_->is("THRU") || ch_->is("THROUGH")) {
        ch_->set_position(kept);
        ch_->copy(2);
        ch_->copy();
        written_ = true;
        return;
    }
    if (ch_->is("IS")) {
        ch_->take(1);
        state_->special_literals.set(static_cast<int32_t>(ch_->capture(static_cast<uint32_t>(state_->special_literals.get()))));
        ch_->begin_line();
        ch_->copy();
        ch_->set_text(literal);
        ch_->call(ybstm::kAppendWord);
        state_->special_literals.set(static_cast<int32_t>(ch_->end_capture()));
        return;
    }
    ch_->set_position(kept);
    ch_->copy();
    written_ = true;
}

void Scanner::currency_clause() {
    ch_->copy_and_look();
    if (ch_->is("SIGN")) ch_->copy_and_look();
    if (ch_->is("IS")) ch_->copy_and_look();
    if (ch_->literal()) {
        if (ch_->length() == 3) state_->currency_sign = common_->text_field.bytes[1];
        ch_->copy();
        written_ = true;
    }
}

void Scanner::sign_clause() {
    ch_->copy_and_look();
    written_ = true;
    if (!ch_->is("CONTROL")) return;
    ch_->copy_and_look();
    if (ch_->is("IS")) ch_->copy_and_look();
    state_->sign_clause = ch_->is("LEADING") ? '1' : '2';
    ch_->copy_and_look();
    if (ch_->is("SEPARATE")) ++state_->sign_clause;
}

// ---- INPUT-OUTPUT SECTION ---------------------------------------------------------

void Scanner::io_point() {
    if (state_->io_state != '0') return;
    state_->io_state = '2';
    generate("INPUT-OUTPUT SECTION.");
}

void Scanner::input_output() {
    if (scan_state_ == scan::kInputOutput) {
        state_->io_state = '2';
        section_header();
        check_after_header();
    }
    if (scan_state_ == scan::kFileControl) {
        io_point();
        ch_->copy();
        paragraph_period();
        ++state_->io_state;
        if (scan_state_ == 0) stray_word(false);
        check_after_header();
    } else if (scan_state_ == scan::kSelect) {
        io_point();
        generate("FILE-CONTROL.");
        set_scan_position(scan::kFileControl);
        ++state_->io_state;
    }
    if (scan_state_ == scan::kSelect) select_entries();
    for (long guard = 0; scan_state_ < scan::kData && guard < 1000000; ++guard) {
        if (scan_state_ == scan::kIoControl) {
            ch_->copy();
            paragraph_period();
            if (scan_state_ >= scan::kData) break;
        } else if (scan_state_ == scan::kIoClause) {
            generate("I-O-CONTROL.");
        }
        for (long n = 0; scan_state_ < scan::kData && n < 10000000; ++n) {
            ch_->copy_through('.');
            classify();
        }
    }
}

// The SELECT entries go into the FILE-CONTROL text, placed where they stand.
void Scanner::select_entries() {
    bool keep = report_writer();
    if (keep) {
        uint32_t text = place(0);
        state_->file_control_text.set(static_cast<int32_t>(text));
        ch_->capture(text);
    }
    for (long guard = 0; scan_state_ == scan::kSelect && guard < 1000000; ++guard) {
        if (uint32_t last_line = 0; !select_entry(last_line)) {
            const uint32_t line = ch_->line();
            ch_->set_line(last_line);
            ch_->diagnostic(417);
            ch_->set_line(line);
            ch_->append_template(".");
        }
        classify();
        for (int n = 0; copy_flag_ && n < 1000000; ++n) copy_pass_through();
    }
    if (scan_state_ == 0) stray_word(false);
    if (keep) ch_->end_capture();
}

void Scanner::stray_word(bool area_a_too) {
    if (!report_writer()) return;
    const uint32_t kept = ch_->position();
    const uint32_t line = ch_->line();
    ch_->take(1);
    if (!ch_->ended() && (area_a_too || !ch_->area_a())) {
        ch_->open_diagnostic(3);
        ch_->append_word(ch_->text());
        ch_->issue_diagnostic();
    }
    ch_->set_position(kept);
    ch_->set_line(line);
}

// The SELECT entry at the read position, copied through its period; false
// when a division or section header in area A comes first (a period written
// in column 73 is not program text), which then ends the entry rather than
// being copied into it. `last_line` is the line of the last token copied.
bool Scanner::select_entry(uint32_t& last_line) {
    static const char* const kHeaders[] = {"IDENTIFICATION", "ENVIRONMENT",     "DATA",    "PROCEDURE",
                                           "I-O-CONTROL",    "WORKING-STORAGE", "LINKAGE", "LOCAL-STORAGE"};
    for (long guard = 0; guard < 10000000; ++guard) {
        ch_->look();
        if (ch_->length() == 0) return false;
        if (guard > 0 && ch_->area_a() && !ch_->literal())
            for (const char* header : kHeaders)
                if (ch_->is(header)) return false;
        last_line = ch_->line();
        ch_->copy();
        if (!ch_->literal() && ch_->is(".")) return true;
    }
    return false;
}

// Each FD or SD entry with its record entries becomes one piece of the FILE
// SECTION text, placed where it stands.
void Scanner::begin_file_piece() {
    uint32_t text = static_cast<uint32_t>(state_->file_section_text.get());
    if (text == 0) {
        file_piece_ = place(0);
        state_->file_section_text.set(static_cast<int32_t>(file_piece_));
    } else {
        ch_->capture(text);
        ch_->issue_diagnostic();  // no diagnostic open: ends the piece in hand, the new piece's handle back
        file_piece_ = ch_->number();
        ch_->end_capture();
        place(file_piece_);
    }
    ch_->capture(file_piece_);
    file_piece_open_ = true;
}

void Scanner::end_file_piece() {
    ch_->end_capture();
    file_piece_open_ = false;
}

// ---- WORKING-STORAGE, CONSTANT, LINKAGE -------------------------------------------

Scanner::Stage Scanner::working_storage() {
    header_classified_ = scan_state_ == scan::kWorkingStorage;
    if (scan_state_ == scan::kWorkingStorage && state_->ws_state == '0') {
        ch_->look();
        if (ch_->is("W-S") && switch_s()) {
            ch_->line_kind(0);
            ch_->append_template("WORKING-STORAGE SECTION.");
            header_skip();
        } else {
            section_header();
        }
    } else if (scan_state_ == scan::kWorkingStorage) {
        header_skip();
    } else if (!copy_before_ && state_->ws_state == '0') {
        ch_->line_kind(2);
        ch_->append_template("WORKING-STORAGE SECTION.");
        set_scan_position(scan::kWorkingStorage);
        // The program's own WORKING-STORAGE, if any, follows the generated
        // data, which therefore cannot name its items: "2" until a control
        // of a report is found to be one of them (then "1").
        if (state_->past_working_storage != '1') state_->past_working_storage = '2';
    }
    start_working_storage();
    state_->data_section = 'W';
    return Stage::WsEntries;
}

Scanner::Stage Scanner::ws_entries() {
    // A section without entries: the header's own scan has already classified
    // the header after it (and set the scan position to it); classifying it
    // again would find it out of order and pass it on as text.
    bool classified = header_classified_ && scan_state_ != 0;
    header_classified_ = false;
    for (long guard = 0; guard < 10000000; ++guard) {
        level_look();
        if (level_ > 0) {
            if (data_components()) return data_entry_exit(2);
            ch_->copy_through('.');
            continue;
        }
        if (!classified) classify();
        classified = false;
        // A block the classifier passed on (EXEC ... END-EXEC) may be followed
        // by further entries.
        level_look();
        if (level_ > 0) continue;
        check_after_header();
        if (scan_state_ != scan::kDataEntry) break;
    }
    return Stage::AfterWs;
}

void Scanner::constant_section() {
    if (state_->c285 == '0' || scan_state_ != scan::kConstant) return;
    section_header();
    for (long guard = 0; guard < 10000000; ++guard) {
        level_look();
        if (level_ == 0) break;
        ch_->copy_through('.');
    }
    classify();
    check_after_header();
}

Scanner::Stage Scanner::after_working_storage() {
    constant_section();
    end_working_storage();
    for (long guard = 0; guard < 1000000; ++guard) {
        if (scan_state_ < scan::kUnlistedAfterWs && !ch_->ended()) {
            if (scan_state_ == scan::kWorkingStorage && state_->ws_state != '0') ch_->skip_through('.');
            else ch_->copy_through('.');
            for (long n = 0; n < 10000000; ++n) {
                level_look();
                if (level_ == 0) break;
                ch_->copy_through('.');
            }
            classify();
            check_after_header();
        } else if (scan_state_ == scan::kUnlistedAfterWs) {
            state_->past_working_storage = '1';
            unlisted_section();
        } else if (scan_state_ == scan::kLinkage) {
            linkage_header();
            if (scan_state_ > scan::kLinkage) continue;
            Stage next = linkage_entries();
            if (next == Stage::Done) return next;
        } else {
            break;
        }
    }
    if (scan_state_ == scan::kReport || scan_state_ == scan::kRd) return Stage::ReportSection;
    return Stage::Procedure;
}

void Scanner::linkage_header() {
    if (switch_p() && state_->c448 == '2') {
        ch_->skip_through('.');
        ch_->look();
        scan_state_ = 0;
        return;
    }
    state_->past_working_storage = '1';
    section_header();
    if (state_->linkage_state == '0') state_->linkage_state = '1';
    state_->data_section = 'L';
}

// LINKAGE entries; the name of each level-01 record that redefines no other
// goes into the USING list.
Scanner::Stage Scanner::linkage_entries() {
    for (long guard = 0; guard < 10000000; ++guard) {
        level_look();
        if (level_ == 0) break;
        if (data_components()) return data_entry_exit(3);
        ch_->copy();
        if (level_ == 1) {
            uint32_t kept = ch_->position();
            ch_->skip();
            bool redefines = ch_->is("REDEFINES");
            ch_->set_position(kept);
            if (!redefines) {
                ch_->take(0);
                state_->using_list.set(static_cast<int32_t>(ch_->capture(static_cast<uint32_t>(state_->using_list.get()))));
                ch_->append_template(" ");
                ch_->copy();
                state_->using_list.set(static_cast<int32_t>(ch_->end_capture()));
                ch_->set_position(kept);
            }
        }
        ch_->copy_entry();
    }
    set_scan_position(scan::kLinkageEnd);
    classify();
    check_after_header();
    return Stage::AfterWs;
}

// ---- PROCEDURE DIVISION header ---------------------------------------------------

void Scanner::procedure_header() {
    bool present = scan_state_ == scan::kProcedure;
    uint32_t header_line = ch_->line();
    if (present) {
        ch_->copy_and_look();
        header_line = ch_->line();
        if (ch_->is("DIVISION")) {
            ch_->copy_and_look();
        } else {
            ch_->append_template(" DIVISION");
            if (switch_s()) missing_word(3, "DIVISION");
        }
    } else {
        if (!switch_s()) return;
        ch_->line_kind(2);
        ch_->append_template("PROCEDURE DIVISION");
    }
    kept_line_ = header_line;
    using_phrase(present);
    if (present) {
        period_check();
    } else {
        ch_->append_template(".");
    }
}

void Scanner::using_phrase(bool header_present) {
    uint32_t list = static_cast<uint32_t>(state_->using_list.get());
    if (header_present && ch_->is("USING")) {
        ch_->take(1);
        ch_->release(list);
        list = ch_->capture(list);
        ch_->line_kind(2);
        ch_->copy_up_to('.');
        list = ch_->end_capture();
    } else {
        if ((!switch_s() && !switch_p()) || state_->linkage_state == '2') {
            ch_->release(list);
            state_->using_list.set(static_cast<int32_t>(list));
            ch_->write_text(list);
            return;
        }
        uint32_t kept = ch_->position();
        ch_->read_text(list);
        ch_->take(1);
        bool empty = ch_->length() == 0;
        ch_->end_read();
        ch_->set_position(kept);
        ch_->look();
        if (empty) {
            state_->using_list.set(static_cast<int32_t>(list));
            return;
        }
        if (common_->run_options.bytes[runopt::kExpansion] == '0' && !switch_p() && switch_s()) {
            ch_->set_line(kept_line_);
            ch_->diagnostic(16);
        }
    }
    temp_text_ = ch_->capture(0);
    ch_->write_text(list);
    temp_text_ = ch_->end_capture();
    ch_->release(list);
    list = ch_->capture(list);
    ch_->append_template(" USING ");
    ch_->write_text(temp_text_);
    list = ch_->end_capture();
    ch_->release(temp_text_);
    state_->using_list.set(static_cast<int32_t>(list));
    ch_->write_text(list);
    ch_->look();
}

}  // namespace ybrw::analysis
