// Inside the STYLE service YBPHSTY: the printer file read as 80-column
// records and tokens, its compiled form (the name store, the code store and
// the tables over them), and the style stack with its literal builder.
// style_service.cpp chooses and opens printer files and runs the four
// functions, printer_file.cpp reads and compiles them, style_stack.cpp
// answers begin and end requests.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "precompiler/layout/style_request.h"

namespace ybrw::style {

using layout::StyleRequest;

inline constexpr int kClasses = 92;          // style names (classes) at most
inline constexpr int kStatements = 128;      // STYLE statements at most
inline constexpr int kCombination = 256;     // names and terminators of all STYLE statements
inline constexpr int kListNames = 24;        // names of an IMPLICIT list or a request
inline constexpr int kLevels = 9;            // style levels kept; above, only counted
inline constexpr size_t kTokenLength = 63;

// A style name: its class (from 1) and its member in the class (from 1).
struct Pair {
    int cls = 0;
    int member = 0;
    bool operator==(const Pair& o) const { return cls == o.cls && member == o.member; }
};

enum class TokenKind { Keyword, Special, Word, End };

struct Token {
    TokenKind kind = TokenKind::End;
    std::string text;
};

// An opened printer file or index: its text lines, read token by token.
class PrinterFileReader {
public:
    // `label` names the file in error messages ("LASER.RWP").
    PrinterFileReader(std::string label, std::vector<std::string> records);
    Token next();
    const std::string& label() const { return label_; }

private:
    bool next_record();
    std::string label_;
    std::vector<std::string> records_;
    size_t record_index_ = 0;
    size_t column_ = 73;        // 1-based column of the next character
    bool end_ = false;
};

// The compiled printer file.
struct Compiled {
    int declared_classes = 0;
    int style_names = 0;
    std::vector<std::vector<std::string>> classes;  // members by class number - 1
    std::vector<int32_t> statement_start;           // code store position by statement - 1 (0: no code)
    std::vector<Pair> combination;                  // each statement's names, then a {0,0} pair
    std::vector<Pair> implicit_file, implicit_report;
    std::string code_store;                         // the code store read back
};

// One saved level of the style stack.
struct Level {
    int name_count = 0;
    int requested = 0;
    char escape_form = '0';
    char special = '0';
    bool transient = false;  // begun for one item: no states kept
    std::array<Pair, kListNames> names{};
    std::array<int, kListNames> kept{};
    std::string test_end;
};

struct ServiceState {
    // Printer choice.
    char printer_chosen = '0';
    bool no_styles = false;
    bool test_styles = false;
    char deferred_styles = '0';
    std::string printer_name;
    bool compiled = false;
    int16_t name_store = 0, code_store = 0;
    Compiled c;
    // The last printer file compiled, kept for the run: the next report file
    // that names the same unchanged file is not compiled (nor its errors
    // shown) again.
    std::string cached_file;
    char cached_delimiter = ' ';
    std::vector<std::string> cached_records;
    Compiled cached;
    char escape_used = '0';
    // Style stack.
    std::array<int, kClasses + 1> current{}, initial{};
    int level = 1;
    std::array<Level, kLevels + 1> levels{};
    // A literal cut at the output limit: the rest, and its kind.
    std::string pending;
    bool pending_hex = false;
    // The last record read, for error messages; errors seen in this call.
    std::string file_label;
    int line_number = 0;
    std::string record;
    bool errors_in_call = false;
};

// The state of the printer and style stack in use: the layout phase's own,
// or at run time that of the report file the style routine names. Each
// file of a run keeps its own, so that lines of two files written in turn
// neither mix their styles nor end each other's.
ServiceState& state();
inline constexpr int kStackSlots = 10;
void use_state(int slot);

// Shows a printer-file error: the three console lines, and one line on
// standard error naming the file and line.
void printer_file_error(const std::string& message);
// The same three console lines for a fault that loses nothing (the record is
// still used): standard error says a warning and the run does not fail.
void printer_file_warning(const std::string& message);

// The class and member of style name `name` in `c` (the first match), or
// {0, 0}.
Pair find_name(const Compiled& c, const std::string& name);

// Compiles the reader's printer file; `delimiter` is the quote character
// the literals get ("0", the raw mode, gives the quotation mark and keeps the
// PRINT and REPEAT statements).
Compiled compile_printer_file(PrinterFileReader& reader, char delimiter);
// Makes `compiled` the printer file in use: its two work stores opened and
// written, the style stack at its initial state.
void install_printer_file(const Compiled& compiled);

// The style stack over the compiled printer file (style_stack.cpp).
void reset_style_stack();
void begin_style(StyleRequest& r);
void end_style(StyleRequest& r);
void continue_literal(StyleRequest& r);
void printer_escape(StyleRequest& r, const std::string& name);

}  // namespace ybrw::style
