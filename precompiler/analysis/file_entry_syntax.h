// The form of the SELECT and FD entries as the COBOL compiler takes them.
// The report file analysis reads only the clauses that matter for report
// output and passes over the rest; these checks find the word where an
// entry departs from its form, so that it is reported at the user's line
// instead of as an error of the generated program.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ybrw::analysis {

struct EntryToken {
    std::string text;
    uint32_t line = 0;
    bool literal = false;
    // The text is the token's beginning only: a literal longer than the
    // scanner's word holds (its closing quote is past the text).
    bool cut = false;
};

// Where an entry departs from its form: the token (its index; the entry's
// size when the entry ends too early) and the word a diagnostic shows.
struct EntryFault {
    size_t at = 0;
    std::string word;
};

// A SELECT entry from SELECT through its period (or the end of the text).
// Clauses the report writer does not read are passed over up to the next
// clause word; ASSIGN, ORGANIZATION, ACCESS, FILE STATUS, MODE and TYPE are
// read word by word. Returns false when the entry has its form.
bool select_entry_fault(const std::vector<EntryToken>& tokens, EntryFault* fault);

// An FD entry from FD through its period, read the same way.
bool fd_entry_fault(const std::vector<EntryToken>& tokens, EntryFault* fault);

}  // namespace ybrw::analysis
