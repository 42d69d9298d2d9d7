// The report section's grammar as the generator draws it: one production
// per clause of an RD, a group entry and an elementary entry, per
// alternative inside a clause, per kind of report file and per report
// statement (also run from a contained program), and per role an entry
// named by another clause can play. Each production names the forms of the
// form table (gen_forms.h) that draw it, so that a production no form draws
// is seen in a unit test and in the long run's table.
//
// The grammar programs (gen_grammar_cases.cpp) draw the forms that need a
// program of their own shape: REPEATED groups, choices under AUTOMATIC
// VARYING, a named SUM over several places, report statements from a
// contained program, FILE STATUS, the file kinds and the roles of a named
// counter.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/precompiler_gen/gen_forms.h"

namespace rwgen {

struct Production {
    const char* clause;       // "SELECT", "FD", "RD", "group entry", "elementary entry", "statement", "role"
    const char* alternative;  // the alternative of the clause, as written
    std::vector<const char*> forms;  // names in clause_forms()
};

const std::vector<Production>& grammar();

// The indices in clause_forms() of a production's forms (-1 for a name the
// form table does not hold).
std::vector<int> production_forms(const Production& production);

// The kinds of report file a program writes, from its source: a bit each.
enum FileKind : unsigned {
    kLineSequential = 1u << 0,
    kRecordSequential = 1u << 1,
    kDeferredPrinter = 1u << 2,
    kModePrnt = 1u << 3,
    kModeTest = 1u << 4,
    kGlobalFile = 1u << 5,
};
constexpr int kFileKindCount = 6;
const char* file_kind_name(int bit);
unsigned file_kinds_of(const std::string& source);

// A fourth of the form seeds give grammar programs (decided from a stream
// of their own, so that the other form programs keep their cover blocks).
bool is_grammar_seed(uint64_t seed);
FormCase draw_grammar_case(uint64_t seed);

}  // namespace rwgen
