// The axes the report language is crossed along: the dialect and
// environment switches a run is made under, the level an entry stands at
// and how its LINE and COLUMN are written, the form of the entry, the form
// of each SOURCE, SUM and condition operand, counts and sizes at their
// limits, and the form of the source text. An axis program draws one value
// of every axis (one per operand role), so that the values of different
// axes meet each other; its page is worked out from the drawn values alone.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace rwgen {

enum class Axis {
    Environment,       // TQ2$PR, ZEL$XC, COBDIREC, the component switches, the routine copies
    Level,             // where the probed entry stands in its DETAIL group
    Position,          // absolute or relative LINE and COLUMN of that entry
    EntryForm,         // plain, PRESENT WHEN, OCCURS STEP, OCCURS STEP VARYING
    SourceOperand,     // the probed entry's SOURCE
    ConditionOperand,  // the PRESENT WHEN of a field of the last line
    SumOperand,        // the SUM of the final footing
    Limit,             // OCCURS DEPENDING counts, long pictures, decimals, full counters
    SourceForm,        // fixed, columns 73 to 80, free at 255 columns, >>IF across a COPY
    kCount
};
const char* axis_name(Axis axis);

struct AxisValue {
    const char* name;
    // A value ybrw must refuse at the line that holds it (any error).
    bool refused = false;
};
const std::vector<AxisValue>& axis_values(Axis axis);

// One drawn program: the value index of every axis.
struct AxisDraw {
    int value[static_cast<int>(Axis::kCount)] = {};
    bool condition_holds = true;  // the last line's condition (and the probe's PRESENT WHEN)
    bool occurs_first = false;    // the probe's OCCURS written before its picture
    int& operator[](Axis a) { return value[static_cast<int>(a)]; }
    int operator[](Axis a) const { return value[static_cast<int>(a)]; }
};

struct AxisCase {
    AxisDraw draw;
    std::string source;                                        // g.cob
    std::vector<std::pair<std::string, std::string>> members;  // copy members: file name, text
    std::vector<std::pair<std::string, std::string>> environment;
    std::vector<std::string> options;  // ybrw's options before the file names
    std::string switches;              // switch groups after them ("" none)
    // The printed lines, each as its line number on its page, a blank and
    // its text (positioned_lines of the report file).
    std::vector<std::string> page;
    int refused_line = 0;        // a refused value: the line its diagnostic must name
    int other_refused_line = 0;  // a second refused value in the same program: its errors stand there
    int refused_diagnostic = 0;  // the diagnostic it must draw there (0: any error)
    int period_lost_at = 0;      // the entry after a line cut before its period (diagnostic 152 there)
    // The report writer at its ANSI level: ybrw may refuse the clauses of
    // the full level, each with diagnostic 190 and no other error.
    bool level_two_refusals = false;
};

// Axis program `number` (from 1): the values turn over in the first
// programs so that a few dozen draw every value; later ones draw at random.
AxisCase draw_axis_case(uint64_t number);

}  // namespace rwgen
