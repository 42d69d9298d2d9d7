// Control footings with totals under conditions, and the counters behind
// them (gen_sums.h).
#include "tests/precompiler_gen/gen_sums.h"

#include <cstdio>

namespace rwgen {

// Draws one total's condition. With must set, the answer comes straight from asked; otherwise half
// the draws do, and the rest take any of the six conditions, None included. The cast needs the
// values of Cond to run from 0 to 5.
FootingSums::Cond FootingSums::draw_condition(Rng& rng, Asked asked, bool must) {
    if (must || rng.chance(50)) {
        switch (asked) {
        case Asked::Holds: return Cond::Holds;
        case Asked::MayFail: return rng.chance(50) ? Cond::When1 : Cond::When0;
        case Asked::Absent: return rng.chance(50) ? Cond::Absent1 : Cond::Absent0;
        }
    }
    return static_cast<Cond>(rng.below(6));
}

// Builds levels_ from the minor control up, so a higher index means a more major control and
// FINAL, when drawn, is last. Totals refer to each other by index in totals_. The order of the
// draws is part of the result: moving one changes the program a seed gives.
void FootingSums::draw(Rng& rng, Asked asked, size_t rows, bool reset_operand) {
    const bool two = rng.chance(50);
    // The refused case makes the lowest total RESET ON a higher level, so a second level must
    // exist; without W-B, FINAL is forced.
    final_ = rng.chance(50) || (reset_operand && !two);
    levels_.push_back({"W-C", "CF", {}});
    if (two) levels_.push_back({"W-B", "CB", {}});
    if (final_) levels_.push_back({"FINAL", "CT", {}});
    if (two) {
        char major = 'A';
        for (size_t r = 0; r < rows; ++r) {
            if (r > 0 && rng.chance(30)) ++major;
            majors_.push_back(major);
        }
    }
    const int count = static_cast<int>(levels_.size());
    // One level is picked whose main total must carry the asked condition, so each program has at
    // least one such total.
    const int asked_at = rng.below(count);
    for (int l = 0; l < count; ++l) {
        Total t;
        t.level = l;
        t.name = "S-" + levels_[l].label;
        std::vector<Kind> kinds = {Kind::Plain, Kind::Upon};
        if (l + 1 < count) kinds.push_back(Kind::ResetOn);
        // Rolling takes the main total one level down, and only a Plain or Upon one, so rolled
        // totals never chain.
        if (l > 0) {
            const Kind below = totals_[levels_[l - 1].totals.front()].kind;
            if (below == Kind::Plain || below == Kind::Upon) kinds.push_back(Kind::Rolling);
        }
        t.kind = kinds[rng.below(static_cast<int>(kinds.size()))];
        const bool refused = reset_operand && l == 0;
        if (refused) t.kind = Kind::ResetOn;
        // The range is never empty: ResetOn is offered only below the top level, and the refused
        // case has at least two levels.
        if (t.kind == Kind::ResetOn) t.reset_level = rng.between(l + 1, count - 1);
        if (t.kind == Kind::Rolling) t.source = levels_[l - 1].totals.front();
        t.cond = draw_condition(rng, asked, l == asked_at);
        t.cond_first = rng.chance(30);
        // The index is taken before the push, so it is the place the total is about to get; the
        // main total thus stays at the front of its level's list.
        levels_[l].totals.push_back(static_cast<int>(totals_.size()));
        totals_.push_back(t);
        // A RESET ON counter is no operand of another SUM (165).
        if (refused || (t.kind != Kind::ResetOn && rng.chance(40))) {
            Total y;
            y.level = l;
            y.kind = Kind::CrossFooting;
            y.column = 8;
            y.digits = 4;
            y.source = levels_[l].totals.front();
            y.cond = draw_condition(rng, asked, false);
            y.cond_first = rng.chance(30);
            levels_[l].totals.push_back(static_cast<int>(totals_.size()));
            totals_.push_back(y);
        }
    }
    for (const Total& t : totals_) {
        // A total also counts as conditional when its operand is, since an unprinted operand
        // changes what is rolled or cross-footed.
        const bool conditional =
            t.cond != Cond::None || (t.source >= 0 && totals_[static_cast<size_t>(t.source)].cond != Cond::None);
        conditional_upon = conditional_upon || (t.kind == Kind::Upon && t.cond != Cond::None);
        conditional_reset = conditional_reset || (t.kind == Kind::ResetOn && t.cond != Cond::None);
        conditional_rolling = conditional_rolling || (t.kind == Kind::Rolling && conditional);
        conditional_cross_footing = conditional_cross_footing || (t.kind == Kind::CrossFooting && conditional);
        conditional_major = conditional_major || (levels_[t.level].control == "W-B" && t.cond != Cond::None);
    }
}

// Controls are named from major to minor, the reverse of levels_: with all three levels, CONTROLS
// ARE FINAL W-B W-C.
std::string FootingSums::controls_clause() const {
    std::string text = levels_.size() > 1 ? " CONTROLS ARE" : " CONTROL IS";
    for (size_t l = levels_.size(); l-- > 0;) text += " " + levels_[l].control;
    return text;
}

// The initial "A" equals the first entry of majors_, which draw starts at that letter.
std::vector<std::string> FootingSums::working_items() const {
    if (majors_.empty()) return {};
    return {"02  W-B PIC X VALUE \"A\"."};
}

std::string FootingSums::row_moves(size_t row) const {
    if (majors_.empty()) return "";
    return std::string(" MOVE \"") + majors_[row] + "\" TO W-B";
}

std::string FootingSums::condition_text(Cond cond) {
    switch (cond) {
    case Cond::Holds: return "PRESENT WHEN W-I > 0";
    case Cond::When1: return "PRESENT WHEN W-F = 1";
    case Cond::When0: return "PRESENT WHEN W-F = 0";
    case Cond::Absent1: return "ABSENT WHEN W-F = 1";
    case Cond::Absent0: return "ABSENT WHEN W-F = 0";
    default: return "";
    }
}

// Writes the footings minor first and returns the zero-based position, among the lines written
// here, of the last entry that sums a RESET ON counter, or -1 if there is none. With an
// unconditional S-CF, its cross-footing starts at 4: two lines for the group and label, two for
// S-CF.
int FootingSums::write(const std::function<void(int, const std::string&)>& line) const {
    int written = 0, refused_at = -1;
    const auto counted = [&](int indent, const std::string& text) {
        line(indent, text);
        ++written;
    };
    for (const Level& level : levels_) {
        counted(0, "01  TYPE CONTROL FOOTING " + level.control + " LINE PLUS 1.");
        counted(4, "02  COLUMN 1 PIC X(2) VALUE \"" + level.label + "\".");
        for (int k : level.totals) {
            const Total& t = totals_[static_cast<size_t>(k)];
            if (t.source >= 0 && totals_[static_cast<size_t>(t.source)].kind == Kind::ResetOn) refused_at = written;
            std::string head = "02  ";
            if (!t.name.empty()) head += t.name + " ";
            counted(4, head + "COLUMN " + std::to_string(t.column) + " PIC " + std::string(t.digits, '9'));
            std::string sum = "SUM ";
            sum += t.source >= 0 ? totals_[static_cast<size_t>(t.source)].name : "W-I";
            if (t.kind == Kind::Upon) sum += " UPON D-LINE";
            if (t.kind == Kind::ResetOn) sum += " RESET ON " + levels_[static_cast<size_t>(t.reset_level)].control;
            const std::string cond = condition_text(t.cond);
            if (cond.empty()) {
                counted(8, sum + ".");
            } else if (t.cond_first) {
                counted(8, cond);
                counted(8, sum + ".");
            } else {
                counted(8, sum);
                counted(8, cond + ".");
            }
        }
    }
    return refused_at;
}

// Works out the footings for a break at level top, from the minor one up. Within a level the order
// matters: cross-foot, print, roll forward, then reset. Resetting earlier would lose the amount
// the next level needs.
void FootingSums::footings(int top, int f, std::vector<std::string>& page) {
    for (int l = 0; l <= top; ++l) {
        const Level& level = levels_[static_cast<size_t>(l)];
        // A cross-footing adds its counter where that counter's entry prints.
        for (int k : level.totals) {
            Total& t = totals_[static_cast<size_t>(k)];
            // A total without an operand stands in as its own source, which keeps the index valid;
            // the value is used only for cross-footings.
            const Total& source = totals_[static_cast<size_t>(t.source < 0 ? k : t.source)];
            if (t.kind == Kind::CrossFooting && present(source.cond, f)) t.value += source.value;
        }
        std::string text = level.label;
        for (int k : level.totals) {
            const Total& t = totals_[static_cast<size_t>(k)];
            // A total left out here is neither rolled nor reset below, so its amount carries over:
            // 5 unprinted, then 3 more, prints and rolls 8 at the next footing where the condition
            // holds.
            if (!present(t.cond, f)) continue;
            char digits[16];
            std::snprintf(digits, sizeof digits, "%0*d", t.digits, t.value);
            // Pads to the character before the column: for column 8 the text becomes 7 long and
            // the digits start at the eighth.
            text.resize(static_cast<size_t>(t.column - 1), ' ');
            text += digits;
        }
        page.push_back(text);
        // Rolled forward where the lower counter's entry printed.
        for (Total& t : totals_)
            if (t.kind == Kind::Rolling && totals_[static_cast<size_t>(t.source)].level == l &&
                present(totals_[static_cast<size_t>(t.source)].cond, f))
                t.value += totals_[static_cast<size_t>(t.source)].value;
        // Set back when printed (always without a condition); RESET ON
        // totals wait for their own control.
        for (int k : level.totals) {
            Total& t = totals_[static_cast<size_t>(k)];
            if (t.kind != Kind::ResetOn && present(t.cond, f)) t.value = 0;
        }
    }
    // RESET ON totals are cleared whether or not they printed. One with reset_level 1 runs on
    // through a break with top 0 and returns to zero with top 1.
    for (Total& t : totals_)
        if (t.kind == Kind::ResetOn && t.reset_level <= top) t.value = 0;
}

// Compares the row with the one before and prints the footings of the group that ended. It has to
// run before detail() for the same row, or that row's amount would land in the old group's totals.
void FootingSums::generate(size_t row, char minor, char previous_minor, int f, std::vector<std::string>& page) {
    if (row == 0) return;
    int top = -1;
    // A change of W-B also closes the W-C group, even if the minor letter stays the same. FINAL
    // never breaks here; terminate() handles it.
    if (!majors_.empty() && majors_[row] != majors_[row - 1]) top = 1;
    else if (minor != previous_minor) top = 0;
    if (top >= 0) footings(top, f, page);
}

// Rolling and cross-footing totals are left out because footings() feeds them from other counters;
// adding i here would count it twice.
void FootingSums::detail(int i) {
    for (Total& t : totals_)
        if (t.kind == Kind::Plain || t.kind == Kind::Upon || t.kind == Kind::ResetOn) t.value += i;
}

// Closes every level, including FINAL when there is one.
void FootingSums::terminate(int f, std::vector<std::string>& page) {
    footings(static_cast<int>(levels_.size()) - 1, f, page);
}

// Tells whether a conditional total below FINAL still holds an amount. Right after footings() has
// covered its level, that means its entry did not print, as printing would have set it to zero.
// RESET ON totals are passed over since they keep their value after printing anyway.
bool FootingSums::pending() const {
    for (const Total& t : totals_)
        if (levels_[static_cast<size_t>(t.level)].control != "FINAL" && t.kind != Kind::ResetOn &&
            t.cond != Cond::None && t.value != 0)
            return true;
    return false;
}

}  // namespace rwgen
