// The working state of the report group entry analysis: what one entry's
// clause handlers read and set (cleared at each entry start), what lives for
// a whole group or report description (WRAP values, the remembered level,
// the group number), and the exits a clause handler ends with.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace ybrw::analysis {

// How a clause handler hands control back to the clause loop.
enum class ClauseExit {
    Classify,    // classify the next token and dispatch it
    Dispatch,    // dispatch the token in hand (already classified)
    Skip,        // diagnostic 201, pass over words up to the next reserved word, dispatch it
    Unexpected,  // take the token in hand, diagnostic 3 with it, then as Skip
    NotHere,     // diagnostic 2 with the clause word, then as Skip
    EndEntry,    // the entry ends here (a period, or the end of the report description)
};

// A data source waiting for its place in the entry: a VALUE, SOURCE, SUM or
// FUNCTION operand.
struct Operand {
    char kind = '0';             // "0" none, "1" literal, "3" SUM, "4" VALUE list, "5" SOURCE list,
                                 // "6" identifier, "7" expression, "9" FUNCTION
    uint32_t position = 0;       // text position; for a list: count before the list (low 16 bits), entries (high)
    int16_t first_function = 0;  // function table count before the operand's first SUM term
    int16_t function_count = 0;  // SUM and COUNT terms of the operand
    int digits = 0;              // a lone identifier's integer digits (0: not known)
};

// One entry's working items, cleared at its start.
struct EntryContext {
    Operand in_hand;             // moved into the entry record by the next clause (not ERROR/PRESENT/GROUP)
    Operand held_back;           // an operand written without SOURCE
    // The names that operand begins with (first words and lines): used, and
    // so checked, only once it finds a place in the entry.
    std::vector<std::pair<std::string, uint32_t>> held_names;
    Operand working;             // the operand being read by SOURCE
    int16_t item_size = 0;       // size of the item (VALUE literal service)
    int16_t largest_value = 0;   // longest VALUE literal
    int16_t smallest_value = 0;  // shortest VALUE literal
    int16_t content_size = 0;    // item size when the content moved into the record
    char list_state = '0';       // "0" no operand yet, "1" one, "2" a list is being built
    int16_t sum_terms = 0;       // SUM and COUNT terms of the operand being read
    char condition_kind = '0';   // the condition in hand, for the presence condition store
    uint32_t condition_value = 0;
    int group_type = 0;          // TYPE of this entry (0 = none)
    bool non_national_value = false;
    bool source_none = false;
    bool expression = false;
    bool column_counter = false;
    bool default_given = false;  // DEFAULT or WHEN OTHER
    int16_t first_alternative = 0;  // first presence alternative (0 = none open)
    // The SUM and COUNT terms of all the entry's alternatives (function table
    // count before the first, and how many), and the alternatives that are
    // SUM clauses (presence record number, their first function entry).
    int16_t alternatives_first_function = 0;
    int16_t alternatives_function_count = 0;
    std::vector<std::pair<int16_t, int16_t>> sum_alternatives;
    int clause_code = 0;         // keyword code of the clause in hand
    uint32_t clause_start = 0;   // read position before the clause word
    std::string clause_word;     // the clause word as written
    std::string name;            // the entry's data-name ("" for FILLER or none)
    uint32_t after_name = 0;     // read position of the token after the data-name on its line (0: none)
    uint32_t start_line = 0;     // source line of the entry's level number
};

// What outlives one entry: the group in hand, WRAP, the remembered level.
struct GroupContext {
    int16_t group_number = 0;    // the group's number in the report group table
    char next_group_form = '0';  // "1" NEXT BODY GROUP, "3" NEXT DETAIL OR CONTROL HEADING GROUP
    int16_t level = 0;           // converted level of the entry in hand (next level at an entry end)
    bool level_flag = false;     // the token in hand is the entry's level number, still to be taken
    int16_t remembered_level = 0;  // level of the last entry with COLUMN but neither size nor PICTURE
    unsigned char key[8] = {};   // key of the entry's data-name
    int16_t wrap_level = 0;      // level of the entry that gave WRAP (0 = none in force)
    int32_t wrap_after = 0;
    int32_t wrap_to = 0;
    int16_t wrap_step = 0;
    bool ended = false;          // the report description ended at the last entry end
};

}  // namespace ybrw::analysis
