// The names that SOURCE, SUM and CONTROL operands of the REPORT SECTION use,
// checked once the whole section has been read: each must name a data entry
// the source scanner passed, an entry or VARYING counter of the REPORT
// SECTION, or a register the compiler or the report writer provides. A name
// nothing defines is said at the line it was written at, rather than left
// for cobc to refuse at a line of the generated program.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace ybrw::analysis {

class NameReferences {
public:
    // Operand: an identifier of a condition or a FUNCTION argument.
    enum class Use { Source, Sum, Control, Operand };
    struct Reference {
        std::string name;
        uint32_t line;
        Use use;
        bool alphanumeric = false;  // a SUM of items that hold no number
    };

    // Forgets every name (a new source).
    void clear();
    // The scanner passed data text it did not read entry by entry (a COPY
    // statement left in place, an EXEC block): the data names are not all
    // known, and no name is refused.
    void data_unseen() { data_unseen_ = true; }
    bool data_known() const { return !data_unseen_; }
    // A name the REPORT SECTION defines: an entry's data-name, a VARYING
    // counter; or an index name of a data entry.
    void note_report_name(std::string_view name) { report_names_.emplace(name); }
    void note_use(std::string_view name, uint32_t line, Use use) { uses_.push_back({std::string(name), line, use}); }
    // The uses noted since the last call whose names neither the data
    // entries, the REPORT SECTION nor the registers define, and the SUM uses
    // of items that hold no number (marked `alphanumeric`); the uses are
    // forgotten. A number written as a word (1,5 under DECIMAL-POINT IS
    // COMMA, +2) is no use of a name.
    std::vector<Reference> take_undefined(bool decimal_comma);

private:
    std::set<std::string, std::less<>> report_names_;
    std::vector<Reference> uses_;
    bool data_unseen_ = false;
};

NameReferences& name_references();

}  // namespace ybrw::analysis
