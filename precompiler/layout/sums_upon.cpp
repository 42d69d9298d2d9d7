// UPON lists: the group names written after UPON resolved to the entry
// numbers of DETAIL groups, in table order; an entry that resolves to nothing
// (124), to a group that is no DETAIL group (125) or to a group its list
// already holds is dropped, and its operand is then summed as if it had no
// such entry.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "precompiler/layout/layout.h"
#include "precompiler/layout/sums.h"

namespace ybrw::layout {

// The group's name: its own name text, else its 01 entry's data-name ("" for
// an unnamed group).
std::string SumPhase::group_name(const GroupRecord& group) {
    int32_t name = group.group_name.get();
    if (name == 0 && group.first_entry.get() > 0 && group.first_entry.get() <= entries_.count())
        name = entries_.read(group.first_entry.get()).data_name.get();
    return name == 0 ? std::string() : ch_.fetch_at(name);
}

void SumPhase::resolve_upon_names() {
    if (tracing()) console_line("RN:SSC");
    ch_.begin_read(tcb_.upon_name_text.get());
    int16_t marked_report = 0;  // the report whose report group switch was set last
    std::vector<int16_t> listed;  // the groups of the list in hand resolved so far
    for (int16_t u = 1; u > 0 && u <= upons_.count(); ++u) {
        UponRecord entry = upons_.read(u);
        if (entry.first_function.get() != 0) listed.clear();
        diagnostic_line_ = uint32_t(entry.upon_line.get());
        ch_.set_handle_field(entry.name_position.get());
        ch_.clear_diagnostic_flag();
        const int16_t wanted = int16_t(std::abs(entry.report.get()));
        const std::string name = ch_.fetch();
        int16_t found = 0, candidate = 0;
        for (int16_t g = 1; g <= groups_.count() && found == 0; ++g) {
            GroupRecord group = groups_.read(g);
            if (group_name(group) != name) continue;
            if (group.owning_report.get() == wanted) {
                found = g;
                if (group.group_type.get() != kDE) diagnostic(125);
            } else if (entry.report.get() > 0 && group.group_type.get() == kDE) {
                candidate = candidate == 0 ? g : int16_t(-1);
            }
        }
        if (found == 0) {
            if (candidate > 0) found = candidate;
            else diagnostic(124);
        }
        // A group named again in the same list adds nothing more: the
        // operand is added once each time the group is generated.
        if (ch_.diagnostic_flag() != '0' || std::find(listed.begin(), listed.end(), found) != listed.end()) {
            drop_upon_entry(u);
            continue;
        }
        listed.push_back(found);
        upons_.read(u).name_position.set(found);
        upons_.write_back();
        GroupRecord& group = groups_.read(found);
        group.sst_switch = '1';
        groups_.write_back();
        const int16_t owner = group.owning_report.get();
        if (opt_.flagging > '3' && owner != wanted) diagnostic(193, "UPON REFERENCING OTHER RD");
        if (owner != marked_report) {
            reports_.read(owner).report_group_switch = '1';
            reports_.write_back();
            marked_report = owner;
        }
    }
    ch_.end_read();
}

// The entry's group becomes 0; when it heads its operand's list, the operand's
// list starts at the next entry of the same list, or the operand loses its
// UPON list.
void SumPhase::drop_upon_entry(int16_t upon_no) {
    UponRecord& entry = upons_.read(upon_no);
    entry.name_position.set(0);
    const int16_t function_no = entry.first_function.get();
    upons_.write_back();
    if (function_no == 0) return;
    int16_t first = 0;
    if (upon_no < upons_.count()) {
        UponRecord& next = upons_.read(int16_t(upon_no + 1));
        if (next.first_function.get() == 0) {
            next.first_function.set(function_no);
            upons_.write_back();
            first = int16_t(upon_no + 1);
        }
    }
    functions_.read(function_no).first_upon.set(first);
    functions_.write_back();
}

// The words of an operand up to and including its "?" end marker.
std::vector<std::string> SumPhase::operand_words(int32_t position) {
    std::vector<std::string> words;
    const int32_t kept = ch_.handle_field();
    ch_.set_handle_field(position);
    for (int guard = 0; guard < 256; ++guard) {
        std::string word = ch_.fetch();
        if (word.empty()) break;
        words.push_back(word);
        if (word == "?") break;
    }
    ch_.set_handle_field(kept);
    return words;
}

// An operand without UPON in a report with several DETAIL groups is summed
// UPON each DETAIL group that prints the same operand (qualifiers IN and OF
// count as one): the groups are appended to the UPON table as the operand's
// list (161 for the first, 162 for each further group).
void SumPhase::implicit_upon_list(int16_t function_no, const FunctionRecord& f) {
    const std::vector<std::string> operand = operand_words(f.operand_position.get());
    if (operand.empty()) return;
    auto same = [&](const std::vector<std::string>& other) {
        if (other.size() != operand.size()) return false;
        for (size_t i = 0; i < other.size(); ++i) {
            const bool qualifiers = (other[i] == "IN" || other[i] == "OF") && (operand[i] == "IN" || operand[i] == "OF");
            if (other[i] != operand[i] && !qualifiers) return false;
        }
        return true;
    };
    const int16_t end = std::min(report_.operand_list_end.get(), operand_lists_.count());
    for (int16_t list = int16_t(report_.operand_list_start.get() + 1); list > 0 && list + 1 <= end;) {
        const int16_t group_no = int16_t(operand_lists_.read(list).value.get());
        const int16_t last = int16_t(operand_lists_.read(int16_t(list + 1)).value.get());
        if (last <= list) break;
        for (int16_t r = int16_t(list + 2); r <= std::min(last, end); ++r) {
            if (!same(operand_words(operand_lists_.read(r).value.get()))) continue;
            GroupRecord& group = groups_.read(group_no);
            group.sst_switch = '1';
            const GroupRecord named = group;
            groups_.write_back();
            report_.report_group_switch = '1';
            std::string name = group_name(named);
            if (name.empty()) name = "(NONAME)";
            UponRecord entry{};
            entry.name_position.set(group_no);
            FunctionRecord& function = functions_.read(function_no);
            const bool first = function.first_upon.get() == 0;
            if (first) {
                function.first_upon.set(int16_t(upons_.count() + 1));
                functions_.write_back();
                entry.first_function.set(function_no);
            }
            upons_.rec() = entry;
            upons_.append();
            diagnostic(first ? 161 : 162, name);
            break;
        }
        list = int16_t(last + 1);
    }
}

}  // namespace ybrw::layout
