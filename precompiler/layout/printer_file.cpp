// Printer files (and their index INDEX.RWP) read as 80-column records and
// tokens, and the compilation of a printer file: its CLASS, STYLE and
// IMPLICIT statements into the name store, the code store and the tables the
// style stack answers requests from.
#include <cstdio>
#include <cstring>

#include "precompiler/layout/layout.h"
#include "precompiler/layout/style_service.h"
#include "precompiler/rtlib/rtlib.h"

namespace ybrw::style {
namespace {

// Quotes count as word characters, so a literal begins or continues a word and X'1B'-'a' arrives
// as one token. Commas, parentheses and other characters outside these ranges merely separate
// words.
bool is_word_char(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
           c == '\'' || c == '"' || c == '_';
}

// BEGINS and ENDS are keywords too but start no statement, so recovery after an error runs past
// them to the next of these four.
bool is_statement(const Token& t) {
    return t.kind == TokenKind::Keyword && (t.text == "TYPE" || t.text == "CLASS" || t.text == "STYLE" ||
                                            t.text == "IMPLICIT");
}
bool is_keyword(const Token& t, const char* word) { return t.kind == TokenKind::Keyword && t.text == word; }

// The match is exact and in upper case. A quoted 'PRINT' keeps its quotes in the text and
// therefore stays a Word.
TokenKind kind_of(const std::string& text) {
    static const char* const keywords[] = {"TYPE", "CLASS", "STYLE", "IMPLICIT", "BEGINS", "ENDS"};
    static const char* const specials[] = {"PRINT", "REPEAT", "PRIVATE"};
    for (const char* k : keywords)
        if (text == k) return TokenKind::Keyword;
    for (const char* k : specials)
        if (text == k) return TokenKind::Special;
    return TokenKind::Word;
}

}  // namespace

PrinterFileReader::PrinterFileReader(std::string label, std::vector<std::string> records)
    : label_(std::move(label)), records_(std::move(records)) {
    // Messages take their label, line number and contents from the shared state, so a new reader
    // resets all three before anything is read.
    ServiceState& s = state();
    s.file_label = label_;
    s.line_number = 0;
    s.record.assign(80, ' ');
}

bool PrinterFileReader::next_record() {
    ServiceState& s = state();
    while (record_index_ < records_.size()) {
        s.record = records_[record_index_++];
        ++s.line_number;
        // An asterisk in column 7 marks a comment record. It is skipped after the line number has
        // been raised, so reported numbers still match the file.
        if (s.record[6] == '*') continue;
        // Columns 1 to 6 must be all blank or all digits. A mixture such as "12" and four blanks
        // draws a warning, but the record is still read.
        const std::string sequence = s.record.substr(0, 6);
        if (sequence != "      " && sequence.find_first_not_of("0123456789") != std::string::npos)
            printer_file_warning("invalid sequence columns");
        column_ = 8;
        return true;
    }
    // The last record and its number stay in the state, so an error found at the end of the input
    // is reported against that line.
    end_ = true;
    return false;
}

// Returns the next word from columns 8 to 72, reading on over records that hold none. A token
// never crosses a record, since both scans stop at column 72. Records must reach at least that
// column, because they are indexed without a length check.
Token PrinterFileReader::next() {
    // This is a reference to the shared record, so the text that next_record() puts there is seen
    // here without fetching it again.
    const std::string& rec = state().record;
    for (;;) {
        if (end_) return {};
        if (column_ > 72 && !next_record()) return {};
        while (column_ <= 72 && !is_word_char(static_cast<unsigned char>(rec[column_ - 1]))) ++column_;
        if (column_ <= 72) break;
    }
    std::string text;
    while (column_ <= 72 && is_word_char(static_cast<unsigned char>(rec[column_ - 1]))) {
        const char c = rec[column_ - 1];
        text += c;
        ++column_;
        // After a closing quote the outer loop goes on, which keeps a hyphen and a following
        // literal in the same token.
        if (c != '\'' && c != '"') continue;
        // A literal: up to and including the matching quote, blanks
        // included, but never past column 72.
        while (column_ <= 72) {
            const char d = rec[column_ - 1];
            text += d;
            ++column_;
            if (d == c) break;
        }
    }
    // A literal cut here loses its closing quote, and literal_piece() then refuses it.
    if (text.size() > kTokenLength) text.resize(kTokenLength);
    return {kind_of(text), text};
}

Pair find_name(const Compiled& c, const std::string& name) {
    // Both numbers of the result count from 1, so class 0 can mean "not found". When a name occurs
    // in two classes, the earlier class wins.
    for (size_t k = 0; k < c.classes.size(); ++k)
        for (size_t m = 0; m < c.classes[k].size(); ++m)
            if (c.classes[k][m] == name) return {int(k + 1), int(m + 1)};
    return {};
}

namespace {

void printer_file_message(const std::string& message, const char* severity) {
    ServiceState& s = state();
    char number[16];
    std::snprintf(number, sizeof number, "%3d", s.line_number);
    std::string padded = message;
    // This pads and also cuts: the console shows 28 characters, while stderr gets the whole
    // message. "statement has invalid syntax" just fits.
    padded.resize(28, ' ');
    layout::console_line(std::string("error in Printer File on line: ") + number);
    layout::console_line("contents:" + s.record);
    layout::console_line(padded);
    std::fprintf(stderr, "%s:%d: %s: %s\n", s.file_label.c_str(), s.line_number, severity, message.c_str());
    std::fflush(stderr);
}

}  // namespace

void printer_file_error(const std::string& message) {
    printer_file_message(message, "error");
    // Only errors set this flag. Compilation goes on after either kind of message, so one run can
    // report several.
    state().errors_in_call = true;
}

void printer_file_warning(const std::string& message) { printer_file_message(message, "warning"); }

namespace {

// One compilation: the reader, the current token and the tables being built.
class Compiler {
public:
    // A `delimiter` of "0" (raw mode) gives the quote character and keeps
    // the special statements PRINT and REPEAT with their words.
    Compiler(PrinterFileReader& reader, char delimiter, Compiled& c)
        : in_(reader), delimiter_(delimiter == '0' ? '"' : delimiter), raw_(delimiter == '0'), c_(c) {}
    void run();

private:
    void advance() { t_ = in_.next(); }
    // The current token is tested before advancing, so an error noticed on the keyword of the next
    // statement loses nothing of that statement.
    void skip_statement() {
        while (!is_statement(t_) && t_.kind != TokenKind::End) advance();
    }
    void syntax_error() {
        printer_file_error("statement has invalid syntax");
        skip_statement();
    }
    void class_statement();
    void style_statement();
    void implicit_statement();
    bool code_part(bool last_in_class);
    bool literal_chain();
    bool literal_piece(const std::string& text, size_t& at);

    PrinterFileReader& in_;
    // Each literal is written between this character, whichever quote the source used.
    char delimiter_;
    bool raw_;
    Compiled& c_;
    // One token of lookahead. Each statement method is entered with its own keyword current and
    // leaves with the next statement keyword, or the end, current.
    Token t_;
    // Positions in statement_start count from 1 into this text, so it may only be cut back
    // together with the entries that point past the cut.
    std::string code_;              // code store text being built
    bool styles_closed_ = false;    // further STYLE statements are skipped
    bool implicit_file_ = false, implicit_report_ = false;
};

// The word after CLASS is required but not stored: CLASS FONT IS A B gives a class with the
// members A and B.
void Compiler::class_statement() {
    advance();
    if (t_.kind != TokenKind::Word) return syntax_error();
    advance();
    if (t_.kind == TokenKind::Word && t_.text == "IS") advance();
    if (int(c_.classes.size()) >= kClasses) {
        printer_file_error("too many names not in CLASS");
        return skip_statement();
    }
    std::vector<std::string> members;
    for (; t_.kind == TokenKind::Word; advance())
        if (members.size() < 127) members.push_back(t_.text);
    if (members.empty()) return syntax_error();
    c_.classes.push_back(std::move(members));
    // The two counts are equal while CLASS statements are read. Later style_names alone grows, so
    // a class number up to declared_classes always means a declared class.
    c_.style_names = ++c_.declared_classes;
    if (!is_statement(t_) && t_.kind != TokenKind::End) syntax_error();
}

// A literal of a chain, starting at `at` in `text`: 'x', "x", X'..' or X"..";
// its delimiters become the compilation's. A text that holds the
// compilation's delimiter (a quotation mark in 'a"b' under QUOTE) becomes a
// hexadecimal literal of the same bytes: delimited as written it would not
// be a literal of the generated program.
bool Compiler::literal_piece(const std::string& text, size_t& at) {
    bool hex = at < text.size() && (text[at] == 'X' || text[at] == 'x');
    if (hex) ++at;
    if (at >= text.size() || (text[at] != '\'' && text[at] != '"')) return false;
    const char quote = text[at];
    // A doubled quote is no escape. In 'a''b' the piece ends after a, and the chain then fails
    // because a quote stands where a hyphen must.
    const size_t close = text.find(quote, at + 1);
    if (close == std::string::npos) return false;
    const std::string body = text.substr(at + 1, close - at - 1);
    // Hexadecimal digits come in pairs. The check also ensures that the body cannot contain the
    // delimiter, so it can be copied unchanged.
    if (hex && (body.size() % 2 != 0 || body.find_first_not_of("0123456789ABCDEFabcdef") != std::string::npos))
        return false;
    std::string written = body;
    if (!hex && body.find(delimiter_) != std::string::npos) {
        static const char kDigits[] = "0123456789ABCDEF";
        hex = true;
        written.clear();
        // With the quotation mark as delimiter, 'a"b' becomes X"612262" in ASCII. The bytes are
        // taken unsigned so that values above 127 still index the digit table correctly.
        for (unsigned char byte : body) {
            written += kDigits[byte >> 4];
            written += kDigits[byte & 0x0F];
        }
    }
    if (hex) code_ += 'X';
    code_ += delimiter_;
    code_ += written;
    code_ += delimiter_;
    at = close + 1;
    return true;
}

// A literal chain after BEGINS or ENDS, written to the code store; the
// token after it is current.
bool Compiler::literal_chain() {
    for (;;) {
        advance();
        // A copy is needed, because advance() replaces the current token while the text is still
        // examined below.
        const std::string text = t_.text;
        if (t_.kind != TokenKind::Word) return false;
        size_t at = 0;
        for (;;) {
            if (!literal_piece(text, at)) return false;
            if (at == text.size()) break;
            if (text[at] != '-') return false;
            code_ += '-';
            if (++at == text.size()) break;
        }
        // A hyphen inside a literal is not mistaken for a join, since such a token ends with its
        // quote.
        if (text.back() == '-') continue;       // "X'1B'-" then the next literal
        advance();
        if (t_.kind == TokenKind::Word && t_.text == "-") {
            code_ += '-';
            continue;
        }
        code_ += ' ';
        return true;
    }
}

// Accepts either one special statement with its words, or BEGINS and ENDS at most once each in
// either order. Whatever is left over before the next statement makes it fail. The caller must
// already have pushed the statement's start, which may be set to 0 here.
bool Compiler::code_part(bool last_in_class) {
    bool begins = false, ends = false, special = false;
    while (t_.kind == TokenKind::Keyword || t_.kind == TokenKind::Special) {
        if (is_statement(t_)) break;
        if (special) return false;
        if (t_.kind == TokenKind::Special) {
            if (begins || ends) return false;
            special = true;
            const bool kept = raw_ || t_.text == "PRIVATE";
            if (kept) code_ += t_.text + ' ';
            for (advance(); t_.kind == TokenKind::Word; advance())
                if (kept) code_ += t_.text + ' ';
            // Outside raw mode PRINT and REPEAT leave no text, and start 0 records that the
            // statement has no codes.
            if (!kept) c_.statement_start.back() = 0;
            continue;
        }
        // Statement keywords have left the loop above, so a keyword other than BEGINS can only be
        // ENDS.
        bool& seen = t_.text == "BEGINS" ? begins : ends;
        if (seen) return false;
        seen = true;
        if (t_.text == "ENDS" && last_in_class) {
            // A class member is ended by the begin codes of the member put
            // back: the chain is read and dropped, the statement kept.
            printer_file_error("ENDS invalid for CLASS style");
            const size_t mark = code_.size();
            if (!literal_chain()) return false;
            code_.resize(mark);
            continue;
        }
        code_ += t_.text + ' ';
        if (!literal_chain()) return false;
    }
    return is_statement(t_) || t_.kind == TokenKind::End;
}

void Compiler::style_statement() {
    advance();
    if (styles_closed_) return skip_statement();
    if (int(c_.statement_start.size()) >= kStatements) {
        printer_file_error("too many STYLE entries");
        styles_closed_ = true;
        return skip_statement();
    }
    // Both marks allow a refused statement to be taken back whole. Names it added to the classes
    // are not taken back.
    const size_t list_mark = c_.combination.size();
    const size_t code_mark = code_.size();
    std::vector<Pair> names;
    bool dropped = false;
    while (t_.kind == TokenKind::Word) {
        // A name not met before becomes a class of its own with a single member, so it can be
        // combined with any other style.
        Pair p = find_name(c_, t_.text);
        if (p.cls == 0) {
            if (c_.style_names >= kClasses) {
                printer_file_error("too many names not in CLASS");
                dropped = true;
            } else {
                c_.classes.push_back({t_.text});
                p = {++c_.style_names, 1};
            }
        }
        // Two members of one class exclude each other, as does the same name twice. The statement
        // is dropped, but its remaining names and codes are still read so that their errors are
        // reported too.
        for (const Pair& q : names)
            if (q.cls == p.cls && p.cls != 0) {
                printer_file_error("duplicate style name/class");
                dropped = true;
            }
        if (p.cls != 0) names.push_back(p);
        advance();
    }
    if (names.empty() && !dropped) return syntax_error();
    // The extra 1 is for the empty pair that ends each list in the combination table.
    if (c_.combination.size() + names.size() + 1 > size_t(kCombination)) {
        printer_file_error("too many STYLE entries");
        styles_closed_ = true;
        return skip_statement();
    }
    c_.combination.insert(c_.combination.end(), names.begin(), names.end());
    c_.combination.push_back({});
    // Counting from 1 leaves 0 free for "no codes". If the first statement stores BEGINS "x" with
    // its blank and the closing "? ", that is 13 characters, and the next one starts at 14.
    c_.statement_start.push_back(int32_t(code_.size() + 1));
    // Only the last name decides whether ENDS is allowed.
    const bool last_in_class = !names.empty() && names.back().cls <= c_.declared_classes;
    const bool good = code_part(last_in_class);
    if (!good) syntax_error();
    if (!good || dropped) {
        c_.combination.resize(list_mark);
        c_.statement_start.pop_back();
        code_.resize(code_mark);
        return skip_statement();
    }
    // A statement with names only, or one whose ENDS chain was dropped, has written nothing and is
    // marked like PRINT and REPEAT.
    if (code_.size() == code_mark) c_.statement_start.back() = 0;
    if (c_.statement_start.back() == 0) code_.resize(code_mark);
    else code_ += "? ";
}

void Compiler::implicit_statement() {
    advance();
    // STYLE is a keyword token even here, whereas FOR, FILE and REPORT are plain words compared by
    // text.
    if (!is_keyword(t_, "STYLE")) return syntax_error();
    advance();
    if (t_.text != "FOR") return syntax_error();
    advance();
    std::vector<Pair>* list = nullptr;
    // Each list can be given once. A second IMPLICIT for the same target is a syntax error and
    // leaves the first list as it was.
    if (t_.text == "FILE" && !implicit_file_) {
        implicit_file_ = true;
        list = &c_.implicit_file;
    } else if (t_.text == "REPORT" && !implicit_report_) {
        implicit_report_ = true;
        list = &c_.implicit_report;
    } else {
        return syntax_error();
    }
    advance();
    if (t_.kind == TokenKind::Word && t_.text == "IS") advance();
    bool full_shown = false;
    for (; t_.kind == TokenKind::Word; advance()) {
        // Only names from earlier CLASS and STYLE statements are known here. An unknown name is
        // reported and skipped, and the others are still kept.
        const Pair p = find_name(c_, t_.text);
        if (p.cls == 0) {
            printer_file_error("unknown STYLE name");
        } else if (list->size() >= size_t(kListNames)) {
            if (!full_shown) printer_file_error("too many given style names");
            full_shown = true;
        } else {
            list->push_back(p);
        }
    }
    if (!is_statement(t_) && t_.kind != TokenKind::End) syntax_error();
}

// Statements must come in the order TYPE, CLASS, STYLE, IMPLICIT, and each kind may be absent. A
// CLASS after a STYLE stops the compilation there with one error; what was built before it is
// still handed over.
void Compiler::run() {
    advance();
    if (is_keyword(t_, "TYPE"))
        do advance();
        while (t_.kind == TokenKind::Word || is_keyword(t_, "TYPE"));
    while (is_keyword(t_, "CLASS")) class_statement();
    while (is_keyword(t_, "STYLE")) style_statement();
    while (is_keyword(t_, "IMPLICIT")) implicit_statement();
    if (t_.kind != TokenKind::End) printer_file_error("order of statements is wrong");
    c_.code_store = code_;
}

// Writes `text` to a newly opened work store.
int16_t store_text(const std::string& text) {
    int16_t handle = 0, attribute = 0;
    hp_open(&handle, &attribute);
    // Lengths are passed as 16-bit numbers, hence the pieces, and positions count from 1: 20000
    // characters go as 16000 at position 1 and 4000 at 16001. An empty text opens a store and
    // writes nothing.
    for (size_t at = 0; at < text.size(); at += 16000) {
        int32_t position = int32_t(at + 1);
        int16_t length = int16_t(std::min<size_t>(16000, text.size() - at));
        hp_write(&handle, &position, &length, text.data() + at);
    }
    return handle;
}

}  // namespace

// Builds the tables apart from those in use; they take effect only through install_printer_file().
// Errors show in the state's errors_in_call, not in the result.
Compiled compile_printer_file(PrinterFileReader& reader, char delimiter) {
    Compiled c;
    Compiler(reader, delimiter, c).run();
    return c;
}

void install_printer_file(const Compiled& compiled) {
    ServiceState& s = state();
    s.c = compiled;
    std::string names;
    // Each class is closed by "? ", so the classes {A, B} and {C} are stored as "A B ? C ? ".
    for (const auto& members : s.c.classes) {
        for (const std::string& m : members) names += m + ' ';
        names += "? ";
    }
    s.name_store = store_text(names);
    s.code_store = store_text(s.c.code_store);
    // The codes are answered from the store as written.
    int32_t position = 1;
    for (size_t at = 0; at < s.c.code_store.size(); at += 16000) {
        int16_t length = int16_t(std::min<size_t>(16000, s.c.code_store.size() - at));
        // Each piece is read back over the same characters it was written from, so the length and
        // the statement starts remain valid.
        hp_read(&s.code_store, &position, &length, &s.c.code_store[at]);
        position += length;
    }
    s.compiled = true;
    // This comes last, once the tables and both store handles are in place.
    reset_style_stack();
}

}  // namespace ybrw::style
