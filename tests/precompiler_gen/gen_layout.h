// Layout changes that COBOL allows and that must not change what a program
// does: comment, page-eject, blank and debugging lines between any two
// lines; literals split by continuation lines; sequence numbers in columns 1
// to 6 and text in 73 to 80; lower-case words; clauses spread over several
// lines; words and literals written through REPLACE and through a copy
// member's COPY ... REPLACING; the whole in free format, indented at will. A generated program run after such changes
// must print the page it prints as written.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace rwgen {

enum class Layout {
    CommentLines,      // "*" lines
    EjectLines,        // "/" lines
    BlankLines,
    DebugLines,        // "D" lines, the program having no WITH DEBUGGING MODE
    ContinuedLiterals, // a literal split by a continuation line, at any length
    SequenceArea,      // columns 1 to 6
    IdentificationArea,  // columns 73 to 80
    LowerCase,         // words (not literals) in lower case
    SpreadClauses,     // an entry or statement broken over more lines
    Replace,           // REPLACE of words, of a pair of words and of a literal
    CopyReplacing,     // lines moved to a copy member, COPY ... REPLACING
    // Changes that meet a fault being mended: drawn only with pending forms.
    LineInsideContinuation,  // a comment, blank or debugging line between a literal and its continuation
    ReplaceWithContinuation, // a REPLACE or COPY REPLACING placeholder on a line of a continued literal
    DebugLinesAnywhere,      // debugging lines elsewhere than after a sentence of the PROCEDURE DIVISION
    // The program (and its copy member) in free format after >>SOURCE FORMAT
    // FREE: text from column 1 (area A in columns 1 to 4), lines of any
    // length, literals continued by a quote and "-" or joined by "&" at
    // every length, "*>" comment lines and blank lines between any two lines.
    FreeFormat,
    FreeFormatIndented,      // the program (and its copy member) in free format, each line indented anew
    kCount
};

const char* layout_name(Layout layout);
// The number of the fault a change still meets (0: none).
int layout_pending_fault(Layout layout);

struct LayoutCase {
    std::string source;
    std::vector<std::pair<std::string, std::string>> members;  // copy members: file name, text
    std::vector<Layout> applied;
};

// The program `source` (fixed form, indicator column blank, nothing past
// column 72) after a drawn set of layout changes.
LayoutCase change_layout(const std::string& source, uint64_t seed, bool pending);

}  // namespace rwgen
