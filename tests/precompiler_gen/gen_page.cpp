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
#include <cstdlib>
#include <map>

namespace rwgen {

namespace {

// A number in an unsigned picture shows its absolute value; -(n)9 puts a
// minus sign before the first digit of a negative one.
std::string format(Pic pic, int width, long number) {
    long limit = 1;
    for (int i = 0; i < (pic == Pic::Minus ? width - 1 : width); ++i) limit *= 10;
    const bool negative = number < 0;
    std::string digits = std::to_string(std::labs(number) % limit);
    if (pic == Pic::Digits) return std::string(width - digits.size(), '0') + digits;
    if (pic == Pic::Minus && negative) digits = "-" + digits;
    return std::string(width - digits.size(), ' ') + digits;
}

class Simulation {
public:
    Simulation(const Program& p, const Report& r, std::vector<std::string>& out, int& used)
        : p_(p), r_(r), out_(out), used_(used), acc_(r.sums.size(), 0), indicated_(r.groups.size(), false),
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
                if (o.var) acc_[s] += value(*o.var);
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
        case Var::TD: return 0;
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
            if (ref.var == Var::TD) return double_byte_text(p_);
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

    // One column of a WRAP line: its bytes (two for a double-byte
    // character) and the field whose codes enclose it (-1: none).
    struct Cell {
        std::string bytes = " ";
        int field = -1;
    };
    static bool blank(const Cell& c) { return c.bytes.find_first_not_of(' ') == std::string::npos; }

    // The bytes of a line of cells: each field's codes (its style's, the
    // shift bytes of a double-byte one) around its columns, which they
    // take none of.
    static std::string bytes_of(const std::vector<Cell>& cells, const Line& line) {
        std::string out;
        int open = -1;
        auto begins = [&](int f) {
            const Field& field = line.fields[size_t(f)];
            return std::string(field.style >= 0 ? kStyles[field.style].begins : "") + (field.dbcs ? "\x0e" : "");
        };
        auto ends = [&](int f) {
            const Field& field = line.fields[size_t(f)];
            return std::string(field.dbcs ? "\x0f" : "") + (field.style >= 0 ? kStyles[field.style].ends : "");
        };
        for (const Cell& c : cells) {
            if (c.field != open) {
                if (open >= 0) out += ends(open);
                if (c.field >= 0) out += begins(c.field);
                open = c.field;
            }
            out += c.bytes;
        }
        if (open >= 0) out += ends(open);
        return out;
    }

    // A line of a WRAP group (a label, perhaps an amount, the text; each
    // field printed once) in columns. A line whose fields all end by the
    // WRAP column prints whole, a styled field with its trailing blanks
    // between its codes. Otherwise it is cut after its last word that ends
    // at the WRAP column or before (a word longer than the columns from TO
    // to the WRAP column at the WRAP column), the rest goes on from its next
    // word at the TO column, and so on; a part ends with its last word, and a field
    // cut between two parts has its codes around its columns on each.
    void render_wrap_line(const Group& g, const Line& line) {
        std::vector<Cell> cells;
        int end = 0, extent = 0;
        for (size_t n = 0; n < line.fields.size(); ++n) {
            const Field& f = line.fields[n];
            const int start = f.relative ? end + f.column : f.column;
            const std::string t = f.kind == Kind::Value ? f.value : text(f.sources[0], 0, 0, false, f.pic, f.width);
            const int marked = f.style >= 0 || f.dbcs ? static_cast<int>(n) : -1;
            if (static_cast<int>(cells.size()) < start - 1 + f.width) cells.resize(size_t(start - 1 + f.width));
            const size_t each = f.dbcs ? 2 : 1;
            for (int k = 0; k < f.width; ++k)
                cells[size_t(start - 1 + k)] = Cell{t.substr(size_t(k) * each, each), marked};
            end = start + f.width - 1;
            extent = std::max(extent, end);
        }
        if (extent <= g.wrap_after) {
            while (!cells.empty() && blank(cells.back()) && cells.back().field < 0) cells.pop_back();
            out_.push_back(bytes_of(cells, line));
            return;
        }
        auto trim = [](std::vector<Cell>& c) {
            while (!c.empty() && blank(c.back())) c.pop_back();
        };
        trim(cells);
        while (static_cast<int>(cells.size()) > g.wrap_after) {
            int cut = g.wrap_after;
            while (cut > 0 && !(!blank(cells[size_t(cut - 1)]) && blank(cells[size_t(cut)]))) --cut;
            // A word longer than the columns from TO to the WRAP column is
            // cut at the WRAP column.
            if (cut == 0) cut = g.wrap_after;
            std::vector<Cell> head(cells.begin(), cells.begin() + cut);
            trim(head);
            if (!head.empty()) out_.push_back(bytes_of(head, line));
            size_t next = size_t(cut);
            while (next < cells.size() && blank(cells[next])) ++next;
            std::vector<Cell> rest(size_t(g.wrap_to - 1));
            rest.insert(rest.end(), cells.begin() + static_cast<long>(next), cells.end());
            cells = rest;
        }
        if (!cells.empty()) out_.push_back(bytes_of(cells, line));
    }

    void render_line(const Group& g, const Line& line, int o, int group_index) {
        if (g.wrap_after) {
            render_wrap_line(g, line);
            return;
        }
        {
            if (line.present && current_.f != line.present->value) return;
            // The line in columns: a styled or double-byte field's
            // occurrence marks its columns, so that its codes (its style's,
            // the shift bytes) go around them and take none of them.
            std::vector<Cell> cells(400);
            std::vector<std::pair<std::string, std::string>> codes;  // per mark: begin and end codes
            std::string edi;  // an EDI line: the fields joined by their separators
            int end = 0;
            // The line's fields, then the group repeated across it: each
            // occurrence k is across_step * k columns on.
            std::vector<std::pair<const Field*, int>> placed;
            for (const Field& f : line.fields) placed.push_back({&f, 0});
            for (int k = 0; k < line.across; ++k)
                for (const Field& f : line.across_fields) placed.push_back({&f, k});
            int across_base = 0;  // where the group repeated across the line begins
            for (const auto& [fp, k] : placed) {
                const Field& f = *fp;
                across_ = k;
                const bool present = !(f.present && current_.f != f.present->value);
                const bool first_across = !line.across_fields.empty() && &f == &line.across_fields.front();
                if (first_across && k == 0) across_base = end;
                int start = f.relative ? end + f.column : f.column + k * line.across_step;
                // A relative first field of the group starts from where the
                // group's occurrence begins.
                if (first_across && f.relative) start = across_base + k * line.across_step + f.column;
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
                    case Kind::Sum: t = format(f.pic, f.width, acc_[f.sum]); break;
                    case Kind::Function:
                        for (const Argument& a : f.arguments)
                            t += !a.literal.empty() ? a.literal
                                 : a.var == Var::A || a.var == Var::B
                                     ? (p_.signed_amounts ? std::string(value(a.var) < 0 ? "-" : "+") : "") +
                                           format(Pic::Digits, 3, value(a.var))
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
                    else if (shown) {
                        int mark = -1;
                        if (f.style >= 0 || f.dbcs) {
                            mark = static_cast<int>(codes.size());
                            codes.emplace_back(
                                std::string(f.style >= 0 ? kStyles[f.style].begins : "") + (f.dbcs ? "\x0e" : ""),
                                std::string(f.dbcs ? "\x0f" : "") + (f.style >= 0 ? kStyles[f.style].ends : ""));
                        }
                        // A double-byte column holds two bytes.
                        const size_t each = f.dbcs ? 2 : 1;
                        for (size_t c = 0; c * each < t.size(); ++c)
                            cells[size_t(start - 1) + c] = Cell{t.substr(c * each, each), mark};
                    }
                    end = start + f.width - 1;
                }
            }
            std::string printed;
            if (r_.edi) {
                printed = edi;
                printed.erase(printed.find_last_not_of(' ') + 1);
            } else {
                // Trailing blanks that no field's codes enclose are not printed.
                while (!cells.empty() && blank(cells.back()) && cells.back().field < 0) cells.pop_back();
                int open = -1;
                for (const Cell& c : cells) {
                    if (c.field != open) {
                        if (open >= 0) printed += codes[size_t(open)].second;
                        if (c.field >= 0) printed += codes[size_t(c.field)].first;
                        open = c.field;
                    }
                    printed += c.bytes;
                }
                if (open >= 0) printed += codes[size_t(open)].second;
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
        if (!g.suppress) return true;
        int& count = suppressing_[static_cast<size_t>(&g - r_.groups.data())];
        count = (count + 1) % 2;
        return count != 0;
    }

    // A body group: first the page advance a NEXT GROUP NEXT PAGE left
    // pending.
    void body(int index, bool next_group = true) {
        // A group whose first LINE is NEXT PAGE starts a page of its own.
        if (page_pending_ || r_.groups[index].line_next_page) {
            page_pending_ = false;
            present_all(GroupType::PageFooting);
            present_all(GroupType::PageHeading);
            std::fill(indicated_.begin(), indicated_.end(), false);
        }
        if (!announce(r_.groups[index])) return;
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

std::vector<std::string> expected_page(const Program& p) {
    std::vector<std::string> out;
    int used = 0;
    for (const Report& r : p.reports) {
        Simulation sim(p, r, out, used);
        for (const Row& row : p.rows) sim.generate(row);
        sim.terminate();
    }
    return out;
}

int expected_use_count(const Program& p) {
    std::vector<std::string> out;
    int used = 0;
    for (const Report& r : p.reports) {
        Simulation sim(p, r, out, used);
        for (const Row& row : p.rows) sim.generate(row);
        sim.terminate();
    }
    return used;
}

}  // namespace rwgen
