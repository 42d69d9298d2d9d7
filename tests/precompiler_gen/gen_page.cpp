// The page a generated program must print, worked out from its model alone:
// which groups each statement presents, in which order, with which values
// and totals. It knows nothing of how ybrw lays out or generates a report.
//
// The rules followed: the first GENERATE presents the report heading, the
// page heading and every control heading, major first; a later GENERATE
// whose controls changed presents the control footings from the minor level
// up to the highest level that changed (the control items still holding the
// values of the row before), then the control headings of those levels, major
// first. A footing's counters are cross-footed before it prints, rolled into
// the counters of higher footings that sum them after it prints, and reset
// then (or at the break of the level RESET ON names). A counter of program
// amounts adds them at every GENERATE of a DETAIL group it is UPON (any when
// no UPON), after the break. TERMINATE presents every footing, minor first,
// then the page footing and the report footing. NEXT GROUP NEXT PAGE of the
// highest footing of a break moves the next body group to a new page: the page footing, then the page
// heading. GROUP INDICATE fields print on a DETAIL group's first
// presentation after INITIATE, a control break or a page advance (a repeated
// one, or one on a repeated line, in its first occurrence only; every column
// of a COLUMN list). W-K as the
// subscript of a field on a repeated line without VARYING is varied by the
// report from 1 with the line's occurrence.
#include "tests/precompiler_gen/gen_program.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace rwgen {

namespace {

std::string format(Pic pic, int width, long number) {
    long limit = 1;
    for (int i = 0; i < width; ++i) limit *= 10;
    number %= limit;
    std::string digits = std::to_string(number);
    if (pic == Pic::Digits) return std::string(width - digits.size(), '0') + digits;
    return std::string(width - digits.size(), ' ') + digits;
}

class Simulation {
public:
    Simulation(const Program& p, const Report& r, std::vector<std::string>& out, int& used, int& pages)
        : p_(p), r_(r), out_(out), used_(used), pages_(pages), acc_(r.sums.size(), 0), indicated_(r.groups.size(), false),
          suppressing_(r.groups.size(), 0) {}

    void generate(const Row& row) {
        const int target = generated_group(r_, row);
        if (!started_) {
            started_ = true;
            current_ = row;
            present_all(GroupType::ReportHeading);
            present_all(GroupType::PageHeading);
            for (int level = 0; level <= r_.controls; ++level) heading(level);
        } else {
            int changed = 0;
            for (int level = r_.controls; level >= 1; --level)
                if (row.c[level - 1] != current_.c[level - 1]) changed = level;
            if (changed) {
                for (int level = r_.controls; level >= changed; --level) footing(level, changed);
                current_ = row;
                for (int level = changed; level <= r_.controls; ++level) heading(level);
            }
            current_ = row;
        }
        if (target >= 0) {
            body(target);
            indicated_[target] = true;
        }
        for (size_t s = 0; s < r_.sums.size(); ++s) {
            const Sum& sum = r_.sums[s];
            if (!sum.upon.empty() && std::find(sum.upon.begin(), sum.upon.end(), target) == sum.upon.end()) continue;
            for (const Operand& o : sum.operands)
                if (o.table2 >= 0) acc_[s] += p_.table2[o.table2 / 3][o.table2 % 3];
                else if (o.table >= 0) acc_[s] += p_.table[(o.var == Var::K ? p_.k - 1 : 0) + o.table];
                else if (o.var) acc_[s] += value(*o.var);
        }
    }

    void terminate() {
        if (!started_) return;
        for (int level = r_.controls; level >= 0; --level) footing(level, 0);
        present_all(GroupType::PageFooting);
        present_all(GroupType::ReportFooting);
    }

private:
    const Program& p_;
    const Report& r_;
    std::vector<std::string>& out_;
    int& used_;
    int& pages_;   // the PAGE-COUNTER values the USE procedures add up
    int page_ = 1;
    std::vector<long> acc_;
    std::vector<bool> indicated_;
    std::vector<int> suppressing_;  // presentations of each suppressing group, modulo 2
    bool started_ = false;
    int repeat_ = 0;  // the occurrence of the group's OCCURS being printed
    int across_ = 0;  // the occurrence of the group repeated across the line
    bool page_pending_ = false;
    Row current_;

    long value(Var v) const {
        switch (v) {
        case Var::C1: return current_.c[0];
        case Var::C2: return current_.c[1];
        case Var::C3: return current_.c[2];
        case Var::A: return current_.a;
        case Var::B: return current_.b;
        case Var::F: return current_.f;
        case Var::K: return p_.k;
        case Var::TX: return 0;
        }
        return 0;
    }

    // The text of `ref` in occurrence `occurrence` of its field, on
    // occurrence `line_occurrence` of its line.
    std::string text(const SourceRef& ref, int occurrence, int line_occurrence, bool auto_varied, Pic pic,
                     int width) const {
        switch (ref.form) {
        case SourceRef::Item:
            if (ref.var == Var::C1 || ref.var == Var::C2 || ref.var == Var::C3)
                return std::string(1, static_cast<char>(value(ref.var))) + std::string(width - 1, ' ');
            if (ref.var == Var::TX) return p_.text + std::string(width - p_.text.size(), ' ');
            return format(pic, width, value(ref.var));
        case SourceRef::TableLiteral:
            return format(pic, width, p_.table[ref.subscript - 1 + (auto_varied ? line_occurrence : 0)]);
        case SourceRef::TableByK: return format(pic, width, p_.table[p_.k - 1 + (auto_varied ? line_occurrence : 0)]);
        case SourceRef::TableVarying: return format(pic, width, p_.table[occurrence]);
        case SourceRef::TableLineVarying: return format(pic, width, p_.table[line_occurrence]);
        case SourceRef::TableGroup: return format(pic, width, p_.table[repeat_]);
        case SourceRef::TableAcross: return format(pic, width, p_.table[across_]);
        case SourceRef::TableAcrossInner: return format(pic, width, p_.table2[across_][occurrence]);
        case SourceRef::TableGroupLine: return format(pic, width, p_.table2[repeat_][line_occurrence]);
        case SourceRef::Table2:
            return format(pic, width,
                          p_.table2[ref.first ? ref.first - 1 : line_occurrence][ref.second ? ref.second - 1 : occurrence]);
        }
        return "";
    }

    void render(const Group& g, int group_index) {
        for (repeat_ = 0; repeat_ < g.occurs; ++repeat_)
            for (const Line& line : g.lines)
                for (int o = 0; o < line.occurs; ++o) render_line(g, line, o, group_index);
        repeat_ = 0;
    }

    void render_line(const Group& g, const Line& line, int o, int group_index) {
        {
            if (line.present && current_.f != line.present->value) return;
            std::string printed(400, ' ');
            std::string edi;  // an EDI line: the fields joined by their separators
            int end = 0;
            // The line's fields, then the group repeated across it: each
            // occurrence k is across_step * k columns on.
            std::vector<std::pair<const Field*, int>> placed;
            for (const Field& f : line.fields) placed.push_back({&f, 0});
            for (int k = 0; k < line.across; ++k)
                for (const Field& f : line.across_fields) placed.push_back({&f, k});
            for (const auto& [fp, k] : placed) {
                const Field& f = *fp;
                across_ = k;
                const bool present = !(f.present && current_.f != f.present->value);
                int start = f.relative ? end + f.column : f.column + k * line.across_step;
                for (int i = 0; i < f.occurs; ++i) {
                    // A repeated GROUP INDICATE field shows its first occurrence
                    // only: the indicator is set as that occurrence is presented.
                    // (A COLUMN list makes copies of the field, not a loop.)
                    const bool later = (i > 0 && f.columns.empty()) || o > 0;
                    const bool shown = present && !(f.indicate && (indicated_[group_index] || later));
                    if (!f.columns.empty()) start = f.columns[i];
                    else if (i > 0) start = f.step ? start + f.step : start + f.width - 1 + f.column;
                    std::string t;
                    switch (f.kind) {
                    case Kind::Value: t = f.value; break;
                    // A repeated SUM field: a counter per place, on each
                    // occurrence of its line.
                    case Kind::Sum:
                        t = format(f.pic, f.width, acc_[f.sum + (f.sum_text.empty() ? 0 : o * f.occurs + i)]);
                        break;
                    case Kind::Function:
                        for (const Argument& a : f.arguments)
                            t += !a.literal.empty() ? a.literal
                                 : a.var == Var::A || a.var == Var::B
                                     ? format(Pic::Digits, 3, value(a.var))
                                     : std::string(1, static_cast<char>(value(a.var)));
                        t.resize(f.width, ' ');
                        break;
                    case Kind::Source: {
                        // A list gives each place its own operand; a single
                        // operand is subscripted by the line's occurrence
                        // when the report varies its subscripts.
                        const bool listed = f.sources.size() == size_t(f.occurs * line.occurs);
                        const SourceRef& ref = f.when && current_.f != f.when->value ? *f.alternative
                                               : listed ? f.sources[o * f.occurs + i]
                                                        : f.sources[std::min<size_t>(i, f.sources.size() - 1)];
                        // One operand at the places of a COLUMN list: under
                        // ALLOW AUTOMATIC VARYING its subscript steps by place.
                        SourceRef placed = ref;
                        if (!f.columns.empty() && !listed && f.sources.size() == 1 && auto_varying(r_) &&
                            (ref.form == SourceRef::TableLiteral || ref.form == SourceRef::TableByK)) {
                            placed.subscript = (ref.form == SourceRef::TableByK ? p_.k : ref.subscript) + i;
                            placed.form = SourceRef::TableLiteral;
                        }
                        // The places of a LINE list step it as the lines of
                        // a repeated line do.
                        const bool varied = line.auto_varied || (!line.list.empty() && auto_varying(r_));
                        t = text(placed, i, o, varied && !listed, f.pic, f.width);
                        break;
                    }
                    }
                    // A styled field (the last of its line) prints between
                    // its style's codes, which take no column of the line.
                    // An EDI field is followed by the element separator but
                    // the last of its segment, its occurrences joined by the
                    // component separator; an absent field takes its own
                    // separators with it. A repetition is followed by an
                    // element separator, present or not, also one that ends
                    // its segment. Without a component separator each
                    // occurrence is followed by the element separator.
                    if (r_.edi && r_.edi_components) {
                        if (present) edi += (i > 0 ? ":" : "") + t;
                        if (i == f.occurs - 1 && (f.occurs > 1 || (present && &f != &line.fields.back())))
                            edi += "*";
                    } else if (r_.edi && present) {
                        edi += t + (f.occurs > 1 || &f != &line.fields.back() ? "*" : "");
                    }
                    else if (shown && f.style >= 0)
                        printed = printed.substr(0, start - 1) + kStyles[f.style].begins + t + kStyles[f.style].ends;
                    else if (shown)
                        printed.replace(start - 1, t.size(), t);
                    end = start + f.width - 1;
                }
            }
            if (r_.edi) printed = edi;
            printed.erase(printed.find_last_not_of(' ') + 1);
            // WRAP AFTER COLUMN a TO t: a line passing column a is cut after
            // its last word that ends at column a or before; the rest, from
            // its next word, goes on the next line from column t, and so on.
            while (g.wrap_after && static_cast<int>(printed.size()) > g.wrap_after) {
                int cut = g.wrap_after;
                while (cut > 0 && !(printed[cut - 1] != ' ' && printed[cut] == ' ')) --cut;
                // No word ends in the columns (the generator draws no such
                // text): the rest as it stands, where the page will differ.
                if (cut == 0) break;
                std::string head = printed.substr(0, cut);
                head.erase(head.find_last_not_of(' ') + 1);
                if (!head.empty()) out_.push_back(head);
                const size_t next = printed.find_first_not_of(' ', cut);
                printed = std::string(g.wrap_to - 1, ' ') + printed.substr(next);
            }
            if (!printed.empty()) out_.push_back(printed);
        }
    }

    void present_all(GroupType type) {
        for (size_t i = 0; i < r_.groups.size(); ++i)
            if (r_.groups[i].type == type && announce(r_.groups[i])) render(r_.groups[i], static_cast<int>(i));
    }

    // A group's USE BEFORE REPORTING procedure runs before it prints; the
    // suppressing procedures suppress every second presentation of their
    // group (nothing prints; sums still roll on and reset). False when the
    // group does not print.
    bool announce(const Group& g) {
        if (g.use_before) ++used_;
        if (g.use_page) pages_ += page_;
        if (!g.suppress) return true;
        int& count = suppressing_[static_cast<size_t>(&g - r_.groups.data())];
        count = (count + 1) % 2;
        return count != 0;
    }

    // A body group: first the page advance a NEXT GROUP NEXT PAGE left
    // pending.
    void body(int index, bool next_group = true) {
        // A group whose first LINE is NEXT PAGE starts a page of its own.
        // Its USE procedure runs before the page advance (no group of a
        // report with page advances is suppressed).
        if (!announce(r_.groups[index])) return;
        if (page_pending_ || r_.groups[index].line_next_page) {
            page_pending_ = false;
            present_all(GroupType::PageFooting);
            ++page_;
            present_all(GroupType::PageHeading);
            std::fill(indicated_.begin(), indicated_.end(), false);
        }
        render(r_.groups[index], index);
        if (next_group && r_.groups[index].next_page) page_pending_ = true;
    }

    int find(GroupType type, int level) const {
        for (size_t i = 0; i < r_.groups.size(); ++i)
            if (r_.groups[i].type == type && r_.groups[i].level == level) return static_cast<int>(i);
        return -1;
    }

    void heading(int level) {
        if (level == 0 && !r_.final) return;
        const int g = find(GroupType::ControlHeading, level);
        if (g >= 0) body(g);
        std::fill(indicated_.begin(), indicated_.end(), false);
    }

    // The footing of `level` in a break of the levels from `highest` down:
    // only the highest footing of a break takes its NEXT GROUP.
    void footing(int level, int highest) {
        if (level == 0 && !r_.final) return;
        const int g = find(GroupType::ControlFooting, level);
        if (g >= 0) {
            // Cross-footing: counters of this footing summing counters of it.
            for (size_t s = 0; s < r_.sums.size(); ++s)
                if (r_.sums[s].group == g)
                    for (const Operand& o : r_.sums[s].operands)
                        if (o.counter >= 0 && r_.sums[o.counter].group == g) acc_[s] += acc_[o.counter];
            body(g, level == highest);
            // Rolling forward into the counters of higher footings.
            for (size_t s = 0; s < r_.sums.size(); ++s)
                if (r_.sums[s].group != g)
                    for (const Operand& o : r_.sums[s].operands)
                        if (o.counter >= 0 && r_.sums[o.counter].group == g) acc_[s] += acc_[o.counter];
        }
        for (size_t s = 0; s < r_.sums.size(); ++s) {
            const Sum& sum = r_.sums[s];
            if ((sum.reset_level < 0 && g >= 0 && sum.group == g) || (sum.reset_level == level)) acc_[s] = 0;
        }
        std::fill(indicated_.begin(), indicated_.end(), false);
    }
};

}  // namespace

namespace {

struct Run {
    std::vector<std::string> page;
    int used = 0, pages = 0;
};

Run simulate(const Program& p) {
    Run run;
    for (const Report& r : p.reports) {
        Simulation sim(p, r, run.page, run.used, run.pages);
        for (const Row& row : p.rows) sim.generate(row);
        sim.terminate();
    }
    return run;
}

}  // namespace

std::vector<std::string> expected_page(const Program& p) { return simulate(p).page; }

int expected_use_count(const Program& p) { return simulate(p).used; }

int expected_page_sum(const Program& p) { return simulate(p).pages; }

}  // namespace rwgen
