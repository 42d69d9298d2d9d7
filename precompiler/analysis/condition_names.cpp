#include "precompiler/analysis/condition_names.h"

namespace ybrw::analysis {

void ConditionNames::clear() {
    open_.clear();
    conditions_.clear();
}

void ConditionNames::note_entry(int level, std::string_view name) {
    if (level == 66) return;
    if (level == 88) {
        Condition c{std::string(name), {}};
        for (auto it = open_.rbegin(); it != open_.rend(); ++it) c.owners.push_back(it->name);
        conditions_.push_back(std::move(c));
        return;
    }
    if (level == 77) level = 1;
    while (!open_.empty() && open_.back().level >= level) open_.pop_back();
    open_.push_back({level, std::string(name)});
}

bool ConditionNames::names(std::string_view name, const std::vector<std::string>& qualifiers) const {
    for (const Condition& c : conditions_) {
        if (c.name != name) continue;
        // Each qualifier names an owner further out than the one before.
        size_t at = 0;
        bool found = true;
        for (const std::string& q : qualifiers) {
            while (at < c.owners.size() && c.owners[at] != q) ++at;
            if (at == c.owners.size()) {
                found = false;
                break;
            }
            ++at;
        }
        if (found) return true;
    }
    return false;
}

ConditionNames& condition_names() {
    static ConditionNames table;
    return table;
}

}  // namespace ybrw::analysis
