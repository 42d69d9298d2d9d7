#include "precompiler/analysis/name_references.h"

#include "precompiler/analysis/condition_names.h"

namespace ybrw::analysis {
namespace {

// Registers a COBOL program may name as data without declaring them, and the
// items every generated program declares (REPORT-NUMBER, the subscripts).
bool register_name(std::string_view name) {
    static const std::set<std::string, std::less<>> kRegisters = {
        "PAGE-COUNTER", "LINE-COUNTER",  "COLUMN-COUNTER", "CURRENT-DATE", "TIME-OF-DAY",
        "RETURN-CODE",  "TALLY",         "WHEN-COMPILED",  "SORT-RETURN",  "NUMBER-OF-CALL-PARAMETERS",
        "LINAGE-COUNTER", "DEBUG-ITEM",  "SORT-CORE-SIZE", "SORT-FILE-SIZE", "SORT-MESSAGE",
        "SORT-MODE-SIZE", "REPORT-NUMBER",
    };
    return kRegisters.count(name) != 0 || name.rfind("DATA-SUB-", 0) == 0;
}

// A number as the source channel delivers it whole: a sign, digits and one
// decimal point, or under DECIMAL-POINT IS COMMA a comma (1,5, +2). The
// report section analysis takes only unsigned numbers with a point for
// literals; the others reach the operand services as words.
bool number_text(std::string_view text, bool decimal_comma) {
    const char decimal_point = decimal_comma ? ',' : '.';
    size_t i = text.empty() || (text[0] != '+' && text[0] != '-') ? 0 : 1;
    bool digits = false, point = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') digits = true;
        else if (c == decimal_point && !point) point = true;
        else return false;
    }
    return digits;
}

}  // namespace

void NameReferences::clear() {
    report_names_.clear();
    uses_.clear();
    data_unseen_ = false;
}

std::vector<NameReferences::Reference> NameReferences::take_undefined(bool decimal_comma) {
    std::vector<Reference> undefined;
    for (Reference& use : uses_) {
        const bool report_name = report_names_.count(use.name) != 0;
        use.alphanumeric = use.use == Use::Sum && !report_name && condition_names().alphanumeric(use.name);
        if (!use.alphanumeric && (condition_names().data_name(use.name) || report_name ||
                                  register_name(use.name) || number_text(use.name, decimal_comma) ||
                                  condition_names().symbolic_character(use.name)))
            continue;
        // A condition may name a level-88 condition-name.
        if (use.use == Use::Operand && condition_names().names(use.name, {})) continue;
        undefined.push_back(std::move(use));
    }
    uses_.clear();
    return undefined;
}

NameReferences& name_references() {
    static NameReferences references;
    return references;
}

}  // namespace ybrw::analysis
