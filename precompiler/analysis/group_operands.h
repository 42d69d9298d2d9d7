// The operand state of the report section analysis: what the operand
// services (identifier, literal, operand and condition scans, the SOURCE
// expression scan with its SUM and COUNT terms) found about the operand they
// last delimited, read by the clauses that then write it (operands.cpp,
// operand_scans.cpp, source_expression.cpp).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ybrw::analysis {

// Keyword codes of the classifier that the operand services and the clauses
// of this family test.
namespace keyword {
inline constexpr int kSource = 13;
inline constexpr int kPresence = 14;     // PRESENT, ABSENT (class 1: WHEN, UNLESS)
inline constexpr int kFunction = 15;     // FUNCTION, FUNC
inline constexpr int kSum = 21;          // SUM (class 1: UPON, class 3: COUNT)
inline constexpr int kControl = 38;
inline constexpr int kReport = 41;
inline constexpr int kStyle = 47;
}  // namespace keyword

inline bool arithmetic_operator(std::string_view t) { return t == "+" || t == "-" || t == "*" || t == "/"; }

// Operand kinds, as the tables store them.
namespace operand_kind {
inline constexpr char kNone = '0';
inline constexpr char kLiteral = '1';
inline constexpr char kSums = '3';        // SUM or COUNT totals (entry content)
inline constexpr char kIdentifier = '6';
inline constexpr char kExpression = '7';
inline constexpr char kFunction = '9';    // FUNCTION clause (entry content)
}  // namespace operand_kind

// Special register kinds.
namespace special_register {
inline constexpr char kNone = '0';
inline constexpr char kCounter = '1';     // PAGE-COUNTER, LINE-COUNTER
inline constexpr char kCurrentDate = '2';
inline constexpr char kTimeOfDay = '3';
}  // namespace special_register

struct OperandState {
    uint32_t start = 0;          // read position before the operand's first token
    uint32_t end = 0;            // read position after it
    uint32_t start_line = 0;     // source line of the first token
    int tokens = 0;              // tokens the operand consumed (what the writer copies)
    bool error = false;
    char kind = operand_kind::kNone;
    char special = special_register::kNone;
    bool column_counter = false; // COLUMN-COUNTER met; the entry end takes it over
    int subscript_tokens = 0;    // tokens inside the first parenthesis pair
    bool subscripted = false;
    bool reference_modified = false;
    bool control_reference = false;  // the identifier names a control of the report
    bool quiet = false;          // the caller reports the error itself (no 81/84 here)
    int literal_length = 0;      // 1 for a word taken in a literal's place
    bool national = false;       // the literal begins with G or N
    char enclosure = '0';        // scan condition: "1" the whole condition is one parenthesis pair
    bool control_mark = false;   // scan condition: the condition holds CONTROL [IS] name
    // scan condition: an operand standing alone where a condition belongs
    // (its first word when it is an identifier, else "?"); empty when none.
    std::string lone_operand;
    bool term_operand = false;   // scanning the operand of a SUM or COUNT term
    bool function_argument = false;  // SOURCE expression scan in progress (SUM inside an operand: 321)
    bool condition = false;      // scan condition in progress: its identifiers name data
    int depth = 0;               // parenthesis depth of the scan in hand
    int sum_terms = 0;           // function-table entries the SOURCE expression scan made
};

}  // namespace ybrw::analysis
