// The control footings of a form program that draws totals under PRESENT
// WHEN and ABSENT WHEN: one or two controls (W-C, and W-B above it) and
// FINAL, each footing with a total of a drawn kind (plain, UPON, RESET ON,
// rolling the footing below's counter) and perhaps a cross-footing of it,
// each under a condition of its own or none. The model keeps every counter
// as the generated program must: a total under a condition is set back to
// zero only when it printed, so one left out is carried into the next
// footing of its level, and a rolled or cross-footed counter is added only
// where its entry printed. A carried total that no footing printed by
// TERMINATE (FINAL's aside, whose condition decides alone) is run-time
// error 15.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tests/precompiler_gen/gen_program.h"

namespace rwgen {

class FootingSums {
public:
    // The condition the form asks for on at least one total: PRESENT WHEN
    // that holds at every footing, PRESENT WHEN that may fail, ABSENT WHEN.
    enum class Asked { Holds, MayFail, Absent };

    // Draws the footings and, when there are two controls, the major
    // control's value of each of `rows` rows (W-B, a letter). With
    // `reset_operand` the lowest footing cross-foots a RESET ON counter,
    // which ybrw refuses (165).
    void draw(Rng& rng, Asked asked, size_t rows, bool reset_operand = false);

    // CONTROL[S] clause of the RD, the WORKING-STORAGE items of the
    // controls beyond W-C, and the MOVE of a row's major control value.
    std::string controls_clause() const;
    std::vector<std::string> working_items() const;
    std::string row_moves(size_t row) const;
    // The footing groups, each line through `line(indent, text)`; returns
    // how many lines stand before the refused entry (-1: none).
    int write(const std::function<void(int, const std::string&)>& line) const;

    // The run: the lines of the footings a GENERATE of row `row` (W-C of
    // `minor`, W-F of `f`) prints before its DETAIL line, given the rows
    // before; then the GENERATE's own additions (W-I of `i`).
    void generate(size_t row, char minor, char previous_minor, int f, std::vector<std::string>& page);
    void detail(int i);
    // The footings TERMINATE prints (W-F of the last row).
    void terminate(int f, std::vector<std::string>& page);
    // Whether TERMINATE leaves a total carried and never printed: error 15.
    bool pending() const;

    // What the footings drew, for the table of clause forms: a total of
    // each kind under a condition, and one in a major control's footing.
    bool conditional_upon = false, conditional_reset = false, conditional_rolling = false;
    bool conditional_cross_footing = false, conditional_major = false;

private:
    enum class Kind { Plain, Upon, ResetOn, Rolling, CrossFooting };
    enum class Cond { None, Holds, When1, When0, Absent1, Absent0 };
    struct Total {
        std::string name;  // S-<label> for a footing's first total, empty for a cross-footing
        Kind kind = Kind::Plain;
        Cond cond = Cond::None;
        int column = 4, digits = 3;
        int source = -1;     // the counter rolled or cross-footed (index in totals_)
        int reset_level = -1;  // RESET ON: the level whose break resets it
        int level = 0;       // the footing it stands in
        bool cond_first = false;  // its condition written before its SUM
        int value = 0;
    };
    struct Level {
        std::string control, label;  // "W-C" / "CF", "W-B" / "CB", "FINAL" / "CT"
        std::vector<int> totals;
    };

    static std::string condition_text(Cond cond);
    static bool present(Cond cond, int f) {
        switch (cond) {
        case Cond::When1: return f == 1;
        case Cond::When0: return f == 0;
        case Cond::Absent1: return f != 1;
        case Cond::Absent0: return f != 0;
        default: return true;
        }
    }
    Cond draw_condition(Rng& rng, Asked asked, bool must);
    // Prints the footings of levels 0 to `top` (lower first).
    void footings(int top, int f, std::vector<std::string>& page);

    std::vector<Level> levels_;  // the lowest control first; FINAL last when drawn
    std::vector<Total> totals_;
    std::vector<char> majors_;   // W-B per row, when there are two controls
    bool final_ = false;
};

}  // namespace rwgen
