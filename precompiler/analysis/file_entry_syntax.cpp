/*
 * Walks the tokens of one SELECT or FD entry from left to right and stops at the first word that
 * does not fit. Both checks first look for an unclosed literal, then put a Reader on the tokens
 * and loop, each turn taking one clause by its leading word. They return true with the fault
 * filled in, or false when the entry has its form. All progress is in the Reader's position, so a
 * branch must take at least one token or leave, or the loop would not end.
 */
#include "precompiler/analysis/file_entry_syntax.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>

namespace ybrw::analysis {
namespace {

// This list does two jobs: pass_over stops at these words, and name() refuses them. A word added
// here can therefore no longer be a file, item or report name, in an FD as well, since name()
// looks through all three lists.
constexpr std::string_view kSelectClauseWords[] = {
    "ASSIGN", "ORGANIZATION", "ACCESS",     "FILE",       "STATUS",     "RESERVE",   "LOCK",      "SHARING",
    "RECORD", "ALTERNATE",    "RELATIVE",   "PADDING",    "COLLATING",  "PROCESSING", "MODE",     "TYPE",
    "WITH",   "DUPLICATED",   "FIRST",      "LINE",       "SEQUENTIAL", "OPTIONAL"};
constexpr std::string_view kFdClauseWords[] = {"DATA",   "FILE",   "LABEL",    "REPORT",   "REPORTS", "BLOCK",
                                               "RECORDING", "VALUE", "RECORD", "LINAGE", "STATUS",  "STYLE",
                                               "CODE-SET", "GLOBAL", "EXTERNAL"};
// Words that never name a file, a report or an item of these entries.
constexpr std::string_view kOtherWords[] = {"IS",   "ARE",  "TO",       "USING",      "SELECT", "FD",
                                            "SD",   "OF",   "IN",       "CONTAINS",   "CHARACTERS",
                                            "RECORDS", "TIMES", "DEFERRED", "ADVANCING", "SECTION", "DIVISION"};

template <size_t N>
bool among(std::string_view word, const std::string_view (&words)[N]) {
    return std::find(std::begin(words), std::end(words), word) != std::end(words);
}

// Reads one entry's tokens; every check moves `at` past what it takes.
class Reader {
public:
    // Keeps a reference only, so the token vector must outlive the reader.
    explicit Reader(const std::vector<EntryToken>& t) : t_(t) {}
    // A literal is no end even if its text is a lone period, because is() refuses literals.
    bool end() const { return at_ >= t_.size() || is("."); }
    bool is(std::string_view w) const { return at_ < t_.size() && !t_[at_].literal && t_[at_].text == w; }
    bool is_any(std::initializer_list<std::string_view> words) const {
        for (std::string_view w : words)
            if (is(w)) return true;
        return false;
    }
    // Callers ignore the result where a word is optional: the position stays put when the word is
    // absent.
    bool take(std::string_view w) {
        if (!is(w)) return false;
        ++at_;
        return true;
    }
    bool take_any(std::initializer_list<std::string_view> words) {
        if (!is_any(words)) return false;
        ++at_;
        return true;
    }
    bool literal() const { return at_ < t_.size() && t_[at_].literal; }
    // A user word: not a clause word of either entry, not a literal.
    bool name() const {
        // A word of digits only is refused, so 80 is an integer and no name, while a name such as
        // 2ND-FILE passes.
        if (end() || literal()) return false;
        const std::string& w = t_[at_].text;
        return !among(w, kSelectClauseWords) && !among(w, kFdClauseWords) && !among(w, kOtherWords) &&
               w.find_first_not_of("0123456789") != std::string::npos;
    }
    bool take_name() { return name() ? (++at_, true) : false; }
    bool take_integer() {
        if (end() || literal() || t_[at_].text.find_first_not_of("0123456789") != std::string::npos) return false;
        ++at_;
        return true;
    }
    void next() { ++at_; }
    // A clause the report writer does not read: up to the next clause word.
    template <size_t N>
    void pass_over(const std::string_view (&clause_words)[N]) {
        // The first step is unconditional: it takes the clause word the reader stands on, which
        // would otherwise stop the loop at once. RESERVE 2 AREAS ACCESS thus ends at ACCESS. A
        // literal spelled like a clause word does not stop it.
        for (next(); !end() && (literal() || !among(t_[at_].text, clause_words)); next()) {}
    }
    // Returns true so that a check can end with it directly. When the tokens have run out, the
    // index equals their count and a period stands for the word.
    bool fault(EntryFault* f) const {
        f->at = at_;
        f->word = at_ < t_.size() ? t_[at_].text : ".";
        return true;
    }
    // The expected word is shown only where the entry ends too early; otherwise the word actually
    // found is. ORGANIZATION IS FOO reports FOO, but ORGANIZATION IS and a period reports
    // SEQUENTIAL.
    bool fault_expecting(EntryFault* f, std::string_view word) const {
        fault(f);
        if (end()) f->word = word;
        return true;
    }

private:
    const std::vector<EntryToken>& t_;
    size_t at_ = 0;
};

}  // namespace

// A literal cut off at the end of its line: not closed by its quote.
bool open_literal(const std::vector<EntryToken>& tokens, EntryFault* fault) {
    for (size_t i = 0; i < tokens.size(); ++i) {
        const std::string& t = tokens[i].text;
        // The quote need not come first, so a literal with a prefix, such as X"41", is measured
        // from its quote on.
        const size_t quote = t.find_first_of("\"'");
        // A cut token has its closing quote past the stored text, so its last character proves
        // nothing.
        if (!tokens[i].literal || tokens[i].cut || quote == std::string::npos) continue;
        // The length test catches a lone quote, which would otherwise count as its own closing
        // quote.
        if (t.size() < quote + 2 || t.back() != t[quote]) {
            *fault = {i, t};
            return true;
        }
    }
    return false;
}

bool select_entry_fault(const std::vector<EntryToken>& tokens, EntryFault* fault) {
    if (open_literal(tokens, fault)) return true;
    Reader r(tokens);
    // The leading words are optional here; only the file name must be present.
    r.take("SELECT");
    r.take("OPTIONAL");
    if (!r.take_name()) return r.fault_expecting(fault, "file name");
    bool assigned = false, organized = false;
    while (!r.end()) {
        if (r.take("ASSIGN")) {
            // One name or literal, after a device word when one is given.
            r.take_any({"TO", "USING"});
            r.take_any({"EXTERNAL", "DYNAMIC", "VARYING"});
            // A device word is enough by itself: ASSIGN TO PRINTER passes, and a name or literal
            // after it is taken as well. Without a device word the name or literal is required.
            const bool device = r.take_any({"DISK", "PRINTER", "PRINT", "KEYBOARD", "DISPLAY", "TAPE", "RANDOM"});
            if (r.literal() || r.name()) r.next();
            else if (!device) return r.fault_expecting(fault, "ASSIGN operand");
            assigned = true;
        } else if (r.is_any({"ORGANIZATION", "LINE", "SEQUENTIAL", "RELATIVE", "INDEXED"})) {
            // A second organization is a fault at its own first word, whether or not ORGANIZATION
            // is written before it.
            if (organized) return r.fault(fault);
            organized = true;
            if (r.take("ORGANIZATION")) r.take("IS");
            // RECORD gets here only after the word ORGANIZATION; at the start of a clause it is
            // passed over below, as in RECORD KEY.
            if (r.take_any({"LINE", "RECORD"})) {
                r.take("BINARY");
                if (!r.take("SEQUENTIAL")) return r.fault_expecting(fault, "SEQUENTIAL");
            } else if (!r.take_any({"SEQUENTIAL", "RELATIVE", "INDEXED"})) {
                return r.fault_expecting(fault, "SEQUENTIAL");
            }
        } else if (r.take("ACCESS")) {
            r.take("MODE");
            r.take("IS");
            if (!r.take_any({"SEQUENTIAL", "RANDOM", "DYNAMIC"})) return r.fault_expecting(fault, "SEQUENTIAL");
        } else if (r.is_any({"FILE", "STATUS"})) {
            // STATUS is only looked at here and taken on the next line, so that FILE STATUS and
            // STATUS alone continue the same way.
            if (r.take("FILE") && !r.is("STATUS")) return r.fault_expecting(fault, "STATUS");
            r.take("STATUS");
            r.take("IS");
            if (!r.take_name()) return r.fault_expecting(fault, "FILE STATUS item");
            // Each IN or OF must bring a name, so qualification may go to any depth.
            while (r.take_any({"IN", "OF"}))
                if (!r.take_name()) return r.fault_expecting(fault, "qualifier");
        } else if (r.take("TYPE")) {
            r.take("IS");
            if (!r.literal() && !r.name()) return r.fault_expecting(fault, "TYPE name");
            r.next();
            r.take("DEFERRED");
        } else if (r.take("MODE")) {
            // A mode name the analysis refuses (275) is its own diagnostic.
            r.take("IS");
            if (r.end() || (!r.literal() && !r.name() && !r.is("BATCH"))) return r.fault_expecting(fault, "MODE name");
            r.next();
            // USING and its operands are skipped up to the next clause word.
            if (r.is("USING")) r.pass_over(kSelectClauseWords);
        } else if (r.is_any({"RESERVE", "LOCK", "SHARING", "RECORD", "ALTERNATE", "RELATIVE", "PADDING", "COLLATING",
                             "PROCESSING", "WITH", "DUPLICATED", "FIRST"})) {
            // A clause of several listed words takes several turns: ALTERNATE stops at RECORD,
            // which then starts a pass of its own.
            r.pass_over(kSelectClauseWords);
        } else {
            return r.fault(fault);
        }
    }
    // ASSIGN is missed only when the period was reached; an entry whose tokens run out before it
    // is not faulted for that.
    if (r.is(".") && !assigned) return r.fault_expecting(fault, "ASSIGN");
    return false;
}

bool fd_entry_fault(const std::vector<EntryToken>& tokens, EntryFault* fault) {
    if (open_literal(tokens, fault)) return true;
    Reader r(tokens);
    r.take("FD");
    if (!r.take_name()) return r.fault_expecting(fault, "file name");
    while (!r.end()) {
        // IS opens a clause only before GLOBAL or EXTERNAL, which may also stand alone.
        if (r.take("IS")) {
            if (!r.take_any({"GLOBAL", "EXTERNAL"})) return r.fault_expecting(fault, "GLOBAL");
        } else if (r.take_any({"GLOBAL", "EXTERNAL"})) {
        } else if (r.take_any({"REPORT", "REPORTS"})) {
            r.take_any({"IS", "ARE"});
            if (!r.take_name()) return r.fault_expecting(fault, "report name");
            // Takes further report names until a clause word, a literal, a number or the period,
            // none of which name() accepts.
            while (r.take_name()) {}
        } else if (r.take("RECORD")) {
            if (r.is_any({"IS", "VARYING"})) {
                // The varying form has no fixed place for its sizes, so it is skipped whole rather
                // than read as an integer.
                r.pass_over(kFdClauseWords);
                continue;
            }
            r.take("CONTAINS");
            if (!r.take_integer()) return r.fault_expecting(fault, "record size");
            // The upper size is required once TO is taken: RECORD CONTAINS 10 TO 80 passes, 10 TO
            // CHARACTERS is a fault at CHARACTERS.
            if (r.take("TO") && !r.take_integer()) return r.fault_expecting(fault, "record size");
            r.take("CHARACTERS");
        } else if (r.take("BLOCK")) {
            r.take("CONTAINS");
            if (!r.take_integer()) return r.fault_expecting(fault, "block size");
            if (r.take("TO") && !r.take_integer()) return r.fault_expecting(fault, "block size");
            r.take_any({"CHARACTERS", "RECORDS"});
        } else if (r.take("RECORDING")) {
            r.take("MODE");
            r.take("IS");
            if (!r.take_name()) return r.fault_expecting(fault, "recording mode");
        } else if (r.is_any({"DATA", "LABEL"})) {
            r.next();
            if (!r.take_any({"RECORD", "RECORDS"})) return r.fault_expecting(fault, "RECORD");
            r.take_any({"IS", "ARE"});
            // STANDARD and OMITTED are in none of the word lists, so LABEL RECORDS ARE STANDARD
            // passes as a name.
            if (!r.take_name()) return r.fault_expecting(fault, "record name");
            while (r.take_name()) {}
        } else if (r.is_any({"VALUE", "CODE-SET", "LINAGE", "STYLE", "FILE", "STATUS"})) {
            r.pass_over(kFdClauseWords);
        } else {
            return r.fault(fault);
        }
    }
    // Without its period the FD runs into the entry after it.
    if (!r.is(".")) return r.fault_expecting(fault, ".");
    return false;
}

}  // namespace ybrw::analysis
