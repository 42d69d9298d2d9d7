// The shared services of the report section analysis: the token classifier
// (token code, class, group type), the diagnostics with inserts, the expected
// word, the extension check, number and level conversion, the skip to the
// next keyword.
#include <cctype>
#include <cstdio>
#include <cstring>

#include "precompiler/analysis/report_analysis.h"
#include "precompiler/frontend/frontend.h"

namespace ybrw::analysis {
namespace {

// Two-letter group types DE CH CF PH PF RH RF, then RD and OR.
constexpr const char* kAbbreviations = "DECHCFPHPFRHRFRDOR";

}  // namespace

void ReportAnalysis::trace(std::string_view line) { frontend::console().line(line); }

// Looks at the next token without consuming it: the token is taken, coded into code_, class_ and
// group_type_, and the read position is then put back to before_. A token that matches no case
// below keeps code 0. The order of the tests matters, since a literal may begin with a letter and
// must be caught before the word test.
void ReportAnalysis::classify() {
    code_ = class_ = group_type_ = 0;
    national_ = false;
    reserved_mark_ = ' ';
    before_ = ch_->position();
    ch_->take(1);
    token_ = std::string(ch_->text());
    area_a_ = ch_->area_a();
    if (trace_level() > '2') {
        char number[16];
        std::snprintf(number, sizeof number, "%09u", ch_->line());
        trace("RK:" + std::string(number) + ":" + std::string(common_->text_field.view()));
    }
    after_ = ch_->position();
    unsigned char first = static_cast<unsigned char>(ch_->first());
    int length = ch_->length();
    bool user_word = false;
    if (ch_->ended()) {
        section_state_ = '2';
        code_ = code::kEnd;
    } else if (ch_->literal()) {
        national_ = first == 'G' || first == 'N';
        class_ = 1;
        code_ = code::kLiteral;
    } else if (std::isalpha(first)) {
        bool done = false;
        if (length == 2) {
            // Entry i covers characters 2i and 2i+1 of the table. CF is found at i = 2 and gives
            // group type 3, while RH at i = 5 gives 6. RD ends the description like the end of the
            // source, and OR keeps code 0; both still count as done, so neither is looked up or
            // taken for a user word.
            for (int i = 0; i < 9; ++i) {
                if (token_ != std::string_view(kAbbreviations + 2 * i, 2)) continue;
                done = true;
                if (i < 7) {
                    group_type_ = i + 1;
                    class_ = 1;
                    code_ = code::kGroupType;
                } else {
                    code_ = i == 7 ? code::kEnd : 0;
                }
            }
        }
        // Words longer than 15 characters skip the table search and become user words.
        if (!done && length <= 15) {
            qv::I16 op;
            op.set(ybstb::kFind);
            YBPHSTB(common_, &op, &state_->reserved_words);
            if (state_->reserved_words.header.current.get() != 0) {
                done = true;
                // The stored number packs class and code together: each hundred taken off adds one
                // to class_, and the sign stays with the code. For example, 237 gives class 2 and
                // code 37, and -237 gives class 2 and code -37.
                int c = state_->reserved_words.record.class_code.get();
                reserved_mark_ = state_->reserved_words.record.flag;
                while (c > 99) c -= 100, ++class_;
                while (c < -99) c += 100, ++class_;
                if (c == 25) c = 0;
                code_ = c;
                // Inside a report group the spelled-out group types get the same numbers as the
                // abbreviations, but with class 2 instead of 1. Code 41 followed by FOOTING gives
                // 6 + 1 = 7, the number that RF has.
                if (in_group_ && c >= 37) {
                    if (c == 48) {
                        group_type_ = 1;
                        class_ = 2;
                        code_ = code::kGroupType;
                    } else if (c == 37 || c == 38 || c == 41) {
                        // The second word replaces the one in hand, though token_ still holds the
                        // first. If it is neither HEADING nor FOOTING, the first word keeps its
                        // own code and after_ still points behind that word alone.
                        ch_->take(1);
                        int base = c == 37 ? 4 : c == 38 ? 2 : 6;
                        if (ch_->is("HEADING") || ch_->is("FOOTING")) {
                            group_type_ = base + (ch_->is("FOOTING") ? 1 : 0);
                            class_ = 2;
                            code_ = code::kGroupType;
                            // The group type spans two words here, so the end of the token moves
                            // behind the second.
                            after_ = ch_->position();
                        }
                    }
                }
            }
        }
        if (!done) user_word = true;
    } else if (length == 1) {
        if (first == '.') code_ = code::kPeriod;
        else if (std::isdigit(first)) class_ = 3, code_ = code::kLiteral;
    } else {
        // A minus sign counts as part of a number only in first place; a word such as 12-A falls
        // through to the user words.
        bool number = true;
        for (size_t i = 0; i < token_.size(); ++i)
            if (!(std::isdigit(static_cast<unsigned char>(token_[i])) || token_[i] == '.' || (i == 0 && token_[i] == '-')))
                number = false;
        if (number) class_ = 3, code_ = code::kLiteral;
        else user_word = true;
    }
    if (user_word) {
        code_ = code::kUserWord;
        // A user word in area A may be the name in a section or division header, which ends the
        // report description. Reserved words never get this far.
        if (ch_->area_a()) {
            ch_->look();
            if (ch_->is("SECTION") || ch_->is("DIVISION")) {
                section_state_ = '1';
                code_ = code::kEnd;
            }
        }
    }
    // Undoes both the take above and any look ahead, so a caller that wants to advance has to
    // consume the token itself.
    ch_->set_position(before_);
}

void ReportAnalysis::diagnostic_with(int number, std::string_view insert) {
    ch_->open_diagnostic(number);
    ch_->append_word(insert);
    ch_->issue_diagnostic();
}

void ReportAnalysis::diagnostic_with(int number, std::string_view insert1, std::string_view insert2) {
    ch_->open_diagnostic(number);
    ch_->append_word(insert1);
    ch_->append_word(insert2);
    ch_->issue_diagnostic();
}

void ReportAnalysis::diagnostic_with_number(int number, int32_t value) {
    ch_->open_diagnostic(number);
    ch_->append_number(value);
    ch_->issue_diagnostic();
}

// On a mismatch the word found is left unread, so the caller can still interpret it after
// diagnostic 9 has named the expected one.
bool ReportAnalysis::expect(std::string_view word) {
    ch_->look();
    if (ch_->is(word)) {
        ch_->skip();
        return true;
    }
    diagnostic_with(9, word);
    return false;
}

// An extension (or a feature of the second level of the report writer):
// accepted silently, flagged (191) at a flagging level above "0", or refused
// (190) when the report writer runs at its first level.
void ReportAnalysis::extension_check(std::string_view word, bool as_extension) {
    if (as_extension || extension_flag_ || state_->component_switches.bytes[0] == '2') {
        // The flag covers a single check and has to be set again for the next one.
        extension_flag_ = false;
        if (flagging() > '0') {
            // The layout state and the token in hand are saved before the message and put back
            // after it, so that flagging leaves the clause's reading undisturbed.
            char indicator = common_->layout_state;
            const Channel::Token in_hand = ch_->keep();
            ch_->open_diagnostic(191);
            ch_->append_word(word);
            ch_->append_template("ZEL");
            ch_->issue_diagnostic();
            ch_->restore(in_hand);
            common_->layout_state = indicator;
        }
        return;
    }
    // The clause goes on reading from the token in hand.
    const Channel::Token in_hand = ch_->keep();
    diagnostic_with(190, word);
    ch_->restore(in_hand);
    report().extension_refused = '2';
}

// Failures other than empty text return -1, which is also the result for "-1", so callers must
// test the error flag and not the value. Empty text returns 0 with the flag set.
int ReportAnalysis::convert_integer(std::string_view text, bool* error) {
    int value = 0;
    *error = false;
    for (size_t i = 0; i < text.size(); ++i) {
        if (i == 0 && text[i] == '-') continue;
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) {
            *error = true;
            return -1;
        }
        value = value * 10 + (text[i] - '0');
        // Testing after every digit keeps the value far from overflow: it can reach at most 99999
        // before it is refused.
        if (value > 9999) {
            *error = true;
            return -1;
        }
    }
    if (text.empty()) *error = true;
    return !text.empty() && text[0] == '-' ? -value : value;
}

// Accepts one or two digits; anything else gives 0, except COPY, which counts as level 1 while
// c285 is '0'.
int ReportAnalysis::convert_level(std::string_view text) {
    int level = 0;
    if (text.size() == 1 && std::isdigit(static_cast<unsigned char>(text[0]))) level = text[0] - '0';
    else if (text.size() == 2 && std::isdigit(static_cast<unsigned char>(text[0])) &&
             std::isdigit(static_cast<unsigned char>(text[1])))
        level = (text[0] - '0') * 10 + (text[1] - '0');
    else if (text == "COPY" && state_->c285 == '0')
        level = 1;
    // Levels above 1 are spread by ten, so 05 becomes 50 and 49 becomes 490, which leaves unused
    // numbers between neighbouring levels. Level 1 stays 1.
    return level > 1 ? level * 10 : level;
}

// Diagnostic 201, then every word up to the next reserved word is passed
// over; the end of the report description stops it too.
void ReportAnalysis::skip_to_keyword() {
    ch_->diagnostic(201);
    for (long guard = 0; guard < 100000000; ++guard) {
        // The stopping word is classified but not consumed, so the caller finds it still to be
        // read.
        classify();
        if (reserved(code_) || code_ == code::kEnd) return;
        consume();
    }
}

// The words from `start` up to `end`, as described (one blank between).
std::string ReportAnalysis::tokens_text(uint32_t start, uint32_t end) {
    // Reading the range again moves the channel, so its position is kept here and restored at the
    // end.
    uint32_t kept = ch_->position();
    std::string text;
    ch_->set_position(start);
    // The test is on where a word starts: one that begins before the end is included whole. An
    // empty token ends the loop early.
    for (long guard = 0; ch_->position() < end && guard < 100000; ++guard) {
        ch_->take(1);
        if (ch_->length() == 0) break;
        text += (text.empty() ? "" : " ") + std::string(ch_->text());
    }
    ch_->set_position(kept);
    return text;
}

// The FD clause words: they end a list of style names.
bool ReportAnalysis::fd_word(std::string_view word) const {
    // The period is in the list as a word of its own, so the end of the sentence stops the style
    // names too.
    for (std::string_view w : {"DATA", ".", "FILE", "LABEL", "REPORT", "BLOCK", "RECORDING", "VALUE", "RECORD",
                               "REPORTS", "LINAGE", "STATUS", "STYLE"})
        if (word == w) return true;
    return false;
}

}  // namespace ybrw::analysis
