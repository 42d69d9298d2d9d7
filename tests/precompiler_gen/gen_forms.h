// The table of clause forms the generator draws, and the form programs:
// small report programs that each put a few forms of the table beside one
// another and beside the ordinary clauses of their entries, with the page
// they must print. The random programs of gen_program.cpp name the forms
// they drew too (forms_of), so that the long run can count, for every form
// of the language, how many programs drew it and how many of those passed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/precompiler_gen/gen_program.h"

namespace rwgen {

struct ClauseForm {
    const char* name;
    // A form that still meets a known fault, not mended yet: drawn only
    // with --pending-forms, so that the seeded run stays green. The number
    // is the fault's in the list that is being mended.
    int pending_fault = 0;
    // A form that ybrw refuses on purpose: the diagnostic number it gives,
    // at the line of the clause.
    int refused = 0;
};

// Every form, in the order of the printed table.
const std::vector<ClauseForm>& clause_forms();
// The index of the form of that name in clause_forms() (-1: none).
int form_index(const std::string& name);

// Where two forms of a form program meet: in one line of the DETAIL group
// (each in an entry of its own), in the group, the report, the program.
enum class Place { Line, Group, Report, Program };
const char* place_name(Place place);

// A pair of forms that the language allows together, from the relation
// over the forms that the form programs draw (gen_forms.cpp): what each
// form uses, and which uses exclude each other or meet a known fault.
struct FormPair {
    int a = 0, b = 0;  // indices in clause_forms(), a < b
    Place place = Place::Line;
    int pending_fault = 0;  // the fault the two meet together (drawn only with pending forms)
    int refused = 0;        // the diagnostic of the refused one of them (0: none refused)
};
const std::vector<FormPair>& form_pairs();
// The index of the pair in form_pairs() (-1: not an allowed pair). A
// refused program drew only the pairs of its refused forms.
int pair_index(int a, int b);

// A form program: its source, printer file (when it has one), what its
// report file must hold, and the forms it drew.
struct FormCase {
    std::string source;
    std::string printer_file;  // GENPRT.RWP, or empty
    // The printed lines of the report file, exactly (empty when `exact` is
    // false: printer codes at OPEN and INITIATE share lines with the page
    // control bytes, so only their order is checked).
    bool exact = true;
    std::vector<std::string> page;
    // Texts the report file must hold in this order (each a line's text,
    // the codes of styles among them).
    std::vector<std::string> sequence;
    // The lines each page of the report file prints, printer codes not
    // counted (empty: pages not counted).
    std::vector<int> lines_per_page;
    // The visible codes of the TEST printer the file may hold, which a
    // line's count leaves out like the codes of GENPRT.RWP.
    std::vector<std::string> test_codes;
    // A second report file and the texts it must hold in this order.
    std::string second_file;
    std::vector<std::string> second_sequence;
    std::string code;  // the report's CODE, which begins every line it writes
    // What the run must write to its error output: the run-time error the
    // program's data give, or nothing.
    std::string run_errors;
    // Where the lines stand when it matters (blank lines between them): each
    // printed line as its line number on the page, a blank and its text
    // (empty: not checked).
    std::vector<std::string> positioned;
    // The most lines a page of the report file may take, printer codes on
    // lines of their own counted too (0: not checked).
    int page_limit = 0;
    // For a refused form: the diagnostic number and the source line ybrw
    // must name; ybrw must end with status 1 or 2 then.
    int diagnostic = 0;
    int diagnostic_line = 0;
    std::vector<int> forms;  // indices in clause_forms()
    // Pairs of forms written in one entry (a condition or a STYLE joined to
    // another form's field).
    std::vector<std::pair<int, int>> same_entry;
};

// How many blocks the cover of the allowed pairs has: form programs draw
// them in turn, so a run must hold that many form programs (a fourth of
// its programs) to draw every pair.
int cover_blocks(bool pending);

// Whether a program with these forms meets a known fault: a pending form,
// or a pair of them that is pending.
bool meets_pending(const std::vector<int>& forms);

// The pairs a program with these forms drew (indices in form_pairs()).
std::vector<int> pairs_drawn(const std::vector<int>& forms);

// Three seeds of four give random programs, the fourth a form program (decided from a stream of its own, so that the random programs
// keep the seeds they had).
bool is_form_seed(uint64_t seed);
FormCase draw_form_case(uint64_t seed, bool pending);

// The forms of the table that a random program drew.
std::vector<int> forms_of(const Program& program);

}  // namespace rwgen
