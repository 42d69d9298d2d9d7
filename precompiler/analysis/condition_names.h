// The level-88 condition-names of the data entries the source scanner passes
// on, each with the names of the entries it is subordinate to (its conditional
// variable and the groups above it): the report section analysis accepts a
// lone operand as a condition only when it names one of them. Beside them the
// most integer digits each data-name may hold, from the pictures of every
// entry of that name, which tells whether a SUM operand fits a native word.
#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace ybrw::analysis {

class ConditionNames {
public:
    // Forgets every name (a new source).
    void clear();
    // A data entry of the given level number (77 as 1) and name, in source
    // order, with or without an OCCURS clause; level 66 entries are passed
    // over.
    void note_entry(int level, std::string_view name, bool occurs = false);
    // The fewest subscripts any data entry named `name` needs (its OCCURS
    // and those of the groups above it); 0 when one needs none or none has
    // that name.
    int dimensions_of(std::string_view name) const;
    // The integer and decimal digits the picture of the entry just noted
    // allows (0 integer digits: no picture, so the entry's size is not known).
    void note_digits(std::string_view name, int digits, int decimals = 0);
    // The most integer digits any entry named `name` may hold; 0 when one of
    // them has no picture or no entry has that name.
    int digits_of(std::string_view name) const;
    // The most decimal digits any entry named `name` may hold (0 when not
    // known).
    int decimals_of(std::string_view name) const;
    // An entry whose picture holds no digit position (X, A, N): no number.
    void note_alphanumeric(std::string_view name, bool alphanumeric);
    // Whether every data entry named `name` has such a picture.
    bool alphanumeric(std::string_view name) const {
        auto it = alphanumeric_.find(name);
        return it != alphanumeric_.end() && it->second;
    }
    // An index name of a table (INDEXED BY): named like data, of no known
    // size.
    void note_index(std::string_view name) { note_digits(name, 0); }
    // Whether a data entry (not a condition-name) or an index of that name
    // was noted.
    bool data_name(std::string_view name) const { return digits_.find(name) != digits_.end(); }
    // True when `name`, qualified by `qualifiers` (innermost first, as written
    // after OF or IN), is a condition-name.
    bool names(std::string_view name, const std::vector<std::string>& qualifiers) const;
    // Names that SPECIAL-NAMES defines: a class name (CLASS name IS ...),
    // which a class test names after IS or NOT, and a symbolic character,
    // which stands where a literal may.
    void note_class(std::string_view name) { classes_.emplace(name); }
    // The condition-name of a switch's ON or OFF STATUS: a condition-name of
    // no data item.
    void note_switch_status(std::string_view name) { conditions_.push_back({std::string(name), {}}); }
    bool class_name(std::string_view name) const { return classes_.find(name) != classes_.end(); }
    void note_symbolic(std::string_view name) { symbolic_.emplace(name); }
    bool symbolic_character(std::string_view name) const { return symbolic_.find(name) != symbolic_.end(); }

private:
    struct Entry {
        int level;
        std::string name;
        int dimensions;  // its OCCURS and those of the entries it is subordinate to
    };
    struct Condition {
        std::string name;
        std::vector<std::string> owners;  // innermost first
    };
    std::vector<Entry> open_;  // the data entries the next one may be subordinate to
    std::vector<Condition> conditions_;
    std::map<std::string, int, std::less<>> digits_;  // 0 once an entry of the name has no picture
    std::map<std::string, int, std::less<>> decimals_;
    std::map<std::string, int, std::less<>> dimensions_;
    std::map<std::string, bool, std::less<>> alphanumeric_;
    std::set<std::string, std::less<>> classes_;
    std::set<std::string, std::less<>> symbolic_;
};

// The integer digits a picture string allows: every digit position before
// the decimal point (P scaling included), an edited position counted as one.
int picture_integer_digits(std::string_view picture);
// The decimal digits a picture string allows: every digit position after the
// V or the decimal point (P scaling after it included).
int picture_decimal_digits(std::string_view picture);

// The table the scanner fills and the report section analysis reads.
ConditionNames& condition_names();

}  // namespace ybrw::analysis
