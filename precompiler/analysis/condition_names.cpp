/*
 * Remembers what data descriptions say about names: the level 88 conditions with the items around
 * them, and each name's digits, decimals, dimensions and whether it is alphanumeric. Entries must
 * arrive in source order, because note_entry keeps the chain of open groups and each condition
 * copies it. Names declared more than once get one merged answer, by a rule that differs per
 * property. The tables are shared through condition_names(), so clear() is needed before unrelated
 * input. The picture functions only count and touch none of this.
 */
#include "precompiler/analysis/condition_names.h"

#include <algorithm>
#include <cctype>

namespace ybrw::analysis {

void ConditionNames::clear() {
    open_.clear();
    conditions_.clear();
    digits_.clear();
    decimals_.clear();
    dimensions_.clear();
    alphanumeric_.clear();
    classes_.clear();
    symbolic_.clear();
}

int ConditionNames::dimensions_of(std::string_view name) const {
    auto it = dimensions_.find(name);
    return it == dimensions_.end() ? 0 : it->second;
}

void ConditionNames::note_digits(std::string_view name, int digits, int decimals) {
    if (name.empty()) return;
    auto it = digits_.find(name);
    if (it == digits_.end()) digits_.emplace(std::string(name), digits);
    else if (it->second != 0) it->second = digits == 0 ? 0 : std::max(it->second, digits);
    auto d = decimals_.find(name);
    if (d == decimals_.end()) decimals_.emplace(std::string(name), decimals);
    else d->second = std::max(d->second, decimals);
}

void ConditionNames::note_alphanumeric(std::string_view name, bool alphanumeric) {
    if (name.empty()) return;
    // One declaration that is not alphanumeric settles it for the name, whatever the order.
    auto [it, added] = alphanumeric_.emplace(std::string(name), alphanumeric);
    if (!added) it->second = it->second && alphanumeric;
}

int ConditionNames::decimals_of(std::string_view name) const {
    auto it = decimals_.find(name);
    return it == decimals_.end() ? 0 : it->second;
}

int ConditionNames::digits_of(std::string_view name) const {
    auto it = digits_.find(name);
    return it == digits_.end() ? 0 : it->second;
}

namespace {

// The digit positions of a picture string before its V or decimal point
// (`after` false) or after it (`after` true); 0 for a malformed repeat.
int picture_digits(std::string_view picture, bool after) {
    int digits = 0;
    bool past_point = false;
    for (size_t i = 0; i < picture.size(); ++i) {
        const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(picture[i])));
        if (c == 'V' || c == '.') {
            if (!after) break;
            past_point = true;
            continue;
        }
        // Only these symbols stand for digit positions; others, such as S or a comma, are passed
        // over.
        if (c != '9' && c != 'Z' && c != '*' && c != 'P' && c != '+' && c != '-' && c != '$') continue;
        int count = 1;
        if (i + 1 < picture.size() && picture[i + 1] == '(') {
            const size_t close = picture.find(')', i);
            if (close == std::string_view::npos) return 0;
            count = 0;
            for (size_t k = i + 2; k < close; ++k) {
                // Testing count before it grows keeps it at 10009 or less, so a long repeat cannot
                // overflow.
                if (!std::isdigit(static_cast<unsigned char>(picture[k])) || count > 1000) return 0;
                count = count * 10 + (picture[k] - '0');
            }
            i = close;
        }
        // For S9(5)V99 this adds 5 when counting before the point, and 1 + 1 when counting after
        // it.
        if (past_point == after) digits += count;
    }
    return digits;
}

}  // namespace

int picture_integer_digits(std::string_view picture) { return picture_digits(picture, false); }

int picture_decimal_digits(std::string_view picture) { return picture_digits(picture, true); }

// Level 01 A, 05 B OCCURS, 10 C OCCURS gives 0, 1 and 2 dimensions. A following 05 D first closes
// C and B, so it has 0 again.
void ConditionNames::note_entry(int level, std::string_view name, bool occurs) {
    if (level == 66) return;
    if (level == 88) {
        Condition c{std::string(name), {}};
        // Owners are stored innermost first, the order in which qualifiers are written.
        for (auto it = open_.rbegin(); it != open_.rend(); ++it) c.owners.push_back(it->name);
        conditions_.push_back(std::move(c));
        return;
    }
    if (level == 77) level = 1;
    while (!open_.empty() && open_.back().level >= level) open_.pop_back();
    const int dimensions = (open_.empty() ? 0 : open_.back().dimensions) + (occurs ? 1 : 0);
    open_.push_back({level, std::string(name), dimensions});
    // An unnamed entry stays open as a group, so its OCCURS still counts for the items below it.
    if (name.empty()) return;
    auto it = dimensions_.find(name);
    if (it == dimensions_.end()) dimensions_.emplace(std::string(name), dimensions);
    else it->second = std::min(it->second, dimensions);
}

// With owners C, B, A, the qualifiers B, A or just A match, but A, B do not. Without qualifiers
// the name alone decides.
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
