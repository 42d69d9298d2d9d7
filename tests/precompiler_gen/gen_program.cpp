// Drawing a random report program and writing its source.
//
// The program keeps every item it owns in one group, W-STATE; before each
// INITIATE, GENERATE and TERMINATE it copies the group aside and after it
// compares, DISPLAYing "CHANGED" with the statement's number when a report
// statement touched the program's data. It ends by DISPLAYing "GEN-END", so
// that a run cut short is told from one that ended normally.
//
// Pages are made long enough for everything the rows print, so that the only
// page advances are the ones a NEXT GROUP NEXT PAGE asks for: the expected
// page then follows from the order of the groups alone.
#include "tests/precompiler_gen/gen_program.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace rwgen {

uint64_t Rng::next() {
    uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

std::string var_name(Var v) {
    switch (v) {
    case Var::C1: return "W-C1";
    case Var::C2: return "W-C2";
    case Var::C3: return "W-C3";
    case Var::A: return "W-A";
    case Var::B: return "W-B";
    case Var::F: return "W-F";
    case Var::K: return "W-K";
    case Var::TX: return "W-TX";
    case Var::TD: return "W-TD";
    }
    return "";
}

const Style kStyles[2] = {{"G-BOLD", "\x1b" "B", "\x1b" "b"}, {"G-UNDER", "\x1b" "U1", "\x1b" "U0"}};

namespace {

Var control_var(int level) { return level == 1 ? Var::C1 : level == 2 ? Var::C2 : Var::C3; }

bool is_body(GroupType t) {
    return t == GroupType::ControlHeading || t == GroupType::Detail || t == GroupType::ControlFooting;
}

// Draws the groups of one report.
class ReportDrawer {
public:
    ReportDrawer(Rng& rng, const Switches& sw, Report& report, int number, bool shared_names, Program& program)
        : rng_(rng), sw_(sw), r_(report), prefix_("R" + std::to_string(number)), shared_(shared_names),
          p_(program) {}

    void draw() {
        r_.controls = rng_.between(0, 3);
        r_.final = rng_.chance(r_.controls == 0 ? 80 : 50);
        if (rng_.chance(30)) {
            add_heading(GroupType::ReportHeading, 0);
            r_.heading_page = sw_.heading_page && !r_.edi && rng_.chance(25);
        }
        if (!r_.edi && rng_.chance(60)) add_heading(GroupType::PageHeading, 0);
        for (int level = r_.final ? 0 : 1; level <= r_.controls; ++level)
            if (sw_.control_headings && rng_.chance(40)) add_heading(GroupType::ControlHeading, level);
        const int details = sw_.two_details && rng_.chance(30) ? 2 : 1;
        for (int d = 0; d < details; ++d) add_detail(d);
        for (int level = r_.controls; level >= (r_.final ? 0 : 1); --level)
            if (rng_.chance(level == 0 ? 85 : 70)) add_footing(level);
        if (!r_.edi && rng_.chance(35)) add_heading(GroupType::PageFooting, 0);
        if (rng_.chance(30)) add_heading(GroupType::ReportFooting, 0);
        // A page advance after a footing needs a body group after it: the
        // final footing.
        bool final_footing = false;
        for (const Group& g : r_.groups)
            final_footing = final_footing || (g.type == GroupType::ControlFooting && g.level == 0);
        const bool wraps = std::any_of(r_.groups.begin(), r_.groups.end(), [](const Group& g) { return g.wrap_after; });
        if (!final_footing || (wraps && !sw_.wrap_on_new_page))
            for (Group& g : r_.groups) g.next_page = false;
        if (wraps && !sw_.wrap_on_new_page)
            for (Group& g : r_.groups) g.line_next_page = false;
        // A suppressed group in a report with page advances could drop or
        // keep a pending advance, or leave a page empty; such reports
        // suppress nothing.
        const bool advances = std::any_of(r_.groups.begin(), r_.groups.end(),
                                          [](const Group& g) { return g.next_page || g.line_next_page; });
        // USE BEFORE REPORTING on groups of the other types too: headings,
        // DETAIL groups (not one with GROUP INDICATE when it suppresses),
        // page and report footings.
        for (Group& g : r_.groups) {
            if (g.use_before || g.type == GroupType::ControlFooting || !sw_.declaratives || !rng_.chance(8))
                continue;
            g.use_before = true;
            if (g.name.empty()) g.name = prefix_ + "-U" + std::to_string(&g - r_.groups.data() + 1);
            bool indicated = false;
            for (const Line& l : g.lines)
                for (const Field& f : l.fields) indicated = indicated || f.indicate;
            g.suppress = sw_.suppress && !indicated && rng_.chance(50);
        }
        for (Group& g : r_.groups) {
            if (!g.use_before) continue;
            g.use_helper = sw_.use_helpers && rng_.chance(40);
            g.use_page = sw_.use_page_counter && rng_.chance(40);
            g.print_switch = sw_.print_switch && rng_.chance(30);
        }
        for (Group& g : r_.groups) g.suppress = g.suppress && !advances;
        if (r_.edi) {
            // Fields of an EDI line follow one another: COLUMN alone, one
            // width whatever they print. Its lines are segments, without
            // pages to advance.
            for (Group& g : r_.groups) g.line_next_page = false;
            for (Group& g : r_.groups)
                for (Line& l : g.lines)
                    for (Field& f : l.fields) {
                        f.relative = true;
                        f.column = 1;
                        f.step = 0;
                        f.style = -1;
                        if (f.pic == Pic::Zeros) f.pic = Pic::Digits;
                    }
            return;
        }
        lay_out_page();
        if (sw_.wrap_line_limit && wraps && rng_.chance(50)) line_limit();
    }

private:
    // The column where a line's last field can end: relative fields placed
    // after the one before, a group repeated across the line after them.
    static int line_end(const Line& l, bool with_wrapped_text) {
        int end = 0, last = 0;
        for (size_t k = 0; k < l.fields.size(); ++k) {
            const Field& f = l.fields[k];
            last = field_end(f, f.relative ? last + f.column : f.column);
            const bool text = !f.sources.empty() && (f.sources[0].var == Var::TX || f.sources[0].var == Var::TD) &&
                              f.kind == Kind::Source;
            if (with_wrapped_text || !text) end = std::max(end, last);
        }
        if (l.across > 0 && !l.across_fields.empty()) {
            const Field& first = l.across_fields.front();
            const int start = first.relative ? last + first.column : first.column;
            end = std::max(end, start + l.across * l.across_step);
        }
        return end;
    }

    // LINE LIMIT for a report with WRAP lines: past every line's end and
    // the WRAP columns; the wrapped texts as written within it too, or (a
    // form of its own) reaching past it.
    void line_limit() {
        int fixed = 0, whole = 0;
        for (const Group& g : r_.groups)
            for (const Line& l : g.lines) {
                fixed = std::max({fixed, line_end(l, false), g.wrap_after});
                whole = std::max(whole, line_end(l, true));
            }
        const bool past = sw_.wrap_past_line_limit && fixed + 3 < whole && rng_.chance(60);
        r_.line_limit = (past ? fixed : whole) + rng_.between(1, 3);
        r_.wrap_past_limit = past;
    }

    Rng& rng_;
    const Switches& sw_;
    Report& r_;
    std::string prefix_;
    bool shared_;
    Program& p_;

    // Named DETAIL fields repeated by OCCURS, which footings may SUM: a
    // total per occurrence.
    struct Item {
        int group;
        std::string name;
        int occurs;
        SourceRef source;  // W-A, W-B (every occurrence) or W-T(R-V)
    };
    std::vector<Item> items_;

    // A STYLE on the last field of a finished line, when the program has a
    // printer file and the field prints plainly at one place.
    void style_last(Line& line) {
        if (!p_.styled || r_.edi || line.fields.empty() || !rng_.chance(35)) return;
        Field& f = line.fields.back();
        if (f.occurs > 1 || !f.columns.empty() || f.present || f.indicate || f.when || line.occurs > 1) return;
        if (!sw_.style_after_absent_repeat)
            for (const Field& e : line.fields)
                if (e.occurs > 1 && (e.present || e.indicate)) return;
        f.style = rng_.below(2);
    }

    std::string literal(int length) {
        static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
        std::string text;
        for (int i = 0; i < length; ++i) text += letters[rng_.below(26)];
        return text;
    }

    // The column a new field starts after `end` (the last column used), as
    // COLUMN n or, when the previous field prints unconditionally, as
    // COLUMN PLUS n.
    void place(Field& f, const Line& line, int end, int gap) {
        const bool after_plain = !line.fields.empty() && !line.fields.back().present &&
                                 !line.fields.back().indicate;
        if (after_plain && rng_.chance(40)) {
            f.relative = true;
            f.column = gap;
        } else {
            f.column = end + gap;
        }
    }

    static int field_end(const Field& f, int start) {
        if (!f.columns.empty()) return f.columns.back() + f.width - 1;
        if (f.occurs == 1) return start + f.width - 1;
        if (f.step) return start + (f.occurs - 1) * f.step + f.width - 1;
        // Relative occurrences without STEP: each COLUMN PLUS n after the last.
        return start + (f.occurs - 1) * (f.column + f.width - 1) + f.width - 1;
    }

    Field value_field(int length) {
        Field f;
        f.kind = Kind::Value;
        f.pic = Pic::Alnum;
        f.value = literal(length);
        f.width = length;
        return f;
    }

    Field source_field(SourceRef ref) {
        Field f;
        f.kind = Kind::Source;
        f.sources = {ref};
        const bool control = ref.form == SourceRef::Item &&
                             (ref.var == Var::C1 || ref.var == Var::C2 || ref.var == Var::C3);
        if (control) {
            f.pic = Pic::Alnum;
            f.width = 1;
        } else if (ref.form == SourceRef::Item && (ref.var == Var::F || ref.var == Var::K)) {
            f.pic = Pic::Digits;
            f.width = 1;
        } else {
            const bool table = ref.form != SourceRef::Item;
            f.pic = rng_.chance(50) ? Pic::Zeros : Pic::Digits;
            f.width = (table ? 2 : 3) + rng_.below(2);
        }
        f.expression = sw_.expression_sources && f.pic != Pic::Alnum && rng_.chance(15);
        return f;
    }

    SourceRef detail_ref(bool k_allowed = true) {
        SourceRef ref;
        const int pick = rng_.below(10);
        if (sw_.table_subscripts && pick >= 8) {
            ref.form = pick == 8 || !k_allowed ? SourceRef::TableLiteral : SourceRef::TableByK;
            ref.subscript = rng_.between(1, 4);
            return ref;
        }
        std::vector<Var> vars = {Var::A, Var::B, Var::F};
        for (int level = 1; level <= r_.controls; ++level) vars.push_back(control_var(level));
        ref.var = vars[rng_.below(static_cast<int>(vars.size()))];
        return ref;
    }

    Line new_line(int spacing) {
        Line line;
        line.relative = true;
        line.number = spacing;
        return line;
    }

    void add_heading(GroupType type, int level) {
        Group g;
        g.type = type;
        g.level = level;
        const int lines = type == GroupType::PageHeading ? rng_.between(1, 2) : 1;
        for (int i = 0; i < lines; ++i) {
            Line line = new_line(rng_.between(1, 2));
            int end = 0;
            Field label = value_field(rng_.between(2, 6));
            label.column = rng_.between(1, 4);
            end = field_end(label, label.column);
            line.fields.push_back(label);
            if (type == GroupType::ControlHeading && level > 0 && rng_.chance(70)) {
                SourceRef ref;
                ref.var = control_var(level);
                Field f = source_field(ref);
                place(f, line, end, rng_.between(1, 3));
                line.fields.push_back(f);
            }
            style_last(line);
            g.lines.push_back(line);
        }
        r_.groups.push_back(g);
    }

    void add_detail(int index) {
        Group g;
        g.type = GroupType::Detail;
        g.name = prefix_ + "-D" + std::to_string(index + 1);
        if (sw_.wrap && rng_.chance(16)) {
            wrap_detail(g);
            r_.groups.push_back(g);
            return;
        }
        // The whole group repeated by a group entry's OCCURS: its fields
        // print the program's items or the table through the group's
        // counter (and the line's), one operand each.
        if (sw_.group_occurs && rng_.chance(10)) g.occurs = rng_.between(2, 3);
        const bool grouped = g.occurs > 1;
        const int lines = rng_.chance(25) ? 2 : 1;
        for (int i = 0; i < lines; ++i) {
            Line line = new_line(rng_.between(1, 2));
            if (i > 0 && sw_.present_when && rng_.chance(30)) line.present = Cond{rng_.between(0, 2)};
            // Not in a group repeated by its own OCCURS VARYING: the table
            // operand there is subscripted by the group's counter, which
            // the places of a list would take for theirs under ALLOW
            // AUTOMATIC VARYING (error 319).
            if (sw_.line_lists && !grouped && rng_.chance(12)) {
                // LINES PLUS a PLUS b ...: the line printed at each number.
                line.occurs = rng_.between(2, 3);
                for (int n = 0; n < line.occurs; ++n) line.list.push_back(rng_.between(1, 2));
                line.number = 2;
            }
            if (sw_.repeated_lines && line.list.empty() && rng_.chance(20)) {
                line.occurs = rng_.between(2, 3);
                line.varying = rng_.chance(60);
                line.varying = line.varying || grouped;
                line.auto_varied = !line.varying && sw_.auto_varying;
            }
            int end = 0;
            const int count = rng_.between(1, 5);
            for (int n = 0; n < count && end < 90; ++n) {
                Field f;
                const int pick = rng_.below(10);
                if (pick < 2) {
                    f = value_field(rng_.between(1, 4));
                } else if (pick == 2 && sw_.functions && rng_.chance(40)) {
                    f = function_field();
                } else {
                    f = source_field(detail_ref(line.occurs == 1 || line.auto_varied));
                }
                const bool after_condition = std::any_of(line.fields.begin(), line.fields.end(), [](const Field& e) {
                    return e.present || e.indicate;
                });
                if (grouped && f.kind == Kind::Source && rng_.chance(50)) {
                    f.sources = {SourceRef{line.varying ? SourceRef::TableGroupLine : SourceRef::TableGroup}};
                    f.pic = Pic::Digits;
                    f.width = line.varying ? 1 : 2;
                } else if (!line.list.empty() || f.kind == Kind::Function || grouped) {
                    ;  // one operand per field: a list would be dealt over the numbers
                }
                else if (sw_.repeated_fields && (sw_.repeat_after_condition || !after_condition) && rng_.chance(20))
                    repeat(f, line);
                else if (line.occurs > 1)
                    in_repeated_line(f, line);
                if (sw_.presence_alternatives && f.occurs == 1 && f.kind == Kind::Source &&
                    f.sources[0].form == SourceRef::Item && f.pic != Pic::Alnum && rng_.chance(15)) {
                    f.when = Cond{rng_.between(0, 2)};
                    SourceRef other;
                    other.var = f.sources[0].var == Var::A ? Var::B : Var::A;
                    f.alternative = other;
                    f.width = std::max(f.width, 3);
                }
                if (sw_.group_indicate && n == 0 && !f.when && line.list.empty() && !grouped && rng_.chance(30))
                    f.indicate = true;
                else if (sw_.present_when && !f.when && rng_.chance(15)) f.present = Cond{rng_.between(0, 2)};
                // In an EDI line an occurrence other than the first of a
                // VARYING field may be left out by its counter.
                if (r_.edi && sw_.present_when && f.varying && f.sources[0].form == SourceRef::TableVarying &&
                    !f.present && !f.indicate && !f.when && rng_.chance(50))
                    f.absent_occurrence = rng_.between(2, f.occurs);
                if (n == 0) f.column = rng_.between(1, 3);
                else place(f, line, end, rng_.between(1, 3));
                if (sw_.column_lists && line.list.empty() && !grouped && f.occurs == 1 && !f.relative && !f.when &&
                    f.kind == Kind::Source &&
                    f.sources[0].form == SourceRef::Item && rng_.chance(10)) {
                    // COLUMN c1 c2 c3 SOURCE s1 s2 s3: one occurrence per column.
                    const int count = rng_.between(2, 3);
                    f.columns = {f.column};
                    for (int c = 1; c < count; ++c) f.columns.push_back(f.columns.back() + f.width + rng_.between(0, 3));
                    for (int c = 1; c < count * line.occurs; ++c) f.sources.push_back(detail_ref_like(f));
                    f.occurs = count;
                    if (!sw_.indicate_list_on_repeated_line && line.occurs > 1) f.indicate = false;
                } else if (sw_.column_lists && f.occurs == 1 && !f.relative && !f.when && f.kind == Kind::Source &&
                           line.occurs == 1 &&
                           (f.sources[0].form == SourceRef::TableLiteral || f.sources[0].form == SourceRef::TableByK) &&
                           rng_.chance(15)) {
                    // COLUMN c1 c2 c3 SOURCE W-T(s): one operand at every
                    // place, its subscript stepped from place to place under
                    // ALLOW AUTOMATIC VARYING (W-T holds room for it).
                    const int count = rng_.between(2, 3);
                    f.columns = {f.column};
                    for (int c = 1; c < count; ++c) f.columns.push_back(f.columns.back() + f.width + rng_.between(0, 3));
                    f.occurs = count;
                    if (f.sources[0].form == SourceRef::TableLiteral)
                        f.sources[0].subscript = std::min(f.sources[0].subscript, 5 - count);
                }
                if (f.relative && f.occurs > 1 && f.step && f.present) {
                    if (!sw_.relative_repeat_present) {
                        f.relative = false;
                        f.column += end;
                    } else {
                        // Each occurrence of a conditional repeated field
                        // holds the blank columns before it: its STEP
                        // spans them (306 otherwise).
                        f.step = std::max(f.step, f.width + f.column - 1);
                    }
                }
                // Occurrences from an absolute column need a STEP.
                if (f.occurs > 1 && !f.relative && !f.step) f.step = f.width + rng_.between(0, 2);
                const int start = f.relative ? end + f.column : f.column;
                end = field_end(f, start);
                // An entry printed at several places has no name.
                if (shared_ && n == 0 && f.occurs == 1) f.name = "AMT";
                line.fields.push_back(f);
            }
            if (sw_.item_sums && !r_.edi && line.occurs == 1 && line.list.empty() && !line.present && !grouped &&
                end < 80 && rng_.chance(25))
                end = summed_item(line, end, static_cast<int>(r_.groups.size()));
            const bool conditional = std::any_of(line.fields.begin(), line.fields.end(),
                                                 [](const Field& e) { return e.present || e.indicate; });
            if (sw_.across_occurs && line.occurs == 1 && end < 80 && (sw_.repeat_after_condition || !conditional) &&
                rng_.chance(10)) {
                across(line, end);
                // A double-byte or styled field of the group left out in
                // one of its occurrences: its codes and shift bytes print
                // in the others only, each occurrence at its STEP.
                if (sw_.across_absent_mark && rng_.chance(40))
                    for (Field& f : line.across_fields)
                        if ((f.dbcs || f.style >= 0) && !f.present && !f.indicate) {
                            f.absent_across = rng_.between(1, line.across);
                            break;
                        }
            } else {
                style_last(line);
            }
            g.lines.push_back(line);
        }
        r_.groups.push_back(g);
    }

    // A named field repeated by OCCURS at the end of a DETAIL line, one
    // operand for every occurrence (W-A or W-B), or W-T(R-V) VARYING R-V:
    // footings may total it occurrence by occurrence.
    int summed_item(Line& line, int end, int group) {
        Field f;
        f.kind = Kind::Source;
        f.name = prefix_ + "-R" + std::to_string(items_.size() + 1);
        f.column = end + rng_.between(1, 3);
        if (sw_.varying && rng_.chance(50)) {
            f.sources = {SourceRef{SourceRef::TableVarying, Var::A, 1}};
            f.varying = true;
            f.pic = Pic::Digits;
            f.width = 2;
            f.occurs = rng_.between(2, 4);
        } else {
            SourceRef ref;
            ref.var = rng_.chance(50) ? Var::A : Var::B;
            f.sources = {ref};
            f.pic = rng_.chance(50) ? Pic::Zeros : Pic::Digits;
            f.width = 3;
            f.occurs = rng_.between(2, 3);
        }
        f.step = f.width + rng_.between(0, 2);
        items_.push_back(Item{group, f.name, f.occurs, f.sources[0]});
        line.fields.push_back(f);
        return field_end(f, f.column);
    }

    // A SUM field repeated by OCCURS with STEP in a footing of `level`: a
    // list of operands dealt over its places, an element of W-T per place,
    // a repeated DETAIL field or a repeated counter of a lower footing.
    // Each place is a counter of its own in Report::sums, from f.sum on.
    // False when no form can be drawn.
    bool repeated_sum(Field& f, int group_index, int level) {
        std::vector<int> forms;
        if (sw_.sum_lists) forms.push_back(0);
        if (sw_.table_sums) forms.push_back(1);
        // The rarer forms (they need a repeated DETAIL field or counter
        // drawn before) weigh more.
        if (sw_.item_sums && !items_.empty()) forms.insert(forms.end(), 3, 2);
        // First places of named repeated counters of lower footings (rolled
        // forward) or of this footing (cross-footed), which sum no counter
        // of this footing themselves.
        std::vector<int> rolled;
        for (size_t i = 0; i < r_.sums.size(); ++i) {
            const Sum& s = r_.sums[i];
            if (s.places <= 1 || s.name.empty() || s.reset_level >= 0) continue;
            const bool own = s.group == group_index;
            if (!own && r_.groups[static_cast<size_t>(s.group)].level <= level) continue;
            const bool crossing = std::any_of(s.operands.begin(), s.operands.end(), [&](const Operand& o) {
                return o.counter >= 0 && r_.sums[static_cast<size_t>(o.counter)].group == group_index;
            });
            if (own && (!sw_.cross_footing || crossing)) continue;
            rolled.push_back(static_cast<int>(i));
        }
        if (sw_.repeated_rolling && !rolled.empty()) forms.insert(forms.end(), 3, 3);
        if (forms.empty()) return false;
        const int form = forms[static_cast<size_t>(rng_.below(static_cast<int>(forms.size())))];
        const int first = static_cast<int>(r_.sums.size());
        std::vector<Sum> places;
        Sum base;
        base.group = group_index;
        if (sw_.reset_on && level > (r_.final ? 0 : 1) && rng_.chance(15))
            base.reset_level = rng_.between(r_.final ? 0 : 1, level - 1);
        const std::vector<int> details = detail_groups();
        auto draw_upon = [&] {
            if (details.size() > 1 || rng_.chance(10))
                for (int d : details)
                    if (base.upon.empty() || rng_.chance(50)) base.upon.push_back(d);
        };
        bool named = true;
        if (form == 0) {
            // SUM a b c [d e f] OCCURS n: place i sums elements i, i + n.
            const int n = rng_.between(2, 3), each = rng_.between(1, 2);
            draw_upon();
            places.assign(static_cast<size_t>(n), base);
            for (int j = 0; j < each; ++j)
                for (int i = 0; i < n; ++i) {
                    const Var v = rng_.chance(50) ? Var::A : Var::B;
                    places[static_cast<size_t>(i)].operands.push_back(Operand{v, -1, -1});
                    f.sum_text += (f.sum_text.empty() ? "" : " ") + var_name(v);
                }
            named = false;  // an entry printed at several places has no name
        } else if (form == 1) {
            // W-T(R-X) VARYING R-X, W-T(W-K) or W-T(lit): the subscript steps
            // with the place under ALLOW AUTOMATIC VARYING (the table holds
            // room for it), else stays as written.
            const int n = rng_.between(2, 4);
            const bool stepping = auto_varying(r_);
            const int pick = rng_.below(3);
            const int lit = rng_.between(1, stepping ? 5 - n : 4);
            draw_upon();
            places.assign(static_cast<size_t>(n), base);
            for (int i = 0; i < n; ++i) {
                Operand o;
                o.table = pick == 0 ? i : (pick == 1 ? 0 : lit - 1) + (stepping ? i : 0);
                o.var = pick == 1 ? std::optional<Var>(Var::K) : std::nullopt;  // W-K: table index from p.k
                places[static_cast<size_t>(i)].operands.push_back(o);
            }
            f.sum_text = pick == 0 ? "W-T(R-X)" : pick == 1 ? "W-T(W-K)" : "W-T(" + std::to_string(lit) + ")";
            f.sum_varying = pick == 0;
        } else if (form == 2) {
            const Item& item = items_[static_cast<size_t>(rng_.below(static_cast<int>(items_.size())))];
            base.upon = {item.group};
            base.implicit_upon = true;
            places.assign(static_cast<size_t>(item.occurs), base);
            for (int i = 0; i < item.occurs; ++i) {
                Operand o;
                if (item.source.form == SourceRef::TableVarying) o.table = i;
                else o.var = item.source.var;
                places[static_cast<size_t>(i)].operands.push_back(o);
            }
            f.sum_text = item.name;
        } else {
            const int from = rolled[static_cast<size_t>(rng_.below(static_cast<int>(rolled.size())))];
            const int n = r_.sums[static_cast<size_t>(from)].places;
            places.assign(static_cast<size_t>(n), base);
            for (int i = 0; i < n; ++i) places[static_cast<size_t>(i)].operands.push_back(Operand{std::nullopt, from + i, -1});
            f.sum_text = r_.sums[static_cast<size_t>(from)].name;
        }
        for (Sum& s : places) s.places = static_cast<int>(places.size());
        places[0].name = named ? prefix_ + "-S" + std::to_string(first + 1) : "";
        for (const Sum& s : places) r_.sums.push_back(s);
        f.kind = Kind::Sum;
        f.sum = first;
        f.name = places[0].name;
        f.pic = Pic::Zeros;
        f.width = 6;
        f.occurs = static_cast<int>(places.size());
        f.step = f.width + rng_.between(1, 2);
        return true;
    }

    // A footing line repeated by OCCURS VARYING R-L, totalling W-T(R-L), or
    // W-T2(R-L, R-X) in a field repeated by OCCURS VARYING R-X: a counter
    // for each occurrence of the line (and of the field).
    void table_sum_line(Group& g, int group_index) {
        Line line = new_line(1);
        line.occurs = rng_.between(2, 3);
        line.varying = true;
        Field label = value_field(rng_.between(1, 3));
        label.column = rng_.between(1, 3);
        line.fields.push_back(label);
        Field f;
        const bool two = rng_.chance(50);
        const int places = two ? rng_.between(2, 3) : 1;
        Sum base;
        base.group = group_index;
        const std::vector<int> details = detail_groups();
        if (details.size() > 1 || rng_.chance(10))
            for (int d : details)
                if (base.upon.empty() || rng_.chance(50)) base.upon.push_back(d);
        const int first = static_cast<int>(r_.sums.size());
        for (int o = 0; o < line.occurs; ++o)
            for (int i = 0; i < places; ++i) {
                Sum s = base;
                s.places = line.occurs * places;
                Operand op;
                if (two) op.table2 = o * 3 + i;
                else op.table = o;
                s.operands.push_back(op);
                r_.sums.push_back(s);
            }
        f.kind = Kind::Sum;
        f.sum = first;
        f.sum_text = two ? "W-T2(R-L, R-X)" : "W-T(R-L)";
        f.sum_varying = two;
        f.pic = Pic::Zeros;
        f.width = 6;
        f.occurs = places;
        f.step = two ? f.width + rng_.between(1, 2) : 0;
        f.column = field_end(label, label.column) + rng_.between(1, 3);
        line.fields.push_back(f);
        g.lines.push_back(line);
    }

    // FUNCTION GCAT (a, b, ...): one to three program items and text
    // literals; the field a little wider or narrower than their texts.
    Field function_field() {
        Field f;
        f.kind = Kind::Function;
        f.pic = Pic::Alnum;
        int length = 0;
        for (int n = rng_.between(1, 3); n > 0; --n) {
            Argument a;
            const int pick = rng_.below(10);
            if (sw_.function_literals && pick < 3) {
                a.literal = literal(rng_.between(1, 5));
                length += static_cast<int>(a.literal.size());
            } else if (pick < 6 && r_.controls > 0) {
                a.var = control_var(rng_.between(1, r_.controls));
                length += 1;
            } else {
                a.var = rng_.chance(50) ? Var::A : Var::B;
                length += 3;
            }
            f.arguments.push_back(a);
        }
        f.width = std::max(1, length + rng_.between(-2, 2));
        return f;
    }

    // A group entry repeated across the line after its fields: a table
    // element by its counter at an absolute column, perhaps repeated again
    // inside (two counters), and a literal after it.
    void across(Line& line, int end) {
        line.across = rng_.between(2, 3);
        if (sw_.across_values && sw_.across_double_byte && rng_.chance(25)) {
            across_codes_only(line, end);
            return;
        }
        Field first;
        first.kind = Kind::Source;
        first.pic = Pic::Digits;
        first.column = end + rng_.between(1, 3);
        if (sw_.varying && sw_.across_inner && rng_.chance(50)) {
            first.sources = {SourceRef{SourceRef::TableAcrossInner}};
            first.width = 1;
            first.occurs = rng_.between(2, 3);
            first.step = rng_.between(1, 3);
            first.varying = true;
            // Or relative to where the group begins, after a field that
            // always prints or one with PRESENT WHEN (the group then starts
            // where the field before it ends when it is absent): its
            // occurrences take fewer columns than their STEP times OCCURS.
            const Field* last = line.fields.empty() ? nullptr : &line.fields.back();
            const bool after_plain = last != nullptr && !last->indicate &&
                                     (!last->present || (sw_.across_after_condition && last->occurs == 1 &&
                                                         last->columns.empty() && last->style < 0));
            if (after_plain && rng_.chance(50)) {
                first.relative = true;
                first.column = rng_.between(1, 2);
            }
        } else {
            first.sources = {SourceRef{SourceRef::TableAcross}};
            first.width = 2;
        }
        line.across_fields.push_back(first);
        // The group begins where the line's fields end: a relative first
        // field's gap is part of each occurrence.
        const int first_start = first.relative ? end + first.column : first.column;
        int width = field_end(first, first_start) - first_start + 1 + (first.relative ? first.column - 1 : 0);
        if (rng_.chance(60)) {
            Field mark = sw_.across_values ? value_field(rng_.between(1, 2)) : source_field(SourceRef{});
            mark.relative = true;
            mark.column = 1;
            if (sw_.across_values && sw_.across_double_byte && rng_.chance(50)) {
                // N(k) VALUE N"...", or a styled literal, each occurrence
                // between codes of its own; perhaps repeated with a STEP.
                if (!p_.styled || rng_.chance(60)) {
                    mark.dbcs = true;
                    mark.value.clear();
                    for (int c = 0; c < mark.width; ++c) mark.value += std::string(2, "abcdefghij"[rng_.below(10)]);
                }
                if (p_.styled && rng_.chance(50)) mark.style = rng_.below(2);
                if (sw_.across_inner && rng_.chance(50)) {
                    mark.occurs = rng_.between(2, 3);
                    mark.step = mark.width + rng_.between(0, 2);
                }
            }
            line.across_fields.push_back(mark);
            width += 1 + field_end(mark, 1);
        }
        line.across_step = width + rng_.between(0, 2);
    }

    // A double-byte or styled VALUE field that marks its own occurrence,
    // perhaps repeated with STEP, as the only field of the group: nothing
    // but the field's own item and codes gives the group its place.
    void across_codes_only(Line& line, int end) {
        Field mark = value_field(rng_.between(1, 2));
        if (!p_.styled || rng_.chance(60)) {
            mark.dbcs = true;
            mark.value.clear();
            for (int c = 0; c < mark.width; ++c) mark.value += std::string(2, "abcdefghij"[rng_.below(10)]);
        }
        if (p_.styled && (!mark.dbcs || rng_.chance(50))) mark.style = rng_.below(2);
        if (sw_.across_inner && rng_.chance(70)) {
            mark.occurs = rng_.between(2, 3);
            mark.step = mark.width + rng_.between(0, 2);
        }
        const bool after_plain = !line.fields.empty() && !line.fields.back().present && !line.fields.back().indicate;
        if (after_plain && rng_.chance(50)) {
            mark.relative = true;
            mark.column = rng_.between(1, 2);
            // ybrw refuses (306) a repeated double-byte or styled field
            // whose relative column leaves a gap wider than its STEP leaves
            // between occurrences: the item around its codes counts the gap
            // in its size (a known gap).
            if (mark.occurs > 1 && mark.step < mark.width + mark.column - 1) mark.column = 1;
        } else {
            mark.column = end + rng_.between(1, 3);
        }
        line.across_fields.push_back(mark);
        const int start = mark.relative ? end + mark.column : mark.column;
        const int width = field_end(mark, start) - start + 1 + (mark.relative ? mark.column - 1 : 0);
        line.across_step = width + rng_.between(0, 2);
    }

    // A DETAIL group of one line that wraps: a label, perhaps an amount,
    // then the text W-TX, cut after a word at the WRAP column and going on
    // from the TO column. Its first word always fits on the first line.
    // The label may be double-byte and the text W-TD, its double-byte
    // form; any of the fields may have a STYLE.
    void wrap_detail(Group& g) {
        Line line = new_line(rng_.between(1, 2));
        Field label = value_field(rng_.between(2, 4));
        if (sw_.wrap_double_byte && rng_.chance(35)) {
            // N(k) VALUE N"...": k characters of two bytes, k columns.
            label.dbcs = true;
            label.width = rng_.between(1, 2);
            label.value.clear();
            for (int c = 0; c < label.width; ++c) label.value += std::string(2, "abcdefghij"[rng_.below(10)]);
        }
        label.column = rng_.between(1, 3);
        int end = field_end(label, label.column);
        line.fields.push_back(label);
        if (rng_.chance(50)) {
            SourceRef ref;
            ref.var = rng_.chance(50) ? Var::A : Var::B;
            Field f = source_field(ref);
            place(f, line, end, rng_.between(1, 2));
            end = field_end(f, f.relative ? end + f.column : f.column);
            line.fields.push_back(f);
        }
        SourceRef ref;
        ref.var = Var::TX;
        Field text;
        text.kind = Kind::Source;
        text.pic = Pic::Alnum;
        text.width = p_.text_width;
        if (sw_.wrap_double_byte && rng_.chance(35)) {
            ref.var = Var::TD;
            text.dbcs = true;
            p_.double_byte_text = true;
        }
        text.sources = {ref};
        place(text, line, end, rng_.between(1, 2));
        const int start = text.relative ? end + text.column : text.column;
        g.wrap_to = rng_.between(1, 8);
        // Without long wraps, a continuation line holds 20 columns or more:
        // four parts at most.
        // Every word (six letters at most) fits on a continuation line.
        g.wrap_after = rng_.between(sw_.long_wraps ? std::max(start + 8, g.wrap_to + 5)
                                                   : std::max(start + 8, g.wrap_to + 19), 45);
        line.fields.push_back(text);
        if (p_.styled && sw_.wrap_styles && rng_.chance(60))
            line.fields[rng_.below(static_cast<int>(line.fields.size()))].style = rng_.below(2);
        g.lines.push_back(line);
    }

    // Makes a field repeat: with STEP from an absolute or relative column, or
    // relative without STEP; its operands a list, the one value, or the table
    // through a VARYING counter.
    void repeat(Field& f, const Line& line) {
        f.occurs = rng_.between(2, 3);
        f.step = rng_.chance(70) ? f.width + rng_.between(0, 2) : 0;
        if (f.kind == Kind::Value) return;
        if (sw_.varying && rng_.chance(40)) {
            f.varying = true;
            f.sources = {SourceRef{SourceRef::TableVarying, Var::A, 1}};
            f.pic = Pic::Digits;
            f.width = 2;
            if (sw_.two_subscripts && line.occurs > 1 && line.varying && rng_.chance(60)) {
                // Inside two repetitions: W-T2 by both counters or a literal and one.
                SourceRef ref;
                ref.form = SourceRef::Table2;
                const int pick = rng_.below(3);
                ref.first = pick == 1 ? rng_.between(1, 3) : 0;
                ref.second = pick == 2 ? rng_.between(1, 3) : 0;
                f.sources = {ref};
                f.occurs = std::min(f.occurs, 3);
                f.width = 1;
            }
            if (f.step) f.step = std::max(f.step, f.width);
            return;
        }
        if (line.occurs > 1) in_repeated_line(f, line);
        if (f.step) f.step = std::max(f.step, f.width);
        const SourceRef first = f.sources[0];
        f.sources.clear();
        // On a repeated line the list is dealt over every place: line
        // occurrences times field occurrences.
        for (int i = 0; i < f.occurs * line.occurs; ++i) {
            SourceRef ref = first;
            if (ref.form == SourceRef::TableLiteral) ref.subscript = rng_.between(1, 4);
            if (ref.form == SourceRef::TableByK) ref.form = SourceRef::TableLiteral;
            f.sources.push_back(ref);
        }
    }

    // A field of a repeated line: a table element by the line's counter, or
    // by W-K when the report varies it.
    void in_repeated_line(Field& f, const Line& line) {
        if (f.kind != Kind::Source || rng_.chance(40)) return;
        SourceRef& ref = f.sources[0];
        if (line.varying) {
            ref.form = SourceRef::TableLineVarying;
        } else if (line.auto_varied) {
            ref.form = SourceRef::TableByK;
        } else {
            return;
        }
        f.pic = Pic::Digits;
        f.width = 2;
        for (SourceRef& other : f.sources) other = ref;
    }

    // Another operand for a column list, of the same kind as the field's.
    SourceRef detail_ref_like(const Field& f) {
        SourceRef ref = f.sources[0];
        const bool control = ref.var == Var::C1 || ref.var == Var::C2 || ref.var == Var::C3;
        if (control) {
            ref.var = control_var(rng_.between(1, std::max(1, r_.controls)));
        } else if (ref.var == Var::A || ref.var == Var::B) {
            ref.var = rng_.chance(50) ? Var::A : Var::B;
        }
        return ref;
    }

    void add_footing(int level) {
        Group g;
        g.type = GroupType::ControlFooting;
        g.level = level;
        const int group_index = static_cast<int>(r_.groups.size());
        if (sw_.declaratives && rng_.chance(15)) {
            g.use_before = true;
            g.name = prefix_ + "-F" + std::to_string(level);
            g.suppress = sw_.suppress && rng_.chance(50);
        }
        if (sw_.next_page && level > 0 && r_.final && rng_.chance(15)) g.next_page = true;
        else if (sw_.line_next_page && rng_.chance(10)) g.line_next_page = true;
        const int lines = rng_.chance(25) ? 2 : 1;
        for (int i = 0; i < lines; ++i) {
            Line line = new_line(rng_.between(1, 2));
            Field label = value_field(rng_.between(2, 5));
            label.column = rng_.between(1, 3);
            int end = field_end(label, label.column);
            line.fields.push_back(label);
            if (sw_.control_sources && level > 0 && rng_.chance(40)) {
                SourceRef ref;
                ref.var = control_var(level);
                Field f = source_field(ref);
                place(f, line, end, rng_.between(1, 2));
                end = f.relative ? end + f.column : f.column;
                line.fields.push_back(f);
            }
            const int sums = rng_.between(1, 3);
            std::vector<int> here;  // counters of this line, for cross-footing
            for (int n = 0; n < sums; ++n) {
                Field repeated;
                if (!r_.edi && rng_.chance(15) && repeated_sum(repeated, group_index, level)) {
                    // At an absolute column: the places of a relative
                    // column with STEP do not keep the first one's PLUS.
                    repeated.column = end + rng_.between(1, 3);
                    end = field_end(repeated, repeated.column);
                    line.fields.push_back(repeated);
                    continue;
                }
                Sum sum;
                sum.group = group_index;
                const int pick = rng_.below(10);
                std::vector<int> lower = lower_counters(level);
                std::vector<int> crossed;
                for (int c : here)
                    if (r_.sums[c].reset_level < 0 && r_.sums[c].places == 1) crossed.push_back(c);
                if (sw_.cross_footing && pick == 0 && !crossed.empty()) {
                    for (int c : crossed) sum.operands.push_back(Operand{std::nullopt, c, -1});
                } else if (sw_.rolling_sums && pick <= 2 && !lower.empty()) {
                    sum.operands.push_back(Operand{std::nullopt, lower[rng_.below(static_cast<int>(lower.size()))], -1});
                } else {
                    sum.operands.push_back(Operand{rng_.chance(50) ? Var::A : Var::B, -1, -1});
                    if (rng_.chance(25)) sum.operands.push_back(Operand{rng_.chance(50) ? Var::A : Var::B, -1, -1});
                    const std::vector<int> details = detail_groups();
                    if (details.size() > 1 || rng_.chance(10))
                        for (int d : details)
                            if (sum.upon.empty() || rng_.chance(50)) sum.upon.push_back(d);
                }
                if (sw_.reset_on && level > (r_.final ? 0 : 1) && rng_.chance(20))
                    sum.reset_level = rng_.between(r_.final ? 0 : 1, level - 1);
                const int counter = static_cast<int>(r_.sums.size());
                sum.name = prefix_ + "-S" + std::to_string(counter + 1);
                r_.sums.push_back(sum);
                here.push_back(counter);
                Field f;
                f.kind = Kind::Sum;
                f.sum = counter;
                f.name = sum.name;
                f.pic = Pic::Zeros;
                f.width = 6;
                place(f, line, end, rng_.between(1, 3));
                end = field_end(f, f.relative ? end + f.column : f.column);
                line.fields.push_back(f);
            }
            style_last(line);
            g.lines.push_back(line);
        }
        if (sw_.table_sums && !r_.edi && rng_.chance(10)) table_sum_line(g, group_index);
        r_.groups.push_back(g);
    }

    std::vector<int> detail_groups() const {
        std::vector<int> details;
        for (size_t i = 0; i < r_.groups.size(); ++i)
            if (r_.groups[i].type == GroupType::Detail) details.push_back(static_cast<int>(i));
        return details;
    }

    // Counters of footings of lower levels (drawn before this one). A
    // counter reset on another level than its footing's cannot be summed.
    // Counters of footings below `level`; those of the footing being drawn
    // (its group not in the report yet) are of its own level.
    std::vector<int> lower_counters(int level) const {
        std::vector<int> counters;
        for (size_t i = 0; i < r_.sums.size(); ++i)
            if (r_.sums[i].group < static_cast<int>(r_.groups.size()) &&
                r_.groups[static_cast<size_t>(r_.sums[i].group)].level > level && r_.sums[i].reset_level < 0 &&
                r_.sums[i].places == 1)
                counters.push_back(static_cast<int>(i));
        return counters;
    }

    static int group_depth(const Group& g) {
        int depth = 0;
        for (const Line& line : g.lines) depth += line.number * line.occurs * g.occurs;
        // A wrapped line takes a line for each part of its text.
        if (g.wrap_after) depth += 12;
        return depth;
    }

    // Headings at the top by absolute LINE numbers, footings below a body
    // area long enough for every group the rows can print.
    void lay_out_page() {
        int line = 1;
        for (GroupType type : {GroupType::ReportHeading, GroupType::PageHeading})
            for (Group& g : r_.groups)
                if (g.type == type)
                    for (Line& l : g.lines) {
                        l.relative = false;
                        l.number = line;
                        line += l.number == line ? rng_.between(1, 2) : 1;
                        if (type == GroupType::PageHeading && sw_.line_lists && rng_.chance(15)) {
                            // LINES n1 n2: the heading line printed at both.
                            l.list = {l.number, line};
                            l.occurs = 2;
                            line += rng_.between(1, 2);
                        }
                    }
        r_.heading = 1;
        r_.first_detail = line + 1;
        int body = 0;
        for (const Group& g : r_.groups)
            if (is_body(g.type)) body += group_depth(g);
        // Every row can print every body group, and the last ones once more.
        body = body * (kMostRows + 1) + 2;
        r_.last_detail = r_.first_detail + body;
        r_.footing = r_.last_detail + 1;
        line = r_.footing + 1;
        for (Group& g : r_.groups)
            if (g.type == GroupType::PageFooting)
                for (Line& l : g.lines) {
                    l.relative = false;
                    l.number = line++;
                }
        int end = line;
        for (const Group& g : r_.groups)
            if (g.type == GroupType::ReportFooting) end += group_depth(g);
        r_.page_limit = end + 2;
    }

public:
    static constexpr int kMostRows = 8;
};

}  // namespace

namespace {

// Where cobc's own report writer departs from the standard, seen on
// generated programs (it compiles them and prints otherwise): it resets a
// counter with RESET ON at its own footing; it cross-foots nothing (a counter
// summing counters of its own footing prints 0); it prints an entry with
// PRESENT WHEN as if the condition never held; it presents GROUP INDICATE
// items after a break of another level differently; it leaves out CONTROL
// HEADING FINAL and presents the headings of a break minor first; a counter
// UPON one of two DETAIL groups also adds at the other's GENERATE; it takes
// the NEXT GROUP of a footing below the highest level of a break; it presents
// a line with OCCURS or a list of LINE numbers once; a VALUE field repeated with a STEP wider than the
// field loses characters of its occurrences (X(2) VALUE "VY" OCCURS 3 STEP 3
// at column 7 prints "VY VY V", X(3) STEP 4 prints its three values side by
// side); SUPPRESS PRINTING in a USE BEFORE REPORTING procedure leaves the
// group printed; a SUM field with OCCURS totals every operand (SUM A B C
// OCCURS 3 prints A+B+C three times) or every occurrence of a repeated
// operand in each place; a field of one SOURCE operand with OCCURS n and
// STEP prints n - 1 occurrences. The comparison leaves these programs out; the page of the model
// still checks them.
// Where it prints otherwise than this writer's page advance: a report whose
// first GENERATE names the report gets its report and page headings there
// from cobc's writer, so a first footing with LINE NEXT PAGE prints on page 2
// after a page footing (here the footing begins page 1, as nothing printed);
// it prints the page footing, and page headings, on the page of a report
// heading with NEXT GROUP NEXT PAGE.
std::string departures(const Program& p) {
    // cobc's writer tests its controls through the alphabet and clears its
    // counters with the alphabet's LOW-VALUES.
    if (!p.alphabet.empty()) return "program collating sequence";
    for (const Report& r : p.reports) {
        if (r.heading_page && std::any_of(r.groups.begin(), r.groups.end(), [](const Group& g) {
                return g.type == GroupType::PageHeading || g.type == GroupType::PageFooting;
            }))
            return "report heading on a page of its own";
        if (!p.rows.empty() && generated_group(r, p.rows.front()) < 0 &&
            std::any_of(r.groups.begin(), r.groups.end(), [](const Group& g) { return g.line_next_page; }))
            return "LINE NEXT PAGE on a page not begun";
        for (const Sum& s : r.sums) {
            if (s.reset_level >= 0) return "RESET ON";
            if (s.upon.size() == 1 &&
                std::count_if(r.groups.begin(), r.groups.end(),
                              [](const Group& g) { return g.type == GroupType::Detail; }) > 1)
                return "UPON";
            for (const Operand& o : s.operands)
                if (o.counter >= 0 && r.sums[o.counter].group == s.group) return "cross-footing";
        }
        for (const Group& g : r.groups) {
            if (g.type == GroupType::ControlHeading) return "control headings";
            if (g.next_page) return "NEXT GROUP of a lower footing";
            for (const Line& l : g.lines) {
                if (l.present) return "PRESENT WHEN";
                // cobc's writer places a relative column after a field with
                // STEP past the STEP space of its last occurrence, and drops
                // fields of a relative column with STEP.
                for (size_t i = 0; i < l.fields.size(); ++i)
                    if (l.fields[i].occurs > 1 && l.fields[i].step &&
                        (l.fields[i].relative || (i + 1 < l.fields.size() && l.fields[i + 1].relative)))
                        return "relative columns with STEP";
                if (!l.list.empty()) return "LINE list";
                // cobc's writer moves the places of a COLUMN list on a line
                // with a GROUP INDICATE field (seed 31183 of the long run).
                const auto indicated = [](const Field& f) { return f.indicate; };
                const auto listed = [](const Field& f) { return !f.columns.empty(); };
                if (std::any_of(l.fields.begin(), l.fields.end(), indicated) &&
                    std::any_of(l.fields.begin(), l.fields.end(), listed))
                    return "COLUMN list beside GROUP INDICATE";
                // cobc's writer prints one operand over a COLUMN list at its
                // first place only (the copy to the other places is compiled
                // into a region of size 0; seed 43280 of the long run).
                for (const Field& f : l.fields)
                    if (f.columns.size() > 1 && f.sources.size() == 1) return "one operand over a COLUMN list";
                if (g.suppress) return "SUPPRESS";
                if (l.occurs > 1) return "repeated line";
                for (const Field& f : l.fields) {
                    if (!f.sum_text.empty()) return "repeated SUM";
                    if (f.kind == Kind::Source && f.occurs > 1 && f.columns.empty() && f.sources.size() == 1 &&
                        !f.varying)
                        return "one operand repeated";
                    if (f.present) return "PRESENT WHEN";
                    if (f.indicate && r.controls > 0) return "GROUP INDICATE after a break";
                    if (f.kind == Kind::Value && f.occurs > 1 && f.columns.empty() && f.step > f.width)
                        return "VALUE repeated with a wider STEP";
                }
            }
        }
    }
    return "";
}

}  // namespace

std::string double_byte_text(const Program& p) {
    std::string doubled;
    for (char c : p.text) doubled += std::string(2, c);
    return doubled + std::string(2 * (p.text_width - p.text.size()), ' ');
}

bool auto_varying(const Report& r) {
    for (const Group& g : r.groups)
        for (const Line& l : g.lines)
            if (l.auto_varied) return true;
    return false;
}

int generated_group(const Report& r, const Row& row) {
    std::vector<int> details;
    bool upon = false;
    for (size_t i = 0; i < r.groups.size(); ++i)
        if (r.groups[i].type == GroupType::Detail) details.push_back(static_cast<int>(i));
    bool footing = false;
    for (const Sum& s : r.sums) upon = upon || !s.upon.empty();
    for (const Group& g : r.groups) footing = footing || g.type == GroupType::ControlFooting;
    if (row.detail < 0 && details.size() == 1 && !upon && footing) return -1;
    return details[std::min<size_t>(std::max(row.detail, 0), details.size() - 1)];
}

Program generate(uint64_t seed, const Switches& switches) {
    Rng rng(seed);
    Program p;
    // Two programs in five keep to the clauses cobc's own report writer
    // prints as the standard says, so that they can be compared with it.
    Switches sw = switches;
    if (rng.chance(40)) {
        sw.present_when = sw.group_indicate = sw.reset_on = sw.cross_footing = false;
        sw.presence_alternatives = sw.varying = sw.repeated_fields = sw.control_headings = false;
        sw.two_details = sw.next_page = sw.repeated_lines = sw.column_lists = false;
        sw.line_lists = sw.wrap = sw.styles = sw.suppress = sw.functions = sw.edi = sw.group_occurs = false;
        sw.heading_page = false;
        sw.sum_lists = sw.table_sums = sw.item_sums = sw.repeated_rolling = false;
        sw.collating = false;
        sw.across_double_byte = false;
    }
    p.seed = seed;
    p.id = "GEN" + std::to_string(seed % 100000);
    // The text of WRAP lines: words of two to six letters, one blank
    // between them, and a few trailing blanks in its item.
    while (p.text.size() < 40) {
        static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
        if (!p.text.empty()) p.text += ' ';
        for (int n = rng.between(2, 6); n > 0; --n) p.text += letters[rng.below(26)];
    }
    p.text_width = static_cast<int>(p.text.size()) + rng.between(0, 4);
    if (sw.styles && rng.chance(sw.wrap && sw.wrap_styles ? 35 : 15)) {
        p.styled = true;
        p.printer_file = "000010* GENERATED PRINTER\n";
        int number = 20;
        for (const Style& style : kStyles) {
            auto hex = [](const char* code) {
                std::string text;
                char digits[3];
                for (const char* c = code; *c; ++c) {
                    std::snprintf(digits, sizeof digits, "%02X", static_cast<unsigned char>(*c));
                    text += digits;
                }
                return text;
            };
            char head[8];
            std::snprintf(head, sizeof head, "%06d", number);
            number += 10;
            p.printer_file += std::string(head) + " STYLE " + style.name + " BEGINS X'" + hex(style.begins) +
                              "' ENDS X'" + hex(style.ends) + "'\n";
        }
    }
    const int reports = sw.second_report && rng.chance(20) ? 2 : 1;
    for (int i = 0; i < reports; ++i) {
        Report r;
        r.name = "RPT" + std::to_string(i + 1);
        r.edi = sw.edi && reports == 1 && rng.chance(12);
        Switches own = sw;
        if (r.edi) {
            // Plain fields or fields under PRESENT WHEN: a list or
            // another condition in an EDI line is not drawn.
            own.group_indicate = own.presence_alternatives = own.column_lists = false;
            own.present_when = sw.present_when && sw.edi_conditions;
            r.edi_components = !(sw.edi_elements && rng.chance(30));
            own.line_lists = own.wrap = own.functions = own.next_page = own.auto_varying = false;
            own.two_subscripts = own.across_occurs = false;
            own.repeated_fields = sw.repeated_fields && sw.edi_repeats;
        }
        ReportDrawer(rng, own, r, i + 1, reports > 1 && sw.shared_names, p).draw();
        p.reports.push_back(r);
    }
    // USE AFTER STANDARD ERROR sections in the DECLARATIVES, kept there
    // while the USE BEFORE REPORTING sections move.
    if (sw.error_declaratives && rng.chance(15)) {
        p.error_use = true;
        p.error_use_prn = !p.styled && !p.reports[0].edi && rng.chance(50);
        int uses = 0;
        for (const Report& r : p.reports)
            for (const Group& g : r.groups) uses += g.use_before;
        p.error_position = rng.between(0, uses);
    }
    if (sw.global_reports && rng.chance(12)) {
        p.global = true;
        for (Report& r : p.reports)
            for (Group& g : r.groups) g.use_global = g.use_before && rng.chance(50);
        if (sw.global_files && rng.chance(50)) p.global_files = sw.global_report_file_first && rng.chance(50) ? 1 : 2;
    }
    // The report file written through the print handler (MODE IS PRNT) takes
    // no USE AFTER EXCEPTION section (139): the section on PRN is left out.
    if (p.global_files == 1 && !p.styled) p.error_use_prn = false;
    p.nested = sw.nested_reports && !p.global && rng.chance(12);
    // cobc 3.1.2 writes C that does not compile for a COMPUTE in a contained
    // program whose container computes nothing ("unknown type name
    // 'cob_decimal'"); a SOURCE written as an expression is computed.
    if (p.nested)
        for (Report& r : p.reports)
            for (Group& g : r.groups)
                for (Line& l : g.lines)
                    for (Field& f : l.fields) f.expression = false;
    bool declaratives = (p.error_use && !p.nested) || p.error_use_prn;
    for (const Report& r : p.reports)
        for (const Group& g : r.groups) declaratives = declaratives || g.use_before;
    p.paragraphs = sw.paragraph_start && !declaratives && rng.chance(40);
    const int rows = rng.between(1, ReportDrawer::kMostRows);
    char c[3] = {'A', 'A', 'A'};
    for (int i = 0; i < rows; ++i) {
        Row row;
        // Mostly the same controls as the row before; a change of one level
        // changes the levels below it as a sorted file would.
        for (int l = 0; l < 3; ++l) {
            if (i > 0 && rng.chance(35)) {
                c[l] = static_cast<char>(c[l] + 1);
                for (int m = l + 1; m < 3; ++m) c[m] = 'A';
                break;
            }
        }
        std::copy(c, c + 3, row.c);
        row.a = rng.between(0, 999);
        row.b = rng.between(0, 999);
        row.f = rng.between(0, 2);
        row.detail = 0;
        p.rows.push_back(row);
    }
    // Which DETAIL group each row GENERATEs: the reports' second DETAIL
    // group when they have one, or the report itself (summary reporting).
    // The first row names the report twice as often as the others, so the
    // first control break often finds no line printed yet.
    for (Row& row : p.rows) {
        const int pick = rng.below(10);
        const bool summary = pick == 9 || (pick == 8 && &row == &p.rows.front());
        row.detail = pick < 3 ? 1 : (sw.summary_generate && summary) ? -1 : 0;
    }
    for (Report& r : p.reports)
        for (const Row& row : p.rows)
            if (generated_group(r, row) < 0 && !sw.summary_indicate && r.controls >= 2)
                for (Group& g : r.groups)
                    for (Line& l : g.lines)
                        for (Field& f : l.fields) f.indicate = false;
    p.k = rng.between(1, 4);
    // Under ALLOW AUTOMATIC VARYING the subscript of a single operand on a
    // repeated line steps by 1 with each occurrence of the line, from the
    // program's W-K or from the literal: both must leave room in W-T for
    // every occurrence.
    for (Report& r : p.reports)
        for (Group& g : r.groups)
            for (Line& line : g.lines) {
                if (!line.auto_varied && (line.list.empty() || !auto_varying(r))) continue;
                p.k = std::min(p.k, 5 - line.occurs);
                for (Field& f : line.fields)
                    if (f.sources.size() != size_t(f.occurs * line.occurs))
                        for (SourceRef& ref : f.sources)
                            if (ref.form == SourceRef::TableLiteral)
                                ref.subscript = std::min(ref.subscript, 5 - line.occurs);
            }
    // A COLUMN list of W-T(W-K) steps W-K from place to place under ALLOW
    // AUTOMATIC VARYING.
    for (Report& r : p.reports) {
        if (!auto_varying(r)) continue;
        for (Group& g : r.groups)
            for (Line& line : g.lines)
                for (Field& f : line.fields)
                    if (!f.columns.empty() && f.sources.size() == 1 && f.sources[0].form == SourceRef::TableByK)
                        p.k = std::min(p.k, 5 - f.occurs);
    }
    // SUM W-T(W-K) OCCURS n steps W-K from place to place under ALLOW
    // AUTOMATIC VARYING.
    for (Report& r : p.reports)
        if (auto_varying(r))
            for (const Sum& s : r.sums)
                for (const Operand& o : s.operands)
                    if (o.table >= 0 && o.var == Var::K) p.k = std::min(p.k, 5 - s.places);
    for (int& t : p.table) t = rng.between(0, 99);
    for (auto& row : p.table2)
        for (int& t : row) t = rng.between(0, 9);
    // Signed amounts, drawn from a stream of their own so that the rest of
    // the program stays as the seed gave it before.
    Rng sign_rng(seed ^ 0x5167e3d2a4b1c097ull);
    if (sw.signed_amounts && sign_rng.chance(30)) {
        p.signed_amounts = true;
        for (Row& row : p.rows) {
            row.a = (row.a % 100) * (sign_rng.chance(40) ? -1 : 1);
            row.b = (row.b % 100) * (sign_rng.chance(40) ? -1 : 1);
        }
        for (Report& r : p.reports)
            for (Group& g : r.groups)
                for (Line& line : g.lines)
                    for (Field& f : line.fields)
                        if (f.kind == Kind::Sum && !r.edi) f.pic = Pic::Minus;
    }
    // A program collating sequence, drawn from a stream of its own so that
    // the programs of every seed stay as they were without it: the letters
    // backwards (LOW-VALUES is then "Z"), EBCDIC (digits after letters), or
    // one that gives the first control letters one place (A, B and C
    // collate equal; the breaks still follow the bytes).
    Rng collating(seed ^ 0x9e3779b97f4a7c15ULL);
    // A contained program may not have a CONFIGURATION SECTION of its own.
    if (sw.collating && collating.chance(20) && !p.nested) {
        const int pick = collating.below(4);
        p.alphabet = pick < 2    ? "\"Z\" THRU \"A\""
                     : pick == 2 ? "EBCDIC"
                                 : "\"A\" ALSO \"B\" ALSO \"C\", \"D\" ALSO \"E\"";
    }
    p.not_comparable = departures(p);
    return p;
}

namespace {

std::string pic_text(Pic pic, int width) {
    const std::string w = std::to_string(width);
    switch (pic) {
    case Pic::Alnum: return "X(" + w + ")";
    case Pic::Digits: return "9(" + w + ")";
    case Pic::Zeros: return width == 1 ? "9" : "Z(" + std::to_string(width - 1) + ")9";
    case Pic::Minus: return "-(" + std::to_string(width - 1) + ")9";
    }
    return "";
}

std::string ref_text(const SourceRef& ref) {
    switch (ref.form) {
    case SourceRef::Item: return var_name(ref.var);
    case SourceRef::TableLiteral: return "W-T(" + std::to_string(ref.subscript) + ")";
    case SourceRef::TableByK: return "W-T(W-K)";
    case SourceRef::TableVarying: return "W-T(R-V)";
    case SourceRef::TableLineVarying: return "W-T(R-L)";
    case SourceRef::TableGroup: return "W-T(R-G)";
    case SourceRef::TableAcross: return "W-T(R-H)";
    case SourceRef::TableAcrossInner: return "W-T2(R-H, R-V)";
    case SourceRef::TableGroupLine: return "W-T2(R-G, R-L)";
    case SourceRef::Table2:
        return "W-T2(" + (ref.first ? std::to_string(ref.first) : std::string("R-L")) + ", " +
               (ref.second ? std::to_string(ref.second) : std::string("R-V")) + ")";
    }
    return "";
}

std::string cond_text(const Cond& c) { return "W-F = " + std::to_string(c.value); }

const char* type_text(GroupType t) {
    switch (t) {
    case GroupType::ReportHeading: return "REPORT HEADING";
    case GroupType::PageHeading: return "PAGE HEADING";
    case GroupType::ControlHeading: return "CONTROL HEADING";
    case GroupType::Detail: return "DETAIL";
    case GroupType::ControlFooting: return "CONTROL FOOTING";
    case GroupType::PageFooting: return "PAGE FOOTING";
    case GroupType::ReportFooting: return "REPORT FOOTING";
    }
    return "";
}

std::string level_text(int level) { return level == 0 ? "FINAL" : var_name(control_var(level)); }

// Source lines in fixed form: area B from column 12, nothing past 72.
class Writer {
public:
    void line(int indent, const std::string& words) {
        std::string text = std::string(7 + indent, ' ');
        std::istringstream in(words);
        bool first = true;
        for (std::string word; in >> word;) {
            // A literal holds no blanks here, so words never split one.
            if (!first && text.size() + 1 + word.size() > 72) {
                out_ << text << "\n";
                text = std::string(7 + indent + 4, ' ');
                first = true;
            }
            if (!first) text += ' ';
            text += word;
            first = false;
        }
        out_ << text << "\n";
    }
    // A line written as it stands (a literal with runs of blanks).
    void raw(const std::string& text) { out_ << text << "\n"; }
    std::string str() const { return out_.str(); }

private:
    std::ostringstream out_;
};

std::string field_text(const Report& r, const Field& f) {
    std::string t = f.name;
    if (r.edi) {
        t += " COLUMN";
    } else {
        t += f.relative ? " COLUMN PLUS " : " COLUMN ";
        t += std::to_string(f.column);
    }
    for (size_t i = 1; i < f.columns.size(); ++i) t += " " + std::to_string(f.columns[i]);
    if (f.dbcs)
        t += (f.kind == Kind::Value ? " PIC N(" : " PIC G(") + std::to_string(f.width) + ")";
    else
        t += " PIC " + pic_text(f.pic, f.width);
    switch (f.kind) {
    case Kind::Value: t += (f.dbcs ? " VALUE N\"" : " VALUE \"") + f.value + "\""; break;
    case Kind::Source:
        t += " SOURCE";
        if (f.expression && f.sources.size() == 1 && f.pic != Pic::Alnum)
            t += " (" + ref_text(f.sources[0]) + ")";
        else
            for (const SourceRef& ref : f.sources) t += " " + ref_text(ref);
        if (f.when) t += " PRESENT WHEN " + cond_text(*f.when) + " SOURCE " + ref_text(*f.alternative);
        break;
    case Kind::Function: {
        t += " FUNCTION GCAT (";
        for (size_t i = 0; i < f.arguments.size(); ++i) {
            const Argument& a = f.arguments[i];
            t += (i ? ", " : "") + (a.literal.empty() ? var_name(a.var) : "\"" + a.literal + "\"");
        }
        t += ")";
        break;
    }
    case Kind::Sum: {
        const Sum& s = r.sums[f.sum];
        t += " SUM";
        if (!f.sum_text.empty())
            t += " " + f.sum_text;
        else
            for (const Operand& o : s.operands)
                t += " " + (o.var ? var_name(*o.var) : r.sums[o.counter].name);
        if (!s.upon.empty() && !s.implicit_upon) {
            t += " UPON";
            for (int d : s.upon) t += " " + r.groups[d].name;
        }
        if (s.reset_level >= 0) t += " RESET ON " + level_text(s.reset_level);
        break;
    }
    }
    if (f.occurs > 1 && f.columns.empty()) {
        t += " OCCURS " + std::to_string(f.occurs);
        if (f.step) t += " STEP " + std::to_string(f.step);
        if (f.varying) t += " VARYING R-V";
        if (f.sum_varying) t += " VARYING R-X";
    }
    if (f.indicate) t += " GROUP INDICATE";
    if (f.present) t += " PRESENT WHEN " + cond_text(*f.present);
    if (f.absent_occurrence) t += " PRESENT WHEN R-V NOT = " + std::to_string(f.absent_occurrence);
    if (f.absent_across) t += " PRESENT WHEN R-H NOT = " + std::to_string(f.absent_across);
    if (f.style >= 0) t += std::string(" STYLE ") + kStyles[f.style].name;
    return t + ".";
}

void write_report(Writer& w, const Report& r, bool global) {
    std::string rd = "RD  " + r.name + (global ? " IS GLOBAL" : "");
    if (r.controls || r.final) {
        rd += " CONTROLS ARE";
        if (r.final) rd += " FINAL";
        for (int l = 1; l <= r.controls; ++l) rd += " " + var_name(control_var(l));
    }
    if (auto_varying(r)) rd += " ALLOW AUTOMATIC VARYING";
    if (r.edi)
        rd += r.edi_components ? " FORMAT EDI STANDARD X12 DELIMITED BY NEWLINE \"*\" \":\"."
                               : " FORMAT EDI STANDARD X12 DELIMITED BY NEWLINE \"*\".";
    else
        rd += (r.line_limit ? " LINE LIMIT " + std::to_string(r.line_limit) : std::string()) + " PAGE LIMIT " +
              std::to_string(r.page_limit) + " HEADING " + std::to_string(r.heading) +
              " FIRST DETAIL " + std::to_string(r.first_detail) + " LAST DETAIL " + std::to_string(r.last_detail) +
              " FOOTING " + std::to_string(r.footing) + ".";
    w.line(0, rd);
    for (const Group& g : r.groups) {
        std::string head = "01  " + g.name + " TYPE " + type_text(g.type);
        if (g.type == GroupType::ControlHeading || g.type == GroupType::ControlFooting)
            head += " " + level_text(g.level);
        if (g.next_page || (g.type == GroupType::ReportHeading && r.heading_page)) head += " NEXT GROUP NEXT PAGE";
        if (g.wrap_after)
            head += " WRAP AFTER COLUMN " + std::to_string(g.wrap_after) + " TO " + std::to_string(g.wrap_to);
        w.line(0, head + ".");
        // Under a group entry with OCCURS, lines and fields are one level
        // deeper.
        const int deeper = g.occurs > 1 ? 1 : 0;
        if (deeper) w.line(4, "02  OCCURS " + std::to_string(g.occurs) + " VARYING R-G.");
        for (const Line& l : g.lines) {
            std::string lt = std::string(deeper ? "03" : "02") + "  LINE ";
            if (r.edi) {
                lt = std::string(deeper ? "03" : "02") + "  LINE";  // each line a segment of its own
            } else if (!l.list.empty()) {
                lt = std::string(deeper ? "03" : "02") + "  LINES";
                for (int n : l.list) lt += (l.relative ? " PLUS " : " ") + std::to_string(n);
            } else if (g.line_next_page && &l == &g.lines.front()) {
                lt += "NEXT PAGE";
            } else {
                lt += l.relative ? "PLUS " + std::to_string(l.number) : std::to_string(l.number);
            }
            if (l.occurs > 1 && l.list.empty()) lt += " OCCURS " + std::to_string(l.occurs) + (l.varying ? " VARYING R-L" : "");
            if (l.present) lt += " PRESENT WHEN " + cond_text(*l.present);
            w.line(4 + 4 * deeper, lt + ".");
            for (const Field& f : l.fields) w.line(8 + 4 * deeper, (deeper ? "04  " : "03  ") + field_text(r, f));
            if (l.across) {
                w.line(8 + 4 * deeper, std::string(deeper ? "04" : "03") + "  OCCURS " + std::to_string(l.across) +
                                           " STEP " + std::to_string(l.across_step) + " VARYING R-H.");
                for (const Field& f : l.across_fields)
                    w.line(12 + 4 * deeper, (deeper ? "05  " : "04  ") + field_text(r, f));
            }
        }
    }
}

// INITIATE, a GENERATE for each row and TERMINATE of every report, each
// between a copy of the program's items and the comparison with it.
// `i` is the row counter: W-I, or in the contained program an item of its
// own (see W-K); W-I then gets its value.
void report_statements(Writer& w, const Program& p, const std::string& i) {
    for (const Report& r : p.reports) {
        w.line(4, "PERFORM SAVE-STATE. INITIATE " + r.name + ". PERFORM CHECK-STATE.");
        w.line(4, "PERFORM VARYING " + i + " FROM 1 BY 1 UNTIL " + i + " > " + std::to_string(p.rows.size()));
        if (i != "W-I") w.line(8, "MOVE " + i + " TO W-I");
        w.line(8, "MOVE W-ROW-C1(" + i + ") TO W-C1 MOVE W-ROW-C2(" + i + ") TO W-C2");
        w.line(8, "MOVE W-ROW-C3(" + i + ") TO W-C3 MOVE W-ROW-A(" + i + ") TO W-A");
        w.line(8, "MOVE W-ROW-B(" + i + ") TO W-B MOVE W-ROW-F(" + i + ") TO W-F");
        w.line(8, "PERFORM SAVE-STATE");
        // Row i GENERATEs the DETAIL group its `detail` names.
        std::string choice = "EVALUATE " + i;
        w.line(8, choice);
        for (size_t i = 0; i < p.rows.size(); ++i) {
            const int g = generated_group(r, p.rows[i]);
            const std::string target = g < 0 ? r.name : r.groups[g].name;
            w.line(10, "WHEN " + std::to_string(i + 1) + " GENERATE " + target);
        }
        w.line(8, "END-EVALUATE");
        w.line(8, "PERFORM CHECK-STATE");
        w.line(4, "END-PERFORM.");
        w.line(4, "PERFORM SAVE-STATE. TERMINATE " + r.name + ". PERFORM CHECK-STATE.");
    }
}

}  // namespace

std::string write_source(const Program& p) {
    Writer w;
    // The missing input file and its error procedure: in the program, or
    // in the one containing it.
    const bool errors = p.error_use && !p.nested;
    const std::string id = p.nested ? p.id + "N" : p.id;
    if (p.nested) {
        w.line(0, "IDENTIFICATION DIVISION.");
        w.line(0, "PROGRAM-ID. " + p.id + ".");
        if (p.error_use) {
            w.line(0, "ENVIRONMENT DIVISION.");
            w.line(0, "INPUT-OUTPUT SECTION.");
            w.line(0, "FILE-CONTROL.");
            w.line(4, "SELECT W-IN ASSIGN TO \"gen-missing.dat\" ORGANIZATION IS LINE SEQUENTIAL FILE STATUS IS W-INS.");
            w.line(0, "DATA DIVISION.");
            w.line(0, "FILE SECTION.");
            w.line(0, "FD  W-IN.");
            w.line(0, "01  W-IN-REC PIC X(10).");
            w.line(0, "WORKING-STORAGE SECTION.");
            w.line(0, "01  W-INS PIC XX.");
            // The contained program's error procedure on its report file
            // counts here too.
            w.line(0, "01  W-ERR PIC 99 VALUE 0 GLOBAL.");
        }
        w.line(0, "PROCEDURE DIVISION.");
        if (p.error_use) {
            w.line(0, "DECLARATIVES.");
            w.line(0, "E-IN SECTION.");
            w.line(4, "USE AFTER STANDARD ERROR PROCEDURE ON W-IN.");
            w.line(0, "E-IN-DO.");
            w.line(4, "ADD 1 TO W-ERR.");
            w.line(0, "END DECLARATIVES.");
            w.line(0, "O-MAIN SECTION.");
        }
        w.line(0, "O-START.");
        if (p.error_use) w.line(4, "OPEN INPUT W-IN.");
        w.line(4, "CALL \"" + id + "\".");
        if (p.error_use) w.line(4, "DISPLAY \"GEN-ERR \" W-ERR.");
        w.line(4, "STOP RUN.");
    }
    w.line(0, "IDENTIFICATION DIVISION.");
    w.line(0, "PROGRAM-ID. " + id + ".");
    w.line(0, "ENVIRONMENT DIVISION.");
    if (!p.alphabet.empty()) {
        w.line(0, "CONFIGURATION SECTION.");
        w.line(0, "OBJECT-COMPUTER. GENERATED");
        w.line(4, "PROGRAM COLLATING SEQUENCE IS GEN-AL.");
        w.line(0, "SPECIAL-NAMES.");
        w.line(4, "ALPHABET GEN-AL IS " + p.alphabet + ".");
    }
    w.line(0, "INPUT-OUTPUT SECTION.");
    w.line(0, "FILE-CONTROL.");
    // An EDI report is written through the EDI test handler, which writes
    // each segment as a line.
    if (!p.reports.empty() && p.reports[0].edi)
        w.line(4, "SELECT PRN ASSIGN TO \"report.out\" MODE IS TEDI.");
    else if (p.global_files == 1 && !p.styled)
        w.line(4, "SELECT PRN ASSIGN TO \"report.out\" MODE IS PRNT.");
    else
        // A fifth of them a record sequential file (from a stream of its
        // own, so that the rest of a seed's program stays as it was).
        w.line(4, "SELECT PRN ASSIGN TO \"report.out\" ORGANIZATION IS " +
                      std::string(Rng(p.seed ^ 0x9b05688c2b3e6c1full).chance(20) ? "" : "LINE ") + "SEQUENTIAL" +
                      std::string(p.styled ? " TYPE IS GENPRT." : "."));
    if (errors)
        w.line(4, "SELECT W-IN ASSIGN TO \"gen-missing.dat\" ORGANIZATION IS LINE SEQUENTIAL FILE STATUS IS W-INS.");
    if (p.global_files) w.line(4, "SELECT GEN-PLAIN ASSIGN TO \"plain.out\" ORGANIZATION IS LINE SEQUENTIAL.");
    w.line(0, "DATA DIVISION.");
    w.line(0, "FILE SECTION.");
    if (errors) {
        w.line(0, "FD  W-IN.");
        w.line(0, "01  W-IN-REC PIC X(10).");
    }
    std::string names;
    for (const Report& r : p.reports) names += " " + r.name;
    w.line(0, "FD  PRN " + std::string(p.global_files ? "IS GLOBAL " : "") +
                  (p.reports.size() > 1 ? "REPORTS ARE" : "REPORT IS") + names + ".");
    if (p.global_files) {
        w.line(0, "FD  GEN-PLAIN IS GLOBAL.");
        w.line(0, "01  GEN-PLAIN-REC PIC X(10).");
    }
    w.line(0, "WORKING-STORAGE SECTION.");
    // A contained program runs the reports of a program with GLOBAL ones.
    const std::string global = p.global ? " GLOBAL" : "";
    w.line(0, "01  W-STATE" + global + ".");
    w.line(4, "02  W-ROWS.");
    for (const Row& row : p.rows) {
        char text[32];
        if (p.signed_amounts) {
            std::snprintf(text, sizeof text, "%c%c%c%c%03d%c%03d%d", row.c[0], row.c[1], row.c[2],
                          row.a < 0 ? '-' : '+', std::abs(row.a), row.b < 0 ? '-' : '+', std::abs(row.b), row.f);
            w.line(8, std::string("03  FILLER PIC X(12) VALUE \"") + text + "\".");
        } else {
            std::snprintf(text, sizeof text, "%c%c%c%03d%03d%d", row.c[0], row.c[1], row.c[2], row.a, row.b, row.f);
            w.line(8, std::string("03  FILLER PIC X(10) VALUE \"") + text + "\".");
        }
    }
    w.line(4, "02  W-ROW REDEFINES W-ROWS OCCURS " + std::to_string(p.rows.size()) + ".");
    w.line(8, "03  W-ROW-C1 PIC X.");
    w.line(8, "03  W-ROW-C2 PIC X.");
    w.line(8, "03  W-ROW-C3 PIC X.");
    const std::string amount = p.signed_amounts ? "PIC S999 SIGN LEADING SEPARATE" : "PIC 999";
    w.line(8, "03  W-ROW-A " + amount + ".");
    w.line(8, "03  W-ROW-B " + amount + ".");
    w.line(8, "03  W-ROW-F PIC 9.");
    w.line(4, "02  W-I PIC 99 VALUE 0.");
    w.line(4, "02  W-C1 PIC X VALUE SPACE.");
    w.line(4, "02  W-C2 PIC X VALUE SPACE.");
    w.line(4, "02  W-C3 PIC X VALUE SPACE.");
    w.line(4, "02  W-A " + amount + " VALUE 0.");
    w.line(4, "02  W-B " + amount + " VALUE 0.");
    w.line(4, "02  W-F PIC 9 VALUE 0.");
    // cobc 3.1.2 writes C that does not compile for a GLOBAL item of
    // USAGE DISPLAY used as a subscript in a program that contains another.
    w.line(4, "02  W-K PIC 9" + std::string(p.global ? " BINARY" : "") + " VALUE " + std::to_string(p.k) + ".");
    // The text holds blanks: its VALUE goes on a line of its own.
    w.line(4, "02  W-TX PIC X(" + std::to_string(p.text_width) + ") VALUE");
    w.line(8, "\"" + p.text + "\".");
    if (p.double_byte_text) {
        // Its VALUE in pieces of at most 40 bytes (whole characters), each
        // literal on a line of its own, its blanks as they are.
        const std::string doubled = double_byte_text(p);
        w.line(4, "02  W-TDS.");
        for (size_t at = 0; at < doubled.size(); at += 40) {
            const std::string piece = doubled.substr(at, 40);
            w.line(8, "03  FILLER PIC X(" + std::to_string(piece.size()) + ") VALUE");
            w.raw(std::string(11, ' ') + "\"" + piece + "\".");
        }
        w.line(4, "02  W-TD REDEFINES W-TDS PIC X(" + std::to_string(doubled.size()) + ").");
    }
    std::string table;
    for (int t : p.table) table += (t < 10 ? "0" : "") + std::to_string(t);
    w.line(4, "02  W-TABLE PIC X(8) VALUE \"" + table + "\".");
    w.line(4, "02  W-TABLE-R REDEFINES W-TABLE.");
    w.line(8, "03  W-T PIC 99 OCCURS 4.");
    std::string table2;
    for (const auto& row : p.table2)
        for (int t : row) table2 += std::to_string(t);
    w.line(4, "02  W-TABLE2 PIC X(9) VALUE \"" + table2 + "\".");
    w.line(4, "02  W-TABLE2-R REDEFINES W-TABLE2.");
    w.line(8, "03  W-T2-ROW OCCURS 3.");
    w.line(12, "04  W-T2 PIC 9 OCCURS 3.");
    w.line(0, "01  W-SAVE PIC X(400)" + global + ".");
    w.line(0, "01  W-STEP PIC 999 VALUE 0" + global + ".");
    w.line(0, "01  W-SAME PIC 9(4) COMP-5 VALUE 0" + global + ".");
    bool counted = false;
    for (const Report& r : p.reports)
        for (const Group& g : r.groups) counted = counted || g.use_before;
    if (counted) w.line(0, "01  W-USED PIC 99 VALUE 0.");
    bool paged = false;
    for (const Report& r : p.reports)
        for (const Group& g : r.groups) paged = paged || g.use_page;
    if (paged) w.line(0, "01  W-PAGES PIC 9(4) VALUE 0.");
    if (errors) {
        w.line(0, "01  W-INS PIC XX.");
        w.line(0, "01  W-ERR PIC 99 VALUE 0.");
    }
    // Each suppressing group counts its own presentations, so that the
    // order in which the procedures of different groups run does not
    // matter.
    for (const Report& r : p.reports)
        for (const Group& g : r.groups)
            if (g.suppress) w.line(0, "01  W-SUP-" + g.name + " PIC 9 VALUE 0.");
    w.line(0, "REPORT SECTION.");
    for (const Report& r : p.reports) write_report(w, r, p.global);
    w.line(0, "PROCEDURE DIVISION.");
    if (counted || errors || p.error_use_prn) {
        w.line(0, "DECLARATIVES.");
        int position = 0;
        auto error_sections = [&] {
            if (errors) {
                w.line(0, "E-IN SECTION.");
                w.line(4, "USE AFTER STANDARD ERROR PROCEDURE ON W-IN.");
                w.line(0, "E-IN-DO.");
                w.line(4, "ADD 1 TO W-ERR.");
            }
            if (p.error_use_prn) {
                w.line(0, "E-PRN SECTION.");
                w.line(4, "USE AFTER STANDARD ERROR PROCEDURE ON PRN.");
                w.line(0, "E-PRN-DO.");
                w.line(4, "ADD 10 TO W-ERR.");
            }
        };
        for (const Report& r : p.reports)
            for (const Group& g : r.groups)
                if (g.use_before) {
                    if (p.error_use && position++ == p.error_position) error_sections();
                    w.line(0, "U-" + g.name + " SECTION.");
                    w.line(4, std::string(g.use_global ? "USE GLOBAL" : "USE") + " BEFORE REPORTING " + g.name + ".");
                    w.line(0, "U-" + g.name + "-DO.");
                    // The count in a plain section after the USE section,
                    // which moves with it.
                    w.line(4, g.use_helper ? "PERFORM H-" + g.name + "." : "ADD 1 TO W-USED.");
                    const std::string page_count =
                        "ADD PAGE-COUNTER" + (p.reports.size() > 1 ? " IN " + r.name : std::string()) + " TO W-PAGES.";
                    if (g.use_page && !g.use_helper) w.line(4, page_count);
                    // Every second presentation of a suppressing group is
                    // not printed.
                    if (g.suppress) {
                        const std::string item = "W-SUP-" + g.name;
                        w.line(4, "ADD 1 TO " + item + ". IF " + item + " = 2 MOVE 0 TO " + item +
                                      (g.print_switch ? " MOVE 1 TO PRINT-SWITCH" : " SUPPRESS PRINTING") +
                                      " END-IF.");
                    }
                    if (g.use_helper) {
                        w.line(0, "H-" + g.name + " SECTION.");
                        w.line(0, "H-" + g.name + "-DO.");
                        w.line(4, "ADD 1 TO W-USED.");
                        if (g.use_page) w.line(4, page_count);
                    }
                }
        if (p.error_use && position <= p.error_position) error_sections();
        w.line(0, "END DECLARATIVES.");
    }
    // The generated procedures are sections: a division that begins with a
    // paragraph gets a section header before it.
    if (!p.paragraphs) w.line(0, "MAIN SECTION.");
    w.line(0, "M-START.");
    if (errors) w.line(4, "OPEN INPUT W-IN.");
    if (!p.global_files) w.line(4, "OPEN OUTPUT PRN.");
    const std::string runner = p.id + "R";
    if (p.global) w.line(4, "CALL \"" + runner + "\".");
    else report_statements(w, p, "W-I");
    if (!p.global_files) w.line(4, "CLOSE PRN.");
    if (counted) w.line(4, "DISPLAY \"GEN-USED \" W-USED.");
    if (paged) w.line(4, "DISPLAY \"GEN-PAGES \" W-PAGES.");
    if (errors) w.line(4, "DISPLAY \"GEN-ERR \" W-ERR.");
    w.line(4, "DISPLAY \"GEN-END\".");
    w.line(4, p.nested ? "GOBACK." : "STOP RUN.");
    if (p.global) {
        w.line(0, "IDENTIFICATION DIVISION.");
        w.line(0, "PROGRAM-ID. " + runner + ".");
        w.line(0, "DATA DIVISION.");
        w.line(0, "WORKING-STORAGE SECTION.");
        w.line(0, "01  R-I PIC 99.");
        w.line(0, "PROCEDURE DIVISION.");
        w.line(0, "R-START.");
        const std::string files = p.global_files == 1 ? "PRN GEN-PLAIN" : "GEN-PLAIN PRN";
        if (p.global_files) w.line(4, "OPEN OUTPUT " + files + ".");
        report_statements(w, p, "R-I");
        if (p.global_files) {
            w.line(4, "MOVE \"PLAIN-LINE\" TO GEN-PLAIN-REC WRITE GEN-PLAIN-REC.");
            w.line(4, "CLOSE " + files + ".");
        }
        w.line(4, "GOBACK.");
    }
    w.line(0, "SAVE-STATE.");
    w.line(4, "ADD 1 TO W-STEP. MOVE W-STATE TO W-SAVE.");
    // Byte for byte: INSPECT matches bytes, where a relation would compare
    // through the program's alphabet (which may give two letters one place).
    w.line(0, "CHECK-STATE.");
    w.line(4, "MOVE 0 TO W-SAME");
    w.line(4, "INSPECT W-SAVE (1:LENGTH OF W-STATE) TALLYING W-SAME");
    w.line(8, "FOR ALL W-STATE (1:)");
    w.line(4, "IF W-SAME NOT = 1");
    w.line(8, "DISPLAY \"CHANGED \" W-STEP");
    w.line(8, "DISPLAY \"BEFORE \" W-SAVE");
    w.line(8, "DISPLAY \"AFTER  \" W-STATE");
    w.line(4, "END-IF.");
    if (p.global) w.line(0, "END PROGRAM " + runner + ".");
    if (p.global || p.nested) w.line(0, "END PROGRAM " + id + ".");
    if (p.nested) w.line(0, "END PROGRAM " + p.id + ".");
    return w.str();
}

}  // namespace rwgen
