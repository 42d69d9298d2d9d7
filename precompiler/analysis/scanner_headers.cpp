// The scanner's headers: the header word table, the classifier with its
// order check for misplaced headers, the steps that pass a header on and
// complete it, the generated headers, the insertion points, the program name,
// the IDENTIFICATION comment paragraphs and the banner.
#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <string>

#include "precompiler/analysis/name_references.h"
#include "precompiler/analysis/scanner.h"
#include "precompiler/frontend/frontend.h"

namespace ybrw::analysis {
namespace {

struct HeaderWord {
    const char* word;
    int state;
};
// State 0 counts as not found.
constexpr std::array<HeaderWord, 37> kHeaderWords{{
    {"IDENTIFICATION", 3},  {"PROGRAM-ID", 10},      {"AUTHOR", 20},          {"INSTALLATION", 30},
    {"DATE-WRITTEN", 40},   {"DATE-COMPILED", 50},   {"REMARKS", 60},         {"ENVIRONMENT", 100},
    {"IDMS-CONTROL", 105},  {"CONFIGURATION", 110},  {"SOURCE-COMPUTER", 120}, {"OBJECT-COMPUTER", 130},
    {"MEMORY", 135},        {"SPECIAL-NAMES", 140},  {"INPUT-OUTPUT", 150},   {"FILE-CONTROL", 160},
    {"RELATIONAL-VIEW-", 160}, {"SELECT", 170},      {"I-O-CONTROL", 180},    {"APPLY", 190},
    {"RERUN", 190},         {"SAME", 190},           {"MULTIPLE", 190},       {"DATA", 200},
    {"FILE", 230},          {"FD", 240},             {"SD", 240},             {"WORKING-STORAGE", 300},
    {"W-S", 300},           {"CONSTANT", 310},       {"LINKAGE", 320},        {"COMMUNICATION", 0},
    {"CD", 0},              {"REPORT", 350},         {"RD", 360},             {"PROCEDURE", 400},
    {"DECLARATIVES", 410},
}};

constexpr const char* kMonths = "JANFEBMARAPRMAYJUNJULAUGSEPOCTNOVDEC";

bool is_integer(std::string_view t) {
    if (!t.empty() && t.front() == '-') t.remove_prefix(1);
    if (t.empty()) return false;
    for (char c : t)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

}  // namespace

void Scanner::trace(std::string_view line) { frontend::console().line(line); }

// The header word table is searched from the row after the last hit round to
// that row itself, so headers in table order are found at once.
bool Scanner::search_table(const std::string& word) {
    std::string key = word.substr(0, 16);
    int n = static_cast<int>(kHeaderWords.size());
    for (int i = 1; i <= n; ++i) {
        int row = (last_hit_ + i - 1) % n + 1;
        if (key != kHeaderWords[static_cast<size_t>(row - 1)].word) continue;
        last_hit_ = row;
        scan_state_ = kHeaderWords[static_cast<size_t>(row - 1)].state;
        return scan_state_ != 0;
    }
    return false;
}

void Scanner::classify() {
    drop_mode_ = copy_mode_ = false;
    copy_flag_ = false;
    uint32_t first_line = 0;
    for (long guard = 0; guard < 10000000; ++guard) {
        kept_line_ = ch_->line();
        if (guard == 0) first_line = kept_line_;
        kept_position_ = ch_->position();
        ch_->take(1);
        if (trace_level() > '2') {
            char number[16];
            std::snprintf(number, sizeof number, "%u", ch_->line());
            trace("SI:" + std::string(number) + ":" + std::string(common_->text_field.view()));
        }
        ch_->set_position(kept_position_);
        scan_state_ = 0;
        level_ = 0;
        bool accept_now = false;   // a section header of the procedure test: accepted without the order check
        bool checked = false;      // a state found: goes through the order check
        std::string word(ch_->text());
        unsigned char c0 = static_cast<unsigned char>(ch_->first());
        if (ch_->ended()) {
            scan_state_ = scan::kEnd;
            checked = true;
        } else if (std::isalpha(c0) && word.size() <= 2) {
            if (word.size() == 2 && word[1] == 'D' && (word[0] == 'F' || word[0] == 'S')) scan_state_ = scan::kFd, checked = true;
            else if (word == "RD") scan_state_ = scan::kRd, checked = true;
        } else if (std::isalpha(c0)) {
            if (word == "EXEC") {
                name_references().data_unseen();
                exec_pass_through();
                continue;
            }
            if (word == "COPY" || word == "COPYIDMS") {
                copy_flag_ = true;
                name_references().data_unseen();
            }
            else if (word.size() <= 16 && search_table(word)) checked = true;
        }
        if (!checked) {
            bool paragraph_only = false;
            if (position_now() < scan::kWorkingStorage && std::isdigit(c0)) {
                level_look();
                ch_->set_position(kept_position_);
                if (level_ == 1) {
                    scan_state_ = scan::kDataEntry;
                    checked = true;
                } else if (level_ > 0) {
                    paragraph_only = true;
                }
            }
            if (!checked) {
                procedure_test(paragraph_only);
                if (scan_state_ == scan::kUnlistedBeforeWs || scan_state_ == scan::kUnlistedAfterWs) accept_now = true;
                else if (scan_state_ != 0) checked = true;
            }
        }
        if (checked && !accept_now) {
            if (!order_check(word)) {
                if (scan_state_ != 0 && !ch_->ended()) continue;  // the misplaced header was passed on
                if (scan_state_ != 0) set_scan_position(scan_state_);
            } else {
                set_scan_position(scan_state_);
            }
        } else if (accept_now) {
            set_scan_position(scan_state_);
        }
        special_names_flag_ = false;
        if (scan_state_ == 0 && (drop_mode_ || copy_mode_) && !ch_->ended()) {
            if (drop_mode_) {
                ch_->take(1);
                skip_to_period();
            } else {
                ch_->copy();
                rest_of_sentence();
            }
            continue;
        }
        break;
    }
    kept_line_ = first_line;
    ch_->set_line(first_line);
}

// The procedure test: a SECTION header, a paragraph in area A, or a verb
// (switch S only). Nothing read here is written.
void Scanner::procedure_test(bool paragraph_only) {
    int result = 0;
    if (!paragraph_only) {
        ch_->skip();
        if (ch_->is("SECTION")) {
            ch_->skip();
            if (ch_->is(".")) {
                ch_->skip();
            } else if (is_integer(ch_->text())) {
                ch_->skip();
                if (ch_->is(".")) ch_->skip();
            }
            result = scan::kProcSection;
        } else {
            ch_->set_position(kept_position_);
        }
    }
    if (special_names_flag_) {
        ch_->set_position(kept_position_);
        scan_state_ = 0;
        return;
    }
    ch_->look();
    if (ch_->area_a()) {
        if (result == 0) result = scan::kParagraph;
        ch_->skip();
        if (ch_->is(".")) ch_->take(1);
        ch_->take(1);
    } else {
        ch_->take(1);
    }
    ch_->set_position(kept_position_);
    if (switch_s() && std::isalpha(static_cast<unsigned char>(ch_->first())) && ch_->text().substr(0, 4) != "COPY") {
        qv::I16 op;
        op.set(ybstb::kFind);
        YBPHSTB(common_, &op, &state_->verbs);
        if (state_->verbs.header.current.get() != 0) {
            if (result == 0) result = scan::kStatement;
            scan_state_ = result;
            return;
        }
    }
    if (result == scan::kProcSection) {
        // LOCAL-STORAGE comes after WORKING-STORAGE: a program without one
        // gets the generated WORKING-STORAGE, with the report data, before it.
        ch_->set_position(kept_position_);
        ch_->look();
        const bool local_storage = ch_->is("LOCAL-STORAGE");
        ch_->set_position(kept_position_);
        scan_state_ = state_->ws_state == '0' && !local_storage ? scan::kUnlistedBeforeWs : scan::kUnlistedAfterWs;
    } else {
        scan_state_ = 0;
    }
}

// Returns true when the state found may stand here. A misplaced header gets
// diagnostic 2 (naming its word) and is passed on with its sentence; the
// modes decide what becomes of the sentences after it.
bool Scanner::order_check(std::string_view word) {
    int s = scan_state_;
    int p = position_now();
    if (s > p) return true;
    if (p >= 11 && p <= 99) return true;
    if ((s == scan::kSourceComputer && p == scan::kObjectComputer) ||
        ((s == scan::kSourceComputer || s == scan::kObjectComputer) && p == scan::kSpecialNames) ||
        s == scan::kIdmsControl)
        return true;
    if (s == p && (s == scan::kFileControl || s == scan::kSelect || s == scan::kIoClause || s == scan::kFd ||
                   s == scan::kRd))
        return true;
    if (switch_s()) missing_word(2, word);
    ch_->copy();
    rest_of_sentence();
    if (s == scan::kWorkingStorage) {
        scan_state_ = 0;
        return false;
    }
    if (s == p || !switch_s()) copy_mode_ = true, drop_mode_ = false;
    else drop_mode_ = true, copy_mode_ = false;
    return false;
}

void Scanner::division_header() {
    ch_->copy_and_look();
    kept_line_ = ch_->line();
    if (ch_->is("DIVISION")) {
        ch_->copy_and_look();
    } else if (switch_s()) {
        ch_->append_template(" DIVISION");
        missing_word(3, "DIVISION");
    }
    period_check();
    classify();
}

void Scanner::section_header() {
    ch_->copy_and_look();
    kept_line_ = ch_->line();
    if (ch_->is("SECTION")) {
        ch_->copy();
    } else if (switch_s()) {
        ch_->append_template(" SECTION");
        ch_->diagnostic(4);
    }
    period_check();
    classify();
}

void Scanner::period_check() {
    ch_->look();
    if (ch_->is(".")) {
        ch_->copy();
    } else if (switch_s()) {
        ch_->set_line(kept_line_);
        ch_->diagnostic(5);
        ch_->append_template(".");
    }
}

void Scanner::paragraph_period() {
    kept_line_ = ch_->line();
    period_check();
    classify();
}

void Scanner::check_after_header() {
    if (scan_state_ == 0 && switch_s()) ch_->diagnostic(6);
    if (scan_state_ == 0 || copy_flag_)
        for (int guard = 0; copy_flag_ && guard < 1000000; ++guard) copy_pass_through();
}

void Scanner::header_skip() {
    ch_->skip();
    if (ch_->is("SECTION")) ch_->skip();
    else if (switch_s()) ch_->diagnostic(4);
    if (ch_->is(".")) ch_->take(1);
    else if (switch_s()) ch_->diagnostic(5);
    classify();
}

void Scanner::start_working_storage() {
    if (state_->ws_state != '0') return;
    state_->ws_state = '1';
    state_->ws_start_point.set(static_cast<int32_t>(place(static_cast<uint32_t>(state_->ws_start_point.get()))));
}

void Scanner::end_working_storage() {
    if (state_->ws_state >= '2') return;
    state_->ws_state = '2';
    state_->ws_end_point.set(static_cast<int32_t>(place(static_cast<uint32_t>(state_->ws_end_point.get()))));
}

// Diagnostic `number` with the missing word as its insert.
void Scanner::missing_word(int number, std::string_view word) {
    ch_->open_diagnostic(number);
    ch_->append_word(word);
    ch_->issue_diagnostic();
}

// A source program without its PROGRAM-ID paragraph (an empty source too):
// the COBOL compiler refuses what would be generated from it, so the run
// fails here, at the line where the paragraph should stand. A user-defined
// function's FUNCTION-ID takes its place.
void Scanner::program_id_missing() {
    ch_->look();
    if (ch_->is("FUNCTION-ID")) return;
    // A source without program text has loaded no token: its first line
    // is where the paragraph belongs.
    if (ch_->line() == 0) ch_->set_line(1);
    missing_word(9, "PROGRAM-ID");
}

uint32_t Scanner::place(uint32_t handle) { return ch_->insertion_point(handle); }

// A missing header under switch S, on a new line in area A.
void Scanner::generate(std::string_view text) {
    if (!switch_s()) return;
    ch_->line_kind(2);
    ch_->append_template(text);
}

void Scanner::program_name() {
    ch_->look();
    if (ch_->area_a() || ch_->ended()) {
        state_->program_name.set("?");
        state_->program_name_position.set(0);
        if (switch_s()) ch_->append_template(" ANON.");
    } else {
        state_->program_name_position.set(static_cast<int32_t>(ch_->position()));
        ch_->copy();
        std::string text(common_->text_field.view());
        if (ch_->literal()) {
            size_t last = static_cast<size_t>(std::min(std::max(ch_->length(), 1), 32) - 1);
            text[last] = ' ';
            text = text.substr(1);
        }
        state_->program_name.set(text.substr(0, 20));
    }
    if (trace_level() > '0') trace("PROGRAM-ID:" + std::string(state_->program_name.view()));
    program_attributes();
    classify();
    check_after_header();
}

// The rest of the PROGRAM-ID sentence, with an insertion point before its
// PROGRAM word or period: the general procedures write RECURSIVE there when
// the program gets an entry that is called while it runs. A program that
// says RECURSIVE already gets none; one that says INITIAL (which cobc does
// not take together with RECURSIVE) gets the negated line of that word
// instead, where the general procedures refuse such an entry.
void Scanner::program_attributes() {
    int32_t point = 0;
    bool fixed = false;
    for (long guard = 0; guard < 10000000; ++guard) {
        ch_->look();
        if (ch_->area_a() || ch_->length() == 0) break;
        if (ch_->is("INITIAL")) point = -static_cast<int32_t>(ch_->line());
        if (ch_->is("RECURSIVE") || ch_->is("INITIAL")) fixed = true;
        if (!fixed && point == 0 && (ch_->is("PROGRAM") || ch_->is("."))) point = static_cast<int32_t>(place(0));
        ch_->copy();
        if (ch_->is(".")) break;
    }
    state_->program_id_point.set(fixed && point > 0 ? 0 : point);
}

void Scanner::comment_paragraphs() {
    for (long guard = 0; scan_state_ <= scan::kRemarks && guard < 1000000; ++guard) {
        if (ch_->ended()) break;
        ch_->copy();
        if (!switch_s()) {
            ch_->copy();
        } else {
            kept_line_ = ch_->line();
            period_check();
        }
        ch_->look();
        while (!ch_->area_a() && !ch_->ended()) {
            if (ch_->is("SELECT") && ch_->token_class() == '4') {
                if (switch_s()) ch_->diagnostic(62);
                break;
            }
            ch_->copy_and_look();
        }
        classify();
        while (!ch_->ended() &&
               (scan_state_ == 0 || (switch_s() && scan_state_ >= scan::kProcSection && scan_state_ < scan::kEnd))) {
            copy_before_ = copy_flag_;
            ch_->copy();
            ch_->copy_entry();
            classify();
        }
    }
}

// The banner at the head of the generated source: the product line, the
// options (unless the source computer is the personal computer), and the
// run's date and time with the insertion point for the USING line. Its
// lines are comment lines whose text begins with a blank: a text beginning
// ">>" would be a compiler directive, which the COBOL compiler warns about.
void Scanner::banner() {
    auto piece = [&](std::string_view text) {
        std::string field(text);
        for (char& c : field)
            if (static_cast<unsigned char>(c) < 0x20) c = ' ';
        ch_->append_joined(field);
    };
    ch_->line_kind(3);
    ch_->append_template(" >>");
    ch_->append_template("ZEL COBOL PRECOMPILER FOR ");
    piece(state_->source_computer.view());
    if (state_->source_computer.view() != "IBM-PC          ") {
        ch_->line_kind(3);
        ch_->append_template(" >>");
        ch_->append_template(" ");
        piece(std::string_view(reinterpret_cast<const char*>(state_->option_area), 32));
        piece(std::string_view(reinterpret_cast<const char*>(state_->option_area) + 32, 8));
    }
    char date[16];
    char time[16];
    int d = state_->run_date.get();
    int t = state_->run_time.get();
    int month = (d / 100) % 100;
    std::string month_name = month >= 1 && month <= 12 ? std::string(kMonths + (month - 1) * 3, 3) : "???";
    std::snprintf(date, sizeof date, "%02d %s %02d", (d / 10000) % 100, month_name.c_str(), d % 100);
    std::snprintf(time, sizeof time, "%02d %02d %02d", (t / 10000) % 100, (t / 100) % 100, t % 100);
    ch_->line_kind(3);
    ch_->append_template(" >>");
    ch_->append_template("DATE ");
    piece(date);
    ch_->append_template(" TIME ");
    piece(time);
    ch_->append_template(" USING:");
    state_->banner_point.set(static_cast<int32_t>(place(static_cast<uint32_t>(state_->banner_point.get()))));
}

}  // namespace ybrw::analysis
