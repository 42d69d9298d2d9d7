// The level-88 condition-names of the data entries the source scanner passes
// on, each with the names of the entries it is subordinate to (its conditional
// variable and the groups above it): the report section analysis accepts a
// lone operand as a condition only when it names one of them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ybrw::analysis {

class ConditionNames {
public:
    // Forgets every name (a new source).
    void clear();
    // A data entry of the given level number (77 as 1) and name, in source
    // order; level 66 entries are passed over.
    void note_entry(int level, std::string_view name);
    // True when `name`, qualified by `qualifiers` (innermost first, as written
    // after OF or IN), is a condition-name.
    bool names(std::string_view name, const std::vector<std::string>& qualifiers) const;

private:
    struct Entry {
        int level;
        std::string name;
    };
    struct Condition {
        std::string name;
        std::vector<std::string> owners;  // innermost first
    };
    std::vector<Entry> open_;  // the data entries the next one may be subordinate to
    std::vector<Condition> conditions_;
};

// The table the scanner fills and the report section analysis reads.
ConditionNames& condition_names();

}  // namespace ybrw::analysis
